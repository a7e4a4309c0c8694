// The view's services that code below it asks for: timers, waits and message boxes.
#pragma once

#include <string>

// The view's timers, one per id (OnTimer(id) runs when one fires).
class TimerHost {
public:
    virtual ~TimerHost() = default;
    virtual void SetTimer(int id, int milliseconds) = 0;
    virtual void KillTimer(int id) = 0;
};

// A wait of the calling thread; a test's stand-in returns at once.
class WaitHost {
public:
    virtual ~WaitHost() = default;
    virtual void Sleep(int milliseconds) = 0;
};

// A message box; the view shows it on the user-interface thread, whichever thread asks.
class MessageHost {
public:
    virtual ~MessageHost() = default;
    virtual void ShowMessage(const std::string& text) = 0;
};
