// SPDX-License-Identifier: MIT
// Scene sounds: wave files read and checked by our own code, then played from memory on
// the desktop's sound server (PulseAudio, or PipeWire's PulseAudio service).
//
// A sound file is outside data like any picture: it may be cut short, damaged, not a wave
// file at all, or huge. Only plain PCM files of the kinds below are played; anything else
// is refused from its header, before its samples are read, with one line on standard error
// for the file and silence for the scene. Nothing here waits for the sound server: the
// connection is made and the samples are handed over on a thread of the sound library, so
// the show (and the end of the program on SIGTERM) never waits for a sound.
#pragma once
#include <QByteArray>
#include <QString>

#include <cstdint>

// The rates a scene sound may have, in samples a second.
inline constexpr int32_t kWaveRates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000};
// The longest sound played; a longer one is refused before its samples are read (five
// minutes of 48 kHz 16-bit stereo are 55 MB).
inline constexpr int32_t kLongestWaveSeconds = 300;

// A wave file's sound as it is played: PCM, 8-bit unsigned or 16-bit little-endian signed
// samples, one or two interleaved channels, exactly as the file's data chunk holds them
// (a last incomplete frame left out).
struct WaveSound {
    int32_t SampleRate = 0;
    int16_t Channels = 0;
    int16_t BitsPerSample = 0;
    QByteArray Samples;
};

// Why a file is not played; WaveWhole when it is.
enum WaveVerdict {
    WaveWhole,
    WaveUnreadable,    // missing, or it cannot be opened or read
    WaveNotAFile,      // a folder, a pipe, a device
    WaveNotAWave,      // no RIFF/WAVE header, or no "fmt " chunk before the data
    WaveUnsupported,   // compressed, or a rate, channel count or sample size not played
    WaveTooLong,       // more than kLongestWaveSeconds of sound
    WaveCutShort,      // the header promises more samples than the file holds
    WaveEmpty,         // no samples at all
};

// Reads the wave file at `path` (an exact path; see ResolvePath for letter case). The file
// is opened without blocking and must be a regular file; the RIFF header and the chunks
// before the samples are read and checked first, and only a file that passes has its
// samples read into `sound`. A pending end signal stops the reading (WaveUnreadable).
WaveVerdict ReadWaveFile(const QString& path, WaveSound& sound);
// The reason in words, for the line on standard error ("it is cut short").
const char* WaveVerdictText(WaveVerdict verdict);

// Starts the wave file at `path` (found letter-case-insensitively) and returns at once; a
// new call replaces the sound still playing, an empty path stops it. A file that is not
// played says so once a run on standard error; the show goes on in silence.
// When the sound server cannot be reached, or has gone away, the call after tries to reach
// it again (once a call, so once a scene), so a server that starts late or restarts is
// heard from the next scene on; the first time it is missing standard error gets the one
// line kNoAudioDeviceLine.
// LastSoundRequest keeps the last path asked for (tests read it).
void PlayWaveAsync(const QString& path);
extern QString LastSoundRequest;

// What the output is doing, for the tests.
struct SoundOutputState {
    int64_t ConnectAttempts = 0;  // connections to the sound server begun so far
    bool Connected = false;       // the server is reached
    bool Playing = false;         // a sound's stream exists (it may still be waiting for the server)
    int64_t BytesHanded = 0;      // bytes of the current sound handed to the server
    int64_t BytesTotal = 0;       // bytes of the current sound
};
SoundOutputState CurrentSoundOutput();
