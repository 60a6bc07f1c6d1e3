// SPDX-License-Identifier: MIT
// The run mode and the switches of the command line that the show, its scenes and the setup
// dialog read; start-up sets them.
#pragma once
#include <cstdint>

enum RunModes : int16_t {
    kRunDemo = 0,       // full screen, not topmost, cursor visible; the password as set
    kRunSaver = 1,      // full screen, topmost, cursor hidden, the desktop's password
    kRunPreview = 2,    // the built-in preview picture inside a host window
    kRunConfigure = 4,  // the setup dialog
    kRunFramed = 5,     // an ordinary resizable window that only closing ends
};

// The show window in use.
enum ShowWindowRef : int16_t { frmMain = 0, frmMainFramed = 1 };

extern int16_t RunMode;
extern bool UsePassword;          // the end of the show asks for the desktop's password
extern bool NoMouseMode;          // "/n": mouse moves never end the show, no intro text
extern bool ShowRestartPending;   // the next activation of the show window starts the show
extern int16_t MouseMoveCountdown;
extern ShowWindowRef ShowWindow;
// XScreenSaver's hack switches: the X11 window the show draws into (0: a window of its own)
// and whether that is the whole screen ("-root") rather than a window of any size
// ("-window-id", such as a settings dialog's preview area).
extern uint32_t EmbedWindowId;
extern bool EmbedInRoot;
// "--fps": the frames a second in a corner of the show.
extern bool ShowFrameRate;
