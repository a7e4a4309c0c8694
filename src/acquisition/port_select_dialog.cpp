// The dialog in which the user picks which of several loggers sharing one computer to open.
#include "acquisition/port_select_dialog.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "acquisition/logger_port_choice.h"
#include "acquisition/logger_transport.h"
#include "platform/dialog_buttons.h"

CPortSelect::CPortSelect(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Port select"), m_Names(LoggerPortNames()), m_NameBuffer(kLoggerUsbDescription) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY, "Select one port:"), 0, wxALL, 8);
    m_Combo = new wxComboBox(this, IDC_PORT_COMBO, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                             wxCB_DROPDOWN | wxCB_SORT);
    for (const std::string& name : m_Names) m_Combo->Append(wxString::FromUTF8(name));
    m_Combo->SetSelection(wxNOT_FOUND);
    column->Add(m_Combo, 0, wxLEFT | wxRIGHT | wxEXPAND, 8);
    column->Add(platform::OkCancelButtons(this).row, 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizerAndFit(column);
    Bind(wxEVT_BUTTON, &CPortSelect::OnOK, this, wxID_OK);
}

void CPortSelect::OnOK(wxCommandEvent& event) {
    // Only a list entry counts; text typed into the edit field is not a logger name.
    const int selection = m_Combo->GetSelection();
    if (selection != wxNOT_FOUND) m_NameBuffer = m_Combo->GetString(static_cast<unsigned>(selection)).utf8_string();
    event.Skip();
}

std::optional<std::string> AskLoggerPort(wxWindow* parent) {
    CPortSelect dialog(parent);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.ChosenName();
}
