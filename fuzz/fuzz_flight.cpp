// SPDX-License-Identifier: MIT
// The flight set up from the codes of an aircraft's file name and the settings it reads
// (speed, speed reduction, taken as stored): path code, picture offsets, base line, sprite
// size, speed and scene kind from the input; then the frames until the flight is over (or
// a bound on them), on a small display, and the delay and timer figures.
#include "support.h"

#include "platform/show_surfaces.h"
#include "scene/flight.h"
#include "scene/sequencer.h"
#include "scene/sprites.h"
#include "settings/settings.h"

#include <cmath>
#include <cstring>

namespace {

template <typename T>
T Take(const uint8_t*& data, size_t& size) {
    T v{};
    const size_t n = std::min(sizeof(T), size);
    std::memcpy(&v, data, n);
    data += n;
    size -= n;
    return v;
}

void Surfaces(int spriteW, int spriteH) {
    constexpr int kW = 64, kH = 48;
    DisplayWidth = kW;
    DisplayHeight = kH;
    CreateSurface(Display, kW, kH);
    CreateSurface(Pbox[kSceneSurface], kW, kH);
    for (int i : {6, 7}) CreateSurface(Pbox[i], kW, kH);
    for (int i : {0, 2, 3}) CreateSurface(Pbox[i], spriteW, spriteH);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSetUp();
    const char path[2] = {char(Take<uint8_t>(data, size)), char(Take<uint8_t>(data, size))};
    const int32_t x = Take<int16_t>(data, size), y = Take<int16_t>(data, size);
    int16_t baseLine = Take<int16_t>(data, size);
    const int w = Take<uint8_t>(data, size) % 90, h = Take<uint8_t>(data, size) % 40;
    Settings.Speed = Take<int16_t>(data, size);
    const float reduce = Take<float>(data, size);
    Settings.SpeedReduce = std::isfinite(reduce) ? std::clamp(reduce, 0.01f, 10000.0f) : 1.0f;
    SceneKind = int16_t(Take<uint8_t>(data, size) % 4);
    Surfaces(std::max(w, 1), std::max(h, 1));
    SpriteWidth = w;
    SpriteHeight = h;

    float r = 0;
    SetUpFlight(QString::fromLatin1(path, 2), x, y, r, baseLine);
    FuzzCheck(std::isfinite(r) && r > 0, "the speed factor is a positive number");
    (void)StepDelayCount(r);
    FuzzCheck(StepTimerPeriodFor(Settings.Speed) >= 1, "the step timer's period is at least 1 ms");
    for (int frame = 0; frame < 4000 && !FlightOver(); ++frame) StepFlight();
    SceneKind = kSceneOrdinary;
    return 0;
}
