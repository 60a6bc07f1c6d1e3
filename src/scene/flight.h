// The flight of the scene's aircraft across the new picture.
//
// The two-character path code of the aircraft (a letter for the kind of path, a digit for
// its slope or direction) gives the start point, the step per frame and the limits at which
// the flight ends. Each frame composes the sprite over the untouched scene picture Pbox[5]
// straight onto the Display in one pass (through the scratch surface Pbox[0] only for
// surfaces that pass does not take), so nothing is erased separately: every box overlaps
// the one before and restores the picture under it. Frames
// are paced by the step timer, or by a counted delay loop whose passes have a reference
// cost.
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

// Draws one frame (the aircraft over Pbox[5], behind the cockpit frame in a cockpit scene)
// onto the Display and advances the position.
void StepFlight();

// Runs the flight until the aircraft has left the picture: driven by the step timer when
// Settings.UseTimer is 1, else by the delay loop, which draws no more frames than the
// screen can show (PresentIntervalMs) and moves on by the steps between them. Returns
// false as soon as the running cycle was abandoned; the step timer is stopped then, so no
// frame of this flight is drawn later.
bool FlyAircraft(int32_t delayCount);

// The step timer's period for a speed setting: 12 - round((25 - speed) / 2.5) ms, at least
// 1 ms (the formula reaches 0 and below for negative speeds).
int StepTimerPeriodFor(int16_t speed);
