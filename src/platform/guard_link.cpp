// SPDX-License-Identifier: MIT
// The guard's shows as child processes (QProcess), and a show's line to its guard on its
// standard input and output.
#include "platform/guard_link.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <map>
#include <memory>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

struct GuardedShow {
    std::unique_ptr<QTemporaryDir> temp;
    std::unique_ptr<QProcess> process;
    QByteArray pending;  // the start of a line not yet ended
    bool endAsked = false;
};
std::map<int, GuardedShow> Shows;
GuardedShowEvents Events;

bool Running(const GuardedShow& s) { return s.process && s.process->state() != QProcess::NotRunning; }

void ReadLines(int show, GuardedShow& s) {
    s.pending += s.process->readAllStandardOutput();
    for (qsizetype end = s.pending.indexOf('\n'); end >= 0; end = s.pending.indexOf('\n')) {
        const QByteArray line = s.pending.left(end);
        s.pending.remove(0, end + 1);
        // From the event loop, never inside this notice: a line may open the password prompt.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [show, line] { if (Events.Line) Events.Line(show, line); },
            Qt::QueuedConnection);
    }
    // A show that writes without end does not grow the guard.
    if (s.pending.size() > 4096) s.pending.clear();
}

QString TempRoot() {
    const QByteArray tmp = qgetenv("TMP");
    return tmp.isEmpty() ? QStringLiteral("/tmp") : QString::fromLocal8Bit(tmp);
}

// The show's input: the line feed ends one event; a show that has stopped reading (hung)
// only fills its pipe, and the guard never waits for it.
void Write(GuardedShow& s, const QByteArray& line) {
    if (Running(s) && s.process->bytesToWrite() < 65536) s.process->write(line + '\n');
}

}  // namespace

void SetGuardedShowEvents(const GuardedShowEvents& events) { Events = events; }

void StartGuardedShow(int show, const QStringList& arguments) {
    GuardedShow& s = Shows[show];
    if (Running(s)) return;
    if (s.process) s.process.release()->deleteLater();  // it may be reporting its end right now
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (show > 0) {
        if (!s.temp) s.temp = std::make_unique<QTemporaryDir>(TempRoot() + QStringLiteral("/vesper-orvane-screen-XXXXXX"));
        if (s.temp->isValid()) env.insert(QStringLiteral("TMP"), s.temp->path());
    }
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    QProcess* p = process.get();
    QObject::connect(p, &QProcess::readyReadStandardOutput, p, [show] {
        auto it = Shows.find(show);
        if (it != Shows.end() && it->second.process) ReadLines(show, it->second);
    });
    QObject::connect(p, &QProcess::finished, p, [show, p] {
        auto it = Shows.find(show);
        if (it == Shows.end() || it->second.process.get() != p) return;
        ReadLines(show, it->second);
        if (it->second.endAsked || !Events.EndedUnasked) return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [show] { if (Events.EndedUnasked) Events.EndedUnasked(show); },
            Qt::QueuedConnection);
    });
    s.pending.clear();
    s.endAsked = false;
    s.process = std::move(process);
    p->start(QCoreApplication::applicationFilePath(), arguments);
}

bool GuardedShowRunning(int show) {
    auto it = Shows.find(show);
    return it != Shows.end() && Running(it->second);
}

bool AnyGuardedShowRunning() {
    for (const auto& [n, s] : Shows)
        if (Running(s)) return true;
    return false;
}

void SendToGuardedShow(int show, const QByteArray& line) {
    auto it = Shows.find(show);
    if (it != Shows.end()) Write(it->second, line);
}

void SendToGuardedShows(const QByteArray& line) {
    for (auto& [n, s] : Shows) Write(s, line);
}

QList<qint64> GuardedShowPids() {
    QList<qint64> pids;
    for (const auto& [n, s] : Shows)
        if (Running(s)) pids << s.process->processId();
    return pids;
}

void KillGuardedShow(int show) {
    auto it = Shows.find(show);
    if (it != Shows.end() && Running(it->second)) it->second.process->kill();
}

void EndGuardedShows(int waitMs) {
    for (auto& [n, s] : Shows) {
        s.endAsked = true;
        if (Running(s)) s.process->terminate();
    }
    for (auto& [n, s] : Shows) {
        if (!s.process) continue;
        if (Running(s) && !s.process->waitForFinished(waitMs)) {
            s.process->kill();
            s.process->waitForFinished(2000);
        }
        s.process->disconnect();
    }
    Shows.clear();
    Events = GuardedShowEvents{};
}

// ---- A show's side -------------------------------------------------------------------

namespace {
QSocketNotifier* GuardInput = nullptr;
QByteArray GuardPending;
}  // namespace

void ListenToGuard(void (*onLine)(const QByteArray&), void (*onGuardGone)()) {
    if (GuardInput) return;
    GuardInput = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(GuardInput, &QSocketNotifier::activated, [onLine, onGuardGone] {
        char bytes[4096];
        const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) return;
            GuardInput->setEnabled(false);
            if (onGuardGone) QMetaObject::invokeMethod(QCoreApplication::instance(), onGuardGone, Qt::QueuedConnection);
            return;
        }
        GuardPending.append(bytes, n);
        for (qsizetype end = GuardPending.indexOf('\n'); end >= 0; end = GuardPending.indexOf('\n')) {
            const QByteArray line = GuardPending.left(end);
            GuardPending.remove(0, end + 1);
            // From the event loop, never inside this notice: a line may open the setup dialog.
            QMetaObject::invokeMethod(QCoreApplication::instance(), [onLine, line] { onLine(line); },
                                      Qt::QueuedConnection);
        }
        if (GuardPending.size() > 4096) GuardPending.clear();
    });
}

void TellGuard(const char* line) {
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
