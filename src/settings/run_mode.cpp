// SPDX-License-Identifier: MIT
#include "settings/run_mode.h"

int16_t RunMode = kRunDemo;
bool UsePassword = false;
bool NoMouseMode = false;
bool ShowRestartPending = false;
int16_t MouseMoveCountdown = 2;
ShowWindowRef ShowWindow = frmMain;
uint32_t EmbedWindowId = 0;
bool EmbedInRoot = false;
bool ShowFrameRate = false;
