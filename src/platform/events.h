// SPDX-License-Identifier: MIT
// The one-thread event model.
//
// Long operations (waits, transition steps, flight frames, listings) call
// ProcessPendingEvents(), which runs the Qt event loop once without blocking; handlers of
// keys, mouse and timers run inside it. A handler never starts a new cycle itself: it
// records what must happen and calls AbandonCycle(). Every event point returns whether the
// running cycle is still current; when it is not, each loop returns at once, the call chain
// unwinds, and the driver at the top starts what was recorded.
#pragma once
#include <cstdint>

extern uint32_t CycleGeneration;    // bumped by AbandonCycle
extern uint32_t RunningGeneration;  // the generation the driver is running
extern bool QuitRequested;          // the program is ending

inline bool CycleCurrent() { return !QuitRequested && RunningGeneration == CycleGeneration; }
inline void BeginCycle() { RunningGeneration = CycleGeneration; }
// Makes every wait in progress (WaitUntil, WaitFor) return at its next chance, so the
// unwinding starts at once rather than at the wait's deadline.
void WakeWaits();
inline void AbandonCycle() {
    ++CycleGeneration;
    WakeWaits();
}
// Marks the program as ending; every event point then reports the cycle as abandoned.
inline void RequestQuit() {
    QuitRequested = true;
    WakeWaits();
}

// Runs pending events once, without blocking. Returns CycleCurrent().
bool ProcessPendingEvents();
// Blocks in the event loop until the monotonic clock reaches deadlineMs (or the cycle is
// abandoned). Never spins. Returns CycleCurrent().
bool WaitUntil(double deadlineMs);
bool WaitFor(double ms);
// Milliseconds on a clock that never jumps back.
double MonotonicMs();

// Test and benchmark switch: a clock that stands still except where a wait moves it. While
// ClockSimulated is on, MonotonicMs returns SimulatedNowMs, and WaitUntil calls
// SimulatedWaitObserver (when set; the clock still at the moment the wait began, so it sees
// what was drawn up to then), moves the clock on to the deadline and runs pending events
// once, without sleeping. Off in the program.
extern bool ClockSimulated;
extern double SimulatedNowMs;
extern void (*SimulatedWaitObserver)();
