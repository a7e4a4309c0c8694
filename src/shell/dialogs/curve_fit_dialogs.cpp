// The dialogs of the curve fits.
#include "shell/dialogs/curve_fit_dialogs.h"
#include "shell/dialogs/tool_dialog_support.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/dialog_buttons.h"
#include "platform/message_box.h"
#include "platform/wx_services.h"

// Trims blanks and tabs, then requires strtod to consume all that is left. For " 3.5\t", first is
// 1 and last is 3, so "3.5" is parsed; "3.5x" fails because end stops at the x.
std::optional<double> ParseFiniteNumber(const std::string& typed) {
    const size_t first = typed.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    const size_t last = typed.find_last_not_of(" \t");
    const std::string text = typed.substr(first, last - first + 1);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // The four tests catch no digits at all, trailing text, a value such as 1e400, and the words
    // "nan" and "inf", which strtod accepts.
    if (end == text.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    return value;
}

namespace {

// Leaves the refused text selected, so that the next typing replaces it.
void RefuseField(wxTextCtrl* edit, const std::string& message) {
    platform::MessageBox(message, "", platform::MB_OK);
    edit->SetFocus();
    edit->SelectAll();
}

}  // namespace

CCurveFitting::CCurveFitting(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Curve Fitting") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Degree of Polynomial:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 6);
    m_pDegree = new wxTextCtrl(this, IDC_DEGREE_EDIT, "", wxDefaultPosition, wxSize(60, -1));
    row->Add(m_pDegree, 0, wxALL, 6);
    row->Add(new wxStaticText(this, wxID_ANY, "(From 1 to 10)"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 6);
    sizer->Add(row, 0, wxALL, 8);
    sizer->Add(platform::OkCancelButtons(this).row, 0, wxALIGN_CENTER | wxBOTTOM, 10);
    SetSizerAndFit(sizer);
}

bool CCurveFitting::TransferDataToWindow() {
    m_pDegree->ChangeValue(wxString::Format("%d", m_nDegree));
    m_pDegree->SelectAll();
    m_pDegree->SetFocus();
    return true;
}

// Returning false keeps the dialog open, since the standard OK handling closes it only after a
// successful transfer. "2.0" is accepted as 2, "2.5" is not an integer, and "11" is out of range.
bool CCurveFitting::TransferDataFromWindow() {
    const std::optional<double> typed = ParseFiniteNumber(platform::FromWx(m_pDegree->GetValue()));
    if (!typed || *typed != std::trunc(*typed)) {
        RefuseField(m_pDegree, "Please enter an integer.");
        return false;
    }
    // Must come before the cast: 1e300 passes the integer test, but converting it to int would be
    // undefined.
    if (*typed < 1 || *typed > 10) {
        RefuseField(m_pDegree, "Illegal value!");
        return false;
    }
    m_nDegree = static_cast<int>(*typed);
    return true;
}

CCurveFittingCoefC::CCurveFittingCoefC(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Formula: A * exp (B * x ) + C") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "");
    wxWindow* box = group->GetStaticBox();
    auto* question = new wxBoxSizer(wxHORIZONTAL);
    question->Add(new wxStaticText(box, wxID_ANY, "Do you know the value of C?"), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                  6);
    // The button created first carries wxRB_GROUP and the next one joins its group, so "No" is
    // created before "Yes" although "Yes" is laid out first.
    m_pNo = new wxRadioButton(box, IDC_NO, "No", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_pYes = new wxRadioButton(box, IDC_YES, "Yes");
    question->Add(m_pYes, 0, wxALL, 6);
    question->Add(m_pNo, 0, wxALL, 6);
    group->Add(question);
    auto* value = new wxBoxSizer(wxHORIZONTAL);
    value->Add(new wxStaticText(box, wxID_ANY, "If yes, please input the value  of C"), 0,
               wxALIGN_CENTER_VERTICAL | wxALL, 6);
    m_pC = new wxTextCtrl(box, IDC_C_EDIT, "", wxDefaultPosition, wxSize(90, -1));
    value->Add(m_pC, 0, wxALL, 6);
    group->Add(value);
    sizer->Add(group, 0, wxEXPAND | wxALL, 10);
    sizer->Add(platform::OkCancelButtons(this).row, 0, wxALIGN_CENTER | wxBOTTOM, 10);
    SetSizerAndFit(sizer);
    m_pNo->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnNo(); });
    m_pYes->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnYes(); });
}

void CCurveFittingCoefC::OnNo() {
    m_bKnown = false;
    m_pC->Enable(false);
}

void CCurveFittingCoefC::OnYes() {
    m_bKnown = true;
    m_pC->Enable(true);
}

bool CCurveFittingCoefC::TransferDataToWindow() {
    (m_nRadio ? m_pYes : m_pNo)->SetValue(true);
    // Selecting a radio button from code sends no event, so OnYes and OnNo do not run; the flag
    // and the field's state are set here instead.
    m_bKnown = m_nRadio != 0;
    m_pC->ChangeValue(wxString::Format("%g", m_dC));
    m_pC->Enable(m_bKnown);
    return true;
}

bool CCurveFittingCoefC::TransferDataFromWindow() {
    m_nRadio = m_pYes->GetValue() ? 1 : 0;
    m_bKnown = m_nRadio != 0;
    // With "No" the field is not read, so whatever it holds cannot block OK, and m_dC keeps its
    // earlier value.
    if (!m_bKnown) return true;
    const std::optional<double> c = ParseFiniteNumber(platform::FromWx(m_pC->GetValue()));
    if (!c) {
        RefuseField(m_pC, "Please enter a number.");
        return false;
    }
    m_dC = *c;
    return true;
}
