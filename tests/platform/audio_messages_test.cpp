// The filter in front of Qt's message handler: the audio back ends' lines are held back,
// one line of our own says that the device is missing, other messages pass as before.
#include "platform/audio_messages.h"

#include "common/fixtures.h"

#include <QFile>
#include <QLoggingCategory>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// What the process writes to standard error while `run` runs.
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

TEST(AudioMessages, TheBackEndsLinesGiveAtMostOneOfOursAndOthersPass) {
    QuietAudioMessages();
    QuietAudioMessages();  // a second call adds no second filter
    const QString text = StandardErrorOf([] {
        for (int i = 0; i < 3; ++i) {
            qWarning("PulseAudioService: pa_context_connect() failed");
            qWarning("No audio device detected");
            qWarning("QSoundEffect(qaudio): Error decoding source file:///x.wav");
        }
        static QLoggingCategory backEnd("qt.multimedia.soundeffect");
        qCWarning(backEnd) << "from a back end's category";
        qWarning("an unrelated warning");
    });
    // Earlier tests of this program may have met the missing device already.
    EXPECT_LE(text.count(kNoAudioDeviceLine), 1) << text.toStdString();
    for (const char* held : {"PulseAudio", "No audio device detected", "QSoundEffect", "back end's category"})
        EXPECT_FALSE(text.contains(held)) << held;
    EXPECT_TRUE(text.contains("an unrelated warning")) << text.toStdString();
}

}  // namespace
