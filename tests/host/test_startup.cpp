// SPDX-License-Identifier: MIT
// The command line, the run modes, the temporary file name and the password store.
#include "core/paths.h"
#include "host/desktop.h"
#include "host/startup.h"
#include "platform/files.h"
#include "platform/host_window.h"
#include "platform/password_windows.h"
#include "platform/saver_password.h"
#include "platform/store.h"
#include "platform/system.h"

#include "common/fixtures.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Answers yes, so that a false UsePassword in a plan comes from PlanStartup and not from the
// desktop.
bool DesktopSaysYes() { return true; }

// Counts the calls of CountedYes, to show for which command lines PlanStartup asks the desktop at
// all.
int FlagReads = 0;
bool CountedYes() {
    ++FlagReads;
    return true;
}

// A command line and the plan expected for it. For the End and ChangePassword tasks only the task
// is compared, so the other fields of those rows say nothing.
struct PlanRow {
    const char* line;
    StartupTask task;
    int16_t mode;
    bool password;
    bool noMouse;
    bool singleInstance;
    ShowWindowRef window;
};

// Free of the word "vesper", which would turn the saver rows into the demo.
constexpr const char* kPlainFolder = "/opt/orvane/bin";

TEST(CommandLine, GivesTheRunModes) {
    using T = StartupTask;
    const PlanRow rows[] = {
        {"", T::Configure, kRunConfigure, false, false, false, frmMain},
        {"   ", T::Configure, kRunConfigure, false, false, false, frmMain},
        {"s", T::Show, kRunSaver, true, false, true, frmMain},
        {"S", T::Show, kRunSaver, true, false, true, frmMain},
        {"/s", T::Show, kRunSaver, true, false, true, frmMain},
        {"  /S  ", T::Show, kRunSaver, true, false, true, frmMain},
        {"-s", T::Mistake, kRunDemo, false, false, false, frmMain},
        {"/f", T::Show, kRunFramed, false, false, false, frmMainFramed},
        {"F", T::Show, kRunFramed, false, false, false, frmMainFramed},
        {"/f x", T::Show, kRunSaver, true, false, true, frmMain},
        {"/n", T::Show, kRunSaver, false, true, true, frmMain},
        {"/n x", T::Show, kRunSaver, true, false, true, frmMain},
        {"/p", T::Preview, kRunPreview, false, false, false, frmMain},
        {"/p 0", T::Preview, kRunPreview, false, false, false, frmMain},
        {"/p 4194310", T::Preview, kRunPreview, false, false, false, frmMain},
        {"/c", T::Configure, kRunConfigure, false, false, false, frmMain},
        {"/c:1234", T::Configure, kRunConfigure, false, false, false, frmMain},
        {"/a", T::ChangePassword, kRunDemo, false, false, false, frmMain},
        {"/x", T::End, kRunDemo, false, false, false, frmMain},
        {"/", T::End, kRunDemo, false, false, false, frmMain},
    };
    for (const PlanRow& r : rows) {
        SCOPED_TRACE(r.line);
        const StartupPlan p = PlanStartup(QString::fromLatin1(r.line), kPlainFolder, DesktopSaysYes);
        EXPECT_EQ(p.Task, r.task);
        if (r.task != T::Show && r.task != T::Preview && r.task != T::Configure) continue;
        EXPECT_EQ(p.RunMode, r.mode);
        EXPECT_EQ(p.UsePassword, r.password);
        EXPECT_EQ(p.NoMouseMode, r.noMouse);
        EXPECT_EQ(p.SingleInstance, r.singleInstance);
        EXPECT_EQ(p.Window, r.window);
    }
}

TEST(CommandLine, IsNormalisedBeforeTheLetterIsRead) {
    // Blanks at the ends go, letters become small and a missing slash is put in front; an empty
    // line becomes the configure switch.
    EXPECT_EQ(NormaliseCommandLine(""), "/c");
    EXPECT_EQ(NormaliseCommandLine("  S "), "/s");
    EXPECT_EQ(NormaliseCommandLine("-S"), "/-s");
    EXPECT_EQ(NormaliseCommandLine("/P 123"), "/p 123");
}

TEST(CommandLine, ADesktopWithoutPasswordGivesNone) {
    auto no = [] { return false; };
    EXPECT_FALSE(PlanStartup("/s", kPlainFolder, no).UsePassword);
    // The flag is read only where it counts.
    FlagReads = 0;
    // None of these three modes can ask for a password, so the function must not be called for
    // them.
    PlanStartup("/n", kPlainFolder, CountedYes);
    PlanStartup("/f", kPlainFolder, CountedYes);
    PlanStartup("/c", kPlainFolder, CountedYes);
    EXPECT_EQ(FlagReads, 0);
    PlanStartup("/s", kPlainFolder, CountedYes);
    EXPECT_EQ(FlagReads, 1);
}

// The demo's looks follow the folder; the password never does: the product's own name puts
// the word in ordinary install paths.
TEST(CommandLine, AProgramFolderNamedVesperRunsTheDemoStillAskingForAPassword) {
    // The word is found in any case, in any folder of the path and inside a longer name such as
    // VeSpErx.
    for (const char* folder : {"/home/ann/VESPER/bin", "/home/ann/src/vesper-orvane/build", "/x/VeSpErx"}) {
        SCOPED_TRACE(folder);
        const StartupPlan saver = PlanStartup("/s", folder, DesktopSaysYes);
        EXPECT_EQ(saver.RunMode, kRunDemo);
        EXPECT_TRUE(saver.UsePassword);
        EXPECT_TRUE(saver.SingleInstance);  // the Demo path still runs only once
        const StartupPlan quiet = PlanStartup("/n", folder, DesktopSaysYes);
        EXPECT_EQ(quiet.RunMode, kRunDemo);
        EXPECT_TRUE(quiet.NoMouseMode);
        const StartupPlan framed = PlanStartup("/f", folder, DesktopSaysYes);
        // The framed show keeps its own mode in such a folder; only the saver and no-mouse lines
        // turn into the demo.
        EXPECT_EQ(framed.RunMode, kRunFramed);
        EXPECT_EQ(framed.Window, frmMainFramed);
    }
    EXPECT_EQ(PlanStartup("/s", "/opt/vespa/bin", DesktopSaysYes).RunMode, kRunSaver);
}

TEST(CommandLine, PreviewHostIdFollowsTheSwitchAndOneSeparator) {
    // mid(3) drops the switch and one separator, whatever character that is. Leading digits are
    // then read up to the first other character, so "12ab" gives 12, while a second blank or a
    // minus sign gives 0.
    EXPECT_EQ(ReadWindowId(QString("/p 4194310").mid(3)), 4194310u);
    EXPECT_EQ(ReadWindowId(QString("/p:77").mid(3)), 77u);
    EXPECT_EQ(ReadWindowId(QString("/p 12ab").mid(3)), 12u);
    EXPECT_EQ(ReadWindowId(QString("/p").mid(3)), 0u);
    EXPECT_EQ(ReadWindowId(QString("/p  12").mid(3)), 0u);
    EXPECT_EQ(ReadWindowId(QString("/p -5").mid(3)), 0u);
    // The largest number that 32 bits hold is still accepted; one more gives 0, which means no
    // host.
    EXPECT_EQ(ReadWindowId(QString("/p 4294967295").mid(3)), 4294967295u);
    EXPECT_EQ(ReadWindowId(QString("/p 4294967296").mid(3)), 0u);
    // No host: nothing is attached (and nothing shown).
    EXPECT_FALSE(AttachToPreviewParent("/p 0"));
    EXPECT_FALSE(AttachToPreviewParent("/p"));
}

TEST(TempFileName, IsScrTmpWithTwoCapitals) {
    const QRegularExpression form(QStringLiteral("^ScrTmp[A-Z][A-Z]\\.tmp$"));
    // A fixed seed gives the same names on each run, so the test cannot fail by chance.
    SeedRandom(12345);
    bool sawA = false, sawZ = false;
    // 4000 letters are drawn in all, enough to meet both ends of the alphabet. A range one too
    // short would miss A or Z, and one too long would break the form.
    for (int i = 0; i < 2000; ++i) {
        const QString name = MakeTempFileName();
        ASSERT_EQ(name.size(), 12);
        ASSERT_TRUE(form.match(name).hasMatch()) << name.toStdString();
        sawA = sawA || name.mid(6, 2).contains('A');
        sawZ = sawZ || name.mid(6, 2).contains('Z');
    }
    EXPECT_TRUE(sawA);
    EXPECT_TRUE(sawZ);
}

TEST(Cursor, DemoAndFramedLeaveItAlone) {
    auto count = [] {
        // ShowCursor changes a counter and returns its new value. Raising it, taking one off the
        // result and lowering it again reads the counter without changing it.
        const int c = ShowCursor(true) - 1;
        ShowCursor(false);
        return c;
    };
    const int before = count();
    for (int16_t mode : {kRunDemo, kRunFramed}) {
        RunMode = mode;
        HideCursor();
        EXPECT_EQ(count(), before);
        RevealCursor();
        EXPECT_EQ(count(), before);
    }
    RunMode = kRunSaver;
    HideCursor();
    // The saver lowers the counter by exactly one, and RevealCursor must give that one back.
    EXPECT_EQ(count(), before - 1);
    RevealCursor();
    EXPECT_EQ(count(), before);
}

TEST(Password, FlagComesFromTheDesktopStore) {
    UseFreshSettingsFolder();
    EXPECT_FALSE(ReadUsePasswordFlag());
    // Any whole number but zero means yes, with blanks around it or a minus sign. Text that is not
    // entirely a number, such as "1x", means no.
    for (const char* text : {"1", " 1 ", "-1", "7"}) {
        SaveSetting("Desktop", "ScreenSaver", "ScreenSaveUsePassword", text);
        EXPECT_TRUE(ReadUsePasswordFlag()) << text;
    }
    for (const char* text : {"0", "", "yes", "1x"}) {
        SaveSetting("Desktop", "ScreenSaver", "ScreenSaveUsePassword", text);
        EXPECT_FALSE(ReadUsePasswordFlag()) << text;
    }
}

TEST(Password, IsStoredAsAnArgon2idHashOnly) {
    UseFreshSettingsFolder();
    EXPECT_FALSE(SaverPasswordSet());
    EXPECT_TRUE(CheckSaverPassword("anything"));  // none set: the show may end

    // ApplyPasswordChange takes the current password, the new one twice and whether to ask for it.
    // It returns an empty text on success, else the message to show.
    EXPECT_EQ(ApplyPasswordChange("", "tern-42", "tern-43", true), "The two new passwords are not the same.");
    EXPECT_FALSE(SaverPasswordSet());
    EXPECT_FALSE(ApplyPasswordChange("", "", "", true).isEmpty());  // asking needs a password
    EXPECT_TRUE(ApplyPasswordChange("", "tern-42", "tern-42", true).isEmpty());
    EXPECT_TRUE(ReadUsePasswordFlag());

    QByteArray stored;
    // Reads the raw store file, so the plain password would be found under whatever key it had
    // been written.
    ASSERT_TRUE(ReadWholeFile(SettingsStoreFile("Desktop"), stored));
    EXPECT_FALSE(stored.contains("tern-42"));
    EXPECT_TRUE(GetSetting("Desktop", "ScreenSaver", "ScreenSavePasswordHash", "").startsWith("$argon2id$"));
    EXPECT_TRUE(CheckSaverPassword("tern-42"));
    EXPECT_FALSE(CheckSaverPassword("tern-43"));
    EXPECT_FALSE(CheckSaverPassword(""));

    // Every change needs the current password, switching the question off too.
    EXPECT_EQ(ApplyPasswordChange("wrong", "", "", false), "The current password is not correct.");
    EXPECT_TRUE(ReadUsePasswordFlag());
    // Switching the question off clears the flag but keeps the hash, so the old password still has
    // to be given for the next change.
    EXPECT_TRUE(ApplyPasswordChange("tern-42", "", "", false).isEmpty());
    EXPECT_FALSE(ReadUsePasswordFlag());
    EXPECT_TRUE(CheckSaverPassword("tern-42"));  // both new fields empty: the password stays
    EXPECT_TRUE(ApplyPasswordChange("tern-42", "gull", "gull", true).isEmpty());
    EXPECT_TRUE(CheckSaverPassword("gull"));
    EXPECT_FALSE(CheckSaverPassword("tern-42"));

    // A damaged hash lets nobody through.
    SaveSetting("Desktop", "ScreenSaver", "ScreenSavePasswordHash", "$argon2id$garbage");
    // A hash that is there but cannot be read refuses every password, unlike no hash at all, which
    // accepts anything.
    EXPECT_FALSE(CheckSaverPassword("gull"));
}

}  // namespace
