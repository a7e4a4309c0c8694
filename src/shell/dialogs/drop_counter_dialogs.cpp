// The drop counter's dialogs.
#include "shell/dialogs/drop_counter_dialogs.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/message_box.h"
#include "platform/wx_services.h"
#include "platform/dialog_buttons.h"
#include "shell/dialogs/tool_dialog_support.h"
#include "tools/drop_counter.h"

// --- CDipCountCalibrate ---

CDipCountCalibrate::CDipCountCalibrate(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Drop Counter Settings") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Would you like to calibrate the drop counter?"), 0, wxALL, 8);
    // The maximum volume keeps its remembered value: its list and label stay hidden.
    m_pMaxVolume =
        new wxComboBox(this, IDC_MAX_VOLUME, "", wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_DROPDOWN);
    // The list only offers suggestions: the combo box is editable, so a remembered value that is
    // not among them can still be set and read back.
    for (const char* item : kDropMaxVolumeItems) m_pMaxVolume->Append(item);
    m_pMaxVolume->Hide();
    m_pVolume = AddNumberRow(this, sizer, IDC_VOLUME_PER_DROP, "Volume (ml) / drop :");
    sizer->Add(platform::OkCancelButtons(this, "Yes", "No").row, 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizerAndFit(sizer);
    // These handlers do not skip the event, so the standard OK and Cancel handling does not run
    // and the dialog closes only through OnYes or OnNo.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnYes(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnNo(); }, wxID_CANCEL);
}

bool CDipCountCalibrate::TransferDataToWindow() {
    m_pMaxVolume->SetValue(platform::ToWx(m_strMaxVolume));
    ShowNumber(m_pVolume, m_fVolumePerDrop);
    return true;
}

bool CDipCountCalibrate::TransferDataFromWindow() {
    m_strMaxVolume = platform::FromWx(m_pMaxVolume->GetValue());
    // A refused number returns false, and both button handlers then leave the dialog open.
    return ReadNumberOrComplain(m_pVolume, m_fVolumePerDrop);
}

// Closes with wxID_OK only after the number has been read and CheckDropCounterSettings returns an
// empty string; any other string is shown as the warning.
bool CDipCountCalibrate::OnYes() {
    if (!TransferDataFromWindow()) return false;
    const std::string refusal = CheckDropCounterSettings(m_strMaxVolume, m_fVolumePerDrop, false);
    if (!refusal.empty()) {
        platform::MessageBox(refusal, "WARNING", platform::MB_OK);
        return false;
    }
    EndModal(wxID_OK);
    return true;
}

// "No" is not a plain cancel: it reads and checks the fields as "Yes" does, with the last argument
// true, because the caller goes on to use the volume per drop.
bool CDipCountCalibrate::OnNo() {
    if (!TransferDataFromWindow()) return false;
    const std::string refusal = CheckDropCounterSettings(m_strMaxVolume, m_fVolumePerDrop, true);
    if (!refusal.empty()) {
        platform::MessageBox(refusal, "WARNING", platform::MB_OK);
        return false;
    }
    EndModal(wxID_CANCEL);
    return true;
}

// --- CDipCountDoCal ---

CDipCountDoCal::CDipCountDoCal(wxWindow* parent, int state, const int* liveCount, int drops)
    : wxDialog(parent, wxID_ANY, "Drop Counter Calibration"), m_nState(state), m_pLiveCount(liveCount), m_nDrops(drops),
      m_Timer(this, kTimer) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pTotal = AddNumberRow(this, sizer, IDC_TOTAL_VOLUME, "Total volume (ml) :");
    m_pDrops = AddNumberRow(this, sizer, IDC_DROPS, "Number of drops :", {}, true);
    m_pPerDrop = AddNumberRow(this, sizer, IDC_VOLUME_PER_DROP, "Volume (ml) / drop :", {}, true);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_pStartStop = new wxButton(this, IDC_START_STOP, "Start\nCalibration", wxDefaultPosition, wxSize(110, 48));
    buttons->Add(m_pStartStop, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, IDC_UPDATE, "Update"), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 6);
    m_pOk = new wxButton(this, wxID_OK, "OK");
    buttons->Add(m_pOk, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(buttons, 0, wxALL, 8);
    SetSizerAndFit(sizer);

    // OK stays disabled until OnUpdate has worked out a volume per drop.
    m_pOk->Enable(false);
    // State 1 is a running calibration, and only then does the timer refresh the count, five times
    // a second. State 2 offers a restart, and any other state keeps the "Start" label.
    if (m_nState == 1) {
        m_pStartStop->SetLabel("Stop\nCalibration");
        m_Timer.Start(200);
    } else if (m_nState == 2) {
        m_pStartStop->SetLabel("Restart\nCalibration");
    }
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { OnTimer(); }, kTimer);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnStartStop(); }, IDC_START_STOP);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnUpdate(); }, IDC_UPDATE);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // The timer is stopped before the modal loop ends, so no further tick rewrites the
            // count.
            m_Timer.Stop();
            EndModal(wxID_OK);
        },
        wxID_OK);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_Timer.Stop();
            EndModal(wxID_CANCEL);
        },
        wxID_CANCEL);
    // Shows the count passed in at once. The transfer runs again when the dialog is initialised,
    // which picks up the fields the caller sets after construction.
    TransferDataToWindow();
}

CDipCountDoCal::~CDipCountDoCal() { m_Timer.Stop(); }

bool CDipCountDoCal::TransferDataToWindow() {
    ShowNumber(m_pTotal, m_fTotalVolume);
    m_pDrops->ChangeValue(wxString::Format("%d", m_nDrops));
    ShowNumber(m_pPerDrop, m_fVolumePerDrop);
    return true;
}

// Only the total is read back; the drop count comes from the live counter and the volume per drop
// from OnUpdate.
bool CDipCountDoCal::TransferDataFromWindow() { return ReadNumberOrComplain(m_pTotal, m_fTotalVolume); }

void CDipCountDoCal::OnTimer() {
    // The counter is read through the caller's pointer, which must stay valid while the dialog is
    // open. With a null pointer the count stays at the constructor's value.
    if (m_pLiveCount) m_nDrops = *m_pLiveCount;
    m_pDrops->ChangeValue(wxString::Format("%d", m_nDrops));
}

void CDipCountDoCal::OnStartStop() {
    m_Timer.Stop();
    // The next state is stored before closing, so the caller can read it from m_nState when
    // ShowModal returns kStartStop.
    m_nState = NextCalibrationState(m_nState);
    EndModal(kStartStop);
}

void CDipCountDoCal::OnUpdate() {
    if (!TransferDataFromWindow()) return;
    const CalibrationUpdate update = UpdateDropCalibration(m_nState, m_nDrops, m_fTotalVolume);
    // A refusal leaves the volume per drop and the OK button as they were.
    if (!update.refusal.empty()) {
        platform::MessageBox(update.refusal, "WARNING", platform::MB_OK);
        return;
    }
    m_fVolumePerDrop = update.volumePerDrop;
    TransferDataToWindow();
    m_pOk->Enable(true);
}
