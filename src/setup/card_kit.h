// SPDX-License-Identifier: MIT
// The pieces the cards of the setup dialog are built from (card_kit.cpp, the bars in
// bar.cpp): named controls, rows, the folder rows of the Aircraft and Background cards, and
// the bars between their end words.
#pragma once
#include "setup/setup_form.h"

#include <QString>

#include <initializer_list>

class QGridLayout;
class QHBoxLayout;

// Room between a card's drawn frame and its controls.
constexpr int kCardMargin = 12;

// A control of type W on parent, with the object name of its role.
template <class W>
W* Make(QWidget* parent, const QString& name) {
    auto* w = new W(parent);
    w->setObjectName(name);
    return w;
}
// "name" followed by the index: the object name of an element of a control array.
QString Indexed(const char* name, int i);
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text = {});
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text = {});
QLineEdit* MakeField(QWidget* parent, const QString& name, bool enabled = true);
QLineEdit* MakeReadOnlyField(QWidget* parent, const QString& name);
QComboBox* MakeCombo(QWidget* parent, const QString& name, int minimumChars);
// A horizontal bar from `left` at its left end to `right` at its right end; every input
// (arrows, page clicks, wheel, keys) moves the thumb the way it points, whichever end
// holds the larger number.
QScrollBar* MakeBar(QWidget* parent, const QString& name, int left, int right, int page);
// An array of option buttons named name0, name1 ..., one of which is chosen at a time.
void MakeOptions(SetupForm& f, QWidget* card, const char* name, QRadioButton* array[],
                 std::initializer_list<int> indexes);
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets, int indent = 0, bool stretchEnd = true);
// Indentation of a check box's or option button's text behind its indicator.
int IndicatorIndent(QWidget* w);
// A bar between the words for its two ends, with room between the words and the arrows.
QHBoxLayout* BarRow(QLabel* left, QScrollBar* bar, QLabel* right);
// The grid of the Aircraft and Background cards, beginning with their folder rows: the main
// folder (read only) with its button, then "2nd" with the second folder and its button.
QGridLayout* FolderCard(QWidget* card, const char* fieldName, QLineEdit* field[3], const char* buttonName,
                        QPushButton* button[3], const char* secondName, QLabel*& second);
// LNrImages(index): a picture count that recounts when clicked.
QLabel* MakeCountLabel(QWidget* card, int index);
