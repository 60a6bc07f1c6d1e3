// SPDX-License-Identifier: MIT
#include "platform/replace_file.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Reason(const QString& what, const QByteArray& path) {
    return what + QStringLiteral(" ") + QString::fromLocal8Bit(path) + QStringLiteral(": ") +
           QString::fromLocal8Bit(std::strerror(errno));
}

// `data` into a fresh file beside `target`, then renamed over it.
bool WriteBeside(const QByteArray& target, const QByteArray& data, mode_t mode, QString& error) {
    QByteArray temp = target + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = Reason(QStringLiteral("cannot make a file beside"), target);
        return false;
    }
    bool ok = fchmod(fd, mode) == 0;
    for (qsizetype done = 0; ok && done < data.size();) {
        const ssize_t n = write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += n;
    }
    ok = ok && fsync(fd) == 0;
    if (!ok) error = Reason(QStringLiteral("cannot write"), temp);
    if (close(fd) != 0 && ok) {
        ok = false;
        error = Reason(QStringLiteral("cannot write"), temp);
    }
    if (ok && rename(temp.constData(), target.constData()) != 0) {
        ok = false;
        error = Reason(QStringLiteral("cannot replace"), target);
    }
    if (!ok) unlink(temp.constData());
    return ok;
}

}  // namespace

bool ReplaceFileWithBackup(const QString& path, const QByteArray& data, const QString& backupPath, QString& error) {
    QByteArray target = QFile::encodeName(path);
    // A link keeps pointing where it points: the file it names is the one replaced.
    char resolved[PATH_MAX];
    if (realpath(target.constData(), resolved)) target = resolved;
    struct stat st {};
    if (stat(target.constData(), &st) != 0) {
        if (errno != ENOENT) {
            error = Reason(QStringLiteral("cannot read"), target);
            return false;
        }
        return WriteBeside(target, data, 0644, error);
    }
    QFile old(QString::fromLocal8Bit(target));
    if (!old.open(QIODevice::ReadOnly)) {
        error = Reason(QStringLiteral("cannot read"), target);
        return false;
    }
    const QByteArray before = old.readAll();
    old.close();
    const mode_t mode = st.st_mode & 07777;
    return WriteBeside(QFile::encodeName(backupPath), before, mode, error) && WriteBeside(target, data, mode, error);
}
