// SPDX-License-Identifier: MIT
// The setup dialog's active controls (controls.cpp): the speed readout and its calibration,
// the font list, and the world-time location fields with their checks.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>

class QLineEdit;
struct SetupForm;

void UpdateSpeedReadout(SetupForm& f);
void LimitSpeedReduce(SetupForm& f);
void CalibrateSpeed(SetupForm& f);
// The calibration's measuring loop; returns the number of passes it made. goOn, when given,
// is asked with the round under way at the start of each round and every few passes; when
// it says no the loop stops and returns -1.
int64_t CountCalibrationPasses(const std::function<bool(int)>& goOn = {});
// Test switch: the clock of the day the calibration reads, in seconds (null: the real one).
extern double (*CalibrationTimeOfDay)();
void LoadFontList(SetupForm& f);
void ChooseFont(SetupForm& f, int item);
void ShowLocation(SetupForm& f, int item);
// Enter in CBName: a listed place typed by its name is chosen (its fields shown), any other
// name is kept for the reference location with the fields as they are. False when the place
// standing there was already taken by the Enter before.
bool AcceptTypedPlace(SetupForm& f);
// Whether the text of TX(index) is one the show can use: latitude -90..90, longitude
// -180..180, each a plain number; the dates "dd.mm" of a day the month has, or empty.
bool LocationFieldValid(int index, const QString& text);
// Tints TX(index) and says why while its text is not valid.
void MarkLocationField(SetupForm& f, int index);
// The first location field whose text is not valid (each marked on the way), else null.
QLineEdit* FirstInvalidLocationField(SetupForm& f);
