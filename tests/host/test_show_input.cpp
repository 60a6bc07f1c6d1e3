// SPDX-License-Identifier: MIT
// Keys and the mouse during the show, the cycle switches, the show windows' sizes and the
// show driver.
#include "host/show.h"
#include "host/startup.h"
#include "media/catalogue.h"
#include "media/packed.h"
#include "platform/files.h"
#include "platform/events.h"
#include "platform/host_window.h"
#include "platform/presentation.h"
#include "platform/show_surfaces.h"
#include "platform/store.h"
#include "platform/surface.h"
#include "platform/system.h"
#include "scene/background.h"
#include "scene/scene_counters.h"
#include "settings/settings.h"
#include "setup/frame.h"
#include "setup/setup_form.h"

#include "common/fixtures.h"
#include "common/surfaces.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// F5 and the right button open the setup dialog modally; it is cancelled as soon as it is
// up, so that the tests of keys and buttons go on. Only during the test that asked for it:
// the test program runs other tests' dialogs later, in one process and in any order.
void CancelSetupDialogs() {
    static QTimer* canceller = nullptr;
    static const ::testing::TestInfo* asking = nullptr;
    asking = ::testing::UnitTest::GetInstance()->current_test_info();
    if (canceller) return;
    canceller = new QTimer;
    QObject::connect(canceller, &QTimer::timeout, [] {
        if (::testing::UnitTest::GetInstance()->current_test_info() != asking) return;
        if (frmSetup && !frmSetup->Closed) ClickCancel(*frmSetup);
    });
    canceller->start(10);
}

// A loaded show window in the given mode, running its cycle, with the defaults of every
// record the keys touch.
void PrepareShow(int16_t mode, ShowWindowRef window = frmMain) {
    CancelSetupDialogs();
    // An empty store for each call lets a test tell "written by this show" from "left by an
    // earlier one".
    UseFreshSettingsFolder();
    RunMode = mode;
    // RunMode and ShowWindow are chosen before LoadShowWindow below, which takes no argument and
    // works on the current choice.
    ShowWindow = window;
    UsePassword = false;
    NoMouseMode = false;
    QuitRequested = false;
    Settings = SettingsRecord{};
    Settings.FromStore = true;  // as a show start leaves it, loaded from the (empty) store
    SettingsSaved = true;
    SceneCounters = SceneCountersRecord{};
    // Any interval but 9999 will do: 9999 means that there are no cockpit scenes, and F3 would
    // then do nothing.
    MediaLists.CockpitInterval = 6;
    HoldBackground = false;
    RecordedRestart = CycleRestartRecord{};
    ShowStartRecorded = false;
    // Counted mouse moves left before the show ends; the second one ends it.
    MouseMoveCountdown = 2;
    LastMouseX = LastMouseY = 0;
    LoadShowWindow();
    CurrentShowPhase = ShowPhase::Cycling;
    // While FirstScene is true a mouse move only records its position, so the mouse tests need it
    // cleared.
    FirstScene = false;
    // Makes CycleCurrent() true, so that a test can see a switch key abandon the cycle.
    BeginCycle();
}

// Both halves count: the phase says that the show closed, the flag that the program was asked to
// quit.
bool ShowEnded() { return CurrentShowPhase == ShowPhase::Ended && QuitRequested; }

class ShowInput : public ::testing::Test {
protected:
    void SetUp() override { PrepareShow(kRunSaver); }
    void TearDown() override {
        // The show's state is global, so the window and the two end marks are put back before
        // another test, with or without this fixture, starts.
        HideShowWindow();
        QuitRequested = false;
        CurrentShowPhase = ShowPhase::Idle;
    }
};

TEST_F(ShowInput, KeysThatEndTheSaverAndKeysThatDoNot) {
    struct Row {
        int code;
        bool ends;
    };
    // Windows virtual key codes: 37 and 39 are the left and right arrows, 112 to 123 are F1 to
    // F12, and 16, 17 and 18 are Shift, Ctrl and Alt. 124 is the first code past F12; 0 and 255
    // are the ends of the range.
    const Row rows[] = {
        {18, false},  {37, false},  {39, false},  {112, false}, {113, false}, {114, false},
        {115, false}, {116, false}, {117, false}, {118, false}, {119, false}, {120, false},
        {121, false}, {122, false}, {123, false}, {16, true},   {17, true},   {27, true},
        {13, true},   {32, true},   {65, true},   {124, true},  {0, true},    {255, true},
    };
    for (int16_t mode : {kRunSaver, kRunDemo, kRunFramed}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " key " << r.code);
            // A fresh show for every row, since the key before may have ended the show, opened a
            // dialog or switched a mode.
            PrepareShow(mode, mode == kRunFramed ? frmMainFramed : frmMain);
            HandleShowKey(r.code);
            // In the framed window no key ends the show.
            EXPECT_EQ(ShowEnded(), r.ends && mode != kRunFramed);
        }
    }
}

TEST_F(ShowInput, ArrowKeysStopAtTheirLimitsAndTheEndStoresTheSpeed) {
    Settings.Speed = 48;
    // Left adds one per press: 48 goes to 49, then 50, and the last two presses change nothing.
    // Right below counts down in the same way, 2, 1, 0, 0.
    for (int i = 0; i < 4; ++i) HandleShowKey(37);
    EXPECT_EQ(Settings.Speed, 50);
    EXPECT_FALSE(SettingsSaved);
    Settings.Speed = 2;
    for (int i = 0; i < 4; ++i) HandleShowKey(39);
    EXPECT_EQ(Settings.Speed, 0);
    HandleShowKey(65);
    ASSERT_TRUE(ShowEnded());
    EXPECT_EQ(GetSetting(kSettingsApplication, kSettingsSection, "Speed", "missing"), "0");
    EXPECT_TRUE(SettingsSaved);
}

TEST_F(ShowInput, WithoutArrowKeysTheEndStoresNothing) {
    HandleShowKey(117);  // the title mode changes, but only arrows mark the options changed
    HandleShowKey(65);
    ASSERT_TRUE(ShowEnded());
    EXPECT_EQ(GetSetting(kSettingsApplication, kSettingsSection, "ShowBackName", "missing"), "missing");
}

TEST_F(ShowInput, FunctionKeysSwitchTheirModes) {
    // One press steps 1 to 2 and 3 to 4, and 4 wraps to 1. Stored values outside 1 to 4 also go to
    // 1, among them 32767, where adding one would no longer fit an int16_t.
    for (auto [from, to] : {std::pair{5, 1}, {0, 1}, {1, 2}, {3, 4}, {4, 1}, {6, 1}, {32767, 1}}) {
        Settings.ShowBackName = int16_t(from);
        HandleShowKey(117);
        EXPECT_EQ(Settings.ShowBackName, to) << from;
    }
    Settings.SoundOn = true;
    LastSoundRequest = QStringLiteral("something.wav");
    HandleShowKey(115);
    EXPECT_FALSE(Settings.SoundOn);
    EXPECT_TRUE(LastSoundRequest.isEmpty());  // the sound playing is stopped
    HandleShowKey(115);
    EXPECT_TRUE(Settings.SoundOn);

    HandleShowKey(119);
    EXPECT_TRUE(HoldBackground);
    HandleShowKey(119);
    EXPECT_FALSE(HoldBackground);

    HandleShowKey(120);
    EXPECT_TRUE(SceneCounters.FileNamesShown);
    EXPECT_TRUE(FileNamesPanelShown());
    HandleShowKey(120);
    EXPECT_FALSE(SceneCounters.FileNamesShown);
    EXPECT_FALSE(FileNamesPanelShown());
    EXPECT_FALSE(ShowEnded());
    EXPECT_FALSE(RecordedRestart.Pending);
}

TEST_F(ShowInput, F1ThenF2BringsTheMapSettingBack) {
    // F1 clears ShowEMap whatever it was, so both starting values are needed to show that F2
    // restores the remembered one and not a fixed one.
    for (bool europe : {true, false}) {
        PrepareShow(kRunSaver);
        Settings.ShowEMap = europe;
        HandleShowKey(112);
        EXPECT_TRUE(SceneCounters.WorldTimeOnly);
        EXPECT_FALSE(Settings.ShowEMap);
        EXPECT_TRUE(RecordedRestart.Pending);
        // World time only is recorded as frequency 1 with interval 9999, which rules cockpits out.
        // Pictures only, below, keeps the 9999 and sets the frequency to 11, which rules world
        // time out as well.
        EXPECT_EQ(RecordedRestart.WTFrequency, 1);
        EXPECT_EQ(RecordedRestart.CockpitInterval, 9999);
        EXPECT_FALSE(CycleCurrent());  // the running cycle is abandoned

        // Starts a cycle by hand, as no driver runs here. CycleCurrent() is true again, so the
        // last check of the loop is about F2 alone.
        BeginCycle();
        HandleShowKey(113);
        EXPECT_FALSE(SceneCounters.WorldTimeOnly);
        EXPECT_TRUE(SceneCounters.PicturesOnly);
        EXPECT_EQ(Settings.ShowEMap, europe);
        EXPECT_EQ(RecordedRestart.WTFrequency, 11);
        EXPECT_EQ(RecordedRestart.CockpitInterval, 9999);
        EXPECT_FALSE(CycleCurrent());
    }
}

TEST_F(ShowInput, SwitchingAModeOffGoesBackToTheNormalCycle) {
    // 4 and 7 differ from the values the modes record (1, 11 and 9999) and from the 6 of
    // PrepareShow, so finding them in the record proves that they were brought back.
    Settings.WTFrequency = 4;
    MediaLists.CockpitInterval = 7;
    HandleShowKey(112);
    // No cycle starts between the two presses: the second one replaces the restart that the first
    // recorded.
    HandleShowKey(112);
    EXPECT_FALSE(SceneCounters.WorldTimeOnly);
    EXPECT_TRUE(Settings.ShowEMap);
    EXPECT_EQ(RecordedRestart.WTFrequency, 4);
    EXPECT_EQ(RecordedRestart.CockpitInterval, 7);

    HandleShowKey(114);
    EXPECT_TRUE(SceneCounters.CockpitsOnly);
    EXPECT_EQ(RecordedRestart.WTFrequency, 11);
    EXPECT_EQ(RecordedRestart.CockpitInterval, 1);
    HandleShowKey(114);
    EXPECT_FALSE(SceneCounters.CockpitsOnly);
    EXPECT_EQ(RecordedRestart.WTFrequency, 4);
    EXPECT_EQ(RecordedRestart.CockpitInterval, 7);
}

TEST_F(ShowInput, F3DoesNothingWithoutCockpitScenes) {
    MediaLists.CockpitInterval = 9999;
    HandleShowKey(112);  // world time only
    // A new cycle and an empty record, so that the checks after F3 do not see what F1 left behind.
    BeginCycle();
    RecordedRestart = CycleRestartRecord{};
    HandleShowKey(114);
    EXPECT_FALSE(SceneCounters.CockpitsOnly);
    EXPECT_TRUE(SceneCounters.WorldTimeOnly);
    EXPECT_FALSE(RecordedRestart.Pending);
    EXPECT_TRUE(CycleCurrent());
}

TEST_F(ShowInput, ASwitchWhileTheShowStartsWaitsForItsCycle) {
    CurrentShowPhase = ShowPhase::Starting;
    HandleShowKey(113);
    EXPECT_TRUE(RecordedRestart.Pending);
    EXPECT_TRUE(CycleCurrent());  // the lists being built stay whole
}

TEST_F(ShowInput, OnePixelMovesNeverEndTheShow) {
    // Each step moves at most one pixel on either axis, so d, the sum of the squared steps, is 1
    // for the first and 2 for the others. The loop ends at (500, 1), and the move to (502, 2)
    // gives 4 + 1 = 5.
    for (int i = 1; i <= 500; ++i) HandleShowMouseMove(i, i % 2 ? 0 : 1);
    HandleShowMouseMove(502, 2);  // d = 5: still not counted
    EXPECT_FALSE(ShowEnded());
    EXPECT_EQ(MouseMoveCountdown, 2);
}

TEST_F(ShowInput, TwoJumpsOfThreePixelsEndIt) {
    HandleShowMouseMove(100, 100);  // from (0, 0): the first counted move
    EXPECT_EQ(MouseMoveCountdown, 1);
    // Three pixels along one axis give d = 9, which counts, where 5 did not.
    HandleShowMouseMove(103, 100);
    EXPECT_TRUE(ShowEnded());

    PrepareShow(kRunSaver);
    LastMouseX = LastMouseY = 50;
    HandleShowMouseMove(53, 50);
    HandleShowMouseMove(53, 53);
    EXPECT_TRUE(ShowEnded());
}

TEST_F(ShowInput, MovesBeforeTheFirstTransitionOnlyRecordThePosition) {
    FirstScene = true;
    for (int i = 0; i < 20; ++i) HandleShowMouseMove(i * 97 % 1000, i * 31 % 700);
    EXPECT_FALSE(ShowEnded());
    EXPECT_EQ(MouseMoveCountdown, 2);
    EXPECT_EQ(LastMouseX, float(19 * 97 % 1000));
    FirstScene = false;
    // The last recorded place is (843, 589), from 19 * 97 % 1000 and 19 * 31 % 700. One pixel from
    // there is not counted; measured from any older place it would be.
    HandleShowMouseMove(LastMouseX + 1, LastMouseY);  // measured from the recorded place
    EXPECT_EQ(MouseMoveCountdown, 2);
}

TEST_F(ShowInput, NoMouseModeIgnoresMovesButNotButtons) {
    NoMouseMode = true;
    // Without NoMouseMode the second of these jumps of 100 by 50 pixels would end the show.
    for (int i = 0; i < 10; ++i) HandleShowMouseMove(i * 100, i * 50);
    EXPECT_FALSE(ShowEnded());
    HandleShowMouseDown(2);  // the right button opens the setup dialog, never ends
    EXPECT_FALSE(ShowEnded());
    HandleShowMouseDown(1);
    EXPECT_TRUE(ShowEnded());
}

TEST_F(ShowInput, TheFramedWindowIgnoresTheMouse) {
    PrepareShow(kRunFramed, frmMainFramed);
    HandleShowMouseDown(1);
    for (int i = 0; i < 10; ++i) HandleShowMouseMove(i * 100, i * 50);
    EXPECT_FALSE(ShowEnded());
}

TEST_F(ShowInput, PreviewTakesNoInput) {
    // Only the mode changes; the loaded window and the running cycle stay those of a saver, so the
    // mode alone must hold back the key, the button and the direct EndShow call.
    RunMode = kRunPreview;
    HandleShowKey(65);
    HandleShowMouseDown(1);
    EndShow();
    EXPECT_FALSE(ShowEnded());
}

TEST_F(ShowInput, ClosingDeletesTheTemporaryFiles) {
    TempFolder tmp;
    Settings.TempFolder = tmp.folder();
    TempFileName = QStringLiteral("ScrTmpQX.tmp");
    // What goes is each name beginning with ScrTmp, in either case and with any extension, not
    // just TempFileName. The last two names miss that beginning and must stay.
    for (const char* name : {"ScrTmpQX.tmp", "scrtmpab.TMP", "ScrTmp1.dat", "keep.tmp", "xScrTmp.tmp"})
        WriteFixture(tmp.file(name), "x");
    HandleShowKey(32);
    ASSERT_TRUE(ShowEnded());
    for (const char* name : {"ScrTmpQX.tmp", "scrtmpab.TMP", "ScrTmp1.dat"})
        EXPECT_FALSE(QFileInfo::exists(tmp.file(name))) << name;
    for (const char* name : {"keep.tmp", "xScrTmp.tmp"}) EXPECT_TRUE(QFileInfo::exists(tmp.file(name))) << name;
}

TEST_F(ShowInput, AnEmptyTempFolderDeletesNothing) {
    TempFolder here;
    const QString before = CurrentFolder();
    // With an empty folder name a bare ScrTmp pattern would mean the current folder, so the test
    // makes that a folder holding a matching file. The current folder belongs to the whole process
    // and is put back at the end.
    ASSERT_TRUE(QDir::setCurrent(here.path()));
    WriteFixture(here.file("ScrTmpAA.tmp"), "x");
    Settings.TempFolder.clear();
    HandleShowKey(32);
    EXPECT_TRUE(QFileInfo::exists(here.file("ScrTmpAA.tmp")));
    QDir::setCurrent(before);
}

TEST(ShowWindows, TitleFontSizeFollowsTheWidth) {
    // The size is width / 60, scaled by twips per pixel / 15: 480 gives 8 and 1920 gives 32, or
    // 25.6 at 12 twips. With false as the last argument it does not fall below 13.5.
    EXPECT_FLOAT_EQ(TitleFontSizeFor(480, 15, true), 8.0f);
    EXPECT_FLOAT_EQ(TitleFontSizeFor(480, 15, false), 13.5f);
    EXPECT_FLOAT_EQ(TitleFontSizeFor(1920, 15, false), 32.0f);
    EXPECT_FLOAT_EQ(TitleFontSizeFor(1920, 12, false), 25.6f);  // 120 dots per inch
}

TEST(ShowWindows, TheFramedWindowIs640WideInTheScreensProportions) {
    PrepareShow(kRunFramed, frmMainFramed);
    const QSize screen = ScreenSizePixels();
    EXPECT_EQ(ShowClientWidth(), 640);
    EXPECT_EQ(DisplayWidth, 640);
    EXPECT_EQ(DisplayHeight, qRound(640.0 * screen.height() / screen.width()));
    EXPECT_EQ(Width(Pbox[kSceneSurface]), DisplayWidth);
    EXPECT_EQ(Height(Pbox[kSceneSurface]), DisplayHeight);
    EXPECT_EQ(Width(Pbox[kMaskSurface]), 2);

    ResizeShowWindow(480, 360);
    EXPECT_EQ(DisplayWidth, 480);
    EXPECT_EQ(Width(Display), 480);
    EXPECT_FLOAT_EQ(TitleFontSize, float(480 / 60.0 * TwipsPerPixelX / 15));
    HideShowWindow();
}

TEST(ShowWindows, FrmMainCoversTheScreen) {
    PrepareShow(kRunSaver);
    const QSize screen = ScreenSizePixels();
    EXPECT_EQ(DisplayWidth, screen.width());
    EXPECT_EQ(DisplayHeight, screen.height());
    EXPECT_EQ(Width(Pbox[kSceneSurface]), screen.width());
    EXPECT_GE(TitleFontSize, 13.5f);
    HideShowWindow();
}

TEST(ShowWindows, WhatTheWindowHasPaintedWaitsForNoLaterRepaint) {
    PrepareShow(kRunSaver);
    ShowShowWindow(false);
    for (int i = 0; i < 200 && !Display.View->isVisible(); ++i) WaitFor(5);
    ASSERT_TRUE(Display.View->isVisible());
    // The boxes of a flight along its path, which reach the screen through the window's own
    // updates: once they are painted, nothing of them is left for the next PresentNow, which
    // would otherwise repaint (and first add up) the whole path.
    const Surface box = Filled(40, 20, RGB(200, 30, 40));
    for (int i = 0; i < 120; ++i) {
        BitBlt(Display, i * 7, (i * 13) % 200, 40, 20, box, 0, 0, SRCCOPY);
        WaitFor(2);
    }
    WaitFor(3 * PresentIntervalMs + 50);  // the last marks follow within one and a half intervals
    EXPECT_TRUE(Display.Changed.isEmpty()) << Display.Changed.rectCount() << " pieces still marked";
    HideShowWindow();
}

TEST(ShowDriver, RunsWhatHandlersRecordAndEndsWithTheShow) {
    PrepareShow(kRunSaver);
    // Takes back the phase that PrepareShow set, so that the driver goes through a start of its
    // own.
    CurrentShowPhase = ShowPhase::Idle;
    ShowRestartPending = true;
    ActivateShowWindow();
    int cyclesSeen = 0;
    // Inside the waiting cycle: a switch, then, in the new cycle, the end.
    QTimer::singleShot(50, [] { HandleShowKey(112); });
    QTimer later;
    QObject::connect(&later, &QTimer::timeout, [&] {
        // The tick waits until the cycle runs and the F1 restart has been taken up, since an
        // earlier end would leave the switch untested. The counter lets the ending key be sent
        // only once.
        if (CurrentShowPhase == ShowPhase::Cycling && !RecordedRestart.Pending && ++cyclesSeen == 1)
            HandleShowKey(32);
    });
    later.start(100);
    RunShowDriver();
    EXPECT_TRUE(ShowEnded());
    EXPECT_FALSE(ShowStartRecorded);
    EXPECT_FALSE(RecordedRestart.Pending);  // the switch was started, not left behind
    EXPECT_TRUE(SceneCounters.WorldTimeOnly);
    QuitRequested = false;
    CurrentShowPhase = ShowPhase::Idle;
}

}  // namespace
