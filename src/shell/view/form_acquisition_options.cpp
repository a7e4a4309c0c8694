// The logger trigger dialog and the view's small acquisition options: the input guide, inversion, ECG noise removal, the sensor-list updater, zeroing channel 1.
#include <filesystem>
#include <unistd.h>
#include <wx/window.h>

#include "acquisition/sound_assistant_dialogs.h"
#include "acquisition/trigger_dialog.h"
#include "platform/desktop_open.h"
#include "platform/message_box.h"
#include "sensors/install_folder.h"
#include "shell/view/form_test.h"
#include "shell/dialogs/calibration_dialogs.h"
#include "shell/view/view_logger_wiring.h"
#include "state/buffer_cycle_state.h"
#include "shell/app/program.h"

namespace {

// The sensor-list updater in the install folder; "update.exe" has no Linux program of that name.
constexpr const char* kSensorListUpdater = "update";

}  // namespace

void CFormTest::OnSetTrigger() {
    TriggerSettings settings{m_TriggerLevel, m_TriggerSlope, m_TriggerSource};
    const bool done = EditTriggerSettings(GetFrame(), settings);
    // The values come back whatever ended the dialog; only DONE sends them.
    m_TriggerLevel = settings.level;
    m_TriggerSlope = settings.slope;
    m_TriggerSource = settings.source;
    if (!done) return;
    if (m_pLoggerWiring)
        m_pLoggerWiring->Control().Sender().SendTriggerControl(m_TriggerLevel, m_TriggerSlope, m_TriggerSource);
    ClearAllData();
}

// The recording-input guide with three empty texts.
void CFormTest::OnInputSelectHelp() {
    CInputSelectDlg dialog(GetFrame(), GuideTexts{});
    dialog.ShowModal();
}

void CFormTest::OnInvertSensorReadings() { RunInvertSensorsReadings(GetFrame(), m_ChannelChoice.channelSlotChoice); }

void CFormTest::OnNoiseRemovalEcg() {
    Program().bufferCycle.ecgNoiseRemoval = Program().bufferCycle.ecgNoiseRemoval != 1 ? 1 : 0;
}

void CFormTest::OnUpdateSensorsList() {
    ChangeToInstallFolder(Program());
    const std::filesystem::path updater = std::filesystem::path(InstallFolderPath(Program())) / kSensorListUpdater;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(updater, ec) || ::access(updater.c_str(), X_OK) != 0) {
        platform::MessageBox("The sensor list updater \"" + updater.string() + "\" is not installed.", "Vantiro",
                             platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    std::string error;
    if (!platform::StartProgram({updater.string()}, &error))
        platform::MessageBox("The sensor list updater could not be started: " + error, "Vantiro",
                             platform::MB_OK | platform::MB_ICONWARNING);
}

void CFormTest::OnZeroChannel1() { ZeroChannel(1); }
