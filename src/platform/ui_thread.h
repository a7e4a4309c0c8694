// Handing work from a worker thread to the user-interface thread.
#pragma once

#include <atomic>
#include <functional>

namespace platform {

// The GUI installs the real one; tests install a queue they drain themselves.
class UiThread {
public:
    virtual ~UiThread() = default;
    // Runs the task on the UI thread later (a posted window message).
    virtual void Post(std::function<void()> task) = 0;
    // Runs the task on the UI thread and waits for it (a sent window message). Returns false without
    // running it when `abandon` becomes true first (shut-down), so a worker never waits forever.
    virtual bool Send(std::function<void()> task, const std::atomic<bool>& abandon) = 0;
    // Whether the caller is the UI thread.
    virtual bool IsUiThread() const = 0;
};

// The UI thread of this process; null before the GUI has started.
UiThread* CurrentUiThread();
void SetCurrentUiThread(UiThread* ui);

}  // namespace platform
