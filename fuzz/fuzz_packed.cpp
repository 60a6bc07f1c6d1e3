// SPDX-License-Identifier: MIT
// The SZDD expander on arbitrary bytes, alone and through the whole path of a packed media
// file (copy, expansion into the temporary folder, picture load, trailer).
#include "support.h"

#include "core/paths.h"
#include "media/packed.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "settings/settings.h"

#include <QDir>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSetUp();
    const QByteArray packed(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray out = "untouched";
    const bool szdd = size >= 14 && std::memcmp(data, "SZDD\x88\xF0\x27\x33", 8) == 0;
    if (ExpandPacked(packed, out)) {
        FuzzCheck(out.size() <= kMaxExpandedBytes, "no expansion goes beyond the bound");
        if (szdd) {
            const uint32_t length = uint32_t(data[10]) | uint32_t(data[11]) << 8 |
                                    uint32_t(data[12]) << 16 | uint32_t(data[13]) << 24;
            FuzzCheck(uint64_t(out.size()) == length, "expanded data has the declared length");
        } else if (size >= 8 && std::memcmp(data, "SZ", 2) != 0) {
            FuzzCheck(out == packed, "data that is not packed comes back as it is");
        }
    } else {
        FuzzCheck(out == "untouched", "a failed expansion leaves the output alone");
    }
    // A bound far below what the data gives is kept as well: the expansion stops there.
    const int64_t small = int64_t(size % 4096);
    QByteArray bounded = "untouched";
    if (ExpandPacked(packed, bounded, small))
        FuzzCheck(bounded.size() <= small, "an expansion never goes beyond its bound");
    else
        FuzzCheck(bounded == "untouched", "a refused expansion leaves the output alone");

    // The whole path: Settings.TempFolder holds the two temporary files.
    static const bool ready = [] {
        Settings.TempFolder = FuzzFolder() + QStringLiteral("temp/");
        QDir().mkpath(Settings.TempFolder);
        TempFileName = QStringLiteral("ScrTmpFZ.tmp");
        return true;
    }();
    (void)ready;
    FuzzWrite(QStringLiteral("media/PICTURE.BM_"), packed);
    Surface target;
    CreateSurface(target, 3, 3);
    const QImage before = target.Pixels;
    QString path;
    LoadMediaPicture(FuzzFolder() + QStringLiteral("media"), QStringLiteral("PICTURE.BM_"), target, path);
    FuzzCheck(path == Settings.TempFolder + TempFileName, "the loaded path is the expanded copy");
    if (target.Pixels != before) FuzzCheck(FileExists(path), "a picture that loaded came from the copy");
    QString code, title;
    ReadMediaTitle(path, code, title);
    FuzzCheck(code.size() == 12, "the trailer code has 12 characters");
    return 0;
}
