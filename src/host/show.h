// SPDX-License-Identifier: MIT
// The show: the show windows and their surfaces, the show start, the keys and the mouse
// during the show, and its end.
//
// Everything runs on one thread. A handler never starts a show or a cycle itself: it
// records what is to happen and abandons the running cycle; the call chain unwinds to
// RunShowDriver, which starts what was recorded.
#pragma once
#include <cstdint>

extern float LastMouseX;  // last mouse position on frmMain, device pixels
extern float LastMouseY;

enum class ShowPhase { Idle, Starting, Cycling, Ended };
extern ShowPhase CurrentShowPhase;

// A cycle restart that a key asked for: RunSceneCycle (WTFrequency, CockpitInterval, keep).
struct CycleRestartRecord {
    bool Pending = false;
    int16_t WTFrequency = 0;
    int16_t CockpitInterval = 0;
};
extern CycleRestartRecord RecordedRestart;
extern bool ShowStartRecorded;  // the show window's activation asked for a show start
// This show was started by a saver's guard (host/guard.h): it draws into the guard's
// window, gets its input from the guard, and leaves the password and the end to it.
extern bool GuardedShow;

// Load of the show window of RunMode and ShowWindow (frmMain, frmMainFramed or the
// preview), with frmBuffer.
void LoadShowWindow();
// The client area changed (device pixels): Display and the title size follow it.
void ResizeShowWindow(int width, int height);
// Title font size in points for a display width in pixels; frmMain never goes below 13.5.
float TitleFontSizeFor(int displayWidth, double twipsPerPixel, bool framed);
// The show window became the program's active window (first shown, or a dialog of the
// program closed over it): a show start is recorded while ShowRestartPending is true.
void ActivateShowWindow();
// Runs what the handlers record (show starts, cycle restarts) until the program ends.
void RunShowDriver();
void StartShow();
// The scene cycle; returns when the cycle is abandoned or the program ends.
void RunShowCycle(int16_t wtFrequency, int16_t cockpitInterval, int16_t keepCounters);

void HandleShowKey(int keyCode);
void HandleShowMouseDown(int button);  // 1 left, 2 right, 4 middle
void HandleShowMouseMove(double x, double y);
void OpenSetupDuringShow();
void EndShow();
// The end of the show without a password: the desktop asked the program to end (SIGTERM or
// SIGINT, or the daemon whose window the show draws into). Settings changed by keys are
// stored and the temporary files deleted, as at any end of the show.
void EndShowUnasked();
// Closing of the show window: the temporary files go, the program ends.
void CloseShowWindow();
