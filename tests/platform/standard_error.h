// SPDX-License-Identifier: MIT
// What the process writes to standard error while a piece of a test runs.
#pragma once
#include "common/fixtures.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

template <typename Run>
QString StandardErrorOf(Run run) {
    TempFolder folder;
    const QString file = folder.file("stderr.txt");
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int out = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, 2);
    run();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(out);
    QFile read(file);
    read.open(QIODevice::ReadOnly);
    return QString::fromLocal8Bit(read.readAll());
}
