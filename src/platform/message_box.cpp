// Message boxes with the flags and results the program has always used.
#include "platform/message_box.h"

#include <cstdio>
#include <mutex>

#include "platform/text_encoding.h"

namespace platform {
namespace {

std::mutex& HandlerMutex() {
    static std::mutex m;
    return m;
}

// The static is built on the first call, so a handler can be installed even while other static
// objects are being initialised. Hold HandlerMutex while using the reference.
MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

}  // namespace

int FirstButtonResult(unsigned flags) {
    // The low four bits hold the button set, so the icon and default-button flags do not matter:
    // MB_YESNO | MB_ICONQUESTION is 0x24, which masks to 4 and gives IDYES.
    switch (flags & 0xF) {
        case MB_YESNO:
        case MB_YESNOCANCEL: return IDYES;
        case MB_RETRYCANCEL: return IDRETRY;
        default: return IDOK;
    }
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard<std::mutex> lock(HandlerMutex());
    MessageBoxHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

int MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    MessageBoxHandler handler;
    {
        std::lock_guard<std::mutex> lock(HandlerMutex());
        // The handler is copied under the lock and called after its release, so it may itself call
        // MessageBox or SetMessageBoxHandler without deadlocking.
        handler = Handler();
    }
    MessageBoxRequest request{text, caption, flags};
    if (handler) return handler(request);
    std::fprintf(stderr, "%s: %s\n", Windows1252ToUtf8(caption).c_str(), Windows1252ToUtf8(text).c_str());
    return FirstButtonResult(flags);
}

}  // namespace platform
