#include "platform/store.h"

#include "platform/files.h"

#include <QDir>
#include <QFile>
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

namespace {

QString ConfigHome() {
    QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

QString StoreFolder() { return ConfigHome() + QStringLiteral("/vesper-orvane"); }

// Application names are our own constants; keep them to one plain file name all the same.
QString SafeFileName(const QString& application) {
    QString name;
    for (QChar c : application)
        name += (c.isLetterOrNumber() || c == u'-' || c == u'_') ? c : u'_';
    return name.isEmpty() ? QStringLiteral("_") : name;
}

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// Narrows the permissions of what we own to `mode`; what belongs to someone else is left.
void NarrowTo(const QString& path, mode_t mode) {
    struct stat st;
    const QByteArray native = Native(path);
    if (::stat(native.constData(), &st) == 0 && st.st_uid == getuid() && (st.st_mode & 07777) != mode)
        ::chmod(native.constData(), mode);
}

// The folder exists and is 0700 before the file is written, so the file is never readable
// by others, not even for the moment before it is narrowed itself.
void PrepareStoreFolder() {
    const QString folder = StoreFolder();
    if (!QDir(folder).exists()) QDir().mkpath(folder);
    NarrowTo(folder, 0700);
}

void FinishStoreFile(const QString& application) { NarrowTo(SettingsStoreFile(application), 0600); }

std::unique_ptr<QSettings> Batch;
QString BatchApplication;
bool BatchWritten = false;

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
    QVariant v = store.value(FullKey(section, key));
    if (!v.isValid()) return defaultText;
    // An unquoted value with commas (a hand-edited file) reads as a list: give it back
    // as the text it was.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(u',');
    return v.toString();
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
    if (S_ISLNK(st.st_mode)) return QStringLiteral("it is a symbolic link");
    if (!S_ISDIR(st.st_mode)) return QStringLiteral("it is not a folder");
    if (st.st_uid != getuid()) return QStringLiteral("it belongs to user %1").arg(uint(st.st_uid));
    if ((st.st_mode & 077) != 0)
        return QStringLiteral("other users have access to it (mode %1)").arg(st.st_mode & 0777, 3, 8, QLatin1Char('0'));
    return {};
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

QString SettingsStoreFile(const QString& application) {
    return StoreFolder() + u'/' + SafeFileName(application) + QStringLiteral(".ini");
}

QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& defaultText) {
    if (QSettings* batch = BatchFor(application)) return ReadFrom(*batch, section, key, defaultText);
    if (!StoreFileFits(SettingsStoreFile(application))) return defaultText;
    QSettings store(SettingsStoreFile(application), QSettings::IniFormat);
    return ReadFrom(store, section, key, defaultText);
}

void SaveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& text) {
    if (QSettings* batch = BatchFor(application)) {
        batch->setValue(FullKey(section, key), text);
        BatchWritten = true;
        return;
    }
    if (!StoreFileFits(SettingsStoreFile(application))) return;
    PrepareStoreFolder();
    {
        QSettings store(SettingsStoreFile(application), QSettings::IniFormat);
        store.setValue(FullKey(section, key), text);
        store.sync();
    }
    FinishStoreFile(application);
}

bool SettingsStoreReadable(const QString& application) {
    const QString file = SettingsStoreFile(application);
    if (!QFile::exists(file)) return true;
    if (!StoreFileFits(file)) return false;
    QSettings store(file, QSettings::IniFormat);
    return store.status() == QSettings::NoError;
}

void BeginSettingsBatch(const QString& application) {
    EndSettingsBatch();
    if (!StoreFileFits(SettingsStoreFile(application))) return;  // every read then gives its default
    Batch = std::make_unique<QSettings>(SettingsStoreFile(application), QSettings::IniFormat);
    BatchApplication = application;
    BatchWritten = false;
}

void EndSettingsBatch() {
    if (!Batch) return;
    if (BatchWritten) {
        PrepareStoreFolder();
        Batch->sync();
    }
    Batch.reset();
    if (BatchWritten) FinishStoreFile(BatchApplication);
    BatchWritten = false;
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
