// The lock of a saver with a password, the whole program on a display server of its own:
// the screen stays covered and grabbed whatever another client or a crash does to it.
#include "common/fixtures.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "host/whole_program.h"

namespace {

const QString kShow = QStringLiteral("VesperOrvane");
const QString kPrompt = QStringLiteral("Vesper Orvane password");

class LockHolds : public ::testing::Test {
protected:
    void SetUp() override {
        if (ProgramCopy().isEmpty()) GTEST_SKIP() << "vesper-orvane is not built";
        if (!x.Start()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    XSession x;
};

// Milliseconds until `state` holds, polled every 10 ms; -1 when it did not within ms.
template <typename State>
qint64 MsUntil(State state, int ms) {
    QElapsedTimer t;
    t.start();
    do {
        if (state()) return t.elapsed();
        Pause(10);
    } while (t.elapsed() < ms);
    return -1;
}

TEST_F(LockHolds, AnUnmappedShowWindowIsMappedAndGrabbedAgainWithinASecond) {
    ProgramRun run(x);
    ASSERT_TRUE(StoreSaverPasswordFor(run, "heron-7").isEmpty());
    run.Start({"/s"});
    const ::Window shown = WaitForWindow(x, kShow, Patiently(10000));
    ASSERT_NE(shown, 0u);
    ASSERT_TRUE(KeyboardGrabbedElsewhere(x.X(), Patiently(3000)));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QElapsedTimer t;
        XUnmapWindow(x.X(), shown);  // as `xdotool windowunmap` does, from another client
        XSync(x.X(), False);
        t.start();
        ASSERT_GE(MsUntil([&] { return !Viewable(x.X(), shown); }, 1000), 0) << "the unmap did not happen";
        // Unmapped, the window lost its grab; it must be back, mapped and grabbed.
        const qint64 mapped = MsUntil([&] { return Viewable(x.X(), shown); }, 1000);
        EXPECT_GE(mapped, 0);
        EXPECT_TRUE(KeyboardGrabbedElsewhere(x.X(), int(std::max<qint64>(1000 - t.elapsed(), 0))))
            << "not grabbed again within a second of the unmap";
        EXPECT_LE(t.elapsed(), 1100);
    }
    EXPECT_TRUE(run.Running());
    Xdotool(x, {"key", "a"});
    ASSERT_NE(WaitForWindow(x, kPrompt, Patiently(5000)), 0u);
    Xdotool(x, {"type", "heron-7"});
    Xdotool(x, {"key", "Return"});
    EXPECT_TRUE(run.EndsCleanly(Patiently(5000)));
}

}  // namespace
