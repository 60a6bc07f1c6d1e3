// SPDX-License-Identifier: MIT
// The endless scene cycle.
//
// Per scene: decide its kind, compose the next picture off screen on the scene surface
// Pbox[kSceneSurface] (a background, a world-time map or a cockpit with its sky), load the aircraft,
// draw the title, set up the flight, wait until the picture on show has been up for three
// seconds, start the sound, bring the new picture in with a transition and fly the aircraft
// across it. The previous picture stays on the Display until the transition.
//
// The cycle runs until an event abandons it (a key switching the cycle, a restart after the
// setup dialog, the end of the program): then every step returns at once and the cycle
// returns to the show driver, which starts what the handler recorded.
#pragma once
#include "scene/scene_counters.h"

#include <QString>
#include <cstdint>

// Kinds of scene.
enum SceneKinds : int16_t {
    kSceneOrdinary = 0,         // a background, the aircraft chosen for it
    kSceneAircraftChooses = 1,  // the aircraft chooses the background
    kSceneWorldTime = 2,        // the world-time map
    kSceneCockpit = 3,          // a cockpit with sky in its windows
};

// The kind of the running scene (the flight reads it).
extern int16_t SceneKind;

// wtFrequency 11 and cockpitInterval 9999 mean "never".
constexpr int16_t kNoWorldTimeScenes = 11;
constexpr int16_t kNoCockpitScenes = 9999;

// The least time from a scene's start to its transition, milliseconds (on a clock that
// never jumps back); the composition of the scene counts toward it. Tests and the benchmark
// may lower it.
extern double SceneMinimumMs;

// The kind of the next scene from the counters: world time every wtFrequency-th scene,
// a cockpit every cockpitInterval-th picture scene (not in the world-time-only cycle, and
// winning over a world-time scene due at the same time), otherwise an ordinary scene or,
// when the aircraft chooses the background, kind 1.
int16_t DecideSceneKind(float sceneNumber, float pictureSceneNumber, int16_t wtFrequency,
                        int16_t cockpitInterval, int16_t associate, int16_t backMode);

// The cycle: every wtFrequency-th scene a world-time scene, every cockpitInterval-th
// picture scene a cockpit scene; keepCounters 0 resets the scene counters, 1 keeps them.
// Returns only when the cycle was abandoned or the program ends.
void RunSceneCycle(int16_t wtFrequency, int16_t cockpitInterval, int16_t keepCounters);

// When set, called at the start of every scene, before its kind is decided (tests and the
// benchmark count scenes and end the cycle by it).
extern void (*SceneStartObserver)();
