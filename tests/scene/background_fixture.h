// SPDX-License-Identifier: MIT
// The scene globals the background tests change, kept and given back around each test,
// and a background folder with the list entries a test writes into it.
#pragma once
#include "scene/background.h"

#include "common/fixtures.h"
#include "common/surfaces.h"
#include "media/catalogue.h"
#include "platform/show_surfaces.h"
#include "product/data_file.h"
#include "resources/builtin_pictures.h"
#include "scene/scene_counters.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

class SceneGlobals : public ::testing::Test {
protected:
    void SetUp() override {
        settings = Settings;
        lists = MediaLists;
        counters = SceneCounters;
        width = DisplayWidth;
        height = DisplayHeight;
        first = FirstScene;
        LoadBuiltInPictures();
    }
    void TearDown() override {
        Settings = settings;
        MediaLists = lists;
        SceneCounters = counters;
        DisplayWidth = width;
        DisplayHeight = height;
        FirstScene = first;
        HoldBackground = false;
        ProductData = ProductDataRecord();
        LoadBuiltInPictures();
    }
    SettingsRecord settings;
    MediaListsRecord lists;
    SceneCountersRecord counters;
    int16_t width = 0, height = 0;
    bool first = true;
};

// Settings.BackFolder is a fresh folder; its list starts empty.
class BackgroundFolderTest : public SceneGlobals {
protected:
    void SetUp() override {
        SceneGlobals::SetUp();
        Settings.BackFolder = folder.folder();
        Settings.SecondBgPath.clear();
        Settings.Associate = 0;
        MediaLists = MediaListsRecord();
        SceneCounters = SceneCountersRecord();
        FirstScene = false;
    }
    void UseDisplay(int w, int h) {
        Display = Filled(w, h, RGB(0, 0, 0));
        DisplayWidth = int16_t(w);
        DisplayHeight = int16_t(h);
    }
    // Lists name (a file of the folder) as the catalogue would; returns its entry.
    QString List(const QString& name) {
        if (MediaLists.BackgroundList.isEmpty()) MediaLists.BackgroundList << QString();
        MediaLists.BackgroundList << name + "A";
        MediaLists.BackgroundShown.assign(size_t(MediaLists.BackgroundList.size()), 0);
        MediaLists.BackgroundCount = int16_t(MediaLists.BackgroundList.size() - 1);
        return MediaLists.BackgroundList.last();
    }
    bool Compose(QString& entry) { return ComposeBackground(entry, Display, code, x, y); }
    TempFolder folder;
    QString code;
    int32_t x = -1, y = -1;
};
