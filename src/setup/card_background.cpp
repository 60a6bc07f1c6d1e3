// SPDX-License-Identifier: MIT
// The Background card ("Fond"): the two background folders, the background mode, the
// picture count, stretching, sub-folders, smoothing and proportions, the cockpit choice and how often cockpits come.
#include "setup/card_kit.h"
#include "setup/cards.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

void BuildBackgroundCard(SetupForm& f, QWidget* card) {
    QGridLayout* g = FolderCard(card, "TActBG", f.TActBG, "BTimage", f.BTimage, "Label3", f.Label3);

    MakeOptions(f, card, "RBbackmode", f.RBbackmode, {0, 1, 3});
    f.TBgSpec = MakeField(card, QStringLiteral("TBgSpec"), false);
    f.LNrImages[1] = MakeCountLabel(card, 1);
    g->addWidget(f.RBbackmode[1], 2, 0);
    g->addWidget(f.TBgSpec, 2, 1, 1, 2);
    g->addWidget(f.RBbackmode[0], 3, 0);
    g->addWidget(f.RBbackmode[3], 4, 0);
    g->addWidget(f.LNrImages[1], 4, 1, 1, 2);
    f.CHStretch = Make<QCheckBox>(card, QStringLiteral("CHStretch"));
    g->addWidget(f.CHStretch, 5, 0, 1, 3);
    f.CHSubfolders = Make<QCheckBox>(card, QStringLiteral("CHSubfolders"));
    f.CHSmooth = Make<QCheckBox>(card, QStringLiteral("CHSmooth"));
    auto* boxes = Row({f.CHSubfolders, f.CHSmooth}, 0, false);
    g->addLayout(boxes, 6, 0, 1, 3);
    f.LProportions = MakeLabel(card, QStringLiteral("LProportions"));
    f.CBProportions = MakeCombo(card, QStringLiteral("CBProportions"), 22);
    f.CBProportions->addItems({QString(), QString(), QString()});
    f.LProportions->setBuddy(f.CBProportions);
    auto* proportions = Row({f.LProportions}, 0, false);
    proportions->addWidget(f.CBProportions, 1);
    g->addLayout(proportions, 7, 0, 1, 3);

    f.LCp0 = MakeLabel(card, QStringLiteral("LCp0"), QStringLiteral("Cockpit:"));
    f.CBCockpit = MakeCombo(card, QStringLiteral("CBCockpit"), 22);
    f.LCp0->setBuddy(f.CBCockpit);
    auto* cockpit = Row({f.LCp0}, 0, false);
    cockpit->addWidget(f.CBCockpit, 1);
    g->setRowMinimumHeight(8, 6);
    g->addLayout(cockpit, 9, 0, 1, 3);
    f.LCp1 = MakeLabel(card, QStringLiteral("LCp1"));
    f.HSCp = MakeBar(card, QStringLiteral("HSCp"), 21, 1, 2);
    f.LCp2 = MakeLabel(card, QStringLiteral("LCp2"));
    f.LCp1->setBuddy(f.HSCp);
    g->addLayout(BarRow(f.LCp1, f.HSCp, f.LCp2), 10, 0, 1, 3);
    g->setColumnStretch(1, 1);
    g->setRowStretch(11, 1);
}
