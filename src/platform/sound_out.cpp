// SPDX-License-Identifier: MIT
// Scene sounds: our own reading of wave files, and their playing through libpulse's
// threaded main loop.
//
// Why not Qt Multimedia: QSoundEffect loads files on a thread of its sample cache, and a
// damaged file's load never ends, so releasing that sample for the next one waited for
// good (the show froze, SIGTERM included); and Qt 6.4's PulseAudio engine connects to the
// server once, when it is first used, and never again after a failure, so a server that
// started after the show, or restarted during it, was never heard. Here the connection is
// ours: a lost or missing server is tried again by the next sound.
//
// Threads: the sound library runs its own loop thread, which calls the callbacks below with
// the loop's lock held; the user-interface thread takes the same lock for the few moments
// it changes the record. The lock is never held while waiting for the server.
#include "platform/sound_out.h"

#include "platform/audio_messages.h"
#include "platform/end_signals.h"
#include "platform/files.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>

#include <pulse/context.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString LastSoundRequest;

namespace {

// ---- Reading ----

// Chunks looked at before the samples: "fmt ", and the odd "LIST" or "fact" that writers
// put in front of the data.
constexpr int kMostChunksBeforeData = 32;
constexpr uint32_t kLongestFormatChunk = 256;
constexpr qsizetype kReadStep = 1 << 20;

uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Le32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Opens `path` for reading without waiting on it (a pipe with no writer, a device) and keeps
// it only when it is a regular file, as fstat of the open descriptor says, so that nothing
// can be swapped in between the look and the open. -1 and the reason otherwise.
// (The general bounded open of platform/files.cpp does the same for every outside file; this
// one can be folded into it.)
int OpenRegularFile(const QString& path, uint64_t& size, WaveVerdict& why) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = WaveUnreadable;
        return -1;
    }
    struct stat st;
    const bool examined = ::fstat(fd, &st) == 0;
    if (!examined || !S_ISREG(st.st_mode)) {
        why = examined ? WaveNotAFile : WaveUnreadable;
        ::close(fd);
        return -1;
    }
    size = uint64_t(st.st_size);
    return fd;
}

// Exactly n bytes at `offset`, or false.
bool ReadAt(int fd, uint64_t offset, void* into, size_t n) {
    auto* at = static_cast<unsigned char*>(into);
    while (n > 0) {
        const ssize_t got = ::pread(fd, at, n, off_t(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += got;
        offset += uint64_t(got);
        n -= size_t(got);
    }
    return true;
}

bool PlayedRate(uint32_t rate) { return std::find(std::begin(kWaveRates), std::end(kWaveRates), int32_t(rate)) != std::end(kWaveRates); }

// The "fmt " chunk's body: plain PCM (also in the extensible form whose sub-format is PCM),
// one or two channels, 8 or 16 bits, a rate of kWaveRates, and sizes that agree with each
// other (a damaged header rarely does).
WaveVerdict CheckFormat(const unsigned char* f, uint32_t length, WaveSound& format, uint32_t& frameBytes,
                        uint32_t& bytesPerSecond) {
    if (length < 16) return WaveNotAWave;
    uint16_t tag = Le16(f);
    const uint16_t channels = Le16(f + 2), blockAlign = Le16(f + 12), bits = Le16(f + 14);
    const uint32_t rate = Le32(f + 4), byteRate = Le32(f + 8);
    if (tag == 0xFFFE && length >= 40) {
        // The sub-format's GUID: the format tag, then the fixed tail of every wave GUID.
        static const unsigned char kTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        if (std::memcmp(f + 26, kTail, sizeof kTail) == 0) tag = Le16(f + 24);
    }
    if (tag != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || !PlayedRate(rate))
        return WaveUnsupported;
    frameBytes = uint32_t(channels) * bits / 8;
    if (blockAlign != frameBytes || byteRate != rate * frameBytes) return WaveNotAWave;
    bytesPerSecond = byteRate;
    format.SampleRate = int32_t(rate);
    format.Channels = int16_t(channels);
    format.BitsPerSample = int16_t(bits);
    return WaveWhole;
}

WaveVerdict ReadWave(int fd, uint64_t fileSize, WaveSound& sound) {
    unsigned char head[12];
    if (fileSize < sizeof head || !ReadAt(fd, 0, head, sizeof head) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return WaveNotAWave;
    WaveSound format;
    uint32_t frameBytes = 0, bytesPerSecond = 0;
    uint64_t at = sizeof head;
    for (int chunk = 0; chunk < kMostChunksBeforeData; ++chunk) {
        unsigned char h[8];
        if (at + sizeof h > fileSize) return WaveCutShort;  // the file ends before its samples
        if (!ReadAt(fd, at, h, sizeof h)) return WaveUnreadable;
        const uint32_t length = Le32(h + 4);
        at += sizeof h;
        if (std::memcmp(h, "fmt ", 4) == 0) {
            if (length > kLongestFormatChunk) return WaveNotAWave;
            if (at + length > fileSize) return WaveCutShort;
            unsigned char body[kLongestFormatChunk];
            if (!ReadAt(fd, at, body, length)) return WaveUnreadable;
            if (const WaveVerdict v = CheckFormat(body, length, format, frameBytes, bytesPerSecond); v != WaveWhole)
                return v;
        } else if (std::memcmp(h, "data", 4) == 0) {
            if (frameBytes == 0) return WaveNotAWave;  // samples of no known kind
            if (uint64_t(length) > uint64_t(bytesPerSecond) * kLongestWaveSeconds) return WaveTooLong;
            if (at + length > fileSize) return WaveCutShort;
            const qsizetype bytes = qsizetype(length / frameBytes * frameBytes);
            if (bytes == 0) return WaveEmpty;
            format.Samples.resize(bytes);
            for (qsizetype done = 0; done < bytes; done += kReadStep) {
                if (EndSignalPending()) return WaveUnreadable;  // the program is ending
                const qsizetype n = std::min(kReadStep, bytes - done);
                if (!ReadAt(fd, at + uint64_t(done), format.Samples.data() + done, size_t(n))) return WaveCutShort;
            }
            sound = std::move(format);
            return WaveWhole;
        }
        at += uint64_t(length) + (length & 1);  // chunks are padded to an even size
    }
    return WaveNotAWave;
}

// ---- Playing ----

struct SoundOutRecord {
    pa_threaded_mainloop* Loop = nullptr;
    pa_context* Context = nullptr;
    pa_stream* Stream = nullptr;
    WaveSound Sound;        // the sound of Stream, or the one waiting for the connection
    bool Waiting = false;   // Sound starts once the context is ready
    qsizetype Handed = 0;   // bytes of Sound handed to the server
    bool Drained = false;   // the last bytes are handed over, the server told to play them out
    int64_t ConnectAttempts = 0;
};
SoundOutRecord Out;  // once Loop exists, only under its lock

QSet<QString> RefusedFiles;  // user-interface thread only

void DropStream();

// Loop thread: the server has played the sound to its end; its stream goes, so that no idle
// stream of ours stays on the server until the next sound.
void OnDrained(pa_stream* s, int, void*) {
    if (s == Out.Stream) DropStream();
}

// Loop thread: the server asks for `wanted` bytes more.
void OnStreamWrite(pa_stream* s, size_t wanted, void*) {
    if (s != Out.Stream) return;
    const size_t n = std::min(wanted, size_t(Out.Sound.Samples.size() - Out.Handed));
    // A null free function makes the library copy the bytes: the record's may go any time.
    if (n > 0 && pa_stream_write(s, Out.Sound.Samples.constData() + Out.Handed, n, nullptr, 0, PA_SEEK_RELATIVE) == 0)
        Out.Handed += qsizetype(n);
    if (Out.Handed == Out.Sound.Samples.size() && !Out.Drained) {
        // Also starts a sound shorter than the buffer the server waits to fill before playing.
        Out.Drained = true;
        if (pa_operation* o = pa_stream_drain(s, OnDrained, nullptr)) pa_operation_unref(o);
    }
}

void DropStream() {
    if (!Out.Stream) return;
    pa_stream_set_write_callback(Out.Stream, nullptr, nullptr);
    pa_stream_disconnect(Out.Stream);  // the server drops what it still holds: silent at once
    pa_stream_unref(Out.Stream);
    Out.Stream = nullptr;
}

// Lock held, context ready: a playback stream of Sound on the server's default sink.
void StartStream() {
    Out.Waiting = false;
    DropStream();
    pa_sample_spec sampleFormat;
    sampleFormat.format = Out.Sound.BitsPerSample == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
    sampleFormat.rate = uint32_t(Out.Sound.SampleRate);
    sampleFormat.channels = uint8_t(Out.Sound.Channels);
    Out.Stream = pa_stream_new(Out.Context, "Scene sound", &sampleFormat, nullptr);
    if (!Out.Stream) return;
    Out.Handed = 0;
    Out.Drained = false;
    pa_stream_set_write_callback(Out.Stream, OnStreamWrite, nullptr);
    // A quarter of a second in the server's buffer: enough against gaps, and little to wait
    // for before the sound is heard.
    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    attr.tlength = uint32_t(pa_usec_to_bytes(250000, &sampleFormat));
    attr.prebuf = uint32_t(-1);
    attr.minreq = uint32_t(-1);
    attr.fragsize = uint32_t(-1);
    if (pa_stream_connect_playback(Out.Stream, nullptr, &attr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0) DropStream();
}

// Loop thread.
void OnContextState(pa_context* c, void*) {
    if (c != Out.Context) return;
    const pa_context_state_t state = pa_context_get_state(c);
    if (state == PA_CONTEXT_READY && Out.Waiting) StartStream();
    if (!PA_CONTEXT_IS_GOOD(state) && state != PA_CONTEXT_UNCONNECTED) {
        Out.Waiting = false;
        SayNoAudioDevice();
    }
}

// Lock held: a new connection in place of one that failed or never was. It is made on the
// loop thread; nothing here waits for it.
void Reconnect() {
    if (Out.Context) {
        pa_context_set_state_callback(Out.Context, nullptr, nullptr);
        pa_context_disconnect(Out.Context);
        pa_context_unref(Out.Context);
    }
    Out.Context = pa_context_new(pa_threaded_mainloop_get_api(Out.Loop), "Vesper Orvane");
    if (!Out.Context) return;
    ++Out.ConnectAttempts;
    pa_context_set_state_callback(Out.Context, OnContextState, nullptr);
    // No autospawn: the desktop session starts its sound server, a screen saver does not.
    if (pa_context_connect(Out.Context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) SayNoAudioDevice();
}

void ReleaseSoundOutput() {
    if (!Out.Loop) return;
    pa_threaded_mainloop_lock(Out.Loop);
    DropStream();
    if (Out.Context) {
        pa_context_set_state_callback(Out.Context, nullptr, nullptr);
        pa_context_disconnect(Out.Context);
        pa_context_unref(Out.Context);
        Out.Context = nullptr;
    }
    pa_threaded_mainloop_unlock(Out.Loop);
    pa_threaded_mainloop_stop(Out.Loop);
    pa_threaded_mainloop_free(Out.Loop);
    Out.Loop = nullptr;
}

bool StartLoop() {
    if (Out.Loop) return true;
    pa_threaded_mainloop* loop = pa_threaded_mainloop_new();
    if (!loop) return false;
    if (pa_threaded_mainloop_start(loop) < 0) {
        pa_threaded_mainloop_free(loop);
        return false;
    }
    Out.Loop = loop;
    // The loop thread ends with the application object, before the libraries go.
    if (QCoreApplication::instance()) qAddPostRoutine(ReleaseSoundOutput);
    return true;
}

void StopSound() {
    if (!Out.Loop) return;
    pa_threaded_mainloop_lock(Out.Loop);
    DropStream();
    Out.Waiting = false;
    Out.Sound = WaveSound();
    Out.Handed = 0;
    pa_threaded_mainloop_unlock(Out.Loop);
}

void SayNotPlayed(const QString& path, WaveVerdict verdict) {
    if (RefusedFiles.contains(path)) return;
    RefusedFiles.insert(path);
    std::fprintf(stderr, "vesper-orvane: the sound %s is not played: %s\n", qPrintable(path), WaveVerdictText(verdict));
    std::fflush(stderr);
}

}  // namespace

WaveVerdict ReadWaveFile(const QString& path, WaveSound& sound) {
    uint64_t size = 0;
    WaveVerdict why = WaveUnreadable;
    const int fd = OpenRegularFile(path, size, why);
    if (fd < 0) return why;
    const WaveVerdict verdict = ReadWave(fd, size, sound);
    ::close(fd);
    return verdict;
}

const char* WaveVerdictText(WaveVerdict verdict) {
    switch (verdict) {
        case WaveWhole: return "it is whole";
        case WaveUnreadable: return "it cannot be read";
        case WaveNotAFile: return "it is not a regular file";
        case WaveNotAWave: return "it is not a wave file, or its header is damaged";
        case WaveUnsupported: return "only uncompressed 8- or 16-bit mono or stereo sound of 8 to 48 kHz is played";
        case WaveTooLong: return "it is longer than five minutes";
        case WaveCutShort: return "it is cut short";
        case WaveEmpty: return "it holds no sound";
    }
    return "";
}

void PlayWaveAsync(const QString& path) {
    LastSoundRequest = path;
    StopSound();
    if (path.isEmpty()) return;
    WaveSound sound;
    const WaveVerdict verdict = ReadWaveFile(ResolvePath(path), sound);
    if (verdict != WaveWhole) {
        SayNotPlayed(path, verdict);
        return;
    }
    if (!StartLoop()) return;
    pa_threaded_mainloop_lock(Out.Loop);
    Out.Sound = std::move(sound);
    if (!Out.Context || !PA_CONTEXT_IS_GOOD(pa_context_get_state(Out.Context))) Reconnect();
    // A connection that failed at once (no server at all) has said so already.
    const pa_context_state_t state = Out.Context ? pa_context_get_state(Out.Context) : PA_CONTEXT_FAILED;
    if (state == PA_CONTEXT_READY) StartStream();
    else Out.Waiting = PA_CONTEXT_IS_GOOD(state);
    pa_threaded_mainloop_unlock(Out.Loop);
}

SoundOutputState CurrentSoundOutput() {
    SoundOutputState s;
    if (!Out.Loop) return s;
    pa_threaded_mainloop_lock(Out.Loop);
    s.ConnectAttempts = Out.ConnectAttempts;
    s.Connected = Out.Context && pa_context_get_state(Out.Context) == PA_CONTEXT_READY;
    s.Playing = Out.Stream != nullptr || Out.Waiting;
    s.BytesHanded = Out.Handed;
    s.BytesTotal = Out.Sound.Samples.size();
    pa_threaded_mainloop_unlock(Out.Loop);
    return s;
}
