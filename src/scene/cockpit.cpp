// SPDX-License-Identifier: MIT
#include "scene/cockpit.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "media/catalogue.h"
#include "media/packed.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/picture_load.h"
#include "platform/show_surfaces.h"
#include "platform/surface.h"
#include "product/content.h"
#include "scene/background.h"
#include "scene/sprites.h"
#include "settings/settings.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr Colour kWhite = RGB(255, 255, 255);

// Empties the load surface, so that a picture that cannot be read shows as a surface
// without pixels rather than as whatever was loaded before.
void ClearLoadSurface() { CreateSurface(Pbox[kLoadSurface], 0, 0); }

bool HasPixels(const Surface& s) { return Width(s) > 0 && Height(s) > 0; }

// A cockpit that shows its own picture in its windows ("##") paints that picture over the
// scene's whole height as its sky band. It is kept here at the display's size, as decoded and
// before its windows were made magenta, from the composition of the cockpit to the painting
// of its band: decoding it a second time (3840 x 2160 in the sample pack) would come while
// the scene and the cockpit's sprite and mask are held, the largest moment of the show.
struct OwnSkyRecord {
    QString path;       // the picture's path
    int width = 0;      // its size as decoded
    int height = 0;
    Surface fitted;     // stretched over the display, as the band is
};
OwnSkyRecord OwnSky;

// The file part of a path.
QString FilePart(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

// A clear day's sky, deep blue at the top to a pale haze at the bottom, in the rows
// top..bottom - 1 of target: what the windows show when the sky picture cannot be read.
void PaintBuiltInSky(Surface& target, int top, int bottom) {
    const int rows = bottom - top;
    Surface column;
    if (rows <= 0 || !CreateSurface(column, 1, rows)) return;
    for (int y = 0; y < rows; ++y) {
        const double t = rows > 1 ? double(y) / (rows - 1) : 0.0;
        SetPixel(column, 0, y,
                 RGB(int(58 + t * (196 - 58)), int(104 + t * (222 - 104)), int(178 + t * (240 - 178))));
    }
    SetStretchBltMode(target, COLORONCOLOR);
    StretchBlt(target, 0, top, Width(target), rows, column, 0, 0, 1, rows, SRCCOPY);
}

// The source rows of a sky picture ph rows high for the band top..bottom: a sky file proper
// is taken whole; any other picture gives the band's share of the display's height, starting
// at the top, a quarter, half or three quarters of the spare rows, limited to the picture.
void SkyStrip(bool skyFile, int top, int bottom, int ph, int& sy, int& sh) {
    if (skyFile) {
        sy = 0;
        sh = ph;
        return;
    }
    const int displayHeight = DisplayHeight > 0 ? DisplayHeight : Height(Pbox[kSceneSurface]);
    sh = RoundHalfEven((bottom - top) / (double(displayHeight) / ph));
    const int spare = ph - sh;
    sy = RoundHalfEven(0.25 * spare * RandomInRange(0, 3));
    // A band taller than the display (or a tiny one) must not reach outside the picture.
    sh = std::clamp(sh, 1, ph);
    sy = std::clamp(sy, 0, ph - sh);
}

}  // namespace

bool BandFromCockpitName(const QString& fileName, int16_t& top, int16_t& bottom) {
    const qsizetype hash = fileName.indexOf(QLatin1Char('#'));
    if (hash < 0) return false;
    const qsizetype dash = fileName.indexOf(QLatin1Char('-'), hash + 1);
    if (dash < 0) return false;
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'), dash + 1);
    if (dot < 0) return false;
    top = RoundToInt16(ReadNumber(fileName.mid(hash + 1, dash - hash - 1)));
    bottom = RoundToInt16(ReadNumber(fileName.mid(dash + 1, dot - dash - 1)));
    return true;
}

namespace {

// Where the companion is white the picture's pixels stay; elsewhere the companion's replace
// them, so the windows are exactly magenta whatever the compression made of them. These are
// the pixels of a sprite and mask cut from the companion with white as its key and put over
// the picture (SRCPAINT of the mask, SRCAND of the sprite); made here in one pass, as the
// sprite, the mask and the two work pictures of the cut are each as large as the picture
// (130 MB for a moment at 3840 x 2160).
//
// Between the two loads the companion is held as its runs of one colour other than white,
// row by row: a drawn companion (white, windows of one colour) then takes kilobytes where its
// picture took 33 MB at 3840 x 2160, and the picture is decoded while the runs are held
// rather than beside the whole companion. One whose runs would not be much smaller than its
// picture (a photograph) is held as it is.
struct ColourRun {
    int x, length;
    QRgb colour;
};
struct CompanionRuns {
    Surface picture;                // when not held as runs
    std::vector<size_t> rowStarts;  // runs of row y: [rowStarts[y], rowStarts[y + 1])
    std::vector<ColourRun> runs;
};

constexpr QRgb kRgb = 0x00FFFFFFu;

CompanionRuns HoldCompanion(Surface&& companion) {
    CompanionRuns held;
    const QImage& in = companion.Pixels;
    const int w = in.width(), h = in.height();
    const size_t most = size_t(w) * size_t(h) / 16;
    held.rowStarts.reserve(size_t(h) + 1);
    for (int y = 0; y < h && held.runs.size() <= most; ++y) {
        held.rowStarts.push_back(held.runs.size());
        const auto* c = reinterpret_cast<const QRgb*>(in.constScanLine(y));
        for (int x = 0; x < w;) {
            const QRgb rgb = c[x] & kRgb;
            int e = x + 1;
            while (e < w && (c[e] & kRgb) == rgb) ++e;
            if (rgb != kRgb) held.runs.push_back({x, e - x, rgb | 0xFF000000u});
            x = e;
        }
    }
    if (held.runs.size() > most) return {std::move(companion), {}, {}};
    held.rowStarts.push_back(held.runs.size());
    ReleaseSurface(companion);
    return held;
}

// Puts the runs on `out` (clipped to it).
void PaintRuns(QImage& out, const CompanionRuns& held) {
    const int w = out.width(), h = out.height();
    for (int y = 0; y + 1 < int(held.rowStarts.size()) && y < h; ++y) {
        auto* p = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (size_t i = held.rowStarts[y]; i < held.rowStarts[y + 1]; ++i) {
            const ColourRun& r = held.runs[i];
            std::fill_n(p + r.x, std::max(0, std::min(r.length, w - r.x)), r.colour);
        }
    }
}

// The companion as a picture of w x h again (white where it has no run).
Surface CompanionPicture(CompanionRuns&& held, int w, int h) {
    if (held.rowStarts.empty()) return std::move(held.picture);
    Surface out;
    if (!CreateSurface(out, w, h)) return out;
    out.Pixels.fill(0xFFFFFFFFu);
    PaintRuns(out.Pixels, held);
    return out;
}

void KeepPictureWhereWhite(Surface& picture, const CompanionRuns& held) {
    QImage& out = picture.Pixels;
    if (!held.rowStarts.empty()) return PaintRuns(out, held);
    const QImage& in = held.picture.Pixels;
    const int w = std::min(out.width(), in.width()), h = std::min(out.height(), in.height());
    for (int y = 0; y < h; ++y) {
        auto* p = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* c = reinterpret_cast<const QRgb*>(in.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if ((c[x] & kRgb) != kRgb) p[x] = c[x] | 0xFF000000u;
    }
}

}  // namespace

void ComposeJpegCockpit(const QString& path, int16_t& top, int16_t& bottom, bool& loaded) {
    loaded = false;
    // The companion: white where the JPEG is to show, magenta in the windows.
    Surface companion;
    LoadPicture(companion, ResolvePath(path.chopped(std::min<qsizetype>(3, path.size())) + QStringLiteral("gif")));
    if (!HasPixels(companion)) return;
    SetPixel(companion, 0, 0, kWhite);
    const int cw = Width(companion), ch = Height(companion);
    CompanionRuns held = HoldCompanion(std::move(companion));

    ClearLoadSurface();
    LoadPicture(Pbox[kLoadSurface], ResolvePath(path));
    if (!HasPixels(Pbox[kLoadSurface])) return;
    const int w = Width(Pbox[kLoadSurface]), h = Height(Pbox[kLoadSurface]);
    OwnSky = {};
    if (FilePart(path).contains(QLatin1String("##")) &&
        CreateSurface(OwnSky.fitted, Width(Display), Height(Display)) && HasPixels(OwnSky.fitted)) {
        OwnSky.path = path;
        OwnSky.width = w;
        OwnSky.height = h;
        SetStretchBltMode(OwnSky.fitted, COLORONCOLOR);
        StretchBlt(OwnSky.fitted, 0, 0, Width(OwnSky.fitted), Height(OwnSky.fitted), Pbox[kLoadSurface], 0, 0, w, h,
                   SRCCOPY);
    }
    if (cw != w || ch != h) {
        // A companion of another size is fitted to the picture, so its windows still lie
        // over the picture's windows rather than in a corner of it.
        const Surface whole = CompanionPicture(std::move(held), cw, ch);
        Surface fitted;
        if (!HasPixels(whole) || !CreateSurface(fitted, w, h)) return;
        SetStretchBltMode(fitted, COLORONCOLOR);
        StretchBlt(fitted, 0, 0, w, h, whole, 0, 0, cw, ch, SRCCOPY);
        held = {std::move(fitted), {}, {}};
    }
    KeepPictureWhereWhite(Pbox[kLoadSurface], held);
    SetPixel(Pbox[kLoadSurface], 0, 0, kCockpitWindowColour);

    top = 0;
    bottom = RoundToInt16(h);
    BandFromCockpitName(FilePart(path), top, bottom);
    loaded = true;
}

bool PrepareCockpit(const QString& entry, int16_t& top, int16_t& horizon, int16_t& bottom, bool& loaded) {
    loaded = false;
    QString folder, file;
    ResolveListEntry(1, entry, folder, file);
    if (!entry.right(4).toUpper().startsWith(QLatin1String("JCP"))) {
        // A bitmap cockpit: its band is in the trailer's title, widened by 2 rows each way.
        QString path, code, title;
        ClearLoadSurface();
        if (!file.isEmpty() && !LoadMediaPicture(folder, file, Pbox[kLoadSurface], path)) return false;
        if (!ProcessPendingEvents()) return false;
        loaded = HasPixels(Pbox[kLoadSurface]);
        if (loaded) ReadMediaTitle(path, code, title);
        top = RoundToInt16(ReadNumber(title.left(4)) - 2);
        bottom = RoundToInt16(ReadNumber(title.mid(8, 4)) + 2);
    } else {
        ComposeJpegCockpit(folder + file, top, bottom, loaded);
    }
    horizon = RoundToInt16(top + kHorizonShare * (bottom - top));
    if (!ProcessPendingEvents()) return false;
    CurrentBackground = entry;
    if (!loaded) return true;

    const Colour key = GetPixel(Pbox[kLoadSurface], 0, 0);
    if (!CreateSurface(Pbox[kSceneSurface], Width(Display), Height(Display))) {
        loaded = false;
        return true;
    }
    SetStretchBltMode(Pbox[kSceneSurface], COLORONCOLOR);
    StretchBlt(Pbox[kSceneSurface], 0, 0, Width(Pbox[kSceneSurface]), Height(Pbox[kSceneSurface]), Pbox[kLoadSurface], 0, 0, Width(Pbox[kLoadSurface]), Height(Pbox[kLoadSurface]),
               SRCCOPY);
    SetPixel(Pbox[kSceneSurface], 0, 0, key);  // stretching must not lose the key colour
    // The picture as loaded (3840 x 2160 for the cockpits of the sample pack) has served;
    // given back before the cut below makes its four pictures of the display's size.
    const float f = float(Height(Pbox[kSceneSurface])) / float(Height(Pbox[kLoadSurface]));
    ReleaseSurface(Pbox[kLoadSurface]);
    BuildSpriteAndMask(kNoScaling, Pbox[kLoadSurface], Pbox[kSceneSurface], Pbox[kCockpitSprite], Pbox[kCockpitMask]);

    top = RoundToInt16(top * f);
    bottom = RoundToInt16(bottom * f);
    horizon = RoundToInt16(horizon * f);
    return true;
}

bool PaintSkyBand(const QString& entry, int16_t top, int16_t bottom) {
    QString folder, file, path;
    ResolveListEntry(1, entry, folder, file);
    Surface& scene = Pbox[kSceneSurface];
    // The cockpit's own picture, kept at the display's size, when the band is all of it
    // stretched over the whole scene (the picture decoded again otherwise).
    const OwnSkyRecord own = std::exchange(OwnSky, {});
    const bool kept = !file.isEmpty() && own.path == folder + file && top == 0 && bottom == Height(scene) &&
                      Width(own.fitted) == Width(scene) && Height(own.fitted) == Height(scene);
    ClearLoadSurface();
    if (!kept && !file.isEmpty() && !LoadMediaPicture(folder, file, Pbox[kLoadSurface], path)) return false;
    if (!ProcessPendingEvents()) return false;

    const int sw = kept ? own.width : Width(Pbox[kLoadSurface]), ph = kept ? own.height : Height(Pbox[kLoadSurface]);
    if (bottom > top) {
        if (sw > 0 && ph > 0) {
            const qsizetype dot = entry.indexOf(QLatin1Char('.'));
            const bool skyFile = dot >= 0 && entry.mid(dot + 1, 2).toUpper() == QLatin1String("SK");
            int sy = 0, sh = 0;
            SkyStrip(skyFile, top, bottom, ph, sy, sh);
            if (kept && (sy != 0 || sh != ph) && !LoadMediaPicture(folder, file, Pbox[kLoadSurface], path))
                return false;
            SetStretchBltMode(scene, COLORONCOLOR);
            if (kept && sy == 0 && sh == ph)
                BitBlt(scene, 0, 0, Width(scene), Height(scene), own.fitted, 0, 0, SRCCOPY);
            else
                StretchBlt(scene, 0, top, Width(scene), bottom - top, Pbox[kLoadSurface], 0, sy, sw, sh, SRCCOPY);
        } else {
            PaintBuiltInSky(scene, top, bottom);
        }
    }
    if (!ProcessPendingEvents()) return false;

    // The cockpit over the sky: the sky stays only where the cockpit is key-coloured.
    BitBlt(scene, 0, 0, Width(scene), Height(scene), Pbox[kCockpitMask], 0, 0, SRCPAINT);
    BitBlt(scene, 0, 0, Width(scene), Height(scene), Pbox[kCockpitSprite], 0, 0, SRCAND);
    CurrentBackground += QStringLiteral(", ") + entry;
    return true;
}

void CockpitCaption(const QString& cockpit, QString& title, QString& codes) {
    const QString key = cockpit.left(4);
    for (const CockpitFamilyRow& row : CockpitFamilyTable)
        if (key == QLatin1String(row.Key)) {
            title = QString::fromLatin1(row.Caption);
            codes = QString::fromLatin1(row.ModelCodes);
            break;
        }
    const qsizetype hash = cockpit.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        title = cockpit.left(hash);
        return;
    }
    // JPEG cockpits keep the letter case of their file, so the model names are found in any.
    for (const char* name : CockpitModelNames)
        if (cockpit.contains(QLatin1String(name), Qt::CaseInsensitive)) {
            title += QStringLiteral(" flight deck");
            return;
        }
    title = QString::fromLatin1(kCockpitFixedCaption);
}

bool ComposeCockpitScene(int16_t& cockpitIndex, int16_t& skyIndex, QString& codes, int16_t& baseLine, bool& shown) {
    MediaListsRecord& lists = MediaLists;
    shown = false;
    QString cockpit = Settings.Cockpit.trimmed();
    if (cockpit == QLatin1String("Random")) {
        cockpitIndex = int16_t(cockpitIndex + 1 > lists.CockpitCount ? 1 : cockpitIndex + 1);
        cockpit = cockpitIndex < lists.CockpitList.size() ? lists.CockpitList[cockpitIndex] : QString();
    }
    CockpitCaption(cockpit, BackTitle, codes);

    int16_t top = 0, bottom = 0;
    const bool prepared = PrepareCockpit(cockpit, top, baseLine, bottom, shown);
    if (!prepared || !shown) {
        OwnSky = {};  // no band will be painted from it
        return prepared;
    }

    if (cockpit.contains(QLatin1String("##"))) {
        // Its own picture over the scene's whole height, at the scale of the frame, so the
        // windows show exactly what the picture shows there.
        return PaintSkyBand(cockpit, 0, RoundToInt16(Height(Pbox[kSceneSurface])));
    }
    skyIndex = int16_t(skyIndex + 1 > lists.SkyCount ? 1 : skyIndex + 1);
    const QString sky = skyIndex < lists.SkyList.size() ? lists.SkyList[skyIndex] : QString();
    return PaintSkyBand(sky, top, bottom);
}
