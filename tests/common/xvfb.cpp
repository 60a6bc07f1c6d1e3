// SPDX-License-Identifier: MIT
#include "common/xvfb.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

bool StartVirtualScreen(QProcess& server, QString& display, const QStringList& screens) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) return false;
    server.setStandardErrorFile(QProcess::nullDevice());
    server.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // -noreset: an X server resets itself when its last client leaves, and refuses new clients
    // while it does ("could not connect to display"). A test that runs the program again right
    // after the last run ended would race that reset.
    server.start(xvfb, QStringList{"-displayfd", "1"} + screens + QStringList{"-nolisten", "tcp", "-noreset"});
    QElapsedTimer t;
    t.start();
    QByteArray number;
    while (t.elapsed() < 10000 && server.state() != QProcess::NotRunning && !number.endsWith('\n')) {
        server.waitForReadyRead(100);
        number += server.readAllStandardOutput();
    }
    if (!number.endsWith('\n')) {
        StopVirtualScreen(server);
        return false;
    }
    display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    const QString socket = QStringLiteral("/tmp/.X11-unix/X") + QString::fromLatin1(number.trimmed());
    while (t.elapsed() < 10000 && server.state() == QProcess::Running) {
        if (QFile::exists(socket)) return true;
        QThread::msleep(50);
    }
    StopVirtualScreen(server);
    return false;
}

void StopVirtualScreen(QProcess& server) {
    if (server.state() == QProcess::NotRunning) return;
    server.terminate();
    if (!server.waitForFinished(3000)) {
        server.kill();
        server.waitForFinished(2000);
    }
}
