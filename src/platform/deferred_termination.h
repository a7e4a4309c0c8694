// Holds back the signals that end the program (SIGTERM, SIGINT, SIGHUP) while a blocking step runs.
#pragma once

#include <csignal>

namespace platform {

// While one lives, those signals only call `interrupt` (which must be async-signal-safe, such as
// storing an atomic flag), so the step can end itself at once. When it goes, the program's handlers
// come back and a signal that arrived meanwhile is raised again, so the program ends as it was asked
// to. One at a time.
class DeferredTermination {
public:
    explicit DeferredTermination(void (*interrupt)());
    ~DeferredTermination();
    DeferredTermination(const DeferredTermination&) = delete;
    DeferredTermination& operator=(const DeferredTermination&) = delete;

private:
    struct sigaction m_saved[3];
};

}  // namespace platform
