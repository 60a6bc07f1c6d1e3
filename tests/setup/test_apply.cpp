// SPDX-License-Identifier: MIT
// Continue: what ApplySetupDialog stores, and which changes ask for a new show start.
#include "setup_fixture.h"

#include "host/startup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <functional>
#include <map>

namespace {

// Changed() can see a key only if it is listed here, so an option added to the dialog belongs in
// this list as well.
const char* const kAllKeys[] = {
    "Language", "BackMode", "BackImage", "BackImageFilter", "2ndBGPath", "2ndBGFilter", "ShowBackName",
    "Cockpit", "CPFrequency", "StretchToFit", "TitleFont", "ScaleAircraft", "Livery", "Aircraft",
    "AircraftFilter", "2ndAcPath", "2ndAcFilter", "Speed", "SpeedReduce", "UseTimer", "Associate",
    "PlaySound", "WTimeName", "WTimeLoc", "WTimeDat", "WTFrequency", "ShowEMap", "EMapDayNight"};

// The fallback text makes a key that is missing differ from one stored empty, so creating or
// removing a key counts as a change.
std::map<QString, QString> StoredOptions() {
    std::map<QString, QString> all;
    for (const char* key : kAllKeys) all[key] = GetOption(key, "<absent>");
    return all;
}

}  // namespace

class ApplyTest : public SetupDialogTest {
protected:
    // Loads the dialog over a store that holds every key, as after an earlier Continue.
    SetupForm& LoadStored(const OptionList& options = {}) {
        // Load() stores just a few keys. Saving the loaded record writes the others too, in their
        // normal form, so that Changed() later shows the effect of the edits and not keys written
        // for the first time.
        SetupForm& f = Load(options);
        SaveSettings();
        Before = StoredOptions();
        return f;
    }
    void Continue() {
        // Set beforehand so that false afterwards means Continue has cleared it, and true that it
        // found a reason to keep it.
        ShowRestartPending = true;
        Click(Find<QPushButton>("BTcontinue"));
        // ASSERT leaves this helper only; the calling test goes on after a failure here.
        ASSERT_TRUE(frmSetup->Closed);
    }
    // The keys whose stored text Continue changed, with their new texts.
    std::map<QString, QString> Changed() const {
        std::map<QString, QString> changed;
        // StoredOptions() returns the same keys every time, so at() finds each one, provided
        // LoadStored() has filled Before.
        for (const auto& [key, text] : StoredOptions())
            if (Before.at(key) != text) changed[key] = text;
        return changed;
    }
    std::map<QString, QString> Before;
};

TEST_F(ApplyTest, ContinueStoresTheEditedControls) {
    AddFile(Backgrounds() + "ABCD#Caption.cpa");
    // Without this map the two map boxes would be greyed and CHEMap0 could not change ShowEMap.
    AddFile(Backgrounds() + "EUROMAP.MAP");
    // Both options start with values that the edits below reverse, as an edit that ends at the
    // stored text would not appear among the changes.
    SetupForm& f = LoadStored({{"2ndBGPath", Media.folder() + "bg2/"}, {"ShowEMap", "0"}});
    auto* cockpits = Find<QComboBox>("CBCockpit");
    // Entry 0 is the random choice and entry 1 the cockpit file added above.
    ASSERT_EQ(cockpits->count(), 2);
    cockpits->setCurrentIndex(1);
    Click(Find<QPushButton>("BtFonts"));
    auto* fonts = Find<QComboBox>("CBFonts");
    fonts->setCurrentIndex(fonts->findText("DejaVu Serif"));
    // findText() returns -1 when the machine lacks this font. Stopping here names the cause, where
    // the comparison of stored texts would only show the symptom.
    ASSERT_GE(fonts->currentIndex(), 0);
    Find<QRadioButton>("RBlivery1")->setChecked(true);
    Find<QRadioButton>("RBAssociate1")->setChecked(true);
    // This is a real mouse click, as setChecked() does not emit clicked(). The buttons count from
    // 0, so the third language is stored as "F".
    Click(Find<QRadioButton>("RBlang2"));
    Find<QRadioButton>("RBbackmode0")->setChecked(true);
    Find<QRadioButton>("RBSound0")->setChecked(true);
    Find<QLineEdit>("TActBG2")->clear();
    // Despite its name this bar sets Speed. SpeedReduce comes from the text field on the next
    // line.
    Find<QScrollBar>("HSreduc")->setValue(7);
    Find<QLineEdit>("TSpeedReduce")->setText("2.5");
    Find<QComboBox>("CSBName")->setCurrentIndex(2);
    Find<QCheckBox>("CHEMap0")->setCheckState(Qt::Checked);
    Find<QCheckBox>("CHStretch")->setCheckState(Qt::Unchecked);
    Find<QCheckBox>("CHScaleAc")->setCheckState(Qt::Checked);
    Find<QCheckBox>("ChTimer")->setCheckState(Qt::Checked);
    // The name is stored cut to 14 characters, as "Lyon-Saint-Exu".
    Find<QComboBox>("CBName")->setEditText("Lyon-Saint-Exupery");
    Find<QLineEdit>("TX1")->setText("45.43");
    Find<QLineEdit>("TX2")->setText(" 5.05");
    // WTimeDat does not follow the numbering of the fields: TX5 is stored before TX4. 1, 0.5, 1.3
    // and the date become " 1,1.3  , .5,26.10", with the leading zero and the year dropped.
    Find<QLineEdit>("TX3")->setText("1");
    Find<QLineEdit>("TX4")->setText("0.5");
    Find<QLineEdit>("TX5")->setText("1.3");
    Find<QLineEdit>("TX6")->setText("26.10.2024");
    Find<QScrollBar>("HSFreq")->setValue(5);
    Find<QScrollBar>("HSCp")->setValue(21);
    Continue();
    EXPECT_TRUE(ShowRestartPending);
    const std::map<QString, QString> expected = {
        {"Cockpit", "ABCD#CAPTION.CPAA"},
        {"TitleFont", "DejaVu Serif"},
        {"Livery", "1"},
        {"Associate", "1"},
        {"Language", "F"},
        {"BackMode", "0"},
        {"PlaySound", "-1"},
        {"2ndBGPath", ""},
        {"Speed", "7"},
        {"SpeedReduce", "2.5"},
        {"ShowBackName", "2"},
        {"ShowEMap", "-1"},
        {"StretchToFit", "0"},
        {"ScaleAircraft", "-1"},
        {"UseTimer", "1"},
        {"WTimeName", "Lyon-Saint-Exu"},
        {"WTimeLoc", " 45.43, 5.05"},
        {"WTimeDat", " 1,1.3  , .5,26.10"},
        {"WTFrequency", "5"},
        {"CPFrequency", "21"},
    };
    // The whole map is compared, so a key that Continue changes without being asked fails the test
    // just like one it forgets.
    EXPECT_EQ(Changed(), expected);
    (void)f;
}

TEST_F(ApplyTest, RestartOnlyForFoldersFiltersCockpitReductionAndFrequencies) {
    // Gives the cockpit list an entry at index 1 for the last case to choose.
    AddFile(Backgrounds() + "ABCD#Caption.cpa");
    struct Case {
        const char* change;
        bool restart;
        std::function<void(SetupDialogTest&, SetupForm&)> edit;
    };
    // Each case makes its own edit in a new dialog. The first group affects options that need no
    // new show start, the second those that do. The aircraft folder goes through the picker, and
    // its file is added first so that there is a folder to pick.
    const Case cases[] = {
        {"nothing", false, [](SetupDialogTest&, SetupForm&) {}},
        {"title mode", false, [](SetupDialogTest&, SetupForm& f) { f.CSBName->setCurrentIndex(1); }},
        {"speed", false, [](SetupDialogTest&, SetupForm& f) { f.HSreduc->setValue(44); }},
        {"language, livery, stretching, timer", false,
         [](SetupDialogTest&, SetupForm& f) {
             ClickLanguage(f, 1);
             f.RBlivery[1]->setChecked(true);
             f.CHStretch->setCheckState(Qt::Unchecked);
             f.ChTimer->setCheckState(Qt::Checked);
         }},
        {"reference location", false, [](SetupDialogTest&, SetupForm& f) { f.TX[1]->setText("10"); }},
        {"second aircraft folder", true,
         [](SetupDialogTest& t, SetupForm& f) {
             t.AddFile(t.Media.folder() + "ac2/QHXB02.AXA");
             ClickDefine(f, 2, 2);
             ChangeFolder(f, t.Media.folder() + "ac2/");
             AcceptPicker(f);
         }},
        {"second background folder emptied", true, [](SetupDialogTest&, SetupForm& f) { f.TActBG[2]->clear(); }},
        {"aircraft filter", true, [](SetupDialogTest&, SetupForm& f) { f.AcFilter[1] = "*.axa"; }},
        {"specific background", true, [](SetupDialogTest&, SetupForm& f) { f.BgFile[1] = "OTHER.BMP"; }},
        {"speed reduction", true, [](SetupDialogTest&, SetupForm& f) { f.TSpeedReduce->setText("3"); }},
        {"world-time frequency", true, [](SetupDialogTest&, SetupForm& f) { f.HSFreq->setValue(2); }},
        {"cockpit frequency", true, [](SetupDialogTest&, SetupForm& f) { f.HSCp->setValue(1); }},
        {"cockpit", true, [](SetupDialogTest&, SetupForm& f) { f.CBCockpit->setCurrentIndex(1); }},
    };
    for (const Case& c : cases) {
        // The second background folder is stored for every case, because the one that empties the
        // field needs something to remove.
        SetupForm& f = LoadStored({{"2ndBGPath", Media.folder() + "bg2/"}});
        c.edit(*this, f);
        Continue();
        EXPECT_EQ(ShowRestartPending, c.restart) << c.change;
        // Closing the dialog and changing the store keeps one case's edits out of the next.
        // TearDown() calls FreeSetupForm() once more, with the dialog already gone.
        FreeSetupForm();
        UseFreshSettingsFolder();
    }
}

TEST_F(ApplyTest, TranslatedRandomCockpitIsStoredAsRandom) {
    AddFile(Backgrounds() + "ABCD#Caption.cpa");
    for (const char* language : {"D", "F"}) {
        // Starting from a named cockpit makes the random entry a real change, which is why a new
        // show start is expected below.
        LoadStored({{"Language", language}, {"Cockpit", "ABCD#CAPTION.CPAA"}});
        Find<QComboBox>("CBCockpit")->setCurrentIndex(0);
        Continue();
        // The list shows the entry in the dialog's language, but the stored word must not depend
        // on it, or a later change of language would turn it into an unknown cockpit name.
        EXPECT_EQ(GetOption("Cockpit", ""), "Random") << language;
        EXPECT_TRUE(ShowRestartPending);
        FreeSetupForm();
    }
}

TEST_F(ApplyTest, MissingBackgroundFolderStaysChosen) {
    // The fixture's folders do not exist: an unplugged drive, say. Continue must not drop
    // them nor ask for a new show start.
    SetupForm& f = LoadStored();
    // BgPath holds the folder without the picture's name. The stored option must still have both,
    // as checked after Continue.
    EXPECT_EQ(f.BgPath[1], Backgrounds());
    Continue();
    EXPECT_FALSE(ShowRestartPending);
    EXPECT_EQ(GetOption("BackImage", ""), Backgrounds() + "AAsky.bmp");
    EXPECT_TRUE(Changed().empty());
}

TEST_F(ApplyTest, GreyedMapBoxesLeaveTheirOptions) {
    // No map called EUROMAP: both boxes are greyed, and Continue keeps what was stored.
    LoadStored({{"ShowEMap", "0"}, {"EMapDayNight", "-1"}});
    EXPECT_EQ(Find<QCheckBox>("CHEMap0")->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(Find<QCheckBox>("CHEMap1")->checkState(), Qt::PartiallyChecked);
    Continue();
    // The two stored values are opposites on purpose: saving a greyed box as unchecked would lose
    // the "-1", and saving it as checked would lose the "0".
    EXPECT_EQ(GetOption("ShowEMap", ""), "0");
    EXPECT_EQ(GetOption("EMapDayNight", ""), "-1");
}

TEST_F(ApplyTest, FontListWithoutTheTitleFontKeepsIt) {
    LoadStored({{"TitleFont", "Arial"}});
    // The list is opened but no font is picked, so Continue must keep the stored title font and
    // not take whatever entry the list happens to show.
    Click(Find<QPushButton>("BtFonts"));
    Continue();
    EXPECT_EQ(GetOption("TitleFont", ""), "Arial");
}
