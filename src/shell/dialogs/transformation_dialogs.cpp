// The dialogs of the transformations and the X-Y enlargement.
#include "shell/dialogs/transformation_dialogs.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/dialog_buttons.h"
#include "platform/message_box.h"
#include "platform/wx_services.h"
#include "shell/dialogs/curve_fit_dialogs.h"
#include "shell/dialogs/tool_dialog_support.h"

namespace {

// The number in a field, or a message and the field selected.
bool ReadFiniteNumber(wxTextCtrl* edit, double& value) {
    // The caller's value is written only on success, so a refused entry leaves it unchanged.
    const std::optional<double> typed = ParseFiniteNumber(platform::FromWx(edit->GetValue()));
    if (!typed) {
        platform::MessageBox("Please enter a number.", "", platform::MB_OK);
        edit->SetFocus();
        // Selected so that the next typing replaces the refused entry.
        edit->SelectAll();
        return false;
    }
    value = *typed;
    return true;
}

}  // namespace

// Lays out one line, "result [a] data [b]", which reads as result = a x data + b. Subclasses
// supply only the two texts.
LinearEquationDialog::LinearEquationDialog(wxWindow* parent, const char* result, const char* data)
    : wxDialog(parent, wxID_ANY, "") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, result), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    m_pA = new wxTextCtrl(this, IDC_A_EDIT, "", wxDefaultPosition, wxSize(80, -1));
    row->Add(m_pA, 0, wxALL, 4);
    // Decoded as UTF-8 because Clineart passes its multiplication sign as the two bytes C3 97.
    row->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(data)), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    m_pB = new wxTextCtrl(this, IDC_B_EDIT, "", wxDefaultPosition, wxSize(80, -1));
    row->Add(m_pB, 0, wxALL, 4);
    sizer->Add(row, 0, wxALL, 10);
    sizer->Add(platform::OkCancelButtons(this).row, 0, wxALIGN_CENTER | wxBOTTOM, 10);
    SetSizerAndFit(sizer);
}

// Each opening starts from the identity, 1 x data + 0; values from an earlier run are not shown
// again.
bool LinearEquationDialog::TransferDataToWindow() {
    m_pA->ChangeValue("1");
    m_pB->ChangeValue("0");
    return true;
}

bool LinearEquationDialog::TransferDataFromWindow() {
    double a = 0, b = 0;
    // The test stops at the first bad field, so one press of OK gives at most one message. The
    // members are set only after both fields have parsed, so a refusal changes none of them.
    if (!ReadFiniteNumber(m_pA, a) || !ReadFiniteNumber(m_pB, b)) return false;
    // The text is kept as typed beside the number: "0.50" stays "0.50" in m_strA while m_dA is
    // 0.5.
    m_strA = platform::FromWx(m_pA->GetValue());
    m_strB = platform::FromWx(m_pB->GetValue());
    m_dA = a;
    m_dB = b;
    return true;
}

Clineart::Clineart(wxWindow* parent)
    : LinearEquationDialog(parent, "Processed Data    =", "\xC3\x97 Original Data   +") {}
CReOrient::CReOrient(wxWindow* parent) : LinearEquationDialog(parent, "Transformed Data    =", "x Original Data   +") {}

Cdatatransformation::Cdatatransformation(wxWindow* parent) : wxDialog(parent, wxID_ANY, "") {
    // The selected index is what the dialog returns, so the order of these names is part of its
    // result: "Digital Channel 1" is 3 and "*" is operator 2. The counts 5 and 4 given to wxChoice
    // below must match the array lengths.
    const wxString channels[] = {"Channel 1", "Channel 2", "Channel 3", "Digital Channel 1", "Digital Channel 2"};
    const wxString results[] = {"Channel 1", "Channel 2", "Channel 3", "Digital Channel 1", "Digital Channe 2"};
    const wxString operators[] = {"+", "-", "*", "/"};
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_pResult = new wxChoice(this, IDC_RESULT_COMBO, wxDefaultPosition, wxDefaultSize, 5, results);
    m_pA = new wxChoice(this, IDC_A_COMBO, wxDefaultPosition, wxDefaultSize, 5, channels);
    m_pOperator = new wxChoice(this, IDC_OPERATOR_COMBO, wxDefaultPosition, wxDefaultSize, 4, operators);
    m_pB = new wxChoice(this, IDC_B_COMBO, wxDefaultPosition, wxDefaultSize, 5, channels);
    row->Add(m_pResult, 0, wxALL, 4);
    row->Add(new wxStaticText(this, wxID_ANY, "="), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    row->Add(m_pA, 0, wxALL, 4);
    row->Add(m_pOperator, 0, wxALL, 4);
    row->Add(m_pB, 0, wxALL, 4);
    sizer->Add(row, 0, wxALL, 10);
    sizer->Add(platform::OkCancelButtons(this).row, 0, wxALIGN_CENTER | wxBOTTOM, 10);
    SetSizerAndFit(sizer);
}

// Gives null for an id that is not one of the four combos.
wxChoice* Cdatatransformation::Combo(int id) const {
    switch (id) {
        case IDC_A_COMBO: return m_pA;
        case IDC_B_COMBO: return m_pB;
        case IDC_OPERATOR_COMBO: return m_pOperator;
        case IDC_RESULT_COMBO: return m_pResult;
        default: return nullptr;
    }
}

// Each opening starts at the first line of every combo, which reads Channel 1 = Channel 1 +
// Channel 1; the members of an earlier run are not restored.
bool Cdatatransformation::TransferDataToWindow() {
    for (wxChoice* c : {m_pA, m_pB, m_pOperator, m_pResult}) c->SetSelection(0);
    return true;
}

// Stores indexes from 0, with a missing selection (-1) taken as 0. Channel 3 = Channel 1 / Channel
// 2 gives m_nResult 2, m_nA 0, m_nOperator 3 and m_nB 1. The same channel may stand on both sides.
bool Cdatatransformation::TransferDataFromWindow() {
    m_nA = std::max(m_pA->GetSelection(), 0);
    m_nB = std::max(m_pB->GetSelection(), 0);
    m_nOperator = std::max(m_pOperator->GetSelection(), 0);
    m_nResult = std::max(m_pResult->GetSelection(), 0);
    return true;
}

Cenlargement::Cenlargement(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Enlargement...") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Settings");
    // Controls inside a wxStaticBoxSizer are made children of its box, as wxWidgets recommends,
    // rather than of the dialog.
    wxWindow* box = group->GetStaticBox();
    auto* centre = new wxBoxSizer(wxHORIZONTAL);
    centre->Add(new wxStaticText(box, wxID_ANY, "Centre of Enlargment:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    centre->Add(new wxStaticText(box, wxID_ANY, "(x,y)"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    centre->Add(new wxStaticText(box, wxID_ANY, "("), 0, wxALIGN_CENTER_VERTICAL);
    m_pCentreX = new wxTextCtrl(box, IDC_CENTRE_X_EDIT, "", wxDefaultPosition, wxSize(70, -1));
    centre->Add(m_pCentreX, 0, wxALL, 2);
    centre->Add(new wxStaticText(box, wxID_ANY, ","), 0, wxALIGN_CENTER_VERTICAL);
    m_pCentreY = new wxTextCtrl(box, IDC_CENTRE_Y_EDIT, "", wxDefaultPosition, wxSize(70, -1));
    centre->Add(m_pCentreY, 0, wxALL, 2);
    centre->Add(new wxStaticText(box, wxID_ANY, ")"), 0, wxALIGN_CENTER_VERTICAL);
    group->Add(centre);
    auto* factor = new wxBoxSizer(wxHORIZONTAL);
    factor->Add(new wxStaticText(box, wxID_ANY, "Enlargement factor:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    m_pFactor = new wxTextCtrl(box, IDC_FACTOR_EDIT, "", wxDefaultPosition, wxSize(70, -1));
    factor->Add(m_pFactor, 0, wxALL, 4);
    group->Add(factor);
    sizer->Add(group, 0, wxEXPAND | wxALL, 10);
    sizer->Add(platform::OkCancelButtons(this).row, 0, wxALIGN_CENTER | wxBOTTOM, 10);
    SetSizerAndFit(sizer);
}

// Gives null for an id that is not one of the three fields.
wxTextCtrl* Cenlargement::Edit(int id) const {
    return id == IDC_FACTOR_EDIT     ? m_pFactor
           : id == IDC_CENTRE_X_EDIT ? m_pCentreX
           : id == IDC_CENTRE_Y_EDIT ? m_pCentreY
                                     : nullptr;
}

// Shows the members, so the caller can preset them before the dialog runs. %g keeps six
// significant digits: 0.1234567 shows as 0.123457, and OK reads back the text in the field.
bool Cenlargement::TransferDataToWindow() {
    m_pFactor->ChangeValue(wxString::Format("%g", m_dFactor));
    m_pCentreX->ChangeValue(wxString::Format("%g", m_dCentreX));
    m_pCentreY->ChangeValue(wxString::Format("%g", m_dCentreY));
    return true;
}

bool Cenlargement::TransferDataFromWindow() {
    double k = 0, x = 0, y = 0;
    // Checked in the order the fields stand on screen, stopping at the first bad one, which gets
    // the message and the focus. The locals keep the members unchanged until all three have
    // parsed. No range is set here for the factor.
    if (!ReadFiniteNumber(m_pCentreX, x) || !ReadFiniteNumber(m_pCentreY, y) || !ReadFiniteNumber(m_pFactor, k))
        return false;
    m_dFactor = k, m_dCentreX = x, m_dCentreY = y;
    return true;
}
