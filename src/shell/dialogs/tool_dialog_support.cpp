// Small helpers the science tools' dialogs share.
#include "shell/dialogs/tool_dialog_support.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include "platform/message_box.h"
#include "platform/wx_services.h"

// Builds labelled number rows for dialogs and carries numbers between doubles and edits.
// AddNumberRow makes the edit and lets AddEditRow lay it out; ShowNumber writes through
// FormatToolNumber, and ReadNumberOrComplain adds a message and the focus to ReadNumber's refusal.
void AddEditRow(wxWindow* parent, wxSizer* sizer, wxWindow* edit, const wxString& label, const wxString& unit) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(parent, wxID_ANY, label, wxDefaultPosition, wxSize(300, -1)), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    edit->SetMinSize(wxSize(110, -1));
    row->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
    if (!unit.IsEmpty()) {
        row->Add(new wxStaticText(parent, wxID_ANY, unit), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
    }
    sizer->Add(row, 0, wxLEFT | wxRIGHT | wxTOP, 8);
}

wxTextCtrl* AddNumberRow(wxWindow* parent, wxSizer* sizer, int id, const wxString& label, const wxString& unit,
                         bool readOnly) {
    auto* edit = new wxTextCtrl(parent, id, "", wxDefaultPosition, wxSize(110, -1), readOnly ? wxTE_READONLY : 0);
    AddEditRow(parent, sizer, edit, label, unit);
    return edit;
}

std::string FormatToolNumber(double value) {
    char text[64];
    // Fifteen digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// ChangeValue, unlike SetValue, sends no text event, so showing a result does not set off the
// edit's change handler.
void ShowNumber(wxTextCtrl* edit, double value) { edit->ChangeValue(platform::ToWx(FormatToolNumber(value))); }

bool ReadNumber(wxTextCtrl* edit, double& value) {
    const std::string text = platform::FromWx(edit->GetValue().Strip(wxString::both));
    if (text.empty()) {
        value = 0;
        return true;
    }
    char* end = nullptr;
    const double read = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12abc" ends after 2 of 5 characters
    // and is refused. The finite check refuses "inf", "nan" and overflow such as "1e999".
    if (end != text.c_str() + text.size() || !std::isfinite(read)) return false;
    value = read;
    return true;
}

bool ReadNumberOrComplain(wxTextCtrl* edit, double& value) {
    if (ReadNumber(edit, value)) return true;
    platform::MessageBox("Please enter a number.", "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
    edit->SetFocus();
    return false;
}
