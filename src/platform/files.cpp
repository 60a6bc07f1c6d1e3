// SPDX-License-Identifier: MIT
// Files and folders on case-sensitive file systems, for media names that are not.
#include "platform/files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <dirent.h>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Exists(const QString& path) { return QFileInfo::exists(path); }

// True when two names differ in letter case only. Upper-casing may lengthen a name ("ß"
// becomes "SS"), which the letter-by-letter comparison never matches; the catalogue lists
// names upper-cased, so those must still find their file.
bool SameIgnoringCase(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0 || a.toUpper() == b.toUpper();
}

// The entry of `folder` (which exists) spelled like `name` ignoring letter case; empty when
// there is none. When several match, the first in case-sensitive order wins, so the answer
// does not depend on the order the file system lists them in.
QString FindEntryIgnoringCase(const QString& folder, const QString& name) {
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                        QDir::Name);
    for (const QString& e : entries)
        if (SameIgnoringCase(e, name)) return e;
    return {};
}

QChar Fold(QChar c) { return c.toCaseFolded(); }

// "*" any run of characters, "?" exactly one; letter case ignored. Iterative with one
// backtrack point, so long names cannot blow up.
bool MatchOne(const QString& name, const QString& pattern) {
    if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*")) return true;
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == QLatin1Char('?') || Fold(pattern[p]) == Fold(name[n]))) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*')) ++p;
    return p == pattern.size();
}

bool MatchesAny(const QString& name, const QStringList& items) {
    if (items.isEmpty()) return true;
    for (const QString& p : items)
        if (MatchOne(name, p)) return true;
    return false;
}

// Sorts names ignoring letter case (names equal that way in code order), each name
// case-folded once for its key instead of on every comparison.
void SortIgnoringCase(QStringList& names) {
    std::vector<std::pair<QString, qsizetype>> keys;
    keys.reserve(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) keys.emplace_back(names[i].toCaseFolded(), i);
    std::sort(keys.begin(), keys.end(), [&names](const auto& a, const auto& b) {
        const int c = a.first.compare(b.first);
        return c != 0 ? c < 0 : names[a.second] < names[b.second];
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const auto& k : keys) sorted.append(std::move(names[k.second]));
    names = std::move(sorted);
}

// Folder part (with its closing "/", or empty) and file part of a path.
void SplitFolderAndName(const QString& path, QString& folder, QString& name) {
    qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    folder = slash < 0 ? QString() : path.left(slash + 1);
    name = slash < 0 ? path : path.mid(slash + 1);
}

// The path to write to: the existing spelling when there is one, else the resolved folder
// with the name as given (so a new file lands beside its case-different siblings).
QString PathForWriting(const QString& path) {
    QString resolved = ResolvePath(path);
    if (Exists(resolved)) return resolved;
    QString folder, name;
    SplitFolderAndName(path, folder, name);
    return folder.isEmpty() ? path : ResolvePath(folder) + name;
}

// Windows-1252 code points of the bytes 0x80..0x9F. The five bytes the code page leaves
// undefined map to the C1 controls of the same value, as the Windows converter does, so
// decoding and encoding round-trip every byte.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Names that are not valid UTF-8 come out of QFile::decodeName with replacement characters,
// which no longer name the file. The listing keeps the bytes of each such path under the
// text it gave, and resolving that text opens the file by its bytes (O_PATH: no read, no
// lock, nothing that can block) and answers with the descriptor's /proc path, which opens
// the same file. A few descriptors are held at a time, the oldest given back first.
QHash<QString, QByteArray>& UndecodableNames() {
    static QHash<QString, QByteArray> names;
    return names;
}

void RememberUndecodable(const QString& text, const QByteArray& bytes) {
    QHash<QString, QByteArray>& names = UndecodableNames();
    if (names.size() < 65536) names.insert(QDir::cleanPath(text), bytes);
}

QString HeldOpenPath(const QString& path) {
    const QHash<QString, QByteArray>& names = UndecodableNames();
    if (names.isEmpty()) return {};
    const auto it = names.constFind(QDir::cleanPath(path));
    if (it == names.constEnd()) return {};
    static std::array<int, 8> held = {-1, -1, -1, -1, -1, -1, -1, -1};
    static size_t next = 0;
    const int fd = ::open(it->constData(), O_PATH | O_CLOEXEC);
    if (fd < 0) return {};
    if (held[next] >= 0) ::close(held[next]);
    held[next] = fd;
    next = (next + 1) % held.size();
    return QStringLiteral("/proc/self/fd/%1").arg(fd);
}

}  // namespace

QString ResolvePath(const QString& path) {
    if (path.isEmpty() || Exists(path)) return path;
    if (QString held = HeldOpenPath(path); !held.isEmpty()) return held;
    const bool absolute = path.startsWith(QLatin1Char('/'));
    const bool closing = path.endsWith(QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString built = absolute ? QStringLiteral("/") : QString();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QString next = built + part;
        if (part != QLatin1String(".") && part != QLatin1String("..") && !Exists(next)) {
            QString found = FindEntryIgnoringCase(built, part);
            if (found.isEmpty()) return path;
            next = built + found;
        }
        built = next;
        if (i + 1 < parts.size() || closing) built += QLatin1Char('/');
    }
    return built;
}

bool IsFolder(const QString& path) {
    if (path.isEmpty()) return false;
    return QFileInfo(ResolvePath(path)).isDir();
}

bool IsReadableFile(const QString& path) {
    QFile f;
    return OpenOutsideFile(path, f, INT64_MAX);
}

QStringList PatternItems(const QString& patterns) {
    static const QRegularExpression separators(QStringLiteral("[;,\\s]+"));
    return patterns.split(separators, Qt::SkipEmptyParts);
}

bool WildcardMatch(const QString& name, const QString& patterns) {
    // No pattern lists everything, as a file list without one.
    return MatchesAny(name, PatternItems(patterns));
}

bool FolderHasEntries(const QString& folder) {
    if (folder.isEmpty()) return false;
    DIR* dir = ::opendir(QFile::encodeName(ResolvePath(folder)).constData());
    if (!dir) return false;
    bool any = false;
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] != '.') {
            any = true;
            break;
        }
    }
    ::closedir(dir);
    return any;
}

namespace {

// Reads the waiting folders of a tree reading, at most `folders` of them (-1: all).
void ReadWaitingFolders(FolderTreeReading& r, int folders) {
    const int64_t mostInAll = int64_t(r.limit) * 8;
    while (folders != 0 && !r.waitingPaths.isEmpty() && r.files.size() < r.limit && r.readInAll < mostInAll) {
        if (folders > 0) --folders;
        const QByteArray path = r.waitingPaths.takeFirst();
        const QString prefix = r.waitingPrefixes.takeFirst();
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !r.seen.insert({uint64_t(st.st_dev), uint64_t(st.st_ino)}).second) {
            ::close(fd);
            continue;
        }
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            continue;
        }
        int readHere = 0;
        while (readHere < r.limit && r.readInAll < mostInAll && r.files.size() < r.limit) {
            const dirent* e = ::readdir(dir);
            if (!e) break;
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
            ++readHere;
            ++r.readInAll;
            if (e->d_name[0] == '.') continue;  // dot-files and hidden folders
            unsigned char type = e->d_type;
            if (type == DT_LNK || type == DT_UNKNOWN) {
                struct stat target {};
                if (::fstatat(fd, e->d_name, &target, 0) != 0) continue;
                type = S_ISDIR(target.st_mode) ? DT_DIR : S_ISREG(target.st_mode) ? DT_REG : DT_UNKNOWN;
            }
            if (type == DT_DIR) {
                if (r.listFolders && MatchesAny(QFile::decodeName(e->d_name), r.items))
                    r.files.append(prefix + QFile::decodeName(e->d_name));
                if (r.subfolders) {
                    r.waitingPaths.append(path + '/' + e->d_name);
                    r.waitingPrefixes.append(prefix + QFile::decodeName(e->d_name) + u'/');
                }
                continue;
            }
            if (type != DT_REG) continue;  // pipes, sockets, devices are never pictures
            QString name = QFile::decodeName(e->d_name);
            if (!MatchesAny(name, r.items)) continue;
            const QByteArray bytes = path + '/' + e->d_name;
            if (QFile::encodeName(r.rootText + prefix + name) != bytes) RememberUndecodable(r.rootText + prefix + name, bytes);
            r.files.append(prefix + name);
        }
        ::closedir(dir);
    }
    SortIgnoringCase(r.files);
}

}  // namespace

void ReadFolderTop(FolderTreeReading& r, const QString& folder, const QString& patterns, bool subfolders, int limit,
                   bool listFolders) {
    r = FolderTreeReading();
    if (folder.isEmpty() || limit < 1) return;
    r.items = PatternItems(patterns);
    r.subfolders = subfolders;
    r.listFolders = listFolders;
    r.limit = limit;
    r.rootText = ResolvePath(folder);
    QByteArray root = QFile::encodeName(r.rootText);
    while (root.size() > 1 && root.endsWith('/')) root.chop(1);
    if (!r.rootText.endsWith(u'/')) r.rootText += u'/';
    r.waitingPaths.append(root);
    r.waitingPrefixes.append(QString());
    ReadWaitingFolders(r, 1);
}

void ReadFolderRest(FolderTreeReading& r) {
    if (!r.waitingPaths.isEmpty()) ReadWaitingFolders(r, -1);
}

QStringList ListFolderTree(const QString& folder, const QString& patterns, bool subfolders, int limit) {
    FolderTreeReading r;
    ReadFolderTop(r, folder, patterns, subfolders, limit);
    ReadFolderRest(r);
    return std::move(r.files);
}

QStringList ListFolder(const QString& folder, const QString& patterns, bool includeFolders) {
    if (folder.isEmpty()) return {};
    FolderTreeReading r;
    ReadFolderTop(r, folder, patterns, false, kMostFolderEntries, includeFolders);
    return std::move(r.files);
}

void DeleteMatchingFiles(const QString& pathPattern) {
    QString folder, pattern;
    SplitFolderAndName(pathPattern, folder, pattern);
    // Deleting always names its folder: a bare pattern (an unset temporary folder in front
    // of "ScrTmp*.*") must never sweep the current folder of whoever started the program.
    if (pattern.isEmpty() || folder.isEmpty()) return;
    QString dir = ResolvePath(folder);
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    if (!pattern.contains(QLatin1Char('*')) && !pattern.contains(QLatin1Char('?'))) {
        QString target = ResolvePath(dir + pattern);
        if (QFileInfo(target).isFile()) QFile::remove(target);
        return;
    }
    for (const QString& name : ListFolder(dir, pattern)) QFile::remove(dir + name);
}

void SayFileRefused(const QString& path, const QString& why) {
    // A refused picture comes round again with every cycle of the show; once is enough.
    static QSet<QString> said;
    if (said.contains(path)) return;
    said.insert(path);
    std::fprintf(stderr, "vesper-orvane: %s is skipped: %s\n", qPrintable(path), qPrintable(why));
}

bool OpenOutsideFile(const QString& path, QFile& file, int64_t limit) {
    file.close();
    if (path.isEmpty()) return false;
    const QString resolved = ResolvePath(path);
    // O_NONBLOCK: open() of a named pipe returns at once instead of waiting for a writer,
    // and the descriptor is then refused below like anything else that is not a file.
    const int fd = ::open(QFile::encodeName(resolved).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    QString refusal;
    if (::fstat(fd, &st) != 0) {
        refusal = QStringLiteral("it cannot be examined");
    } else if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;  // a folder is simply not a file
    } else if (!S_ISREG(st.st_mode)) {
        refusal = QStringLiteral("it is not a regular file");
    } else if (int64_t(st.st_size) > limit) {
        refusal = QStringLiteral("it holds %1 bytes, more than the %2 such a file may hold")
                      .arg(qint64(st.st_size))
                      .arg(qint64(limit));
    }
    if (!refusal.isEmpty()) {
        ::close(fd);
        SayFileRefused(resolved, refusal);
        return false;
    }
    // Reading a regular file never waits; the flag goes so that nothing later sees it.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool ReadFromFile(QFile& file, int64_t count, QByteArray& out) {
    QByteArray data;
    constexpr int64_t kPiece = int64_t(1) << 20;
    while (int64_t(data.size()) < count) {
        const qsizetype at = data.size();
        data.resize(at + qsizetype(std::min(kPiece, count - int64_t(at))));
        const qint64 n = file.read(data.data() + at, data.size() - at);
        if (n < 0) return false;
        data.resize(at + qsizetype(n));
        if (n == 0) break;  // the file ended sooner (it shrank after it was opened)
    }
    out = std::move(data);
    return true;
}

QHash<QString, QByteArray> MemoryFiles;

bool ReadWholeFile(const QString& path, QByteArray& out, int64_t limit) {
    if (const auto held = MemoryFiles.constFind(path); held != MemoryFiles.constEnd()) {
        if (int64_t(held->size()) > limit) return false;
        out = *held;
        return true;
    }
    QFile f;
    if (!OpenOutsideFile(path, f, limit)) return false;
    // One byte more than the limit shows a file that grew past it after it was opened.
    QByteArray data;
    if (!ReadFromFile(f, std::min<int64_t>(f.size(), limit) + 1, data) || int64_t(data.size()) > limit) return false;
    out = std::move(data);
    return true;
}

bool WriteWholeFile(const QString& path, const QByteArray& data) {
    if (path.isEmpty()) return false;
    // Written beside the target and renamed over it, so a failed write never leaves a
    // truncated file in place of a good one.
    QSaveFile f(PathForWriting(path));
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(data) != data.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool CopyFileOver(const QString& from, const QString& to) {
    QByteArray data;
    if (!ReadWholeFile(from, data)) return false;
    return WriteWholeFile(to, data);
}

bool CreatePrivateFile(const QString& path, QFile& file) {
    file.close();
    const QByteArray native = QFile::encodeName(path);
    ::unlink(native.constData());
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

int64_t FileModifiedMs(const QString& path) {
    if (path.isEmpty()) return -1;
    QFileInfo info(ResolvePath(path));
    if (!info.exists()) return -1;
    return info.lastModified().toMSecsSinceEpoch();
}

int64_t FileSize(const QString& path) {
    if (path.isEmpty()) return -1;
    QFileInfo info(ResolvePath(path));
    if (!info.isFile()) return -1;
    return info.size();
}

QString CurrentFolder() {
    QString p = QDir::currentPath();
    if (!p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
    return p;
}

QString SystemTempFolder() {
    QString p = QDir::tempPath();
    while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
    return p;
}

QString DecodeWindows1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHighTable[b - 0x80]) : QChar(char16_t(b));
    }
    return text;
}

QByteArray EncodeWindows1252(const QString& text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        char b = '?';
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            b = char(c);
        } else {
            for (size_t k = 0; k < kHighTable.size(); ++k)
                if (kHighTable[k] == c) {
                    b = char(0x80 + k);
                    break;
                }
        }
        bytes[i] = b;
    }
    return bytes;
}
