// SPDX-License-Identifier: MIT
// The headless Wayland desktop of the whole-program tests.
#include "host/wayland_session.h"

#include "common/fixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Two outputs of different sizes side by side; nothing else on the desktop.
const char kSwayConfig[] =
    "output HEADLESS-1 resolution 800x600 position 0 0\n"
    "output HEADLESS-2 resolution 640x480 position 800 0\n"
    "focus_follows_mouse no\n";

// Looks each name up in PATH and joins those not found with commas; an empty result means that the
// session has its tools.
QString Missing(const QStringList& programs) {
    QStringList missing;
    for (const QString& p : programs)
        if (QStandardPaths::findExecutable(p).isEmpty()) missing << p;
    return missing.join(QLatin1String(", "));
}

// Walks sway's tree depth first. `output` carries the name of the nearest output above the node,
// so a window inside HEADLESS-2 gets "output": "HEADLESS-2" however deep its containers are
// nested.
void CollectViews(const QJsonObject& node, const QString& output, QList<QJsonObject>& views) {
    const QString type = node.value(QLatin1String("type")).toString();
    const QString here = type == QLatin1String("output") ? node.value(QLatin1String("name")).toString() : output;
    // Containers that merely arrange others are of type "con" too; a process id marks the ones
    // that are windows.
    if ((type == QLatin1String("con") || type == QLatin1String("floating_con")) &&
        node.contains(QLatin1String("pid"))) {
        QJsonObject view = node;
        view.insert(QLatin1String("output"), here);
        views << view;
    }
    // Sway keeps floating windows in a list apart from the tiled ones, so a dialog would be missed
    // if "nodes" alone were followed.
    for (const char* list : {"nodes", "floating_nodes"})
        for (const QJsonValue& child : node.value(QLatin1String(list)).toArray()) CollectViews(child.toObject(), here, views);
}

}  // namespace

// The walk starts above the outputs, hence the empty output name. An empty tree, as Tree() gives
// when swaymsg fails, yields an empty list, so callers that poll simply try again.
QList<QJsonObject> WaylandViews(const QJsonObject& tree) {
    QList<QJsonObject> views;
    CollectViews(tree, QString(), views);
    return views;
}

// Must succeed before the other calls are of use: the user, both socket names and the copy of the
// program are settled here. Call it once per object, since QFile::copy does not replace the
// program copied by an earlier call.
QString WaylandSession::Start() {
    const QString missing = Missing({"sway", "swaymsg", "grim", "wtype", "setpriv"});
    if (!missing.isEmpty()) return QStringLiteral("not installed: ") + missing;
    const QString built = BuiltProgram(QStringLiteral("vesper-orvane"));
    if (!QFile::exists(built)) return QStringLiteral("vesper-orvane is not built");
    if (!dir_.isValid()) return QStringLiteral("no folder for the session");
    // Settled before any process is started or file handed over, because RunAs, GiveToUser and
    // PrivateTemp choose their way by it.
    asUser_ = geteuid() == 0;
    if (asUser_) {
        const passwd* user = getpwnam(kWaylandTestUser);
        if (!user)
            return QStringLiteral("sway does not run as root, and there is no user \"%1\" to run it as "
                                  "(scripts/test makes it)")
                .arg(QLatin1String(kWaylandTestUser));
        uid_ = user->pw_uid;
        gid_ = user->pw_gid;
    }
    for (const char* sub : {"run", "config", "tmp", "bin", "home"}) QDir().mkpath(Base() + QLatin1Char('/') + QLatin1String(sub));
    // The XDG rules want the runtime folder open to its owner alone.
    QFile::setPermissions(Base() + QStringLiteral("/run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!QFile::copy(built, Program())) return QStringLiteral("the program could not be copied");
    WriteFixture(Base() + QStringLiteral("/sway.conf"), kSwayConfig);
    // Comes after the folders, the program and the configuration are in place, as the change of
    // owner reaches only what exists by then. Files a test adds later need a call of their own.
    GiveToUser(Base());

    // Built from nothing rather than from the test's environment, so that a DISPLAY or
    // WAYLAND_DISPLAY of the surrounding desktop cannot lead sway there.
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH", QStringLiteral("/usr/bin:/bin")));
    env.insert(QStringLiteral("HOME"), Base() + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Base() + QStringLiteral("/run"));
    // These settings let sway run without screen, input devices or graphics card. The two outputs
    // asked for here are the ones kSwayConfig names and places.
    env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    env.insert(QStringLiteral("WLR_HEADLESS_OUTPUTS"), QStringLiteral("2"));
    env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    sway_.setProcessEnvironment(env);
    sway_.setStandardOutputFile(Base() + QStringLiteral("/sway.log"));
    sway_.setStandardErrorFile(Base() + QStringLiteral("/sway.log"), QIODevice::Append);
    // Every frame is drawn whole: the software renderer's partial redraws leave parts of the
    // second output stale, which screenshots would take for the program's.
    RunAs(sway_, QStringLiteral("sway"), {"-D", "damage=rerender", "-c", Base() + QStringLiteral("/sway.conf")});
    sway_.start();

    QElapsedTimer t;
    t.start();
    const QDir run(Base() + QStringLiteral("/run"));
    // Stops early when sway has ended, so a failed start is reported at once instead of after 15
    // s.
    while (t.elapsed() < 15000 && sway_.state() != QProcess::NotRunning) {
        // Sockets are listed only with QDir::System. The pattern accepts "wayland-1" but not a
        // lock file such as "wayland-1.lock".
        const QStringList sockets = run.entryList({"wayland-*"}, QDir::System).filter(QRegularExpression("^wayland-\\d+$"));
        const QStringList ipc = run.entryList({"sway-ipc.*.sock"}, QDir::System);
        if (!sockets.isEmpty() && !ipc.isEmpty()) {
            // Both names must be stored before the swaymsg call below, which finds sway through
            // ClientEnvironment.
            socket_ = sockets.first();
            swaySocket_ = run.filePath(ipc.first());
            // The sockets alone do not prove that sway is ready; it has to answer and name both
            // outputs.
            if (Tool(QStringLiteral("swaymsg"), {"-t", "get_outputs"}).count("\"HEADLESS-") >= 2) return QString();
        }
        QThread::msleep(100);
    }
    QFile log(Base() + QStringLiteral("/sway.log"));
    log.open(QIODevice::ReadOnly);
    return QStringLiteral("sway did not come up with two outputs: ") + QString::fromUtf8(log.readAll().right(400));
}

// Sway is stopped in the body, thus before the members are destroyed and dir_ removes the folder
// it works in.
WaylandSession::~WaylandSession() {
    if (sway_.state() == QProcess::NotRunning) return;
    sway_.terminate();
    if (!sway_.waitForFinished(3000)) {
        sway_.kill();
        sway_.waitForFinished(2000);
    }
}

// Holds just what is listed here, so display settings of the test run do not reach the clients.
// The socket names are empty until Start has found them.
QProcessEnvironment WaylandSession::ClientEnvironment() const {
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH", QStringLiteral("/usr/bin:/bin")));
    env.insert(QStringLiteral("HOME"), Base() + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Base() + QStringLiteral("/run"));
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket_);
    env.insert(QStringLiteral("SWAYSOCK"), swaySocket_);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), Config());
    env.insert(QStringLiteral("TMP"), Temp());
    // What the test run sets for its programs (the sanitizers' options) holds here too.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LANG"})
        if (qEnvironmentVariableIsSet(name)) env.insert(QLatin1String(name), qEnvironmentVariable(name));
    return env;
}

// The kernel drops a parent-death signal when a process changes its user, so in the root case
// setpriv is asked to set it rather than a modifier that runs ahead of the switch.
void WaylandSession::RunAs(QProcess& p, const QString& program, const QStringList& args) const {
    if (asUser_) {
        p.setProgram(QStringLiteral("setpriv"));
        p.setArguments(QStringList{QStringLiteral("--reuid=%1").arg(uid_), QStringLiteral("--regid=%1").arg(gid_),
                                   QStringLiteral("--init-groups"), QStringLiteral("--pdeathsig=TERM"),
                                   QStringLiteral("--"), program} +
                       args);
    } else {
        // Runs in the child between fork and exec, where only async-signal-safe calls are allowed.
        p.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        p.setProgram(program);
        p.setArguments(args);
    }
}

// Replaces the whole environment of `p`, so a caller's own variables have to be added afterwards.
void WaylandSession::Prepare(QProcess& p, const QString& program, const QStringList& args) const {
    p.setProcessEnvironment(ClientEnvironment());
    RunAs(p, program, args);
}

// Reports no failure: a tool that cannot start gives empty output, and one still running after
// `ms` is killed when `p` goes out of scope.
QByteArray WaylandSession::Tool(const QString& program, const QStringList& args, int ms) const {
    QProcess p;
    Prepare(p, program, args);
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start();
    p.waitForFinished(ms);
    return p.readAllStandardOutput();
}

QJsonObject WaylandSession::Tree() const {
    return QJsonDocument::fromJson(Tool(QStringLiteral("swaymsg"), {"-r", "-t", "get_tree"})).object();
}

// Null when grim fails or its output is no picture. The common pixel format lets two shots be
// compared directly.
QImage WaylandSession::Shot(const QString& output) const {
    return QImage::fromData(Tool(QStringLiteral("grim"), {"-t", "ppm", "-o", output, "-"}), "PPM")
        .convertToFormat(QImage::Format_RGB32);
}

QImage WaylandSession::ShotOf(const QRect& area) const {
    // In desktop coordinates: QRect(800, 0, 640, 480) becomes "800,0 640x480", the whole second
    // output.
    const QString g = QStringLiteral("%1,%2 %3x%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
    return QImage::fromData(Tool(QStringLiteral("grim"), {"-t", "ppm", "-g", g, "-"}), "PPM")
        .convertToFormat(QImage::Format_RGB32);
}

// wtype acts on its arguments in order, so the 500 ms wait and the 40 ms between keys must stand
// before the caller's.
void WaylandSession::Keys(const QStringList& args) const {
    // Texts are typed at a steady pace rather than in one burst, as a person types them.
    Tool(QStringLiteral("wtype"), QStringList{"-s", "500", "-d", "40"} + args);
}

// Ends in the id of the user the program runs as, for example "vesper-orvane-1000". Right only
// after Start, which finds that user; the folder is not created here.
QString WaylandSession::PrivateTemp() const {
    return Temp() + QStringLiteral("/vesper-orvane-%1").arg(asUser_ ? uid_ : unsigned(geteuid()));
}

// Needed when the tests run as root: files they write would otherwise belong to root, and the
// program could not change them.
void WaylandSession::GiveToUser(const QString& path) const {
    if (!asUser_) return;
    QProcess chown;
    chown.start(QStringLiteral("chown"), {"-R", QStringLiteral("%1:%2").arg(uid_).arg(gid_), path});
    chown.waitForFinished(5000);
}
