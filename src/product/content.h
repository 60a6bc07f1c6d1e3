// SPDX-License-Identifier: MIT
// The product content of the maker Orvane: built-in fact lines and slogans, the models with
// their families and captions, the data-card codes, the model names shown with an aircraft,
// the cockpit families, and the operator groups and sites that the route maps draw.
// Plain tables, read by the captions, the aircraft loader, the cockpit scenes and the
// map annotations; every text is ASCII.
//
// Codes. An aircraft picture name carries the airline in characters 1-3 and the model in
// characters 4-6 ("QHXV20UR.AXB": the maker's own colours, a Lark 200, flight path UR).
// Every Orvane model code begins with kMakerModelInitial. The family number 1..7 is also
// the flag column 20 + family of an airline record in "orvane.dat".
#pragma once
#include <QString>
#include <cstdint>

inline constexpr const char* kMakerName = "Orvane";      // the airline name of kMakerAirline
inline constexpr const char* kMakerAirline = "QHX";      // airline code of the maker's colours
inline constexpr const char* kVersionText = "1.0";       // shown by the intro title and About
inline constexpr char kMakerModelInitial = 'V';          // first character of every model code

// Fact lines used when the data file has none. Each begins with the maker's or a family's
// name and one blank; the first must begin with "Orvane ", because the slogan rotation opens
// with it from its eighth character on.
inline constexpr int kBuiltInFactLineCount = 9;
extern const char* const BuiltInFactLines[kBuiltInFactLineCount];

// The eleven slogans of the rotation, positions 0..10. Position 0 is always replaced by the
// first fact line, so its text only shows where the pool is listed.
inline constexpr int kSloganCount = 11;
extern const char* const BuiltInSlogans[kSloganCount];

// Models by three-character model code: family 1..7, 0 outside the families, and zero to
// four captions (unused slots are null).
struct ModelRow {
    const char* Code;
    int16_t Family;
    const char* Captions[4];
};
inline constexpr int kModelRowCount = 17;
extern const ModelRow ModelTable[kModelRowCount];
const ModelRow* FindModelRow(const QString& code);  // exact match, or null

// Data cards: the model code of an aircraft picture name and the card code of
// "orvane.dat" that describes it (several models share a card). A card code ending in "F"
// is a freighter's: its card gives a payload where others give seats.
struct CardCodeRow {
    const char* ModelCode;
    const char* CardCode;
};
inline constexpr int kCardCodeRowCount = 18;
extern const CardCodeRow CardCodeTable[kCardCodeRowCount];

// Model names shown with an aircraft: kModelNamePrefix followed by the model code
// ("OV20") gives at most 18 characters of display name; several codes may share a name.
inline constexpr char kModelNamePrefix = 'O';
struct ModelNameRow {
    const char* Code;  // four characters
    const char* Name;
};
inline constexpr int kModelNameRowCount = 23;
extern const ModelNameRow ModelNameTable[kModelNameRowCount];

// Cockpit families by the first four characters of a cockpit's name: the caption of the
// family and the model codes (three characters each, written one after another) of the
// aircraft that may fly with it. Two pairs of keys share their values.
struct CockpitFamilyRow {
    const char* Key;
    const char* Caption;
    const char* ModelCodes;
};
inline constexpr int kCockpitFamilyRowCount = 7;
extern const CockpitFamilyRow CockpitFamilyTable[kCockpitFamilyRowCount];
// A cockpit whose name contains one of these gets its family caption and " flight deck";
// any other cockpit without a "#" caption is shown with kCockpitFixedCaption.
inline constexpr int kCockpitModelNameCount = 4;
extern const char* const CockpitModelNames[kCockpitModelNameCount];
inline constexpr const char* kCockpitFixedCaption = "Orvane flight deck";

// Operator groups of the operator maps. Group 1 reads flag columns 21-23, group 2 columns
// 24-25, group 3 column 26 or 27; the prefix is the four first characters of the fact lines
// that caption the group's map.
struct OperatorGroup {
    const char* Prefix;
    int CodeCount;
    const char* Codes[5];
};
inline constexpr int kOperatorGroupCount = 3;
extern const OperatorGroup OperatorGroups[kOperatorGroupCount];

// The maker's sites in degrees.minutes (north and east positive). Aircraft whose codes are
// on the second-site list are routed from the second site.
inline constexpr float kFirstSiteLatitude = 43.37f;
inline constexpr float kFirstSiteLongitude = 1.22f;
inline constexpr float kSecondSiteLatitude = 53.32f;
inline constexpr float kSecondSiteLongitude = 9.5f;
inline constexpr int kSecondSiteCodeCount = 3;
extern const char* const SecondSiteCodes[kSecondSiteCodeCount];

inline constexpr const char* kSupportCaption = "Orvane customer support, around the world and the clock";
inline constexpr const char* kTrainingSparesCaption = "Orvane training centres and spares depots";
