// SPDX-License-Identifier: MIT
// The contact sheet: one picture beside the pack (FOLDER/contact-sheet.jpg, not a part of
// the pack itself) with every background, sky, map and logo, every cockpit with each sky
// in its windows and every aircraft on its key colour, each read back from the files just
// written and named under its thumbnail. It is there to be looked at.
#include "draw.h"
#include "registry.h"

#include "core/numbers.h"
#include "media/catalogue.h"
#include "media/packed.h"
#include "platform/files.h"
#include "scene/cockpit.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QBuffer>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Builds one large picture of labelled thumbnails. WriteContactSheet collects a list of Thumbs for
// each section, decoding plain files through ReadBack and layering cockpits through
// CockpitWithSky, and Sheet then lays the sections out in a grid and draws them. A failed read
// travels as a null picture rather than an error, so the file still gets its cell, marked
// unreadable. Folder strings are joined straight to file names and so must end in a separator.
constexpr int kCellW = 320, kCellH = 240, kLabelH = 22, kColumns = 6, kGap = 10;

struct Thumb {
    QImage picture;  // shrunk to the cell
    QString label;
    QSize size;      // the picture's own size
};

// A picture file of the pack, packed copies expanded first.
QImage ReadBack(const QString& path) {
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes)) return {};
    // The trailing underscore of the name, not the content, decides whether the bytes are
    // expanded.
    if (path.endsWith('_')) {
        QByteArray plain;
        if (!ExpandPacked(bytes, plain)) return {};
        bytes = plain;
    }
    // The buffer only points at bytes, which must stay alive and unchanged until read() is done.
    // With no file name to go by, the reader detects the format from the content.
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

// The cockpit's sky band in picture rows, read as the show reads it.
void CockpitBand(const QString& path, const QImage& picture, int& top, int& bottom) {
    const QString name = QFileInfo(path).fileName();
    top = 0;
    bottom = picture.height();
    if (name.toUpper().endsWith(".JCP")) {
        // DECK#120-360.JCP has its marks at 4, 8 and 12, giving rows 120 to 360. If a mark is
        // absent or out of order, the band stays the full height.
        const qsizetype hash = name.indexOf('#'), dash = name.indexOf('-', hash + 1), dot = name.indexOf('.', dash + 1);
        if (hash >= 0 && dash > hash && dot > dash) {
            top = RoundHalfEven(ReadNumber(name.mid(hash + 1, dash - hash - 1)));
            bottom = RoundHalfEven(ReadNumber(name.mid(dash + 1, dot - dash - 1)));
        }
        return;
    }
    QString code, title;
    ReadMediaTitle(path, code, title);
    // The band is widened by two rows at either end: title fields reading 100 and 300 give 98 and
    // 302. The result can lie outside the picture, so the caller clamps it.
    top = RoundHalfEven(ReadNumber(title.left(4)) - 2);
    bottom = RoundHalfEven(ReadNumber(title.mid(8, 4)) + 2);
}

// The cockpit with the sky in its band under the frame: the bitmap's key colour, or the
// companion's magenta, lets the sky through. A "##" cockpit is its own sky.
QImage CockpitWithSky(const QString& path, const QString& skyPath) {
    QImage deck = ReadBack(path);
    if (deck.isNull()) return {};
    // Mask of the deck's size, nonzero where sky may show. Test it against zero only: setPixel
    // takes 255 as an RGB value, a blue, and stores a darker grey.
    QImage glass(deck.size(), QImage::Format_Grayscale8);
    glass.fill(0);
    if (path.toUpper().endsWith(".JCP")) {
        // Scaled to the deck so both share coordinates, and without smoothing, which would blend
        // the window colour at its edges and break the exact match below.
        const QImage companion = ReadBack(path.chopped(3) + "gif").scaled(deck.size());
        const QRgb window = qRgb(RedOf(kCockpitWindowColour), GreenOf(kCockpitWindowColour), BlueOf(kCockpitWindowColour));
        for (int y = 0; y < deck.height(); ++y)
            for (int x = 0; x < deck.width(); ++x) {
                // Window colour opens the glass, white keeps the deck's own pixel, and any other
                // colour is painted over the deck.
                const QRgb c = companion.pixel(x, y) | 0xFF000000u;
                if (c == window) glass.setPixel(x, y, 255);
                else if (c != 0xFFFFFFFFu) deck.setPixel(x, y, c);
            }
        if (path.contains("##")) return deck;
    } else {
        const QRgb key = deck.pixel(0, 0);
        for (int y = 0; y < deck.height(); ++y)
            for (int x = 0; x < deck.width(); ++x)
                if (deck.pixel(x, y) == key) glass.setPixel(x, y, 255);
    }
    int top = 0, bottom = 0;
    CockpitBand(path, deck, top, bottom);
    // Top is clamped first because it is the lower limit for bottom. An inverted band thus becomes
    // empty and the deck is returned without sky.
    top = std::clamp(top, 0, deck.height());
    bottom = std::clamp(bottom, top, deck.height());
    const QImage sky = ReadBack(skyPath);
    if (sky.isNull() || bottom <= top) return deck;
    // A sky file fills the band whole; a sky picture gives the band's share of its height.
    const bool whole = QFileInfo(skyPath).suffix().toUpper().startsWith("SK");
    // With a deck 480 high, a band of 240 rows and a sky picture 600 high, the top 300 rows are
    // used. At least one row is kept so that there is something to scale.
    const int strip = whole ? sky.height() : std::max(1, sky.height() * (bottom - top) / deck.height());
    const QImage band = sky.copy(0, 0, sky.width(), strip).scaled(deck.width(), bottom - top);
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < deck.width(); ++x)
            if (qGray(glass.pixel(x, y)) != 0) deck.setPixel(x, y, band.pixel(x, y - top));
    return deck;
}

// A thumbnail to be made: what it shows and how to read or compose it.
struct Job {
    std::vector<Thumb>* into;
    QString label;
    std::function<QImage()> make;
};

void AddFolder(std::vector<Job>& jobs, std::vector<Thumb>& out, const QString& folder, const QString& patterns,
               const QString& except = {}) {
    for (const QString& name : ListFolder(folder, patterns))
        if (except.isEmpty() || !WildcardMatch(name, except))
            jobs.push_back({&out, name, [path = folder + name] { return ReadBack(path); }});
}

QImage Sheet(const std::vector<std::pair<QString, std::vector<Thumb>>>& sections) {
    int rows = 0;
    for (const auto& s : sections) rows += int((s.second.size() + kColumns - 1) / kColumns);
    const int titleH = 34, rowH = kCellH + kLabelH + kGap;
    const int w = kColumns * (kCellW + kGap) + kGap, h = int(sections.size()) * titleH + rows * rowH + kGap;
    QImage sheet = NewPicture(w, h);
    sheet.fill(QColor(38, 40, 46));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont heading("DejaVu Sans");
    heading.setPixelSize(22);
    heading.setBold(true);
    QFont label("DejaVu Sans");
    label.setPixelSize(13);
    int y = kGap;
    for (const auto& [title, thumbs] : sections) {
        p.setFont(heading);
        p.setPen(QColor(255, 220, 63));
        p.drawText(QRect(kGap, y, w, titleH), Qt::AlignLeft | Qt::AlignVCenter, title);
        y += titleH;
        for (size_t i = 0; i < thumbs.size(); ++i) {
            const int cx = kGap + int(i % kColumns) * (kCellW + kGap), cy = y + int(i / kColumns) * rowH;
            const QImage& pic = thumbs[i].picture;
            p.fillRect(QRect(cx, cy, kCellW, kCellH), QColor(24, 25, 28));
            if (!pic.isNull()) {
                p.drawImage(QPoint(cx + (kCellW - pic.width()) / 2, cy + (kCellH - pic.height()) / 2), pic);
            }
            p.setFont(label);
            p.setPen(pic.isNull() ? QColor(255, 90, 80) : QColor(225, 225, 225));
            const QString text = thumbs[i].label + (pic.isNull() ? QStringLiteral(" (unreadable)")
                                                                 : QStringLiteral("  %1x%2").arg(thumbs[i].size.width()).arg(thumbs[i].size.height()));
            p.drawText(QRect(cx, cy + kCellH, kCellW, kLabelH), Qt::AlignCenter | Qt::TextSingleLine,
                       p.fontMetrics().elidedText(text, Qt::ElideMiddle, kCellW));
        }
        y += int((thumbs.size() + kColumns - 1) / kColumns) * rowH;
    }
    p.end();
    return sheet;
}

void WriteContactSheet(const QString& back, const QString& aircraft) {
    std::vector<Thumb> backgrounds, skies, maps, cockpits, planes;
    std::vector<Job> jobs;
    AddFolder(jobs, backgrounds, back, QStringLiteral("*.bm*;*.jpg"), kSkyPattern);
    AddFolder(jobs, skies, back, kSkyPattern);
    AddFolder(jobs, maps, back, QStringLiteral("*.MAP;*.MA_;*.JMP;*.LGO"));
    for (const QString& name : ListFolder(back, QStringLiteral("*.CP*;*.JCP"))) {
        const QStringList skyNames = name.contains("##") ? QStringList{name} : ListFolder(back, kSkyPattern);
        for (const QString& sky : skyNames)
            jobs.push_back({&cockpits, name == sky ? name : name + " + " + sky,
                            [deck = back + name, window = back + sky] { return CockpitWithSky(deck, window); }});
    }
    AddFolder(jobs, planes, aircraft, QStringLiteral("*.ax*"));
    // Read and composed at once (most are 4K pictures), then placed in their order.
    // Each is shrunk to its cell at once, so the sheet never holds them all at full size.
    std::vector<Thumb> made(jobs.size());
    ParallelFor(int(jobs.size()), [&](int i) {
        const QImage picture = jobs[size_t(i)].make();
        const bool large = picture.width() > kCellW || picture.height() > kCellH;
        made[size_t(i)] = {large ? picture.scaled(kCellW, kCellH, Qt::KeepAspectRatio, Qt::SmoothTransformation) : picture,
                           jobs[size_t(i)].label, picture.size()};
    });
    for (size_t i = 0; i < jobs.size(); ++i) jobs[i].into->push_back(made[i]);
    const QImage sheet = Sheet({{QStringLiteral("Backgrounds"), backgrounds},
                                {QStringLiteral("Skies (also backgrounds where their names say so)"), skies},
                                {QStringLiteral("Maps and logo tiles"), maps},
                                {QStringLiteral("Cockpits with each sky"), cockpits},
                                {QStringLiteral("Aircraft on their key colour"), planes}});
    WriteSample(QDir::cleanPath(back + "..") + "/contact-sheet.jpg", JpegBytes(sheet, 85));
}

}  // namespace

// Named to run after every writer of the pack, whose files it reads back.
REGISTER_SAMPLE_WRITER(zz_contact_sheet, WriteContactSheet);
