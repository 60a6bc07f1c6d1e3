// Files and folders. Linux file systems are case-sensitive and the media conventions are
// not, so every lookup resolves a spelling that does not exist to an entry that matches it
// letter-case-insensitively, folder by folder. Folder texts use "/" and may end with it.
#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <set>
#include <utility>

// The existing path that matches `path` ignoring letter case, or `path` unchanged when
// nothing matches.
QString ResolvePath(const QString& path);
bool IsFolder(const QString& path);
bool IsReadableFile(const QString& path);  // a file (not a folder) that opens for reading
// Names (not paths) of the files in `folder` matching any of the ";"-separated wildcard
// patterns ("*", "?"), case-insensitively, sorted by name ignoring case; no dot-files.
// With includeFolders the sub-folders are listed too (matching the same patterns).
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
    int limit = 0;
    int64_t readInAll = 0;
    QString rootText;
    QList<QByteArray> waitingPaths;  // native paths of the folders still to read
    QStringList waitingPrefixes;     // the relative text in front of their names
    std::set<std::pair<uint64_t, uint64_t>> seen;  // device and inode of every folder read
    bool Complete() const { return waitingPaths.isEmpty(); }
};
void ReadFolderTop(FolderTreeReading& r, const QString& folder, const QString& patterns, bool subfolders, int limit);
void ReadFolderRest(FolderTreeReading& r);
// Deletes every file matching the wildcard file part of `pathPattern`; ignores failures.
void DeleteMatchingFiles(const QString& pathPattern);
bool ReadWholeFile(const QString& path, QByteArray& out);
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
