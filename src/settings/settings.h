// The options record and its store (application "VesperOrvane32", section "Options").
#pragma once
#include <QString>
#include <cstdint>

struct SettingsRecord {
    int16_t Language = 1;            // 1 English, 2 German, 3 French
    int16_t BackMode = 3;            // 0 logo only, 1 one picture, 3 random
    QString BackImage;
    QString BackImageFilter = QStringLiteral("*.bm*;*.jpg");
    QString SecondBgPath;
    QString SecondBgFilter = QStringLiteral("*.bm*;*.jpg");
    int16_t ShowBackName = 5;        // title mode 0..5
    QString Cockpit = QStringLiteral("Random");
    int16_t CPFrequency = 6;         // 21 means never
    bool StretchToFit = true;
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

    // Derived at load.
    QString BackFolder;              // folder part of BackImage, with its closing "/"
    QString AircraftFolder;
    QString TempFolder;              // always ends with "/"
    bool ScaleAircraftOn = false;    // working copies used while a show runs
    bool SoundOn = false;
};

extern SettingsRecord Settings;
extern bool SettingsSaved;

constexpr const char* kSettingsApplication = "VesperOrvane32";
constexpr const char* kSettingsSection = "Options";

void LoadSettings();
void SaveSettings();
