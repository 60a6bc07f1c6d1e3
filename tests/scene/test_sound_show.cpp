// SPDX-License-Identifier: MIT
// The whole show heard through a real sound server of the test's own (PulseAudio with a
// null sink, its monitor recorded): damaged, foreign and huge sounds in the aircraft folder
// never stop the scenes and the whole sounds are heard in full; a server that is killed
// and started again is heard again at a later scene; SIGTERM ends the program within a
// second whatever its sound is doing.
#include "common/fixtures.h"
#include "common/pulse_server.h"
#include "common/wave_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

#include "common/whole_program.h"

namespace {

using namespace wavefix;

// The null sink takes the sounds' own format, so that the recording holds their samples.
const NullSink kSink{"scenes", "s16le", 22050, 1};

// Two whole sounds of a quarter of a second, told apart by their samples.
QByteArray SoundA() { return Samples(kMono16, 5512, 1); }
QByteArray SoundB() { return Samples(kMono16, 5512, 2); }

// How often `sound` is in `recording` from its 100th millisecond to its end. The server's
// null sink may begin a stream with a few milliseconds of silence, so the count starts at a
// marker inside the sound.
// How often the sound begins in `recording`, whole or not (its marker 100 ms in).
int Starts(const QByteArray& recording, const QByteArray& sound) {
    return int(recording.count(sound.mid(kMono16.rate / 10 * 2, 64)));
}

int WholeCopies(const QByteArray& recording, const QByteArray& sound) {
    const qsizetype lead = kMono16.rate / 10 * 2;
    const QByteArray tail = sound.mid(lead);
    int n = 0;
    for (qsizetype at = recording.indexOf(tail.left(64)); at >= 0; at = recording.indexOf(tail.left(64), at + 1))
        if (recording.mid(at, tail.size()) == tail) ++n;
    return n;
}

class SoundShow : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        if (!ToolsInstalled({"Xvfb", "xdotool"}) || !PulseAudioInstalled() || ProgramCopy().isEmpty()) return;
        x = std::make_unique<XSession>();
        if (!x->Start()) x.reset();
    }
    static void TearDownTestSuite() { x.reset(); }

    void SetUp() override {
        if (!x) GTEST_SKIP() << "Xvfb, xdotool, pulseaudio, pulseaudio-utils or the built program are missing";
        server.sinks = {kSink};
        ASSERT_TRUE(server.Start()) << "the test's sound server did not start";
    }
    void TearDown() override { show.reset(); }

    // A background of one colour for each region code, a sound for some of them.
    QString File(const QString& name) const { return root + "/" + name; }
    void Media(const QStringList& regions) {
        QDir().mkpath(File("bg"));
        int shade = 40;
        for (const QString& region : regions) {
            QImage picture(160, 120, QImage::Format_RGB32);
            picture.fill(QColor(shade, 255 - shade, 128));
            shade += 25;
            ASSERT_TRUE(picture.save(File("bg/" + region + "FIELD.BMP"), "BMP"));
        }
        QDir().mkpath(File("ac"));
    }
    void Sound(const QString& name, const QByteArray& bytes) { WriteFixture(File("ac/" + name), bytes); }

    // Starts the framed show with sound on, the fastest pace, only picture scenes, and a
    // line on standard error at every scene start.
    void Start(const QMap<QString, QString>& environment = {}) {
        show = std::make_unique<ProgramRun>(*x);
        const QString options = "[Options]\nPlaySound=-1\nSpeed=0\nSpeedReduce=0.01\nUseTimer=1\nWTFrequency=11\n"
                                "CPFrequency=21\nShowBackName=0\nBackMode=3\nBackImage=" + File("bg/") +
                                "\nAircraft=" + File("ac/") + "\n";
        WriteFixture(show->StoreFile(), options.toUtf8());
        show->SetEnvironment("PULSE_SERVER", server.Address());
        show->SetEnvironment("VO_SOAK_LOG", "1");
        show->SetEnvironment("VO_SOAK_MINIMUM_MS", "300");
        for (auto it = environment.begin(); it != environment.end(); ++it) show->SetEnvironment(it.key(), it.value());
        show->KeepErrors();
        ASSERT_TRUE(show->Start({"/f"}));
    }

    // Reads what the show wrote to standard error (and what the recorder heard) until
    // `done` holds or ms pass; false then.
    template <typename Done>
    bool Until(Done done, int ms) {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            // Before the show starts there is only the recorder to wait for.
            if (t.elapsed() > Patiently(ms) || (show && !show->Running())) {
                if (show) errors += show->ReadErrors();
                return done();
            }
            if (show)
                errors += show->ReadErrors(20);
            else
                Pause(20);
            if (recorder) recorder->Collect(recorded);
        }
        // `done` may have seen the program end: what it wrote last is still to be read.
        if (show) errors += show->ReadErrors();
        return true;
    }
    int Scenes() const { return int(errors.count(QRegularExpression("^vo-soak scene ", QRegularExpression::MultilineOption))); }
    QStringList OtherLines() const {
        QStringList lines = errors.split('\n', Qt::SkipEmptyParts);
        lines.removeIf([](const QString& l) { return l.startsWith("vo-soak scene ") || l.startsWith("QStandardPaths:"); });
        return lines;
    }
    void Record() {
        recorder = std::make_unique<MonitorRecording>();
        recorder->Start(server, kSink);
    }
    // SIGTERM, and the time the program took to end (-1 when it did not end cleanly).
    qint64 EndBySigterm() {
        QElapsedTimer t;
        t.start();
        show->Signal(SIGTERM);
        if (!show->WaitForEnd(5000)) return -1;
        const qint64 ms = t.elapsed();
        return show->EndedNormally() && show->ExitCode() == 0 ? ms : -1;
    }

    static std::unique_ptr<XSession> x;

    PulseServer server;
    TempFolder media;
    QString root = media.path();  // where Media and Sound write
    std::unique_ptr<ProgramRun> show;
    QString errors;
    std::unique_ptr<MonitorRecording> recorder;
    QByteArray recorded;
};
std::unique_ptr<XSession> SoundShow::x;

TEST_F(SoundShow, DamagedSoundsNeverStopTheScenesAndWholeOnesAreHeardInFull) {
    // Seven regions, walked in a shuffled order that repeats: in 21 scenes each background,
    // and so each sound, comes three times.
    Media({"AA", "BB", "CC", "DD", "EE", "FF", "GG"});
    Sound("AA-JET.WAV", WholeWave(kMono16, SoundA()));
    Sound("BB-FMT.WAV", RandomFormatWave());
    Sound("CC-CUT.WAV", HalfAWave());
    Sound("DD-TEXT.WAV", TextNotASound());
    Sound("EE-MP3.WAV", Mp3NotAWave());
    ASSERT_TRUE(WriteHugeSparseWave(File("ac/FF-HUGE.WAV")));
    Sound("GG-PROP.WAV", WholeWave(kMono16, SoundB()));
    Record();
    ASSERT_TRUE(Until([&] { return !server.Pactl({"list", "short", "source-outputs"}).trimmed().isEmpty(); }, 5000));
    Start({{"VO_SOAK_SCENES", "21"}});
    ASSERT_TRUE(Until([&] { return !show->Running(); }, 120000))
        << "the show stopped after " << Scenes() << " scenes";
    for (int i = 0; i < 10; ++i) recorder->Collect(recorded);  // the last sound's end comes in
    EXPECT_TRUE(show->EndedNormally());
    EXPECT_EQ(show->ExitCode(), 0);
    EXPECT_EQ(Scenes(), 22);  // the 22nd scene's start ends the run
    // One line for each file that is not played, however often its scene comes.
    const QStringList lines = OtherLines();
    EXPECT_EQ(lines.size(), 5) << errors.toStdString();
    for (const char* name : {"BB-FMT.WAV", "CC-CUT.WAV", "DD-TEXT.WAV", "EE-MP3.WAV", "FF-HUGE.WAV"})
        EXPECT_EQ(lines.filter(name).size(), 1) << name << "\n" << errors.toStdString();
    // Each whole sound's scene comes three times, and its sound is heard whole each time;
    // only the last sound of the run may be cut short (or not heard at all) by the end of the
    // program at the next scene's start, which may come moments after it began.
    EXPECT_LE(Starts(recorded, SoundA()), 3);
    EXPECT_LE(Starts(recorded, SoundB()), 3);
    EXPECT_GE(WholeCopies(recorded, SoundA()), 2);
    EXPECT_GE(WholeCopies(recorded, SoundB()), 2);
    EXPECT_GE(WholeCopies(recorded, SoundA()) + WholeCopies(recorded, SoundB()), 5);
    std::printf("21 scenes; recorded %.1f s; sound A whole %d times of %d, sound B %d of %d\n",
                double(recorded.size()) / (2 * kSink.Rate), WholeCopies(recorded, SoundA()),
                Starts(recorded, SoundA()), WholeCopies(recorded, SoundB()), Starts(recorded, SoundB()));
    std::fflush(stdout);
}

TEST_F(SoundShow, ASoundServerThatIsKilledAndStartedAgainIsHeardAtALaterScene) {
    Media({"AA", "GG"});
    Sound("AA-JET.WAV", WholeWave(kMono16, SoundA()));
    Sound("GG-PROP.WAV", WholeWave(kMono16, SoundB()));
    Record();
    ASSERT_TRUE(Until([&] { return !server.Pactl({"list", "short", "source-outputs"}).trimmed().isEmpty(); }, 5000));
    Start();
    const auto heard = [&] { return WholeCopies(recorded, SoundA()) + WholeCopies(recorded, SoundB()); };
    ASSERT_TRUE(Until([&] { return heard() >= 2; }, 60000)) << "no sound in " << Scenes() << " scenes";
    // The server goes away for three scenes.
    recorder->Stop();
    recorder.reset();
    server.Kill();
    const int lost = Scenes();
    ASSERT_TRUE(Until([&] { return Scenes() >= lost + 3; }, 60000)) << "the show stopped without its server";
    // It comes back; a later scene is heard.
    ASSERT_TRUE(server.Start());
    recorded.clear();
    Record();
    const int back = Scenes();
    ASSERT_TRUE(Until([&] { return heard() >= 1; }, 60000)) << "silent for " << Scenes() - back << " scenes";
    std::printf("heard again %d scenes after the server came back\n", Scenes() - back);
    EXPECT_LE(Scenes() - back, 3);
    EXPECT_EQ(OtherLines(), QStringList{"vesper-orvane: no audio device, the show goes on without sound"});
    const qint64 ms = EndBySigterm();
    EXPECT_GE(ms, 0);
    EXPECT_LE(ms, Patiently(1000));
}

TEST_F(SoundShow, SigtermEndsTheShowWithinASecondWhateverItsSoundIsDoing) {
    // Each run: a damaged sound and a whole one, scene after scene; SIGTERM comes after the
    // damaged file has been met and the scene after it has asked for its sound.
    struct Case {
        const char* name;
        std::function<bool(SoundShow&)> write;
    };
    const Case cases[] = {
        {"a random fmt chunk", [](SoundShow& s) { s.Sound("BB-FMT.WAV", RandomFormatWave()); return true; }},
        {"cut to half its length", [](SoundShow& s) { s.Sound("BB-CUT.WAV", HalfAWave()); return true; }},
        {"text", [](SoundShow& s) { s.Sound("BB-TEXT.WAV", TextNotASound()); return true; }},
        {"MP3 data", [](SoundShow& s) { s.Sound("BB-MP3.WAV", Mp3NotAWave()); return true; }},
        {"2 GB", [](SoundShow& s) { return WriteHugeSparseWave(s.File("ac/BB-HUGE.WAV")); }},
        {"a whole sound of twenty seconds, playing", [](SoundShow& s) {
             s.Sound("BB-LONG.WAV", WholeWave(kMono16, Samples(kMono16, 20 * kMono16.rate, 3)));
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder own;
        root = own.path();
        errors.clear();
        Media({"AA", "BB"});
        Sound("AA-JET.WAV", WholeWave(kMono16, SoundA()));
        ASSERT_TRUE(c.write(*this));
        Start();
        const bool whole = QString(c.name).startsWith("a whole");
        if (whole) {
            ASSERT_TRUE(Until([&] { return !server.Pactl({"list", "short", "sink-inputs"}).trimmed().isEmpty() &&
                                           errors.contains("vo-soak scene 2"); }, 30000));
        } else {
            ASSERT_TRUE(Until([&] { return errors.contains(" is not played: "); }, 30000)) << errors.toStdString();
            const int met = Scenes();
            ASSERT_TRUE(Until([&] { return Scenes() >= met + 2; }, 30000)) << "the show stopped after the damaged sound";
        }
        const qint64 ms = EndBySigterm();
        std::printf("%s: ended %lld ms after SIGTERM\n", c.name, static_cast<long long>(ms));
        EXPECT_GE(ms, 0);
        EXPECT_LE(ms, Patiently(1000));
    }
}

}  // namespace
