// The Move To dialogs: a channel-1 or channel-2 reading in the X-Y views, and a time or a reading of
// channel 1 to 4 in the time views; each checks the value against the range on screen.
#include "display/move_to_dialogs.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/dialog_buttons.h"
#include "platform/message_box.h"
#include "platform/wx_services.h"
#include "sensors/channel_quantity.h"
#include "state/acquisition_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/scale_state.h"
#include "state/program_state.h"

namespace {

constexpr const char* kOutOfRange = "The key-in value is not in the range!";

// An unknown channel or a code outside the catalogue comes back as 0, so the callers can index the
// sensor tables with the result unchecked. EnableChannels takes 0 to mean that the channel has no
// sensor.
int SensorOf(const ProgramState& state, int channel) {
    if (channel < 1 || channel > 6) return 0;
    const int code = state.acquisition.channelSensor[static_cast<size_t>(channel - 1)];
    return code >= 0 && code < kSensorCodeCount ? code : 0;
}

// The format may hold at most three %s and no other conversion, since exactly three strings are
// passed; a format with fewer ignores the rest. Text beyond 511 characters is cut off.
std::string Format(const char* format, const std::string& a, const std::string& b = "", const std::string& c = "") {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, a.c_str(), b.c_str(), c.c_str());
    return buffer;
}

// "%g" keeps six significant digits, so 1234.567 is shown as 1234.57.
std::string FloatText(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

wxStaticText* Label(wxWindow* parent, int id, const wxString& text = "") {
    return new wxStaticText(parent, id, text, wxDefaultPosition, wxSize(320, -1));
}

// The edit's text as a number, or a box saying it is none.
bool TakeValue(wxTextCtrl* edit, float& value) {
    // On failure `value` keeps what it held, and the edit's text is selected so that the next
    // typing replaces it.
    if (ParseMoveValue(platform::FromWx(edit->GetValue()), value)) return true;
    platform::MessageBox("Please enter a number.", "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
    edit->SetFocus();
    edit->SelectAll();
    return false;
}

}  // namespace

bool ParseMoveValue(const std::string& text, float& value) {
    // Blanks are cut at both ends because the check on `stop` below rejects anything left over
    // after the number, a trailing blank included.
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return false;
    const size_t end = text.find_last_not_of(" \t");
    const std::string trimmed = text.substr(begin, end - begin + 1);
    char* stop = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const double v = std::strtod(trimmed.c_str(), &stop);
    // This turns away text without a number, leftovers as in "12a", results out of double's range,
    // "inf" and "nan". The last limit lies just under the largest float, which keeps the cast
    // below within range.
    if (stop == trimmed.c_str() || *stop != 0 || errno == ERANGE || !std::isfinite(v) || std::fabs(v) > 3.4e38)
        return false;
    value = static_cast<float>(v);
    return true;
}

std::string XYRangeText(double minimum, double maximum, int decimals) {
    const int d = std::clamp(decimals, 0, 9);
    const double scale = std::pow(10.0, d);
    // Adding 0.9 before the cut lifts a positive minimum to the next shown step: 1.234 at 2
    // decimals becomes 123.4 + 0.9 = 124.3, so 1.24. A maximum of 5.678 is simply cut to 5.67.
    // These figures serve the label alone; OnOk compares with the unrounded range.
    const double low = std::trunc(minimum * scale + 0.9) / scale;
    const double high = std::trunc(maximum * scale) / scale;
    char format[64], text[128];
    // The doubled percent signs survive this first pass, so d = 2 builds "Range from %.2f to %.2f"
    // for the next call.
    std::snprintf(format, sizeof format, "Range from %%.%df to %%.%df", d, d);
    std::snprintf(text, sizeof text, format, low, high);
    return text;
}

// --- X-Y views ---------------------------------------------------------------------------------------

CPosCh1VSCh2::CPosCh1VSCh2(wxWindow* parent, ProgramState& state, WindowRangeOf rangeOf)
    : wxDialog(parent, wxID_ANY, "Move To and/or Mark a Specified Point"), m_state(state),
      m_rangeOf(std::move(rangeOf)) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pCh1 = new wxRadioButton(this, IDC_CH1_RADIO, "Reading (CH1)", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_pCh2 = new wxRadioButton(this, IDC_CH2_RADIO, "Reading (CH2)");
    sizer->Add(m_pCh1, 0, wxALL, 6);
    sizer->Add(m_pCh2, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    m_pPrompt = Label(this, IDC_PROMPT_LABEL);
    sizer->Add(m_pPrompt, 0, wxALL, 6);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_pValue = new wxTextCtrl(this, IDC_VALUE_EDIT, "", wxDefaultPosition, wxSize(140, -1));
    row->Add(m_pValue, 0, wxRIGHT, 6);
    m_pUnit = new wxStaticText(this, IDC_UNIT_LABEL, "");
    row->Add(m_pUnit, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(row, 0, wxLEFT | wxRIGHT, 6);
    m_pRange = Label(this, IDC_RANGE_LABEL);
    sizer->Add(m_pRange, 0, wxALL, 6);
    sizer->Add(platform::OkCancelButtons(this).row, 0, wxALL | wxALIGN_CENTER, 6);
    SetSizerAndFit(sizer);

    // ShowChannel leaves the channel's quantity name in m_quantityText, from which each radio
    // label is made. Channel 2 goes first so that the dialog ends up showing channel 1, the button
    // checked below. All the labels must exist by now, because ShowChannel writes to them.
    ShowChannel(1);
    m_pCh2->SetLabel(platform::ToWx(Format("%s %s ", m_quantityText, "  Reading (CH2)")));
    ShowChannel(0);
    m_pCh1->SetLabel(platform::ToWx(Format("%s %s ", m_quantityText, "  Reading (CH1)")));
    m_pCh1->SetValue(true);
    // The stored channel has to match the button just checked, since setting a button from code
    // does not run the handlers below.
    m_state.interaction.xYMoveChannel = 0;
    Bind(
        wxEVT_RADIOBUTTON,
        [this](wxCommandEvent&) {
            ShowChannel(0);
            m_state.interaction.xYMoveChannel = 0;
            // This puts m_fValue back into the edit, so text typed but not yet accepted with OK is
            // dropped when the channel changes.
            TransferDataToWindow();
        },
        IDC_CH1_RADIO);
    Bind(
        wxEVT_RADIOBUTTON,
        [this](wxCommandEvent&) {
            ShowChannel(1);
            m_state.interaction.xYMoveChannel = 1;
            TransferDataToWindow();
        },
        IDC_CH2_RADIO);
    // OnOk does not skip the event, so the dialog's own OK handling stays out and the dialog
    // remains open until OnOk calls EndModal.
    Bind(wxEVT_BUTTON, &CPosCh1VSCh2::OnOk, this, wxID_OK);
    // The texts set since the first layout may be wider, so the dialog is sized again.
    Fit();
}

void CPosCh1VSCh2::ShowChannel(int m) {
    const int channel = std::clamp(m, 0, 1) + 1;
    const int sensor = SensorOf(m_state, channel);
    m_strUnit = m_state.sensors.sensorUnit[static_cast<size_t>(sensor)];
    m_pUnit->SetLabel(platform::ToWx(m_strUnit));
    m_quantityText = GetChannelQuantityName(m_state, channel);
    m_pPrompt->SetLabel(platform::ToWx(Format("Please input %s Reading", m_quantityText)));
    // Without a range function the range is 0 to 0, and OnOk then accepts nothing but 0.
    const VisibleRange range = m_rangeOf ? m_rangeOf(channel) : VisibleRange{};
    // OnOk checks against this copy, so it has to change together with the unit and range labels.
    m_visibleValueRange = {range.minimum, range.maximum};
    m_pRange->SetLabel(
        XYRangeText(range.minimum, range.maximum, m_state.sensors.sensorDecimals[static_cast<size_t>(sensor)]));
}

bool CPosCh1VSCh2::TransferDataToWindow() {
    // ChangeValue, unlike SetValue, sends no text event. wxDialog also calls this method when the
    // dialog is initialised, which is how m_fValue first reaches the edit.
    m_pValue->ChangeValue(FloatText(m_fValue));
    return true;
}

void CPosCh1VSCh2::OnOk(wxCommandEvent&) {
    float value = 0;
    if (!TakeValue(m_pValue, value)) return;
    m_fValue = value;
    // The state takes the number before the range check, so it also holds a value that is then
    // refused; only a wxID_OK result tells that the value was in range.
    m_state.interaction.xYMoveValue = value;
    // Both ends of the range are accepted.
    if (value < m_visibleValueRange[0] || value > m_visibleValueRange[1]) {
        platform::MessageBox(kOutOfRange, "Vantiro", platform::MB_OK);
        return;
    }
    EndModal(wxID_OK);
}

// --- Time views --------------------------------------------------------------------------------------

CPosDblClk::CPosDblClk(wxWindow* parent, ProgramState& state, WindowRangeOf rangeOf)
    : wxDialog(parent, wxID_ANY, "Move To and/or Mark a Specified Point"), m_state(state),
      m_rangeOf(std::move(rangeOf)) {
    // The dialog reopens with the last value, mode and channel. They are loaded before
    // SelectChannel runs, because it draws from them, and the channel is clamped as it serves as
    // an index.
    m_fValue = m_state.interaction.moveValue;
    m_nMode = m_state.interaction.moveMode;
    m_nChannel = std::clamp(m_state.interaction.moveChannel, 0, 3);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* channels = new wxBoxSizer(wxHORIZONTAL);
    for (int k = 0; k < 4; ++k) {
        // The ids run on from IDC_CH1_RADIO, which the Bind loop below relies on. wxRB_GROUP on
        // the first button opens the channel group, and the Time button opens a second one, so
        // choosing a mode leaves the channel checked.
        m_pChannels[k] = new wxRadioButton(this, IDC_CH1_RADIO + k, "CH" + std::to_string(k + 1), wxDefaultPosition,
                                           wxDefaultSize, k == 0 ? wxRB_GROUP : 0);
        channels->Add(m_pChannels[k], 0, wxRIGHT, 8);
    }
    sizer->Add(channels, 0, wxALL, 6);
    auto* modes = new wxBoxSizer(wxHORIZONTAL);
    m_pTime = new wxRadioButton(this, IDC_TIME_RADIO, "Time", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_pReading = new wxRadioButton(this, IDC_READING_RADIO, "READING");
    modes->Add(m_pTime, 0, wxRIGHT, 8);
    modes->Add(m_pReading, 0);
    sizer->Add(modes, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    m_pPrompt = Label(this, IDC_PROMPT_LABEL);
    sizer->Add(m_pPrompt, 0, wxALL, 6);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_pValue = new wxTextCtrl(this, IDC_VALUE_EDIT, "", wxDefaultPosition, wxSize(140, -1));
    row->Add(m_pValue, 0, wxRIGHT, 6);
    m_pUnit = new wxStaticText(this, IDC_UNIT_LABEL, "", wxDefaultPosition, wxSize(60, -1));
    row->Add(m_pUnit, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(row, 0, wxLEFT | wxRIGHT, 6);
    m_pRange = Label(this, IDC_RANGE_LABEL);
    sizer->Add(m_pRange, 0, wxALL, 6);
    wxSizer* buttons = platform::OkCancelButtons(this).row;
    auto* defaults = new wxButton(this, IDC_DEFAULT_BUTTON, "&Default");
    // The button is never shown or enabled here; OnDefault is still reached through RefreshMode
    // when the stored mode is neither 0 nor 1.
    defaults->Hide();
    defaults->Disable();
    sizer->Add(defaults);
    sizer->Add(buttons, 0, wxALL | wxALIGN_CENTER, 6);
    SetSizerAndFit(sizer);

    // `k` is captured by value, so each handler keeps its own channel index.
    for (int k = 0; k < 4; ++k)
        Bind(
            wxEVT_RADIOBUTTON, [this, k](wxCommandEvent&) { OnChannel(k); }, IDC_CH1_RADIO + k);
    Bind(
        wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnTimeMode(); }, IDC_TIME_RADIO);
    Bind(
        wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnReadingMode(); }, IDC_READING_RADIO);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefault(); }, IDC_DEFAULT_BUTTON);
    Bind(wxEVT_BUTTON, &CPosDblClk::OnOk, this, wxID_OK);

    // This needs the OK button to exist already, as it looks it up by id. SelectChannel then fills
    // in the prompt, unit, range and value.
    EnableChannels();
    SelectChannel(m_nChannel);
    Fit();
}

void CPosDblClk::EnableChannels() {
    bool any = false;
    for (int k = 0; k < 4; ++k) {
        const bool sensor = SensorOf(m_state, k + 1) != 0;
        m_pChannels[k]->Enable(sensor);
        any = any || sensor;
    }
    // One channel with a sensor is enough to keep the dialog usable. With none, OK, both modes and
    // the edit are switched off.
    if (any) return;
    if (wxWindow* ok = FindWindow(wxID_OK)) ok->Disable();
    m_pTime->Disable();
    m_pReading->Disable();
    m_pValue->Disable();
    SetTitle("Nothing to mark, please close!");
}

// Loads the channel's quantity name and reading range and redraws in the current mode. It leaves
// m_nChannel alone, so a caller that changes the channel must set that itself, as OnChannel does.
void CPosDblClk::SelectChannel(int k) {
    const int channel = std::clamp(k, 0, 3) + 1;
    m_quantityText = GetChannelQuantityName(m_state, channel);
    const VisibleRange range = m_rangeOf ? m_rangeOf(channel) : VisibleRange{};
    m_visibleValueRange = {range.minimum, range.maximum};
    RefreshMode();
}

void CPosDblClk::RefreshMode() {
    if (m_nMode == 0)
        OnTimeMode();
    else if (m_nMode == 1)
        OnReadingMode();
    else
        OnDefault();
}

void CPosDblClk::OnTimeMode() {
    m_nMode = 0;
    m_strQuantity = "Time";
    m_strUnit = DurationUnitName(m_state.acquisition.timeBaseIndex);
    // In time mode the limits are the ends of the time axis, so they do not depend on the channel.
    // m_nChannel is kept, and OnOk still stores it.
    m_fRangeMin = m_state.painters.axisLeftTime;
    m_fRangeMax = m_state.painters.axisRightTime;
    ShowPrompt();
    ShowMembers();
}

// The name and range come from the last SelectChannel, while the unit is looked up through
// m_nChannel; both must refer to the same channel.
void CPosDblClk::OnReadingMode() {
    m_nMode = 1;
    m_strQuantity = m_quantityText;
    m_strUnit = m_state.sensors.sensorUnit[static_cast<size_t>(SensorOf(m_state, m_nChannel + 1))];
    m_fRangeMin = m_visibleValueRange[0];
    m_fRangeMax = m_visibleValueRange[1];
    ShowPrompt();
    ShowMembers();
}

// RefreshMode comes here for any mode other than 0 and 1, and the dialog leaves with mode 0 and
// the first channel.
void CPosDblClk::OnDefault() {
    m_nMode = 0;
    m_strQuantity = m_quantityText;
    m_strUnit = DurationUnitName(m_state.acquisition.timeBaseIndex);
    m_fRangeMin = m_state.painters.axisLeftTime;
    m_fRangeMax = m_state.painters.axisRightTime;
    m_nChannel = 0;
    ShowPrompt();
    ShowMembers();
}

void CPosDblClk::OnChannel(int k) {
    SelectChannel(k);
    m_nChannel = k;
    m_state.interaction.moveChannel = k;
    // The refresh inside SelectChannel still ran with the old m_nChannel, so the unit is settled
    // only by this second pass. It also means that picking a channel switches to reading mode.
    OnReadingMode();
}

// The mode methods must set m_nMode, m_strQuantity, m_strUnit and the range before calling this,
// since the texts are built from them.
void CPosDblClk::ShowPrompt() {
    m_pPrompt->SetLabel(platform::ToWx(m_nMode == 0
                                           ? Format("%s %s ", "Please input the", m_strQuantity)
                                           : Format("%s %s %s", "Please input the", m_strQuantity, "Reading")));
    m_pUnit->SetLabel(platform::ToWx(m_strUnit));
    char range[256];
    std::snprintf(range, sizeof range, "%s: [ %g %s to %g %s ]", "Range", m_fRangeMin, m_strUnit.c_str(), m_fRangeMax,
                  m_strUnit.c_str());
    m_pRange->SetLabel(platform::ToWx(range));
    // The Reading button carries the channel's quantity in time mode too, so it is relabelled on
    // every pass.
    m_pReading->SetLabel(platform::ToWx(Format("%s %s ", m_quantityText, "READING")));
}

void CPosDblClk::ShowMembers() {
    // The edit goes back to the last accepted value, so a change of mode or channel drops
    // unaccepted text.
    m_pValue->ChangeValue(FloatText(m_fValue));
    // Setting the buttons from code sends no radio event, so this does not call the mode handlers
    // again.
    m_pTime->SetValue(m_nMode == 0);
    m_pReading->SetValue(m_nMode == 1);
    for (int k = 0; k < 4; ++k) m_pChannels[k]->SetValue(k == m_nChannel);
}

void CPosDblClk::OnOk(wxCommandEvent&) {
    float value = 0;
    if (!TakeValue(m_pValue, value)) return;
    m_fValue = value;
    // Channel and value are stored before the range check and stay stored if the value is refused;
    // the mode remains in m_nMode.
    m_state.interaction.moveChannel = m_nChannel;
    m_state.interaction.moveValue = value;
    // The limits are those of the mode last shown, time or reading, with both ends accepted.
    if (value < m_fRangeMin || value > m_fRangeMax) {
        platform::MessageBox(kOutOfRange, "Vantiro", platform::MB_OK);
        return;
    }
    EndModal(wxID_OK);
}
