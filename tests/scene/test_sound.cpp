// SPDX-License-Identifier: MIT
// The scene sound: which file is handed to the platform for a region, and when sound stops.
#include "scene/sound.h"

#include "host/show.h"
#include "host/startup.h"
#include "media/catalogue.h"
#include "platform/system.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

namespace {

const QString kUntouched = QStringLiteral("(nothing asked)");

struct SoundTest : ::testing::Test {
    void SetUp() override {
        settings = Settings;
        lists = MediaLists;
        Settings.AircraftFolder = "/media/aircraft/";
        Settings.SecondAcPath = "/media/more aircraft/";
        UseSounds({"NA-JET.WAVA", "NE-HUM.WAVB", "ME-PROP.WAVA", "NE-JET.WAVA"});
        LastSoundRequest = kUntouched;
    }
    void TearDown() override {
        Settings = settings;
        MediaLists = lists;
        PlayWaveAsync(QString());
    }
    static void UseSounds(const QStringList& entries) {
        MediaLists.SoundList = QStringList{QString()} + entries;
        MediaLists.SoundCount = int16_t(entries.size());
    }
    SettingsRecord settings;
    MediaListsRecord lists;
};

TEST_F(SoundTest, TheFirstSoundCarryingTheRegionCodePlaysFromItsFolder) {
    struct Case { QString region, expected; };
    const Case cases[] = {
        {"NA", "/media/aircraft/NA-JET.WAV"},
        {"NE", "/media/more aircraft/NE-HUM.WAV"},  // the first of two, from the second folder
        {"ME", "/media/aircraft/ME-PROP.WAV"},
        {"MEDITERRANEAN.JPGA", "/media/aircraft/ME-PROP.WAV"},  // a whole entry: its region
        {"PA", ""},  // no sound for the region: whatever plays stops
        {"ne", ""},  // codes compare exactly
        {"AV", ""},  // letters of the extension and the marker never match
        {"JE", "/media/aircraft/NA-JET.WAV"},
        {"N", ""},   // not a region code
        {"", ""},    // no ordinary scene yet: silence, not the first sound of the list
    };
    for (const Case& c : cases) {
        LastSoundRequest = kUntouched;
        PlaySceneSound(c.region);
        EXPECT_EQ(LastSoundRequest, c.expected) << c.region.toStdString();
    }
}

TEST_F(SoundTest, AnEmptyListPlaysAndStopsNothing) {
    UseSounds({});
    PlaySceneSound("NE");
    EXPECT_EQ(LastSoundRequest, kUntouched);
}

TEST_F(SoundTest, F4StopsThePlayingSoundAndSwitchesSoundBackOnSilently) {
    const int16_t mode = RunMode;
    const bool sound = Settings.SoundOn;
    RunMode = kRunFramed;
    Settings.SoundOn = true;
    PlaySceneSound("NE");
    ASSERT_EQ(LastSoundRequest, "/media/more aircraft/NE-HUM.WAV");
    HandleShowKey(115);
    EXPECT_FALSE(Settings.SoundOn);
    EXPECT_EQ(LastSoundRequest, "");  // the platform was asked to stop
    LastSoundRequest = kUntouched;
    HandleShowKey(115);
    EXPECT_TRUE(Settings.SoundOn);
    EXPECT_EQ(LastSoundRequest, kUntouched);  // the next scene starts its sound
    RunMode = mode;
    Settings.SoundOn = sound;
}

}  // namespace
