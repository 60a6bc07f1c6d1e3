// The per-user settings store and the other per-user facts the settings loader asks for.
//
// Every application name has its own INI file, sections and keys inside it:
//     $XDG_CONFIG_HOME/vesper-orvane/<application>.ini
// ($HOME/.config when XDG_CONFIG_HOME is unset, empty or not an absolute path), so the
// options live in ~/.config/vesper-orvane/VesperOrvane32.ini, section [Options]. The path
// is worked out at every call, so a changed XDG_CONFIG_HOME takes effect at once. The
// folder is made readable by its owner only, as it also holds the password hash.
#pragma once
#include <QString>

// The file that holds the store of `application`.
QString SettingsStoreFile(const QString& application);
// The stored text, or defaultText when the key is absent (a key stored empty gives "").
QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& defaultText);
// Stores the text as it is; failures are not reported.
void SaveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& text);

// The folder that takes the place of the Windows folder: a private folder of this user
// inside the system temporary folder ("vesper-orvane-<uid>", mode 0700, made when missing),
// without a closing "/"; empty when it cannot be determined or is not safe to use.
QString WindowsFolder();
// The value of an environment variable, empty when it is unset.
QString EnvironmentText(const char* name);
