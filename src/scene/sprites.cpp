// SPDX-License-Identifier: MIT
#include "scene/sprites.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "media/catalogue.h"
#include "media/packed.h"
#include "platform/events.h"
#include "platform/show_surfaces.h"
#include "platform/surface.h"
#include "product/content.h"
#include "product/data_file.h"
#include "scene/miniature.h"
#include "settings/settings.h"

#include <algorithm>

QString AircraftCaption;
QString PathCode = QStringLiteral("XX");
int32_t SpriteWidth = 0;
int32_t SpriteHeight = 0;

namespace {

constexpr Colour kWhite = RGB(255, 255, 255);
constexpr Colour kBlack = RGB(0, 0, 0);

// Gives s a new size, cleared to colour; its own back colour stays as it was.
void SizeAndFill(Surface& s, int w, int h, Colour colour) {
    const Colour back = s.BackColor;
    s.BackColor = colour;
    CreateSurface(s, w, h);
    s.BackColor = back;
}

}  // namespace

void BuildSpriteAndMask(float s, Surface& scratch, Surface& source, Surface& sprite, Surface& mask) {
    const int w = Width(source), h = Height(source);
    SizeAndFill(sprite, w, h, kWhite);
    SizeAndFill(mask, w, h, kWhite);
    const Colour key = GetPixel(source, 0, 0);
    source.BackColor = key;
    sprite.BackColor = key;
    mask.BackColor = key;

    // C: white where the source has the key colour, black elsewhere, made through a
    // monochrome bitmap by the colour-to-mono and mono-to-colour rules of the copies.
    Surface c;  // fore colour black, back colour white
    {
        Surface m;
        if (CreateSurface(c, w, h) && CreateMonochrome(m, w, h)) {
            BitBlt(m, 0, 0, w, h, source, 0, 0, SRCCOPY);
            BitBlt(c, 0, 0, w, h, m, 0, 0, SRCCOPY);
        } else {
            // Without the work images nothing can be cut out: show nothing rather than a
            // white box.
            SizeAndFill(mask, w, h, kBlack);
            return;
        }
    }
    BitBlt(mask, 0, 0, w, h, c, 0, 0, SRCINVERT);        // black where key, white elsewhere
    BitBlt(sprite, 0, 0, w, h, source, 0, 0, SRCINVERT); // the inverted source
    BitBlt(sprite, 0, 0, w, h, c, 0, 0, SRCAND);         // kept only where key
    BitBlt(sprite, 0, 0, w, h, source, 0, 0, SRCINVERT); // white where key, source elsewhere
    c = Surface();

    if (s == kNoScaling) return;

    const int sw = std::max(0, RoundHalfEven(float(w) * s));
    const int sh = std::max(0, RoundHalfEven(float(h) * s));
    CreateSurface(scratch, sw + 6, sh + 6);
    SetStretchBltMode(scratch, COLORONCOLOR);

    StretchBlt(scratch, 0, 0, sw, sh, sprite, 0, 0, w, h, SRCCOPY);
    SizeAndFill(sprite, sw + 6, sh + 6, kWhite);
    BitBlt(sprite, 3, 2, sw, sh, scratch, 0, 0, SRCCOPY);

    StretchBlt(scratch, 0, 0, sw, sh, mask, 0, 0, w, h, SRCCOPY);
    SizeAndFill(mask, sw + 6, sh + 6, kBlack);
    BitBlt(mask, 3, 2, sw, sh, scratch, 0, 0, SRCCOPY);
}

QString ModelNameFor(const QString& typeField) {
    const QString code = QChar::fromLatin1(kModelNamePrefix) + typeField;
    for (const ModelNameRow& row : ModelNameTable)
        if (code == QLatin1String(row.Code)) return QString::fromLatin1(row.Name);
    if (typeField.startsWith(QLatin1Char('L'))) return QString();
    return code;
}

bool LoadAircraft(int16_t& index, int32_t& spriteWidth, int32_t& spriteHeight, QString& pathCode) {
    MediaListsRecord& lists = MediaLists;
    const int16_t count = int16_t(std::min<qsizetype>(lists.AircraftCount, lists.AircraftList.size() - 1));
    bool shown = false;
    if (count > 0) {
        if (index > count || index < 1) index = 1;
        const QString entry = lists.AircraftList[index];
        if (index < qsizetype(lists.AircraftShown.size())) ++lists.AircraftShown[index];
        QString folder, name, extension;
        SplitPath(entry, folder, name, extension);

        const QString model = ModelNameFor(name.mid(3, 3));
        AircraftCaption = AirlineName(name.left(3)) + QLatin1Char(' ') + model +
                          QStringLiteral(" (") + entry + QLatin1Char(')');
        pathCode = name.length() > 7 ? name.mid(6, 2) : QStringLiteral("XX");

        QString file, path;
        ResolveListEntry(2, entry, folder, file);
        // An emptied load surface shows afterwards whether the picture could be decoded:
        // a failed load leaves the surface as it was.
        Pbox[kLoadSurface].Pixels = QImage();
        if (!LoadMediaPicture(folder, file, Pbox[kLoadSurface], path)) return false;
        shown = !Pbox[kLoadSurface].Pixels.isNull();
    }
    if (!shown) {
        Pbox[kLoadSurface].Pixels = PAbout.Pixels;
        Pbox[kLoadSurface].Monochrome = false;
        pathCode = QStringLiteral("XX");
    }
    if (!ProcessPendingEvents()) return false;

    float s = 1;
    if (DisplayWidth <= 1024 && Settings.ScaleAircraftOn) s = float(DisplayWidth) / 1024.0f;
    s = std::min(s, MiniatureScale);
    // A picture larger than the screen (a photo dropped into the aircraft folder) would make
    // every frame copy millions of pixels while it creeps a few pixels on, and the show
    // would sit on one scene for many minutes: such a picture is shrunk to fit the screen.
    const int pictureWidth = Width(Pbox[kLoadSurface]), pictureHeight = Height(Pbox[kLoadSurface]);
    if (DisplayWidth > 0 && DisplayHeight > 0 && pictureWidth > 0 && pictureHeight > 0)
        s = std::min({s, float(DisplayWidth) / float(pictureWidth), float(DisplayHeight) / float(pictureHeight)});
    BuildSpriteAndMask(s, Pbox[kLoadSurface], Pbox[kLoadSurface], Pbox[kSpriteSurface], Pbox[kMaskSurface]);
    CreateSurface(Pbox[kFlightScratch], Width(Pbox[kSpriteSurface]), Height(Pbox[kSpriteSurface]));
    spriteWidth = Width(Pbox[kSpriteSurface]);
    spriteHeight = Height(Pbox[kSpriteSurface]);
    return true;
}
