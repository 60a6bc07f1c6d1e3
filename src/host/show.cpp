// SPDX-License-Identifier: MIT
// The show windows, the show start, the input during the show and the end of the show.
#include "host/show.h"

#include "core/numbers.h"
#include "host/desktop.h"
#include "host/frame_rate.h"
#include "host/soak.h"
#include "media/catalogue.h"
#include "media/packed.h"
#include "platform/embed_window.h"
#include "platform/events.h"
#include "platform/guard_link.h"
#include "platform/host_window.h"
#include "platform/presentation.h"
#include "platform/screen_covers.h"
#include "platform/show_surfaces.h"
#include "platform/system.h"
#include "product/data_file.h"
#include "resources/builtin_pictures.h"
#include "resources/emblems.h"
#include "resources/worldmap.h"
#include "scene/annotations.h"
#include "scene/background.h"
#include "scene/miniature.h"
#include "scene/scene_counters.h"
#include "scene/sequencer.h"
#include "settings/settings.h"
#include "setup/setup_dialog.h"
#include "worldtime/locations.h"

#include <algorithm>

float LastMouseX = 0;
float LastMouseY = 0;
ShowPhase CurrentShowPhase = ShowPhase::Idle;
CycleRestartRecord RecordedRestart;
bool ShowStartRecorded = false;
bool GuardedShow = false;

namespace {

constexpr double kLongWaitMs = 3.6e6;  // an hour; every wait ends early when it is abandoned
bool EndingShow = false;               // EndShow is asking for the password

// Windows virtual-key numbers of the keys with a meaning of their own.
enum ShowKeys : int {
    kKeyAlt = 18, kKeyLeft = 37, kKeyRight = 39,
    kKeyF1 = 112, kKeyF2, kKeyF3, kKeyF4, kKeyF5, kKeyF6, kKeyF7, kKeyF8, kKeyF9, kKeyF10, kKeyF11, kKeyF12,
};

// Sets Display's pixels to width x height; what it showed stays in the top-left corner and
// the rest is black, until the next scene paints the whole surface.
void SizeDisplay(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (Width(Display) == width && Height(Display) == height) return;
    const Surface before = Display;
    if (!CreateSurface(Display, width, height)) return;
    if (!before.Pixels.isNull()) BitBlt(Display, 0, 0, width, height, before, 0, 0, SRCCOPY);
    MarkChanged(Display, Display.Pixels.rect());
}

// Twips per pixel come from the dots per inch of the device pixels, so that on a screen that
// doubles its desktop units the show draws twice the pixels and titles keep their size.
void MeasureDisplay() {
    const QSizeF dpi = ShowDotsPerInch();
    TwipsPerPixelX = 1440.0 / (dpi.width() > 0 ? dpi.width() : 96.0);
    TwipsPerPixelY = 1440.0 / (dpi.height() > 0 ? dpi.height() : 96.0);
    DisplayWidth = RoundToInt16(Width(Display));
    DisplayHeight = RoundToInt16(Height(Display));
    // A window of any size (framed, or a host's window given by its id) has titles in
    // proportion to its width; the whole screen keeps the lower limit.
    const bool anySize = ShowWindow == frmMainFramed || (EmbedWindowId != 0 && !EmbedInRoot && !GuardedShow);
    TitleFontSize = TitleFontSizeFor(DisplayWidth, TwipsPerPixelX, anySize);
    // A host's small window (a settings dialog's preview pane) shows the show in miniature.
    const QSize screen = OpeningScreenSize(kShowFullScreen);
    MiniatureScale = EmbedWindowId != 0 && !EmbedInRoot
                         ? MiniatureScaleFor(DisplayWidth, DisplayHeight, screen.width(), screen.height())
                         : 1.0f;
}

// frmBuffer: the built-in pictures the logo screen needs (the tile, the logo, the patterns)
// and the step timer. The pictures only scenes draw follow the logo screen (LoadScenePictures).
void LoadBuffer() {
    LoadBuiltInPictures();
    SetStepTimerPeriod(10);
}

// The built-in pictures of the scenes: the emblems and the wind roses of the annotations, the
// world map. Drawing them takes longer than the rest of the start-up work before the first
// frame, so they are drawn while the logo screen is up, before the first scene.
void LoadScenePictures() {
    LoadEmblemPictures();
    for (Surface& picture : SmallLogo) ShrinkToMiniature(picture);
    for (Surface& picture : PWindrose) ShrinkToMiniature(picture);
    LoadBuiltInMap();
}

void UnloadBuffer() { EnableStepTimer(false); }

// The end of the show once it may end: the options the keys changed are stored, the windows
// close and the temporary files go.
void FinishShow() {
    if (UsePassword) MarkSaverRunning(false);
    if (!SettingsSaved) SaveSettings();
    RevealCursor();
    UnloadBuffer();
    CloseShowWindow();
}

void ShowWindowCloseRequested() {
    if (ShowWindow != frmMainFramed) {
        // A saver that the desktop asks to close ends as any other action ends it, so a
        // password that is required is asked for first.
        EndShow();
        return;
    }
    // The framed window ends only by closing; what the arrow keys changed is kept then, as
    // at the end of a full-screen show.
    FinishShow();
}

// A full-screen show on a desktop of several screens runs a show of its own on each other
// screen when the options ask for it; the members whose show ended are started again.
void StartShowsOnOtherScreens() {
    if (ScreenSetPlace >= 0 || !Settings.EveryScreen || ShowWindow != frmMain || EmbedWindowId != 0) return;
    StartScreenShows(Settings.TempFolder, [] { EndShow(); });
}

// To restart the cycle with (w, c): the scene in progress is abandoned and a cycle that
// keeps the counters begins. While the show start is still preparing, the request waits
// for the cycle that the start is about to begin, so that the lists it builds stay whole.
void RecordCycleRestart(int16_t wtFrequency, int16_t cockpitInterval) {
    RecordedRestart = {true, wtFrequency, cockpitInterval};
    if (CurrentShowPhase == ShowPhase::Cycling) AbandonCycle();
}

void RestartNormalCycle() { RecordCycleRestart(Settings.WTFrequency, MediaLists.CockpitInterval); }

// Whenever the world-time cycle is switched off, the map setting from before comes back.
void LeaveWorldTimeOnly() {
    if (!SceneCounters.WorldTimeOnly) return;
    Settings.ShowEMap = SceneCounters.SavedShowEMap;
    SceneCounters.WorldTimeOnly = false;
}

void SwitchWorldTimeOnly() {
    if (SceneCounters.WorldTimeOnly) {
        LeaveWorldTimeOnly();
        RestartNormalCycle();
        return;
    }
    SceneCounters.SavedShowEMap = Settings.ShowEMap;
    SceneCounters.WorldTimeOnly = true;
    Settings.ShowEMap = false;
    SceneCounters.PicturesOnly = false;
    SceneCounters.CockpitsOnly = false;
    RecordCycleRestart(1, kNoCockpitScenes);
}

void SwitchPicturesOnly() {
    if (SceneCounters.PicturesOnly) {
        SceneCounters.PicturesOnly = false;
        RestartNormalCycle();
        return;
    }
    SceneCounters.PicturesOnly = true;
    LeaveWorldTimeOnly();
    SceneCounters.CockpitsOnly = false;
    RecordCycleRestart(kNoWorldTimeScenes, kNoCockpitScenes);
}

void SwitchCockpitsOnly() {
    if (SceneCounters.CockpitsOnly) {
        SceneCounters.CockpitsOnly = false;
        RestartNormalCycle();
        return;
    }
    if (MediaLists.CockpitInterval == kNoCockpitScenes) return;
    SceneCounters.CockpitsOnly = true;
    SceneCounters.PicturesOnly = false;
    LeaveWorldTimeOnly();
    RecordCycleRestart(kNoWorldTimeScenes, 1);
}

// >>> SETUP DIALOG (setup/): frmSetup over the show, topmost where it stands unless RunMode
// is Demo or Framed, shown modally; its Continue and Cancel set ShowRestartPending as they
// need. Over a locked saver the dialog holds the keyboard and the pointer while it is open.
void ShowSetupDialogModally() {
    const bool topmost = RunMode != kRunDemo && RunMode != kRunFramed;
    if (UsePassword) SetSaverInputGrab(false);
    // A guarded show has no window on the screen to stand over, and holds the input for the
    // guard, which has let it go while the dialog is open.
    RunSetupDialog(GuardedShow ? nullptr : Display.View, topmost, UsePassword || GuardedShow);
    if (UsePassword) SetSaverInputGrab(true);
}

}  // namespace

float TitleFontSizeFor(int displayWidth, double twipsPerPixel, bool framed) {
    const float size = float(displayWidth / 60.0 * twipsPerPixel / 15.0);
    return framed ? size : std::max(size, 13.5f);
}

void LoadShowWindow() {
    ShowWindowEvents events;
    events.Resized = ResizeShowWindow;
    if (RunMode == kRunPreview) {
        // Only the preview picture: no surfaces, no buffer, no input.
        CreateShowWindow(kShowPreview, events);
        SetShowWindowCaption(QStringLiteral("Preview"));
        return;
    }
    events.KeyDown = HandleShowKey;
    events.CloseRequested = ShowWindowCloseRequested;
    const QSize screen = OpeningScreenSize(ShowWindow == frmMainFramed ? kShowFramed : kShowFullScreen);
    const double openingRatio = OpeningScreenRatio(ShowWindow == frmMainFramed ? kShowFramed : kShowFullScreen);
    const double ratio = openingRatio > 0 ? openingRatio : 1.0;
    if (EmbedWindowId != 0) {
        // Another program's window: the show draws into it and its owner keeps the input.
        if (!CreateEmbeddedShowWindow(EmbedWindowId, events)) {
            RequestQuit();
            return;
        }
    } else if (ShowWindow == frmMainFramed) {
        // 640 desktop units of client width (600 on a narrow screen) in the screen's
        // proportions, centred.
        const double screenWidth = screen.width() / ratio;
        const int w = screenWidth > 640 ? 640 : 600;
        const int h = RoundHalfEven(w * double(screen.height()) / std::max(screen.width(), 1));
        CreateShowWindow(kShowFramed, events, w, h);
        SetShowWindowCaption(QStringLiteral(" Vesper Orvane"));
    } else {
        events.MouseDown = HandleShowMouseDown;
        events.MouseMove = HandleShowMouseMove;
        CreateShowWindow(kShowFullScreen, events);
        SetShowWindowCaption(QStringLiteral("VesperOrvane"));
    }
    LoadBuffer();
    UseLogoAsWindowIcon();
    SetFont(Display, QStringLiteral("MS Sans Serif"), 12, true);
    Display.BackColor = RGB(0, 0, 0);
    SizeDisplay(ShowClientWidth(), ShowClientHeight());
    MeasureDisplay();
    CreateSurface(Pbox[kFlightScratch], 2, 2);
    for (int i = 2; i <= 7; ++i) CopySurface(Pbox[i], Pbox[kFlightScratch]);
    CreateSurface(Pbox[kSceneSurface], DisplayWidth, DisplayHeight);
    if (ShowFrameRate) StartFrameRateDisplay();
}

void ResizeShowWindow(int width, int height) {
    if (RunMode == kRunPreview) {
        DrawPreviewPicture(width, height);
        return;
    }
    if (ShowWindowMinimized() || width <= 0 || height <= 0) return;
    // The scene in progress keeps its geometry; the next one takes the new size.
    SizeDisplay(width, height);
    MeasureDisplay();
}

void ActivateShowWindow() {
    if (!ShowRestartPending || QuitRequested) return;
    ShowStartRecorded = true;
    AbandonCycle();
}

void RunShowDriver() {
    while (!QuitRequested) {
        if (ShowStartRecorded) {
            ShowStartRecorded = false;
            BeginCycle();
            StartShow();
            continue;
        }
        if (RecordedRestart.Pending && CurrentShowPhase == ShowPhase::Cycling) {
            const CycleRestartRecord r = RecordedRestart;
            RecordedRestart.Pending = false;
            BeginCycle();
            RunShowCycle(r.WTFrequency, r.CockpitInterval, 1);
            continue;
        }
        BeginCycle();
        WaitUntil(MonotonicMs() + kLongWaitMs);
    }
}

void StartShow() {
    CurrentShowPhase = ShowPhase::Starting;
    RecordedRestart.Pending = false;
    if (!ProcessPendingEvents()) return;
    FirstScene = true;
    SetProductDefaults();
    LoadBuiltInLocations();
    LoadSettings();
    StartShowsOnOtherScreens();
    InstallSoakObserver(CloseShowWindow);  // long test runs only: off unless VO_SOAK_* is set
    PickRandomLogo();
    if (!CycleCurrent()) return;
    // The logo screen stays up while the first scene is prepared.
    TileFill(tile, Display);
    int32_t logoBottom = 0;
    PaintLogo(Display, 0, logoBottom, MiniatureScale);
    if (!NoMouseMode) DrawIntroTitle(Display, logoBottom);
    PresentNow(Display);
    if (!BuildMediaLists()) return;
    LoadProductData();
    LoadScenePictures();
    if (!CycleCurrent()) return;
    CurrentShowPhase = ShowPhase::Cycling;
    if (RecordedRestart.Pending) {
        const CycleRestartRecord r = RecordedRestart;
        RecordedRestart.Pending = false;
        RunShowCycle(r.WTFrequency, r.CockpitInterval, 1);
        return;
    }
    RunShowCycle(Settings.WTFrequency, MediaLists.CockpitInterval, 0);
}

void RunShowCycle(int16_t wtFrequency, int16_t cockpitInterval, int16_t keepCounters) {
    RunSceneCycle(wtFrequency, cockpitInterval, keepCounters);
}

void HandleShowKey(int keyCode) {
    if (RunMode == kRunPreview || CurrentShowPhase == ShowPhase::Ended) return;
    switch (keyCode) {
        case kKeyAlt:
        case kKeyF7:
        case kKeyF10:
        case kKeyF11:
        case kKeyF12:
            return;
        case kKeyLeft:
            Settings.Speed = int16_t(std::min<int>(Settings.Speed + 1, 50));
            SettingsSaved = false;
            return;
        case kKeyRight:
            Settings.Speed = int16_t(std::max<int>(Settings.Speed - 1, 0));
            SettingsSaved = false;
            return;
        case kKeyF1: SwitchWorldTimeOnly(); return;
        case kKeyF2: SwitchPicturesOnly(); return;
        case kKeyF3: SwitchCockpitsOnly(); return;
        case kKeyF4:
            if (Settings.SoundOn) {
                Settings.SoundOn = false;
                PlayWaveAsync(QString());
            } else {
                Settings.SoundOn = true;
            }
            return;
        case kKeyF5: OpenSetupDuringShow(); return;
        case kKeyF6:
            // Counted in int: a stored 32767 must wrap to 1, not overflow to -32768.
            Settings.ShowBackName = Settings.ShowBackName + 1 > 4 ? int16_t(1) : int16_t(Settings.ShowBackName + 1);
            return;
        case kKeyF8: HoldBackground = !HoldBackground; return;
        case kKeyF9:
            SceneCounters.FileNamesShown = !SceneCounters.FileNamesShown;
            ShowFileNamesPanel(SceneCounters.FileNamesShown);
            return;
        default:
            if (RunMode != kRunFramed) EndShow();
            return;
    }
}

void HandleShowMouseDown(int button) {
    if (RunMode == kRunPreview || ShowWindow == frmMainFramed) return;
    if (button == 2) {
        OpenSetupDuringShow();
    } else {
        EndShow();
    }
}

void HandleShowMouseMove(double x, double y) {
    if (NoMouseMode || RunMode == kRunPreview || ShowWindow == frmMainFramed) return;
    if (FirstScene) {
        LastMouseX = float(x);
        LastMouseY = float(y);
        return;
    }
    const float dx = float(x) - LastMouseX;
    const float dy = float(y) - LastMouseY;
    const float d = dx * dx + dy * dy;
    LastMouseX = float(x);
    LastMouseY = float(y);
    if (d > 5) {
        MouseMoveCountdown = int16_t(MouseMoveCountdown - 1);
        if (MouseMoveCountdown <= 0) EndShow();
    }
}

void OpenSetupDuringShow() {
    if (RunMode == kRunPreview || CurrentShowPhase == ShowPhase::Ended || EndingShow) return;
    // The dialog browses every folder and stores the options with the owner's rights: over a
    // locked saver only the password opens it, and a wrong one leaves the show as it was.
    if (UsePassword) {
        EndingShow = true;
        const bool right = VerifyPassword() != 0;
        EndingShow = false;
        if (!right) return;
    }
    RevealCursor();
    MouseMoveCountdown = 2;
    ShowSetupDialogModally();
    HideCursor();
    // Closing the dialog activates the show window again; when its Continue asked for a
    // new show start, that start is recorded now and the old cycle abandoned.
    ActivateShowWindow();
}

void EndShow() {
    if (RunMode == kRunPreview || CurrentShowPhase == ShowPhase::Ended || EndingShow) return;
    // The guard asks for the password and ends the show when it is given.
    if (GuardedShow) {
        // As after a wrong password: two more clear moves before the guard is asked again.
        MouseMoveCountdown = 2;
        TellGuard("end");
        return;
    }
    // While the prompt is up, further keys and moves must not ask again.
    EndingShow = true;
    const bool mayEnd = VerifyPassword() != 0;
    EndingShow = false;
    if (!mayEnd) {
        StartShowsOnOtherScreens();
        return;
    }
    // A member's end is the whole set's: the saver hears of it and ends the others.
    if (ScreenSetPlace >= 0) TellSaverTheShowEnds();
    FinishShow();
}

void EndShowUnasked() {
    if (RunMode == kRunPreview || CurrentShowPhase == ShowPhase::Ended) {
        RequestQuit();
        return;
    }
    FinishShow();
}

void CloseShowWindow() {
    if (CurrentShowPhase == ShowPhase::Ended) return;
    CurrentShowPhase = ShowPhase::Ended;
    // The other screens' shows end first: their temporary folders go with them.
    EndScreenShows();
    // Without a temporary folder no show start has run, so there is nothing to delete; an
    // empty folder text must never turn the patterns into names in the current folder.
    if (!Settings.TempFolder.isEmpty()) {
        if (!TempFileName.isEmpty()) DeleteFiles(Settings.TempFolder + TempFileName);
        DeleteFiles(Settings.TempFolder + QStringLiteral("ScrTmp*.*"));
    }
    HideShowWindow();
    RequestQuit();
}
