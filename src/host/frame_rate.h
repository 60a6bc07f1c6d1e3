// SPDX-License-Identifier: MIT
// "--fps": the frames a second of the show in its lower-left corner, as the hacks of
// XScreenSaver show theirs. A frame is a picture the screen receives: an aircraft's step or
// a transition's step, at most one for each refresh of the screen, as the show hands no
// more to the display server.
#pragma once

// Starts the display, which updates itself four times a second until the program ends.
void StartFrameRateDisplay();
// What it shows for `frames` frames in `ms` milliseconds, with one hand-over every
// `intervalMs` at most (0: no limit): "FPS: 59.9".
double FramesPerSecond(long long frames, double ms, double intervalMs);
