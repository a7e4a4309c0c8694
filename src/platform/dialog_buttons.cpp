// The OK and Cancel row at the foot of the program's dialogs.
#include "platform/dialog_buttons.h"

#include <wx/button.h>
#include <wx/sizer.h>

namespace platform {

DialogButtons OkCancelButtons(wxWindow* parent, const wxString& okText, const wxString& cancelText) {
    DialogButtons buttons;
    buttons.ok = new wxButton(parent, wxID_OK, okText);
    buttons.ok->SetDefault();
    buttons.cancel = new wxButton(parent, wxID_CANCEL, cancelText);
    buttons.row = new wxBoxSizer(wxHORIZONTAL);
    buttons.row->Add(buttons.ok, 0, wxRIGHT, 6);
    buttons.row->Add(buttons.cancel, 0);
    return buttons;
}

}  // namespace platform
