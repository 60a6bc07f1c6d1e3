// SPDX-License-Identifier: MIT
// Pictures of every card in each language, for a look at clipped or overlapping texts.
#include "setup_fixture.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

TEST_F(SetupDialogTest, PicturesOfEveryCardInEachLanguage) {
    const QString dir = QStringLiteral(VO_BINARY_DIR "/setup_shots/");
    QDir().mkpath(dir);
    SetupForm& f = Load();
    for (int language = 0; language < 3; ++language) {
        Click(Find<QRadioButton>(QString("RBlang%1").arg(language)));
        for (int tab = 0; tab < 5; ++tab) {
            ClickTab(f, tab);
            // Radio buttons and the loop count languages from 0 but the file names from 1, so
            // RBlang0 yields card0-lang1.png to card4-lang1.png.
            f.Window->grab().save(dir + QString("card%1-lang%2.png").arg(tab).arg(language + 1));
        }
        // The picker opens from card 3 and is cancelled after its picture, before the next
        // language is clicked.
        ClickTab(f, 3);
        ClickDefine(f, 1, 2);
        f.Window->grab().save(dir + QString("picker-lang%1.png").arg(language + 1));
        CancelPicker(f);
    }
}
