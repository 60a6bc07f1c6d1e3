// SPDX-License-Identifier: MIT
#include "media/packed.h"

#include "core/paths.h"
#include "platform/end_signals.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/picture_load.h"
#include "platform/surface.h"
#include "settings/settings.h"

#include <mspack.h>

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

QString TempFileName;

namespace {

// The most a packed file may hold: SZDD spends a flag byte on every eight literals at
// worst, behind its 14-byte header, for at most kMaxExpandedBytes of expanded data.
constexpr int64_t kMaxPackedBytes = kMaxExpandedBytes / 8 * 9 + 64;

// A temporary copy that cannot be made safely is skipped; the first one is said on stderr.
void SayOnceUnsafe(const QString& path) {
    static bool said = false;
    if (said) return;
    said = true;
    std::fprintf(stderr, "vesper-orvane: the temporary copy %s cannot be made safely; packed pictures are skipped\n",
                 qPrintable(path));
}

// libmspack reads and writes through an mspack_system; this one reads from a byte array or
// an open file and writes to a byte array or an open file, so that a large packed file is
// streamed through and never held in memory whole. The "file name" handed to libmspack is
// the address of a Stream. The output is held to `cap` bytes: the moment more would come,
// the write fails and the expansion stops.
struct Stream {
    const QByteArray* inBytes = nullptr;  // the packed data, in memory or
    QFile* inFile = nullptr;              // in a file
    QByteArray* outBytes = nullptr;       // the expanded data, in memory or
    QFile* outFile = nullptr;             // in a file
    qint64 position = 0;
    qint64 cap = 0;                       // at most this many bytes are written
    bool interrupted = false;             // an end signal stopped the expansion
    bool Input() const { return inBytes || inFile; }
    qint64 InputSize() const { return inBytes ? inBytes->size() : inFile->size(); }
};

mspack_file* StreamOpen(mspack_system*, const char* name, int mode) {
    auto* f = reinterpret_cast<Stream*>(const_cast<char*>(name));
    if (mode == MSPACK_SYS_OPEN_READ) {
        if (!f->Input()) return nullptr;
        if (f->inFile && !f->inFile->seek(0)) return nullptr;
    } else if (mode == MSPACK_SYS_OPEN_WRITE) {
        if (!f->outBytes && !f->outFile) return nullptr;
        if (f->outBytes) f->outBytes->clear();
    } else {
        return nullptr;
    }
    f->position = 0;
    return reinterpret_cast<mspack_file*>(f);
}

void StreamClose(mspack_file*) {}

int StreamRead(mspack_file* file, void* buffer, int bytes) {
    auto* f = reinterpret_cast<Stream*>(file);
    if (!f->Input() || bytes < 0) return -1;
    qint64 n = 0;
    if (f->inBytes) {
        n = std::clamp<qint64>(f->inBytes->size() - f->position, 0, bytes);
        if (n > 0) std::memcpy(buffer, f->inBytes->constData() + f->position, size_t(n));
    } else {
        n = f->inFile->read(static_cast<char*>(buffer), bytes);
        if (n < 0) return -1;
    }
    f->position += n;
    return int(n);
}

int StreamWrite(mspack_file* file, void* buffer, int bytes) {
    auto* f = reinterpret_cast<Stream*>(file);
    if ((!f->outBytes && !f->outFile) || bytes < 0) return -1;
    if (EndSignalPending()) {
        f->interrupted = true;
        return -1;
    }
    const qint64 take = std::min<qint64>(bytes, f->cap - f->position);
    if (take > 0) {
        if (f->outBytes) f->outBytes->append(static_cast<const char*>(buffer), qsizetype(take));
        else if (f->outFile->write(static_cast<const char*>(buffer), take) != take) return -1;
        f->position += take;
    }
    return take == bytes ? bytes : -1;
}

int StreamSeek(mspack_file* file, off_t offset, int mode) {
    auto* f = reinterpret_cast<Stream*>(file);
    if (!f->Input()) return -1;  // libmspack seeks only in what it reads
    const qint64 size = f->InputSize();
    qint64 base = mode == MSPACK_SYS_SEEK_START ? 0 : mode == MSPACK_SYS_SEEK_CUR ? f->position : size;
    const qint64 target = base + qint64(offset);
    if (target < 0 || target > size) return -1;
    if (f->inFile && !f->inFile->seek(target)) return -1;
    f->position = target;
    return 0;
}

off_t StreamTell(mspack_file* file) { return off_t(reinterpret_cast<Stream*>(file)->position); }
void StreamMessage(mspack_file*, const char*, ...) {}
void* StreamAlloc(mspack_system*, size_t bytes) { return std::malloc(bytes); }
void StreamFree(void* p) { std::free(p); }
void StreamCopy(void* src, void* dest, size_t bytes) { std::memcpy(dest, src, bytes); }

mspack_system StreamSystem = {StreamOpen,    StreamClose, StreamRead, StreamWrite, StreamSeek, StreamTell,
                              StreamMessage, StreamAlloc, StreamFree, StreamCopy,  nullptr};

enum class Expansion { Done, NotPacked, Failed };

// Expands `in` into `out` (both set up by the caller). A file that is not SZDD gives
// NotPacked and nothing is written. The header's length is the whole output: more data
// than it declares is cut there, less is a damaged file, and a length beyond `limit` is
// refused before anything is expanded.
Expansion Expand(Stream& in, Stream& out, qint64 limit) {
    int selftest = 0;
    MSPACK_SYS_SELFTEST(selftest);
    if (selftest != MSPACK_ERR_OK) return Expansion::Failed;
    msszdd_decompressor* szdd = mspack_create_szdd_decompressor(&StreamSystem);
    if (!szdd) return Expansion::Failed;
    Expansion result = Expansion::Failed;
    msszddd_header* header = szdd->open(szdd, reinterpret_cast<const char*>(&in));
    if (!header) {
        if (szdd->last_error(szdd) == MSPACK_ERR_SIGNATURE) result = Expansion::NotPacked;
    } else {
        if (header->length >= 0 && qint64(header->length) <= limit) {
            out.cap = qint64(header->length);
            // The decoder runs to the end of its input: stopping at the cap is the normal
            // end of a file with data behind its declared length, and an end signal
            // stops it wherever it is.
            const int error = szdd->extract(szdd, header, reinterpret_cast<const char*>(&out));
            if (!out.interrupted && (error == MSPACK_ERR_OK || error == MSPACK_ERR_WRITE) && out.position == out.cap)
                result = Expansion::Done;
        }
        szdd->close(szdd, header);
    }
    mspack_destroy_szdd_decompressor(szdd);
    return result;
}

// Copies `from` (at most `limit` bytes long) into a new private file `to`, in pieces, and
// gives up at an end signal.
bool CopyIntoPrivateFile(QFile& from, const QString& to, qint64 limit) {
    QFile target;
    if (from.size() > limit || !from.seek(0) || !CreatePrivateFile(to, target)) return false;
    QByteArray piece(1 << 20, Qt::Uninitialized);
    for (qint64 copied = 0;;) {
        if (EndSignalPending()) return false;
        const qint64 n = from.read(piece.data(), piece.size());
        if (n < 0) return false;
        if (n == 0) return true;
        copied += n;
        if (copied > limit) return false;  // it grew past the limit while it was copied
        if (target.write(piece.constData(), n) != n) return false;
    }
}

// Expands the packed source file into a new private file dest. False when the source
// cannot be read, the data is damaged or too large, or dest cannot be made safely.
bool ExpandPackedFile(const QString& source, const QString& dest) {
    QFile packed;
    if (!OpenOutsideFile(source, packed, kMaxPackedBytes)) return false;
    QFile plain;
    if (!CreatePrivateFile(dest, plain)) {
        SayOnceUnsafe(dest);
        return false;
    }
    Stream in, out;
    in.inFile = &packed;
    out.outFile = &plain;
    const Expansion e = Expand(in, out, kMaxExpandedBytes);
    if (e == Expansion::Done) return plain.flush();
    plain.close();
    // A file that is not packed is used as it is.
    return e == Expansion::NotPacked && CopyIntoPrivateFile(packed, dest, kMaxExpandedBytes);
}

QString TrimBlanks(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == QLatin1Char(' ')) ++a;
    while (b > a && s[b - 1] == QLatin1Char(' ')) --b;
    return s.mid(a, b - a);
}

QString JoinFolder(const QString& folder) {
    return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

}  // namespace

bool ExpandPacked(const QByteArray& packed, QByteArray& out, int64_t limit) {
    Stream in, result;
    in.inBytes = &packed;
    QByteArray expanded;
    result.outBytes = &expanded;
    switch (Expand(in, result, limit)) {
    case Expansion::Done: out = std::move(expanded); return true;
    case Expansion::NotPacked:
        if (packed.size() > limit) return false;
        out = packed;
        return true;
    case Expansion::Failed: break;
    }
    return false;
}

void ResolveListEntry(int16_t kind, const QString& entry, QString& folder, QString& file) {
    if (entry.isEmpty()) {
        folder.clear();
        file.clear();
        return;
    }
    file = entry.left(entry.size() - 1);
    const bool main = entry.back() == QLatin1Char('A');
    if (kind == 1)
        folder = main ? Settings.BackFolder : Settings.SecondBgPath;
    else
        folder = main ? Settings.AircraftFolder : Settings.SecondAcPath;
    folder = JoinFolder(folder);
}

bool LoadMediaPicture(const QString& folder, const QString& name, Surface& target, QString& path) {
    QSize full;
    return LoadMediaPicture(folder, name, target, path, {}, full);
}

bool LoadMediaPicture(const QString& folder, const QString& name, Surface& target, QString& path,
                      const ShownSize& shown, QSize& full) {
    path = JoinFolder(folder) + name;
    if (name.endsWith(QLatin1Char('_'))) {
        const QString tempFolder = JoinFolder(Settings.TempFolder);
        bool ready = !TempFileName.isEmpty() && !tempFolder.isEmpty();
        QString source = path;
        if (ready && name.size() > 3) {
            source = tempFolder + kPackedCopyName;
            QFile original;
            ready = OpenOutsideFile(path, original, kMaxPackedBytes) &&
                    CopyIntoPrivateFile(original, source, kMaxPackedBytes);
        }
        if (!ProcessPendingEvents()) return false;
        const QString expanded = tempFolder + TempFileName;
        const bool ok = ready && ExpandPackedFile(source, expanded);
        if (!ProcessPendingEvents()) return false;
        path = expanded;
        if (!ok) {
            // Whatever an earlier expansion left there is not this picture: neither it nor
            // its trailer may stand in for it.
            if (ready) DeleteMatchingFiles(expanded);
            return true;
        }
    }
    LoadPicture(target, ResolvePath(path), shown, full);
    return true;
}

void ReadMediaTitle(const QString& path, QString& code, QString& title) {
    if (path.toUpper().contains(QLatin1String(".JPG"))) {
        QString folder, base, extension;
        SplitPath(path, folder, base, extension);
        code = base.left(2);
        title = base.mid(2);
        if (title.startsWith(QLatin1Char(' '))) title.clear();
        return;
    }
    code = QString(12, QLatin1Char(' '));
    title.clear();
    // Only the header's size field and the trailer are read, wherever the trailer lies.
    QFile file;
    QByteArray head, trailer;
    if (!OpenOutsideFile(path, file, INT64_MAX) || !ReadFromFile(file, 6, head) || head.size() < 6) return;
    const auto* b = reinterpret_cast<const unsigned char*>(head.constData());
    const qint64 at = qint64(b[2]) | qint64(b[3]) << 8 | qint64(b[4]) << 16 | qint64(b[5]) << 24;
    if (file.size() - at < 64 || !file.seek(at) || !ReadFromFile(file, 64, trailer) || trailer.size() < 64) return;
    code = DecodeWindows1252(trailer.mid(1, 12));
    title = TrimBlanks(DecodeWindows1252(trailer.mid(13, 51)));
}

void DeleteFiles(const QString& pattern) { DeleteMatchingFiles(pattern); }
