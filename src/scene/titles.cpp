// SPDX-License-Identifier: MIT
// Titles and on-screen text.
#include "scene/titles.h"

#include "core/numbers.h"
#include "platform/show_surfaces.h"
#include "platform/surface.h"
#include "settings/run_mode.h"
#include "settings/settings.h"

#include <QTextBoundaryFinder>

QString FramedCaption;

namespace {

// The title's font as set, at a new size (titles are never italic; surfaces have no italic).
void SetFontSize(Surface& s, double size) { SetFont(s, s.FontName, size, s.FontBold); }

// Text at (x, y) in colour c, with a transparent background.
void TextAt(Surface& s, double x, double y, const QString& text, Colour c) {
    s.ForeColor = c;
    s.CurrentX = x;
    s.CurrentY = y;
    PrintText(s, text);
}

double VerticalTwipsPerPixel() { return TwipsPerPixelY > 0 ? TwipsPerPixelY : 15.0; }

}  // namespace

void DrawTitle(Surface& surface, int32_t& ruleY, const QString& text, Colour main, Colour shadow,
               int16_t& status) {
    QString t = text;
    // A "#" in the first two characters belongs to the title ("#1 Place"); from the third on
    // it starts a note that is not shown ("Place#2"). Characters are what a reader counts
    // (grapheme clusters): an emoji or a letter with its accent is one, whatever its length
    // in code units.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, t);
    qsizetype third = 0;
    for (int i = 0; i < 2 && third >= 0; ++i) third = characters.toNextBoundary();
    if (third >= 0) {
        const qsizetype hash = t.indexOf(QLatin1Char('#'), third);
        if (hash >= 0) t.truncate(hash);
    }

    if (RunMode == kRunFramed) {
        FramedCaption = t + QStringLiteral("  ");
        return;
    }

    ApplyFont(surface, Settings.TitleFont, false, status);
    if (status == 1) return;

    const int w = Width(surface);
    const int h = Height(surface);
    ruleY = RoundHalfEven(h - TitleFontSize * 2.5 * 15.0 / VerticalTwipsPerPixel());
    SetFontSize(surface, TitleFontSize);
    const int lw = DisplayWidth <= 1000 ? 1 : 2;
    surface.DrawWidth = lw;

    int32_t x = RoundHalfEven(0.95 * w - TextWidth(surface, t));
    if (x > 0.85 * w) x = RoundHalfEven(0.85 * w);

    DrawLine(surface, x + lw, ruleY + lw, w, ruleY + lw, shadow);
    TextAt(surface, x + lw, ruleY + 2 * lw, t, shadow);
    DrawLine(surface, x, ruleY, w, ruleY, main);
    TextAt(surface, x, ruleY + lw, t, main);
    status = 0;
}

void ChooseTitleColours(Colour& main, Colour& shadow) {
    main = kTitleNavy;
    shadow = kTitleGold;
    int32_t r, g, b;
    SplitColour(GetPixel(tile, 1, 1), r, g, b);
    if ((r + g + b) / 3.0 < 125) {
        main = kTitleGold;
        shadow = kTitleNavy;
    }
}

void SplitColour(Colour colour, int32_t& red, int32_t& green, int32_t& blue) {
    const int32_t c = int32_t(colour);
    blue = c / 65536;
    green = (c - blue * 65536) / 256;
    red = c - blue * 65536 - green * 256;
}

void ApplyFont(Surface& surface, const QString& name, bool bold, int16_t& status) {
    status = 0;
    if (SetFont(surface, name, surface.FontSize, bold)) return;
    // The weight asked for holds for the fallbacks too: a missing title font must not leave
    // the title in whatever weight the surface last had (the show window's bold label font).
    if (SetFont(surface, QStringLiteral("Arial"), surface.FontSize, bold)) return;
    if (SetFont(surface, QStringLiteral("MS Sans Serif"), surface.FontSize, bold)) return;
    status = 1;
}

void DrawShadowText(Surface& surface, const QString& fontName, double size, double x, double y,
                    int16_t alignment, const QString& text, int32_t& nextY, Colour main,
                    Colour shadow, int16_t& status) {
    ApplyFont(surface, fontName, false, status);
    if (status == 1) return;
    SetFontSize(surface, size);
    const int32_t tw = RoundHalfEven(TextWidth(surface, text));
    const int32_t left = RoundHalfEven(x - tw * alignment / 2.0);
    TextAt(surface, left + 1, y + 1, text, shadow);
    TextAt(surface, left, y, text, main);
    nextY = RoundHalfEven(surface.CurrentY);
    status = 0;
}
