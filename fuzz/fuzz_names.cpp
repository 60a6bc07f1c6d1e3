// SPDX-License-Identifier: MIT
// File names that carry codes and the texts in them: the media name rules, wildcard
// filters, path splitting, the title of a JPEG name, and the bounds text of a map (in a
// ".JMP" name after "#", or as the title of a bitmap map) with the map rotation.
// The codes of cockpit names (the sky band after "#", the family and caption), the model
// name of an aircraft name's type field, and the choice of a list entry by codes.
// Input: a file name, then (after a byte 0) a filter list or codes.
#include "support.h"

#include "core/paths.h"
#include "media/catalogue.h"
#include "media/packed.h"
#include "platform/files.h"
#include "scene/choosers.h"
#include "scene/cockpit.h"
#include "scene/sprites.h"
#include "scene/world_scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSetUp();
    const QStringList texts = FuzzTexts(data, size, '\0');
    const QString name = texts.value(0);
    const QString patterns = texts.value(1);

    const QString listed = NormaliseMediaName(name);
    FuzzCheck(listed.size() == name.size() || name.toUpper().size() != name.size(),
              "listing keeps the name's length");
    (void)WildcardMatch(name, patterns);
    (void)WildcardMatch(listed, patterns);
    FuzzCheck(WildcardMatch(name, QStringLiteral("*")), "\"*\" matches every name");

    QString folder, base, extension;
    SplitPath(name, folder, base, extension);
    FuzzCheck(folder.size() + base.size() + extension.size() <= name.size() + 1, "the parts fit the path");

    QString code, title;
    ReadMediaTitle(QStringLiteral("/nonexistent/") + name + QStringLiteral(".JPG"), code, title);
    FuzzCheck(code.size() <= 2, "a JPEG name's code has at most two characters");

    for (const QString& bounds : {JpegMapBounds(name), name, patterns}) {
        MapFrameRecord frame;
        ApplyMapBounds(bounds, frame);
        FuzzCheck(frame.LatSpan != 0 && frame.LonSpan != 0, "a map frame never has a span of 0");
    }

    QStringList maps = listed.split(QLatin1Char('.'));
    const bool europe = (size & 1) != 0;
    for (int round = 0; round < 3; ++round) {
        const int position = ChooseMapPosition(maps, europe);
        FuzzCheck(position >= 0 && position <= maps.size(), "the chosen map is in the list");
        FuzzCheck(maps.isEmpty() || position >= 1, "a map is chosen when there are maps");
    }
    int16_t top = 7, bottom = 9;
    if (!BandFromCockpitName(name, top, bottom)) FuzzCheck(top == 7 && bottom == 9, "no band leaves the band alone");
    QString caption, codes;
    CockpitCaption(name, caption, codes);
    (void)ModelNameFor(name.mid(3, 3));

    // The list entries are the name's parts; codes come from the second text.
    QStringList list = listed.split(QLatin1Char(' '));
    list.prepend(QString());
    const auto count = int16_t(std::min<qsizetype>(list.size() - 1, 200));
    for (int16_t mode = 1; mode <= 2; ++mode) {
        std::vector<int16_t> shown(size_t(count) + 1, 0);
        QString wanted = patterns;
        int16_t chosen = -1;
        ChooseByAssociation(mode, wanted, chosen, count, list, shown);
        FuzzCheck(count == 0 ? chosen == -1 : chosen >= 1 && chosen <= count, "the choice is in the list");
    }
    return 0;
}
