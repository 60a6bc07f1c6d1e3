// SPDX-License-Identifier: MIT
#include "platform/audio_messages.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

QtMessageHandler PreviousHandler = nullptr;
std::atomic<bool> NoDeviceReported{false};

// Most of the back ends' warnings come in the default category, so they are known by their
// text; their debug output has categories of its own.
bool FromAudioBackEnd(const QMessageLogContext& context, const QString& message) {
    if (context.category && QLatin1String(context.category).startsWith(QLatin1String("qt.multimedia")))
        return true;
    for (const char* start : {"PulseAudioService:", "QAudioSink:", "QSoundEffect(", "QSample",
                              "No audio device", "Failed to initialize QAudio"})
        if (message.startsWith(QLatin1String(start))) return true;
    return false;
}

bool SaysNoDevice(const QString& message) {
    return message.startsWith(QLatin1String("PulseAudioService:")) ||
           message.startsWith(QLatin1String("No audio device")) ||
           message.startsWith(QLatin1String("Failed to initialize QAudioOutput"));
}

void AudioMessageFilter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg && FromAudioBackEnd(context, message)) {
        // Several threads of the back end may report at once; only one line is written.
        if (SaysNoDevice(message)) SayNoAudioDevice();
        return;
    }
    if (PreviousHandler) {
        PreviousHandler(type, context, message);
    } else {
        const QString line = qFormatLogMessage(type, context, message) + QLatin1Char('\n');
        std::fputs(line.toLocal8Bit().constData(), stderr);
    }
}

}  // namespace

void SayNoAudioDevice() {
    if (NoDeviceReported.exchange(true)) return;
    std::fputs(kNoAudioDeviceLine, stderr);
    std::fflush(stderr);
}

void QuietAudioMessages() {
    static std::once_flag installed;
    std::call_once(installed, [] { PreviousHandler = qInstallMessageHandler(AudioMessageFilter); });
}
