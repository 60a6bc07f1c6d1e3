// SPDX-License-Identifier: MIT
// The run-long scene counters of the scene cycle. The cycle resets some of them at each
// show start and keeps them when a key switches the cycle (world time only, pictures only,
// cockpits only); the key modes themselves and the file-name panel switch live here too,
// so the show's key handlers and the cycle read the same record.
#pragma once
#include <QString>
#include <cstdint>

struct SceneCountersRecord {
    int16_t SkyIndex = 0;            // position in SkyList of the last cockpit scene's sky
    int16_t CockpitIndex = 0;        // position in CockpitList of the last random cockpit
    float SceneNumber = 0;           // scenes begun in this cycle (whole values)
    float PictureSceneNumber = 0;    // scenes that were not world-time scenes (whole values)
    int16_t AircraftIndex = 0;       // position in AircraftList of the scene's aircraft
    int16_t LastWorldTimeScene = 0;  // SceneNumber of the last world-time scene
    int16_t BackgroundIndex = 0;     // random-mode position in BackgroundList
    QString LastBackground;          // the background entry shown last
    bool WorldTimeOnly = false;      // F1: every scene a world-time scene
    bool PicturesOnly = false;       // F2: neither world-time nor cockpit scenes
    bool CockpitsOnly = false;       // F3: every scene a cockpit scene
    bool FileNamesShown = false;     // F9: the file-name panel is up
    bool SavedShowEMap = false;      // Settings.ShowEMap from before F1 switched it off
};

inline SceneCountersRecord SceneCounters;
