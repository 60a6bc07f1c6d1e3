// SPDX-License-Identifier: MIT
#include "host/xscreensaver_file.h"

#include "platform/files.h"
#include "platform/replace_file.h"
#include "platform/store.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstdio>

namespace {

// Where the daemon's own resources lie on Debian and on other systems.
const char* const kDefaultsFiles[] = {"/etc/X11/app-defaults/XScreenSaver", "/usr/share/X11/app-defaults/XScreenSaver"};

// The lines of the resource whose name ends with "programs" ("programs:" in the user's file,
// "*programs:" in the defaults): the name's line and the lines its trailing backslashes run
// on to. first is -1 when there is none.
struct Extent {
    qsizetype First = -1;
    qsizetype Last = -1;
};

Extent ProgramsList(const QStringList& lines) {
    static const QRegularExpression name(QStringLiteral("^\\s*\\*?\\.?programs\\s*:"));
    Extent e;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!name.match(lines[i]).hasMatch()) continue;
        e.First = e.Last = i;
        while (lines[e.Last].endsWith(u'\\') && e.Last + 1 < lines.size()) ++e.Last;
        break;
    }
    return e;
}

// Lines with their trailing blanks cut (a backslash must end the line to run it on).
QStringList Trimmed(QStringList lines) {
    for (QString& l : lines) {
        while (!l.isEmpty() && (l.back() == u' ' || l.back() == u'\t' || l.back() == u'\r')) l.chop(1);
    }
    return lines;
}

QString EntryLine() { return QStringLiteral("  ") + QLatin1String(kXScreenSaverEntry) + QStringLiteral("\t\t    \\n"); }

}  // namespace

QString WithXScreenSaverEntry(const QString& fileText, const QString& defaultsText, bool& already) {
    static const QRegularExpression ours(QStringLiteral("(^|[\\s\"])vesper-orvane(\\s|\\\\|$)"));
    QStringList lines = fileText.split(u'\n');
    const QStringList trimmed = Trimmed(lines);
    const Extent e = ProgramsList(trimmed);
    already = false;
    if (e.First >= 0) {
        for (qsizetype i = e.First; i <= e.Last; ++i)
            if (ours.match(lines[i]).hasMatch()) already = true;
        if (already) return fileText;
        QString last = trimmed[e.Last];
        if (!last.endsWith(u'\\')) {
            // Entries are parted by "\n"; the list's header line holds none.
            if (e.Last > e.First && !last.endsWith(QLatin1String("\\n"))) last += QStringLiteral(" \\n");
            last += QStringLiteral("\t\\");
            lines[e.Last] = last;
        }
        lines.insert(e.Last + 1, EntryLine());
        return lines.join(u'\n');
    }
    // No list: the defaults' entries and the program's, after what the file holds.
    QStringList list{QStringLiteral("programs:\t\\")};
    const QStringList defaults = Trimmed(defaultsText.split(u'\n'));
    const Extent d = ProgramsList(defaults);
    for (qsizetype i = d.First + 1; d.First >= 0 && i <= d.Last; ++i) {
        QString entry = defaults[i];
        if (entry.trimmed().isEmpty()) continue;
        if (!entry.endsWith(u'\\')) entry += QStringLiteral("\t\\");
        list << entry;
    }
    list << EntryLine();
    QString text = fileText;
    if (!text.isEmpty() && !text.endsWith(u'\n')) text += u'\n';
    return text + list.join(u'\n') + u'\n';
}

int AddToXScreenSaver() {
    const QString home = EnvironmentText("HOME");
    if (home.isEmpty()) {
        std::fputs("vesper-orvane: HOME is not set, so there is no ~/.xscreensaver to add the program to.\n", stderr);
        return 1;
    }
    const QString path = home + QStringLiteral("/.xscreensaver");
    QByteArray old;
    const bool exists = FileSize(path) >= 0;
    if (exists && !ReadWholeFile(path, old)) {
        std::fprintf(stderr, "vesper-orvane: cannot read %s.\n", qPrintable(path));
        return 1;
    }
    QByteArray defaults;
    for (const char* file : kDefaultsFiles)
        if (ReadWholeFile(QString::fromLatin1(file), defaults)) break;
    bool already = false;
    const QString text = WithXScreenSaverEntry(QString::fromUtf8(old), QString::fromUtf8(defaults), already);
    if (already) {
        std::printf("%s already lists vesper-orvane among its display modes; nothing changed.\n", qPrintable(path));
        return 0;
    }
    const QString backup = path + QStringLiteral(".before-vesper-orvane");
    QString error;
    if (!ReplaceFileWithBackup(path, text.toUtf8(), backup, error)) {
        std::fprintf(stderr, "vesper-orvane: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("Added \"Vesper Orvane\" to the display modes in %s%s.\n"
                "Choose it in xscreensaver-settings; a running daemon reads the file again by itself.\n",
                qPrintable(path), exists ? qPrintable(QStringLiteral(" (the old file is ") + backup + u')') : "");
    return 0;
}
