// Numbers and their texts, shared by every reader of settings, file names, dialog fields
// and data files.
#pragma once
#include <QString>
#include <cstdint>

// Nearest whole number, a half going to the even neighbour.
int32_t RoundHalfEven(double v);
int16_t RoundToInt16(double v);  // the same, saturated to the 16-bit range
// Blanks, tabs and line feeds anywhere are ignored, then the longest leading decimal number
// (optional sign, digits, "." in every locale) is taken; 0 when there is none.
double ReadNumber(const QString& text);
// Settings form: "-" for negatives, no blank ("20", "-3").
QString IntegerText(int64_t v);
// Shortest decimal form of a 32-bit real that reads back to the same value ("1", "0.5").
QString ShortestRealText(float v);
// Dialog and location form: a leading blank for non-negative values (" 43.37", "-1.5").
QString BlankSignedText(float v);
