// The per-user settings store and the other per-user facts the settings loader asks for.
//
// Every application name has its own INI file, sections and keys inside it:
//     $XDG_CONFIG_HOME/vesper-orvane/<application>.ini
// ($HOME/.config when XDG_CONFIG_HOME is unset, empty or not an absolute path), so the
// options live in ~/.config/vesper-orvane/VesperOrvane32.ini, section [Options]. The path
// is worked out at every call, so a changed XDG_CONFIG_HOME takes effect at once. Every
// write leaves the folder readable by its owner only (0700) and the file 0600, whoever
// made them, as the folder also holds the password hash.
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
// False when the store file exists but cannot be read or parsed: what it holds is then
// unknown, and a record filled with defaults must not be written over it.
bool SettingsStoreReadable(const QString& application);

// Between these two calls every read and write of `application` goes through one opening
// of its file: a whole record is read with one parse and written with one write of the
// file (at the end), however many keys it has.
void BeginSettingsBatch(const QString& application);
void EndSettingsBatch();

// A folder of this user alone inside `base` for the temporary copies, without a closing
// "/": "<base>/vesper-orvane-<uid>", made with mode 0700 when missing. When that name is
// taken by something that is not a private folder of ours (another user's folder, a link,
// a file, a folder with group or other bits), it is never used: one line on stderr says
// what was refused and why, and a fresh folder is made instead (mkdtemp, mode 0700) in
// $XDG_RUNTIME_DIR or the system temporary folder; that one goes when the program ends.
// Empty only when no private folder can be made at all. A refused name is said once: its
// fresh folder serves the rest of the run.
QString PrivateTempFolder(const QString& base);
// The folder that takes the place of the Windows folder: the private folder inside the
// system temporary folder.
QString WindowsFolder();
// The value of an environment variable, empty when it is unset.
QString EnvironmentText(const char* name);
