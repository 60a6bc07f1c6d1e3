// SPDX-License-Identifier: MIT
// The built-in pictures of the route maps: their sizes, their key colour, and enough drawn
// pixels to read at their size.
#include "common/fixtures.h"
#include "platform/show_surfaces.h"
#include "resources/emblems.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <set>

namespace {

struct Picture {
    const char* Name;
    Surface* Pic;
    int W, H;
};

std::vector<Picture> AllPictures() {
    return {{"SmallLogo0", &SmallLogo[0], 38, 40},  {"SmallLogo1", &SmallLogo[1], 38, 40},
            {"SmallLogo4", &SmallLogo[4], 19, 50},  {"SmallLogo5", &SmallLogo[5], 19, 50},
            {"SmallLogo7", &SmallLogo[7], 40, 37},  {"SmallLogo8", &SmallLogo[8], 48, 47},
            {"SmallLogo9", &SmallLogo[9], 66, 64},  {"SmallLogo10", &SmallLogo[10], 64, 63},
            {"PWindrose0", &PWindrose[0], 67, 67}, {"PWindrose1", &PWindrose[1], 67, 67}};
}

double DrawnShare(const Surface& s, std::set<Colour>* colours = nullptr) {
    int drawn = 0;
    for (int y = 0; y < Height(s); ++y)
        for (int x = 0; x < Width(s); ++x) {
            const Colour c = GetPixel(s, x, y);
            if (c == kEmblemKeyColour) continue;
            ++drawn;
            if (colours) colours->insert(c);
        }
    return double(drawn) / (Width(s) * Height(s));
}

TEST(Emblems, ExactSizesOnTheKeyColour) {
    LoadEmblemPictures();
    for (const Picture& p : AllPictures()) {
        SCOPED_TRACE(p.Name);
        EXPECT_EQ(Width(*p.Pic), p.W);
        EXPECT_EQ(Height(*p.Pic), p.H);
        EXPECT_EQ(p.Pic->Pixels.format(), QImage::Format_RGB32);
        // The key colour is read from the top-left pixel: all four corners carry it.
        EXPECT_EQ(GetPixel(*p.Pic, 0, 0), kEmblemKeyColour);
        EXPECT_EQ(GetPixel(*p.Pic, p.W - 1, 0), kEmblemKeyColour);
        EXPECT_EQ(GetPixel(*p.Pic, 0, p.H - 1), kEmblemKeyColour);
        EXPECT_EQ(GetPixel(*p.Pic, p.W - 1, p.H - 1), kEmblemKeyColour);
        // A real picture, not a blot: a good part of the box is drawn, in several colours,
        // and the centre is solid.
        std::set<Colour> colours;
        const double share = DrawnShare(*p.Pic, &colours);
        EXPECT_GT(share, 0.25);
        EXPECT_LT(share, 0.95);
        EXPECT_GE(colours.size(), 4u);
        EXPECT_NE(GetPixel(*p.Pic, p.W / 2, p.H / 2), kEmblemKeyColour);
    }
}

TEST(Emblems, TwoColouringsDiffer) {
    LoadEmblemPictures();
    auto differing = [](const Surface& a, const Surface& b) {
        int n = 0;
        for (int y = 0; y < Height(a); ++y)
            for (int x = 0; x < Width(a); ++x) n += GetPixel(a, x, y) != GetPixel(b, x, y);
        return double(n) / (Width(a) * Height(a));
    };
    EXPECT_GT(differing(SmallLogo[0], SmallLogo[1]), 0.3);
    EXPECT_GT(differing(SmallLogo[4], SmallLogo[5]), 0.3);
    EXPECT_GT(differing(PWindrose[0], PWindrose[1]), 0.2);
}

// Writes every picture eight times enlarged on a grey board, for looking at.
TEST(Emblems, ContactSheet) {
    LoadEmblemPictures();
    const QString dir = QString(VO_BINARY_DIR) + "/screenshots";
    QDir().mkpath(dir);
    const int scale = 8;
    QImage sheet(11 * 70 * scale / 2, 2 * 70 * scale, QImage::Format_RGB32);
    sheet.fill(QColor(96, 110, 120));
    QPainter p(&sheet);
    int x = 8;
    int row = 0;
    for (const Picture& pic : AllPictures()) {
        QImage img = pic.Pic->Pixels.copy();
        for (int yy = 0; yy < img.height(); ++yy)
            for (int xx = 0; xx < img.width(); ++xx)
                if (ColourFromPixel(img.pixel(xx, yy)) == kEmblemKeyColour) img.setPixel(xx, yy, 0xFF607078);
        if (x + pic.W * scale > sheet.width()) {
            x = 8;
            ++row;
        }
        p.drawImage(QRect(x, 8 + row * 70 * scale, pic.W * scale, pic.H * scale), img);
        p.drawImage(QPoint(x, 8 + row * 70 * scale + pic.H * scale + 8), img);
        x += pic.W * scale + 16;
    }
    p.end();
    EXPECT_TRUE(sheet.save(dir + "/emblems.png"));
}

}  // namespace
