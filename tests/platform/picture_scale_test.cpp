// SPDX-License-Identifier: MIT
// Smooth resampling of background pictures: the area average when shrinking, bilinear
// when enlarging, only the visible part drawn; and the calm colour of bands.
#include "platform/picture_scale.h"
#include "platform/surface.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A one-row picture of the given grey values.
Surface Row(const std::vector<int>& greys) {
    Surface s;
    CreateSurface(s, int(greys.size()), 1);
    for (size_t i = 0; i < greys.size(); ++i) SetPixel(s, int(i), 0, RGB(greys[i], greys[i], greys[i]));
    return s;
}

std::vector<int> Greys(const Surface& s) {
    std::vector<int> out;
    for (int x = 0; x < Width(s); ++x) out.push_back(RedOf(GetPixel(s, x, 0)));
    return out;
}

TEST(DrawPictureSmooth, AveragesWhenShrinkingAndBlendsWhenEnlarging) {
    struct Case { std::vector<int> source; int left, width, target; std::vector<int> drawn; };
    const Case cases[] = {
        {{0, 255, 0, 255}, 0, 2, 2, {128, 128}},                 // half: each pair's average
        {{0, 90, 180}, 0, 1, 1, {90}},                           // a third: the three's average
        {{0, 30, 60, 90, 120, 150}, 0, 4, 4, {10, 50, 100, 140}},  // 1.5: a pixel and a half each
        {{0, 255}, 0, 4, 4, {0, 64, 191, 255}},                  // double: bilinear, edges held
        {{0, 255}, -2, 4, 2, {191, 255}},                        // cut at the left: the rest
        {{100}, 0, 3, 3, {100, 100, 100}},
    };
    for (const Case& c : cases) {
        Surface target;
        CreateSurface(target, c.target, 1);
        DrawPictureSmooth(target, QRect(c.left, 0, c.width, 1), Row(c.source));
        EXPECT_EQ(Greys(target), c.drawn) << c.source.size() << " to " << c.width;
    }
}

TEST(CalmEdgeColour, IsADarkVersionOfACalmEdgeAndTheNeutralBesideABusyOne) {
    Surface calm;
    calm.BackColor = RGB(255, 0, 255);  // even a key colour's edge makes a dark band
    CreateSurface(calm, 40, 30);
    const Colour c = CalmEdgeColour(calm, Qt::Horizontal);
    EXPECT_LT(RedOf(c), 120);
    EXPECT_GT(RedOf(c), GreenOf(c));
    Surface busy;
    CreateSurface(busy, 40, 30);
    for (int y = 0; y < 30; ++y) SetPixel(busy, 0, y, y % 2 ? RGB(255, 255, 255) : RGB(0, 0, 0));
    for (int y = 0; y < 30; ++y) SetPixel(busy, 39, y, y % 2 ? RGB(0, 0, 0) : RGB(255, 255, 255));
    EXPECT_EQ(CalmEdgeColour(busy, Qt::Horizontal), kDarkNeutral);
}

}  // namespace
