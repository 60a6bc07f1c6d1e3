// SPDX-License-Identifier: MIT
// The frame of the setup dialog: loading the options into the controls, the drawn tabs,
// the About picture, and what Continue and Cancel leave in the store.
#include "setup_fixture.h"

#include "host/startup.h"
#include "platform/store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

namespace {

// Returns the raw bytes of the settings store, or an empty array when the file can't be opened. A
// missing store therefore compares equal to another missing store, so a caller must first check
// that its baseline isn't empty.
QByteArray StoreBytes() {
    QFile file(SettingsStoreFile(kSettingsApplication));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// The bar clamps the stored speed to 0..50 and the readout shows 50 minus the bar. A stored 70
// gives bar 50 and " 0/", -3 gives bar 0 and " 50/", and 20 passes through unchanged and reads "
// 30/".
TEST_F(SetupDialogTest, SpeedBarShowsTheSpeedWithinItsRange) {
    struct Case {
        const char* stored;
        int bar;
        const char* readout;
    };
    for (const Case& c : {Case{"70", 50, " 0/"}, Case{"-3", 0, " 50/"}, Case{"20", 20, " 30/"}}) {
        Load({{"Speed", c.stored}});
        EXPECT_EQ(Find<QScrollBar>("HSreduc")->value(), c.bar) << c.stored;
        EXPECT_EQ(Find<QLabel>("LActSpeed")->text(), c.readout) << c.stored;
        // Each case loads its own form, so the previous one is released before the next Load.
        FreeSetupForm();
    }
}

TEST_F(SetupDialogTest, LoadFillsTheControlsFromTheOptions) {
    SetupForm& f = Load({{"BackMode", "1"},
                         {"Livery", "1"},
                         {"Associate", "2"},
                         {"PlaySound", "True"},
                         {"SpeedReduce", "0.5"},
                         {"StretchToFit", "False"},
                         {"ScaleAircraft", "-1"},
                         {"AircraftFilter", "*.ax?"},
                         {"2ndAcPath", "/nowhere/second/"},
                         {"2ndBGFilter", "*.jpg"},
                         {"WTFrequency", "4"},
                         {"CPFrequency", "9"},
                         {"TitleFont", "Liberation Serif"}});
    EXPECT_TRUE(Find<QRadioButton>("RBbackmode1")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>("RBlivery1")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>("RBAssociate2")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>("RBSound0")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>("RBlang0")->isChecked());
    EXPECT_EQ(Find<QLineEdit>("TSpeedReduce")->text(), " .5");
    EXPECT_EQ(Find<QCheckBox>("CHStretch")->checkState(), Qt::Unchecked);
    EXPECT_EQ(Find<QCheckBox>("CHScaleAc")->checkState(), Qt::Checked);
    // UseTimer's default 2 is the greyed state.
    EXPECT_EQ(Find<QCheckBox>("ChTimer")->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(f.AcPath[1], Aircraft());
    EXPECT_EQ(f.AcFile[1], "QHXA01.AXB");
    EXPECT_EQ(f.BgPath[1], Backgrounds());
    EXPECT_EQ(f.BgFile[1], "AAsky.bmp");
    EXPECT_EQ(Find<QLineEdit>("TActAC1")->text(), Aircraft() + "*.ax?");
    EXPECT_EQ(Find<QLineEdit>("TActAC2")->text(), "/nowhere/second/*.ax*");
    EXPECT_EQ(Find<QLineEdit>("TActBG2")->text(), "*.jpg");
    EXPECT_EQ(Find<QLineEdit>("TACSpec")->text(), "QHXA01.AXB");
    EXPECT_EQ(Find<QLineEdit>("TBgSpec")->text(), "AAsky.bmp");
    // The main folder reads at full contrast and Tab reaches it, but it is not typed into.
    EXPECT_TRUE(Find<QLineEdit>("TActAC1")->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>("TActAC1")->isReadOnly());
    EXPECT_FALSE(Find<QLineEdit>("TBgSpec")->isEnabled());
    EXPECT_EQ(Find<QScrollBar>("HSFreq")->value(), 4);
    EXPECT_EQ(Find<QScrollBar>("HSCp")->value(), 9);
    // The title font is the only entry until the font list is loaded.
    auto* fonts = Find<QComboBox>("CBFonts");
    EXPECT_EQ(fonts->count(), 1);
    EXPECT_EQ(fonts->currentText(), "Liberation Serif");
    EXPECT_FALSE(fonts->isEnabled());
    // Twenty location names at their full field width, the reference location chosen.
    auto* names = Find<QComboBox>("CBName");
    ASSERT_EQ(names->count(), 20);
    EXPECT_EQ(names->itemText(0), "Toulouse      ");
    EXPECT_EQ(names->itemText(17), "Tokyo         ");
    EXPECT_EQ(names->currentIndex(), 0);
    EXPECT_EQ(Find<QLineEdit>("TX1")->text(), " 43.37");
    // No list was built: the counts read " ???".
    EXPECT_EQ(Find<QLabel>("LNrImages1")->text(), " ??? Files");
    EXPECT_EQ(Find<QLabel>("LNrImages2")->text(), " ??? Files");
}

TEST_F(SetupDialogTest, ScrollBarsHoldTheLargerNumberAtTheLeft) {
    Load();
    for (const char* name : {"HSreduc", "HSCp", "HSFreq"}) {
        auto* bar = Find<QScrollBar>(name);
        // With the inverted appearance a horizontal bar has its maximum at the left end, under the
        // "Slow" or "Never" word. Without it the words would name the wrong ends.
        EXPECT_TRUE(bar->invertedAppearance()) << name;
    }
    EXPECT_EQ(Find<QScrollBar>("HSreduc")->maximum(), 50);
    EXPECT_EQ(Find<QScrollBar>("HSreduc")->minimum(), 0);
    EXPECT_EQ(Find<QScrollBar>("HSCp")->maximum(), 21);
    EXPECT_EQ(Find<QScrollBar>("HSCp")->minimum(), 1);
    EXPECT_EQ(Find<QScrollBar>("HSFreq")->maximum(), 11);
    EXPECT_EQ(Find<QScrollBar>("HSFreq")->minimum(), 1);
}

TEST_F(SetupDialogTest, TabClickBringsItsCardForwardAndBoldensItsCaption) {
    SetupForm& f = Load();
    auto* tab = Find<QLabel>("PTab2");
    Click(tab);
    EXPECT_EQ(f.CurrentTab, 2);
    // The caption's weight is kept in a dynamic property of the tab label, so the test reads that
    // property and not the label's font.
    EXPECT_TRUE(tab->property("bold").toBool());
    EXPECT_FALSE(Find<QLabel>("PTab0")->property("bold").toBool());
    // The card in front is the one at the point of the window where all cards lie.
    QWidget* atCentre = f.Window->childAt(f.PCard[0]->geometry().center());
    // childAt returns the deepest visible widget at the point, which may be a control on the card,
    // so an ancestor check stands beside the plain comparison.
    EXPECT_TRUE(atCentre == f.PCard[2] || f.PCard[2]->isAncestorOf(atCentre));
}

// While the picker is open, Cancel, Continue and the tabs must all be blocked. Otherwise the
// dialog could close or change cards with a choice still pending.
TEST_F(SetupDialogTest, TabClicksDoNothingWhileThePickerIsOpen) {
    SetupForm& f = Load();
    Click(Find<QPushButton>("BTimage1"));
    ASSERT_TRUE(f.PickerOpen);
    EXPECT_FALSE(Find<QPushButton>("BTCancel")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("BTcontinue")->isEnabled());
    const int16_t before = f.CurrentTab;
    Click(Find<QLabel>("PTab4"));
    EXPECT_EQ(f.CurrentTab, before);
    EXPECT_FALSE(Find<QLabel>("PTab4")->property("bold").toBool());
    // BtComm1 closes the picker and gives the two buttons back. The same tab click that was
    // ignored above then works, which shows that the open picker was what held it back.
    Click(Find<QPushButton>("BtComm1"));
    EXPECT_FALSE(f.PickerOpen);
    EXPECT_TRUE(Find<QPushButton>("BTCancel")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("BTcontinue")->isEnabled());
    // Entry 5 of PCard is the picker's own card, and entries 0 to 4 belong to the tabs.
    EXPECT_FALSE(f.PCard[5]->isVisible());
    Click(Find<QLabel>("PTab4"));
    EXPECT_EQ(f.CurrentTab, 4);
}

// The test calls the tick handler itself, so the whole rise is checked without waiting for the 5
// ms timer.
TEST_F(SetupDialogTest, AboutPictureRisesOnceAndRestartsWhenTheCardIsEnteredAgain) {
    SetupForm& f = Load();
    // At this y the picture's bottom edge, y plus height, equals the height of PAbout.
    const int start = f.PAbout->height() - f.PBack->height();
    EXPECT_EQ(f.PBack->y(), start);
    EXPECT_TRUE(f.Timer1->isActive());
    EXPECT_EQ(f.Timer1->interval(), 5);
    // Each tick lifts the picture 5 pixels, so 400 ticks are far more than the rise needs. Ticks
    // after the stop must not move it any more, or the lower bound below would fail.
    for (int i = 0; i < 400; ++i) AboutTimerTick(f);
    // It stops as soon as its bottom edge is at 65 pixels or higher.
    EXPECT_LE(f.PBack->y() + f.PBack->height(), 65);
    // With steps of 5 the first bottom edge at or under 65 lies between 61 and 65. An edge at 68,
    // for example, goes to 63 and stays there.
    EXPECT_GT(f.PBack->y() + f.PBack->height(), 60);
    // Leaving the card stops the timer and also puts the picture back at its start, so entering
    // the card again begins a fresh rise.
    Click(Find<QLabel>("PTab1"));
    EXPECT_FALSE(f.Timer1->isActive());
    EXPECT_EQ(f.PBack->y(), start);
    Click(Find<QLabel>("PTab0"));
    EXPECT_TRUE(f.Timer1->isActive());
    AboutTimerTick(f);
    EXPECT_EQ(f.PBack->y(), start - 5);
}

// Changes controls of several kinds, cancels, and compares the store byte by byte with its state
// before the changes.
TEST_F(SetupDialogTest, CancelStoresNothing) {
    SetupForm& f = Load({{"Speed", "20"}});
    // Writes the store once so that there is a baseline. The assertion after it keeps two empty
    // reads from passing as "unchanged".
    SaveSettings();
    const QByteArray before = StoreBytes();
    ASSERT_FALSE(before.isEmpty());
    Find<QScrollBar>("HSreduc")->setValue(3);
    Find<QScrollBar>("HSFreq")->setValue(7);
    Find<QRadioButton>("RBbackmode0")->setChecked(true);
    Find<QLineEdit>("TX1")->setText("12.5");
    Find<QComboBox>("CBName")->setEditText("Elsewhere");
    Find<QLineEdit>("TActAC2")->clear();
    Click(Find<QRadioButton>("RBlang1"));
    // Set by hand to show that Cancel also drops a restart of the show that was already requested.
    ShowRestartPending = true;
    Click(Find<QPushButton>("BTCancel"));
    EXPECT_TRUE(f.Closed);
    EXPECT_FALSE(f.Window->isVisible());
    EXPECT_FALSE(ShowRestartPending);
    EXPECT_EQ(StoreBytes(), before);
    // The bar was moved to 3, yet the running settings keep 20: moving a bar alone doesn't write
    // Settings.
    EXPECT_EQ(Settings.Speed, 20);
    // The language acts at once in the running show, as the dialog showed it.
    EXPECT_EQ(Settings.Language, 2);
}

TEST_F(SetupDialogTest, EscapeCancels) {
    SetupForm& f = Load();
    QTest::keyClick(f.Window, Qt::Key_Escape);
    EXPECT_TRUE(f.Closed);
    // The result tells Escape apart from Continue, since both close the form.
    EXPECT_EQ(f.Window->result(), QDialog::Rejected);
}

TEST_F(SetupDialogTest, DialogIsBorderlessAndFitsItsCards) {
    SetupForm& f = Load();
    EXPECT_TRUE(f.Window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(f.Window->windowFlags().testFlag(Qt::Tool));
    const QRect cards = f.PCard[0]->geometry();
    EXPECT_EQ(cards.left(), 0);
    // The cards reach 3 pixels up under the tab row.
    EXPECT_EQ(cards.top(), f.PTab[0]->height() - 3);
    EXPECT_EQ(f.Window->width(), cards.width());
    // QRect::bottom() is the last row inside the rectangle, so the first free row below the cards
    // is bottom() + 1. The right edge, at width() - 1, follows the same rule.
    EXPECT_EQ(f.BTCancel->y(), cards.bottom() + 1);
    EXPECT_EQ(f.BTcontinue->geometry().right(), f.Window->width() - 1);
    EXPECT_EQ(f.Window->height(), cards.bottom() + 1 + f.BTCancel->height());
    // Neighbouring tabs share one pixel column: a tab 80 wide at x 0 would put the next one at 79.
    for (int i = 1; i < 5; ++i) EXPECT_EQ(f.PTab[i]->x(), f.PTab[i - 1]->x() + f.PTab[0]->width() - 1);
    // The picker lies exactly over the cards, so that nothing of the card under it shows.
    for (int i = 1; i < 6; ++i) EXPECT_EQ(f.PCard[i]->geometry(), cards);
    EXPECT_FALSE(f.PCard[5]->isVisible());
}

// Caption lengths differ between languages, so every pair of end words is measured again after
// each language click.
TEST_F(SetupDialogTest, BarEndWordsKeepTheirWidthAndAGapToTheArrows) {
    SetupForm& f = Load();
    struct Row {
        const char* left;
        const char* bar;
        const char* right;
        int card;
    };
    for (int language = 0; language < 3; ++language) {
        Click(Find<QRadioButton>(QString("RBlang%1").arg(language)));
        for (const Row& r : {Row{"Label1", "HSreduc", "Label5", 2}, Row{"LCp1", "HSCp", "LCp2", 3},
                             Row{"Lfreq1", "HSFreq", "LFreq2", 4}}) {
            // Brings the row's card to the front before its geometry is read.
            ClickTab(f, r.card);
            auto* left = Find<QLabel>(r.left);
            auto* right = Find<QLabel>(r.right);
            const QRect bar = Find<QScrollBar>(r.bar)->geometry();
            for (QLabel* word : {left, right})
                EXPECT_GE(word->width(), word->sizeHint().width()) << r.left << " in " << language;
            // right() is the last column inside the label, so a difference of 5 leaves four free
            // columns: a word ending at 100 and a bar starting at 105 have 101 to 104 between
            // them.
            EXPECT_GE(bar.left() - left->geometry().right(), 5) << r.left << " in " << language;
            EXPECT_GE(right->geometry().left() - bar.right(), 5) << r.right << " in " << language;
        }
    }
}
