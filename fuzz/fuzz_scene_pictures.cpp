// SPDX-License-Identifier: MIT
// The scene steps that load a picture from the media folders, on arbitrary file contents:
// a background (with its trailer's code and title), an aircraft (its sprite and mask, or
// the built-in aircraft), a bitmap cockpit (its sky band from the trailer) and a JPEG
// cockpit with its companion. The first byte picks the step and whether the file is a
// packed copy; the rest is the file. The display is small so that every input is quick.
#include "support.h"

#include "media/catalogue.h"
#include "media/packed.h"
#include "platform/events.h"
#include "platform/picture_load.h"
#include "platform/show_surfaces.h"
#include "resources/builtin_pictures.h"
#include "resources/emblems.h"
#include "scene/background.h"
#include "scene/cockpit.h"
#include "scene/sprites.h"
#include "settings/settings.h"

#include <QDir>

namespace {

void SetUpShow() {
    Settings = SettingsRecord();
    Settings.BackFolder = FuzzFolder() + QStringLiteral("back/");
    Settings.BackImage = Settings.BackFolder;
    Settings.AircraftFolder = FuzzFolder() + QStringLiteral("air/");
    Settings.TempFolder = FuzzFolder() + QStringLiteral("temp/");
    Settings.BackMode = 1;
    QDir().mkpath(Settings.TempFolder);
    TempFileName = QStringLiteral("ScrTmpFZ.tmp");
    LoadBuiltInPictures();
    LoadEmblemPictures();
    CreateSurface(Display, 96, 72);
    DisplayWidth = 96;
    DisplayHeight = 72;
    TitleFontSize = 12;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSetUp();
    static const bool ready = [] {
        SetUpShow();
        return true;
    }();
    (void)ready;
    if (size < 1) return 0;
    const int step = data[0] % 4;
    const bool packed = (data[0] & 4) != 0;
    const QByteArray file(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    Settings.StretchToFit = (data[0] & 8) != 0;
    Settings.ScaleAircraftOn = (data[0] & 16) != 0;
    QuitRequested = false;
    BeginCycle();

    switch (step) {
    case 0: {  // a background picture
        const QString name = packed ? QStringLiteral("NEFUZZ.BM_") : QStringLiteral("NEFUZZ.BMP");
        FuzzWrite(QStringLiteral("back/") + name, file);
        QString entry = name + QLatin1Char('A'), code;
        int32_t x = 0, y = 0;
        ComposeBackground(entry, Display, code, x, y);
        FuzzCheck(y >= 0, "the picture's top is never above the display");
        FuzzCheck(Width(Pbox[kSceneSurface]) == Width(Display) && Height(Pbox[kSceneSurface]) == Height(Display),
                  "the scene surface takes the display's size");
        break;
    }
    case 1: {  // an aircraft picture
        const QString name = packed ? QStringLiteral("QHXV20URFZ.AX_") : QStringLiteral("QHXV20URFZ.AXB");
        FuzzWrite(QStringLiteral("air/") + name, file);
        MediaLists.AircraftList = QStringList{QString(), name + QLatin1Char('A')};
        MediaLists.AircraftCount = 1;
        MediaLists.AircraftShown.assign(2, 0);
        int16_t index = 1;
        int32_t w = 0, h = 0;
        QString path;
        LoadAircraft(index, w, h, path);
        FuzzCheck(w == Width(Pbox[kSpriteSurface]) && h == Height(Pbox[kSpriteSurface]), "the sprite box is the sprite's size");
        FuzzCheck(Width(Pbox[kSpriteSurface]) == Width(Pbox[kMaskSurface]) && Height(Pbox[kSpriteSurface]) == Height(Pbox[kMaskSurface]),
                  "sprite and mask have one size");
        FuzzCheck(path.size() == 2, "a path code has two characters");
        break;
    }
    case 2: {  // a bitmap cockpit, its band in the trailer
        const QString name = packed ? QStringLiteral("LK20FUZZ.CP_") : QStringLiteral("LK20FUZZ.CPT");
        FuzzWrite(QStringLiteral("back/") + name, file);
        int16_t top = -1, horizon = -1, bottom = -1;
        bool loaded = false;
        PrepareCockpit(name + QLatin1Char('A'), top, horizon, bottom, loaded);
        if (loaded) FuzzCheck(Width(Pbox[kCockpitSprite]) == Width(Display), "the cockpit sprite has the display's width");
        break;
    }
    default: {  // a JPEG cockpit: the input is the picture, a fixed companion beside it
        static const bool companion = [] {
            Surface c;
            CreateSurface(c, 8, 6);
            SavePicture(c, FuzzFolder() + QStringLiteral("back/Deck#1-4.gif.png"));
            QFile::remove(FuzzFolder() + QStringLiteral("back/Deck#1-4.gif"));
            return QFile::rename(FuzzFolder() + QStringLiteral("back/Deck#1-4.gif.png"),
                                 FuzzFolder() + QStringLiteral("back/Deck#1-4.gif"));
        }();
        (void)companion;
        FuzzWrite(QStringLiteral("back/Deck#1-4.JCP"), file);
        int16_t top = -1, horizon = -1, bottom = -1;
        bool loaded = false;
        PrepareCockpit(QStringLiteral("Deck#1-4.JCPA"), top, horizon, bottom, loaded);
        break;
    }
    }
    return 0;
}
