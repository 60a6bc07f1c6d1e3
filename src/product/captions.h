// SPDX-License-Identifier: MIT
// Texts written under pictures and maps: the slogan rotation, the caption of an aircraft
// model and its one-line data card (take-off mass, capacity, range or a remark) from
// "orvane.dat", in metric or US units.
#pragma once
#include <QString>
#include <cstdint>
#include <vector>

// Run-long counters of captions and map annotations; zero when the program starts and
// not reset by a show start.
struct AnnotationStateRecord {
    float MapAnnotationCount = 0;   // map annotations drawn (route maps)
    int16_t CaptionAlternate = 0;   // route maps alternate model caption and slogan
    int16_t WindRoseIndex = 0;      // compass picture of the last region compass, 0 or 1
    float OperatorMapCount = 0;     // operator maps since the show start
    std::vector<int16_t> SloganOrder;  // positions 0..N of the slogan pool, 0 first
    int16_t SloganPosition = 0;     // position in SloganOrder of the last slogan given
    int16_t SloganOrderBuilt = 0;   // 0 until SloganOrder has been drawn
    int16_t CardKind = 0;           // kind 1..4 of the last data card
};

extern AnnotationStateRecord AnnotationState;

// The next text of the slogan rotation: first the first fact line from its eighth
// character, then every text of the pool once in an order drawn once per run, then again.
QString NextSlogan();
// One of the model's captions or its metric data card, chosen at random; `family` gets
// the model's family 1..7, 0 for codes outside the families.
QString ModelCaption(const QString& modelCode, int16_t& family);
// The data-card code of a model code, "XXX" for codes without a card.
QString CardCodeFor(const QString& modelCode);
// The model's next data card; units 0 metric, anything else US. A slogan when there is no
// data file or no card.
QString DataCardText(const QString& modelCode, int16_t units);
// The number form of data cards: no thousands separator, at most seven significant
// digits, no trailing zeros, the decimal separator of the desktop's own locale (the system
// locale, not the program's default locale nor the C library's).
QString CardNumberText(float v);
