// SPDX-License-Identifier: MIT
// A PulseAudio server of the test's own, for the tests that listen to the program: started
// as the test's user with a private runtime and home folder, a socket at a path of its own
// (so servers of tests running side by side, or the desktop's own, never meet), null sinks
// of the formats the test names, and no other module. Its sinks' monitors are recorded with
// parec, exactly as the server mixed them.
#pragma once
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

// True when the server and its tools are installed (pulseaudio, pulseaudio-utils).
inline bool PulseAudioInstalled() {
    for (const char* tool : {"pulseaudio", "pactl", "parec"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return false;
    return true;
}

// A null sink: its name and sample format ("s16le", "u8"), rate and channel count.
struct NullSink {
    QString Name, Format;
    int Rate = 22050;
    int Channels = 1;
};

struct PulseServer {
    QTemporaryDir dir;
    QProcess process;
    QList<NullSink> sinks;

    QString Socket() const { return dir.path() + "/native"; }
    // What PULSE_SERVER names for a client of this server.
    QString Address() const { return "unix:" + Socket(); }

    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir.path());
        env.insert("XDG_RUNTIME_DIR", dir.path() + "/run");
        env.insert("XDG_CONFIG_HOME", dir.path() + "/config");
        env.insert("PULSE_SERVER", Address());
        env.remove("DISPLAY");  // no looking for a server named on an X display
        return env;
    }

    // Runs pactl against this server; its output, or a null string when it failed.
    QString Pactl(const QStringList& args) const {
        QProcess p;
        p.setProcessEnvironment(Environment());
        p.start("pactl", QStringList{"-s", Address()} + args);
        if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return QString();
        return QString::fromUtf8(p.readAllStandardOutput()) + QString(" ");  // never null when it ran
    }

    // Starts the server (again, after Kill, on the same socket) and waits until it answers.
    bool Start() {
        QDir().mkpath(dir.path() + "/run");
        QFile::setPermissions(dir.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QStringList args = {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                            "--log-target=stderr", "--log-level=error", "--enable-memfd=no",
                            "--load=module-native-protocol-unix auth-anonymous=1 socket=" + Socket()};
        for (const NullSink& s : sinks)
            args << QString("--load=module-null-sink sink_name=%1 format=%2 rate=%3 channels=%4")
                        .arg(s.Name, s.Format).arg(s.Rate).arg(s.Channels);
        process.setProcessEnvironment(Environment());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        process.start("pulseaudio", args);
        if (!process.waitForStarted(5000)) return false;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 15000) {
            if (process.state() != QProcess::Running) return false;
            if (!Pactl({"info"}).isNull()) return true;
            QThread::msleep(50);
        }
        return false;
    }
    // Ends the server at once, as a crash would.
    void Kill() {
        if (process.state() == QProcess::NotRunning) return;
        process.kill();
        process.waitForFinished(5000);
    }
    ~PulseServer() { Kill(); }
};

// Records the monitor of one sink of `server` as raw samples in that sink's format.
struct MonitorRecording {
    QProcess process;
    void Start(const PulseServer& server, const NullSink& sink) {
        process.setProcessEnvironment(server.Environment());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        process.start("parec", {"-s", server.Address(), "-d", sink.Name + ".monitor", "--raw",
                                "--format=" + sink.Format, "--rate=" + QString::number(sink.Rate),
                                "--channels=" + QString::number(sink.Channels), "--latency-msec=20"});
        process.waitForStarted(5000);
    }
    // What it recorded so far is appended to `into`.
    void Collect(QByteArray& into) {
        process.waitForReadyRead(100);
        into += process.readAllStandardOutput();
    }
    QByteArray Stop() {
        const QByteArray rest = process.readAllStandardOutput();
        process.kill();
        process.waitForFinished(5000);
        return rest;
    }
    ~MonitorRecording() {
        if (process.state() != QProcess::NotRunning) Stop();
    }
};
