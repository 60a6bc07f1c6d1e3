// SPDX-License-Identifier: MIT
// The dialog for assistive technology and the keyboard: every control named, the tabs named,
// Alt+letter mnemonics without clashes, Tab over the option groups, and the calibration's
// progress that Escape stops.
#include "setup_fixture.h"

#include "effects/pacing.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <map>
#include <set>

namespace {

// The name assistive technology gets. Qt gives a combo box on Linux its value as its name
// and names it by its label's relation instead (as a screen reader there reads it), so of
// a combo box the name set for the other platforms counts.
QString AccessibleName(QWidget* w) {
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->accessibleName();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

// The text of the label that names `w` by relation, empty when none does.
QString LabelOf(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    if (!a) return {};
    for (const auto& [other, relation] : a->relations(QAccessible::Label)) return other->text(QAccessible::Name).trimmed();
    return {};
}

// The controls of a card a user can reach or read: buttons, fields, lists, bars, trees (the
// dialog's own, each with an object name; not the parts Qt builds them of).
QList<QWidget*> ControlsOf(QWidget* card) {
    QList<QWidget*> controls;
    for (QWidget* w : card->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QAbstractSlider*>(w) || qobject_cast<QAbstractItemView*>(w))
            controls << w;
    }
    return controls;
}

// The Alt+letter of a caption, or 0.
QChar Mnemonic(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

}  // namespace

using AccessTest = SetupDialogTest;

TEST_F(AccessTest, EveryControlOfEveryCardHasANameOfItsOwnInEachLanguage) {
    SetupForm& f = Load();
    for (int language = 0; language < 3; ++language) {
        Click(Find<QRadioButton>(QString("RBlang%1").arg(language)));
        ClickDefine(f, 1, 2);  // the picker's title names its card
        CancelPicker(f);
        for (int card = 0; card < 6; ++card) {
            SCOPED_TRACE("card " + std::to_string(card) + " in language " + std::to_string(language + 1));
            EXPECT_FALSE(AccessibleName(f.PCard[card]).isEmpty());
            std::map<QString, QString> seen;
            for (QWidget* w : ControlsOf(f.PCard[card])) {
                const QString name = AccessibleName(w);
                EXPECT_FALSE(name.trimmed().isEmpty()) << w->objectName().toStdString();
                EXPECT_FALSE(name.contains(u'&')) << name.toStdString();
                auto [at, fresh] = seen.emplace(name, w->objectName());
                EXPECT_TRUE(fresh) << w->objectName().toStdString() << " and " << at->second.toStdString() << ": "
                                   << name.toStdString();
            }
        }
        for (int tab = 0; tab < 5; ++tab) {
            EXPECT_EQ(AccessibleName(f.PTab[tab]), f.TabCaptions[tab]);
            EXPECT_EQ(AccessibleName(f.PCard[tab]), f.TabCaptions[tab]);
        }
    }
    // Combo boxes are named by their label, not by the entry they show.
    Click(Find<QRadioButton>("RBlang0"));
    EXPECT_EQ(AccessibleName(f.CSBName), "Show Background Names");
    EXPECT_EQ(LabelOf(f.CSBName), "Show Background Names");
    EXPECT_EQ(LabelOf(f.CBName), "Reference Location");
    EXPECT_EQ(LabelOf(f.TX[5]), "From (dd.mm)");
    EXPECT_EQ(AccessibleName(f.TX[1]), "Latitude, (N+/S-)");
    EXPECT_EQ(AccessibleName(f.BTimage[1]), "Define main folder ...");
    EXPECT_EQ(AccessibleName(f.BTimage[2]), "Define second folder ...");
}

TEST_F(AccessTest, EachCardHasItsOwnAltLettersInEachLanguageAndTheyReachTheirControls) {
    SetupForm& f = LoadActive();
    for (int language = 0; language < 3; ++language) {
        Click(Find<QRadioButton>(QString("RBlang%1").arg(language)));
        for (int card = 0; card < 6; ++card) {
            SCOPED_TRACE("card " + std::to_string(card) + " in language " + std::to_string(language + 1));
            std::map<QChar, QString> letters;
            for (QWidget* w : f.PCard[card]->findChildren<QWidget*>()) {
                QString text;
                if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
                if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) text = l->text();
                // Every option button, check box and labelled control has a letter.
                if (qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w) ||
                    (qobject_cast<QLabel*>(w) && static_cast<QLabel*>(w)->buddy())) {
                    EXPECT_FALSE(Mnemonic(text).isNull()) << w->objectName().toStdString();
                }
                const QChar m = Mnemonic(text);
                if (m.isNull()) continue;
                auto [at, fresh] = letters.emplace(m, w->objectName());
                EXPECT_TRUE(fresh) << QString(m).toStdString() << ": " << w->objectName().toStdString() << " and "
                                   << at->second.toStdString();
            }
        }
    }
    // In German Alt+B on the world-time card goes to the latitude, Alt+Z to the place.
    Click(Find<QRadioButton>("RBlang1"));
    ClickTab(f, 4);
    Key(Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(Focus(), f.TX[1]);
    Key(Qt::Key_Z, Qt::AltModifier);
    EXPECT_EQ(Focus(), f.CBName);
}

TEST_F(AccessTest, TabIntoAnOptionGroupLandsOnTheChosenButtonAndTabLeavesIt) {
    SetupForm& f = LoadActive({{"Associate", "1"}, {"PlaySound", "False"}, {"BackMode", "3"}});
    ClickTab(f, 1);
    EXPECT_EQ(Focus(), f.RBAssociate[1]);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focus(), f.RBSound[1]);
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), f.RBAssociate[1]);
    // From the second folder's button on the Fond card, Tab lands on the mode chosen.
    ClickTab(f, 3);
    f.BTimage[2]->setFocus(Qt::OtherFocusReason);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focus(), f.RBbackmode[3]);
    Key(Qt::Key_Tab);
    EXPECT_FALSE(f.RBbackmode[0] == Focus() || f.RBbackmode[1] == Focus()) << Focus()->objectName().toStdString();
    // The main folder's field is reached and read, though not typed into.
    f.BTimage[1]->setFocus(Qt::OtherFocusReason);
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), f.TActBG[1]);
    EXPECT_TRUE(f.TActBG[1]->isReadOnly());
}

TEST_F(AccessTest, TheCalibrationShowsItsRoundsAndEscapeStopsItKeepingTheSpeed) {
    static double now = 0;
    static int looks = 0;
    static int shownRounds = -1;
    now = 100;
    looks = 0;
    shownRounds = -1;
    // A clock that runs a millisecond per look; after a few rounds Escape is pressed on the
    // progress shown.
    CalibrationTimeOfDay = [] {
        if (++looks == 3500) {
            auto* progress = frmSetup->Window->findChild<QProgressDialog*>("Calibration");
            if (progress && progress->isVisible()) {
                shownRounds = progress->value();
                QTest::keyClick(progress, Qt::Key_Escape);
            }
        }
        return now += 0.001;
    };
    PaceNoDelay = true;
    SetupForm& f = LoadActive({{"Speed", "7"}});
    ClickTab(f, 2);
    CalibrateSpeed(f);
    PaceNoDelay = false;
    CalibrationTimeOfDay = nullptr;
    EXPECT_GE(shownRounds, 2);
    EXPECT_LT(looks, 6000) << "the measuring went on after Escape";
    EXPECT_EQ(Settings.Speed, 7);
    EXPECT_EQ(f.HSreduc->value(), 7);
    EXPECT_EQ(f.Busy, 0);
    EXPECT_FALSE(f.Closed);
}

TEST_F(AccessTest, TheWindowTitleIsInTheDialogsLanguage) {
    SetupForm& f = Load();
    const char* titles[] = {"Vesper Orvane - Setup", "Vesper Orvane - Einstellungen", "Vesper Orvane - Configuration"};
    for (int language = 0; language < 3; ++language) {
        Click(Find<QRadioButton>(QString("RBlang%1").arg(language)));
        EXPECT_EQ(f.Window->windowTitle(), titles[language]);
    }
}
