// SPDX-License-Identifier: MIT
// The rows of the product content tables (see content.h for their shapes).
#include "product/content.h"

// Supplies the constant texts and codes that the captions, the data-file loader and other readers
// look up, plus one search by model code. The fact lines stand in when the data file gives none:
// LoadProductData copies them to positions 1 to 9 of its own record. Array sizes are fixed in
// content.h, so a row too many does not compile, while a row too few does and leaves null texts
// that a loop up to the count would reach. Rows and count therefore change together.
const char* const BuiltInFactLines[kBuiltInFactLineCount] = {
    "Orvane Aircraft for the airlines of the world",
    "Orvane More than 5200 aircraft in service with 280 operators",
    "Lark The Lark family seats 110 to 230 passengers",
    "Lark A Lark takes off somewhere in the world every five seconds",
    "Tern The Tern twins cross the oceans on two engines",
    "Ibis The Ibis wide bodies fly up to 14000 km non-stop",
    "Orvane Customer support in 45 countries, day and night",
    "Ibis One flight deck and one type rating from the Lark to the Ibis",
    "Orvane Training centres on four continents",
};

const char* const BuiltInSlogans[kSloganCount] = {
    "The sky, made quieter",
    "Quiet engines, wide cabins, short runways",
    "Setting the pace of air travel",
    "Built to fly, made to last",
    "One family for every mission",
    "Less fuel per seat, more seats per flight",
    "Where the world meets the sky",
    "Designed with pilots, loved by passengers",
    "Every route within reach",
    "Comfort at every altitude",
    "Tomorrow's aircraft, flying today",
};

namespace {
// Captions shared by several model codes.
constexpr const char* kIbis600A = "Ibis 600 - two engines, two aisles, any route";
constexpr const char* kIbis600B = "Ibis 600 - the wide body for every network";
constexpr const char* kIbis700A = "Ibis 700 - four engines for the longest routes";
constexpr const char* kIbis700B = "Ibis 700 - quiet comfort for half a day aloft";
constexpr const char* kIbis700C = "Ibis 700 - from any continent to any other";
// These four fill every caption slot of a ModelRow; a fifth needs a larger Captions array.
constexpr const char* kWhaleA = "Whale - carries aircraft sections between the Orvane sites";
constexpr const char* kWhaleB = "Whale - the widest hold in the sky";
constexpr const char* kWhaleC = "Whale - wings and fuselages on board";
constexpr const char* kWhaleD = "Whale - the transport behind every Orvane";
constexpr const char* kSwift = "Swift - turboprops for short regional hops";
}  // namespace

// Slots not given are null, and ModelCaption skips them before it adds the data card: V20 has two
// captions, so one of three texts is picked. V6T has a card but no row here, so its caption is
// whatever DataCardText returns, with family 0.
const ModelRow ModelTable[kModelRowCount] = {
    {"V11", 1, {"Lark 110 - the small one of a big family"}},
    {"V12", 1, {"Lark 120 - regional comfort on a mainline scale",
                "Lark 120 - from city airports to mountain strips"}},
    {"V20", 2, {"Lark 200 - the best-selling Orvane",
                "Lark 200 - 180 seats, one aisle, no compromise"}},
    {"V30", 3, {"Lark 300 - the longest of the Larks",
                "Lark 300 - more seats on busy routes"}},
    {"V40", 4, {"Tern 400 - the twin that opened the oceans",
                "Tern 400 - a wide body for short hops"}},
    {"V50", 5, {"Tern 500 - long range on two engines",
                "Tern 500 - ocean crossings made routine"}},
    {"V61", 6, {kIbis600A, kIbis600B}},
    {"V62", 6, {kIbis600A, kIbis600B}},
    {"V6F", 6, {"Ibis 600F - the freighter of the Ibis family"}},
    {"V71", 7, {kIbis700A, kIbis700B, kIbis700C}},
    {"V72", 7, {kIbis700A, kIbis700B, kIbis700C}},
    {"V75", 7, {"Ibis 750 - the flagship of the Orvane fleet"}},
    {"VXA", 0, {kWhaleA, kWhaleB, kWhaleC, kWhaleD}},
    {"VXB", 0, {kWhaleA, kWhaleB, kWhaleC, kWhaleD}},
    {"VBJ", 0, {"Lark Exec - a Lark for those in a hurry"}},
    {"VS5", 0, {kSwift}},
    {"VS7", 0, {kSwift}},
};

const ModelRow* FindModelRow(const QString& code) {
    // The row must be a reference, because its address is returned; a copy would be gone once the
    // function ends. The pointer leads into the constant table, so it stays valid for the whole
    // run and is not the caller's to free.
    for (const ModelRow& row : ModelTable)
        if (code == QLatin1String(row.Code)) return &row;
    return nullptr;
}

// VXA and VXB lead to VXF, whose final "F" makes CardText print a payload instead of seats.
// CardCodeFor takes the first match and answers "XXX" for a model not listed.
const CardCodeRow CardCodeTable[kCardCodeRowCount] = {
    {"V11", "V11"}, {"V12", "V12"}, {"V20", "V20"}, {"V30", "V30"}, {"V40", "V40"},
    {"V50", "V50"}, {"V61", "V61"}, {"V62", "V62"}, {"V6F", "V6F"}, {"V6T", "V61"},
    {"V71", "V71"}, {"V72", "V72"}, {"V75", "V75"}, {"VXA", "VXF"}, {"VXB", "VXF"},
    {"VBJ", "VBJ"}, {"VS5", "VS5"}, {"VS7", "VS7"},
};

const ModelNameRow ModelNameTable[kModelNameRowCount] = {
    {"OV11", "Lark 110"},     {"OV12", "Lark 120"},    {"OV1X", "Lark 110"},
    {"OV20", "Lark 200"},     {"OV2X", "Lark 200"},    {"OV30", "Lark 300"},
    {"OV3X", "Lark 300"},     {"OV40", "Tern 400"},    {"OV4X", "Tern 400"},
    {"OV50", "Tern 500"},     {"OV61", "Ibis 610"},    {"OV62", "Ibis 620"},
    {"OV6F", "Ibis 600F"},    {"OV6T", "Ibis Tanker"}, {"OV71", "Ibis 710"},
    {"OV72", "Ibis 720"},     {"OV75", "Ibis 750"},    {"OVXA", "Whale"},
    {"OVXB", "Whale"},        {"OVBJ", "Lark Exec"},   {"OVS5", "Swift 50"},
    {"OVS7", "Swift 70"},     {"OV0X", "Orvane Prototype"},
};

// The model codes have no separator, so each must be exactly three characters: "V61V71V75" holds
// three models, and a longer or shorter code would shift those after it.
const CockpitFamilyRow CockpitFamilyTable[kCockpitFamilyRowCount] = {
    {"LK11", "Lark 100", "V11V12"},
    {"LK12", "Lark 100", "V11V12"},
    {"LK20", "Lark 200", "V20VBJ"},
    {"LK30", "Lark 300", "V30V20"},
    {"TN40", "Tern", "V40V50"},
    {"IB60", "Ibis", "V61V71V75"},
    {"IB70", "Ibis", "V61V71V75"},
};

const char* const CockpitModelNames[kCockpitModelNameCount] = {"LARK", "TERN", "IBIS", "ORVANE"};

// CodeCount must equal the number of codes given, since the other slots of the five are null: Tern
// fills two and leaves three.
const OperatorGroup OperatorGroups[kOperatorGroupCount] = {
    {"Lark", 3, {"V12", "V20", "V30"}},
    {"Tern", 2, {"V40", "V50"}},
    {"Ibis", 5, {"V61", "V62", "V71", "V72", "V75"}},
};

// Listed by model code because family does not decide it: V11 and V12 are family 1, VBJ is family
// 0.
const char* const SecondSiteCodes[kSecondSiteCodeCount] = {"V11", "V12", "VBJ"};
