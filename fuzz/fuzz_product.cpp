// SPDX-License-Identifier: MIT
// The readers of the product data file "orvane.dat" on arbitrary contents: the loader,
// airline names, data cards for every model code, the slogan rotation, the model captions
// the Europe test of an airline's base, and the map annotations drawn from the records
// (routes, networks, operators, support sites, the region compass) on a small map. The
// readers read the input from memory (MemoryFiles), not from a file.
#include "support.h"

#include "platform/files.h"
#include "platform/show_surfaces.h"
#include "product/captions.h"
#include "product/content.h"
#include "product/data_file.h"
#include "resources/builtin_pictures.h"
#include "resources/emblems.h"
#include "scene/annotations.h"
#include "scene/world_scene.h"
#include "settings/settings.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSetUp();
    Settings.AircraftFolder = FuzzFolder();
    Settings.SecondAcPath.clear();
    // The file stands on the disk once, for the loader to find; what every reader reads of
    // it is the input, from memory.
    static const QString file = FuzzWrite(QStringLiteral("orvane.dat"), QByteArray("#\n"));
    MemoryFiles.insert(file, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));

    LoadProductData();
    FuzzCheck(!ProductData.Path.isEmpty(), "the data file is found");
    FuzzCheck(ProductData.FactLineCount >= 1 && ProductData.FactLineCount <= kMaxFactLines,
              "fact lines are counted within their table");

    QStringList lines;
    FuzzCheck(ReadDataFileLines(ProductData.Path, lines), "the data file reads");
    // Each reader reads the whole file again, as the program does: one input asks the
    // caption of one model and one other reader, chosen by its own bytes, so that a run
    // goes through many inputs a second and still reaches every code, every model, every
    // reader and every drawing over the corpus.
    const uint8_t pick = size > 0 ? data[size / 2] : 0;
    const uint8_t pickReader = size > 0 ? data[size / 3] : 0;
    QStringList codes = {QStringLiteral("QHX"), QString(), QStringLiteral("ab")};
    for (qsizetype i = 0; i < lines.size() && i < 2; ++i) codes << lines[i].left(3);
    const CardCodeRow& row = CardCodeTable[pick % kCardCodeRowCount];
    const QString model = QString::fromLatin1(row.ModelCode);
    int16_t family = -1;
    (void)ModelCaption(model, family);
    FuzzCheck(family >= 0 && family <= 7, "a model's family is 0..7");
    switch (pickReader % 3) {
        case 0: {
            const QString& asked = codes[(pickReader / 3) % codes.size()];
            (void)AirlineName(asked);
            (void)AirlineBasedInEurope(ProductData.Path, asked + QStringLiteral("V20UR.AXB"));
            for (int first = -1; first <= 30; first += 7) (void)RecordColumns(lines.value(0), first, 7);
            break;
        }
        case 1: (void)DataCardText(pickReader & 0x80 ? QStringLiteral("???") : model, pick & 1); break;
        default: (void)NextSlogan(); break;
    }

    // The drawings are slow beside the readers (one costs as much as twenty inputs that
    // only read): one input in 128 draws the annotations of one airline code, the maker's
    // or the first line's.
    if ((pick >> 1) % 32 != 0 || (pickReader & 0x60) != 0) return 0;
    static const bool pictures = [] {
        LoadBuiltInPictures();
        LoadEmblemPictures();
        CreateSurface(Display, 120, 80);
        DisplayWidth = 120;
        DisplayHeight = 80;
        return true;
    }();
    (void)pictures;
    Surface map;
    CreateSurface(map, 120, 60);
    MapFrame = MapFrameRecord();
    ApplyMapBounds(size & 1 ? QStringLiteral("*90,180,-180,360,0") : QStringLiteral("70,40,-20,60,0"), MapFrame);
    MapFrame.HeightPixels = 60;
    QString caption;
    const QString code = pick & 0x80 ? codes.value(3, codes[0]) : codes[0];
    const QString entry = code + QStringLiteral("V20UR.AXB");
    DrawRouteToBase(map, code, entry);
    QString drawnModel = entry.mid(3, 3);
    DrawRouteNetwork(map, drawnModel, caption);
    DrawOperatorMap(map, drawnModel, caption);
    AnnotateMap(map, entry, caption);
    int32_t x = 0, y = 0;
    DrawRegionCompass(code.left(2), x, y);
    DrawSupportSites(map, caption);
    return 0;
}
