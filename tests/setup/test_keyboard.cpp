// SPDX-License-Identifier: MIT
// The dialog driven as a user drives it: the bars with the mouse, the wheel and the keys,
// the focus walking through the card in front only, the keys that switch cards, and Enter
// and Escape.
#include "setup_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTreeWidget>
#include <QWheelEvent>

#include <functional>

namespace {

QStyleOptionSlider BarOption(const QScrollBar* bar) {
    QStyleOptionSlider o;
    o.initFrom(bar);
    o.orientation = bar->orientation();
    o.minimum = bar->minimum();
    o.maximum = bar->maximum();
    o.sliderPosition = bar->sliderPosition();
    o.sliderValue = bar->value();
    o.singleStep = bar->singleStep();
    o.pageStep = bar->pageStep();
    o.upsideDown = bar->invertedAppearance();
    o.subControls = QStyle::SC_All;
    return o;
}

QRect PartOf(const QScrollBar* bar, QStyle::SubControl part) {
    const QStyleOptionSlider o = BarOption(bar);
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &o, part, bar);
}

int ThumbCentre(const QScrollBar* bar) { return PartOf(bar, QStyle::SC_ScrollBarSlider).center().x(); }

void Wheel(QScrollBar* bar, int angle) {
    const QPointF at = bar->rect().center();
    QWheelEvent e(at, bar->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &e);
}

}  // namespace

using KeyboardTest = SetupDialogTest;

// Each bar's left word: the speed bar's "Slow" holds 50, "Never" holds the largest number.
struct BarCase {
    const char* name;
    int card;
    int middle;
};
const BarCase kBars[] = {{"HSreduc", 2, 25}, {"HSCp", 3, 11}, {"HSFreq", 4, 6}};

TEST_F(KeyboardTest, EveryInputOfABarMovesTheThumbTheWayItPoints) {
    SetupForm& f = LoadActive();
    struct Input {
        const char* what;
        int towards;  // -1 the left word, +1 the right one
        std::function<void(QScrollBar*)> act;
    };
    const auto click = [](QStyle::SubControl part) {
        return [part](QScrollBar* b) { QTest::mouseClick(b, Qt::LeftButton, {}, PartOf(b, part).center()); };
    };
    const auto key = [](Qt::Key k) { return [k](QScrollBar* b) { QTest::keyClick(b, k); }; };
    const Input inputs[] = {
        {"left arrow", -1, click(QStyle::SC_ScrollBarSubLine)},
        {"right arrow", +1, click(QStyle::SC_ScrollBarAddLine)},
        {"page click left of the thumb", -1, click(QStyle::SC_ScrollBarSubPage)},
        {"page click right of the thumb", +1, click(QStyle::SC_ScrollBarAddPage)},
        {"Left key", -1, key(Qt::Key_Left)},
        {"Right key", +1, key(Qt::Key_Right)},
        {"PgUp key", -1, key(Qt::Key_PageUp)},
        {"PgDn key", +1, key(Qt::Key_PageDown)},
        {"Home key", -1, key(Qt::Key_Home)},
        {"End key", +1, key(Qt::Key_End)},
        {"wheel away from the user", -1, [](QScrollBar* b) { Wheel(b, 120); }},
        {"wheel towards the user", +1, [](QScrollBar* b) { Wheel(b, -120); }},
    };
    for (const BarCase& c : kBars) {
        ClickTab(f, c.card);
        auto* bar = Find<QScrollBar>(c.name);
        bar->setFocus();
        for (const Input& in : inputs) {
            bar->setValue(c.middle);
            const int thumb = ThumbCentre(bar);
            in.act(bar);
            const int moved = ThumbCentre(bar) - thumb;
            EXPECT_EQ(moved > 0 ? 1 : moved < 0 ? -1 : 0, in.towards) << c.name << ": " << in.what;
            // The left end holds the larger number on every bar.
            EXPECT_EQ(bar->value() > c.middle ? -1 : bar->value() < c.middle ? 1 : 0, in.towards)
                << c.name << ": " << in.what;
        }
        QTest::keyClick(bar, Qt::Key_Home);
        EXPECT_EQ(bar->value(), bar->maximum()) << c.name;
        QTest::keyClick(bar, Qt::Key_End);
        EXPECT_EQ(bar->value(), bar->minimum()) << c.name;
    }
    // The speed readout follows: 0 at the slow end, 50 at the fast one.
    ClickTab(f, 2);
    QTest::mouseClick(f.HSreduc, Qt::LeftButton, {}, PartOf(f.HSreduc, QStyle::SC_ScrollBarAddLine).center());
    EXPECT_EQ(Find<QLabel>("LActSpeed")->text(), " 50/");
    QTest::keyClick(f.HSreduc, Qt::Key_Left);
    EXPECT_EQ(Find<QLabel>("LActSpeed")->text(), " 49/");
    Click(f.BTcontinue);
    EXPECT_EQ(Settings.Speed, 1);
}

TEST_F(KeyboardTest, TabVisitsOnlyTheCardInFrontAndComesBack) {
    SetupForm& f = LoadActive();
    for (int card = 0; card < 5; ++card) {
        ClickTab(f, card);
        QWidget* first = Focus();
        ASSERT_NE(first, nullptr) << card;
        ASSERT_TRUE(f.PCard[card]->isAncestorOf(first)) << card;
        QWidget* at = first;
        int steps = 0;
        do {
            Key(Qt::Key_Tab);
            at = Focus();
            ASSERT_NE(at, nullptr);
            // The card's own controls and the dialog's two buttons, nothing hidden.
            EXPECT_TRUE(f.PCard[card]->isAncestorOf(at) || at == f.BTCancel || at == f.BTcontinue)
                << "card " << card << " reached " << at->objectName().toStdString();
            EXPECT_TRUE(at->isVisible()) << at->objectName().toStdString();
        } while (at != first && ++steps < 40);
        EXPECT_EQ(at, first) << "card " << card << ": Tab does not come back";
        EXPECT_GT(steps, 1) << card;
    }
    // With the picker open the focus stays in the picker.
    ClickTab(f, 3);
    ClickDefine(f, 1, 1);
    for (int i = 0; i < 12; ++i) {
        Key(Qt::Key_Tab);
        ASSERT_NE(Focus(), nullptr);
        EXPECT_TRUE(f.PCard[5]->isAncestorOf(Focus())) << Focus()->objectName().toStdString();
    }
    Key(Qt::Key_Escape);
    // Back on the card, at the button that opened the picker.
    EXPECT_EQ(Focus(), f.BTimage[1]);
}

TEST_F(KeyboardTest, CtrlTabAndCtrlPageKeysWalkTheCardsInOrder) {
    SetupForm& f = LoadActive();
    for (int i = 1; i <= 5; ++i) {
        Key(Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(f.CurrentTab, i % 5);
        EXPECT_TRUE(f.PCard[i % 5]->isVisible());
        ASSERT_NE(Focus(), nullptr);
        EXPECT_TRUE(f.PCard[i % 5]->isAncestorOf(Focus())) << i;
    }
    Key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.CurrentTab, 4);
    Key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(f.CurrentTab, 3);
    Key(Qt::Key_PageDown, Qt::ControlModifier);
    Key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(f.CurrentTab, 0);
    // A bar in focus keeps Ctrl+PgDn for the cards as well.
    ClickTab(f, 2);
    f.HSreduc->setFocus();
    const int speed = f.HSreduc->value();
    Key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(f.CurrentTab, 3);
    EXPECT_EQ(f.HSreduc->value(), speed);
    // No card changes while the picker is open, as a click on a tab changes none.
    ClickDefine(f, 1, 1);
    Key(Qt::Key_Tab, Qt::ControlModifier);
    Key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(f.CurrentTab, 3);
    EXPECT_TRUE(f.PickerOpen);
}

TEST_F(KeyboardTest, EnterOnAnOptionButtonStoresTheSettingsAndCloses) {
    SetupForm& f = LoadActive();
    ClickTab(f, 1);
    auto* option = Find<QRadioButton>("RBAssociate2");
    option->setFocus();
    Key(Qt::Key_Space);
    ASSERT_TRUE(option->isChecked());
    Key(Qt::Key_Return);
    EXPECT_TRUE(f.Closed);
    EXPECT_EQ(f.Window->result(), QDialog::Accepted);
    EXPECT_EQ(GetOption("Associate", ""), "2");
}

TEST_F(KeyboardTest, EnterInThePickerAppliesTheFilterOrAcceptsAndEscapeClosesOnlyThePicker) {
    AddFile(Backgrounds() + "AAone.bmp");
    AddFile(Backgrounds() + "BBtwo.gif");
    SetupForm& f = LoadActive();
    ClickTab(f, 3);
    Find<QPushButton>("BTimage1")->setFocus();
    Key(Qt::Key_Space);  // a button in focus presses itself
    ASSERT_TRUE(f.PickerOpen);
    EXPECT_EQ(Focus(), f.Dir1);

    // In the filter field Enter applies the filter; the picker and the dialog stay.
    f.TXfile->setFocus();
    f.TXfile->setText("*.gif");
    Key(Qt::Key_Return);
    EXPECT_TRUE(f.PickerOpen);
    ASSERT_EQ(f.File1->count(), 1);
    EXPECT_EQ(f.File1->item(0)->text(), "BBtwo.gif");

    // Escape closes the picker alone and leaves the values.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(f.PickerOpen);
    EXPECT_FALSE(f.Closed);
    EXPECT_EQ(f.BgFilter[1], "*.bm*;*.jpg;*.jpeg;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif");

    // Elsewhere in the picker Enter accepts its choice, not the dialog.
    ClickDefine(f, 1, 1);
    f.TXfile->setText("*.gif");
    QTest::keyClick(f.TXfile, Qt::Key_Return);
    f.Dir1->setFocus();
    Key(Qt::Key_Return);
    EXPECT_FALSE(f.PickerOpen);
    EXPECT_FALSE(f.Closed);
    EXPECT_EQ(f.BgFile[1], "BBtwo.gif");
    EXPECT_EQ(f.BgFilter[1], "*.gif");

    // With the picker gone Escape cancels the dialog.
    Key(Qt::Key_Escape);
    EXPECT_TRUE(f.Closed);
    EXPECT_EQ(f.Window->result(), QDialog::Rejected);
}
