// SPDX-License-Identifier: MIT
// Small helpers shared by the test programs.
#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <QTemporaryDir>
#include <ostream>

// GoogleTest prints QString values readably.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// A fresh temporary folder; path() has no closing "/", folder() has one.
struct TempFolder {
    QTemporaryDir dir;
    QString path() const { return dir.path(); }
    QString folder() const { return dir.path() + "/"; }
    QString file(const QString& name) const { return dir.path() + "/" + name; }
};

// The limit of a whole-program test's wait for a state the program must reach (a window
// mapped, a picture changed, the program ended). Such a wait ends as soon as the state is
// there, so the limit only matters on a loaded machine, which may need several times what
// an idle one does: the limits the tests name are multiplied by this.
constexpr int kPatience = 3;
inline int Patiently(int ms) { return ms * kPatience; }

// Writes bytes (or text) to a file, creating folders; returns the path.
QString WriteFixture(const QString& path, const QByteArray& bytes);
// Points the settings store at a new empty folder for the rest of the test.
void UseFreshSettingsFolder();
// SZDD data declaring `declared` bytes whose body expands to 144 blanks per 17 bytes: every
// flag byte announces eight matches of 18 bytes in the blank-filled window, so a few
// megabytes of it expand to tens.
QByteArray PackedBlanks(uint32_t declared, int groups);
// Path of a program built beside the tests (tools, the main executable).
QString BuiltProgram(const QString& name);
// Puts a sample pack of its own into `folder`: a copy of the one the build wrote (the
// `samples` target) when that is newer than the tool, else the tool writes one. Some forty
// tests want a pack, each in a process of its own, and the tool takes a minute under the
// sanitizers: a copy takes a fraction of a second and holds the same bytes (the tool's
// output does not change from run to run). An empty text when it did, "not built" when
// the tool is missing, else the tool's complaint.
QString MakeSamplePack(const QString& folder);
// The build tree's pack when it is current (written after the tool was last built), else
// an empty text.
QString BuiltSamplePack();
// Writes a pack into `folder` with the tool itself, whatever the build tree holds.
QString RunSampleGenerator(const QString& folder);
