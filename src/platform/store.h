// SPDX-License-Identifier: MIT
// The per-user settings store and the other per-user facts the settings loader asks for.
//
// Every application name has its own INI file, sections and keys inside it:
//     $XDG_CONFIG_HOME/vesper-orvane/<application>.ini
// ($HOME/.config when XDG_CONFIG_HOME is unset, empty or not an absolute path), so the
// options live in ~/.config/vesper-orvane/VesperOrvane32.ini, section [Options]. The path
// is worked out at every call, so a changed XDG_CONFIG_HOME takes effect at once. The
// folder "vesper-orvane" is made 0700; a write narrows the folder to 0700 and the file to
// 0600 when others could read them (the folder also holds the password hash), and leaves a
// mode the user narrowed further: a read-only folder or file is not written, and the write
// says so. An options folder that is a link, belongs to someone else or that others can
// write to is refused (its own entry is examined, never followed): nothing is read from it
// or written or chmodded there, reads give their defaults, and one line on stderr says so.
#pragma once
#include <QHash>
#include <QString>

// The options store kept in memory instead of files, for the fuzz targets and for tests that
// load and save many records a second. While On, every read, write and batch of every
// application goes to Texts (application -> section -> key -> the stored text) and no file
// or folder is touched; Problem stands for a store file that cannot be used (it could not be
// parsed, say): SettingsStoreProblem gives it and every write is refused with it, as a
// file store refuses to be written over then. Off (the program) changes nothing.
struct MemoryStoreRecord {
    bool On = false;
    QHash<QString, QHash<QString, QHash<QString, QString>>> Texts;
    QString Problem;
};
extern MemoryStoreRecord MemoryStore;
// Switches the memory store on and fills it with what the INI store file `file` holds for
// `application`, read by the same rules as a store file (a hand-edited one included), so
// that the rest of a run reads it from memory. A file that cannot be read or parsed leaves
// its reason in Problem.
void FillMemoryStore(const QString& application, const QString& file);

// The file that holds the store of `application`.
// The store is read from and written to `folder` instead of $XDG_CONFIG_HOME/vesper-orvane
// (the world-time picture tool's --settings); an empty folder goes back to the usual one.
// The folder is checked as the usual one is: a link, another user's folder or one others
// can write to is not used.
void UseStoreFolder(const QString& folder);
QString SettingsStoreFile(const QString& application);
// The stored text, or defaultText when the key is absent (a key stored empty gives "").
QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& defaultText);
// Stores the text as it is. False when the store could not be written; `reason` then
// says why. Inside a batch the write is kept until the batch ends.
bool SaveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& text, QString* reason = nullptr);
// Why the store of `application` cannot be used as it is: its folder is refused, or the
// file exists but cannot be read or parsed. What it holds is then unknown, and a record
// filled with defaults must not be written over it. Empty when the store is usable.
QString SettingsStoreProblem(const QString& application);
bool SettingsStoreReadable(const QString& application);

// Between these two calls every read and write of `application` goes through one opening
// of its file: a whole record is read with one parse and written with one write of the
// file (at the end), however many keys it has. A value that was not UTF-8 in the file and
// is written back unchanged keeps its bytes. EndSettingsBatch is false when the writes
// could not be stored (checked after the write), with the reason in `reason`.
void BeginSettingsBatch(const QString& application);
bool EndSettingsBatch(QString* reason = nullptr);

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
