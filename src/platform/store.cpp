// SPDX-License-Identifier: MIT
#include "platform/store.h"

#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QHash>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

MemoryStoreRecord MemoryStore;

namespace {

// The text of a key in the memory store, or nullptr; found without making a string, as a
// record's load asks for some forty keys.
const QString* MemoryText(const QString& application, const QString& section, const QString& key) {
    const auto a = MemoryStore.Texts.constFind(application);
    if (a == MemoryStore.Texts.constEnd()) return nullptr;
    const auto s = a->constFind(section);
    if (s == a->constEnd()) return nullptr;
    const auto k = s->constFind(key);
    return k == s->constEnd() ? nullptr : &*k;
}

// An unquoted value with commas (a hand-edited file) reads as a list: it is given back as
// the text it was.
QString ValueText(const QVariant& v) {
    return v.typeId() == QMetaType::QStringList ? v.toStringList().join(u',') : v.toString();
}

const QString kNotParsed = QStringLiteral("it could not be parsed");

QString ConfigHome() {
    QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

// Another folder chosen for the store (UseStoreFolder), or empty for the usual one.
QString ChosenStoreFolder;

QString StoreFolder() {
    return ChosenStoreFolder.isEmpty() ? ConfigHome() + QStringLiteral("/vesper-orvane") : ChosenStoreFolder;
}

// Application names are our own constants; keep them to one plain file name all the same.
QString SafeFileName(const QString& application) {
    QString name;
    for (QChar c : application)
        name += (c.isLetterOrNumber() || c == u'-' || c == u'_') ? c : u'_';
    return name.isEmpty() ? QStringLiteral("_") : name;
}

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

QString ErrnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Why a folder entry (as lstat gives it) is not a folder of ours that others stay out of:
// `othersMask` are the mode bits others must not have, `what` says what they would allow.
QString EntryRefusal(const struct stat& st, mode_t othersMask, const char* what) {
    if (S_ISLNK(st.st_mode)) return QStringLiteral("it is a symbolic link");
    if (!S_ISDIR(st.st_mode)) return QStringLiteral("it is not a folder");
    if (st.st_uid != getuid()) return QStringLiteral("it belongs to user %1").arg(uint(st.st_uid));
    if ((st.st_mode & othersMask) != 0)
        return QStringLiteral("%1 (mode %2)").arg(QLatin1String(what)).arg(st.st_mode & 0777, 3, 8, QLatin1Char('0'));
    return {};
}

// Why the options folder may not be used, or empty when it may (also when it is still
// missing: it is then made ours). Its own entry is examined, never followed: a link in its
// place, another user's folder or one that others can write to could hand our options,
// the password hash among them, to someone else, or make us write or chmod elsewhere.
QString FolderRefusal(const QString& folder) {
    struct stat st;
    if (::lstat(Native(folder).constData(), &st) != 0) return {};
    return EntryRefusal(st, 022, "other users can write to it");
}

// The refusal of today's options folder; said on stderr once for each folder refused.
QString StoreFolderRefusal() {
    static QStringList said;
    const QString folder = StoreFolder();
    const QString refusal = FolderRefusal(folder);
    if (!refusal.isEmpty() && !said.contains(folder)) {
        said << folder;
        std::fprintf(stderr, "vesper-orvane: the options folder %s is not used: %s; the defaults are used and nothing is stored\n",
                     qPrintable(folder), qPrintable(refusal));
    }
    return refusal;
}

// Narrows what we made, or what others could read, to `mode`; a mode the user narrowed
// further (a read-only store) stays as it is, and what belongs to someone else or is a link
// is left alone.
void NarrowTo(const QString& path, mode_t mode) {
    struct stat st;
    const QByteArray native = Native(path);
    if (::lstat(native.constData(), &st) == 0 && !S_ISLNK(st.st_mode) && st.st_uid == getuid() &&
        (st.st_mode & 077) != 0)
        ::chmod(native.constData(), mode);
}

// The folder exists and is 0700 before the file is written, so the file is never readable
// by others, not even for the moment before it is narrowed itself.
void PrepareStoreFolder() {
    const QString folder = StoreFolder();
    if (!QDir(ConfigHome()).exists()) QDir().mkpath(ConfigHome());
    // Made 0700 from the start; the folder above is the user's and is left as it is.
    if (::mkdir(Native(folder).constData(), 0700) == 0) return;
    NarrowTo(folder, 0700);
}

void FinishStoreFile(const QString& application) { NarrowTo(SettingsStoreFile(application), 0600); }

// Why a write of the store file failed, as the system says it.
QString WriteFailure(const QString& file) {
    const QString folder = StoreFolder();
    if (QFileInfo::exists(file) && ::access(Native(file).constData(), W_OK) != 0)
        return QStringLiteral("the file cannot be written (%1)").arg(ErrnoText());
    if (::access(Native(folder).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("the folder %1 cannot be written (%2)").arg(folder, ErrnoText());
    return QStringLiteral("it could not be written");
}

QString ModeText(mode_t mode) { return QStringLiteral("%1").arg(mode & 0777, 4, 8, QLatin1Char('0')); }

// Why the store file must not be written, or empty. A folder or file the user made
// read-only stays so: the program does not undo the user's own protection (not even when
// it runs as root, which the system would let write anyway).
QString WriteRefusal(const QString& file) {
    if (const QString refusal = StoreFolderRefusal(); !refusal.isEmpty())
        return QStringLiteral("the folder %1 is not used: %2").arg(StoreFolder(), refusal);
    struct stat st;
    if (::lstat(Native(StoreFolder()).constData(), &st) == 0 && !(st.st_mode & S_IWUSR))
        return QStringLiteral("the folder %1 is read-only (mode %2)").arg(StoreFolder(), ModeText(st.st_mode));
    if (::lstat(Native(file).constData(), &st) == 0 && !S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR))
        return QStringLiteral("the file is read-only (mode %1)").arg(ModeText(st.st_mode));
    return {};
}

// Writes what `store` holds; on failure `reason` says why.
bool SyncStore(QSettings& store, const QString& file, QString* reason) {
    store.sync();
    if (store.status() == QSettings::NoError) return true;
    if (reason)
        *reason = store.status() == QSettings::FormatError ? kNotParsed : WriteFailure(file);
    return false;
}

// ---- Stores that cannot be parsed ----------------------------------------------------
//
// Qt reads a store file once while it looks unchanged (the same size and time of change)
// and shares that reading among all its QSettings of the file; it parses a section when a
// key of it is first asked for, and reports a parse error only to the QSettings that asked.
// So every QSettings here has every section parsed at once, and a failure is remembered
// for the file as it stood: a later look at the same file (another QSettings that shares
// the reading and is told nothing) still knows, and nothing writes over it.

struct FileLook {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = -1;
    int64_t ChangedNs = 0;
    bool operator==(const FileLook&) const = default;
};

FileLook LookOf(const QString& file) {
    struct stat st;
    if (::stat(Native(file).constData(), &st) != 0) return {};
    return {st.st_dev, st.st_ino, st.st_size, int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

QHash<QString, FileLook> UnparsableFiles;

// False when `store`, a QSettings of `file`, cannot be parsed, now or when it was first read.
bool ParsesCleanly(QSettings& store, const QString& file) {
    (void)store.allKeys();
    const FileLook look = LookOf(file);
    if (store.status() == QSettings::FormatError) {
        UnparsableFiles.insert(file, look);
        return false;
    }
    const auto it = UnparsableFiles.constFind(file);
    return it == UnparsableFiles.constEnd() || !(*it == look);
}

// ---- Values kept byte for byte ------------------------------------------------------
//
// The store is read as UTF-8. A value in another encoding (a Windows-1252 "ä" written by an
// older tool or a hand edit) reads with replacement characters, and writing that text back
// would lose the bytes for good. So such lines are remembered as they were read, and while
// the value is written back unchanged the line goes back into the file as it was.

struct RawLine {
    QString Section;
    QString Key;
    QString Read;      // the value as it was read
    QByteArray Line;   // the line as it stood in the file
};

bool IsUtf8(const QByteArray& bytes) {
    QStringDecoder decode(QStringDecoder::Utf8);
    (void)QString(decode(bytes));
    return !decode.hasError();
}

// The key of an INI line "key=value", or empty for a section, a comment or a blank line.
QByteArray LineKey(const QByteArray& line) {
    const QByteArray t = line.trimmed();
    if (t.isEmpty() || t.startsWith('[') || t.startsWith(';') || t.startsWith('#')) return {};
    const qsizetype eq = t.indexOf('=');
    return eq <= 0 ? QByteArray() : t.left(eq).trimmed();
}

QByteArray LineSection(const QByteArray& line) {
    const QByteArray t = line.trimmed();
    return t.startsWith('[') && t.endsWith(']') ? t.mid(1, t.size() - 2) : QByteArray();
}

// What a line says on its own, read loosely as the store reads it: UTF-8, a quoted value
// without its quotes, an unquoted list with its commas.
QString LineValue(const QByteArray& line) {
    const QString value = QString::fromUtf8(line.mid(line.indexOf('=') + 1)).trimmed();
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"') && value.count(u'"') == 2)
        return value.mid(1, value.size() - 2);
    QStringList parts = value.split(u',');
    for (QString& part : parts) part = part.trimmed();
    return parts.join(u',');
}

// A line is remembered only when it says what was read: a key given twice (the last one
// counts) or a line inside a quoted value that runs on over several lines is not where the
// value came from, and putting it back would change the value.
QList<RawLine> ForeignLines(const QString& file, QSettings& store) {
    QList<RawLine> lines;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return lines;
    QByteArray section = "General";
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (const QByteArray s = LineSection(line); !s.isEmpty()) section = s;
        const QByteArray key = LineKey(line);
        if (key.isEmpty() || IsUtf8(line)) continue;
        const QString sectionName = QString::fromLatin1(section), keyName = QString::fromLatin1(key);
        const QString read = ValueText(store.value(sectionName + u'/' + keyName));
        if (LineValue(line) == read) lines.append({sectionName, keyName, read, line});
    }
    return lines;
}

// Puts the remembered lines whose values were written back unchanged into the file again.
bool RestoreForeignLines(const QString& file, const QList<RawLine>& lines, QSettings& store, QString* reason) {
    QList<RawLine> kept;
    for (const RawLine& r : lines) {
        if (ValueText(store.value(r.Section + u'/' + r.Key)) == r.Read) kept.append(r);
    }
    if (kept.isEmpty()) return true;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return true;
    QList<QByteArray> written = in.readAll().split('\n');
    in.close();
    QByteArray section = "General";
    bool changed = false;
    for (QByteArray& line : written) {
        if (const QByteArray s = LineSection(line); !s.isEmpty()) section = s;
        const QByteArray key = LineKey(line);
        if (key.isEmpty()) continue;
        for (const RawLine& r : kept)
            if (r.Section.toLatin1() == section && r.Key.toLatin1() == key && line != r.Line) {
                line = r.Line;
                changed = true;
            }
    }
    if (!changed) return true;
    QSaveFile out(file);
    if (out.open(QIODevice::WriteOnly) && out.write(written.join('\n')) >= 0 && out.commit()) return true;
    if (reason) *reason = WriteFailure(file);
    return false;
}

// The batch's store as read, and the keys written to it since, which reach the file only
// at the end (and only when it may be written: a QSettings writes whatever it holds).
std::unique_ptr<QSettings> Batch;
bool BatchParsed = true;  // the batch's file could be parsed
QString BatchApplication;
QList<QPair<QString, QString>> BatchWrites;
QList<RawLine> BatchForeignLines;

QSettings* BatchFor(const QString& application) {
    return Batch && application == BatchApplication ? Batch.get() : nullptr;
}

QString FullKey(const QString& section, const QString& key) { return section + u'/' + key; }

// The store is a small text file that the settings reader takes in whole. Anything else at
// its name (a named pipe, which would hold the reader for good, or a file larger than
// memory) is not read: the options keep their defaults and nothing is written over it.
bool StoreFileFits(const QString& file) {
    struct stat st;
    if (::lstat(Native(file).constData(), &st) != 0 && errno == ENOENT) return true;  // nothing stored yet
    QFile f;
    return OpenOutsideFile(file, f, kMaxTextFileBytes);
}

QString ReadFrom(QSettings& store, const QString& section, const QString& key, const QString& defaultText) {
    if (&store == Batch.get())
        for (qsizetype i = BatchWrites.size() - 1; i >= 0; --i)
            if (BatchWrites[i].first == FullKey(section, key)) return BatchWrites[i].second;
    QVariant v = store.value(FullKey(section, key));
    return v.isValid() ? ValueText(v) : defaultText;
}

// ---- Private temporary folders ------------------------------------------------------

QString OwnName() { return QStringLiteral("vesper-orvane-%1").arg(uint(getuid())); }

// Why `folder` may not hold our temporary copies, or empty when it is a private folder of
// ours. It is made first when missing.
QString RefusalOf(const QString& folder) {
    const QByteArray native = Native(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("it cannot be made (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st;
    if (::lstat(native.constData(), &st) != 0)
        return QStringLiteral("it cannot be examined (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return EntryRefusal(st, 077, "other users have access to it");
}

QStringList FreshFolders;  // made by this run, removed when it ends

void RemoveFreshFolders() {
    for (const QString& f : FreshFolders) QDir(f).removeRecursively();
    FreshFolders.clear();
}

bool UsableRuntimeFolder(const QString& folder) {
    struct stat st;
    return !folder.isEmpty() && ::stat(Native(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == getuid() && ::access(Native(folder).constData(), W_OK | X_OK) == 0;
}

// A new folder that nobody else can have prepared: mkdtemp makes it with mode 0700 under a
// name no one could guess beforehand.
QString MakeFreshFolder() {
    QString parent = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!UsableRuntimeFolder(parent)) parent = SystemTempFolder();
    if (!IsFolder(parent)) parent = QStringLiteral("/tmp");
    QByteArray pattern = Native(parent + u'/' + OwnName() + QStringLiteral(".XXXXXX"));
    if (!::mkdtemp(pattern.data())) return {};
    const QString made = QFile::decodeName(pattern);
    if (FreshFolders.isEmpty()) {
        std::atexit(RemoveFreshFolders);
        std::at_quick_exit(RemoveFreshFolders);
    }
    FreshFolders << made;
    return made;
}

}  // namespace

void UseStoreFolder(const QString& folder) {
    ChosenStoreFolder = folder;
    while (ChosenStoreFolder.size() > 1 && ChosenStoreFolder.endsWith(u'/')) ChosenStoreFolder.chop(1);
}

QString SettingsStoreFile(const QString& application) {
    return StoreFolder() + u'/' + SafeFileName(application) + QStringLiteral(".ini");
}

QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& defaultText) {
    if (MemoryStore.On) {
        const QString* text = MemoryText(application, section, key);
        return text ? *text : defaultText;
    }
    if (QSettings* batch = BatchFor(application)) return ReadFrom(*batch, section, key, defaultText);
    if (!StoreFolderRefusal().isEmpty()) return defaultText;
    if (!StoreFileFits(SettingsStoreFile(application))) return defaultText;
    QSettings store(SettingsStoreFile(application), QSettings::IniFormat);
    (void)ParsesCleanly(store, SettingsStoreFile(application));  // remembered for the writes
    return ReadFrom(store, section, key, defaultText);
}

bool SaveSetting(const QString& application, const QString& section, const QString& key, const QString& text,
                 QString* reason) {
    if (MemoryStore.On) {
        if (!MemoryStore.Problem.isEmpty()) {
            if (reason) *reason = MemoryStore.Problem;
            return false;
        }
        MemoryStore.Texts[application][section].insert(key, text);
        return true;
    }
    if (BatchFor(application)) {
        BatchWrites.append({FullKey(section, key), text});
        return true;
    }
    const QString file = SettingsStoreFile(application);
    if (const QString refusal = WriteRefusal(file); !refusal.isEmpty()) {
        if (reason) *reason = refusal;
        return false;
    }
    if (!StoreFileFits(file)) {
        if (reason) *reason = QStringLiteral("it is not a regular file of at most %1 MB").arg(kMaxTextFileBytes >> 20);
        return false;
    }
    PrepareStoreFolder();
    bool written = false;
    {
        QSettings store(file, QSettings::IniFormat);
        if (!ParsesCleanly(store, file)) {
            if (reason) *reason = kNotParsed;
            return false;  // Qt would write what it could parse, and the rest would be lost
        }
        const QList<RawLine> foreign = ForeignLines(file, store);
        store.setValue(FullKey(section, key), text);
        written = SyncStore(store, file, reason) && RestoreForeignLines(file, foreign, store, reason);
    }
    FinishStoreFile(application);
    return written;
}

QString SettingsStoreProblem(const QString& application) {
    if (MemoryStore.On) return MemoryStore.Problem;
    if (const QString refusal = StoreFolderRefusal(); !refusal.isEmpty())
        return QStringLiteral("the folder %1 is not used: %2").arg(StoreFolder(), refusal);
    const QString file = SettingsStoreFile(application);
    if (!QFile::exists(file)) return {};
    struct stat st;
    if (::stat(Native(file).constData(), &st) == 0 && st.st_uid == getuid() && !(st.st_mode & S_IRUSR))
        return QStringLiteral("it cannot be read (mode %1)").arg(ModeText(st.st_mode));
    if (!StoreFileFits(file))
        return QStringLiteral("it is not a readable regular file of at most %1 MB").arg(kMaxTextFileBytes >> 20);
    const QString unreadable = QStringLiteral("it cannot be read");
    // While a batch is open, its QSettings is the one that parsed the file.
    if (QSettings* batch = BatchFor(application)) {
        if (!BatchParsed) return kNotParsed;
        return batch->status() == QSettings::NoError ? QString() : unreadable;
    }
    QSettings store(file, QSettings::IniFormat);
    if (!ParsesCleanly(store, file)) return kNotParsed;
    return store.status() == QSettings::NoError ? QString() : unreadable;
}

bool SettingsStoreReadable(const QString& application) { return SettingsStoreProblem(application).isEmpty(); }

void BeginSettingsBatch(const QString& application) {
    EndSettingsBatch();
    if (MemoryStore.On) return;  // every write reaches the memory store at once
    BatchApplication = application;
    // A refused folder is never read: without a batch every read gives its default and
    // every write is refused.
    if (!StoreFolderRefusal().isEmpty()) return;
    const QString file = SettingsStoreFile(application);
    if (!StoreFileFits(file)) return;  // a pipe or a huge file: every read gives its default
    Batch = std::make_unique<QSettings>(file, QSettings::IniFormat);
    BatchParsed = ParsesCleanly(*Batch, file);
    BatchForeignLines = ForeignLines(file, *Batch);
}

bool EndSettingsBatch(QString* reason) {
    if (!Batch) return true;
    bool written = true;
    const bool any = !BatchWrites.isEmpty();
    if (any) {
        const QString file = SettingsStoreFile(BatchApplication);
        if (const QString refusal = WriteRefusal(file); !refusal.isEmpty()) {
            if (reason) *reason = refusal;
            written = false;
        } else if (!BatchParsed) {
            if (reason) *reason = kNotParsed;
            written = false;
        } else {
            PrepareStoreFolder();
            for (const auto& [key, text] : BatchWrites) Batch->setValue(key, text);
            written = SyncStore(*Batch, file, reason) && RestoreForeignLines(file, BatchForeignLines, *Batch, reason);
        }
    }
    Batch.reset();
    if (any && written) FinishStoreFile(BatchApplication);
    BatchWrites.clear();
    BatchForeignLines.clear();
    return written;
}

void FillMemoryStore(const QString& application, const QString& file) {
    MemoryStore.On = true;
    MemoryStore.Problem.clear();
    MemoryStore.Texts.remove(application);
    if (!StoreFileFits(file)) {
        MemoryStore.Problem =
            QStringLiteral("it is not a readable regular file of at most %1 MB").arg(kMaxTextFileBytes >> 20);
        return;
    }
    QSettings store(file, QSettings::IniFormat);
    // The sections are parsed when first asked for: every key is asked for before the
    // status is looked at.
    const QStringList keys = store.allKeys();
    if (store.status() == QSettings::FormatError) MemoryStore.Problem = kNotParsed;
    else if (store.status() != QSettings::NoError) MemoryStore.Problem = QStringLiteral("it cannot be read");
    // "Section/key"; a key of the [General] section has no section part and is out of reach
    // of every section name, as in a store file.
    auto& texts = MemoryStore.Texts[application];
    for (const QString& key : keys) {
        const qsizetype slash = key.indexOf(u'/');
        texts[slash < 0 ? QString() : key.left(slash)].insert(key.mid(slash + 1), ValueText(store.value(key)));
    }
}

QString PrivateTempFolder(const QString& base) {
    // Temporary copies have fixed names ("tempex.tmp", "ScrTmp*.tmp"). In a shared folder
    // another user could plant those names (or links under them) first, so the copies live
    // in a folder of our own inside it.
    // A refusal is said once: the fresh folder made for it serves the rest of the run.
    static QHash<QString, QString> refused;
    QString parent = base;
    while (parent.size() > 1 && parent.endsWith(u'/')) parent.chop(1);
    const QString folder = parent + u'/' + OwnName();
    const QString refusal = RefusalOf(folder);
    if (refusal.isEmpty()) return folder;
    if (auto it = refused.constFind(folder); it != refused.constEnd()) return *it;
    const QString fresh = MakeFreshFolder();
    std::fprintf(stderr, "vesper-orvane: the temporary folder %s is not used: %s; %s\n", qPrintable(folder),
                 qPrintable(refusal),
                 fresh.isEmpty() ? "no private folder could be made, packed pictures are not shown"
                                 : qPrintable(QStringLiteral("using %1 instead").arg(fresh)));
    refused.insert(folder, fresh);
    return fresh;
}

QString WindowsFolder() { return PrivateTempFolder(SystemTempFolder()); }

QString EnvironmentText(const char* name) { return qEnvironmentVariable(name); }
