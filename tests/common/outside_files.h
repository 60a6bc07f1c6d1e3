// SPDX-License-Identifier: MIT
// Files in a user's folder that are not what their names promise: a sparse file larger than
// any memory (no disk is used), a named pipe no one writes to, and a link to one. Reading
// any of them as a whole would crash or block the reader for good.
#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

enum class OutsideKind { Terabyte, Fifo, LinkToFifo };
inline constexpr OutsideKind kOutsideKinds[] = {OutsideKind::Terabyte, OutsideKind::Fifo, OutsideKind::LinkToFifo};
inline constexpr int64_t kTerabyte = int64_t(1) << 40;

inline const char* OutsideKindName(OutsideKind kind) {
    switch (kind) {
    case OutsideKind::Terabyte: return "a sparse 1 TB file";
    case OutsideKind::Fifo: return "a named pipe";
    case OutsideKind::LinkToFifo: return "a link to a named pipe";
    }
    return "";
}

// A sparse file of `size` bytes at `path` that begins with `head`.
inline bool MakeSparseFile(const QString& path, int64_t size, const QByteArray& head = {}) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    if (f.write(head) != head.size()) return false;
    f.close();
    return ::truncate(QFile::encodeName(path).constData(), off_t(size)) == 0;
}

// Makes `kind` at `path` (its pipe, for a link, beside it); `head` starts the sparse file.
inline bool MakeOutsideFile(OutsideKind kind, const QString& path, const QByteArray& head = {}) {
    QFile::remove(path);
    switch (kind) {
    case OutsideKind::Terabyte: return MakeSparseFile(path, kTerabyte, head);
    case OutsideKind::Fifo: return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    case OutsideKind::LinkToFifo: {
        const QString pipe = path + QStringLiteral(".pipe");
        QFile::remove(pipe);
        return ::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0 && QFile::link(pipe, path);
    }
    }
    return false;
}

// Bytes this process has read from files so far (the kernel's count, holes included).
inline int64_t BytesReadSoFar() {
    QFile f(QStringLiteral("/proc/self/io"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
    return -1;
}

// While it lives, a call that blocks (an open() waiting for a pipe's writer) ends the test
// program with a message after `seconds`, instead of hanging it.
struct BlockingWatch {
    explicit BlockingWatch(unsigned seconds) {
        std::signal(SIGALRM, [](int) {
            static const char kSay[] = "a file read blocked: the test program is ended\n";
            (void)!::write(2, kSay, sizeof kSay - 1);
            std::_Exit(3);
        });
        ::alarm(seconds);
    }
    ~BlockingWatch() { ::alarm(0); }
};
