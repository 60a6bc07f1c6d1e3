// SPDX-License-Identifier: MIT
// The guard's pieces that need no display: the guarded show's command line and the rule
// of how often a show that ends unasked starts again.
#include "host/guard.h"

#include <gtest/gtest.h>

namespace {

TEST(GuardedShowLine, IsAFullScreenShowDrawnIntoTheGuardsWindowWithoutLockOrPassword) {
    struct Case {
        const char* line;
        StartupTask task;
        uint32_t window;
        bool noMouse;
    };
    const Case cases[] = {
        {"--guarded-show 4194305 /s", StartupTask::Show, 4194305, false},
        {"--guarded-show 0x400001 /S", StartupTask::Show, 0x400001, false},
        {"--guarded-show 4194305 s", StartupTask::Show, 4194305, false},
        {"--guarded-show 4194305 /n", StartupTask::Show, 4194305, true},
        // Anything but a full-screen show of its own ends the program.
        {"--guarded-show 4194305 /f", StartupTask::End, 0, false},
        {"--guarded-show 4194305 /c", StartupTask::End, 0, false},
        {"--guarded-show 4194305 -root", StartupTask::End, 0, false},
        {"--guarded-show 4194305 --screen-show 1 /s", StartupTask::End, 0, false},
        {"--guarded-show 4194305 --guarded-show 5 /s", StartupTask::End, 0, false},
        {"--guarded-show zz /s", StartupTask::End, 0, false},
        {"--guarded-show 0 /s", StartupTask::End, 0, false},
        {"--guarded-show", StartupTask::End, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const StartupPlan plan = PlanStartup(QString::fromLatin1(c.line), QStringLiteral("/usr/bin"), [] { return true; });
        EXPECT_EQ(plan.Task, c.task);
        if (c.task != StartupTask::Show) continue;
        EXPECT_TRUE(plan.Guarded);
        EXPECT_EQ(plan.EmbedWindow, c.window);
        EXPECT_FALSE(plan.EmbedInRoot);
        EXPECT_EQ(plan.RunMode, kRunSaver);
        EXPECT_EQ(plan.Window, frmMain);
        EXPECT_FALSE(plan.UsePassword);     // the guard asks it
        EXPECT_FALSE(plan.SingleInstance);  // the guard holds the lock
        EXPECT_EQ(plan.NoMouseMode, c.noMouse);
    }
    // The option switches of the saver's line come along to its shows.
    const StartupPlan withOptions =
        PlanStartup(QStringLiteral("--guarded-show 4194305 --speed 7 /s"), QStringLiteral("/usr/bin"), nullptr);
    EXPECT_EQ(withOptions.Task, StartupTask::Show);
    EXPECT_TRUE(withOptions.Guarded);
    EXPECT_TRUE(withOptions.Options.contains(QPair<QString, QString>(QStringLiteral("Speed"), QStringLiteral("7"))));
    // The saver's own line is no guarded show.
    EXPECT_FALSE(PlanStartup(QStringLiteral("/s"), QStringLiteral("/usr/bin"), [] { return true; }).Guarded);
}

TEST(GuardedShowRestarts, AFewTimesAMinuteAtMost) {
    std::vector<double> starts;
    EXPECT_TRUE(MayRestartShow(starts, 0));       // the first start
    EXPECT_TRUE(MayRestartShow(starts, 1000));    // a crash: again
    EXPECT_TRUE(MayRestartShow(starts, 2000));
    EXPECT_FALSE(MayRestartShow(starts, 3000));   // three within a minute: a plain cover
    EXPECT_FALSE(MayRestartShow(starts, 59999));
    EXPECT_TRUE(MayRestartShow(starts, 60000));   // the first start is a minute old
    EXPECT_FALSE(MayRestartShow(starts, 60500));
    EXPECT_EQ(starts, (std::vector<double>{1000, 2000, 60000}));
}

}  // namespace
