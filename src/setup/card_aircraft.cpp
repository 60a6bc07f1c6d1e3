// SPDX-License-Identifier: MIT
// The Aircraft card: the two aircraft folders, the livery mode, the picture count, scaling,
// the speed bar with its readout and calibration, the additional reduction and the timer.
#include "setup/card_kit.h"
#include "setup/cards.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

void BuildAircraftCard(SetupForm& f, QWidget* card) {
    QGridLayout* g = FolderCard(card, "TActAC", f.TActAC, "BTpaircraft", f.BTpaircraft, "Label4", f.Label4);

    MakeOptions(f, card, "RBlivery", f.RBlivery, {1, 2});
    f.TACSpec = MakeField(card, QStringLiteral("TACSpec"), false);
    f.LNrImages[2] = MakeCountLabel(card, 2);
    g->addWidget(f.RBlivery[1], 2, 0);
    g->addWidget(f.TACSpec, 2, 1, 1, 2);
    g->addWidget(f.RBlivery[2], 3, 0);
    g->addWidget(f.LNrImages[2], 3, 1, 1, 2);

    f.CHScaleAc = Make<QCheckBox>(card, QStringLiteral("CHScaleAc"));
    f.ChTimer = Make<QCheckBox>(card, QStringLiteral("ChTimer"));
    f.ChTimer->setText(QStringLiteral("Timer"));
    g->setRowMinimumHeight(4, 6);
    g->addWidget(f.CHScaleAc, 5, 0);
    g->addWidget(f.ChTimer, 5, 1, 1, 2);

    f.Label1 = MakeLabel(card, QStringLiteral("Label1"));
    f.Label1->setToolTip(QStringLiteral("Click to reset to default speed"));
    f.Label1->setCursor(Qt::PointingHandCursor);
    f.HSreduc = MakeBar(card, QStringLiteral("HSreduc"), 50, 0, 5);
    f.Label5 = MakeLabel(card, QStringLiteral("Label5"));
    f.Label1->setBuddy(f.HSreduc);
    f.LActSpeed = MakeLabel(card, QStringLiteral("LActSpeed"));
    f.LActSpeed->setMinimumWidth(f.LActSpeed->fontMetrics().horizontalAdvance(QStringLiteral(" 50/ ")));
    QHBoxLayout* speed = BarRow(f.Label1, f.HSreduc, f.Label5);
    speed->addSpacing(8);
    speed->addWidget(f.LActSpeed);
    g->setRowMinimumHeight(6, 6);
    g->addLayout(speed, 7, 0, 1, 3);

    f.TSpeedReduce = MakeField(card, QStringLiteral("TSpeedReduce"));
    f.TSpeedReduce->setMaximumWidth(f.TSpeedReduce->fontMetrics().horizontalAdvance(QStringLiteral(" 10000.000")) + 16);
    f.LSpeedReduce = MakeLabel(card, QStringLiteral("LSpeedReduce"));
    f.LSpeedReduce->setBuddy(f.TSpeedReduce);
    g->addLayout(Row({f.TSpeedReduce, f.LSpeedReduce}), 8, 0, 1, 3);
    g->setColumnStretch(1, 1);
    g->setRowStretch(9, 1);
}
