// SPDX-License-Identifier: MIT
// The harness of the whole-program tests: the display server, the program's runs, the
// sample pack, and the questions about windows and pixels.
#include "common/fixtures.h"
#include "common/xvfb.h"
#include "platform/password_windows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>

#include "common/whole_program.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace {

// Windows of the program vanish when it ends; asking about them then is no failure.
int IgnoreXError(::Display*, XErrorEvent*) { return 0; }

}  // namespace

void Pause(int ms) { QThread::msleep(ulong(ms)); }

bool XSession::Start(const QStringList& screens) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) return false;
    if (!StartVirtualScreen(server_, name_, screens)) return false;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000 && server_.state() != QProcess::NotRunning) {
        connection_ = XOpenDisplay(name_.toLatin1().constData());
        if (connection_) {
            XSetErrorHandler(IgnoreXError);
            return true;
        }
        Pause(50);
    }
    Stop();
    return false;
}

void XSession::Stop() {
    if (connection_) XCloseDisplay(connection_);
    connection_ = nullptr;
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        if (!server_.waitForFinished(3000)) server_.kill();
        server_.waitForFinished(1000);
    }
}

bool ToolsInstalled(const QStringList& tools) {
    for (const QString& tool : tools)
        if (QStandardPaths::findExecutable(tool).isEmpty()) return false;
    return true;
}

QString SamplePack() {
    static QTemporaryDir dir;
    static QString pack;
    static bool tried = false;
    if (!tried) {
        tried = true;
        const QString made = MakeSamplePack(dir.path() + QStringLiteral("/pack"));
        if (made.isEmpty()) pack = dir.path() + QStringLiteral("/pack");
        else if (made != QLatin1String("not built")) std::fprintf(stderr, "%s\n", qPrintable(made));
    }
    return pack;
}

QString ProgramCopy() {
    static QTemporaryDir dir;
    static QString copy;
    if (copy.isEmpty()) {
        const QString built = BuiltProgram(QStringLiteral("vesper-orvane"));
        if (!QFileInfo(built).isExecutable()) return QString();
        copy = dir.path() + QStringLiteral("/bin/vesper-orvane");
        QDir().mkpath(dir.path() + QStringLiteral("/bin"));
        if (!QFile::copy(built, copy)) copy.clear();
    }
    return copy;
}

ProgramRun::ProgramRun(const XSession& x, const ProgramRun* same) : x_(x), base_(same ? same->base_ : root_.path()) {
    QDir().mkpath(Config());
    QDir().mkpath(Temp());
    QDir().mkpath(Runtime());
    QDir().mkpath(Home());
    QFile::setPermissions(Runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

ProgramRun::~ProgramRun() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

QString ProgramRun::PrivateTemp() const {
    const QString folder = Temp() + QStringLiteral("/vesper-orvane-%1").arg(uint(getuid()));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

QProcessEnvironment ProgramRun::Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x_.Name());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), Config());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Runtime());
    env.insert(QStringLiteral("TMP"), Temp());
    for (const QString& name : unset_) env.remove(name);
    for (auto it = extra_.begin(); it != extra_.end(); ++it) env.insert(it.key(), it.value());
    return env;
}

bool ProgramRun::Start(const QStringList& args, const QString& program) {
    process_.setProcessEnvironment(Environment());
    if (keepErrors_) {
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setReadChannel(QProcess::StandardError);
    } else {
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
    }
    // The program goes with the test process, even when that dies.
    process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process_.start(program, args);
    return process_.waitForStarted(5000);
}

bool ProgramRun::WaitForEnd(int ms) {
    return process_.state() == QProcess::NotRunning || process_.waitForFinished(Patiently(ms)) ||
           process_.state() == QProcess::NotRunning;
}

QString ProgramRun::ReadErrors(int ms) {
    if (ms > 0 && process_.state() != QProcess::NotRunning && process_.bytesAvailable() == 0)
        process_.waitForReadyRead(ms);
    return QString::fromLocal8Bit(process_.readAllStandardError());
}

bool ProgramRun::Running() {
    if (process_.state() == QProcess::NotRunning) return false;
    return !process_.waitForFinished(20);
}

bool ProgramRun::EndsCleanly(int ms) { return WaitForEnd(ms) && EndedNormally() && ExitCode() == 0; }

int ProgramRun::EndStatus(int ms) {
    if (!WaitForEnd(ms) || !EndedNormally()) return -1;
    return ExitCode();
}

void ProgramRun::Signal(int signalNumber) {
    if (process_.state() != QProcess::NotRunning) kill(pid_t(Pid()), signalNumber);
}

QString StoreSaverPasswordFor(const ProgramRun& run, const QByteArray& password) {
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", run.Config().toLocal8Bit());
    const QString problem = ApplyPasswordChange("", password, password, true);
    qputenv("XDG_CONFIG_HOME", previous);
    return problem;
}

::Window PressInWindow(const XSession& x, const QString& name, const QString& key) {
    const ::Window w = WaitForWindow(x, name);
    if (!w) return 0;
    WaitUntil([&] { return ShowStarted(x.X(), w); }, 10000);
    Xdotool(x, {"windowfocus", "--sync", QString::number(w)});
    Xdotool(x, {"key", key});
    if (!CaughtUp(x.X(), w)) std::fprintf(stderr, "PressInWindow: the program did not answer after the key\n");
    return w;
}

bool ShowStarted(::Display* d, ::Window w) {
    const QImage corner = WindowPixels(d, w, QRect(2, 2, 1, 1));
    return !corner.isNull() && (corner.pixel(0, 0) & 0xFFFFFF) != 0;
}

bool CaughtUp(::Display* d, ::Window w, int ms) {
    // The program answers a ping in the order of its events: once the answer is back, it has
    // read the events the server sent it before, so a key pressed then has reached it. The
    // answer goes to the root window, which this connection then listens to for a moment.
    const ::Window root = DefaultRootWindow(d);
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(d, "_NET_WM_PING", False);
    static long serial = 0;
    const long stamp = ++serial;
    XSelectInput(d, root, StructureNotifyMask);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = protocols;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = long(ping);
    ev.xclient.data.l[1] = stamp;
    ev.xclient.data.l[2] = long(w);
    XSendEvent(d, w, False, NoEventMask, &ev);
    XFlush(d);
    bool answered = false;
    WaitUntil(
        [&] {
            while (!answered && XPending(d)) {
                XEvent in{};
                XNextEvent(d, &in);
                answered = in.type == ClientMessage && in.xclient.window == root &&
                           in.xclient.message_type == protocols && Atom(in.xclient.data.l[0]) == ping &&
                           in.xclient.data.l[1] == stamp;
            }
            return answered;
        },
        ms, 10);
    XSelectInput(d, root, NoEventMask);
    XSync(d, False);
    return answered;
}

QString Xdotool(const XSession& x, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.Name());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

QString WindowName(::Display* d, ::Window w) {
    for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const Atom atom = XInternAtom(d, property, False);
        if (XGetWindowProperty(d, w, atom, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after, &data) ==
                Success &&
            data) {
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(data), int(count));
            XFree(data);
            if (format == 8 && !name.isEmpty()) return name;
        }
    }
    return QString();
}

bool Viewable(::Display* d, ::Window w) {
    XWindowAttributes a{};
    return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

namespace {

// The first viewable window below `from` (depth first) that `wanted` accepts.
template <typename Wanted>
::Window FindViewableWhere(::Display* d, ::Window from, const Wanted& wanted) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, from, &root, &parent, &children, &n)) return 0;
    ::Window found = 0;
    for (unsigned int i = 0; i < n && !found; ++i) {
        if (wanted(children[i]) && Viewable(d, children[i])) found = children[i];
        if (!found) found = FindViewableWhere(d, children[i], wanted);
    }
    if (children) XFree(children);
    return found;
}

}  // namespace

::Window FindViewable(::Display* d, ::Window from, const QString& name) {
    return FindViewableWhere(d, from, [&](::Window w) { return WindowName(d, w) == name; });
}

::Window WaitForWindow(const XSession& x, const QString& name, int ms) {
    QElapsedTimer t;
    t.start();
    do {
        XSync(x.X(), False);
        if (::Window w = FindViewable(x.X(), DefaultRootWindow(x.X()), name)) return w;
        Pause(50);
    } while (t.elapsed() < Patiently(ms));
    return 0;
}

namespace {

qint64 WindowPid(::Display* d, ::Window w) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom atom = XInternAtom(d, "_NET_WM_PID", False);
    qint64 pid = 0;
    if (XGetWindowProperty(d, w, atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data) {
        if (format == 32 && count == 1) pid = qint64(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return pid;
}

}  // namespace

::Window WaitForWindowOf(const XSession& x, qint64 pid, int ms) {
    ::Window w = 0;
    WaitUntil(
        [&] {
            XSync(x.X(), False);
            const auto ofPid = [&](::Window c) { return WindowPid(x.X(), c) == pid; };
            return (w = FindViewableWhere(x.X(), DefaultRootWindow(x.X()), ofPid)) != 0;
        },
        ms);
    return w;
}

bool WaitForNoWindow(const XSession& x, const QString& name, int ms) {
    return WaitUntil(
        [&] {
            XSync(x.X(), False);
            return FindViewable(x.X(), DefaultRootWindow(x.X()), name) == 0;
        },
        ms);
}

QRect WindowRect(::Display* d, ::Window w) {
    int x = 0, y = 0;
    ::Window child = 0;
    if (!XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child)) return QRect();
    return QRect(QPoint(x, y), WindowSize(d, w));
}

QSize WindowSize(::Display* d, ::Window w) {
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(d, w, &root, &x, &y, &width, &height, &border, &depth)) return QSize();
    return QSize(int(width), int(height));
}

void AskToClose(::Display* d, ::Window w) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &ev);
    XFlush(d);
}

bool KeyboardGrabbedElsewhere(::Display* d, int ms) {
    QElapsedTimer t;
    t.start();
    do {
        const int r = XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime);
        if (r == GrabSuccess) {
            XUngrabKeyboard(d, CurrentTime);
            XSync(d, False);
        } else if (r == AlreadyGrabbed) {
            return true;
        }
        Pause(50);
    } while (t.elapsed() < ms);
    return false;
}

QImage WindowPixels(::Display* d, ::Window w, QRect area) {
    if (area.isEmpty()) area = QRect(QPoint(0, 0), WindowSize(d, w));
    if (area.isEmpty()) return QImage();
    XImage* image = XGetImage(d, w, area.x(), area.y(), unsigned(area.width()), unsigned(area.height()), AllPlanes,
                              ZPixmap);
    if (!image) return QImage();
    QImage out(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) out.setPixel(x, y, 0xFF000000u | uint32_t(XGetPixel(image, x, y)));
    XDestroyImage(image);
    return out;
}

QImage Screenshot(const XSession& x, const QString& savedAs, QRect area) {
    XSync(x.X(), False);
    const QImage shot = WindowPixels(x.X(), DefaultRootWindow(x.X()), area);
    if (!savedAs.isEmpty()) {
        QDir().mkpath(QFileInfo(savedAs).path());
        shot.save(savedAs);
    }
    return shot;
}

double CpuSeconds(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray text = f.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return -1;
    return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}
