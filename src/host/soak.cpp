// SPDX-License-Identifier: MIT
#include "host/soak.h"

#include "core/numbers.h"
#include "platform/events.h"
#include "platform/store.h"
#include "scene/sequencer.h"
#include "settings/settings.h"

#include <cstdio>

namespace {

struct SoakRecord {
    bool Log = false;
    bool AllKinds = false;
    double Scenes = 0;     // 0: no end
    double Started = -1;   // ms of the first scene start
    double Count = 0;      // scenes started
    void (*EndShow)() = nullptr;  // ends the show once Scenes have run
};
SoakRecord Soak;

void OnSceneStart() {
    if (Soak.Started < 0) Soak.Started = MonotonicMs();
    if (Soak.Log)
        std::fprintf(stderr, "vo-soak scene %.0f kind %d ms %.0f\n", Soak.Count + 1, int(SceneKind),
                     MonotonicMs() - Soak.Started);
    if (Soak.Scenes > 0 && Soak.Count >= Soak.Scenes) {
        std::fflush(stderr);
        if (Soak.EndShow) Soak.EndShow();
        return;
    }
    Soak.Count += 1;
    // Five scenes per association: world-time scenes (every third) and cockpits (every
    // other picture scene) then meet each of them.
    if (Soak.AllKinds) Settings.Associate = int16_t(int64_t(Soak.Count / 5) % 3);
}

}  // namespace

void InstallSoakObserver(void (*endShow)()) {
    const QString log = EnvironmentText("VO_SOAK_LOG"), scenes = EnvironmentText("VO_SOAK_SCENES");
    const QString minimum = EnvironmentText("VO_SOAK_MINIMUM_MS"), kinds = EnvironmentText("VO_SOAK_ALL_KINDS");
    if (log.isEmpty() && scenes.isEmpty() && minimum.isEmpty() && kinds.isEmpty()) return;
    Soak.Log = !log.isEmpty() && log != QLatin1String("0");
    Soak.AllKinds = !kinds.isEmpty() && kinds != QLatin1String("0");
    Soak.Scenes = ReadNumber(scenes);
    if (!minimum.isEmpty()) SceneMinimumMs = ReadNumber(minimum);
    Soak.EndShow = endShow;
    SceneStartObserver = OnSceneStart;
}
