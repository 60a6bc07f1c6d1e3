// SPDX-License-Identifier: MIT
// How a media list entry is shown to the user.
#pragma once
#include <QString>

// The file name of a media list entry as the user knows it: without the marker letter the
// lists append ("A" for the main folder, "B" for the second one), so "NEFJORD.BMPA" shows as
// "NEFJORD.BMP". Texts that are not entries ("LOGO", "Default Map", empty) end in neither
// letter and stay as they are.
QString ShownEntryName(const QString& entry);
