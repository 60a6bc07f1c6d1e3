// SPDX-License-Identifier: MIT
// Scene sounds as the program reads and plays them: whole wave files of every kind it plays
// give their samples unchanged, as far as the sound server's sink; damaged, foreign and huge
// files are refused from their header, and the sound after them plays; a sound server that
// is missing, or goes away, is tried again by the next sound.
#include "platform/sound_out.h"

#include "common/fixtures.h"
#include "common/pulse_server.h"
#include "common/wave_files.h"
#include "platform/standard_error.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdint>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace wavefix;

// Bytes this thread has read from files and sockets so far.
int64_t BytesReadByThisThread() {
    QFile io("/proc/thread-self/io");
    if (!io.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
    return -1;
}

TEST(ReadWave, WholeFilesOfEveryPlayedKindGiveTheirSamplesUnchanged) {
    TempFolder tmp;
    struct Case {
        const char* name;
        Kind kind;
        int frames;
        QByteArray (*file)(const Kind&, const QByteArray&);
    };
    const auto plain = [](const Kind& k, const QByteArray& s) { return WholeWave(k, s); };
    const Case cases[] = {
        {"8-bit mono 11 kHz", {11025, 1, 8}, 1001, plain},  // an odd data size: a pad byte follows
        {"8-bit stereo 22 kHz", {22050, 2, 8}, 800, plain},
        {"16-bit mono 22 kHz (the sample pack)", {22050, 1, 16}, 900, plain},
        {"16-bit stereo 44.1 kHz", {44100, 2, 16}, 700, plain},
        {"16-bit mono 8 kHz", {8000, 1, 16}, 300, plain},
        {"16-bit stereo 48 kHz", {48000, 2, 16}, 500, plain},
        {"8-bit mono 16 kHz, a list and a fact chunk first, one after",
         {16000, 1, 8}, 333,
         [](const Kind& k, const QByteArray& s) {
             return Riff(Chunk("LIST", "INFOISFT\x05\0\0\0tool\0") + Chunk("fmt ", PcmFormat(k)) +
                         Chunk("fact", Le32(uint32_t(s.size()))) + Chunk("data", s) + Chunk("LIST", "more"));
         }},
        {"16-bit stereo 32 kHz, the extensible header of PCM",
         {32000, 2, 16}, 400,
         [](const Kind& k, const QByteArray& s) {
             const QByteArray pcmGuid("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);
             const QByteArray ext = PcmFormat(k, 0xFFFE) + Le16(22) + Le16(16) + Le32(3) + pcmGuid;
             return Riff(Chunk("fmt ", ext) + Chunk("data", s));
         }},
        {"16-bit mono 22 kHz, the data size one byte over a whole frame",
         {22050, 1, 16}, 200,
         [](const Kind& k, const QByteArray& s) { return Riff(Chunk("fmt ", PcmFormat(k)) + Chunk("data", s + 'x')); }},
    };
    for (const Case& c : cases) {
        const QByteArray samples = Samples(c.kind, c.frames);
        const QString path = WriteFixture(tmp.file(QString(c.name) + ".wav"), c.file(c.kind, samples));
        WaveSound sound;
        ASSERT_EQ(ReadWaveFile(path, sound), WaveWhole) << c.name;
        EXPECT_EQ(sound.SampleRate, c.kind.rate) << c.name;
        EXPECT_EQ(sound.Channels, c.kind.channels) << c.name;
        EXPECT_EQ(sound.BitsPerSample, c.kind.bits) << c.name;
        EXPECT_TRUE(sound.Samples == samples) << c.name << ": " << sound.Samples.size() << " bytes";
    }
}

// The files that are not played, each as a test makes it. A file read past its header
// would show in the bytes read: each holds far more than a header after it.
struct Refused {
    const char* name;
    WaveVerdict verdict;
    QString (*make)(const TempFolder&);
};

QString MakeFile(const TempFolder& tmp, const char* name, const QByteArray& bytes) {
    return WriteFixture(tmp.file(name), bytes);
}

const Refused kRefused[] = {
    {"a random fmt chunk", WaveUnsupported,
     [](const TempFolder& t) { return MakeFile(t, "RANDOM.WAV", RandomFormatWave()); }},
    {"cut to half its length", WaveCutShort,
     [](const TempFolder& t) { return MakeFile(t, "HALF.WAV", HalfAWave()); }},
    {"cut inside its header", WaveCutShort,
     [](const TempFolder& t) { return MakeFile(t, "STUMP.WAV", WholeWave(kMono16, {}).left(30)); }},
    {"text", WaveNotAWave,
     [](const TempFolder& t) { return MakeFile(t, "TEXT.WAV", TextNotASound()); }},
    {"MP3 data", WaveNotAWave,
     [](const TempFolder& t) { return MakeFile(t, "MPEG.WAV", Mp3NotAWave()); }},
    {"MP3 data in a wave header", WaveUnsupported,
     [](const TempFolder& t) {
         QByteArray mp3 = PcmFormat({22050, 1, 16}, 0x55);
         return MakeFile(t, "MP3RIFF.WAV", Riff(Chunk("fmt ", mp3) + Chunk("data", QByteArray(800000, '\xFB'))));
     }},
    {"24-bit samples", WaveUnsupported,
     [](const TempFolder& t) { return MakeFile(t, "DEEP.WAV", WholeWave({48000, 2, 24}, QByteArray(900000, 'x'))); }},
    {"96 kHz", WaveUnsupported,
     [](const TempFolder& t) { return MakeFile(t, "FAST.WAV", WholeWave({96000, 2, 16}, QByteArray(900000, 'x'))); }},
    {"no samples", WaveEmpty, [](const TempFolder& t) { return MakeFile(t, "EMPTY.WAV", WholeWave(kMono16, {})); }},
    {"an empty file", WaveNotAWave, [](const TempFolder& t) { return MakeFile(t, "ZERO.WAV", {}); }},
    {"2 GB of sound in a sparse file", WaveTooLong,
     [](const TempFolder& t) { return WriteHugeSparseWave(t.file("HUGE.WAV")) ? t.file("HUGE.WAV") : QString(); }},
    {"a folder", WaveNotAFile,
     [](const TempFolder& t) {
         QDir().mkpath(t.file("FOLDER.WAV"));
         return t.file("FOLDER.WAV");
     }},
    {"a pipe without a writer", WaveNotAFile,
     [](const TempFolder& t) {
         return ::mkfifo(QFile::encodeName(t.file("PIPE.WAV")).constData(), 0600) == 0 ? t.file("PIPE.WAV") : QString();
     }},
    {"missing", WaveUnreadable, [](const TempFolder& t) { return t.file("GONE.WAV"); }},
};

TEST(ReadWave, DamagedForeignAndHugeFilesAreRefusedFromTheirHeader) {
    TempFolder tmp;
    for (const Refused& r : kRefused) {
        const QString path = r.make(tmp);
        ASSERT_FALSE(path.isEmpty()) << r.name;
        WaveSound sound;
        const int64_t before = BytesReadByThisThread();
        EXPECT_EQ(ReadWaveFile(path, sound), r.verdict) << r.name;
        const int64_t read = BytesReadByThisThread() - before;
        EXPECT_LE(read, 1024) << r.name;  // the header, not the samples
        EXPECT_TRUE(sound.Samples.isEmpty()) << r.name;
        EXPECT_STRNE(WaveVerdictText(r.verdict), "") << r.name;
    }
}

// A sound server of the test's own with one sink per format played here; the program's
// connection goes to it.
class SoundServer : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PulseAudioInstalled()) GTEST_SKIP() << "pulseaudio and pulseaudio-utils are not installed";
        server.sinks = {{"s16mono22", "s16le", 22050, 1}, {"s16stereo44", "s16le", 44100, 2},
                        {"u8mono11", "u8", 11025, 1},     {"u8stereo22", "u8", 22050, 2},
                        {"s16stereo48", "s16le", 48000, 2}, {"s16mono8", "s16le", 8000, 1}};
        saved = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", server.Address().toLocal8Bit());
        ASSERT_TRUE(server.Start()) << "the test's sound server did not start";
    }
    void TearDown() override {
        PlayWaveAsync(QString());
        server.Kill();
        // The connection notices the server's end before the next test begins.
        WaitFor([] { return !CurrentSoundOutput().Connected; }, 5000);
        if (saved.isNull()) qunsetenv("PULSE_SERVER");
        else qputenv("PULSE_SERVER", saved);
    }
    template <typename Done>
    static bool WaitFor(Done done, int ms) {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > Patiently(ms)) return false;
            QThread::msleep(5);
        }
        return true;
    }
    // True once the whole of the current sound has gone to the server.
    static bool AllHandedOver(int ms = 5000) {
        return WaitFor([] {
            const SoundOutputState s = CurrentSoundOutput();
            return s.Connected && s.BytesTotal > 0 && s.BytesHanded == s.BytesTotal;
        }, ms);
    }
    PulseServer server;
    QByteArray saved;
    TempFolder tmp;
};

TEST_F(SoundServer, TheSamplesReachTheSinkUnchanged) {
    struct Case {
        Kind kind;
        const char* sink;
    };
    const Case cases[] = {{{8000, 1, 16}, "s16mono8"}, {{22050, 1, 16}, "s16mono22"}, {{44100, 2, 16}, "s16stereo44"}, {{11025, 1, 8}, "u8mono11"},
                          {{22050, 2, 8}, "u8stereo22"}, {{48000, 2, 16}, "s16stereo48"}};
    for (const Case& c : cases) {
        const NullSink& sink = *std::find_if(server.sinks.begin(), server.sinks.end(),
                                             [&](const NullSink& s) { return s.Name == c.sink; });
        ASSERT_FALSE(server.Pactl({"set-default-sink", sink.Name}).isNull());
        const QByteArray samples = Samples(c.kind, c.kind.rate * 3 / 10);  // 0.3 s
        const QString path = WriteFixture(tmp.file(QString(c.sink) + ".wav"), WholeWave(c.kind, samples));
        MonitorRecording recording;
        recording.Start(server, sink);
        QByteArray recorded;
        // The recorder listens once the server has its stream.
        ASSERT_TRUE(WaitFor([&] { return !server.Pactl({"list", "short", "source-outputs"}).trimmed().isEmpty(); }, 5000));
        PlayWaveAsync(path);
        ASSERT_TRUE(AllHandedOver()) << c.sink;
        // Found by a run of samples 100 ms in: the null sink begins a stream with a few
        // milliseconds of silence in its monitor, whoever plays (pacat does the same).
        const int frame = c.kind.channels * c.kind.bits / 8;
        const qsizetype lead = qsizetype(c.kind.rate / 10 * frame);
        const QByteArray marker = samples.mid(lead, 64);
        const char silence = c.kind.bits == 8 ? char(0x80) : '\0';
        QElapsedTimer t;
        t.start();
        qsizetype found = -1;  // where the marker is
        while (t.elapsed() < Patiently(5000)) {
            recording.Collect(recorded);
            if (found < 0) found = recorded.indexOf(marker);
            if (found >= 0 && recorded.size() >= found + samples.size() + lead) break;
        }
        recorded += recording.Stop();
        ASSERT_GE(found, 0) << c.sink << ": the sound was not heard";
        EXPECT_TRUE(recorded.mid(found, samples.size() - lead) == samples.mid(lead)) << c.sink;
        // Before the marker: the sound's first samples or that silence (the recording may
        // itself begin inside them).
        for (qsizetype i = std::max<qsizetype>(0, found - lead); i < found; ++i) {
            const char wanted = samples[i - (found - lead)];
            if (recorded[i] != wanted && recorded[i] != silence) {
                ADD_FAILURE() << c.sink << ": byte " << i - (found - lead) << " is neither the sound's nor silence";
                break;
            }
        }
        // And nothing after it but silence.
        const QByteArray after = recorded.mid(found + samples.size() - lead);
        EXPECT_EQ(after.count(silence), after.size()) << c.sink;
    }
}

TEST_F(SoundServer, TheSoundAfterARefusedOnePlaysAndEachRefusedFileSaysSoOnce) {
    ASSERT_FALSE(server.Pactl({"set-default-sink", "s16mono22"}).isNull());
    const QString whole = WriteFixture(tmp.file("WHOLE.WAV"), WholeWave(kMono16, Samples(kMono16, 4000)));
    QStringList refused;
    for (const Refused& r : kRefused) refused << r.make(tmp);
    const QString said = StandardErrorOf([&] {
        for (int round = 0; round < 2; ++round)
            for (const QString& path : refused) {
                PlayWaveAsync(path);
                EXPECT_FALSE(CurrentSoundOutput().Playing) << path.toStdString();
                PlayWaveAsync(whole);
                EXPECT_TRUE(AllHandedOver()) << "after " << path.toStdString();
            }
    });
    for (const QString& path : refused)
        EXPECT_EQ(said.count("the sound " + path + " is not played"), 1) << said.toStdString();
    EXPECT_EQ(said.count('\n'), refused.size()) << said.toStdString();
}

TEST_F(SoundServer, AServerThatIsMissingOrGoesAwayIsTriedAgainByTheNextSound) {
    ASSERT_FALSE(server.Pactl({"set-default-sink", "s16mono22"}).isNull());
    const QString whole = WriteFixture(tmp.file("WHOLE.WAV"), WholeWave(kMono16, Samples(kMono16, 2000)));
    server.Kill();
    ASSERT_TRUE(WaitFor([] { return !CurrentSoundOutput().Connected; }, 5000));
    // No server: each sound tries once, and nothing waits for it.
    const int64_t attempts = CurrentSoundOutput().ConnectAttempts;
    for (int i = 1; i <= 3; ++i) {
        PlayWaveAsync(whole);
        EXPECT_EQ(CurrentSoundOutput().ConnectAttempts, attempts + i);
        ASSERT_TRUE(WaitFor([] { return !CurrentSoundOutput().Connected && !CurrentSoundOutput().Playing; }, 5000));
    }
    // The server starts late: the next sound is heard.
    ASSERT_TRUE(server.Start());
    PlayWaveAsync(whole);
    EXPECT_TRUE(AllHandedOver());
    PlayWaveAsync(whole);  // a connection that works is kept
    EXPECT_TRUE(AllHandedOver());
    EXPECT_EQ(CurrentSoundOutput().ConnectAttempts, attempts + 4);
    // It restarts: the sound after is heard again.
    server.Kill();
    ASSERT_TRUE(WaitFor([] { return !CurrentSoundOutput().Connected; }, 5000));
    ASSERT_TRUE(server.Start());
    PlayWaveAsync(whole);
    EXPECT_TRUE(AllHandedOver());
    EXPECT_EQ(CurrentSoundOutput().ConnectAttempts, attempts + 5);
}

}  // namespace
