// SPDX-License-Identifier: MIT
// The About card: the white picture with the emblem, the picture that rises inside it, the
// credits and the three language buttons.
#include "setup/about_art.h"
#include "setup/card_kit.h"
#include "setup/cards.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

void BuildAboutCard(SetupForm& f, QWidget* card) {
    auto* v = new QVBoxLayout(card);
    v->setContentsMargins(kCardMargin, kCardMargin, kCardMargin, kCardMargin);
    f.PAbout = MakeLabel(card, QStringLiteral("PAbout"));
    f.PAbout->setAutoFillBackground(true);
    QPalette white = f.PAbout->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, QColor(24, 40, 84));
    f.PAbout->setPalette(white);
    f.PAbout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    f.PAbout->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Created before the texts, so that the texts lie over the rising picture.
    f.PBack = MakeLabel(f.PAbout, QStringLiteral("PBack"));
    f.AboutIcon = MakeLabel(f.PAbout, QStringLiteral("AboutIcon"));
    for (int i = 0; i < 4; ++i) {
        f.LAbout[i] = MakeLabel(f.PAbout, Indexed("LAbout", i));
        f.LAbout[i]->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    }
    QFont title = f.LAbout[0]->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.3);
    f.LAbout[0]->setFont(title);
    v->addWidget(f.PAbout, 1);

    auto* langs = new QHBoxLayout;
    langs->addStretch(1);
    MakeOptions(f, card, "RBlang", f.RBlang, {0, 1, 2});
    const char* names[3] = {"&English", "&Deutsch", "&Français"};
    for (int i = 0; i < 3; ++i) {
        f.RBlang[i]->setText(QString::fromUtf8(names[i]));
        langs->addWidget(f.RBlang[i]);
        langs->addSpacing(18);
    }
    langs->addStretch(1);
    v->addLayout(langs);
}


// Places PBack with its bottom on PAbout's bottom, centred.
void ResetAboutPicture(SetupForm& f) {
    f.PBackTop = f.PAbout->height() - f.PBack->height();
    f.PBack->move((f.PAbout->width() - f.PBack->width()) / 2, f.PBackTop);
}

void DrawAbout(SetupForm& f) {
    const double ratio = std::max(1.0, f.Window->devicePixelRatioF());
    f.PAbout->setPixmap(AboutEmblemForShow(f.PAbout->size(), ratio));
    f.PBack->setPixmap(AboutPicturePixmap(ratio));
    f.PBack->resize(AboutPictureSize());
    f.AboutIcon->setPixmap(AboutIconPixmap(ratio));
    f.AboutIcon->resize(AboutIconSize());
    f.AboutIcon->move(8, 8);
    // The texts stand in the white band below the height the picture rises to.
    int y = kAboutRiseEnd + 8;
    for (QLabel* l : f.LAbout) {
        const int h = l->sizeHint().height();
        l->setGeometry(4, y, f.PAbout->width() - 8, h);
        y += h + (l == f.LAbout[0] ? 8 : 2);
    }
    ResetAboutPicture(f);
}

// The size PAbout needs for its texts in the language shown.
QSize AboutTextsSize(const SetupForm& f) {
    int w = 0, h = kAboutRiseEnd + 8;
    for (QLabel* l : f.LAbout) {
        w = std::max(w, l->sizeHint().width());
        h += l->sizeHint().height() + (l == f.LAbout[0] ? 8 : 2);
    }
    return {w + 24, h + 12};
}

QSize AboutPicturesSize() {
    return {AboutPictureSize().width() + 2 * AboutIconSize().width() + 40,
            kAboutRiseEnd + AboutPictureSize().height() + 40};
}
