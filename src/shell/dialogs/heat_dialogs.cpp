// The heat and temperature dialogs.
#include "shell/dialogs/heat_dialogs.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/dialog_buttons.h"
#include "platform/message_box.h"
#include "platform/wx_services.h"
#include "shell/dialogs/tool_dialog_support.h"
#include "tools/heat_tools.h"

namespace {
// Greek capital delta and theta, and the ohm sign, for the captions.
const std::string kDelta = "\xCE\x94";
const std::string kTheta = "\xCE\xB8";
const std::string kKiloOhm = "k\xCE\xA9";
// J/(kg K) of the liquids in list order (g_TheoreticalHeatCapacity: never changed at run time).
constexpr std::array<double, 5> kTheoreticalHeatCapacity{2200, 2400, 140, 3900, 4200};
// Decodes the bytes as UTF-8 outright. A wxString built straight from them would go through the
// current locale and could garble the Greek letters and the degree sign.
wxString Utf8(const std::string& text) { return wxString::FromUTF8(text); }
}  // namespace

// --- Cshc, Cshc2 ---

Cshc::Cshc(wxWindow* parent, bool reduced)
    : wxDialog(parent, wxID_ANY, "Specific Heat Capacity Calculator"), m_bReduced(reduced) {
    // Each row goes into the slot of m_pEdits that its value has in the two transfer methods: 0
    // time, 1 temperature rise, 2 current, 3 mass, 4 result, 5 voltage, 6 power. The rows are
    // created in screen order, so the numbers jump. Slots without a row stay null: 2 and 5 in the
    // reduced form, 6 in the full one.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    if (reduced) {
        m_pEdits[6] = AddNumberRow(this, sizer, IDC_POWER, "Average power of the heater,  P  =", "W");
    } else {
        m_pEdits[5] = AddNumberRow(this, sizer, IDC_VOLTAGE, "Average voltage across heater,  V  =", "V");
        m_pEdits[2] = AddNumberRow(this, sizer, IDC_CURRENT, "Average current passing through heater,  I  =", "A");
    }
    m_pEdits[0] = AddNumberRow(this, sizer, IDC_DT, Utf8("Time of heating,  " + kDelta + "t  ="), "s");
    // The degree literal ends before the C because C is a hexadecimal digit and would be read as
    // part of the escape.
    m_pEdits[1] = AddNumberRow(this, sizer, IDC_DTHETA, Utf8("Rise in temperature,  " + kDelta + kTheta + "  ="),
                               Utf8("\xC2\xB0"
                                    "C"));
    m_pEdits[3] = AddNumberRow(this, sizer, IDC_MASS, "Mass of the liquid,  m  =", "kg");
    m_pEdits[4] = AddNumberRow(this, sizer, IDC_RESULT, "Specific heat capacity,  c  =",
                               Utf8("J/(kg \xC2\xB0"
                                    "C)"),
                               true);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "Compute"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, IDC_PERCENTAGE_ERROR, "Percentage Error"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Close"), 0);
    sizer->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizerAndFit(sizer);
    // The handler does not skip the event, so wxDialog's own OK handling, which would close the
    // dialog, does not run.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCompute(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnPercentageError(); }, IDC_PERCENTAGE_ERROR);
}

// Null slots are passed over, so asking the reduced form for IDC_VOLTAGE gives nullptr.
wxTextCtrl* Cshc::Edit(int id) const {
    for (wxTextCtrl* edit : m_pEdits) {
        if (edit && edit->GetId() == id) return edit;
    }
    return nullptr;
}

// Rounds the members themselves before they are shown: a current of 1.237 becomes 1.24. Mass and
// power are left as given.
void Cshc::OnInitDialog() {
    if (!m_bReduced) {
        m_fCurrent = RoundToDecimals(m_fCurrent, 2);
        m_fVoltage = RoundToDecimals(m_fVoltage, 1);
    }
    m_fDt = RoundToDecimals(m_fDt, 1);
    m_fDtheta = RoundToDecimals(m_fDtheta, 2);
    TransferDataToWindow();
}

// The array is in the slot order of m_pEdits. A new value needs the same index here, in
// TransferDataFromWindow and in the constructor.
bool Cshc::TransferDataToWindow() {
    const std::array<double, 7> values{m_fDt, m_fDtheta, m_fCurrent, m_fMass, m_fResult, m_fVoltage, m_fPower};
    for (size_t i = 0; i < values.size(); ++i) {
        if (m_pEdits[i]) ShowNumber(m_pEdits[i], values[i]);
    }
    return true;
}

bool Cshc::TransferDataFromWindow() {
    std::array<double*, 7> members{&m_fDt, &m_fDtheta, &m_fCurrent, &m_fMass, &m_fResult, &m_fVoltage, &m_fPower};
    for (size_t i = 0; i < members.size(); ++i) {
        // Slot 4 is the result, which is computed and so not read. Reading stops at the first
        // field that fails; by then the members of the earlier slots have their new values.
        if (m_pEdits[i] && i != 4 && !ReadNumberOrComplain(m_pEdits[i], *members[i])) return false;
    }
    return true;
}

void Cshc::OnCompute() {
    if (!TransferDataFromWindow()) return;
    // The reduced form takes the power as typed, the full one multiplies: 12 V and 4 A give 48 W.
    const double power = m_bReduced ? m_fPower : m_fVoltage * m_fCurrent;
    m_fResult = SpecificHeatCapacity(power, m_fDt, m_fDtheta, m_fMass);
    TransferDataToWindow();
}

// Passes on the result of the last Compute without reading the edits again.
void Cshc::OnPercentageError() {
    Cpercenterror error(this, m_fResult);
    error.ShowModal();
}

// --- Cpercenterror ---

Cpercenterror::Cpercenterror(wxWindow* parent, double experimental)
    : wxDialog(parent, wxID_ANY, "Percentage Error"), m_fExperimental(experimental) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Liquid under investigation:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_pLiquid = new wxChoice(this, IDC_LIQUID);
    for (const char* liquid : kHeatLiquids) m_pLiquid->Append(liquid);
    row->Add(m_pLiquid, 0);
    sizer->Add(row, 0, wxALL, 8);
    m_pExperimental = AddNumberRow(this, sizer, IDC_EXPERIMENTAL, "Experimental value:",
                                   Utf8("J/(kg \xC2\xB0"
                                        "C)"),
                                   true);
    m_pTheoretical = AddNumberRow(this, sizer, IDC_THEORETICAL, "Theoretical value:",
                                  Utf8("J/(kg \xC2\xB0"
                                       "C)"),
                                  true);
    m_pError = AddNumberRow(this, sizer, IDC_ERROR, "Percentage error:", "%", true);
    m_pNote = new wxStaticText(this, IDC_NOTE, "", wxDefaultPosition, wxSize(420, -1));
    sizer->Add(m_pNote, 0, wxALL, 8);
    sizer->Add(new wxButton(this, wxID_OK, "Close"), 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizerAndFit(sizer);
    m_pLiquid->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { OnSelChangeLiquid(e.GetSelection()); });
    // SetSelection sends no wxEVT_CHOICE, so the handler is called by hand for the first showing.
    // This comes last because ShowValues writes to the controls made above. Index 4 gives 4200.
    m_pLiquid->SetSelection(4);
    OnSelChangeLiquid(4);
}

void Cpercenterror::OnSelChangeLiquid(int selection) {
    // A wxChoice reports -1 when nothing is chosen, and the table has five entries, so other
    // indexes leave the values as they are. The list of liquids must keep the table's order.
    if (selection < 0 || selection > 4) return;
    m_fTheoretical = kTheoreticalHeatCapacity[static_cast<size_t>(selection)];
    m_strNote = selection == 0 ? "The answer may vary with the types of cooking oil used." : "";
    m_strError = PercentageErrorText(m_fTheoretical, m_fExperimental);
    ShowValues();
}

void Cpercenterror::ShowValues() {
    ShowNumber(m_pExperimental, m_fExperimental);
    ShowNumber(m_pTheoretical, m_fTheoretical);
    m_pError->ChangeValue(platform::ToWx(m_strError));
    m_pNote->SetLabel(platform::ToWx(m_strNote));
}

// --- Cthermometer, CTempEmp ---

Cthermometer::Cthermometer(wxWindow* parent, bool calculator)
    : wxDialog(parent, wxID_ANY,
               calculator ? "Empirical Temperature Calculator" : "Resistance-based Thermometer Creator") {
    // The slots follow the transfer arrays, not the screen: 0 is T2, 1 is T1, 2 is R2, 3 is R1, 4
    // is R and 5 is T. The creator leaves 4 and 5 null.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const wxString ohm = Utf8(kKiloOhm);
    const wxString celsius = Utf8(
        "\xC2\xB0"
        "C");
    m_pEdits[3] = AddNumberRow(this, sizer, IDC_R1, "Resistance at the first point,  R1 =", ohm);
    m_pEdits[1] = AddNumberRow(this, sizer, IDC_T1, "Temperature at the first point,  T1 =", celsius);
    m_pEdits[2] = AddNumberRow(this, sizer, IDC_R2, "Resistance at the second point,  R2 =", ohm);
    m_pEdits[0] = AddNumberRow(this, sizer, IDC_T2, "Temperature at the second point,  T2 =", celsius);
    if (calculator) {
        m_pEdits[4] = AddNumberRow(this, sizer, IDC_R, "Resistance,  R =", ohm);
        m_pEdits[5] = AddNumberRow(this, sizer, IDC_T, "Temperature,  T =", celsius, true);
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    if (calculator) {
        buttons->Add(platform::OkCancelButtons(this, "Compute", "Close").row);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { OnCompute(); }, wxID_OK);
        // Closing hides the calculator: its values stay for the next showing.
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { Hide(); }, wxID_CANCEL);
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Hide(); });
    } else {
        buttons->Add(platform::OkCancelButtons(this, "Create the Resistance Thermometer", "Exit").row);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { OnCreate(); }, wxID_OK);
    }
    sizer->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizerAndFit(sizer);
    // Shows the default points. CTempEmp changes T2 and R2 after this constructor has run, and so
    // has to transfer again.
    TransferDataToWindow();
}

wxTextCtrl* Cthermometer::Edit(int id) const {
    for (wxTextCtrl* edit : m_pEdits) {
        if (edit && edit->GetId() == id) return edit;
    }
    return nullptr;
}

bool Cthermometer::TransferDataToWindow() {
    const std::array<double, 6> values{m_fT2, m_fT1, m_fR2, m_fR1, m_fR, m_fT};
    for (size_t i = 0; i < values.size(); ++i) {
        if (m_pEdits[i]) ShowNumber(m_pEdits[i], values[i]);
    }
    return true;
}

bool Cthermometer::TransferDataFromWindow() {
    // T is left out because it is calculated from R.
    std::array<double*, 5> members{&m_fT2, &m_fT1, &m_fR2, &m_fR1, &m_fR};
    for (size_t i = 0; i < members.size(); ++i) {
        if (m_pEdits[i] && !ReadNumberOrComplain(m_pEdits[i], *members[i])) return false;
    }
    return true;
}

// Takes T = a * R + b through the two points: 10 kilohms at 30 degrees and 30 kilohms at 70
// degrees give a = 2 and b = 10. Equal resistances fix no such line, so the user is warned, and
// m_fA and m_fB keep their old values.
bool Cthermometer::TakeTwoPointLaw() {
    if (!TransferDataFromWindow()) return false;
    const auto law = TwoPointLaw(m_fT1, m_fT2, m_fR1, m_fR2);
    if (!law) {
        platform::MessageBox("The two resistance values are the same!", "Vantiro",
                             platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
    m_fA = law->a;
    m_fB = law->b;
    return true;
}

void Cthermometer::OnCreate() {
    if (TakeTwoPointLaw()) EndModal(wxID_OK);
}

void Cthermometer::OnCompute() {
    if (!TakeTwoPointLaw()) return;
    // With a = 2 and b = 10, a resistance of 25 gives 60 degrees.
    m_fT = m_fR * m_fA + m_fB;
    TransferDataToWindow();
}

// --- CInputmass ---

CInputmass::CInputmass(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Mass of Object") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pEdit = AddNumberRow(this, sizer, IDC_MASS, "Mass:", "kg");
    sizer->Add(platform::OkCancelButtons(this).row, 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizerAndFit(sizer);
}

bool CInputmass::TransferDataToWindow() {
    ShowNumber(m_pEdit, m_fMass);
    return true;
}

// OK has no handler of its own here, so wxDialog calls this and stays open when it returns false.
bool CInputmass::TransferDataFromWindow() { return ReadNumberOrComplain(m_pEdit, m_fMass); }
