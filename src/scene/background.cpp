// SPDX-License-Identifier: MIT
#include "scene/background.h"

#include "core/numbers.h"
#include "media/catalogue.h"
#include "media/packed.h"
#include "platform/events.h"
#include "platform/picture_load.h"
#include "platform/show_surfaces.h"
#include "platform/surface.h"
#include "platform/picture_scale.h"
#include "product/captions.h"
#include "product/data_file.h"
#include "scene/miniature.h"
#include "scene/scene_counters.h"
#include "scene/sprites.h"
#include "settings/settings.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdio>

bool HoldBackground = false;
QString CurrentBackground;
QString BackTitle;

namespace {

enum class Placed { Done, Failed, Abandoned };

// Where a picture of its own size `picture` goes on a display of size `display`.
// KeepProportions 0: stretched over the whole display when it is about 4:3 and stretching is
// on, else fitted to the height (stretching on) or at its own size, centred over the tile
// pattern. 1: the whole picture as large as the display holds it undistorted, 2: the
// display filled, the picture cut equally at two of its edges; both centred over calm bands,
// and a picture smaller than a quarter of the display both ways at most four times its size
// (an icon is not blown up into blocks).
struct Fit {
    int left = 0, top = 0, width = 0, height = 0;
    bool tiles = false;
    bool bands = false;
};

Fit KeepingProportions(QSize picture, QSize display, bool fill) {
    const double sx = double(display.width()) / picture.width(), sy = double(display.height()) / picture.height();
    double scale = fill ? std::max(sx, sy) : std::min(sx, sy);
    if (picture.width() * 4 < display.width() && picture.height() * 4 < display.height()) scale = std::min(scale, 4.0);
    Fit f;
    f.width = std::max(1, RoundHalfEven(picture.width() * scale));
    f.height = std::max(1, RoundHalfEven(picture.height() * scale));
    f.left = RoundHalfEven((display.width() - f.width) / 2.0);
    f.top = RoundHalfEven((display.height() - f.height) / 2.0);
    f.bands = true;
    return f;
}

Fit FitPicture(QSize picture, QSize display) {
    if (Settings.KeepProportions == 1 || Settings.KeepProportions == 2)
        return KeepingProportions(picture, display, Settings.KeepProportions == 2);
    const float ratio = float(picture.width()) / float(picture.height());
    Fit f{0, 0, display.width(), display.height(), false, false};
    if (Settings.StretchToFit && std::fabs(ratio - 1.3333f) < 0.085f) return f;
    if (Settings.StretchToFit) {
        f.width = RoundHalfEven(float(f.height) * ratio);
    } else {
        f.width = picture.width();
        f.height = picture.height();
    }
    f.left = RoundHalfEven((display.width() - f.width) / 2.0);
    f.top = RoundHalfEven((display.height() - f.height) / 2.0);
    f.tiles = true;
    return f;
}

// True when text (two characters) is a region code of the product data.
bool IsRegionCode(const QString& text) {
    if (text.size() != 2 || !text[0].isUpper() || !text[1].isUpper() || text[0].unicode() > 127 || text[1].unicode() > 127)
        return false;
    const QString& pairs = ProductData.PairCodes;
    for (qsizetype i = 0; i + 5 <= pairs.size(); i += 5)
        if (QStringView(pairs).mid(i + 3, 2) == text) return true;
    return false;
}

// Titles of pictures named by their owner, not by the product's conventions. A name whose
// first two characters are not a region code of the product data has no region: its
// whole base name is the title and its code is blank. A picture that can carry no trailer
// (anything but a bitmap) and that has no title yet is titled by its name the same way.
// file is the entry's file name (it may lie in sub-folders); a packed picture keeps what
// its trailer says.
void TitleFromName(const QString& file, QString& code, QString& title) {
    if (file.endsWith(u'_')) return;
    const QString name = file.mid(file.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot + 1).toUpper() : QString();
    const bool jpeg = extension == QLatin1String("JPG");
    const bool bitmap = extension.startsWith(QLatin1String("BM"));
    if (bitmap || (!jpeg && !title.isEmpty())) return;
    if (IsRegionCode(base.left(2).toUpper()) && base.left(2) == base.left(2).toUpper()) {
        if (!jpeg) {  // a photo format of its own: the name says what a JPEG's name says
            code = base.left(2);
            title = base.mid(2).startsWith(u' ') ? QString() : base.mid(2);
        }
        return;
    }
    code = QStringLiteral("  ");
    title = base;
}

// The picture on Pbox[kLoadSurface], whose own size is `full` (it may have been decoded smaller for
// the size it is drawn at), placed on Pbox[kSceneSurface] as FitPicture says.
Placed PlacePicture(const Surface& display, const QString& path, const QString& file, QSize full, QString& code,
                    int32_t& x, int32_t& y) {
    const int pw = Width(Pbox[kLoadSurface]), ph = Height(Pbox[kLoadSurface]);
    if (pw < 1 || ph < 1 || full.width() < 1 || full.height() < 1) return Placed::Failed;
    const Fit fit = FitPicture(full, QSize(Width(display), Height(display)));
    // Bands take their colour from the edges beside them, never from whatever colour a
    // surface last held (the load surface holds an aircraft's key colour).
    if (fit.bands)
        Pbox[kSceneSurface].BackColor = CalmEdgeColour(Pbox[kLoadSurface], fit.width < Width(display) ? Qt::Horizontal : Qt::Vertical);
    if (!CreateSurface(Pbox[kSceneSurface], Width(display), Height(display))) return Placed::Failed;

    if (fit.tiles) TileFill(tile, Pbox[kSceneSurface]);
    else if (fit.bands) SetBackColor(Pbox[kSceneSurface], Pbox[kSceneSurface].BackColor);
    if (Settings.SmoothPictures) {
        DrawPictureSmooth(Pbox[kSceneSurface], QRect(fit.left, fit.top, fit.width, fit.height), Pbox[kLoadSurface]);
    } else {
        SetStretchBltMode(Pbox[kSceneSurface], COLORONCOLOR);
        StretchBlt(Pbox[kSceneSurface], fit.left, fit.top, fit.width, fit.height, Pbox[kLoadSurface], 0, 0, pw, ph, SRCCOPY);
    }
    if (!ProcessPendingEvents()) return Placed::Abandoned;

    BackTitle.clear();
    ReadMediaTitle(path, code, BackTitle);
    TitleFromName(file, code, BackTitle);
    if (BackTitle.isEmpty()) BackTitle = NextSlogan();
    x = 0;
    y = fit.top < 0 ? 0 : fit.top;
    return Placed::Done;
}

// At most this many pictures are tried for one scene before the logo screen stands in.
constexpr int kMostTriesAScene = 16;

// One line on stderr for a picture that cannot be shown, once per file and run.
void ReportUnshown(const QString& path) {
    static QSet<QString> reported;
    if (reported.size() > 10000 || reported.contains(path)) return;
    reported.insert(path);
    std::fprintf(stderr, "vesper-orvane: %s cannot be shown (damaged, or in a format that cannot be read); skipped\n",
                 path.toLocal8Bit().constData());
}

// The next entry of the random walk through BackgroundList, counted as shown.
QString NextRandomBackground() {
    MediaListsRecord& lists = MediaLists;
    int16_t& i = SceneCounters.BackgroundIndex;
    ++i;
    if (i > lists.BackgroundCount || i < 1) i = 1;
    if (i >= lists.BackgroundList.size()) return QString();
    if (i < qsizetype(lists.BackgroundShown.size())) ++lists.BackgroundShown[i];
    return lists.BackgroundList[i];
}

}  // namespace

bool ComposeBackground(QString& entry, Surface& display, QString& code, int32_t& x, int32_t& y) {
    if (HoldBackground) {
        entry = SceneCounters.LastBackground;
        --SceneCounters.BackgroundIndex;  // so the walk lands on the same entry again
    }
    if (FirstScene) SceneCounters.BackgroundIndex = 0;

    bool failed = false;
    if (Settings.BackMode != 0 && MediaLists.BackgroundCount > 0) {
        const bool walking = Settings.BackMode == 3 && Settings.Associate != 2;
        if (walking) entry = NextRandomBackground();
        // A picture that cannot be decoded gives way to the next one of the list within the
        // same scene (in the random walk; a few tries a scene, so a folder of damaged files
        // cannot hold the show up); the logo screen only comes when none of them decodes.
        const int tries = walking ? std::min<int>(MediaLists.BackgroundCount, kMostTriesAScene) : 1;
        for (int attempt = 0; attempt < tries && !entry.isEmpty(); ++attempt) {
            if (attempt > 0) entry = NextRandomBackground();
            CurrentBackground = entry;
            SceneCounters.LastBackground = entry;
            QString folder, file, path;
            ResolveListEntry(1, entry, folder, file);
            // Emptied first, so a picture that cannot be decoded shows as an empty surface
            // instead of leaving the previous scene's picture to be composed again; its
            // transparent parts lie over the dark neutral, never over the colour the load
            // surface last held (an aircraft's key colour).
            Pbox[kLoadSurface].Pixels = QImage();
            Pbox[kLoadSurface].BackColor = kDarkNeutral;
            // A picture drawn at no more than half its size may come decoded smaller (a DCT
            // scale of a JPEG); every decision about it is taken from its own size, so it is
            // placed exactly as the whole picture would be.
            const QSize screen(Width(display), Height(display));
            const ShownSize shown = [screen](QSize picture) {
                if (picture.isEmpty() || (Settings.KeepProportions == 0 && !Settings.StretchToFit)) return QSize();
                const Fit fit = FitPicture(picture, screen);
                return QSize(fit.width, fit.height);
            };
            QSize full;
            if (!LoadMediaPicture(folder, file, Pbox[kLoadSurface], path, shown, full)) return false;
            if (!ProcessPendingEvents()) return false;
            if (Pbox[kLoadSurface].Pixels.isNull()) {
                ReportUnshown(folder + file);
                failed = true;
                continue;
            }
            failed = false;
            switch (PlacePicture(display, path, file, full, code, x, y)) {
            case Placed::Done: return true;
            case Placed::Abandoned: return false;
            case Placed::Failed: failed = true; break;
            }
            break;
        }
    }

    // The logo screen. After a failure the label keeps the entry that failed.
    if (!failed) CurrentBackground = QStringLiteral("LOGO");
    CreateSurface(Pbox[kSceneSurface], Width(display), Height(display));
    TileFill(tile, Pbox[kSceneSurface]);
    int32_t q = 0;
    PaintLogo(Pbox[kSceneSurface], 0, q, MiniatureScale);  // in a small host window, as on a screen of its size
    entry = QStringLiteral("Logo");
    code = QStringLiteral("Logo");
    BackTitle = NextSlogan();
    return CycleCurrent();
}

QString BackgroundRegion(const QString& entry) { return entry.mid(entry.lastIndexOf(u'/') + 1).left(2); }

void PaintLogo(Surface& target, int32_t x, int32_t& q, float scale) {
    const int w = RoundHalfEven(float(Width(PAbout) - 2) * scale);
    const int h = RoundHalfEven(float(Height(PAbout) - 2) * scale);
    BuildSpriteAndMask(scale, Pbox[kLoadSurface], PAbout, Pbox[kSpriteSurface], Pbox[kMaskSurface]);
    CreateSurface(Pbox[kFlightScratch], Width(Pbox[kSpriteSurface]), Height(Pbox[kSpriteSurface]));

    int left, top;
    if (x != 0) {
        left = x;
        top = DisplayHeight - q;
    } else {
        left = RoundHalfEven((DisplayWidth - w) / 2.0);
        top = RoundHalfEven((DisplayHeight - h) / 2.0);
    }
    // The region starts at the sprite box's corner, margin included: the logo lands 3
    // pixels right of and 2 below (left, top).
    BitBlt(Pbox[kFlightScratch], 0, 0, w, h, target, left, top, SRCCOPY);
    BitBlt(Pbox[kFlightScratch], 0, 0, w, h, Pbox[kMaskSurface], 0, 0, SRCPAINT);
    BitBlt(Pbox[kFlightScratch], 0, 0, w, h, Pbox[kSpriteSurface], 0, 0, SRCAND);
    BitBlt(target, left, top, w, h, Pbox[kFlightScratch], 0, 0, SRCCOPY);
    q = h + top;
    Pbox[kFlightScratch].Pixels = P8x8pat[1].Pixels;  // gives back the large scratch image
}

void TileFill(const Surface& picture, Surface& target) {
    const Colour back = GetPixel(picture, 1, 1);
    const int tw = Width(picture), th = Height(picture);
    const int W = Width(target), H = Height(target);
    if (tw < 1 || th < 1) {
        SetBackColor(target, back);
        return;
    }
    // The tiles cover the whole target: the back colour is set without filling it in first
    // (a full-screen fill is a good part of the logo screen's cost at the show start).
    target.BackColor = RGB(RedOf(back), GreenOf(back), BlueOf(back));

    // The left edge of a tile centred on the target, and the first column at or left of 0
    // in step with it; likewise for the rows.
    const float d = float(W - tw) / 2.0f;
    int e = int(d / float(tw));
    if (d > float(tw) * float(e)) ++e;
    const int x0 = RoundHalfEven(d - float(tw) * float(e));
    const float g = float(H - th) / 2.0f;
    int f = int(g / float(th));
    if (g > float(th) * float(f)) ++f;
    const int y0 = RoundHalfEven(g - float(th) * float(f));
    const int yHalf = RoundHalfEven(y0 - th / 2.0);

    int column = 1;
    for (int x = x0; x <= W + tw; x += tw, ++column) {
        // The column through the centred tile, and every second one from it, start at y0;
        // the others half a tile higher.
        const int start = (column - (e + 1)) % 2 == 0 ? y0 : yHalf;
        for (int y = start; y <= H; y += th) BitBlt(target, x, y, tw, th, picture, 0, 0, SRCCOPY);
    }
}
