// SPDX-License-Identifier: MIT
// The General card: how aircraft and backgrounds are matched, sound on or off, and the
// background-title mode with its font.
#include "setup/card_kit.h"
#include "setup/cards.h"

#include "platform/password_windows.h"
#include "settings/settings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The screen-saver password dialog, in the dialog's language, which follows the language
// chosen on the About card.
QPushButton* PasswordButton(SetupForm& f, QWidget* card) {
    static const char* const kCaptions[3] = {"Screen Saver Password ...", "Kennwort des Bildschirmschoners ...",
                                             "Mot de passe de l'économiseur ..."};
    auto* button = MakeButton(card, QStringLiteral("BtPassword"));
    const auto caption = [button](int language) {
        button->setText(QString::fromUtf8(kCaptions[(language >= 1 && language <= 3) ? language - 1 : 0]));
    };
    caption(Settings.Language);
    for (int i = 0; i < 3; ++i)
        if (f.RBlang[i])
            QObject::connect(f.RBlang[i], &QRadioButton::toggled, button, [caption, i](bool on) { if (on) caption(i + 1); });
    QObject::connect(button, &QPushButton::clicked, card, [card] { RunPasswordChangeDialog(Settings.Language, card->window()); });
    return button;
}

}  // namespace

void BuildGeneralCard(SetupForm& f, QWidget* card) {
    auto* v = new QVBoxLayout(card);
    v->setContentsMargins(kCardMargin, kCardMargin, kCardMargin, kCardMargin);
    f.Label2 = MakeLabel(card, QStringLiteral("Label2"));
    v->addWidget(f.Label2);
    MakeOptions(f, card, "RBAssociate", f.RBAssociate, {0, 1, 2});
    for (QRadioButton* b : f.RBAssociate) v->addLayout(Row({b}, 16));
    v->addSpacing(10);
    f.LSound = MakeLabel(card, QStringLiteral("LSound"));
    v->addWidget(f.LSound);
    MakeOptions(f, card, "RBSound", f.RBSound, {0, 1});
    auto* soundRow = Row({f.RBSound[0]}, 16, false);
    soundRow->addSpacing(18);
    soundRow->addWidget(f.RBSound[1]);
    soundRow->addStretch(1);
    v->addLayout(soundRow);
    v->addSpacing(10);

    auto* g = new QGridLayout;
    f.LBName = MakeLabel(card, QStringLiteral("LBName"));
    f.CSBName = MakeCombo(card, QStringLiteral("CSBName"), 18);
    f.BtFonts = MakeButton(card, QStringLiteral("BtFonts"));
    f.CBFonts = MakeCombo(card, QStringLiteral("CBFonts"), 18);
    f.LFonts = MakeLabel(card, QStringLiteral("LFonts"));
    f.LBName->setBuddy(f.CSBName);
    f.LFonts->setBuddy(f.CBFonts);
    g->addWidget(f.LBName, 0, 0, 1, 2);
    g->addWidget(f.CSBName, 1, 0, 1, 2);
    g->setRowMinimumHeight(2, 6);
    g->addWidget(f.LFonts, 3, 0, 1, 2);
    g->addWidget(f.BtFonts, 4, 0);
    g->addWidget(f.CBFonts, 4, 1);
    g->setColumnStretch(1, 1);
    g->setVerticalSpacing(8);
    v->addLayout(g);
    v->addSpacing(10);
    v->addLayout(Row({PasswordButton(f, card)}, 0));
    v->addStretch(1);
}

// The grid of the Aircraft and Background cards, beginning with their folder rows: the main
// folder (read only) with its button, then "2nd" with the second folder and its button.
