// The OK and Cancel row at the foot of the program's dialogs.
#pragma once

#include <wx/string.h>

class wxButton;
class wxSizer;
class wxWindow;

namespace platform {

struct DialogButtons {
    wxButton* ok = nullptr;
    wxButton* cancel = nullptr;
    wxSizer* row = nullptr;
};

// A row of the affirmative button (wxID_OK, the default one that Enter presses) and, right of it, the
// cancelling one (wxID_CANCEL, which Escape presses), 6 pixels apart; the caller places the row.
DialogButtons OkCancelButtons(wxWindow* parent, const wxString& okText = "OK", const wxString& cancelText = "Cancel");

}  // namespace platform
