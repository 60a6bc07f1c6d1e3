// SPDX-License-Identifier: MIT
// The three languages of the dialog: every caption after a click on a language button,
// the title-mode list, the counts and the refresh without captions.
#include "setup_fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <map>

namespace {

// One expected text in three languages. The control member is the object name used to find the
// widget. Leading and trailing blanks belong to the captions and are compared too, so they must
// match the dialog exactly.
struct Caption {
    const char* control;
    const char* english;
    const char* german;
    const char* french;
};

// Texts of labels, buttons, option buttons and check boxes; "&" marks the Alt+letter.
const Caption kCaptions[] = {
    {"RBbackmode1", " S&pecific Image", " &Bestimmtes Bild", " &Image fixe"},
    {"RBbackmode0", " &Logo Only", " Nur &Logo", " &Logo seulement"},
    {"RBbackmode3", " &Random Change", " &Zufallswahl", " &Choix aléatoire"},
    {"CHStretch", " S&tretch to Fit Screen", " Bildgröße &anpassen", " Adapter &taille d'image"},
    {"LBName", " &Show Background Names", " Hintergrundtitel &zeigen", " Affic&her nom/titre de fond"},
    {"BTimage1", "&Define ... ", "&Definieren ... ", "&Définir ... "},
    {"BTimage2", "Define ... ", "Definieren ... ", "Définir ... "},
    {"BTpaircraft1", "&Define ... ", "&Definieren ... ", "&Définir ... "},
    {"BTpaircraft2", "Define ... ", "Definieren ... ", "Définir ... "},
    {"BTcontinue", "OK", "OK", "OK"},
    {"Label2", "Associate Aircraft and Background Images", "Zuordnung Flugzeug/Hintergrund", " Assortiment avion/fond "},
    {"RBlivery1", " S&pecific Aircraft", " &Bestimmtes Flugzeug", " Avion &spécifique"},
    {"RBlivery2", " &Random Change", " &Zufallswahl", " &Choix aléatoire"},
    {"Label1", "Sp&eed:  Slow", "&Langsam", "&Vitesse: Lente"},
    {"Label5", "Fast", "Schnell", "Rapide"},
    {"LSpeedReduce", "(add&itional reduction)", "(zusätzl. &Reduktion)", "(&réduction addit.)"},
    {"RBAssociate0", " &No Association", " &Keine Zuordnung", " &Aucun assortiment"},
    {"RBAssociate1", " &Background selects Aircraft", " &Hintergrund wählt Flugzeug", " Le &fond sélectionne l'avion"},
    {"RBAssociate2", " &Aircraft selects Background", " &Flugzeug wählt Hintergrund", " L'a&vion sélectionne le fond"},
    {"RBSound0", " &On", " &An", " &Oui"},
    {"RBSound1", " O&ff", " A&us", " &Non"},
    {"LCp1", "&Never", "&Niemals", "&Jamais"},
    {"LCp2", "Always", "Immer", "Toujours"},
    {"BtFonts", "&Load Fonts ...", "Fonts &laden ...", "&Charger polices ..."},
    {"CHScaleAc", " &Scale Aircraft", " Flugzeuggröße &anpassen", " &Avions à l'échelle"},
    {"Lab0", "&Reference Location ", "Be&zugsort ", "&Lieu de référence "},
    {"Lab7", "Show World Time ", "Anzeige der Weltzeit ", "Fréquence d'affichage "},
    {"Lab1", "L&atitude, (N+/S-)", "&Breitengrad, (N+/S-)", "L&atitude, (N+/S-)"},
    {"Lab2", "L&ongitude, (E+/W-)", "&Längengrad, (E+/W-)", "L&ongitude, (E+/W-)"},
    {"Lab3", "&Standard time (+/- GMT)", "Zeit&verschiebung (+/- GMT)", "&Fuseau horaire (+/- GMT)"},
    {"Lab4", "&Daylight saving time, if exists", "&Sommerzeit, wenn angewandt", "&Heure d'été, si valable"},
    {"Lab5", "&From (dd.mm)", "V&on (tt.mm)", "&De (jj.mm)"},
    {"Lab6", "&To (dd.mm, last day)", "B&is (tt.mm, letzter Tag)", "A&u (jj.mm, dernier jour)"},
    {"CHEMap0", "Detailed &Europe map", "Spezielle &Europa-Karte", "&Carte d'Europe détaillée"},
    {"Lab8", "for European airlines", "für europäische Fluggesell.", "pour compagnies européennes"},
    {"CHEMap1", "With day/ni&ght", "Mit &Tag/Nacht", "Avec li&mites"},
    {"Lab9", "borders", "Grenzen", "jour/nuit"},
    {"Lfreq1", "&Never", "&Niemals", "&Jamais"},
    {"LFreq2", "Always", "Immer", "Toujours"},
};

const Caption kTabs[] = {
    {"PTab0", "About", "Über", "À propos"},
    {"PTab1", "General", "Allgemein", "Général"},
    {"PTab2", "Aircraft", "Flugzeug", "Avion"},
    {"PTab3", "Fond", "Fond", "Fond"},
    {"PTab4", "WorldTime", "Weltzeit", "Fus.Hor."},
};

const Caption kTitleModes[] = {
    {"0", "No background title", "Kein Hintergrundtitel", "Aucun titre de fond"},
    {"1", "Background related", "Folgt Hintergrund", "Suit l'image de fond"},
    {"2", "Airline related", "Folgt Fluggesellschaft", "Suit avion/airline"},
    {"3", "Aircraft type related - metric", "Folgt Flugzeugtyp - metrisch", "Suit type d'avion - métrique"},
    {"4", "Aircraft type related - US", "Folgt Flugzeugtyp - US", "Suit type d'avion - US"},
    {"5", "Random", "Wechselnd", "Aléatoire"},
};

// Takes the language number as Settings.Language counts it: 1 English, 2 German, and anything else
// French. The conversion from UTF-8 keeps the umlauts and accents intact.
QString In(const Caption& c, int language) {
    return QString::fromUtf8(language == 1 ? c.english : language == 2 ? c.german : c.french);
}

// Reads the text of a label or of any button; push buttons, option buttons and check boxes all
// derive from QAbstractButton. Other widgets, such as lists and line edits, give the marker "<no
// text>". In a caption check the marker fails as a mismatch, and VisibleTexts uses it to leave
// such widgets out.
QString TextOf(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    return QStringLiteral("<no text>");
}

}  // namespace

TEST_F(SetupDialogTest, EveryCaptionFollowsTheLanguageButtons) {
    SetupForm& f = Load({{"ShowBackName", "3"}});
    Click(Find<QLabel>("PTab2"));
    for (int language : {2, 3, 1}) {
        Click(Find<QRadioButton>(QString("RBlang%1").arg(language - 1)));
        ASSERT_EQ(Settings.Language, language);
        for (const Caption& c : kCaptions)
            EXPECT_EQ(TextOf(Find<QWidget>(c.control)), In(c, language)) << c.control << " in " << language;
        for (const Caption& c : kTabs) {
            auto* tab = Find<QLabel>(c.control);
            EXPECT_EQ(tab->property("caption").toString(), In(c, language)) << c.control;
            // The tab in front stays bold after the new captions are drawn.
            EXPECT_EQ(tab->property("bold").toBool(), QString(c.control) == "PTab2") << c.control;
        }
        auto* modes = Find<QComboBox>("CSBName");
        ASSERT_EQ(modes->count(), 6);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(modes->itemText(i), In(kTitleModes[i], language));
        EXPECT_EQ(modes->currentIndex(), 3);
        const Caption cockpit = {"CBCockpit", " Random", " Zufall", " Aléatoire"};
        EXPECT_EQ(Find<QComboBox>("CBCockpit")->itemText(0), In(cockpit, language));
        const Caption tip = {"TSpeedReduce", "(0.01 - 10000): reduces speed further for very fast PCs",
                             "(0.01 - 10000): setzt für sehr schnelle PCs die Geschwindigkeit zusätzlich herab",
                             "(0.01 - 10000): permet une réduction additionnelle pour PC très rapide"};
        EXPECT_EQ(Find<QLineEdit>("TSpeedReduce")->toolTip(), In(tip, language));
        const Caption about = {"LAbout0", "Screensaver Version ", "Bildschirmschoner Version ",
                               "Économiseur d'écran Version "};
        EXPECT_EQ(Find<QLabel>("LAbout0")->text(), In(about, language) + VersionText);
        const Caption credit = {"LAbout1", "Concept and Program", "Konzept und Programm", "Concept et Programme"};
        EXPECT_TRUE(Find<QLabel>("LAbout1")->text().startsWith(In(credit, language)));
    }
    EXPECT_EQ(f.CurrentTab, 2);
}

// Two wave files in the first folder and one in the second make 3. TWO.WAV shows that the case of
// the extension doesn't matter, and not.bmp that other files aren't counted. The number must stay
// the same when only the language changes.
TEST_F(SetupDialogTest, SoundLineCountsTheWaveFilesOfBothAircraftFolders) {
    AddFile(Aircraft() + "one.wav");
    AddFile(Aircraft() + "TWO.WAV");
    AddFile(Media.folder() + "ac2/three.wav");
    AddFile(Aircraft() + "not.bmp");
    Load({{"2ndAcPath", Media.folder() + "ac2/"}});
    EXPECT_EQ(Find<QLabel>("LSound")->text(), "Sound: 3 sound files found");
    Click(Find<QRadioButton>("RBlang1"));
    EXPECT_EQ(Find<QLabel>("LSound")->text(), "Ton: 3 Tondateien gefunden");
    Click(Find<QRadioButton>("RBlang2"));
    EXPECT_EQ(Find<QLabel>("LSound")->text(), "Son: 3 fichiers son trouvés");
}

TEST_F(SetupDialogTest, CountsShowTheirNumberOrThreeQuestionMarks) {
    SetupForm& f = Load({{"Language", "D"}});
    f.BgFileCount = 12;
    f.AcFileCount = 0;
    // The argument 0 asks for a refresh without captions. The count lines are still written again,
    // in the current language.
    UpdateLanguage(f, 0);
    EXPECT_EQ(Find<QLabel>("LNrImages1")->text(), " 12 Dateien");
    EXPECT_EQ(Find<QLabel>("LNrImages2")->text(), " ??? Dateien");
    Click(Find<QRadioButton>("RBlang2"));
    EXPECT_EQ(Find<QLabel>("LNrImages1")->text(), " 12 Fichiers");
}

// A refresh with 0 must bring the path and file fields up to date from the form's values and leave
// the captions as they are.
TEST_F(SetupDialogTest, RefreshWithoutCaptionsLeavesTheCaptionsAlone) {
    SetupForm& f = Load({{"Language", "F"}});
    // Captions changed behind the dialog's back show whether the refresh touched them.
    Find<QLabel>("Label5")->setText("untouched");
    f.AcPath[2] = "/second/";
    f.AcFilter[2] = "*.ax1";
    f.BgFile[1] = "XXnew.jpg";
    UpdateLanguage(f, 0);
    EXPECT_EQ(Find<QLabel>("Label5")->text(), "untouched");
    EXPECT_EQ(Find<QLineEdit>("TActAC2")->text(), "/second/*.ax1");
    EXPECT_EQ(Find<QLineEdit>("TBgSpec")->text(), "XXnew.jpg");
}

// The stored letter F selects the third button, and the captions are French straight after
// loading, without a click. The first tab is the bold one at the start.
TEST_F(SetupDialogTest, StoredLanguageIsShownAtLoad) {
    Load({{"Language", "F"}});
    EXPECT_TRUE(Find<QRadioButton>("RBlang2")->isChecked());
    EXPECT_EQ(Find<QLabel>("PTab1")->property("caption").toString(), "Général");
    EXPECT_TRUE(Find<QLabel>("PTab0")->property("bold").toBool());
}

TEST_F(SetupDialogTest, PickerTitlesInEachLanguage) {
    EXPECT_EQ(PickerTitle(1, 1, 1), "Select 1. Background Path/Image");
    EXPECT_EQ(PickerTitle(2, 2, 1), "Select 2. Aircraft Image/Path");
    EXPECT_EQ(PickerTitle(1, 2, 2), "Auswahl 2. Hintergrund Verzeichnis/Bild");
    EXPECT_EQ(PickerTitle(2, 1, 2), "Auswahl 1. Flugzeug Verzeichnis/Bild");
    EXPECT_EQ(PickerTitle(1, 1, 3), "Sélection 1. Chemin/Image de Fond");
    EXPECT_EQ(PickerTitle(2, 2, 3), "Sélection 2. Chemin/Image d'Avion");
}

namespace {

// Every text and tool tip the user can read, by control, with the picker open.
std::map<QString, QString> VisibleTexts(SetupForm& f) {
    // Keyed by object name, so that the texts of two languages can be compared control by control.
    std::map<QString, QString> texts;
    // Opening the picker fills in its title and captions, which would otherwise be missing from
    // the map.
    ClickDefine(f, 1, 1);
    // findChildren searches the whole tree and also returns hidden widgets, so the cards behind
    // the one in front are covered too.
    for (QWidget* w : f.Window->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        // Without a name there is no key under which the text could be found again in another
        // language.
        if (name.isEmpty()) continue;
        const QString text = TextOf(w);
        if (text != QStringLiteral("<no text>") && !text.trimmed().isEmpty()) texts[name] = text;
        // The suffix gives the tool tip a key of its own, so it doesn't overwrite the control's
        // text.
        if (!w->toolTip().isEmpty()) texts[name + " tip"] = w->toolTip();
    }
    // The root and the home folder; mounted media bear their own names.
    for (int i = 0; i < std::min(2, f.Drive1->count()); ++i) texts[QString("Drive1 item %1").arg(i)] = f.Drive1->itemText(i);
    // Closes the picker without taking anything over, so the form is ready for the next language
    // click or another call.
    CancelPicker(f);
    return texts;
}

}  // namespace

TEST_F(SetupDialogTest, NoTextStaysEnglishInGermanOrFrench) {
    SetupForm& f = Load();
    const std::map<QString, QString> english = VisibleTexts(f);
    ASSERT_GT(english.size(), 60u);
    // Words the languages share, and texts that are not words.
    const QStringList shared = {"OK", "&English", "&Deutsch", "&Français", "System   /", "L&atitude, (N+/S-)",
                                "L&ongitude, (E+/W-)", " 30/"};
    for (int language : {2, 3}) {
        Click(Find<QRadioButton>(QString("RBlang%1").arg(language - 1)));
        for (const auto& [name, text] : VisibleTexts(f)) {
            if (shared.contains(text) || !english.count(name)) continue;
            EXPECT_NE(text, english.at(name)) << name.toStdString() << " in " << language;
        }
    }
}

// The files lie in ac2 before the dialog loads, yet the line first reads 0 because that folder
// isn't among the options. Once the picker has made it the second aircraft folder, the line reads
// 2 without a language change.
TEST_F(SetupDialogTest, SoundLineIsRecountedWhenAnAircraftFolderChanges) {
    AddFile(Media.folder() + "ac2/one.wav");
    AddFile(Media.folder() + "ac2/two.wav");
    SetupForm& f = Load({{"Language", "D"}});
    EXPECT_EQ(Find<QLabel>("LSound")->text(), "Ton: 0 Tondateien gefunden");
    // Kind 2 and number 2 open the picker for the second aircraft folder.
    ClickDefine(f, 2, 2);
    ChangeFolder(f, Media.folder() + "ac2/");
    AcceptPicker(f);
    EXPECT_EQ(Find<QLabel>("LSound")->text(), "Ton: 2 Tondateien gefunden");
}
