// Runs the UI thread's queued work while a test waits for something to happen.
#pragma once

#include <chrono>
#include <functional>
#include <thread>
#include <wx/app.h>

namespace testing_support {

// Runs the UI thread's queued work (posted and sent messages) until the condition holds; false when
// `milliseconds` pass first.
inline bool PumpUntil(const std::function<bool()>& condition, int milliseconds = 5000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < deadline) {
        wxTheApp->ProcessPendingEvents();
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

}  // namespace testing_support
