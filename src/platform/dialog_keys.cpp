// Enter and Escape in the program's dialogs: Enter presses the default button, Escape cancels.
#include "platform/dialog_keys.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

namespace platform {

namespace {

bool KeepsEnter(wxWindow* focus) {
    if (auto* edit = dynamic_cast<wxTextCtrl*>(focus)) return edit->IsMultiLine() || edit->HasFlag(wxTE_PROCESS_ENTER);
    if (auto* combo = dynamic_cast<wxComboBox*>(focus)) return combo->HasFlag(wxTE_PROCESS_ENTER);
    return false;
}

bool Usable(const wxWindow* button) {
    return dynamic_cast<const wxButton*>(button) && button->IsShown() && button->IsEnabled();
}

wxDialog* DialogOf(wxWindow* window) { return window ? dynamic_cast<wxDialog*>(wxGetTopLevelParent(window)) : nullptr; }

// Reached only by a key that no control and no dialog handler took: the application sees it last.
void OnUnhandledCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // The key's window is the one that has the focus.
    auto* focus = dynamic_cast<wxWindow*>(event.GetEventObject());
    const bool enter = key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
    wxDialog* dialog = DialogOf(focus);
    if (!enter || !dialog || KeepsEnter(focus) ||
        !dynamic_cast<wxButton*>(dialog->FindWindow(dialog->GetAffirmativeId()))) {
        event.Skip();
        return;
    }
    // A dialog with an OK gives Enter to nothing else, even while its OK waits for something first.
    wxWindow* target = EnterKeyTarget(focus);
    if (!target) return;
    wxCommandEvent click(wxEVT_BUTTON, target->GetId());
    click.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(click);
}

// Sees Escape before the dialog does, whose own answer would be to press OK.
class EscapeFilter : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() != wxEVT_CHAR_HOOK || static_cast<wxKeyEvent&>(event).GetKeyCode() != WXK_ESCAPE)
            return Event_Skip;
        wxDialog* dialog = DialogOf(dynamic_cast<wxWindow*>(event.GetEventObject()));
        if (!dialog || !dialog->IsModal() || !EscapeWouldPressOk(*dialog)) return Event_Skip;
        dialog->EndModal(wxID_CANCEL);
        return Event_Processed;
    }
};

}  // namespace

wxWindow* EnterKeyTarget(wxWindow* focus) {
    if (KeepsEnter(focus)) return nullptr;
    wxDialog* dialog = DialogOf(focus);
    if (!dialog) return nullptr;
    // The toolkit makes a focused button the default for the time being: OK comes first.
    wxWindow* ok = dialog->GetAffirmativeId() != wxID_NONE ? dialog->FindWindow(dialog->GetAffirmativeId()) : nullptr;
    if (dynamic_cast<wxButton*>(ok)) return Usable(ok) ? ok : nullptr;
    wxWindow* target = dialog->GetDefaultItem();
    return Usable(target) ? target : nullptr;
}

bool EscapeWouldPressOk(const wxDialog& dialog) {
    const int escape = dialog.GetEscapeId();
    if (escape == wxID_NONE) return false;
    if (escape != wxID_ANY && Usable(dialog.FindWindow(escape))) return false;
    if (Usable(dialog.FindWindow(wxID_CANCEL))) return false;
    return Usable(dialog.FindWindow(dialog.GetAffirmativeId()));
}

void InstallDialogKeys() {
    if (!wxTheApp) return;
    wxTheApp->Unbind(wxEVT_CHAR_HOOK, &OnUnhandledCharHook);
    wxTheApp->Bind(wxEVT_CHAR_HOOK, &OnUnhandledCharHook);
    // Lives as long as the program: the event system keeps it in its list of filters.
    static EscapeFilter* filter = nullptr;
    if (!filter) {
        filter = new EscapeFilter;
        wxEvtHandler::AddFilter(filter);
    }
}

}  // namespace platform
