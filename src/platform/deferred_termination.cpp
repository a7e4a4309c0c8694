// Holds back the signals that end the program (SIGTERM, SIGINT, SIGHUP) while a blocking step runs.
#include "platform/deferred_termination.h"

#include <atomic>

namespace platform {

namespace {

// Routes three signals to one handler while an object lives; it notes the signal's number and
// calls the interrupt function. The state is global, and a later signal replaces an earlier one.
constexpr int kSignals[3] = {SIGTERM, SIGINT, SIGHUP};
std::atomic<void (*)()> g_Interrupt{nullptr};
volatile std::sig_atomic_t g_PendingSignal = 0;

void OnTerminationSignal(int number) {
    g_PendingSignal = number;
    if (auto interrupt = g_Interrupt.load()) interrupt();
}

}  // namespace

DeferredTermination::DeferredTermination(void (*interrupt)()) {
    g_PendingSignal = 0;
    // Stored before the handlers are installed, so the first signal already finds it.
    g_Interrupt.store(interrupt);
    struct sigaction action {};
    action.sa_handler = &OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &m_saved[i]);
}

DeferredTermination::~DeferredTermination() {
    // Restored before the raise, or the signal would only be noted again.
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &m_saved[i], nullptr);
    g_Interrupt.store(nullptr);
    if (const int pending = g_PendingSignal) {
        g_PendingSignal = 0;
        std::raise(pending);
    }
}

}  // namespace platform
