// SPDX-License-Identifier: MIT
#include "core/paths.h"

#include "platform/files.h"

#include <QTime>
#include <algorithm>
#include <cmath>
#include <random>

namespace {

// The folder separator of the platform; Windows also knows "\" and the drive ":".
#ifdef Q_OS_WIN
bool IsSeparator(QChar c) { return c == u'/' || c == u'\\'; }
constexpr bool kDriveColon = true;
#else
bool IsSeparator(QChar c) { return c == u'/'; }
constexpr bool kDriveColon = false;
#endif

std::mt19937& Generator() {
    // Seeded from the time of day on first use unless SeedRandom ran before.
    static std::mt19937 gen(uint32_t(QTime::currentTime().msecsSinceStartOfDay()));
    return gen;
}

}  // namespace

bool FolderExists(const QString& folder) {
    QString f = folder;
    if (f.isEmpty() || !IsSeparator(f.back())) f += u'/';
    // Resolve the spelling without the closing separator (except for the root itself).
    QString bare = f.size() > 1 ? f.left(f.size() - 1) : f;
    QString resolved = ResolvePath(bare);
    if (!IsFolder(resolved)) return false;
    // A folder with nothing in it counts as missing.
    return FolderHasEntries(resolved);
}

bool FileExists(const QString& path) {
    QString p = path;
    if (!p.isEmpty() && IsSeparator(p.back())) p.chop(1);
    if (p.isEmpty()) return false;
    return IsReadableFile(ResolvePath(p));  // folders are not files
}

void SplitPath(const QString& path, QString& folder, QString& baseName, QString& extension) {
    folder.clear();
    baseName.clear();
    extension.clear();
    qsizetype fileStart = 0;
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (IsSeparator(path[i])) {
            folder = path.left(i + 1);
            fileStart = i + 1;
            break;
        }
        if (kDriveColon && path[i] == u':') {
            folder = path.left(i + 1) + u'\\';
            fileStart = i + 1;
            break;
        }
    }
    // A file part without a dot gives neither base name nor extension, so a folder path
    // that ends with its separator gives the folder only.
    qsizetype dot = path.indexOf(u'.', fileStart);
    if (dot < 0) return;
    baseName = path.mid(fileStart, dot - fileStart);
    extension = path.mid(dot);
}

float NextRandom() {
    // 24 random bits make every value of [0, 1) on the single-precision grid equally
    // likely, and 1 itself impossible.
    return float(Generator()() >> 8) * (1.0f / 16777216.0f);
}

void SeedRandom(uint32_t seed) { Generator().seed(seed); }

int16_t RandomInRange(int16_t low, int16_t high) {
    double span = double(high) - double(low) + 1.0;
    double v = std::floor(span * double(NextRandom()) + double(low));
    // Only a reversed range (high < low) can leave [low, high]; keep it within 16 bits.
    return int16_t(std::clamp(v, -32768.0, 32767.0));
}
