// SPDX-License-Identifier: MIT
// The dialog's three languages: every caption as an English, German and French triple, and
// the refresh of the texts that show folders, filters and picture counts.
#include "setup/language.h"

#include "core/numbers.h"
#include "media/catalogue.h"
#include "product/data_file.h"
#include "settings/settings.h"
#include "setup/drawing.h"
#include "setup/setup_form.h"

#include <QCheckBox>
#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeWidget>

namespace {

// One text in the three languages, held as plain UTF-8 literals that Pick turns into a QString on
// use. The order of the members is the order of the initialisers; a triple with one left out still
// compiles, and Pick then gives an empty text.
struct Triple {
    const char* English;
    const char* German;
    const char* French;
};

// Languages count from 1: 2 takes German, 3 French, and any other value, 0 as well as 1, falls
// back to English, so an unset language still gives readable texts.
QString Pick(const Triple& t, int language) {
    const char* text = language == 2 ? t.German : language == 3 ? t.French : t.English;
    return QString::fromUtf8(text);
}

const Triple kTabCaptions[5] = {
    {"About", "Über", "À propos"},
    {"General", "Allgemein", "Général"},
    {"Aircraft", "Flugzeug", "Avion"},
    {"Fond", "Fond", "Fond"},
    {"WorldTime", "Weltzeit", "Fus.Hor."},
};
const Triple kSpecificImage = {" S&pecific Image", " &Bestimmtes Bild", " &Image fixe"};
const Triple kLogoOnly = {" &Logo Only", " Nur &Logo", " &Logo seulement"};
const Triple kRandomChange = {" &Random Change", " &Zufallswahl", " &Choix aléatoire"};
const Triple kStretch = {" S&tretch to Fit Screen", " Bildgröße &anpassen", " Adapter &taille d'image"};
const Triple kSubfolders = {" Include s&ub-folders", " &Unterordner einbeziehen", " Inclure les so&us-dossiers"};
const Triple kSmooth = {" S&mooth pictures", " Bilder &glätten", " Lisser les i&mages"};
const Triple kProportions = {"Pr&oportions:", "S&eitenverhältnis:", "Pr&oportions :"};
const Triple kProportionModes[3] = {{"Stretch to the screen", "Auf den Bildschirm dehnen", "Étirer à l'écran"},
                                    {"Whole picture, with bands", "Ganzes Bild, mit Rändern", "Image entière, avec bandes"},
                                    {"Fill the screen, cut edges", "Bildschirm füllen, Ränder beschneiden",
                                     "Remplir l'écran, bords coupés"}};
const Triple kShowNames = {" &Show Background Names", " Hintergrundtitel &zeigen",
                           " Affic&her nom/titre de fond"};
const Triple kDefine = {"&Define ... ", "&Definieren ... ", "&Définir ... "};
const Triple kContinue = {"OK", "OK", "OK"};
const Triple kAssociate = {"Associate Aircraft and Background Images", "Zuordnung Flugzeug/Hintergrund",
                           " Assortiment avion/fond "};
const Triple kSpecificAircraft = {" S&pecific Aircraft", " &Bestimmtes Flugzeug", " Avion &spécifique"};
const Triple kSlow = {"Sp&eed:  Slow", "&Langsam", "&Vitesse: Lente"};
const Triple kFast = {"Fast", "Schnell", "Rapide"};
const Triple kReduction = {"(add&itional reduction)", "(zusätzl. &Reduktion)", "(&réduction addit.)"};
const Triple kReductionTip = {
    "(0.01 - 10000): reduces speed further for very fast PCs",
    "(0.01 - 10000): setzt für sehr schnelle PCs die Geschwindigkeit zusätzlich herab",
    "(0.01 - 10000): permet une réduction additionnelle pour PC très rapide"};
const Triple kAssociation[3] = {
    {" &No Association", " &Keine Zuordnung", " &Aucun assortiment"},
    {" &Background selects Aircraft", " &Hintergrund wählt Flugzeug", " Le &fond sélectionne l'avion"},
    {" &Aircraft selects Background", " &Flugzeug wählt Hintergrund", " L'a&vion sélectionne le fond"},
};
const Triple kSoundHead = {"Sound:", "Ton:", "Son:"};
const Triple kSoundTail = {" sound files found", " Tondateien gefunden", " fichiers son trouvés"};
const Triple kOn = {" &On", " &An", " &Oui"};
const Triple kOff = {" O&ff", " A&us", " &Non"};
const Triple kRandomCockpit = {" Random", " Zufall", " Aléatoire"};
const Triple kNever = {"&Never", "&Niemals", "&Jamais"};
const Triple kAlways = {"Always", "Immer", "Toujours"};
const Triple kLoadFonts = {"&Load Fonts ...", "Fonts &laden ...", "&Charger polices ..."};
const Triple kScaleAircraft = {" &Scale Aircraft", " Flugzeuggröße &anpassen", " &Avions à l'échelle"};
const Triple kLab[10] = {
    {"&Reference Location ", "Be&zugsort ", "&Lieu de référence "},
    {"L&atitude, (N+/S-)", "&Breitengrad, (N+/S-)", "L&atitude, (N+/S-)"},
    {"L&ongitude, (E+/W-)", "&Längengrad, (E+/W-)", "L&ongitude, (E+/W-)"},
    {"&Standard time (+/- GMT)", "Zeit&verschiebung (+/- GMT)", "&Fuseau horaire (+/- GMT)"},
    {"&Daylight saving time, if exists", "&Sommerzeit, wenn angewandt", "&Heure d'été, si valable"},
    {"&From (dd.mm)", "V&on (tt.mm)", "&De (jj.mm)"},
    {"&To (dd.mm, last day)", "B&is (tt.mm, letzter Tag)", "A&u (jj.mm, dernier jour)"},
    {"Show World Time ", "Anzeige der Weltzeit ", "Fréquence d'affichage "},
    {"for European airlines", "für europäische Fluggesell.", "pour compagnies européennes"},
    {"borders", "Grenzen", "jour/nuit"},
};
const Triple kEuropeMap = {"Detailed &Europe map", "Spezielle &Europa-Karte", "&Carte d'Europe détaillée"};
const Triple kDayNight = {"With day/ni&ght", "Mit &Tag/Nacht", "Avec li&mites"};
const Triple kTitleModes[6] = {
    {"No background title", "Kein Hintergrundtitel", "Aucun titre de fond"},
    {"Background related", "Folgt Hintergrund", "Suit l'image de fond"},
    {"Airline related", "Folgt Fluggesellschaft", "Suit avion/airline"},
    {"Aircraft type related - metric", "Folgt Flugzeugtyp - metrisch", "Suit type d'avion - métrique"},
    {"Aircraft type related - US", "Folgt Flugzeugtyp - US", "Suit type d'avion - US"},
    {"Random", "Wechselnd", "Aléatoire"},
};
const Triple kFiles = {" Files", " Dateien", " Fichiers"};
const Triple kScreensaver = {"Screensaver", "Bildschirmschoner", "Économiseur d'écran"};
const Triple kConcept = {"Concept and Program", "Konzept und Programm", "Concept et Programme"};

// The credits of the About card.
const Triple kConceptCredit = {": the Vesper Orvane team", ": das Vesper-Orvane-Team", " : l'équipe Vesper Orvane"};
const Triple kCreditArtwork = {"Aircraft, cockpits and artwork: Orvane design studio",
                               "Flugzeuge, Cockpits und Grafik: Orvane Designstudio",
                               "Avions, postes de pilotage et graphisme : studio de design Orvane"};
const Triple kCreditMap = {"World map: Natural Earth (public domain)", "Weltkarte: Natural Earth (gemeinfrei)",
                           "Carte du monde : Natural Earth (domaine public)"};

// Texts of the dialog's own beyond the fixed tables.
const Triple kCancel = {"Cancel", "Abbrechen", "Annuler"};
const Triple kSecond = {"&2nd", "&2.", "&2e"};
const Triple kTimer = {"&Timer", "Zeit&geber", "&Minuterie"};
const Triple kCockpitWord = {"&Cockpit:", "&Cockpitbild:", "&Poste de pilotage :"};
const Triple kDriveWord = {"&Drive:", "&Laufwerk:", "&Lecteur :"};
const Triple kFontsWord = {"Title fon&t:", "&Schrift der Titel:", "&Police des titres :"};
const Triple kPathWord = {"&Folder:", "&Verzeichnis:", "&Dossier :"};
const Triple kFilterWord = {"F&ilter (?* wildcards)", "&Filter (Platzhalter ?*)", "&Filtre (jokers ?*)"};
const Triple kFilterTip = {"Check the effect of your filter on selected files! * for default",
                           "Prüfen Sie die Wirkung Ihres Filters in der Dateiliste! * für die Voreinstellung",
                           "Vérifiez l'effet du filtre dans la liste des fichiers ! * pour la valeur par défaut"};
const Triple kRecountTip = {"Click to update Filecount", "Klicken, um die Dateien neu zu zählen",
                            "Cliquer pour recompter les fichiers"};
const Triple kCalibrateTip = {"Click to reset to default speed", "Klicken, um die Standardgeschwindigkeit einzustellen",
                              "Cliquer pour rétablir la vitesse par défaut"};
const Triple kDrives[2] = {{"System", "System", "Système"}, {"Home", "Persönlicher Ordner", "Dossier personnel"}};
const Triple kNoAccess = {"No access", "Kein Zugriff", "Accès refusé"};
// Names for assistive technology of the controls whose label does not name them alone.
const Triple kMainFolder = {"Main folder", "Hauptverzeichnis", "Dossier principal"};
const Triple kSecondFolder = {"Second folder", "Zweites Verzeichnis", "Second dossier"};
const Triple kDefineMain = {"Define main folder ...", "Hauptverzeichnis definieren ...", "Définir le dossier principal ..."};
const Triple kDefineSecond = {"Define second folder ...", "Zweites Verzeichnis definieren ...",
                              "Définir le second dossier ..."};
const Triple kImageFile = {"Specific image file", "Datei des bestimmten Bildes", "Fichier de l'image fixe"};
const Triple kAircraftFile = {"Specific aircraft file", "Datei des bestimmten Flugzeugs", "Fichier de l'avion spécifique"};
const Triple kSpeedBar = {"Speed, slow to fast", "Geschwindigkeit, langsam bis schnell", "Vitesse, lente à rapide"};
const Triple kCockpitBar = {"How often cockpits come, never to always", "Wie oft Cockpits kommen, niemals bis immer",
                            "Fréquence des postes de pilotage, jamais à toujours"};
const Triple kWorldTimeBar = {"How often world time comes, never to always",
                              "Wie oft die Weltzeit kommt, niemals bis immer",
                              "Fréquence d'affichage du fuseau horaire, jamais à toujours"};
const Triple kFolderTree = {"Folders", "Verzeichnisse", "Dossiers"};
const Triple kFileList = {"Files", "Dateien", "Fichiers"};
const Triple kPickerOk = {"OK, take the folder", "OK, Verzeichnis übernehmen", "OK, prendre le dossier"};
const Triple kPickerCancel = {"Cancel the choice", "Auswahl abbrechen", "Annuler le choix"};
const Triple kCardWord = {"card", "Karte", "fiche"};
const Triple kWindowTitle = {"Vesper Orvane - Setup", "Vesper Orvane - Einstellungen", "Vesper Orvane - Configuration"};
const Triple kSaveFailed = {"The options could not be stored in\n%1\n\nReason: %2",
                            "Die Einstellungen konnten nicht gespeichert werden in\n%1\n\nGrund: %2",
                            "Les options n'ont pas pu être enregistrées dans\n%1\n\nRaison : %2"};
const Triple kReadFailed = {
    "The stored options could not be read from\n%1\n\nReason: %2\n\nThe dialog shows the defaults, and OK does "
    "not write them over the file.",
    "Die gespeicherten Einstellungen konnten nicht gelesen werden aus\n%1\n\nGrund: %2\n\nDer Dialog zeigt die "
    "Voreinstellungen; OK schreibt sie nicht über die Datei.",
    "Les options enregistrées n'ont pas pu être lues dans\n%1\n\nRaison : %2\n\nLe dialogue montre les valeurs par "
    "défaut ; OK ne les écrit pas par-dessus le fichier."};

// Sound files are counted in the aircraft folders.
void SetSoundCaption(SetupForm& f, int l) {
    // The pattern is fixed and does not depend on AcFilter. The folders come from the form, so a
    // folder just accepted in the picker counts at once.
    const int16_t sounds = CountFiles(f.AcPath[1], f.AcPath[2], QStringLiteral("*.wav"));
    f.LSound->setText(Pick(kSoundHead, l) + BlankSignedText(sounds) + Pick(kSoundTail, l));
}

QString CountText(int16_t count, int language) {
    return (count > 0 ? BlankSignedText(count) : QStringLiteral(" ???")) + Pick(kFiles, language);
}

// A caption as a name: without its mnemonic mark, the blanks around it and a closing ":".
QString Plain(const QString& caption) {
    QString t = caption;
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(u'&');
    t.replace(u'\x01', u'&');
    t = t.trimmed();
    if (t.endsWith(u':')) t.chop(1);
    return t.trimmed();
}

void NameControls(SetupForm& f, int l) {
    // Buttons by their captions without the blanks the captions begin with; those whose
    // caption is not enough get names of their own below.
    for (QAbstractButton* b : f.Window->findChildren<QAbstractButton*>())
        if (!b->objectName().isEmpty()) b->setAccessibleName(Plain(b->text()));
    for (int i = 0; i < 5; ++i) {
        f.PTab[i]->setAccessibleName(Plain(f.TabCaptions[i]));
        f.PTab[i]->setAccessibleDescription(Pick(kCardWord, l) + QStringLiteral(" %1/5, Ctrl+Tab").arg(i + 1));
        f.PCard[i]->setAccessibleName(Plain(f.TabCaptions[i]));
    }
    f.PCard[5]->setAccessibleName(Plain(f.LFold->text()));
    for (QLineEdit** field : {f.TActBG, f.TActAC}) {
        field[1]->setAccessibleName(Pick(kMainFolder, l));
        field[2]->setAccessibleName(Pick(kSecondFolder, l));
    }
    for (QPushButton** button : {f.BTimage, f.BTpaircraft}) {
        button[1]->setAccessibleName(Pick(kDefineMain, l));
        button[2]->setAccessibleName(Pick(kDefineSecond, l));
    }
    f.TBgSpec->setAccessibleName(Pick(kImageFile, l));
    f.TACSpec->setAccessibleName(Pick(kAircraftFile, l));
    f.HSreduc->setAccessibleName(Pick(kSpeedBar, l));
    f.HSCp->setAccessibleName(Pick(kCockpitBar, l));
    f.HSFreq->setAccessibleName(Pick(kWorldTimeBar, l));
    f.TSpeedReduce->setAccessibleName(Plain(f.LSpeedReduce->text()));
    f.CSBName->setAccessibleName(Plain(f.LBName->text()));
    f.CBFonts->setAccessibleName(Plain(f.LFonts->text()));
    f.CBCockpit->setAccessibleName(Plain(f.LCp0->text()));
    f.CBProportions->setAccessibleName(Plain(f.LProportions->text()));
    f.CBName->setAccessibleName(Plain(f.Lab[0]->text()));
    for (int i = 1; i <= 6; ++i) f.TX[i]->setAccessibleName(Plain(f.Lab[i]->text()));
    f.Drive1->setAccessibleName(Plain(f.LDrive->text()));
    f.Dir1->setAccessibleName(Pick(kFolderTree, l));
    f.File1->setAccessibleName(Pick(kFileList, l));
    f.TXfile->setAccessibleName(Plain(f.LFilt->text()));
    f.TXpath->setAccessibleName(Plain(f.LPath->text()));
    f.BtComm[0]->setAccessibleName(Pick(kPickerOk, l));
    f.BtComm[1]->setAccessibleName(Pick(kPickerCancel, l));
}

}  // namespace

void SetCaptions(SetupForm& f, int language) {
    const int l = language;
    f.Window->setWindowTitle(Pick(kWindowTitle, l));
    for (int i = 0; i < 5; ++i) f.TabCaptions[i] = Pick(kTabCaptions[i], l);
    f.RBbackmode[1]->setText(Pick(kSpecificImage, l));
    f.RBbackmode[0]->setText(Pick(kLogoOnly, l));
    f.RBbackmode[3]->setText(Pick(kRandomChange, l));
    f.CHStretch->setText(Pick(kStretch, l));
    f.CHSubfolders->setText(Pick(kSubfolders, l));
    f.CHSmooth->setText(Pick(kSmooth, l));
    f.LProportions->setText(Pick(kProportions, l));
    for (int i = 0; i < 3; ++i) f.CBProportions->setItemText(i, Pick(kProportionModes[i], l));
    f.LBName->setText(Pick(kShowNames, l));
    // Only the main folder's button carries the mnemonic: one letter, one control.
    for (QPushButton* b : {f.BTimage[1], f.BTpaircraft[1]}) b->setText(Pick(kDefine, l));
    for (QPushButton* b : {f.BTimage[2], f.BTpaircraft[2]}) b->setText(Pick(kDefine, l).remove(u'&'));
    f.BTcontinue->setText(Pick(kContinue, l));
    f.Label2->setText(Pick(kAssociate, l));
    f.RBlivery[1]->setText(Pick(kSpecificAircraft, l));
    f.RBlivery[2]->setText(Pick(kRandomChange, l));
    f.Label1->setText(Pick(kSlow, l));
    f.Label5->setText(Pick(kFast, l));
    f.LSpeedReduce->setText(Pick(kReduction, l));
    f.TSpeedReduce->setToolTip(Pick(kReductionTip, l));
    for (int i = 0; i < 3; ++i) f.RBAssociate[i]->setText(Pick(kAssociation[i], l));
    f.RBSound[0]->setText(Pick(kOn, l));
    f.RBSound[1]->setText(Pick(kOff, l));
    if (f.CBCockpit->count() > 0) f.CBCockpit->setItemText(0, Pick(kRandomCockpit, l));
    f.LCp1->setText(Pick(kNever, l));
    f.LCp2->setText(Pick(kAlways, l));
    f.BtFonts->setText(Pick(kLoadFonts, l));
    f.CHScaleAc->setText(Pick(kScaleAircraft, l));
    f.Lab[0]->setText(Pick(kLab[0], l));
    f.Lab[7]->setText(Pick(kLab[7], l));
    for (int i = 1; i <= 6; ++i) f.Lab[i]->setText(Pick(kLab[i], l));
    f.CHEMap[0]->setText(Pick(kEuropeMap, l));
    f.Lab[8]->setText(Pick(kLab[8], l));
    f.CHEMap[1]->setText(Pick(kDayNight, l));
    f.Lab[9]->setText(Pick(kLab[9], l));
    f.Lfreq1->setText(Pick(kNever, l));
    f.LFreq2->setText(Pick(kAlways, l));

    f.CSBName->clear();
    for (const Triple& t : kTitleModes) f.CSBName->addItem(Pick(t, l));
    f.CSBName->setCurrentIndex(Settings.ShowBackName >= 0 && Settings.ShowBackName < 6 ? Settings.ShowBackName : -1);

    f.LAbout[0]->setText(Pick(kScreensaver, l) + QStringLiteral(" Version ") + VersionText);
    f.LAbout[1]->setText(Pick(kConcept, l) + Pick(kConceptCredit, l));
    f.LAbout[2]->setText(Pick(kCreditArtwork, l));
    f.LAbout[3]->setText(Pick(kCreditMap, l));

    f.BTCancel->setText(Pick(kCancel, l));
    f.Label3->setText(Pick(kSecond, l));
    f.Label4->setText(Pick(kSecond, l));
    f.ChTimer->setText(Pick(kTimer, l));
    f.LCp0->setText(Pick(kCockpitWord, l));
    f.LFilt->setText(Pick(kFilterWord, l));
    f.LPath->setText(Pick(kPathWord, l));
    f.LDrive->setText(Pick(kDriveWord, l));
    f.LFonts->setText(Pick(kFontsWord, l));
    f.TXfile->setToolTip(Pick(kFilterTip, l));
    for (int i = 1; i <= 2; ++i) f.LNrImages[i]->setToolTip(Pick(kRecountTip, l));
    f.Label1->setToolTip(Pick(kCalibrateTip, l));
    f.BtComm[0]->setText(Pick(kContinue, l));
    f.BtComm[1]->setText(Pick(kCancel, l));
    SetSoundCaption(f, l);
    NameControls(f, l);
}

QString PickerTitle(int16_t kind, int16_t index, int language) {
    static const Triple kSelect = {"Select", "Auswahl", "Sélection"};
    static const Triple kBackground = {". Background Path/Image", ". Hintergrund Verzeichnis/Bild",
                                       ". Chemin/Image de Fond"};
    static const Triple kAircraft = {". Aircraft Image/Path", ". Flugzeug Verzeichnis/Bild",
                                     ". Chemin/Image d'Avion"};
    return Pick(kSelect, language) + BlankSignedText(index) +
           Pick(kind == 1 ? kBackground : kAircraft, language);
}

QString FilesWord(int language) { return Pick(kFiles, language); }

// Only 0 means the root file system; every other value gives the home folder, so the index cannot
// leave the table.
QString DriveWord(int which, int language) { return Pick(kDrives[which == 0 ? 0 : 1], language); }

// The picker puts this on a folder item when the item is made, so items already in the tree keep
// the word of the earlier language.
QString NoAccessWord(int language) { return Pick(kNoAccess, language); }

QString InvalidFieldText(int index, int language) {
    static const Triple kLatitude = {"A latitude from -90 to 90", "Ein Breitengrad von -90 bis 90",
                                     "Une latitude de -90 à 90"};
    static const Triple kLongitude = {"A longitude from -180 to 180", "Ein Längengrad von -180 bis 180",
                                      "Une longitude de -180 à 180"};
    static const Triple kDate = {"A day as dd.mm, or nothing", "Ein Tag als tt.mm, oder nichts",
                                 "Un jour sous la forme jj.mm, ou rien"};
    return Pick(index == 1 ? kLatitude : index == 2 ? kLongitude : kDate, language);
}

QString NoSuchFolderText(int language, const QString& folder) {
    static const Triple kNoSuchFolder = {"The folder\n%1\ndoes not exist.", "Das Verzeichnis\n%1\ngibt es nicht.",
                                         "Le dossier\n%1\nn'existe pas."};
    return Pick(kNoSuchFolder, language).arg(folder);
}

QString CalibrationText(int language) {
    static const Triple kCalibrating = {"Measuring the speed ... (Escape stops)",
                                        "Die Geschwindigkeit wird gemessen ... (Escape bricht ab)",
                                        "Mesure de la vitesse ... (Échap arrête)"};
    return Pick(kCalibrating, language);
}

QString CancelWord(int language) { return Pick(kCancel, language); }

QString SaveFailedText(int language, const QString& file, const QString& reason) {
    return Pick(kSaveFailed, language).arg(file, reason);
}

QString ReadFailedText(int language, const QString& file, const QString& reason) {
    return Pick(kReadFailed, language).arg(file, reason);
}

// Settings.Language must be set before the call. Pass 0 after a change of folders or counts, as
// AcceptPicker and RecountPictures do, and another value when the language itself changes.
void UpdateLanguage(SetupForm& f, int16_t withCaptions) {
    const int l = Settings.Language;
    f.TBgSpec->setText(f.BgFile[1]);
    f.TACSpec->setText(f.AcFile[1]);
    f.TActAC[1]->setText(f.AcPath[1] + f.AcFilter[1]);
    f.TActAC[2]->setText(f.AcPath[2] + f.AcFilter[2]);
    f.TActBG[1]->setText(f.BgPath[1] + f.BgFilter[1]);
    f.TActBG[2]->setText(f.BgPath[2] + f.BgFilter[2]);
    // Here 1 means backgrounds and 2 aircraft, as in RecountPictures, and not the first and second
    // folder; each count covers both folders of its kind.
    f.LNrImages[1]->setText(CountText(f.BgFileCount, l));
    f.LNrImages[2]->setText(CountText(f.AcFileCount, l));
    // The aircraft folders may have changed: their sound files are counted anew.
    if (withCaptions == 0) {
        // The full path below needs no such call, since SetCaptions ends with it.
        SetSoundCaption(f, l);
        return;
    }
    // Comes before the drawing and the layout pass, so that both work with the new texts.
    SetCaptions(f, l);
    for (int i = 0; i < 5; ++i) DrawTab(f, i);
    // The new texts take their room at once, not at the next turn of the event loop.
    for (QWidget* card : f.PCard) card->layout()->activate();
}

// The button index counts from 0 and the language from 1, so index 2 stores 3, French. An index
// outside 0 to 2 changes nothing.
void ClickLanguage(SetupForm& f, int index) {
    if (index < 0 || index > 2) return;
    // Keeps the button in step when the call does not come from a click; setChecked does not emit
    // clicked.
    f.RBlang[index]->setChecked(true);
    Settings.Language = int16_t(index + 1);
    UpdateLanguage(f, 1);
}
