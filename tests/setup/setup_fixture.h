// SPDX-License-Identifier: MIT
// A setup dialog loaded from a settings fixture, and the way to its controls by name.
#pragma once
#include "common/fixtures.h"
#include "media/catalogue.h"
#include "product/data_file.h"
#include "settings/settings.h"
#include "setup/apply.h"
#include "setup/controls.h"
#include "setup/frame.h"
#include "setup/language.h"
#include "setup/picker.h"
#include "setup/setup_form.h"
#include "worldtime/locations.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

using OptionList = std::vector<std::pair<QString, QString>>;

class SetupDialogTest : public ::testing::Test {
public:
    TempFolder Media;
    void AddFile(const QString& path) { WriteFixture(path, "x"); }

protected:
    void SetUp() override {
        UseFreshSettingsFolder();
        MediaLists = MediaListsRecord{};
        Settings = SettingsRecord{};
    }
    void TearDown() override { FreeSetupForm(); }

    // The background and aircraft folders of the fixture, with their closing "/".
    QString Backgrounds() const { return Media.folder() + "bg/"; }
    QString Aircraft() const { return Media.folder() + "ac/"; }

    // Stores the options, loads them as the setup mode does and opens the dialog.
    SetupForm& Load(const OptionList& options = {}) {
        SaveOption("BackImage", Backgrounds() + "AAsky.bmp");
        SaveOption("Aircraft", Aircraft() + "QHXA01.AXB");
        for (const auto& [key, value] : options) SaveOption(key, value);
        SetProductDefaults();
        LoadBuiltInLocations();
        LoadSettings();
        SetupForm* f = LoadSetupForm(nullptr, false);
        f->Window->show();
        return *f;
    }

    template <class W>
    W* Find(const QString& name) const {
        W* w = frmSetup->Window->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }

    static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    // Loads the dialog and makes it the active window, so that keys reach it.
    SetupForm& LoadActive(const OptionList& options = {}) {
        SetupForm& f = Load(options);
        f.Window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.Window));
        return f;
    }
    static QWidget* Focus() { return QApplication::focusWidget(); }
    // A key to the control in focus (the dialog when none has it).
    static void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QWidget* target = Focus() ? Focus() : frmSetup->Window;
        QTest::keyClick(target, key, mods);
    }
};

// HOME pointed at a fixture folder for one test, so that the drive list's home entry is it.
class FixtureHome {
public:
    explicit FixtureHome(const QString& folder) : saved_(qgetenv("HOME")) {
        QDir().mkpath(folder);
        qputenv("HOME", folder.toLocal8Bit());
    }
    ~FixtureHome() { qputenv("HOME", saved_); }

private:
    QByteArray saved_;
};
