#include "media/packed.h"

#include "media/paths.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "settings/settings.h"

#include <mspack.h>

#include <cstdlib>
#include <cstring>

QString TempFileName;

namespace {

// libmspack reads and writes through an mspack_system; this one works on byte arrays, so
// the expansion touches no file itself and the platform layer does all file access. The
// "file name" handed to libmspack is the address of a MemoryFile.
struct MemoryFile {
    const QByteArray* input = nullptr;  // set for the packed data
    QByteArray* output = nullptr;       // set for the expanded data
    qint64 position = 0;
};

mspack_file* MemOpen(mspack_system*, const char* name, int mode) {
    auto* f = reinterpret_cast<MemoryFile*>(const_cast<char*>(name));
    if (mode == MSPACK_SYS_OPEN_READ) {
        if (!f->input) return nullptr;
    } else if (mode == MSPACK_SYS_OPEN_WRITE) {
        if (!f->output) return nullptr;
        f->output->clear();
    } else {
        return nullptr;
    }
    f->position = 0;
    return reinterpret_cast<mspack_file*>(f);
}

void MemClose(mspack_file*) {}

int MemRead(mspack_file* file, void* buffer, int bytes) {
    auto* f = reinterpret_cast<MemoryFile*>(file);
    if (!f->input || bytes < 0) return -1;
    const qint64 left = f->input->size() - f->position;
    const int n = int(std::min<qint64>(bytes, std::max<qint64>(left, 0)));
    if (n > 0) std::memcpy(buffer, f->input->constData() + f->position, size_t(n));
    f->position += n;
    return n;
}

int MemWrite(mspack_file* file, void* buffer, int bytes) {
    auto* f = reinterpret_cast<MemoryFile*>(file);
    if (!f->output || bytes < 0) return -1;
    f->output->append(static_cast<const char*>(buffer), bytes);
    return bytes;
}

int MemSeek(mspack_file* file, off_t offset, int mode) {
    auto* f = reinterpret_cast<MemoryFile*>(file);
    const qint64 size = f->input ? f->input->size() : f->output->size();
    qint64 base = mode == MSPACK_SYS_SEEK_START ? 0 : mode == MSPACK_SYS_SEEK_CUR ? f->position : size;
    const qint64 target = base + qint64(offset);
    if (target < 0 || target > size) return -1;
    f->position = target;
    return 0;
}

off_t MemTell(mspack_file* file) { return off_t(reinterpret_cast<MemoryFile*>(file)->position); }
void MemMessage(mspack_file*, const char*, ...) {}
void* MemAlloc(mspack_system*, size_t bytes) { return std::malloc(bytes); }
void MemFree(void* p) { std::free(p); }
void MemCopy(void* src, void* dest, size_t bytes) { std::memcpy(dest, src, bytes); }

mspack_system MemorySystem = {MemOpen,  MemClose,   MemRead,  MemWrite, MemSeek, MemTell,
                              MemMessage, MemAlloc, MemFree, MemCopy,  nullptr};

// Expands the packed source file into dest. False when the source cannot be read, the
// data is damaged, or dest cannot be written.
bool ExpandPackedFile(const QString& source, const QString& dest) {
    QByteArray packed, plain;
    if (!ReadWholeFile(ResolvePath(source), packed)) return false;
    if (!ExpandPacked(packed, plain)) return false;
    return WriteWholeFile(dest, plain);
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

bool ExpandPacked(const QByteArray& packed, QByteArray& out) {
    int selftest = 0;
    MSPACK_SYS_SELFTEST(selftest);
    if (selftest != MSPACK_ERR_OK) return false;
    msszdd_decompressor* szdd = mspack_create_szdd_decompressor(&MemorySystem);
    if (!szdd) return false;
    MemoryFile in, result;
    in.input = &packed;
    QByteArray expanded;
    result.output = &expanded;
    bool ok = false;
    msszddd_header* header = szdd->open(szdd, reinterpret_cast<const char*>(&in));
    if (!header) {
        // Not packed at all: the file is used as it is.
        if (szdd->last_error(szdd) == MSPACK_ERR_SIGNATURE) {
            out = packed;
            ok = true;
        }
    } else {
        // The decoder stops quietly where the data ends, so a cut-off file shows only as
        // output shorter than the length its header declares.
        if (szdd->extract(szdd, header, reinterpret_cast<const char*>(&result)) == MSPACK_ERR_OK &&
            header->length >= 0 && expanded.size() >= qint64(header->length)) {
            expanded.truncate(qsizetype(header->length));
            out = std::move(expanded);
            ok = true;
        }
        szdd->close(szdd, header);
    }
    mspack_destroy_szdd_decompressor(szdd);
    return ok;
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
    path = JoinFolder(folder) + name;
    if (name.endsWith(QLatin1Char('_'))) {
        const QString tempFolder = JoinFolder(Settings.TempFolder);
        bool ready = !TempFileName.isEmpty() && !tempFolder.isEmpty();
        QString source = path;
        if (name.size() > 3) {
            source = tempFolder + kPackedCopyName;
            ready = ready && CopyFileOver(ResolvePath(path), source);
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
    LoadPicture(target, ResolvePath(path));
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
    QByteArray bytes;
    if (!ReadWholeFile(ResolvePath(path), bytes) || bytes.size() < 6) return;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qint64 at = qint64(b[2]) | qint64(b[3]) << 8 | qint64(b[4]) << 16 | qint64(b[5]) << 24;
    if (qint64(bytes.size()) - at < 64) return;
    code = DecodeWindows1252(bytes.mid(qsizetype(at) + 1, 12));
    title = TrimBlanks(DecodeWindows1252(bytes.mid(qsizetype(at) + 13, 51)));
}

void DeleteFiles(const QString& pattern) { DeleteMatchingFiles(pattern); }
