// SPDX-License-Identifier: MIT
// Transitions between scenes: which one runs next, its block size, and the paced delay that
// follows each of its steps. The next picture, complete in Pbox[kSceneSurface], is copied onto Display
// piece by piece; the catalogue of the pieces' shapes is in effects/catalogue.h.
#pragma once
#include <array>
#include <cstdint>

// The effect the next transition must use, 0 for none. The sequencer clears it at every
// scene start; a route-map annotation may set it during the scene (1, 2, 14, or 99 for the
// clock wipe pivoting on the centre point below).
extern int16_t ForcedEffect;
// The clock wipe's pivot for the next transition, (0, 0) for "pick one". The sequencer clears
// it at every scene start and hands it to RunTransition, which writes back the pivot it used.
extern int32_t EffectCentreX;
extern int32_t EffectCentreY;

// The order of effects during one show: position 0 always holds 5 (the first transition of a
// show), positions 1..25 a permutation of 1..25 drawn at the first transition of each show
// start and walked 1..25 again and again.
extern std::array<int16_t, 26> EffectOrder;
extern int32_t EffectOrderPosition;

// Runs one whole transition from Pbox[kSceneSurface] onto Display and returns when Display shows the next
// picture. centreX/centreY: in, the pivot asked for; out, the pivot the clock wipe used when it
// had to pick one. Returns false as soon as the running cycle was abandoned (the picture is
// then left half done and the caller unwinds).
bool RunTransition(int32_t& centreX, int32_t& centreY);

// The block size every transition's pieces are multiples of: 4, or 8 on displays wider than
// 640 pixels.
int16_t TransitionBase(int displayWidth);

// The step delay every transition calls after each step: shows the step's copies, handles
// pending input once, then does the step's busy work and waits out its reference time (see
// effects/pacing.h). weight is the transition's own weight (10..2000 in use). Returns false
// when the running cycle was abandoned.
bool PaceStep(int16_t weight);
// The amount of busy work of one step: round((3 x weight as 16 bits) x (1 + |Speed| x 0.2)
// x (1 + 0.1 x SpeedReduce)) sine evaluations. 16500 for weight 1000 at the defaults.
int32_t PaceStepCount(int16_t weight);

// Calls of PaceStep since the program started; the tests and the benchmark count steps by it.
extern int64_t PaceStepCalls;
// The weight of the step being paced now (read by the step observer below).
extern int16_t PaceStepWeight;
// When set, called by every PaceStep right after the step's copies were presented and before
// its delay: lets tests and the benchmark look at a transition in the middle.
extern void (*TransitionStepObserver)();
