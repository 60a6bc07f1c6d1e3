// The whole program on a display of its own (Xvfb), driven with xdotool: the server, the
// program copied out of the source tree, one run with folders of its own, and the Xlib
// questions the tests ask about windows.
//
// Include this header last: Xlib's macros (None, Status, Bool...) must not meet other
// headers.
#pragma once
#include <QImage>
#include <QMap>
#include <QRect>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <X11/Xlib.h>

void Pause(int ms);

// An Xvfb server of the test's own, on a display number picked from the process id.
// `screens` are the server's screen arguments; by default one screen of 1024 x 768.
class XSession {
public:
    bool Start(const QStringList& screens = {"-screen", "0", "1024x768x24"});
    void Stop();
    ~XSession() { Stop(); }

    const QString& Name() const { return name_; }
    ::Display* X() const { return connection_; }

private:
    QProcess server_;
    QString name_;
    ::Display* connection_ = nullptr;
};

// The program, copied to a folder of the test's own: run from the source tree it could sit
// in a folder named like the product, which would turn the saver into the demo. Empty when
// it is not built.
QString ProgramCopy();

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
    QString StoreFile() const { return Config() + QStringLiteral("/vesper-orvane/VesperOrvane32.ini"); }
    // The private folder inside Temp() that holds the program's temporary copies, made
    // (mode 0700) as the program makes it.
    QString PrivateTemp() const;

    // Further environment variables for the run (before Start).
    void SetEnvironment(const QString& name, const QString& value) { extra_[name] = value; }
    QProcessEnvironment Environment() const;
    void Start(const QStringList& args, const QString& program = ProgramCopy());
    // The process state follows the program only when it is asked: no event loop runs here.
    bool Running();
    // True when the program ended by itself within ms with exit status 0.
    bool EndsCleanly(int ms);
    // Its exit status once it ended by itself within ms; -1 when it crashed or still runs.
    int EndStatus(int ms);
    qint64 Pid() const { return process_.processId(); }
    void Signal(int signalNumber);

private:
    const XSession& x_;
    QTemporaryDir root_;
    QString base_;
    QProcess process_;
    QMap<QString, QString> extra_;
};

// Sets `password` as the saver's password in the run's own store, as the "/a" dialog would;
// the reason when that fails.
QString StoreSaverPasswordFor(const ProgramRun& run, const QByteArray& password);

void Xdotool(const XSession& x, const QStringList& args);
// Waits for the viewable window called `name` and for the show in it to have started (the
// logo screen is up, so the options are loaded and a key's change stays), gives it the
// keyboard and presses `key` in it; the window, or 0 when it did not appear.
::Window PressInWindow(const XSession& x, const QString& name, const QString& key);
QString WindowName(::Display* d, ::Window w);
bool Viewable(::Display* d, ::Window w);
// The first viewable window called `name` below `from`.
::Window FindViewable(::Display* d, ::Window from, const QString& name);
::Window WaitForWindow(const XSession& x, const QString& name, int ms = 10000);
QSize WindowSize(::Display* d, ::Window w);
// What a window manager sends when the user closes a window.
void AskToClose(::Display* d, ::Window w);
// True when another client holds the keyboard (the saver's grab), polled for up to ms.
bool KeyboardGrabbedElsewhere(::Display* d, int ms);
// The pixels of window `w` in `area` (its whole area when empty), as 32-bit xRGB; a null
// picture when the window cannot be read.
QImage WindowPixels(::Display* d, ::Window w, QRect area = QRect());
// The built-in tile pattern as the logo screen lays it out over width x height pixels.
QImage BuiltInTilePattern(int width, int height);
// Processor time the process has used, in seconds.
double CpuSeconds(qint64 pid);
