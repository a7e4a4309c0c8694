// The wx forms of the platform services: message boxes, the UI thread and the view's timers.
#include "platform/wx_services.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <wx/app.h>
#include <wx/msgdlg.h>

#include "platform/dialog_keys.h"
#include "platform/text_encoding.h"

namespace platform {

// Carries the program's platform requests over to wx: converts byte strings to and from wxString,
// shows message boxes, runs work on the UI thread and drives timers by id. InstallWxServices
// creates the one WxUiThread and registers ShowWxMessageBox as the handler. A box asked for on
// another thread goes through Send, which queues the task with Post and waits on a state shared
// with it. ShutDownWxServices raises the stop flag, so that Post drops tasks and waiting senders
// give up, until InstallWxServices lowers it again.
wxString ToWx(const std::string& windows1252) {
    const std::string utf8 = Windows1252ToUtf8(windows1252);
    return wxString::FromUTF8(utf8.data(), utf8.size());
}

std::string FromWx(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return Utf8ToWindows1252(std::string_view(utf8.data(), utf8.length()));
}

std::string PathFromWx(const wxString& path) {
    const wxScopedCharBuffer utf8 = path.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

wxString PathToWx(const std::string& path) {
    // The check comes first because wxString::FromUTF8 returns an empty string for malformed
    // bytes, while Latin-1 has a character for every byte.
    if (IsUtf8(path)) return wxString::FromUTF8(path.data(), path.size());
    return wxString(path.data(), wxConvISO8859_1, path.size());
}

wxString FitForBox(const wxString& whole, size_t longest, size_t kept) {
    constexpr wchar_t kZeroWidthSpace = 0x200B;
    const auto blank = [](wxUniChar c) { return c == ' ' || c == '\n' || c == '\t'; };
    wxString text;
    for (size_t start = 0; start < whole.length();) {
        size_t end = start;
        while (end < whole.length() && !blank(whole[end])) ++end;
        const size_t length = end - start;
        if (length > kept) {
            // The shortened run is exactly `kept` characters long: with 240 it is 80 from the
            // start, one ellipsis and 159 from the end.
            const size_t head = kept / 3;
            text += whole.Mid(start, head) + wxString(wxUniChar(0x2026)) +
                    whole.Mid(end - (kept - head - 1), kept - head - 1);
        } else {
            text += whole.Mid(start, length);
        }
        if (end < whole.length()) text += whole[end];
        // Steps over the blank copied just above; at the end of the text it passes the length and
        // ends the loop.
        start = end + 1;
    }
    wxString out;
    size_t run = 0;
    for (const wxUniChar c : text) {
        // The break goes in only when another non-blank character follows, so with `longest` at 40
        // a run of 40 stays whole and a run of 41 is split before its last character.
        if (!blank(c) && run == longest) {
            out += kZeroWidthSpace;
            run = 0;
        }
        out += c;
        run = blank(c) ? 0 : run + 1;
        if (c == '/') {
            out += kZeroWidthSpace;
            run = 0;
        }
    }
    return out;
}

namespace {

int ShowOnUiThread(const MessageBoxRequest& request) {
    long style = wxCENTRE;
    // The low four bits of the flags select the buttons and the next four the icon, so each group
    // is masked and compared as a number, not tested bit by bit.
    switch (request.flags & 0xF) {
        case MB_OKCANCEL: style |= wxOK | wxCANCEL; break;
        case MB_YESNOCANCEL: style |= wxYES_NO | wxCANCEL; break;
        case MB_YESNO: style |= wxYES_NO; break;
        // Retry borrows the OK button: it is relabelled before the box is shown, and its answer is
        // turned into IDRETRY at the end.
        case MB_RETRYCANCEL: style |= wxOK | wxCANCEL; break;
        default: style |= wxOK; break;
    }
    switch (request.flags & 0xF0) {
        case MB_ICONERROR: style |= wxICON_ERROR; break;
        case MB_ICONQUESTION: style |= wxICON_QUESTION; break;
        case MB_ICONWARNING: style |= wxICON_WARNING; break;
        case MB_ICONINFORMATION: style |= wxICON_INFORMATION; break;
        default: break;
    }
    // The second button is No in a box with Yes and No, and otherwise Cancel.
    if (request.flags & MB_DEFBUTTON2) style |= (style & wxYES_NO) ? wxNO_DEFAULT : wxCANCEL_DEFAULT;
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    // GTK folds a box's text only between words: a long file name would run off the screen.
    wxMessageDialog dialog(parent, FitForBox(ToWx(request.text)), ToWx(request.caption), style);
    if ((request.flags & 0xF) == MB_RETRYCANCEL) dialog.SetOKCancelLabels("&Retry", "Cancel");
    switch (dialog.ShowModal()) {
        case wxID_YES: return IDYES;
        case wxID_NO: return IDNO;
        case wxID_CANCEL: return IDCANCEL;
        default: return (request.flags & 0xF) == MB_RETRYCANCEL ? IDRETRY : IDOK;
    }
}

class WxUiThread : public UiThread {
public:
    // The constructing thread is taken as the UI thread, so the object must be created there.
    WxUiThread() : m_id(std::this_thread::get_id()) {}

    void Post(std::function<void()> task) override {
        // A dropped task gets no report; Send notices the stop through its own check of m_stopped.
        if (m_stopped.load(std::memory_order_acquire) || !wxTheApp) return;
        wxTheApp->CallAfter(std::move(task));
    }

    bool Send(std::function<void()> task, const std::atomic<bool>& abandon) override {
        // Queueing here would deadlock, as this thread would wait for a task that only its own
        // event loop can run.
        if (IsUiThread()) {
            task();
            return true;
        }
        // Shared ownership, because the queued task can outlive this call when the sender gives
        // up.
        auto state = std::make_shared<SendState>();
        Post([state, task = std::move(task)] {
            // The task runs under the lock, so a sender that gives up never leaves it half run, and a
            // task whose sender gave up (its references may be gone) never runs.
            std::lock_guard<std::mutex> lock(state->mutex);
            if (state->abandoned) return;
            task();
            state->done = true;
            state->cv.notify_all();
        });
        std::unique_lock<std::mutex> lock(state->mutex);
        while (!state->done) {
            // The mutex is held here, so the task has either not begun, and will see `abandoned`,
            // or has finished and set `done`.
            if (abandon.load(std::memory_order_acquire) || m_stopped.load(std::memory_order_acquire)) {
                state->abandoned = true;
                return false;
            }
            // The wait is cut into 20 ms slices because neither `abandon` nor m_stopped notifies
            // the condition variable when it changes.
            state->cv.wait_for(lock, std::chrono::milliseconds(20));
        }
        return true;
    }

    bool IsUiThread() const override { return std::this_thread::get_id() == m_id; }
    void Stop() { m_stopped.store(true, std::memory_order_release); }
    void Resume() { m_stopped.store(false, std::memory_order_release); }

private:
    struct SendState {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
        bool abandoned = false;
    };
    std::thread::id m_id;
    std::atomic<bool> m_stopped{false};
};

WxUiThread* g_wxUiThread = nullptr;

}  // namespace

int ShowWxMessageBox(const MessageBoxRequest& request) {
    UiThread* ui = CurrentUiThread();
    if (!ui || ui->IsUiThread()) return ShowOnUiThread(request);
    // Stays the answer when Send gives up at shut-down and no box was shown.
    int result = IDCANCEL;
    std::atomic<bool> never{false};
    // Capturing locals by reference works because Send returns only after the task has run or has
    // been barred from running.
    ui->Send([&] { result = ShowOnUiThread(request); }, never);
    return result;
}

void InstallWxServices() {
    if (!g_wxUiThread) {
        g_wxUiThread = new WxUiThread;
        SetCurrentUiThread(g_wxUiThread);
    }
    g_wxUiThread->Resume();
    SetMessageBoxHandler(ShowWxMessageBox);
    InstallDialogKeys();
}

void ShutDownWxServices() {
    if (g_wxUiThread) g_wxUiThread->Stop();
}

class ViewTimers::IdTimer : public wxTimer {
public:
    // Keeps a reference to the handler in ViewTimers, which is declared before the map of timers
    // and so is destroyed after them.
    IdTimer(int id, std::function<void(int)>& onTimer) : m_id(id), m_onTimer(onTimer) {}
    void Notify() override { m_onTimer(m_id); }

private:
    int m_id;
    std::function<void(int)>& m_onTimer;
};

ViewTimers::ViewTimers(std::function<void(int)> onTimer) : m_onTimer(std::move(onTimer)) {}
ViewTimers::~ViewTimers() { KillAll(); }

void ViewTimers::SetTimer(int id, int milliseconds) {
    auto& timer = m_timers[id];
    if (!timer) timer = std::make_unique<IdTimer>(id, m_onTimer);
    // Setting a running timer again restarts it with the new period, as SetTimer always did.
    timer->Start(std::max(1, milliseconds));
}

void ViewTimers::KillTimer(int id) {
    auto it = m_timers.find(id);
    // The timer is stopped but stays in the map, so a handler may kill its own timer without
    // destroying the object whose Notify is running, and SetTimer can start it again.
    if (it != m_timers.end()) it->second->Stop();
}

void ViewTimers::KillAll() {
    for (auto& [id, timer] : m_timers) timer->Stop();
}

bool ViewTimers::IsRunning(int id) const {
    auto it = m_timers.find(id);
    return it != m_timers.end() && it->second->IsRunning();
}

}  // namespace platform
