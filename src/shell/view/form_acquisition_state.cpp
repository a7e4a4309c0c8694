// The view's members for the shared acquisition state and reset, and what the reset asks of the view.
#include <wx/radiobut.h>

#include <algorithm>

#include "sensors/install_folder.h"
#include "sensors/sensor_codes.h"
#include "shell/view/ctrl_panel.h"
#include "shell/view/form_controls.h"
#include "analysis/analysis_mode.h"
#include "shell/view/form_test.h"
#include "state/painter_state.h"
#include "shell/app/vantiro_doc.h"
#include "state/buffer_cycle_state.h"
#include "state/file_state.h"
#include "state/tool_state.h"
#include "state/acquisition_setup.h"
#include "state/samples_per_sweep.h"
#include "shell/app/program.h"

// Joins the view to the free functions that work on the shared acquisition state. Many members
// here hand the program state, and where needed the document and the view, to a global function of
// the same name. The leading :: selects that function, since a plain call would find the member
// first. The others adjust the view's own controls, timer and readouts when that state changes or
// is cleared.
int CFormTest::MaxDurationIndex(InputType inputType) { return ::MaxDurationIndex(inputType); }

// Returns false without allocating when the view has no document, since && then skips the call.
bool CFormTest::AllocateAcquisitionBuffers(int maxDurationIndex, int durationIndex) {
    CVantiroDoc* doc = GetDocument();
    return doc && ::AllocateAcquisitionBuffers(Program(), *doc, *this, maxDurationIndex, durationIndex);
}

void CFormTest::LoadTimeBasePresets(int durationIndex) { ::LoadTimeBasePresets(Program(), *this, durationIndex); }

void CFormTest::ClearAllData() {
    if (CVantiroDoc* doc = GetDocument()) ::ClearAllData(Program(), *doc, *this);
}

void CFormTest::OnClearAllData() {
    if (CVantiroDoc* doc = GetDocument()) ::OnClearAllData(Program(), *doc, *this);
}

void CFormTest::OnSamplingAuto() { ::OnSamplingAuto(Program(), *this); }
void CFormTest::UpdateChannelScales() { ::UpdateChannelScales(Program()); }
int CFormTest::ValueToSampleCode(double value, int row) {
    return ::ValueToSampleCode(Program().acquisition, value, row);
}
void CFormTest::MakeChannelRangeSymmetric(int row) { ::MakeChannelRangeSymmetric(Program(), row); }
std::string CFormTest::GetChannelName(int channel) { return ::GetChannelName(Program(), channel); }
// The result packs group and position into one number, which OnCalibrationSensors takes apart; it
// treats 0 as a sensor without a place.
int CFormTest::SensorIdToGroupCode(int sensorCode) {
    return ::SensorIdToGroupCode(Program().sensors.sensorCodeBySlot, sensorCode);
}
int CFormTest::SamplesPerSweep(int rate) { return ::SamplesPerSweep(rate); }

void CFormTest::MakeInstallFolderCurrent() { ChangeToInstallFolder(Program()); }

// The two radios get opposite values, so one of them is selected whichever way the call goes.
void CFormTest::ShowSamplingRadios(bool autoSelected) {
    if (!m_pControls) return;
    m_pControls->Radio(IDC_AUTO_RADIO)->SetValue(autoSelected);
    m_pControls->Radio(IDC_MANUAL_RADIO)->SetValue(!autoSelected);
}

void CFormTest::WriteTimeBaseControls() { DoDataExchange(false); }

void CFormTest::RestartLoggerPollTimer(int periodMs) { SetTimer(24, periodMs); }

int CFormTest::LoggerViewRate() { return m_LoggerViewRate; }

// Only remembers the two values in m_LoadedSettings; nothing is applied to a generator here.
void CFormTest::KeepFileGeneratorSettings(int generatorChannel, int sincInt) {
    m_LoadedSettings.generatorChannel = generatorChannel;
    m_LoadedSettings.sincInt = sincInt;
}

// The fit overlays go: their result lines with them.
void CFormTest::ClearFitResults() {
    if (Program().painters.fitResult.equationShown) ClearFitResultLines(Program());
}
void CFormTest::ClearPhotogateMotion() { m_Photogate.photogateMotion = {}; }
// The in-progress mark goes with the count, so a drop begun before the clear does not carry over.
void CFormTest::ClearDropCounter() {
    Program().bufferCycle.dropCount = 0;
    Program().bufferCycle.dropInProgress = 0;
}
void CFormTest::ClearChannelReadouts() {
    // Clears the first three values of each row, so a row must hold at least three.
    for (auto& row : Program().files.meterValues) std::fill_n(row.begin(), 3, 0.0);
    Program().bufferCycle.channelReading.fill(0.0);
    for (auto& sub : Program().bufferCycle.channelSubReadings) sub.fill(0.0);
    // The panel is shared, so it is refreshed only when it serves this view, and after the zeros
    // are in place for it to show.
    if (GetCtrlPanel().View() == this) GetCtrlPanel().UpdateReadouts();
}
