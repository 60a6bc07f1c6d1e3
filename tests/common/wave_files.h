// SPDX-License-Identifier: MIT
// Wave files made by the tests: whole ones of any kind, with samples that are found again
// in a recording, and the damaged, foreign and huge files a sound folder may hold.
#pragma once
#include "common/fixtures.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <unistd.h>

// In a namespace of their own: the test programs hold many files with small helpers.
namespace wavefix {

inline QByteArray Le16(uint16_t v) {
    const char bytes[2] = {char(v), char(v >> 8)};
    return QByteArray(bytes, 2);
}
inline QByteArray Le32(uint32_t v) { return Le16(uint16_t(v)) + Le16(uint16_t(v >> 16)); }

struct Kind {
    int rate, channels, bits;
};

// The 16-byte body of a PCM "fmt " chunk.
inline QByteArray PcmFormat(const Kind& k, uint16_t tag = 1) {
    const int frame = k.channels * k.bits / 8;
    return Le16(tag) + Le16(uint16_t(k.channels)) + Le32(uint32_t(k.rate)) + Le32(uint32_t(k.rate * frame)) +
           Le16(uint16_t(frame)) + Le16(uint16_t(k.bits));
}

inline QByteArray Chunk(const char* id, const QByteArray& body, uint32_t declared = UINT32_MAX) {
    QByteArray c = QByteArray(id, 4) + Le32(declared == UINT32_MAX ? uint32_t(body.size()) : declared) + body;
    if (body.size() % 2) c += '\0';
    return c;
}

inline QByteArray Riff(const QByteArray& chunks) { return "RIFF" + Le32(uint32_t(4 + chunks.size())) + "WAVE" + chunks; }

// Samples that are never silence and never repeat a short pattern, so that a recording of
// them is found in one place only; `frames` frames of the kind.
inline QByteArray Samples(const Kind& k, int frames, uint32_t seed = 12345) {
    QByteArray s;
    for (int i = 0; i < frames * k.channels; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int v = int((seed >> 16) & 0x3FFF) + 0x1000;  // 4096..20479: well away from silence
        if (k.bits == 8) s += char(0x80 + ((i & 1) ? v >> 8 : -(v >> 8)));
        else s += Le16(uint16_t(int16_t((i & 1) ? v : -v)));
    }
    return s;
}

inline QByteArray WholeWave(const Kind& k, const QByteArray& samples) { return Riff(Chunk("fmt ", PcmFormat(k)) + Chunk("data", samples)); }

inline const Kind kMono16{22050, 1, 16};

// A wave whose "fmt " chunk is random bytes, followed by 14 s of samples.
inline QByteArray RandomFormatWave() {
    QByteArray body(16, '\0');
    uint32_t seed = 77;
    for (char& b : body) b = char((seed = seed * 1664525u + 1013904223u) >> 24);
    return Riff(Chunk("fmt ", body) + Chunk("data", Samples(kMono16, 300000)));
}
// The first half of a 27 s wave: its header promises twice what it holds.
inline QByteArray HalfAWave() {
    const QByteArray whole = WholeWave(kMono16, Samples(kMono16, 600000));
    return whole.left(whole.size() / 2);
}
inline QByteArray TextNotASound() { return QByteArray("These are the notes of a flight, not a sound.\n").repeated(20000); }
// MPEG audio frames behind an ID3 tag, 800 kB.
inline QByteArray Mp3NotAWave() {
    QByteArray frames;
    for (int i = 0; i < 2000; ++i) frames += QByteArray("\xFF\xFB\x90\x64", 4) + QByteArray(413, char(i));
    return QByteArray("ID3\x03\0\0\0\0\0\0", 10) + frames;
}
// A valid header and 2 GB of samples that take no room on the disk (a sparse file).
inline bool WriteHugeSparseWave(const QString& path) {
    const uint32_t data = 2'000'000'000u;
    WriteFixture(path, Riff(Chunk("fmt ", PcmFormat(kMono16)) + Chunk("data", {}, data)));
    return ::truncate(QFile::encodeName(path).constData(), off_t(44) + data) == 0;
}

}  // namespace wavefix
