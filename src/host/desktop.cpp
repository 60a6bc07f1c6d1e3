// XScreenSaver's hack switches and the end of the program on SIGTERM and SIGINT.
#include "host/desktop.h"

#include "host/show.h"
#include "platform/application.h"
#include "platform/embed_window.h"
#include "platform/events.h"
#include "platform/host_window.h"
#include "platform/screen_covers.h"
#include "platform/store.h"

#include <QStringList>

#include <cstdio>

int ScreenSetPlace = -1;

namespace {

enum class HackSwitch { None, Root, WindowId, Window };

// The switch a word names, with the id when it is written "--window-id=ID".
HackSwitch SwitchOf(const QString& word, QString& attachedId) {
    QString w = word.toLower();
    if (w.startsWith(QLatin1String("--"))) w.remove(0, 1);
    if (w == QLatin1String("-root")) return HackSwitch::Root;
    if (w == QLatin1String("-window")) return HackSwitch::Window;
    if (w == QLatin1String("-window-id")) return HackSwitch::WindowId;
    if (w.startsWith(QLatin1String("-window-id="))) {
        attachedId = w.mid(11);
        return HackSwitch::WindowId;
    }
    return HackSwitch::None;
}

}  // namespace

uint32_t ReadHackWindowId(const QString& text) {
    const QString t = text.trimmed();
    const bool hex = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    const QString digits = hex ? t.mid(2) : t;
    if (digits.isEmpty() || digits.size() > 10) return 0;
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        const bool digit = (u >= '0' && u <= '9') || (hex && ((u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')));
        if (!digit) return 0;
    }
    const qulonglong v = digits.toULongLong(nullptr, hex ? 16 : 10);
    return v > 0xFFFFFFFFu ? 0 : uint32_t(v);
}

bool PlanHackStartup(const QString& commandLine, StartupPlan& plan) {
    const QStringList words = commandLine.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty() || !words.first().startsWith(QLatin1Char('-'))) return false;
    bool any = false, root = false, window = false, badId = false;
    uint32_t id = 0;
    QString badText;
    for (qsizetype i = 0; i < words.size(); ++i) {
        QString attached;
        switch (SwitchOf(words[i], attached)) {
            case HackSwitch::None: break;
            case HackSwitch::Root: any = root = true; break;
            case HackSwitch::Window: any = window = true; break;
            case HackSwitch::WindowId: {
                any = true;
                QString text = attached;
                if (text.isEmpty() && i + 1 < words.size()) text = words[++i];
                id = ReadHackWindowId(text);
                badId = id == 0;
                if (badId) badText = text;
                break;
            }
        }
    }
    if (!any) return false;
    plan = StartupPlan{};
    plan.CommandLine = commandLine.simplified();
    if (badId) {  // there is no window to draw into
        plan.Task = StartupTask::Mistake;
        plan.Mistake = QStringLiteral("-window-id takes the id of a window (decimal, or hexadecimal after 0x), not \"%1\"")
                           .arg(badText);
        return true;
    }
    plan.Task = StartupTask::Show;
    plan.UsePassword = false;
    plan.SingleInstance = false;
    if (id != 0 || root) {
        // A window given by its id wins over "-root": a settings dialog adds "--window-id"
        // to the daemon's command, which may carry "-root" already.
        plan.RunMode = kRunSaver;
        plan.Window = frmMain;
        plan.EmbedWindow = id;
        plan.EmbedInRoot = id == 0;
    } else if (window) {
        plan.RunMode = kRunFramed;
        plan.Window = frmMainFramed;
    }
    return true;
}

uint32_t EmbedTargetWindow(const StartupPlan& plan) {
    if (plan.EmbedWindow != 0) return plan.EmbedWindow;
    if (!plan.EmbedInRoot) return 0;
    const uint32_t named = ReadHackWindowId(EnvironmentText("XSCREENSAVER_WINDOW"));
    return named != 0 ? named : DesktopRootWindow();
}

bool PlanScreenShowStartup(const QString& commandLine, const QString& programFolder, StartupPlan& plan) {
    const QStringList words = commandLine.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty() || words.first() != QLatin1String(kScreenShowSwitch)) return false;
    bool placeRead = false;
    const int place = words.size() > 1 ? words[1].toInt(&placeRead) : -1;
    const QString rest = words.mid(2).join(QLatin1Char(' '));
    plan = StartupPlan{};
    plan.CommandLine = commandLine.simplified();
    const StartupPlan own = PlanStartup(rest, programFolder, nullptr);
    if (!placeRead || place < 0 || rest.startsWith(QLatin1String(kScreenShowSwitch)) ||
        own.Task != StartupTask::Show || own.Window != frmMain || own.EmbedWindow != 0 || own.EmbedInRoot)
        return true;  // Task End
    plan = own;
    plan.SingleInstance = false;  // the saver holds the lock for the whole set
    plan.UsePassword = false;     // and asks the password for it
    plan.ScreenPlace = place;
    return true;
}

bool DrawsIntoX11Window(const StartupPlan& plan) {
    return plan.Task == StartupTask::Preview ||
           (plan.Task == StartupTask::Show && (plan.EmbedWindow != 0 || plan.EmbedInRoot));
}

bool SaverMayAskPassword(bool wanted) {
    if (!wanted || WindowsCanHoldInput()) return wanted;
    std::fputs("vesper-orvane: this desktop keeps the keyboard and the pointer to itself, so the screen saver "
               "cannot lock it and does not ask for its password; leave the locking to the compositor's "
               "screen locker (started after the show by the idle daemon).\n",
               stderr);
    return false;
}

void EndShowOnSignal(int) {
    CloseModalWindows();
    EndShowUnasked();
}

void EndTaskOnSignal(int) {
    CloseModalWindows();
    RequestQuit();
}
