// The view's side of a remote-log upload: "Import", command 33235, the file number, and the replay's view steps.
#include <algorithm>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "acquisition/logger_frames.h"
#include "acquisition/logger_replay.h"
#include "platform/message_box.h"
#include "shell/view/form_controls.h"
#include "shell/view/form_test.h"
#include "shell/view/view_logger_wiring.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "shell/app/program.h"

namespace {

// Lets the user fetch a numbered recording from the logger and sets the view up to play it back.
// The chosen number goes into the link control, and the import switch then saves the present
// set-up if needed and, once the stream has stopped, sends the upload request. The flag importRuns
// is the shared state: it is flipped by the button, cleared when the import ends, and followed by
// SyncStreamSwitches after each change. PrepareReplayView and FinishReplayView belong together, as
// the first parks the sampling rate that the second puts back.
constexpr int kRecordedFiles = 9;
constexpr int kLongestReplayDuration = 10;  // seconds
constexpr int kReplayDurationIndex = 3;
const char* const kReplayDurationText =
    " Remote Data PlayBack available in: \n 1, 2, 5 & 10s range \n Choose from Preference...";

}  // namespace

void CFormTest::ShowRecordedFileControls() {
    if (!m_pControls) return;
    FormControls& c = *m_pControls;
    wxComboBox* combo = c.Combo(IDC_FILE_COMBO);
    // The list is filled once, while still empty. "None" comes first, so an entry's index is also
    // its file number: index 3 is file 3, and 0 means no file.
    if (Program().acquisition.loggerVariant == 5 && combo->GetCount() == 0) {
        combo->Append("None");
        for (int i = 1; i <= kRecordedFiles; ++i) combo->Append(wxString::Format("%d", i));
        combo->SetSelection(0);
    }
    for (int id : {IDC_FILE_NUMBER_TEXT, IDC_FILE_COMBO, IDC_IMPORT_BUTTON, IDC_FILE_NUMBER_GROUP}) {
        if (wxWindow* control = c.FindWindow(id)) control->Show();
    }
    // Showing the controls does not make an import possible yet; OnRemoteFileNumber enables the
    // button when a file is picked under the right conditions.
    c.Button(IDC_IMPORT_BUTTON)->Enable(false);
    c.ShowComboItemsWhole(IDC_FILE_COMBO);
}

void CFormTest::OnRemoteFileNumber() {
    if (!m_pControls || !m_pLoggerWiring) return;
    LoggerLinkControl& control = m_pLoggerWiring->Control();
    const bool stopped = !CaptureRunning();
    // The choice is taken over only with the link up, capture stopped and the USB input on.
    // Otherwise the earlier number and the button's state stay as they were.
    if (m_Link.m_LinkState.m_LinkConnected && stopped && Program().acquisition.usbInput != 0) {
        // With nothing selected wx returns -1, which becomes 0, the same as "None".
        control.m_SelectedFileNumber = std::max(0, m_pControls->Combo(IDC_FILE_COMBO)->GetSelection());
        m_pControls->Button(IDC_IMPORT_BUTTON)->Enable(control.m_SelectedFileNumber != 0);
    }
    DoDataExchange(false);
}

// One button both starts and stops: importRuns decides which, and the label shows what the next
// press will do.
void CFormTest::OnImport() {
    if (!m_pLoggerWiring || !m_pControls) return;
    if (Program().acquisition.monitorDuration > kLongestReplayDuration) {
        platform::MessageBox(kReplayDurationText, "Vantiro");
        return;
    }
    FormControls& c = *m_pControls;
    LoggerLinkControl& control = m_pLoggerWiring->Control();
    if (Program().acquisition.importRuns != 0) {
        Program().acquisition.importRuns = 0;
        c.Button(IDC_IMPORT_BUTTON)->SetLabel("Import");
    } else {
        // The user's set-up is saved only if none of these flags is set. Setting
        // importReplacedSetup afterwards keeps a second import from writing the replay's set-up
        // over the saved one.
        if (!Program().document.importReplacedSetup && !Program().document.kyrsetSaved &&
            !Program().files.dataTransformed) {
            SaveDocumentToPath(Program().acquisition.loggerVariant == 5 ? "kyrset.vq6" : "kyrset.vq3");
            Program().document.importReplacedSetup = 1;
        }
        Program().acquisition.importRuns = 1;
        c.Button(IDC_IMPORT_BUTTON)->SetLabel("Stop");
        c.Check(IDC_OSC_CHECK)->Enable(false);
    }
    DoDataExchange(false);
    // The switches must follow the new importRuns before the stream state is tested below.
    m_pLoggerWiring->SyncStreamSwitches();
    // The request goes out only when the stream has already stopped. Until then just the flag and
    // the label have changed, and the file box stays usable.
    if (Program().acquisition.importRuns != 0 && m_Link.m_LinkState.m_StreamStopped) {
        c.Button(IDC_IMPORT_BUTTON)->Enable(false);
        c.Combo(IDC_FILE_COMBO)->Enable(false);
        c.Check(IDC_OSC_CHECK)->Enable(false);
        // Polling ends before the upload request is sent, so the timer does not tick into the
        // transfer.
        KillTimer(kLoggerPollTimer);
        control.Sender().SendUploadSetup(control.m_SelectedFileNumber);
    }
}

void CFormTest::OnImportRemoteLoggingFile() {
    if (!m_pLoggerWiring || !m_pControls) return;
    // Cancel must leave everything untouched, so the question comes before any control is read or
    // any file number stored.
    if (AskSaveBufferedDataOrCancel() == platform::IDCANCEL) return;
    DoDataExchange(true);
    LoggerLinkControl& control = m_pLoggerWiring->Control();
    // The selection is read afresh, because OnRemoteFileNumber skips storing it when its
    // conditions are not met.
    control.m_SelectedFileNumber = std::max(0, m_pControls->Combo(IDC_FILE_COMBO)->GetSelection());
    if (control.m_SelectedFileNumber == 0) {
        platform::MessageBox(m_Link.m_LinkState.m_LinkConnected ? "Please select a file to proceed ."
                                                                : "Please reset qLinker Kyr . ",
                             "Vantiro");
        return;
    }
    OnImport();
}

// Undoes the disabling done when an upload is requested, except for the oscilloscope box, which
// FinishReplayView and EndImport release.
void CFormTest::EnableImportControls() {
    if (!m_pControls) return;
    m_pControls->Button(IDC_IMPORT_BUTTON)->Enable(true);
    m_pControls->Combo(IDC_FILE_COMBO)->Enable(true);
}

// Turns the view over to a recording made at recordedRate and returns the samples per block, at
// least 1. The present rate is parked before it is overwritten, so a second call without
// FinishReplayView in between would park the replay's rate instead of the user's.
int CFormTest::PrepareReplayView(int recordedRate) {
    // The rate of the recording, and the logger's stop seen: the next start parks nothing more.
    m_ReplayRememberedRate = static_cast<int>(Program().acquisition.acqSettings[9]);
    Program().acquisition.acqSettings[9] = recordedRate;
    m_LoggerViewRate = recordedRate;
    Program().acquisition.loggingRuns = 0;
    Program().acquisition.acqSettings[10] = GetLoggerRateCode(Program().acquisition.loggerVariant, recordedRate);
    Program().document.importReplacedSetup = 1;
    Program().document.stoppedByLogger = 1;

    // Scales of the replay: a twentieth of each time-base span per division, the amplitude steps of
    // the step codes, both controls on their first step.
    for (size_t k = 0; k < Program().document.timeBasePerDivision.size(); ++k)
        Program().document.timeBasePerDivision[k] = static_cast<float>(Program().display.timeBaseSteps[k] / 20);
    // Only the first five rows are rewritten. A step code of 1600 would give 0.2 per division, the
    // amplitude scale set below.
    for (size_t c = 0; c < 5; ++c)
        for (size_t k = 0; k < 6; ++k)
            Program().painters.channelAmpDivTable[c][k] = static_cast<float>(g_AmpDivSteps[k] / 8000.0);
    if (m_pControls) {
        m_pControls->Spin(IDC_TIME_SPIN)->SetRange(0, 9);
        m_pControls->Spin(IDC_TIME_SPIN)->SetValue(0);
        m_pControls->Spin(IDC_AMP_SPIN)->SetRange(0, 5);
        m_pControls->Spin(IDC_AMP_SPIN)->SetValue(0);
    }
    // The members are set before the exchange that shows them, and the scales are applied after
    // it.
    m_fTimePerDiv = 50;
    m_fAmpPerDiv = 0.2f;
    DoDataExchange(false);
    ApplyTimeBase(0);
    ApplyAmplitudeScale();

    // The recording's sensors on channels 1 to 5, the first of them selected.
    const LoggerLinkState& state = m_Link.m_LinkState;
    // Stays -1 when no channel has a sensor; the active channel is then left alone.
    int first = -1;
    for (size_t c = 0; c < 5; ++c) {
        Program().acquisition.channelSensor[c] =
            SensorIdByLoggerCode(state.m_ChannelSetup.codes[c].load(), Program().sensors.sensorCodeBySlot);
        if (first < 0 && Program().acquisition.channelSensor[c] != 0) first = static_cast<int>(c);
    }
    Program().document.channelCount = Program().acquisition.loggerVariant == 3 ? 9 : 5;
    if (first >= 0) Program().display.activeChannel = first;
    SyncChannelRadios();

    // The time-base index and the buffer allocation must name the same duration, hence the one
    // constant for both.
    Program().acquisition.timeBaseIndex = kReplayDurationIndex;
    AllocateAcquisitionBuffers(MaxDurationIndex(Program().acquisition.inputType), kReplayDurationIndex);
    Program().display.displayMode = DisplayMode::FiveChannelsOverlap;
    UpdateScaleControls();
    ClearAllData();
    // At 1 Hz every sample is a block of its own.
    if (recordedRate == 1) Program().document.boxBlockSamples = 1;

    if (m_pControls) m_pControls->Check(IDC_OSC_CHECK)->Enable(false);
    DoDataExchange(false);
    if (m_pLoggerWiring) m_pLoggerWiring->SyncStreamSwitches();
    return std::max(1, Program().document.boxBlockSamples);
}

// The parked rate goes back before SyncStreamSwitches runs, so the stream is switched with the
// user's own rate in place.
void CFormTest::FinishReplayView() {
    Program().acquisition.importRuns = 0;
    if (m_pControls) m_pControls->Button(IDC_IMPORT_BUTTON)->SetLabel("Import");
    DoDataExchange(false);
    if (m_pControls) m_pControls->Check(IDC_OSC_CHECK)->Enable(true);
    DoDataExchange(false);
    Program().acquisition.acqSettings[9] = m_ReplayRememberedRate;
    if (m_pLoggerWiring) m_pLoggerWiring->SyncStreamSwitches();
}

// Ends an import without touching the sampling rate, which only FinishReplayView restores.
void CFormTest::EndImport() {
    Program().acquisition.importRuns = 0;
    if (m_pControls) {
        m_pControls->Button(IDC_IMPORT_BUTTON)->SetLabel("Import");
        m_pControls->Check(IDC_OSC_CHECK)->Enable(true);
    }
    DoDataExchange(false);
    if (m_pLoggerWiring) m_pLoggerWiring->SyncStreamSwitches();
}
