// SPDX-License-Identifier: MIT
// vo-make-samples FOLDER: writes the sample content pack into FOLDER/backgrounds and
// FOLDER/aircraft. The registered writers run at once, each on a thread of its own (they
// share nothing but the failure count), and the contact sheet, which reads what they
// wrote, after them.
#include "registry.h"

#include <QApplication>
#include <QDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {
struct Entry { const char* name; SampleWriter write; };
// Built on first use, so an entry constructed during another source file's static initialisation
// finds the vector ready, whatever the order.
std::vector<Entry>& Writers() { static std::vector<Entry> w; return w; }
}  // namespace

std::atomic<int> SampleWriteFailures{0};

SampleWriterEntry::SampleWriterEntry(const char* name, SampleWriter write) {
    Writers().push_back({name, write});
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vo-make-samples FOLDER\n");
        return 2;
    }
    QString root = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QString back = root + "/backgrounds/", air = root + "/aircraft/";
    if (!QDir().mkpath(back) || !QDir().mkpath(air)) {
        std::fprintf(stderr, "vo-make-samples: cannot create %s\n", qPrintable(root));
        return 1;
    }
    auto& w = Writers();
    std::sort(w.begin(), w.end(), [](const Entry& a, const Entry& b) { return std::strcmp(a.name, b.name) < 0; });
    std::vector<std::thread> running;
    for (const Entry& e : w)
        if (std::strcmp(e.name, kContactSheetWriter) != 0) running.emplace_back(e.write, back, air);
    for (std::thread& t : running) t.join();
    for (const Entry& e : w)
        if (std::strcmp(e.name, kContactSheetWriter) == 0) e.write(back, air);
    if (SampleWriteFailures > 0) {
        std::fprintf(stderr, "vo-make-samples: %d files could not be written\n", SampleWriteFailures.load());
        return 1;
    }
    std::printf("sample content written to %s (%zu parts)\n", qPrintable(root), w.size());
    return 0;
}
