// SPDX-License-Identifier: MIT
// SIGTERM, SIGINT and SIGHUP through a self-pipe: the asynchronous handler writes one byte, a
// socket notifier on the other end runs the program's handler on the user-interface thread.
#include "platform/end_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int PipeEnds[2] = {-1, -1};
void (*Handler)(int) = nullptr;
QSocketNotifier* Notifier = nullptr;
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
volatile sig_atomic_t Pending = 0;

// Runs in signal context: only async-signal-safe calls. A full pipe already holds a wake-up.
void OnSignal(int number) {
    const int saved = errno;
    Pending = 1;
    const unsigned char byte = static_cast<unsigned char>(number);
    if (PipeEnds[1] >= 0) {
        const ssize_t n = write(PipeEnds[1], &byte, 1);
        (void)n;
    }
    errno = saved;
}

void Drain() {
    unsigned char bytes[64];
    for (;;) {
        const ssize_t n = read(PipeEnds[0], bytes, sizeof bytes);
        if (n <= 0) break;
        Pending = 0;
        // Several signals in a row end the program once; the handler sees the last one.
        if (Handler) Handler(bytes[n - 1]);
    }
}

bool OpenPipe() {
    if (PipeEnds[0] >= 0) return true;
    if (pipe2(PipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        PipeEnds[0] = PipeEnds[1] = -1;
        return false;
    }
    return true;
}

}  // namespace

void CatchEndSignals(void (*onSignal)(int)) {
    Handler = onSignal;
    if (!QCoreApplication::instance() || !OpenPipe()) return;
    if (!Notifier) {
        Notifier = new QSocketNotifier(PipeEnds[0], QSocketNotifier::Read);
        QObject::connect(Notifier, &QSocketNotifier::activated, [] { Drain(); });
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals) sigaction(s, &action, nullptr);
}

bool EndSignalPending() { return Pending != 0; }

void ReleaseEndSignals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals) sigaction(s, &action, nullptr);
    delete Notifier;
    Notifier = nullptr;
    for (int& end : PipeEnds) {
        if (end >= 0) close(end);
        end = -1;
    }
    Handler = nullptr;
    Pending = 0;
}
