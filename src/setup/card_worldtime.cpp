// SPDX-License-Identifier: MIT
// The World-time card: the reference location, its coordinates, offsets and daylight-saving
// dates, how often world-time maps come, and the Europe map boxes.
#include "setup/card_kit.h"
#include "setup/cards.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

void BuildWorldTimeCard(SetupForm& f, QWidget* card) {
    auto* g = new QGridLayout(card);
    g->setContentsMargins(kCardMargin, kCardMargin, kCardMargin, kCardMargin);
    g->setVerticalSpacing(4);
    for (int i = 0; i < 10; ++i) f.Lab[i] = MakeLabel(card, Indexed("Lab", i));
    f.CBName = MakeCombo(card, QStringLiteral("CBName"), 16);
    f.CBName->setEditable(true);
    f.CBName->setInsertPolicy(QComboBox::NoInsert);
    f.Lab[0]->setBuddy(f.CBName);
    g->addWidget(f.Lab[0], 0, 0);
    g->addWidget(f.CBName, 0, 1, 1, 2);
    for (int i = 1; i <= 6; ++i) {
        f.TX[i] = MakeField(card, Indexed("TX", i));
        f.TX[i]->setFixedWidth(f.TX[i]->fontMetrics().horizontalAdvance(QStringLiteral("-000.000")) + 18);
        f.Lab[i]->setBuddy(f.TX[i]);
        g->addWidget(f.Lab[i], i, 0);
        g->addWidget(f.TX[i], i, 1);
    }
    g->setRowMinimumHeight(7, 6);
    f.Lfreq1 = MakeLabel(card, QStringLiteral("Lfreq1"));
    f.HSFreq = MakeBar(card, QStringLiteral("HSFreq"), 11, 1, 2);
    f.LFreq2 = MakeLabel(card, QStringLiteral("LFreq2"));
    f.Lfreq1->setBuddy(f.HSFreq);
    g->addWidget(f.Lab[7], 8, 0);
    g->addLayout(BarRow(f.Lfreq1, f.HSFreq, f.LFreq2), 8, 1, 1, 2);

    auto* maps = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        f.CHEMap[i] = Make<QCheckBox>(card, Indexed("CHEMap", i));
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        column->addWidget(f.CHEMap[i]);
        column->addLayout(Row({f.Lab[8 + i]}, IndicatorIndent(f.CHEMap[i])));
        maps->addLayout(column);
        maps->addSpacing(12);
    }
    maps->addStretch(1);
    g->setRowMinimumHeight(9, 6);
    g->addLayout(maps, 10, 0, 1, 3);
    g->setColumnStretch(2, 1);
    g->setRowStretch(11, 1);
}
