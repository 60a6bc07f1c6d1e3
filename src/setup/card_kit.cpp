// SPDX-License-Identifier: MIT
// Named controls, rows and the shared folder rows of the setup dialog's cards.
#include "setup/card_kit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>

// Creates the named controls and assembles them into the rows and grids that the card builders
// share. Controls get the card as parent and are handed back by pointer or written into the
// caller's arrays, while a row layout has no owner until the caller adds it to another layout.
// Control arrays keep the index in both the element and the object name, so Lab and 3 give Lab3.
QString Indexed(const char* name, int i) { return QString::fromLatin1(name) + QString::number(i); }

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* l = Make<QLabel>(parent, name);
    // Left to detect the format itself, a label would render text that looks like markup instead
    // of showing it literally.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    return l;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text) {
    auto* b = Make<QPushButton>(parent, name);
    b->setText(text);
    // Enter presses the button that has the focus; elsewhere the dialog decides.
    b->setAutoDefault(true);
    b->setDefault(false);
    return b;
}

QLineEdit* MakeField(QWidget* parent, const QString& name, bool enabled) {
    auto* e = Make<QLineEdit>(parent, name);
    e->setEnabled(enabled);
    return e;
}

QLineEdit* MakeReadOnlyField(QWidget* parent, const QString& name) {
    auto* e = Make<QLineEdit>(parent, name);
    // Read-only, not disabled: Tab reaches it, its text reads at full contrast and a screen
    // reader reads it.
    e->setReadOnly(true);
    return e;
}

QComboBox* MakeCombo(QWidget* parent, const QString& name, int minimumChars) {
    auto* c = Make<QComboBox>(parent, name);
    // Long entries (cockpit file names, font families) must not widen the dialog.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The width follows this count and not the entries, so refilling the list leaves the card's
    // measured size valid.
    c->setMinimumContentsLength(minimumChars);
    return c;
}

// Fills only the listed elements of the array and leaves placing the buttons to the caller. With
// {0, 1, 3}, element 2 stays as it was.
void MakeOptions(SetupForm& f, QWidget* card, const char* name, QRadioButton* array[],
                 std::initializer_list<int> indexes) {
    // Option buttons with the same parent exclude each other by default. A group for each call
    // keeps two sets on one card, such as RBAssociate and RBSound, independent. The window owns
    // the group, so it must exist first.
    auto* g = new QButtonGroup(f.Window);
    g->setExclusive(true);
    for (int i : indexes) {
        array[i] = Make<QRadioButton>(card, Indexed(name, i));
        g->addButton(array[i]);
    }
}

QHBoxLayout* Row(std::initializer_list<QWidget*> widgets, int indent, bool stretchEnd) {
    auto* row = new QHBoxLayout;
    if (indent > 0) row->addSpacing(indent);
    for (QWidget* w : widgets) row->addWidget(w);
    // The stretch packs the widgets to the left; callers pass false when they append more
    // themselves.
    if (stretchEnd) row->addStretch(1);
    return row;
}

int IndicatorIndent(QWidget* w) {
    const QStyle* s = w->style();
    return s->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
           s->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
}

QHBoxLayout* BarRow(QLabel* left, QScrollBar* bar, QLabel* right) {
    // The words keep their own width and a gap to the arrows at every scale.
    constexpr int kWordGap = 8;
    auto* row = new QHBoxLayout;
    row->setSpacing(kWordGap);
    for (QLabel* word : {left, right}) word->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(left);
    // Only the bar has a stretch factor, so it absorbs all the extra width.
    row->addWidget(bar, 1);
    row->addWidget(right);
    return row;
}

QGridLayout* FolderCard(QWidget* card, const char* fieldName, QLineEdit* field[3], const char* buttonName,
                        QPushButton* button[3], const char* secondName, QLabel*& second) {
    auto* g = new QGridLayout(card);
    g->setContentsMargins(kCardMargin, kCardMargin, kCardMargin, kCardMargin);
    g->setVerticalSpacing(6);
    for (int i = 1; i <= 2; ++i) {
        field[i] = i == 1 ? MakeReadOnlyField(card, Indexed(fieldName, i)) : MakeField(card, Indexed(fieldName, i));
        button[i] = MakeButton(card, Indexed(buttonName, i));
    }
    second = MakeLabel(card, QString::fromLatin1(secondName), QStringLiteral("2nd"));
    second->setBuddy(field[2]);
    g->addWidget(field[1], 0, 0, 1, 2);
    g->addWidget(button[1], 0, 2);
    g->addWidget(second, 1, 0, Qt::AlignRight);
    g->addWidget(field[2], 1, 1);
    g->addWidget(button[2], 1, 2);
    return g;
}

QLabel* MakeCountLabel(QWidget* card, int index) {
    QLabel* l = MakeLabel(card, Indexed("LNrImages", index));
    // The hand cursor only hints at the click, which SetupInputFilter handles for indexes 1 and 2.
    l->setCursor(Qt::PointingHandCursor);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}
