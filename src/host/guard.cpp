// SPDX-License-Identifier: MIT
// The guard of a saver with a password, and the guarded show's side of their line.
#include "host/guard.h"

#include "host/desktop.h"
#include "host/show.h"
#include "media/packed.h"
#include "platform/application.h"
#include "platform/end_signals.h"
#include "platform/events.h"
#include "platform/guard_link.h"
#include "platform/host_window.h"
#include "platform/saver_password.h"
#include "platform/presentation.h"
#include "platform/screen_covers.h"
#include "platform/surface.h"
#include "platform/show_surfaces.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <map>

bool MayRestartShow(std::vector<double>& starts, double nowMs) {
    std::erase_if(starts, [nowMs](double at) { return nowMs - at >= 60000; });
    if (int(starts.size()) >= kShowRestartsPerMinute) return false;
    starts.push_back(nowMs);
    return true;
}

bool ShowNeedsGuard(const StartupPlan& plan) {
    return UsePassword && !plan.Guarded && plan.ScreenPlace < 0 && plan.EmbedWindow == 0 && !plan.EmbedInRoot &&
           plan.Window == frmMain && WindowsAreX11() && SaverPasswordSet();
}

// ---- The guard ------------------------------------------------------------------------

namespace {

constexpr int kKeyF5 = 116;
constexpr int kRestartDelayMs = 500;
// A show answers "ping" from its event loop; one that has not answered for this long is hung
// (a read that blocks for good, a loop that never ends) and is started again. Long enough for
// the slowest single step of a show (a large picture decoded) on a loaded machine.
constexpr int kPingEveryMs = 2000;
constexpr double kHungAfterMs = 20000;

bool Asking = false;     // the password prompt is up
bool SetupOpen = false;  // show 0 shows its setup dialog, which holds the input meanwhile
bool Ending = false;
QList<uint32_t> ShowWindows;                     // the window each show draws into
std::map<int, std::vector<double>> ShowStarts;  // the restarts of each show
QStringList SaverArguments;
std::map<int, double> LastAnswerMs;  // when each show last answered (or was started)

void StartShowOn(int show) {
    LastAnswerMs[show] = MonotonicMs();
    StartGuardedShow(show, QStringList{QString::fromLatin1(kGuardedShowSwitch), QString::number(ShowWindows.value(show))} +
                               SaverArguments);
}

// A hung show still covers its screen, but it draws nothing, and with its setup dialog open
// it would hold the input: it is killed and started again.
void CheckShowsAnswer() {
    if (Ending) return;
    const double now = MonotonicMs();
    for (int show = 0; show < ShowWindows.size(); ++show) {
        if (!GuardedShowRunning(show)) continue;
        if (now - LastAnswerMs[show] > kHungAfterMs) {
            std::fprintf(stderr, "vesper-orvane: the show on screen %d does not answer; it is ended.\n", show + 1);
            KillGuardedShow(show);
            continue;
        }
        SendToGuardedShow(show, "ping");
    }
}

// The keys the show itself gives a meaning (Alt, the arrows, F1 to F4, F6 to F12).
bool ShowHandlesKey(int key) {
    return key == 18 || key == 37 || key == 39 || (key >= 112 && key <= 123 && key != kKeyF5);
}

void EndGuard() {
    if (Ending) return;
    Ending = true;
    // The shows store what the keys changed and delete their copies as they end.
    EndGuardedShows(5000);
    // A show that had no time to start (or was killed) leaves its copies: they go as at
    // every end of the show.
    if (!Settings.TempFolder.isEmpty()) DeleteFiles(Settings.TempFolder + QStringLiteral("ScrTmp*.*"));
    MarkSaverRunning(false);
    RevealCursor();
    HideShowWindow();
    RequestQuit();
}

// Asks for the password; a wrong one keeps everything as it is.
bool PasswordGiven() {
    if (Asking || Ending) return false;
    Asking = true;
    const bool right = VerifyPassword() != 0;
    Asking = false;
    // The prompt's panel leaves a hole in the picture below it: the shows draw it again.
    if (!right) QTimer::singleShot(100, [] { SendToGuardedShows("redraw"); });
    return right;
}

void AskToEnd() {
    if (PasswordGiven()) EndGuard();
}

// F5 and the right button: the setup dialog, only after the password. It is the show's (it
// browses the media folders); while it is open it holds the input, and the guard takes it
// back when the dialog closes or its show ends.
void OpenSetup() {
    if (SetupOpen || !GuardedShowRunning(0) || !PasswordGiven()) return;
    SetupOpen = true;
    SetSaverInputGrab(false);
    SendToGuardedShow(0, "setup");
}

void SetupClosed() {
    if (!SetupOpen) return;
    SetupOpen = false;
    if (!Ending) SetSaverInputGrab(true);
}

void OnKey(int key) {
    if (Asking || Ending || SetupOpen) return;
    if (ShowHandlesKey(key)) {
        SendToGuardedShows("key " + QByteArray::number(key));
    } else if (key == kKeyF5) {
        OpenSetup();
    } else {
        AskToEnd();
    }
}

void OnMouseDown(int button) {
    if (Asking || Ending || SetupOpen) return;
    if (button == 2) OpenSetup();
    else AskToEnd();
}

// While a show runs it decides which moves end it (none before its first transition); with
// no show the guard counts them as the show would.
void OnMouseMove(double x, double y) {
    if (NoMouseMode || Asking || Ending || SetupOpen) return;
    if (AnyGuardedShowRunning()) {
        SendToGuardedShows("move " + QByteArray::number(x, 'f', 1) + ' ' + QByteArray::number(y, 'f', 1));
        return;
    }
    const double dx = x - LastMouseX, dy = y - LastMouseY;
    LastMouseX = float(x);
    LastMouseY = float(y);
    if (dx * dx + dy * dy <= 5) return;
    MouseMoveCountdown = int16_t(MouseMoveCountdown - 1);
    if (MouseMoveCountdown <= 0) AskToEnd();
}

void OnShowLine(int show, const QByteArray& line) {
    LastAnswerMs[show] = MonotonicMs();
    if (line == "end") {
        AskToEnd();
    } else if (line == "setup-closed") {
        SetupClosed();
    } else if (show == 0 && line.startsWith("names ")) {
        // The file-name panel (F9) is the guard's, over the show of the first screen.
        const QList<QByteArray> names = line.mid(6).split('\t');
        SetFileNameLabels(QString::fromUtf8(names.value(0)), QString::fromUtf8(names.value(1)));
    } else if (show == 0 && (line == "panel 1" || line == "panel 0")) {
        ShowFileNamesPanel(line == "panel 1");
    }
}

void OnShowEndedUnasked(int show) {
    if (Ending) return;
    if (show == 0) SetupClosed();
    // What the show last drew goes: the screen is a plain cover until the show is back.
    ClearShowCanvas(ShowWindows.value(show));
    if (MayRestartShow(ShowStarts[show], MonotonicMs())) {
        std::fprintf(stderr, "vesper-orvane: the show on screen %d ended unasked; it starts again, the screen stays locked.\n",
                     show + 1);
        QTimer::singleShot(kRestartDelayMs, [show] {
            if (!Ending) StartShowOn(show);
        });
        return;
    }
    std::fprintf(stderr,
                 "vesper-orvane: the show on screen %d keeps ending; the screen stays covered and locked until the "
                 "password is given.\n",
                 show + 1);
}

void OnSignal(int) {
    CloseModalWindows();
    EndGuard();
}

}  // namespace

void RunGuard(const StartupPlan& plan) {
    RunMode = plan.RunMode;
    ShowWindow = frmMain;
    NoMouseMode = plan.NoMouseMode;
    SettingsSaved = true;
    MouseMoveCountdown = 2;
    // Only the options store, for whether every screen runs a show: no media is read here.
    LoadSettings();
    SettingsSaved = true;
    CatchEndSignals(OnSignal);
    MarkSaverRunning(true);
    HideCursor();
    ShowWindowEvents events;
    events.KeyDown = OnKey;
    events.MouseDown = OnMouseDown;
    events.MouseMove = OnMouseMove;
    events.CloseRequested = AskToEnd;
    CreateShowWindow(kShowFullScreen, events);
    SetShowWindowCaption(QStringLiteral("VesperOrvane"));
    ShowShowWindow(RunMode == kRunSaver);
    // The shows draw into canvases that Qt never paints, so that no repaint of the guard's
    // windows (the prompt coming and going) wipes their pictures.
    ShowWindows = {AddShowWindowCanvas()};
    if (Settings.EveryScreen) {
        ShowWindows += AddCanvasesToCovers();
        SetScreenCoverCaption(QStringLiteral("VesperOrvane"));
    }
    SaverArguments = QCoreApplication::arguments().mid(1);
    SetGuardedShowEvents({OnShowLine, OnShowEndedUnasked});
    for (int show = 0; show < ShowWindows.size(); ++show) {
        ShowStarts[show].push_back(MonotonicMs());
        StartShowOn(show);
    }
    auto* answers = new QTimer(QCoreApplication::instance());
    QObject::connect(answers, &QTimer::timeout, CheckShowsAnswer);
    answers->start(kPingEveryMs);
    RunShowDriver();  // nothing but waits: the guard's work is its handlers'
}

// ---- A guarded show ------------------------------------------------------------------

namespace {

void OnGuardLine(const QByteArray& line) {
    const QList<QByteArray> words = line.split(' ');
    if (words.size() == 2 && words[0] == "key") {
        HandleShowKey(words[1].toInt());
    } else if (words.size() == 3 && words[0] == "move") {
        HandleShowMouseMove(words[1].toDouble(), words[2].toDouble());
    } else if (line == "setup") {
        OpenSetupDuringShow();
        TellGuard("setup-closed");
    } else if (line == "ping") {
        TellGuard("pong");
    } else if (line == "redraw" && !Display.Pixels.isNull()) {
        MarkChanged(Display, Display.Pixels.rect());
        PresentNow(Display);
    }
}

// One line each: a line feed or a tab in a file name must not split it.
QByteArray OneLine(const QString& text) {
    QByteArray bytes = text.toUtf8();
    bytes.replace('\n', ' ').replace('\r', ' ').replace('\t', ' ');
    return bytes;
}

void TellNames(const QString& background, const QString& aircraft) {
    TellGuard(("names " + OneLine(background) + '\t' + OneLine(aircraft)).constData());
}

void TellPanel(bool shown) { TellGuard(shown ? "panel 1" : "panel 0"); }

}  // namespace

void ListenToTheGuard() {
    GuardedShow = true;
    HandFileNamesTo(TellNames, TellPanel);
    ListenToGuard(OnGuardLine, [] { EndShowUnasked(); });
}
