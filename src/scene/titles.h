// SPDX-License-Identifier: MIT
// Titles and on-screen text: the scene's title under a rule in the lower right of the scene
// surface (or the framed window's caption), the colour pair of the splash text, fonts with
// their fallbacks, and single lines of shadowed text.
#pragma once
#include "platform/colour.h"

#include <QString>
#include <cstdint>

struct Surface;

// The two title colours.
constexpr Colour kTitleNavy = RGB(0, 0, 128);
constexpr Colour kTitleGold = RGB(255, 220, 63);

// In the framed window the scene's title goes into the caption instead of the picture: the
// sequencer puts this text there after each transition.
extern QString FramedCaption;

// Draws text as the scene's title on surface (the scene surface): one line ending at 95 % of
// the width (starting no further right than 85 %), under a rule that runs to the right
// edge, both with a shadow lw pixels down and right (lw 1 on displays up to 1000 pixels
// wide, else 2). A "#" from the third character on cuts the title before it. ruleY receives
// the rule's row. status is 1 when no font could be set (nothing is drawn), else 0. In the
// framed window nothing is drawn: FramedCaption becomes the title and two blanks.
void DrawTitle(Surface& surface, int32_t& ruleY, const QString& text, Colour main, Colour shadow,
               int16_t& status);

// Two colours that stand out against the tile picture: gold on navy over a dark tile
// (pixel (1, 1) darker than 125 on average), navy on gold otherwise.
void ChooseTitleColours(Colour& main, Colour& shadow);

// The components of a colour taken as a signed 32-bit value, by whole-number division: an
// invalid colour such as the all-ones value of a failed pixel read gives red -1.
void SplitColour(Colour colour, int32_t& red, int32_t& green, int32_t& blue);

// Sets the surface's font name and bold flag; when that fails "Arial", then "MS Sans Serif"
// (a fallback keeps the bold flag the surface had). status 1 when none could be set.
void ApplyFont(Surface& surface, const QString& name, bool bold, int16_t& status);

// One line of text with a one-pixel shadow (down and right) in the font name at size points.
// alignment 0 puts its left edge at x, 1 centres it on x, 2 puts its right edge at x.
// nextY receives the row of the line below. status as for ApplyFont; with status 1 nothing
// is drawn and nextY is left as it was.
void DrawShadowText(Surface& surface, const QString& fontName, double size, double x, double y,
                    int16_t alignment, const QString& text, int32_t& nextY, Colour main,
                    Colour shadow, int16_t& status);
