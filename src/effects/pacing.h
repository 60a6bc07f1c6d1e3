// SPDX-License-Identifier: MIT
// Pacing of the step delays so that they neither speed up with the processor nor burn it.
//
// The step delays of the transitions (and the flight's delay loop) are counted work: so many
// sine evaluations per step. Their counts were tuned on processors of the late 1990s, where
// that work was the delay; on a current processor the same work ends in a fraction of the
// time and a transition becomes a flash. So every unit of work has a reference cost, and the
// delay is that reference time, passed waiting in the event loop, where input is handled at
// once and nothing spins. The evaluations themselves are not made: their results were never
// used, and a screen saver that runs for hours on an idle machine, often a laptop on battery,
// should not keep a processor busy to wait.
//
// The reference time runs on from one paced call to the next, so waits rounded up to whole
// milliseconds by the event loop do not add up over hundreds of short steps; after a pause
// (a dialog over the show, a slow step) the clock starts afresh rather than rushing.
#pragma once
#include <cstdint>

// Reference cost of one sine evaluation of the step delay, in microseconds.
constexpr double kPaceUnitMicroseconds = 1.0;
// Reference cost of copying one pixel onto the visible picture, in microseconds: on the
// machines the pace was tuned on, the copies of a step took time of their own.
constexpr double kPaceCopyMicrosecondsPerPixel = 0.1;

// Waits in the event loop until units x microsecondsPerUnit (plus anything added by
// PaceExtend) have passed on the pacing clock; a count of 0 or less adds nothing. Returns
// false at once when the running cycle was abandoned. Callers with a unit of another cost
// (an empty loop pass, a tangent) give its reference cost.
bool PaceWork(int64_t units, double microsecondsPerUnit = kPaceUnitMicroseconds);
// PaceWork for the steps of a transition, in units of kPaceUnitMicroseconds: the wait ends at
// the start of the first refresh of the screen (the grid of platform/presentation.h) at or
// after the pacing clock rather than at the clock itself. A step's pieces reach the screen at
// a refresh's start whenever they are copied, so the program wakes there once, and the steps
// whose time has come by then are copied at once and go up together; waking at the clock
// added a wake-up between two refreshes to the one at the start (a dissolve's steps, faster
// than any screen, or blinds at 9 ms a step against 16.7 ms refreshes). The clock itself runs
// on unrounded, so the transition lasts as long as before, to within one refresh.
bool PaceWorkToRefresh(int64_t units);
// Adds reference time that the next PaceWork waits out as well (the copies of a step).
void PaceExtend(double referenceMs);
// Starts the pacing clock afresh, at now; a transition or a flight calls it as it begins.
void PaceRestart();

// Test and benchmark switch: no waiting at all (events are still handled by
// the callers' own event points). Off in the program.
extern bool PaceNoDelay;
