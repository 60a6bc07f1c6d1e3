#include "platform/store.h"

#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QVariant>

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

}  // namespace

QString SettingsStoreFile(const QString& application) {
    return StoreFolder() + u'/' + SafeFileName(application) + QStringLiteral(".ini");
}

QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& defaultText) {
    QSettings store(SettingsStoreFile(application), QSettings::IniFormat);
    store.beginGroup(section);
    QVariant v = store.value(key);
    if (!v.isValid()) return defaultText;
    // An unquoted value with commas (a hand-edited file) reads as a list: give it back
    // as the text it was.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(u',');
    return v.toString();
}

void SaveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& text) {
    QString folder = StoreFolder();
    if (!QDir(folder).exists() && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QSettings store(SettingsStoreFile(application), QSettings::IniFormat);
    store.beginGroup(section);
    store.setValue(key, text);
    store.endGroup();
    store.sync();
}

QString WindowsFolder() {
    // The temporary copies have fixed names ("tempex.tmp", "ScrTmp*.tmp"). In the shared
    // system folder another user could plant those names (or links under them) first, so
    // the copies live in a folder of our own inside it, readable by this user only. A
    // folder of that name that is not ours, not private or a link is never used.
    QString system = SystemTempFolder();
    if (!IsFolder(system)) return QString();
    QString folder = system + QStringLiteral("/vesper-orvane-%1").arg(uint(getuid()));
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    struct stat st;
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0) return QString();
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0) return QString();
    return folder;
}

QString EnvironmentText(const char* name) { return qEnvironmentVariable(name); }
