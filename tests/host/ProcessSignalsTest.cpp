/*
 * Crashes run in a death test's child process, whose error output is matched, while an interrupt
 * only sets a flag that the run can read and clear.
 */
#include "host/ProcessSignals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>

namespace host {
namespace {

TEST(ProcessSignalsDeathTest, ACrashPrintsOneLineWithTheSignalAndTheFrame) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            installCrashHandlers();
            setCrashFrame(417);
            ::raise(SIGSEGV);
        },
        "^zq-host: crashed: SIGSEGV in frame 417\n");
    // With a frame of -1 the line ends after the signal's name.
    EXPECT_DEATH(
        {
            installCrashHandlers();
            setCrashFrame(-1);
            std::abort();
        },
        "zq-host: crashed: SIGABRT\n");
}

TEST(ProcessSignals, AnInterruptAsksTheRunToEnd) {
    installInterruptHandlers();
    // Cleared first, so that only the raise below can set it.
    clearInterrupt();
    EXPECT_FALSE(interruptRequested());
    ::raise(SIGTERM);
    EXPECT_TRUE(interruptRequested());
    clearInterrupt();
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
}

}  // namespace
}  // namespace host
