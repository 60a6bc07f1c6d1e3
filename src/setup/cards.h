// SPDX-License-Identifier: MIT
// The builders of the setup dialog's five cards, one module each (card_about.cpp,
// card_general.cpp, card_aircraft.cpp, card_background.cpp, card_worldtime.cpp), and the
// About card's rising picture. None of them calls another; the frame calls them all.
#pragma once

class QSize;
class QWidget;
struct SetupForm;

void BuildAboutCard(SetupForm& f, QWidget* card);
void BuildGeneralCard(SetupForm& f, QWidget* card);
void BuildAircraftCard(SetupForm& f, QWidget* card);
void BuildBackgroundCard(SetupForm& f, QWidget* card);
void BuildWorldTimeCard(SetupForm& f, QWidget* card);

// ---- The About card's picture ----
// PBack rises until its bottom is at this height of PAbout.
constexpr int kAboutRiseEnd = 65;
// Places PBack with its bottom on PAbout's bottom, centred.
void ResetAboutPicture(SetupForm& f);
// Draws the emblem, the rising picture, the small picture and places the texts.
void DrawAbout(SetupForm& f);
// The size PAbout needs for its texts in the language shown.
QSize AboutTextsSize(const SetupForm& f);
// The size PAbout needs for its pictures.
QSize AboutPicturesSize();
