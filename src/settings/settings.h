// SPDX-License-Identifier: MIT
// The options record and its store (application "VesperOrvane32", section "Options").
#pragma once
#include <QString>
#include <cstdint>
#include <span>

struct SettingsRecord {
    int16_t Language = 1;            // 1 English, 2 German, 3 French
    int16_t BackMode = 3;            // 0 logo only, 1 one picture, 3 random
    QString BackImage;
    QString BackImageFilter = QStringLiteral("*.bm*;*.jpg;*.jpeg;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif");
    QString SecondBgPath;
    QString SecondBgFilter = QStringLiteral("*.bm*;*.jpg;*.jpeg;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif");
    int16_t ShowBackName = 5;        // title mode 0..5
    QString Cockpit = QStringLiteral("Random");
    int16_t CPFrequency = 6;         // 21 means never
    bool StretchToFit = true;
    bool IncludeSubfolders = true;   // the background folders are listed with their sub-folders
    int16_t KeepProportions = 1;     // backgrounds: 0 stretched as StretchToFit says, 1 whole
                                     // with calm bands, 2 filling the screen, cut at the edges
    bool SmoothPictures = true;      // backgrounds resampled smoothly; off: hard pixels
    bool ScaleAircraft = false;
    int16_t Livery = 2;              // 1 one aircraft, 2 change
    QString Aircraft;
    QString AircraftFilter = QStringLiteral("*.ax*");
    QString SecondAcPath;
    QString SecondAcFilter = QStringLiteral("*.ax*");
    int16_t Speed = 20;              // 0 fastest .. 50 slowest
    float SpeedReduce = 1.0f;        // 0.01 .. 10000
    int16_t UseTimer = 2;            // 1 the step timer drives the flight
    int16_t Associate = 0;           // 0 none, 1 background chooses aircraft, 2 the reverse
    bool PlaySound = false;
    QString TitleFont = QStringLiteral("Arial");
    int16_t WTFrequency = 3;         // 1..11, 11 means never
    bool ShowEMap = true;
    bool EMapDayNight = true;
    bool EveryScreen = true;         // a saver with several screens runs a show on each;
                                     // off: the other screens stay black

    // Derived at load.
    QString BackFolder;              // folder part of BackImage, with its closing "/"
    QString AircraftFolder;
    QString TempFolder;              // a folder of this user alone, always ending with "/";
                                     // empty only when none could be made: then nothing may
                                     // be written or deleted under it
    bool FromStore = false;          // loaded from a store that could be read: only such a
                                     // record is ever saved over it
    QString StoreProblem;            // why the store could not be read at load, else empty
    bool ScaleAircraftOn = false;    // working copies used while a show runs
    bool SoundOn = false;
};

extern SettingsRecord Settings;

// How a key's stored text becomes its field and back.
enum class SettingKind : uint8_t {
    Letter,     // Language: the position of the text in "EDF"; anything else is English
    Whole,      // a whole number held to Low..High
    Boolean,    // only "True" and "-1" are true; stored as "-1" / "0"
    Real,       // a number held to Low..High, stored in its shortest form
    Text,       // as it stands
    Filter,     // file patterns; an empty text is the default
    MediaPath,  // a picture or folder; empty: the sample pack's sub-folder named by Default
    Location,   // one of the keys of the reference location (settings/location_store.h)
};

// One key of the section "Options": its name, its field in the record, its default (as
// stored text) and its range. Loading, saving and holding to the range all read it.
struct SettingKey {
    const char* Name;
    SettingKind Kind;
    const char* Default;
    int16_t SettingsRecord::*Whole = nullptr;
    bool SettingsRecord::*Flag = nullptr;
    QString SettingsRecord::*Text = nullptr;
    float SettingsRecord::*Real = nullptr;
    double Low = 0, High = 0;
    bool DropSign = false;  // a Whole read without its sign
    int16_t ZeroIs = 0;     // a Whole stored as 0 means this (0: no such meaning)
};

// Every key of the section "Options", in the order of the README's table.
std::span<const SettingKey> SettingsKeys();
extern bool SettingsSaved;  // true while nothing changed during the show needs storing

constexpr const char* kSettingsApplication = "VesperOrvane32";
constexpr const char* kSettingsSection = "Options";

// Store -> record, with defaults, conversions and limits, the temporary folder and the
// stored reference location (the location steps of settings/location_store.h). Every
// number is held to the range the show runs with (Speed 0..50, CPFrequency 1..21,
// ShowBackName 0..5, WTFrequency 1..11, KeepProportions 0..2, SpeedReduce 0.01..10000,
// Livery 1..2, Associate 0..2, UseTimer 0..2, BackMode 0, 1 or 3). The options are loaded
// whatever becomes of the temporary folder.
void LoadSettings();
// Record -> store, every key in its text form ("-1"/"0" for booleans), in one write of the
// store file, checked once written; SettingsSaved = true. Nothing is written for a record
// that LoadSettings did not fill from a readable store. A save that fails (that record, a
// store that cannot be written) is false, says why in `reason` and in one line on stderr.
bool SaveSettings(QString* reason = nullptr);

// One key of the section "Options" of this program's store.
QString GetOption(const QString& key, const QString& defaultText);
bool SaveOption(const QString& key, const QString& text, QString* reason = nullptr);

// The sample content pack, with its closing "/", or empty when none is found: the folder
// named by the environment variable VO_SAMPLES when it exists, else the installed pack:
// "share/vesper-orvane/samples" beside the program's "bin" folder, else the one under the
// prefix the build was made for (VO_INSTALL_DATADIR "/samples"). While "BackImage" or
// "Aircraft" is stored empty (or absent) no folder is chosen: the record then holds the
// pack's "backgrounds/" or "aircraft/" sub-folder, or without a pack the current folder,
// and saving stores that default as the empty text again. A chosen path is always kept.
QString SampleContentFolder();
