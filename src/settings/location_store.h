// SPDX-License-Identifier: MIT
// The location steps of the settings loader and saver and of the product defaults: the
// reference location (slot 0 of the location table) kept under the keys "WTimeName",
// "WTimeLoc" and "WTimeDat", and the optional "wtloc.txt" beside the backgrounds.
#pragma once

void SetDefaultReferenceLocation();   // product defaults: the built-in reference location
void LoadStoredReferenceLocation();   // settings load: stored reference into slot 0
void LoadLocationFile();              // settings load: "wtloc.txt" in the background folder
void ResetClockLocation();            // settings load: the world clock shows slot 0 again
void SaveReferenceLocation();         // settings save: slot 0 to the three keys
