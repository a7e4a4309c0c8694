/*
 * Lays out two wxWidgets dialogs and carries their values between public members and the controls.
 * wxWidgets calls TransferDataToWindow when a dialog is first shown and TransferDataFromWindow on
 * OK, so a caller fills the members beforehand and reads them after OK. Returning false from the
 * second keeps the dialog open, which the threshold dialog uses for text that ParseThresholdText
 * refuses. The windows own their child controls and delete them, so the raw pointers kept as
 * members must not be deleted.
 */
#include "display/scope_dialogs.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/dialog_buttons.h"
#include "platform/gfx_dc.h"
#include "platform/message_box.h"
#include "platform/wx_services.h"

std::string UnitForDialog(const std::string& unit) {
    // The '<' is only a marker and is dropped before the conversion: "<mA" passes on "mA".
    if (!unit.empty() && unit[0] == '<') return gfx::SymbolTextToUtf8(unit.substr(1));
    return std::string(platform::ToWx(unit).utf8_str());
}

bool ParseThresholdText(const std::string& text, double& value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but does not reset it on success, so an old value would
    // otherwise refuse good text.
    errno = 0;
    const double parsed = std::strtod(begin, &end);
    // Refuses text without a number, an out-of-range one such as "1e999", and "inf" or "nan",
    // which strtod itself accepts.
    if (end == begin || errno == ERANGE || !std::isfinite(parsed)) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // Anything but blanks after the number refuses the whole text, so "5 V" does not pass as 5.
    // `value` is written only after this last test.
    if (*end != '\0') return false;
    value = parsed;
    return true;
}

// --- CTitle ---------------------------------------------------------------------------------------

CTitle::CTitle(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Scope Title...") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Scope Title:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_pEdit = new wxTextCtrl(this, IDC_TITLE_EDIT, "", wxDefaultPosition, wxSize(300, -1));
    row->Add(m_pEdit, 1, wxEXPAND);
    sizer->Add(row, 0, wxEXPAND | wxALL, 10);
    m_pDefault = new wxCheckBox(this, IDC_SET_TO_DEFAULT, "Set to default");
    sizer->Add(m_pDefault, 0, wxLEFT | wxRIGHT, 10);
    m_pDefault->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnSetToDefault(); });
    sizer->Add(platform::OkCancelButtons(this).row, 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizerAndFit(sizer);
    CentreOnParent();
}

bool CTitle::TransferDataToWindow() {
    // ChangeValue sets the text without sending a text event, unlike SetValue.
    m_pEdit->ChangeValue(platform::ToWx(m_strTitle));
    return true;
}

bool CTitle::TransferDataFromWindow() {
    m_strTitle = platform::FromWx(m_pEdit->GetValue());
    return true;
}

void CTitle::OnSetToDefault() {
    // Ticking clears only the edit and leaves m_strTitle alone, so unticking has a title to
    // restore. Text typed before the tick is lost. A disabled edit still returns its empty text on
    // OK.
    if (m_pDefault->GetValue()) {
        m_pEdit->ChangeValue("");
        m_pEdit->Enable(false);
    } else {
        // The title the dialog opened with: nothing exchanged data in between.
        m_pEdit->ChangeValue(platform::ToWx(m_strTitle));
        m_pEdit->Enable(true);
    }
}

// --- Cth ------------------------------------------------------------------------------------------

Cth::Cth(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Threshold for Logic Scope") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Threshold Value Settings");
    auto* grid = new wxFlexGridSizer(3, 6, 8);
    static constexpr int kEdits[3] = {IDC_THRESHOLD1, IDC_THRESHOLD2, IDC_THRESHOLD3};
    static constexpr int kUnits[3] = {IDC_UNIT1, IDC_UNIT2, IDC_UNIT3};
    for (size_t c = 0; c < 3; ++c) {
        grid->Add(
            new wxStaticText(box->GetStaticBox(), wxID_ANY, wxString::Format("Channel %d:", static_cast<int>(c) + 1)),
            0, wxALIGN_CENTER_VERTICAL);
        m_pEdit[c] = new wxTextCtrl(box->GetStaticBox(), kEdits[c], "", wxDefaultPosition, wxSize(100, -1));
        grid->Add(m_pEdit[c], 0);
        m_pUnit[c] = new wxStaticText(box->GetStaticBox(), kUnits[c], "Unit", wxDefaultPosition, wxSize(80, -1));
        grid->Add(m_pUnit[c], 0, wxALIGN_CENTER_VERTICAL);
    }
    box->Add(grid, 0, wxALL, 8);
    sizer->Add(box, 0, wxEXPAND | wxALL, 10);
    sizer->Add(platform::OkCancelButtons(this).row, 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizerAndFit(sizer);
    CentreOnParent();
}

bool Cth::TransferDataToWindow() {
    for (size_t c = 0; c < 3; ++c) {
        m_pEdit[c]->ChangeValue(wxString::Format("%g", m_Threshold[c]));
        m_pUnit[c]->SetLabel(wxString::FromUTF8(UnitForDialog(m_strUnit[c])));
    }
    return true;
}

bool Cth::TransferDataFromWindow() {
    // Read into a local array first, so that a refusal at channel 3 leaves all three stored
    // thresholds as they were.
    std::array<double, 3> read{};
    for (size_t c = 0; c < 3; ++c) {
        if (!ParseThresholdText(platform::FromWx(m_pEdit[c]->GetValue()), read[c])) {
            platform::MessageBox("Please enter a number.", "Threshold for Logic Scope",
                                 platform::MB_OK | platform::MB_ICONWARNING);
            // The first bad field stops the loop and gets the focus with its text selected, so
            // typing replaces it.
            m_pEdit[c]->SetFocus();
            m_pEdit[c]->SelectAll();
            return false;
        }
    }
    m_Threshold = read;
    return true;
}
