// SPDX-License-Identifier: MIT
// The flight of the scene's aircraft across the new picture.
//
// The two-character path code of the aircraft (a letter for the kind of path, a digit for
// its slope or direction) gives the start point, the step per frame and the limits at which
// the flight ends. Each frame composes the sprite over the untouched scene picture Pbox[kSceneSurface]
// straight onto the Display in one pass (through the scratch surface Pbox[kFlightScratch] only for
// surfaces that pass does not take), so nothing is erased separately: every box overlaps
// the one before and restores the picture under it. The path's steps are paced by the
// step timer's period, or by a counted delay loop whose passes have a reference cost; the
// frames come one a refresh of the screen, each with the aircraft where the steps have
// taken it by then.
#pragma once
#include <QString>
#include <cstdint>

// Flight state, kept from flight to flight.
extern float FlightX;           // top-left corner of the sprite on the Display, pixels
extern float FlightY;
extern float StepX;             // added to FlightX at every step
extern float StepY;             // subtracted from FlightY: positive moves up
extern int16_t FlightDirection; // 1 rightward, -1 leftward, 0 vertical
extern int16_t LeftLimit;       // left edge of the picture on the Display
extern int16_t RightLimit;      // DisplayWidth minus that edge
extern int64_t FlightFramesDrawn; // frames drawn since the flight was set up

// Reference cost of one pass of the flight's delay loop, in microseconds: at the default
// speed a sprite of about 200 x 80 pixels then crosses the display in the time the step
// timer takes at the same speed (a frame every 10 ms).
constexpr double kFlightPassMicroseconds = 0.3;

// Speed factor r of the flight for a speed setting: 1 up to 2, 0.5 up to 20, 0.34 below 40,
// 0.25 from 40 on (by its size).
float FlightSpeedFactor(int16_t speed);

// Sets up the flight of the scene's aircraft (PathCode, SpriteWidth, SpriteHeight) over a
// picture whose left and top on the Display are xOffset and yOffset. r receives the speed
// factor; baseLine, the scene's vertical reference, is moved by the climbing and descending
// paths. "XX" gives a random path; a letter outside "UDABLRTZ" gives no flight.
void SetUpFlight(const QString& pathCode, int32_t xOffset, int32_t yOffset, float& r, int16_t& baseLine);

// True once the sprite has wholly left the picture's width (or the display's height).
bool FlightOver();

// Empty loop passes after each frame of the loop-driven flight: grows with the speed
// setting, the speed reduction and the smallness of the sprite; 0 or less means none.
int32_t StepDelayCount(float r);

// Draws one frame (the aircraft over Pbox[kSceneSurface], behind the cockpit frame in a cockpit scene)
// at the present position onto the Display and puts it on the screen.
void DrawFlightFrame();
// DrawFlightFrame, then the position advances by one step.
void StepFlight();

// Runs the flight until the aircraft has left the picture. A step of the path takes the
// step timer's period when Settings.UseTimer is 1, else the reference time of a frame's
// copy and its delay passes; a frame is drawn at the start of each refresh of the screen
// (PresentIntervalMs; a frame per step without one), the aircraft where its steps have
// reached by then, and the last position before the end is always drawn. Returns false as
// soon as the running cycle was abandoned, with no frame of this flight drawn later.
bool FlyAircraft(int32_t delayCount);

// The step timer's period for a speed setting: 12 - round((25 - speed) / 2.5) ms, at least
// 1 ms (the formula reaches 0 and below for negative speeds).
int StepTimerPeriodFor(int16_t speed);
