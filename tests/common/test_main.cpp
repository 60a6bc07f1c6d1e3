// SPDX-License-Identifier: MIT
// Test entry point: one QApplication for every test program (offscreen unless a test
// starts its own display), a private settings folder so no test touches the user's, and
// every program-wide record put back to its start value before each test, so that no test
// depends on what another left behind (the programs pass under --gtest_shuffle).
#include "host/program_state.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct FreshProgramState : ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ResetProgramState(); }
};

}  // namespace

int main(int argc, char** argv) {
    KeepProgramStartState();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    // As in the program: a window that closes never ends the application. Otherwise the last
    // window a test closes outside an event loop leaves a quit behind, which ends the next
    // test's dialog the moment it opens.
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProgramState);
    return RUN_ALL_TESTS();
}
