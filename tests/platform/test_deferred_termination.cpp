// A termination signal during a held-back step interrupts the step, then ends the program as asked.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

#include "platform/deferred_termination.h"

namespace {

std::atomic<bool> g_Interrupted{false};
void Interrupt() { g_Interrupted.store(true); }

TEST(DeferredTermination, TheSignalInterruptsTheStepAndEndsTheProgramAfterIt) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        {
            platform::DeferredTermination held(&Interrupt);
            std::raise(SIGTERM);
            // Still alive here: the step learns of the signal through its interrupt.
            const char report = g_Interrupted.load() ? 'i' : 'n';
            (void)!::write(pipeFds[1], &report, 1);
        }
        ::_exit(0);  // not reached: the held signal ends the child
    }
    ::close(pipeFds[1]);
    char report = 0;
    EXPECT_EQ(::read(pipeFds[0], &report, 1), 1);
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(report, 'i');
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

TEST(DeferredTermination, WithoutASignalNothingHappens) {
    g_Interrupted.store(false);
    { platform::DeferredTermination held(&Interrupt); }
    EXPECT_FALSE(g_Interrupted.load());
    struct sigaction now {};
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << "the program's handler is back";
}

}  // namespace
