// SPDX-License-Identifier: MIT
// Files and folders. Linux file systems are case-sensitive and the media conventions are
// not, so every lookup resolves a spelling that does not exist to an entry that matches it
// letter-case-insensitively, folder by folder. Folder texts use "/" and may end with it.
#pragma once
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <set>
#include <utility>

// The existing path that matches `path` ignoring letter case, or `path` unchanged when
// nothing matches.
QString ResolvePath(const QString& path);
bool IsFolder(const QString& path);
bool IsReadableFile(const QString& path);  // a regular file that opens for reading (as below)
// The most entries one folder is read for (the catalogue's limit of a list): a folder of
// hundreds of thousands of files is read that far and no further.
constexpr int kMostFolderEntries = 32767;
// Names (not paths) of the files in `folder` matching any of the wildcard patterns ("*",
// "?"; see PatternItems), case-insensitively, sorted by name ignoring case; no dot-files.
// With includeFolders the sub-folders are listed too (matching the same patterns). At most
// kMostFolderEntries entries are read.
QStringList ListFolder(const QString& folder, const QString& patterns, bool includeFolders = false);
bool WildcardMatch(const QString& name, const QString& patterns);
// The items of a pattern list: ";", "," and blanks all separate patterns.
QStringList PatternItems(const QString& patterns);
// A folder that holds at least one entry not starting with "." (read up to the first).
bool FolderHasEntries(const QString& folder);

// The files under `folder` matching `patterns` (as ListFolder), as paths relative to it
// ("name.jpg", "2023/July/name.jpg"), sorted by name ignoring case. Each folder is read
// once, entry by entry, with the type the directory gives (a stat only for links and file
// systems that give none). With subfolders the sub-folders follow, breadth first, to any
// depth: links are followed, but no folder is read twice (so a loop of links ends), and
// hidden folders (".name") and those that cannot be read are skipped. Reading is bounded
// while it runs: at most `limit` entries are read from one folder, at most `limit` files
// are kept over the whole tree, and at most 8 * limit entries are read in all; what lies
// beyond is never read. Names that are not valid UTF-8 come decoded as QFile::decodeName
// does.
QStringList ListFolderTree(const QString& folder, const QString& patterns, bool subfolders, int limit);

// ListFolderTree in two steps, so that what needs only the folder itself (the show's logo
// tile, before its first frame) does not wait for the whole tree: ReadFolderTop reads the
// folder itself (files holds its files), ReadFolderRest the sub-folders it found (files
// then holds the whole tree's, as ListFolderTree gives them). Each folder is still read once.
struct FolderTreeReading {
    QStringList files;  // relative paths, sorted ignoring case
    QStringList items;  // the patterns
    bool subfolders = false;
    bool listFolders = false;  // sub-folders' names among the files (ListFolder)
    int limit = 0;
    int64_t readInAll = 0;
    QString rootText;
    QList<QByteArray> waitingPaths;  // native paths of the folders still to read
    QStringList waitingPrefixes;     // the relative text in front of their names
    std::set<std::pair<uint64_t, uint64_t>> seen;  // device and inode of every folder read
    bool Complete() const { return waitingPaths.isEmpty(); }
};
void ReadFolderTop(FolderTreeReading& r, const QString& folder, const QString& patterns, bool subfolders, int limit,
                   bool listFolders = false);
void ReadFolderRest(FolderTreeReading& r);
// Deletes every file matching the wildcard file part of `pathPattern`; ignores failures.
void DeleteMatchingFiles(const QString& pathPattern);

// Files from the user's folders are read only through these. Opening never waits (a named
// pipe or a device is not waited on but refused), only a regular file is kept, as fstat of
// the opened descriptor shows it (a link to one is followed; a file swapped in after any
// earlier check is what the descriptor shows), and a file larger than `limit` bytes is
// refused before anything is read. A refusal is said once per path on stderr, and the
// caller skips the file as if it were damaged; a missing file or a folder is not said.
bool OpenOutsideFile(const QString& path, QFile& file, int64_t limit);
// Says on stderr, once per path, that the file at `path` is skipped and why.
void SayFileRefused(const QString& path, const QString& why);
// The most a text file of the show may hold: the product data, the location file, the
// settings store. Real ones are a few kilobytes; a hand-edited store may hold megabytes.
constexpr int64_t kMaxTextFileBytes = int64_t(8) << 20;
// At most `count` bytes from the current position of `file`, read in pieces so that a file
// that grows while it is read cannot make the buffer larger than asked for.
bool ReadFromFile(QFile& file, int64_t count, QByteArray& out);
// Contents that ReadWholeFile gives for these paths (exactly as spelled) in place of the
// file's, without opening it: the fuzz targets hand their input to every reader of a file
// this way, many times an input. Empty in the program, and every read goes to the file.
extern QHash<QString, QByteArray> MemoryFiles;
// The whole of an outside file of at most `limit` bytes; `out` is untouched on failure.
bool ReadWholeFile(const QString& path, QByteArray& out, int64_t limit = kMaxTextFileBytes);
bool WriteWholeFile(const QString& path, const QByteArray& data);
bool CopyFileOver(const QString& from, const QString& to);  // replaces `to`
// Opens `file` on a new file at `path` made exclusively, mode 0600: whatever stands at that
// name is removed first (a symbolic link itself, never what it points to), and the file is
// never opened through a link. False when it cannot be made so; `file` is then closed.
bool CreatePrivateFile(const QString& path, QFile& file);
int64_t FileModifiedMs(const QString& path);  // ms since the epoch, -1 when missing
int64_t FileSize(const QString& path);        // -1 when missing
QString CurrentFolder();                       // with a closing "/"
QString SystemTempFolder();                    // without a closing "/"

QString DecodeWindows1252(const QByteArray& bytes);
QByteArray EncodeWindows1252(const QString& text);  // unmappable characters become '?'
