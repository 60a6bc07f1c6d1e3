// SPDX-License-Identifier: MIT
// Numbers and their texts, shared by every reader of settings, file names, dialog fields
// and data files.
#pragma once
#include <QString>
#include <cstdint>

// Nearest whole number, a half going to the even neighbour; saturated to the 32-bit range,
// NaN gives 0.
int32_t RoundHalfEven(double v);
int16_t RoundToInt16(double v);  // the same, saturated to the 16-bit range
// Blanks, tabs and line feeds anywhere are ignored, then the longest leading decimal number
// (optional sign, digits, "." in every locale; no exponent) is taken; 0 when there is none.
// A number too large for a double gives an infinity of its sign.
double ReadNumber(const QString& text);
// The same number as a 32-bit real, saturated to the float range.
float ReadSingle(const QString& text);
// Settings form: "-" for negatives, no blank ("20", "-3").
QString IntegerText(int64_t v);
// Shortest decimal form of a 32-bit real that reads back to the same value ("1", "0.5",
// "0.01", "10000"); never an exponent (1e-7 is "0.0000001"), "-" for negatives, "0" for -0.
QString ShortestRealText(float v);
// Dialog and location form: a leading blank for non-negative values (" 43.37", "-1.5").
// With noZeroBeforePoint a value between -1 and 1 drops the 0 before its point (" .5",
// "-.25"), the form the stored reference location uses.
QString BlankSignedText(float v, bool noZeroBeforePoint = false);
