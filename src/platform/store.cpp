#include "platform/store.h"

#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QVariant>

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
    QString folder = SystemTempFolder();
    return IsFolder(folder) ? folder : QString();
}

QString EnvironmentText(const char* name) { return qEnvironmentVariable(name); }
