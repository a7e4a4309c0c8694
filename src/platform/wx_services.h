// The wx forms of the platform services: message boxes, the UI thread and the view's timers.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <wx/string.h>
#include <wx/timer.h>

#include "platform/message_box.h"
#include "platform/ui_thread.h"

class wxWindow;

namespace platform {

// Text kept as Windows-1252 bytes, for the GUI.
wxString ToWx(const std::string& windows1252);
// GUI text back to Windows-1252 bytes.
std::string FromWx(const wxString& text);
// A file name from the GUI (a chooser, a drop, a list of file names): the UTF-8 bytes the system uses.
std::string PathFromWx(const wxString& path);
// A file name for the GUI; bytes that are not UTF-8 are shown as Latin-1, as a name can still be read.
wxString PathToWx(const std::string& path);

// A box's text as shown: a run of more than `kept` characters without a blank (a file name in a folder
// far down) keeps its start and its end around an ellipsis, and every run gets a zero-width break
// chance after each '/' and after `longest` characters, so that the box's word wrap can fold it.
wxString FitForBox(const wxString& text, size_t longest = 40, size_t kept = 240);

// Shows a box over wxMessageDialog; from a worker thread it asks the UI thread and waits.
int ShowWxMessageBox(const MessageBoxRequest& request);

// Installs the wx message box handler, the wx UI thread (again after a shut-down) and the dialogs'
// Enter key; call once the wxApp exists.
void InstallWxServices();
// Stops handing work to the UI thread: a worker waiting for it gives up, so the UI thread can join it.
void ShutDownWxServices();

// SetTimer(id, ms) / KillTimer(id): one wxTimer per id, each tick calls the handler with its id.
class ViewTimers {
public:
    explicit ViewTimers(std::function<void(int)> onTimer);
    ~ViewTimers();
    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);
    void KillAll();
    bool IsRunning(int id) const;

private:
    class IdTimer;
    std::function<void(int)> m_onTimer;
    std::map<int, std::unique_ptr<IdTimer>> m_timers;
};

}  // namespace platform
