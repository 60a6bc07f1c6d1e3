// SPDX-License-Identifier: MIT
// The filter in front of Qt's message handler: the audio back ends' lines are held back,
// one line of our own says that the device is missing, other messages pass as before.
#include "platform/audio_messages.h"

#include "common/fixtures.h"
#include "platform/standard_error.h"

#include <QLoggingCategory>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace {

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
