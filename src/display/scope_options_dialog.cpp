// The scope preference dialogs: "Auto Scope Preference" (duration, rate, auto stop) and "Manual Scope Preference" (plot options, own data).
#include "display/scope_options_dialog.h"

#include <charconv>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "display/scope_preference_lists.h"
#include "platform/dialog_buttons.h"
#include "platform/message_box.h"
#include "platform/wx_services.h"

namespace {

// A double as the edits show it: the shortest text that reads back the same, '.' as the point.
wxString NumberText(double value) {
    // The shortest round-trip text of a double is at most 24 characters, so 64 bytes hold every
    // value and the result needs no error check.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    // No terminating zero is written by to_chars, so the string is built from the range up to the
    // returned end pointer.
    return wxString(text, result.ptr);
}

// The number typed into an edit; a comma is taken as the decimal point as well.
bool ParseNumber(const wxString& typed, double& value) {
    std::string text = typed.utf8_string();
    // "1,5" becomes "1.5". Grouped digits are not supported: "1,234.5" turns into "1.234.5", which
    // the end check below refuses.
    for (char& c : text)
        if (c == ',') c = '.';
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    // An empty or all-blank edit is not a number. This test must precede the pointer arithmetic,
    // which needs valid positions.
    if (first == std::string::npos) return false;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // A leading minus is accepted by from_chars but a plus is not, so the plus is skipped by hand.
    if (*begin == '+') ++begin;
    const auto result = std::from_chars(begin, end, value);
    // The whole trimmed text must be consumed, so "12abc" fails although 12 was parsed. A value
    // too large for a double, such as "1e999", fails through the error code.
    return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

// --- Auto Scope Preference ---

CScopeOptions::CScopeOptions(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Auto Scope Preference") {
    // Every control is created as a child of the dialog, which destroys it; the member pointers
    // only refer to them and must not be deleted.
    auto* column = new wxBoxSizer(wxVERTICAL);
    // wxRB_GROUP starts a new group, and the next radio button joins it because it is created
    // directly after without that style.
    m_pStopMyself = new wxRadioButton(this, IDC_STOP_MYSELF_RADIO, "I will stop the Scope myself anytime",
                                      wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_pStopForMe = new wxRadioButton(this, IDC_STOP_FOR_ME_RADIO, "Please stop the Scope for me after:");
    column->Add(m_pStopMyself, 0, wxALL, 6);
    auto* after = new wxBoxSizer(wxHORIZONTAL);
    after->Add(m_pStopForMe, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_pStopAfter = new wxTextCtrl(this, IDC_STOP_AFTER_EDIT, "", wxDefaultPosition, wxSize(90, -1), wxTE_READONLY);
    after->Add(m_pStopAfter, 0, wxALIGN_CENTER_VERTICAL);
    column->Add(after, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);

    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->Add(new wxStaticText(this, wxID_ANY, "Monitor Duration"), 0, wxALIGN_CENTER_VERTICAL);
    m_pDuration = new wxComboBox(this, IDC_DURATION_COMBO, "", wxDefaultPosition, wxSize(140, -1), 0, nullptr,
                                 wxCB_READONLY | wxCB_DROPDOWN);
    grid->Add(m_pDuration, 1, wxEXPAND);
    m_pRateLabel = new wxStaticText(this, IDC_RATE_LABEL, "Sampling Rate");
    grid->Add(m_pRateLabel, 0, wxALIGN_CENTER_VERTICAL);
    m_pRate = new wxComboBox(this, IDC_RATE_COMBO, "", wxDefaultPosition, wxSize(140, -1), 0, nullptr,
                             wxCB_READONLY | wxCB_DROPDOWN);
    grid->Add(m_pRate, 1, wxEXPAND);
    column->Add(grid, 0, wxEXPAND | wxALL, 6);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // With wxID_OK the standard dialog handling runs Validate and TransferDataFromWindow, then
    // closes. The cancel button has an ID of its own, so it needs the handler bound below.
    auto* done = new wxButton(this, wxID_OK, "DONE");
    done->SetDefault();
    buttons->Add(done, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, IDC_CANCEL_BUTTON, "CANCEL"));
    column->Add(buttons, 0, wxALIGN_CENTER | wxALL, 8);
    SetSizerAndFit(column);

    m_pDuration->Bind(wxEVT_COMBOBOX, &CScopeOptions::OnDurationChanged, this);
    m_pRate->Bind(wxEVT_COMBOBOX, &CScopeOptions::OnRateChanged, this);
    m_pStopMyself->Bind(wxEVT_RADIOBUTTON, &CScopeOptions::OnStopRadio, this);
    m_pStopForMe->Bind(wxEVT_RADIOBUTTON, &CScopeOptions::OnStopRadio, this);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, IDC_CANCEL_BUTTON);
}

// Runs when the dialog is initialised for showing, so the caller must have set the public members
// by then. The duration has to be selected before ShowStopAfter, which reads the text of the
// selected entry.
bool CScopeOptions::TransferDataToWindow() {
    m_pStopForMe->SetValue(m_AutoStop);
    m_pStopMyself->SetValue(!m_AutoStop);
    // Clearing first keeps a repeated call from appending the entries twice.
    m_pDuration->Clear();
    for (const std::string& entry : PreferenceDurationList(m_LoggerList, m_MotionSensor, m_LastDurationIndex))
        m_pDuration->Append(platform::ToWx(entry));
    // An index outside the list leaves nothing selected, and the stop time is then shown empty.
    if (m_DurationIndex >= 0 && m_DurationIndex < static_cast<int>(m_pDuration->GetCount()))
        m_pDuration->SetSelection(m_DurationIndex);
    m_pDuration->Enable(!m_DurationLocked);
    ShowStopAfter();
    BuildRateList();
    return true;
}

// Copies the selected duration into both strings and the read-only edit. The strings follow each
// selection at once, not only when DONE is pressed.
void CScopeOptions::ShowStopAfter() {
    m_DurationText = platform::FromWx(m_pDuration->GetValue());
    m_StopAfterText = m_DurationText;
    m_pStopAfter->ChangeValue(platform::ToWx(m_StopAfterText));
}

// Clearing the combo also drops its selection, so the selection is restored from m_RatePosition,
// which OnRateChanged keeps up to date between rebuilds.
void CScopeOptions::BuildRateList() {
    m_pRate->Clear();
    m_pRate->Enable(true);
    m_pRateLabel->Enable(true);
    // Without the logger list the combo stays empty, and m_RatePosition keeps the caller's value.
    if (!m_LoggerList) return;
    for (const std::string& entry :
         PreferenceRateList(m_LoggerVariant, m_HighRateLogger, m_ChannelSensors, m_HighRateRestriction))
        m_pRate->Append(platform::ToWx(entry));
    if (m_RatePosition >= 0 && m_RatePosition < static_cast<int>(m_pRate->GetCount()))
        m_pRate->SetSelection(m_RatePosition);
}

void CScopeOptions::OnDurationChanged(wxCommandEvent&) {
    ShowStopAfter();
    BuildRateList();
}

void CScopeOptions::OnRateChanged(wxCommandEvent&) {
    m_RatePosition = m_pRate->GetSelection();
    // Variant 4 is pinned to position 4: picking entry 1 stores 4, and the combo jumps back to
    // entry 4 if the list is that long.
    if (m_LoggerVariant == 4) m_RatePosition = 4;
    if (m_RatePosition >= 0 && m_RatePosition < static_cast<int>(m_pRate->GetCount()))
        m_pRate->SetSelection(m_RatePosition);
}

// Both radio buttons share this handler. The ID of the sender decides, and the two are always set
// to opposite states.
void CScopeOptions::OnStopRadio(wxCommandEvent& event) {
    const bool forMe = event.GetId() == IDC_STOP_FOR_ME_RADIO;
    m_pStopForMe->SetValue(forMe);
    m_pStopMyself->SetValue(!forMe);
}

bool CScopeOptions::TransferDataFromWindow() {
    // An empty combo reports -1, so the rate is read back only when the list was filled; otherwise
    // the caller's position would be overwritten.
    if (m_LoggerList) m_RatePosition = m_pRate->GetSelection();
    const int selected = m_pDuration->GetSelection();
    // No selection is stored as index 0, so the caller never reads back wxNOT_FOUND here.
    m_DurationIndex = selected == wxNOT_FOUND ? 0 : selected > m_LastDurationIndex ? m_LastDurationIndex - 1 : selected;
    m_AutoStop = !m_pStopMyself->GetValue();
    return true;
}

// --- Manual Scope Preference ---

Cscopeoptions_m::Cscopeoptions_m(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Manual Scope Preference") {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* plot = new wxBoxSizer(wxHORIZONTAL);
    m_pPoints = new wxCheckBox(this, IDC_POINT_CHECK, "Point");
    m_pLines = new wxCheckBox(this, IDC_LINE_CHECK, "Line");
    plot->Add(m_pPoints, 0, wxRIGHT, 12);
    plot->Add(m_pLines);
    column->Add(plot, 0, wxALL, 8);

    // Cells fill row by row across six columns, so each channel must add exactly six items to keep
    // the rows aligned with the headings.
    auto* grid = new wxFlexGridSizer(6, 4, 6);
    for (const char* heading : {"", "Name", "From", "To", "Unit", ""})
        grid->Add(new wxStaticText(this, wxID_ANY, heading));
    for (size_t c = 0; c < 3; ++c) {
        // The check box IDs run consecutively from IDC_OWN_DATA1, which lets OnOwnData recover the
        // channel by subtraction. The edits take their IDs from tables because theirs are not all
        // consecutive.
        m_pOwnData[c] = new wxCheckBox(this, IDC_OWN_DATA1 + static_cast<int>(c),
                                       wxString::Format("Channel %d", static_cast<int>(c) + 1));
        m_pName[c] = new wxTextCtrl(this, kNameIds[c], "", wxDefaultPosition, wxSize(150, -1));
        m_pFrom[c] = new wxTextCtrl(this, kRangeFromIds[c], "", wxDefaultPosition, wxSize(70, -1));
        m_pTo[c] = new wxTextCtrl(this, kRangeToIds[c], "", wxDefaultPosition, wxSize(70, -1));
        m_pUnit[c] = new wxTextCtrl(this, kUnitIds[c], "", wxDefaultPosition, wxSize(60, -1));
        grid->Add(m_pOwnData[c], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_pName[c]);
        grid->Add(m_pFrom[c]);
        grid->Add(m_pTo[c]);
        grid->Add(m_pUnit[c]);
        // Fills the sixth cell; without it the next channel's check box would land at the end of
        // this row.
        grid->AddSpacer(0);
        m_pOwnData[c]->Bind(wxEVT_CHECKBOX, &Cscopeoptions_m::OnOwnData, this);
    }
    column->Add(grid, 0, wxALL, 8);

    column->Add(platform::OkCancelButtons(this, "OK", "CANCEL").row, 0, wxALIGN_CENTER | wxALL, 8);
    SetSizerAndFit(column);
}

bool Cscopeoptions_m::TransferDataToWindow() {
    m_pPoints->SetValue(m_PlotPoints);
    m_pLines->SetValue(m_PlotLines);
    for (size_t c = 0; c < 3; ++c) {
        const ManualChannelOptions& channel = m_Channels[c];
        m_pOwnData[c]->SetValue(channel.ownData);
        m_pName[c]->ChangeValue(platform::ToWx(channel.name));
        // ChangeValue sets the text without sending a text event, unlike SetValue.
        m_pFrom[c]->ChangeValue(NumberText(channel.rangeFrom));
        m_pTo[c]->ChangeValue(NumberText(channel.rangeTo));
        m_pUnit[c]->ChangeValue(platform::ToWx(channel.unit));
        // Only a channel without a sensor can take own data.
        const bool free = channel.name == kNoSensorName;
        // The casts give the braced list one common element type, which the loop needs. The state
        // is set only here, so renaming a channel while the dialog is open does not disable its
        // row.
        for (wxWindow* control :
             {static_cast<wxWindow*>(m_pOwnData[c]), static_cast<wxWindow*>(m_pName[c]),
              static_cast<wxWindow*>(m_pFrom[c]), static_cast<wxWindow*>(m_pTo[c]), static_cast<wxWindow*>(m_pUnit[c])})
            control->Enable(free);
    }
    return true;
}

// Goes channel by channel, From and To before the name, and stops at the first refusal with one
// message and the focus on that edit. Disabled rows are checked as well.
bool Cscopeoptions_m::Validate() {
    for (size_t c = 0; c < 3; ++c) {
        // Only receives the parsed number; the channels are not changed during validation.
        double value = 0;
        for (wxTextCtrl* edit : {m_pFrom[c], m_pTo[c]}) {
            if (!ParseNumber(edit->GetValue(), value)) {
                platform::MessageBox("Please enter a number.", "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
                edit->SetFocus();
                return false;
            }
        }
        // A name of 31 characters passes, one of 32 is refused.
        if (m_pName[c]->GetValue().length() > kMaxNameLength) {
            platform::MessageBox("Please enter no more than " + std::to_string(kMaxNameLength) + " characters.",
                                 "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
            m_pName[c]->SetFocus();
            return false;
        }
    }
    return true;
}

bool Cscopeoptions_m::TransferDataFromWindow() {
    // The OK button has already validated, but checking again covers direct calls too: on a
    // refusal no member has been changed yet.
    if (!Validate()) return false;
    m_PlotPoints = m_pPoints->GetValue();
    m_PlotLines = m_pLines->GetValue();
    for (size_t c = 0; c < 3; ++c) {
        ManualChannelOptions& channel = m_Channels[c];
        channel.ownData = m_pOwnData[c]->GetValue();
        // The result can be ignored because Validate has just parsed the same text successfully.
        ParseNumber(m_pFrom[c]->GetValue(), channel.rangeFrom);
        ParseNumber(m_pTo[c]->GetValue(), channel.rangeTo);
        channel.unit = platform::FromWx(m_pUnit[c]->GetValue());
        channel.name = platform::FromWx(m_pName[c]->GetValue());
    }
    return true;
}

// A channel chosen for own data gets the default name "DATA1" to "DATA3".
void Cscopeoptions_m::OnOwnData(wxCommandEvent& event) {
    // IDC_OWN_DATA2 gives 1102 - 1101 = 1, the second channel, whose name becomes "DATA2".
    const int c = event.GetId() - IDC_OWN_DATA1;
    // Guards the array access below against an ID outside the three check boxes.
    if (c < 0 || c > 2) return;
    m_pName[static_cast<size_t>(c)]->ChangeValue(wxString::Format("DATA%d", c + 1));
}
