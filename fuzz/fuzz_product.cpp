// The readers of the product data file "orvane.dat" on arbitrary contents: the loader,
// airline names, data cards for every model code, the slogan rotation, the model captions
// the Europe test of an airline's base, and the map annotations drawn from the records
// (routes, networks, operators, support sites, the region compass) on a small map.
#include "support.h"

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
    FuzzWrite(QStringLiteral("orvane.dat"), data, size);

    LoadProductData();
    FuzzCheck(!ProductData.Path.isEmpty(), "the data file is found");
    FuzzCheck(ProductData.FactLineCount >= 1 && ProductData.FactLineCount <= kMaxFactLines,
              "fact lines are counted within their table");

    QStringList lines;
    FuzzCheck(ReadDataFileLines(ProductData.Path, lines), "the data file reads");
    // Each reader reads the whole file again, as the program does: one input asks a few of
    // them, chosen by its own bytes, so that a run goes through many inputs a second and
    // still reaches every model and every drawing over the corpus.
    const uint8_t pick = size > 0 ? data[size / 2] : 0;
    QStringList codes = {QStringLiteral("QHX"), QString(), QStringLiteral("ab")};
    for (qsizetype i = 0; i < lines.size() && i < 2; ++i) codes << lines[i].left(3);
    for (const QString& code : codes) {
        (void)AirlineName(code);
        (void)AirlineBasedInEurope(ProductData.Path, code + QStringLiteral("V20UR.AXB"));
        for (int first = -1; first <= 30; first += 7) (void)RecordColumns(lines.value(0), first, 7);
    }
    const CardCodeRow& row = CardCodeTable[pick % kCardCodeRowCount];
    const QString model = QString::fromLatin1(row.ModelCode);
    (void)DataCardText(model, pick & 1);
    int16_t family = -1;
    (void)ModelCaption(model, family);
    FuzzCheck(family >= 0 && family <= 7, "a model's family is 0..7");
    (void)DataCardText(QStringLiteral("???"), 0);
    (void)NextSlogan();

    // The drawings are slow beside the readers: one input in 32 draws the annotations
    // of one airline code, the maker's or the first line's.
    if ((pick >> 1) % 32 != 0) return 0;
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
