// The whole program on a display of its own (Xvfb), driven with xdotool: the saver, the
// framed window, the preview inside a host window and the password prompt.
#include "platform/host_window.h"

#include "common/fixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

// Xlib last: its macros (None, Status, Bool...) must not meet the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

void Pause(int ms) { QThread::msleep(ulong(ms)); }

// Windows of the program vanish when it ends; asking about them then is no failure.
int IgnoreXError(::Display*, XErrorEvent*) { return 0; }

// An Xvfb server of this test's own, on a display number picked from the process id.
class XSession {
public:
    bool Start() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) return false;
        for (int attempt = 0; attempt < 20; ++attempt) {
            const int n = 100 + int((getpid() + attempt * 37) % 800);
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
                QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                continue;
            name_ = QStringLiteral(":%1").arg(n);
            server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            server_.setStandardOutputFile(QProcess::nullDevice());
            // The server goes with the test, even when the test dies.
            server_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
            server_.start(xvfb, {name_, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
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
        }
        return false;
    }
    void Stop() {
        if (connection_) XCloseDisplay(connection_);
        connection_ = nullptr;
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(3000)) server_.kill();
            server_.waitForFinished(1000);
        }
    }
    ~XSession() { Stop(); }

    const QString& Name() const { return name_; }
    ::Display* X() const { return connection_; }

private:
    QProcess server_;
    QString name_;
    ::Display* connection_ = nullptr;
};

// The program, copied to a folder of the test's own: run from the source tree it could
// sit in a folder named like the product, which would turn the saver into the demo.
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

// One run of the program with a settings folder, temporary folder and runtime folder of
// its own.
class ProgramRun {
public:
    // With `same`, the run shares that run's folders: it is the same user starting again.
    explicit ProgramRun(const XSession& x, const ProgramRun* same = nullptr)
        : x_(x), base_(same ? same->base_ : root_.path()) {
        QDir().mkpath(Config());
        QDir().mkpath(Temp());
        QDir().mkpath(Runtime());
        QFile::setPermissions(Runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ~ProgramRun() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
    QString Config() const { return base_ + QStringLiteral("/config"); }
    QString Temp() const { return base_ + QStringLiteral("/tmp"); }
    QString Runtime() const { return base_ + QStringLiteral("/run"); }

    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), x_.Name());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Config());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Runtime());
        env.insert(QStringLiteral("TMP"), Temp());
        return env;
    }
    void Start(const QStringList& args) {
        process_.setProcessEnvironment(Environment());
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        process_.start(ProgramCopy(), args);
        process_.waitForStarted(5000);
    }
    // The process state follows the program only when it is asked: no event loop runs here.
    bool Running() {
        if (process_.state() == QProcess::NotRunning) return false;
        return !process_.waitForFinished(20);
    }
    // True when the program ended by itself within ms with exit status 0.
    bool EndsCleanly(int ms) {
        if (!process_.waitForFinished(ms)) return false;
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }
    qint64 Pid() const { return process_.processId(); }

private:
    const XSession& x_;
    QTemporaryDir root_;
    QString base_;
    QProcess process_;
};

void Xdotool(const XSession& x, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.Name());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(5000);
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

::Window FindViewable(::Display* d, ::Window from, const QString& name) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, from, &root, &parent, &children, &n)) return 0;
    ::Window found = 0;
    for (unsigned int i = 0; i < n && !found; ++i) {
        if (WindowName(d, children[i]) == name && Viewable(d, children[i])) found = children[i];
        if (!found) found = FindViewable(d, children[i], name);
    }
    if (children) XFree(children);
    return found;
}

::Window WaitForWindow(const XSession& x, const QString& name, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    do {
        XSync(x.X(), False);
        if (::Window w = FindViewable(x.X(), DefaultRootWindow(x.X()), name)) return w;
        Pause(50);
    } while (t.elapsed() < ms);
    return 0;
}

QSize WindowSize(::Display* d, ::Window w) {
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(d, w, &root, &x, &y, &width, &height, &border, &depth)) return QSize();
    return QSize(int(width), int(height));
}

// What a window manager sends when the user closes a window.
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

// True when another client holds the keyboard (the saver's grab), polled for up to ms.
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

// Processor time the process has used, in seconds.
double CpuSeconds(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray text = f.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return -1;
    return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

class WholeProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (ProgramCopy().isEmpty()) GTEST_SKIP() << "vesper-orvane is not built";
        if (!x.Start()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    XSession x;
};

TEST_F(WholeProgram, TheSaverFillsTheScreenAndAKeyEndsIt) {
    ProgramRun run(x);
    for (const char* name : {"ScrTmpAB.tmp", "scrtmpzz.tmp", "keep.txt"}) WriteFixture(run.Temp() + "/" + name, "x");
    run.Start({"/s"});
    const ::Window w = WaitForWindow(x, QStringLiteral("VesperOrvane"));
    ASSERT_NE(w, 0u);
    EXPECT_EQ(WindowSize(x.X(), w), QSize(1024, 768));
    EXPECT_FALSE(KeyboardGrabbedElsewhere(x.X(), 0));  // no password: the desktop keeps its keys

    // Only one saver runs at a time: a second one ends at once.
    ProgramRun second(x, &run);
    second.Start({"/s"});
    EXPECT_TRUE(second.EndsCleanly(5000));
    EXPECT_TRUE(run.Running());

    // The processor use of the running show is reported here for information; the goal is
    // measured by the performance table (bench/), not asserted, since a loaded or
    // instrumented build says nothing about it.
    const double before = CpuSeconds(run.Pid());
    Pause(2000);
    const double share = (CpuSeconds(run.Pid()) - before) / 2.0 * 100.0;
    RecordProperty("ShowCpuPercent", QString::number(share, 'f', 2).toStdString());
    std::printf("processor use of the show over 2 s: %.2f %% of one core\n", share);

    Xdotool(x, {"key", "a"});
    ASSERT_TRUE(run.EndsCleanly(5000));
    EXPECT_FALSE(QFileInfo::exists(run.Temp() + "/ScrTmpAB.tmp"));
    EXPECT_FALSE(QFileInfo::exists(run.Temp() + "/scrtmpzz.tmp"));
    EXPECT_TRUE(QFileInfo::exists(run.Temp() + "/keep.txt"));
}

TEST_F(WholeProgram, TheFramedWindowEndsOnlyWhenClosed) {
    ProgramRun run(x);
    run.Start({"/f"});
    const ::Window w = WaitForWindow(x, QStringLiteral(" Vesper Orvane"));
    ASSERT_NE(w, 0u);
    EXPECT_EQ(WindowSize(x.X(), w), QSize(640, 480));
    Xdotool(x, {"windowfocus", "--sync", QString::number(w)});
    Xdotool(x, {"key", "Escape", "a", "shift"});
    Pause(500);
    EXPECT_TRUE(run.Running());
    AskToClose(x.X(), w);
    EXPECT_TRUE(run.EndsCleanly(5000));
}

TEST_F(WholeProgram, ThePreviewLivesInItsHostAndEndsWithIt) {
    ::Display* d = x.X();
    const ::Window host = XCreateSimpleWindow(d, DefaultRootWindow(d), 20, 20, 320, 240, 0, 0, 0);
    XMapWindow(d, host);
    XSync(d, False);
    ProgramRun run(x);
    run.Start({"/p", QString::number(host)});
    ::Window child = 0;
    QElapsedTimer t;
    t.start();
    while (!child && t.elapsed() < 10000) {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        XSync(d, False);
        if (XQueryTree(d, host, &root, &parent, &children, &n) && n > 0 && Viewable(d, children[0]))
            child = children[0];
        if (children) XFree(children);
        if (!child) Pause(50);
    }
    ASSERT_NE(child, 0u);
    EXPECT_EQ(WindowSize(d, child), QSize(320, 240));
    EXPECT_TRUE(run.Running());
    XDestroyWindow(d, host);
    XSync(d, False);
    EXPECT_TRUE(run.EndsCleanly(5000));
}

TEST_F(WholeProgram, SwitchesWithNothingToShowEndAtOnce) {
    for (const QStringList& args : {QStringList{"/p"}, QStringList{"/p", "0"}, QStringList{"/p", "123456789"},
                                    QStringList{"/x"}, QStringList{"-s"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        ProgramRun run(x);
        run.Start(args);
        EXPECT_TRUE(run.EndsCleanly(5000));
    }
}

TEST_F(WholeProgram, APasswordIsAskedForOverTheShow) {
    ProgramRun run(x);
    // The password is set in the run's own store, as the "/a" dialog would set it.
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", run.Config().toLocal8Bit());
    const QString set = ApplyPasswordChange("", "heron-7", "heron-7", true);
    qputenv("XDG_CONFIG_HOME", previous);
    ASSERT_TRUE(set.isEmpty()) << set.toStdString();

    run.Start({"/s"});
    ASSERT_NE(WaitForWindow(x, QStringLiteral("VesperOrvane")), 0u);
    // While a password is required, no other window may take the keyboard.
    EXPECT_TRUE(KeyboardGrabbedElsewhere(x.X(), 3000));
    const QString prompt = QStringLiteral("Vesper Orvane password");
    Xdotool(x, {"key", "a"});
    ASSERT_NE(WaitForWindow(x, prompt, 5000), 0u);
    Xdotool(x, {"type", "egret"});
    Xdotool(x, {"key", "Return"});
    Pause(700);
    EXPECT_TRUE(run.Running());
    EXPECT_EQ(WaitForWindow(x, prompt, 0), 0u);

    Xdotool(x, {"key", "b"});
    ASSERT_NE(WaitForWindow(x, prompt, 5000), 0u);
    Xdotool(x, {"type", "heron-7"});
    Xdotool(x, {"key", "Return"});
    EXPECT_TRUE(run.EndsCleanly(5000));
}

}  // namespace
