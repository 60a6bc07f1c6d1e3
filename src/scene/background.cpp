#include "scene/background.h"

#include "core/numbers.h"
#include "media/catalogue.h"
#include "media/packed.h"
#include "platform/events.h"
#include "platform/show_surfaces.h"
#include "platform/surface.h"
#include "product/captions.h"
#include "scene/miniature.h"
#include "scene/scene_counters.h"
#include "scene/sprites.h"
#include "settings/settings.h"

#include <cmath>

bool HoldBackground = false;
QString CurrentBackground;
QString BackTitle;

namespace {

enum class Placed { Done, Failed, Abandoned };

// Where a picture of its own size `picture` goes on a display of size `display`: stretched
// over the whole display when it is about 4:3 and stretching is on, else fitted to the
// height (stretching on) or at its own size, centred over the tile pattern.
struct Fit {
    int left = 0, top = 0, width = 0, height = 0;
    bool tiles = false;
};

Fit FitPicture(QSize picture, QSize display) {
    const float ratio = float(picture.width()) / float(picture.height());
    Fit f{0, 0, display.width(), display.height(), false};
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

// The picture on Pbox[4], whose own size is `full` (it may have been decoded smaller for
// the size it is drawn at), placed on Pbox[5] as FitPicture says.
Placed PlacePicture(const Surface& display, const QString& path, QSize full, QString& code, int32_t& x,
                    int32_t& y) {
    const int pw = Width(Pbox[4]), ph = Height(Pbox[4]);
    if (pw < 1 || ph < 1 || full.width() < 1 || full.height() < 1) return Placed::Failed;
    if (!CreateSurface(Pbox[5], Width(display), Height(display))) return Placed::Failed;

    const Fit fit = FitPicture(full, QSize(Width(display), Height(display)));
    if (fit.tiles) TileFill(tile, Pbox[5]);
    SetStretchBltMode(Pbox[5], COLORONCOLOR);
    StretchBlt(Pbox[5], fit.left, fit.top, fit.width, fit.height, Pbox[4], 0, 0, pw, ph, SRCCOPY);
    if (!ProcessPendingEvents()) return Placed::Abandoned;

    BackTitle.clear();
    ReadMediaTitle(path, code, BackTitle);
    if (BackTitle.isEmpty()) BackTitle = NextSlogan();
    x = 0;
    y = fit.top < 0 ? 0 : fit.top;
    return Placed::Done;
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
        if (Settings.BackMode == 3 && Settings.Associate != 2) entry = NextRandomBackground();
        if (!entry.isEmpty()) {
            CurrentBackground = entry;
            SceneCounters.LastBackground = entry;
            QString folder, file, path;
            ResolveListEntry(1, entry, folder, file);
            // Emptied first, so a picture that cannot be decoded shows as an empty surface
            // instead of leaving the previous scene's picture to be composed again.
            Pbox[4].Pixels = QImage();
            // A picture stretched onto the display at no more than half its size may come
            // decoded smaller (a DCT scale of a JPEG); every decision about it is taken from
            // its own size, so it is placed exactly as the whole picture would be.
            const QSize screen(Width(display), Height(display));
            const ShownSize shown = [screen](QSize picture) {
                if (!Settings.StretchToFit || picture.isEmpty()) return QSize();
                const Fit fit = FitPicture(picture, screen);
                return QSize(fit.width, fit.height);
            };
            QSize full;
            if (!LoadMediaPicture(folder, file, Pbox[4], path, shown, full)) return false;
            if (!ProcessPendingEvents()) return false;
            switch (PlacePicture(display, path, full, code, x, y)) {
            case Placed::Done: return true;
            case Placed::Abandoned: return false;
            case Placed::Failed: failed = true; break;
            }
        }
    }

    // The logo screen. After a failure the label keeps the entry that failed.
    if (!failed) CurrentBackground = QStringLiteral("LOGO");
    CreateSurface(Pbox[5], Width(display), Height(display));
    TileFill(tile, Pbox[5]);
    int32_t q = 0;
    PaintLogo(Pbox[5], 0, q, MiniatureScale);  // in a small host window, as on a screen of its size
    entry = QStringLiteral("Logo");
    code = QStringLiteral("Logo");
    BackTitle = NextSlogan();
    return CycleCurrent();
}

void PaintLogo(Surface& target, int32_t x, int32_t& q, float scale) {
    const int w = RoundHalfEven(float(Width(PAbout) - 2) * scale);
    const int h = RoundHalfEven(float(Height(PAbout) - 2) * scale);
    BuildSpriteAndMask(scale, Pbox[4], PAbout, Pbox[2], Pbox[3]);
    CreateSurface(Pbox[0], Width(Pbox[2]), Height(Pbox[2]));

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
    BitBlt(Pbox[0], 0, 0, w, h, target, left, top, SRCCOPY);
    BitBlt(Pbox[0], 0, 0, w, h, Pbox[3], 0, 0, SRCPAINT);
    BitBlt(Pbox[0], 0, 0, w, h, Pbox[2], 0, 0, SRCAND);
    BitBlt(target, left, top, w, h, Pbox[0], 0, 0, SRCCOPY);
    q = h + top;
    Pbox[0].Pixels = P8x8pat[1].Pixels;  // gives back the large scratch image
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
