// SPDX-License-Identifier: MIT
// The harness of every whole-program test: the program on a display of its own (Xvfb),
// driven with xdotool; the server, the program copied out of the source tree, the sample
// pack, one run with folders of its own, and the Xlib questions the tests ask about windows
// and pixels. Tests wait on state through these helpers, never for a fixed time.
//
// The header leaves Xlib out, so that its names and macros (Display, None, Status, Bool...)
// never meet the program's own: a test that calls Xlib itself includes it after this one.
#pragma once
#include <QElapsedTimer>
#include <QImage>
#include <QMap>
#include <QRect>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "common/fixtures.h"

// Xlib's connection and window id, as Xlib declares them.
struct _XDisplay;
using XDisplay = _XDisplay;
using XWindow = unsigned long;

// The short sleep inside a poll loop; only the wait helpers and poll loops call it.
void Pause(int ms);

// Polls `done` every `step` ms until it holds or ms (stretched by the test's patience) pass;
// whether it held.
template <typename Done>
bool WaitUntil(Done done, int ms, int step = 50) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > Patiently(ms)) return done();
        Pause(step);
    }
    return true;
}

// An Xvfb server of the test's own, on a display the server picks itself (-displayfd), and
// a connection to it. `screens` are the server's screen arguments; by default one screen of 1024 x 768.
class XSession {
public:
    bool Start(const QStringList& screens = {"-screen", "0", "1024x768x24"});
    void Stop();
    ~XSession() { Stop(); }

    const QString& Name() const { return name_; }
    XDisplay* X() const { return connection_; }

private:
    QProcess server_;
    QString name_;
    XDisplay* connection_ = nullptr;
};

// The program, copied to a folder of the test's own: run from the source tree it could sit
// in a folder named like the product, which would turn the saver into the demo. Empty when
// it is not built.
QString ProgramCopy();
// The sample pack, made by the built generator once for the whole test process; empty when
// the generator is not built or fails.
QString SamplePack();
// Whether every one of these tools is on the path.
bool ToolsInstalled(const QStringList& tools);

// One run of the program with a settings folder, temporary folder and runtime folder of its
// own.
class ProgramRun {
public:
    // With `same`, the run shares that run's folders: it is the same user starting again.
    explicit ProgramRun(const XSession& x, const ProgramRun* same = nullptr);
    ~ProgramRun();
    QString Config() const { return base_ + QStringLiteral("/config"); }
    QString Temp() const { return base_ + QStringLiteral("/tmp"); }
    QString Runtime() const { return base_ + QStringLiteral("/run"); }
    // A home folder of the run's own, with its closing "/" (HOME only when the test sets it).
    QString Home() const { return base_ + QStringLiteral("/home/"); }
    QString StoreFile() const { return Config() + QStringLiteral("/vesper-orvane/VesperOrvane32.ini"); }
    // The private folder inside Temp() that holds the program's temporary copies, made
    // (mode 0700) as the program makes it.
    QString PrivateTemp() const;

    // Further environment variables for the run (before Start).
    void SetEnvironment(const QString& name, const QString& value) { extra_[name] = value; }
    // A variable of the test's own environment the run goes without (before Start).
    void Unset(const QString& name) { unset_ << name; }
    // Keeps the run's standard error for ReadErrors instead of passing it on, and drops its
    // standard output (before Start).
    void KeepErrors() { keepErrors_ = true; }
    QProcessEnvironment Environment() const;
    // Whether the program started.
    bool Start(const QStringList& args, const QString& program = ProgramCopy());
    // The process state follows the program only when it is asked: no event loop runs here.
    bool Running();
    // True when the program has ended (by itself or not) within ms.
    bool WaitForEnd(int ms);
    bool EndedNormally() const { return process_.exitStatus() == QProcess::NormalExit; }
    int ExitCode() const { return process_.exitCode(); }
    // True when the program ended by itself within ms with exit status 0.
    bool EndsCleanly(int ms);
    // Its exit status once it ended by itself within ms; -1 when it crashed or still runs.
    int EndStatus(int ms);
    // What the run wrote to standard error since the last call (with KeepErrors), after
    // waiting up to ms for something to come.
    QString ReadErrors(int ms = 0);
    qint64 Pid() const { return process_.processId(); }
    void Signal(int signalNumber);

private:
    const XSession& x_;
    QTemporaryDir root_;
    QString base_;
    QProcess process_;
    QMap<QString, QString> extra_;
    QStringList unset_;
    bool keepErrors_ = false;
};

// Sets `password` as the saver's password in the run's own store, as the "/a" dialog would;
// the reason when that fails.
QString StoreSaverPasswordFor(const ProgramRun& run, const QByteArray& password);

// Runs xdotool on the test's display; what it printed, trimmed.
QString Xdotool(const XSession& x, const QStringList& args);
// Waits for the viewable window called `name` and for the show in it to have started (the
// logo screen is up, so the options are loaded and a key's change stays), gives it the
// keyboard and presses `key` in it, and waits until the program has read the key; the
// window, or 0 when it did not appear.
XWindow PressInWindow(const XSession& x, const QString& name, const QString& key);
// True once the show in `w` has drawn its first picture (its corner is no longer black).
bool ShowStarted(XDisplay* d, XWindow w);
// Asks the program behind `w` for an answer (the window manager's ping) and waits up to ms
// for it: the program has then read every event sent to it before, keys included.
bool CaughtUp(XDisplay* d, XWindow w, int ms = 5000);
QString WindowName(XDisplay* d, XWindow w);
// The window's caption, as the show writes its titles into it.
inline QString Caption(const XSession& x, XWindow w) { return WindowName(x.X(), w); }
bool Viewable(XDisplay* d, XWindow w);
// The first viewable window called `name` below `from`.
XWindow FindViewable(XDisplay* d, XWindow from, const QString& name);
XWindow WaitForWindow(const XSession& x, const QString& name, int ms = 10000);
// The first viewable window of the process `pid` (by its _NET_WM_PID), 0 when none shows
// within ms.
XWindow WaitForWindowOf(const XSession& x, qint64 pid, int ms = 10000);
// True once no viewable window called `name` is left, within ms.
bool WaitForNoWindow(const XSession& x, const QString& name, int ms = 5000);
QSize WindowSize(XDisplay* d, XWindow w);
// The window's place on the screen.
QRect WindowRect(XDisplay* d, XWindow w);
// What a window manager sends when the user closes a window.
void AskToClose(XDisplay* d, XWindow w);
// True when another client holds the keyboard (the saver's grab), polled for up to ms.
bool KeyboardGrabbedElsewhere(XDisplay* d, int ms);
// The pixels of window `w` in `area` (its whole area when empty), as 32-bit xRGB; a null
// picture when the window cannot be read.
QImage WindowPixels(XDisplay* d, XWindow w, QRect area = QRect());
// The screen's pixels in `area` (the whole screen when empty), also saved to `savedAs` when
// it is given (its folder made), for a look by eye.
QImage Screenshot(const XSession& x, const QString& savedAs = QString(), QRect area = QRect());
// The built-in tile pattern as the logo screen lays it out over width x height pixels.
QImage BuiltInTilePattern(int width, int height);
// Processor time the process has used, in seconds.
double CpuSeconds(qint64 pid);
