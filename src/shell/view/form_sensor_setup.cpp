// The view's sensor set-ups: the sensor box on the soundcard, the USB logger's channels, the calibration
// prompt after the box's first set-up, and the range question of an identified sensor.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/window.h>

#include "acquisition/logger_frames.h"
#include "acquisition/logger_heartbeat.h"
#include "acquisition/logger_link_control.h"
#include "platform/message_box.h"
#include "sensors/install_folder.h"
#include "sensors/sensor_calibration_edits.h"
#include "sensors/sensor_codes.h"
#include "sensors/sensor_files.h"
#include "sensors/sensor_setup_rules.h"
#include "shell/dialogs/calibration_dialogs.h"
#include "shell/view/form_controls.h"
#include "shell/view/form_test.h"
#include "shell/app/scope_switch_rules.h"
#include "shell/dialogs/sensor_conversion_dialogs.h"
#include "shell/dialogs/sensor_setup_dialogs.h"
#include "shell/app/vantiro_doc.h"
#include "shell/view/view_logger_wiring.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/calibration_state.h"
#include "state/quick_settings_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/logger_control_state.h"
#include "state/logger_service_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/sound_input_state.h"
#include "shell/app/program.h"

namespace {

// Replaces the user's sensors while the box itself is measured: on three channels in OnQlinker, on
// five in PromptCalibration. The real codes must have been saved before it is written.
constexpr int kBoxCalibrationSensor = 654;
constexpr int kInternalTemperatureSensor = 660;
// Position within group 1. ApplyLoggerSetup writes the group, this position and the sensor code
// together, so that channel 4's choice and its sensor agree.
constexpr int kInternalTemperaturePosition = 45;
constexpr int kCo2Sensor = 574;
// OnQlinker gives channels 4 and 5 this group with position 0, for which SlotCode returns 0, so
// they carry no sensor on the box.
constexpr int kDigitalGroup = 11;
// Index of the internal temperature choice in the logger's option flags.
constexpr size_t kTemperatureOption = 2;

constexpr const char* kCo2WarmUpText =
    " You have selected CO2 Gas Sensor.  \n You need to warm up this sensor for 5 minutes.  \n To do so, please "
    "connect this sensor to the logger, \n and then switch on the Scope for 5 minutes.";
constexpr const char* kBoxNeedsCalibrationText =
    "The qLinker needs to be calibrated before use!\n\nDo you want to calibrate the qLinker now?\n\n(If you are not "
    "sure, select <Yes>.)";

// Position 0 is "None Selected" in every group: the undefined own sensors the list keeps at slot 0 of
// group 0 are no sensor of a channel.
int SlotCode(int group, int position) {
    // Each group owns 300 consecutive slots: group 2, position 5 is slot 605. A position of 300 or
    // more would run into the next group, so it is refused, as are negative groups and slots past
    // the catalogue. The answer is then 0, no sensor.
    const int slot = group * 300 + position;
    return group >= 0 && position > 0 && position < 300 && slot < kSensorCodeCount
               ? Program().sensors.sensorCodeBySlot[slot]
               : 0;
}

int SensorTypeOf(int code) {
    // A code outside the catalogue gives type 0, so callers can pass a channel's stored code
    // without a range check.
    return code >= 0 && code < kSensorCodeCount
               ? Program().channelCalibration.channelCalibration[static_cast<size_t>(code)].sensorType
               : 0;
}

}  // namespace

// Takes channel numbers counted from 1, both ends included: (1, 3) covers indexes 0 to 2.
// Smoothing follows the type of the sensor now on the channel, so channelSensor must be final
// before the call. A type outside the table gives 0, and the time span returns to the first
// preset.
void CFormTest::ResetChannelMeasurementState(int firstChannel, int lastChannel) {
    for (int ch = firstChannel; ch <= lastChannel; ++ch) {
        const auto c = static_cast<size_t>(ch - 1);
        const int type = SensorTypeOf(Program().acquisition.channelSensor[c]);
        Program().acquisition.channelSmoothing[c] =
            type >= 0 && type < static_cast<int>(m_ChannelChoice.typeSmoothing.size())
                ? m_ChannelChoice.typeSmoothing[type]
                : 0;
        Program().display.channelTimeSpan[c] = static_cast<float>(Program().display.timeBaseSteps[0]);
    }
}

// Keeps as many channel codes as savedChannelSensor holds. There is one saved set, so a second
// call replaces the first. It has to run before kBoxCalibrationSensor is written over the
// channels.
void CFormTest::SaveChannelSensors() {
    std::copy_n(Program().acquisition.channelSensor.begin(), m_CalibrationRun.savedChannelSensor.size(),
                m_CalibrationRun.savedChannelSensor.begin());
    LoadQuickSettingsSection(30);
}

// Undoes the replacement prepared by SaveChannelSensors. The codes go back to the program's list
// and to the view's copy, because the two are read separately. Without a preceding save an older
// selection would return.
void CFormTest::RestoreSensorSelection() {
    std::copy(m_CalibrationRun.savedChannelSensor.begin(), m_CalibrationRun.savedChannelSensor.end(),
              Program().acquisition.channelSensor.begin());
    std::copy(m_CalibrationRun.savedChannelSensor.begin(), m_CalibrationRun.savedChannelSensor.end(),
              m_ChannelSensorCode.begin());
    LoadQuickSettingsSection(30);
    if (m_pLoggerWiring) m_pLoggerWiring->SyncStreamSwitches();
}

// Answers false for every sensor and channel, so PromptCalibration leaves its three
// calibrationSensor entries at 0.
bool CFormTest::SensorNeedsCalibration(int, int) { return false; }

// --- The sensor box on the soundcard ---

void CFormTest::OnQlinker() {
    // OnScopeOnOff toggles, so it is called only while a capture runs. It also returns at once
    // while an import runs, which is why the import flag is cleared next and the stop is tried
    // again below.
    if (CaptureRunning() && Program().acquisition.loggingRuns) OnScopeOnOff();
    if (Program().acquisition.importRuns) {
        Program().acquisition.importRuns = 0;
        if (m_pLoggerWiring) m_pLoggerWiring->SyncStreamSwitches();
    }
    // Entries 1 to 5 are the channels' on flags that ApplyLoggerSetup sets for the logger.
    for (int k = 1; k <= 5; ++k) Program().acquisition.acqSettings[static_cast<size_t>(k)] = 0;
    if (CaptureRunning()) OnScopeOnOff();
    KillTimer(kBannerBlinkTimer);
    ChangeToInstallFolder(Program());

    Cqlinker dialog(GetFrame(), m_SensorFiles);
    // The dialog starts from the current choices of the three channels a user can set on the box.
    // It works on its own copies, so a cancel leaves the view's choices untouched.
    for (size_t c = 0; c < 3; ++c) {
        dialog.m_Groups[c] = m_ChannelChoice.channelGroupChoice[c];
        dialog.m_Positions[c] = m_ChannelChoice.channelSlotChoice[c];
    }
    dialog.m_Groups[3] = dialog.m_Groups[4] = kDigitalGroup;
    dialog.m_nDigitalEnabled = 0;
    // After a cancel the groups and the list are loaded again before SlotCode is used, because
    // SlotCode reads the loaded catalogue. The channel sensors are then worked out afresh from the
    // unchanged choices.
    if (dialog.ShowModal() != wxID_OK) {
        LoadSensorGroups(Program(), m_SensorFiles);
        LoadSensorList(Program(), m_SensorFiles, 0);
        for (size_t c = 0; c < 3; ++c)
            Program().acquisition.channelSensor[c] =
                SlotCode(m_ChannelChoice.channelGroupChoice[c], m_ChannelChoice.channelSlotChoice[c]);
        Program().acquisition.channelSensor[3] = Program().acquisition.channelSensor[4] = SlotCode(kDigitalGroup, 0);
        return;
    }

    // Keeps the logger's sample rate before 22050 replaces it; ApplyLoggerSetup puts it back on
    // the return to the logger. The usbInput test prevents a second box set-up from storing the
    // box's own rate, so usbInput must not be cleared earlier.
    if (Program().acquisition.usbInput)
        Program().acquisition.inputSetupRate = static_cast<int>(Program().acquisition.acqSettings[9]);
    Program().acquisition.acqSettings[9] = 22050;
    Program().acquisition.usbInput = Program().acquisition.loggingRuns = Program().acquisition.importRuns = 0;
    Program().soundInput.switchedToUsb = 0;
    Program().document.channelCount = 3;
    if (m_pControls) {
        // The box has no channels 4 and 5. If one of them is selected, the form moves to channel 1
        // before their radios are disabled.
        if (m_pControls->Radio(IDC_CHANNEL_RADIO4)->GetValue() || m_pControls->Radio(IDC_CHANNEL_RADIO5)->GetValue()) {
            Program().display.activeChannel = 0;
            SyncChannelRadios();
        }
        m_pControls->Radio(IDC_CHANNEL_RADIO4)->Disable();
        m_pControls->Radio(IDC_CHANNEL_RADIO5)->Disable();
        if (wxWindow* digital = m_pControls->FindWindow(IDC_DIGITAL_TEXT)) digital->Disable();
    }

    for (size_t c = 0; c < 3; ++c) {
        m_ChannelChoice.channelGroupChoice[c] = dialog.m_Groups[c];
        m_ChannelChoice.channelSlotChoice[c] = dialog.m_Positions[c];
    }
    // The catalogue has to be loaded before SlotCode turns the accepted choices into sensor codes.
    LoadSensorGroups(Program(), m_SensorFiles);
    LoadSensorList(Program(), m_SensorFiles, 0);
    m_ChannelChoice.channelGroupChoice[3] = m_ChannelChoice.channelGroupChoice[4] = kDigitalGroup;
    for (size_t c = 0; c < 3; ++c)
        Program().acquisition.channelSensor[c] =
            SlotCode(m_ChannelChoice.channelGroupChoice[c], m_ChannelChoice.channelSlotChoice[c]);
    Program().acquisition.channelSensor[3] = Program().acquisition.channelSensor[4] = SlotCode(kDigitalGroup, 0);
    // The view keeps its own copy of the codes, which the logger start reads, so it is brought
    // into step here.
    std::copy_n(Program().acquisition.channelSensor.begin(), m_ChannelSensorCode.size(), m_ChannelSensorCode.begin());
    ResetChannelMeasurementState(1, 3);

    const std::array<bool, 3> hasSensor = {Program().acquisition.channelSensor[0] != 0,
                                           Program().acquisition.channelSensor[1] != 0,
                                           Program().acquisition.channelSensor[2] != 0};
    int mode = BoxSetupDisplayMode(Program().display.displayMode, hasSensor);
    // Remembered before the automatic meter display can replace it, so that PromptCalibration can
    // return to the mode chosen for these sensors.
    m_CalibrationRun.displayModeToRestore = mode;
    if (m_SensorSetup.autoDisplayDigitalMeters) mode = DisplayMode::DigitalMeters;

    // Once the reference has been checked, the set-up ends here with the new mode and scales, and
    // no calibration run is started.
    if (Program().quickSettings.referenceCheckDone) {
        Program().display.displayMode = ToDisplayMode(mode);
        UpdateScaleControls();
        LoadQuickSettingsSection(30);
        return;
    }
    // The first box set-up of the run measures the box's reference before the sensors take over.
    SaveChannelSensors();
    Program().display.displayMode = DisplayMode::DigitalMeters;
    // Lets the three box channels measure the reference. The user's codes were saved just above
    // and return in AfterSensorChangeStep.
    for (size_t c = 0; c < 3; ++c) Program().acquisition.channelSensor[c] = kBoxCalibrationSensor;
    Program().calibration.referenceMeasurement = 1;
    // Cleared so that AfterSensorChangeStep does not take a reading left from an earlier
    // measurement.
    Program().calibration.referenceReadingTaken = 0;
    UpdateChannelScales();
    if (Program().display.activeChannel >= 0 && Program().display.activeChannel < 6) {
        Program().display.channelTimeSpan[static_cast<size_t>(Program().display.activeChannel)] =
            static_cast<float>(Program().display.timeBaseSteps[0]);
    }
    UpdateScaleControls();
    // A reading needs a running capture. The check prevents the toggle from stopping one that
    // already runs.
    if (!CaptureRunning()) OnScopeOnOff();
    // The set-up is not complete at this point: AfterSensorChangeStep still has to judge the
    // reading and restore the sensors.
    SetTimer(kSensorChangeTimer, 600);
}

// Second half of the first box set-up. It judges the reference reading, puts the user's sensors
// back and goes on to the calibration question. With no reading taken, an empty optional is passed
// instead of a stale number. The reading comes from channel 3, index 2.
void CFormTest::AfterSensorChangeStep() {
    const std::optional<double> reading = Program().calibration.referenceReadingTaken
                                              ? std::optional<double>(Program().bufferCycle.channelReading[2])
                                              : std::nullopt;
    Program().bufferCycle.calibrationMode = CheckReferenceVoltage(Program().quickSettings, reading) ? 1 : 0;
    // Must precede PromptCalibration, which inspects the channel sensors and may save them again;
    // it would otherwise find the calibration sensor there.
    RestoreSensorSelection();
    PromptCalibration();
}

// Ends the reference measurement and, if calibrationMode is 1, offers to calibrate the box.
// Declining the question or cancelling the dialog restores the sensors; accepting leaves the
// calibration sensor in place and a timer running. The scales are reset on either way out.
void CFormTest::PromptCalibration() {
    for (int channel = 1; channel <= 3; ++channel) {
        const auto c = static_cast<size_t>(channel - 1);
        m_CalibrationRun.calibrationSensor[c] = 0;
        if (Program().acquisition.channelSensor[c] != 0 &&
            SensorNeedsCalibration(Program().acquisition.channelSensor[c], channel)) {
            m_CalibrationRun.calibrationSensor[c] = Program().acquisition.channelSensor[c];
        }
    }
    if (CaptureRunning()) OnScopeOnOff();
    Program().calibration.referenceMeasurement = 0;
    m_CalibrationRun.calibrationChoice.fill(99);

    bool calibrationStarted = false;
    if (Program().bufferCycle.calibrationMode == 1) {
        const int answer = platform::MessageBox(kBoxNeedsCalibrationText, "qLinker and Sensors Calibration",
                                                platform::MB_YESNO | platform::MB_ICONWARNING);
        if (answer == platform::IDYES) {
            // Saved afresh because all five channels are about to be overwritten.
            SaveChannelSensors();
            for (size_t c = 0; c < 5; ++c) Program().acquisition.channelSensor[c] = kBoxCalibrationSensor;
            UpdateScaleControls();
            CGaintuning tuning(nullptr);
            tuning.m_nMode = 9;
            const int result = tuning.ShowModal();
            // Cleared before the capture starts below, so that no sums or counts of an earlier
            // calibration are carried along.
            m_CalibrationRun.calibrationSumCounts = {};
            m_CalibrationRun.calibrationSums = {};
            if (result == wxID_OK) {
                m_CalibrationRun.boxCalibrationRunning = 1;
                // Starts 15 percent into the drawing area and adds half the plot's width. With a
                // left edge of 0, a width of 800 and a plot of 600 this gives 120 + 300 = 420.
                const int x =
                    static_cast<int>(Program().display.drawingArea.width * 0.15 + Program().display.drawingArea.left +
                                     Program().display.plotRect.width / 2);
                DrawCaptionText(x, static_cast<int>(Program().display.drawingArea.height * 0.1),
                                "Calibration for qLinker in progress...");
                // The step flag and the timer are set before the capture is started, so the
                // calibration state is complete when data begins to arrive.
                m_CalibrationRun.calibrationStepFlag = 1;
                SetTimer(kBoxCalibrationTimer, 600);
                if (!CaptureRunning()) OnScopeOnOff();
                calibrationStarted = true;
            } else {
                RestoreSensorSelection();
            }
        } else {
            RestoreSensorSelection();
        }
    }
    // While a calibration runs, the meter display and the calibration sensors have to stay, so the
    // display mode is not restored. With the automatic meter display on, the mode is left alone in
    // any case.
    if (!calibrationStarted) {
        if (m_SensorSetup.autoDisplayDigitalMeters == 0)
            Program().display.displayMode = ToDisplayMode(m_CalibrationRun.displayModeToRestore);
        LoadQuickSettingsSection(30);
    }
    for (size_t c = 0; c < 5; ++c) Program().display.channelAmpCode[c] = g_AmpDivSteps[0];
    // The active channel starts again at sample 0. The current and the previous time span receive
    // the same value, so the two agree at the next paint. A channel outside 0 to 4 is skipped.
    if (Program().display.activeChannel >= 0 && Program().display.activeChannel <= 4) {
        const auto c = static_cast<size_t>(Program().display.activeChannel);
        Program().painters.channelStartSample[c] = 0;
        Program().display.channelTimeSpan[c] = static_cast<float>(Program().display.timeBaseSteps[0]);
        Program().painters.channelPrevTimeSpan[c] = static_cast<float>(Program().display.timeBaseSteps[0]);
    }
}

// --- The USB logger ---

void CFormTest::OnQlinkerKslMini() {
    const bool fromCalibration = m_CalibrationRun.loggerSetupFromCalibration != 0;
    // Run for message 0x81D2, the reader waits for this set-up: only it could end a pending poll.
    const bool readerWaits = Program().bufferCycle.loggerSetupBusy != 0;
    // Asked before anything is changed, so a cancel here leaves the capture, the poll timer and
    // the set-up as they were.
    if (AskSaveBufferedDataOrCancel() == platform::IDCANCEL) return;
    if (CaptureRunning()) OnScopeOnOff();
    ChangeToInstallFolder(Program());
    if (!fromCalibration) {
        // The poll is stopped before the wait for the reply, so that the timer does not start
        // another one meanwhile. A set-up run from a calibration leaves both alone.
        KillTimer(kLoggerPollTimer);
        if (!readerWaits) WaitForLoggerReply();
    }

    // Local copies: the dialog's changes reach the view through ApplyLoggerSetup alone. A set-up
    // run from a calibration skips the dialog and passes the current choices on.
    std::array<int, 5> groups{}, positions{};
    std::copy_n(m_ChannelChoice.channelGroupChoice.begin(), 5, groups.begin());
    std::copy_n(m_ChannelChoice.channelSlotChoice.begin(), 5, positions.begin());
    std::array<int, 4> options = m_SensorSetup.loggerOptionFlags;
    if (!fromCalibration) {
        CqlinkerKS dialog(GetFrame(), m_SensorFiles);
        dialog.m_nSensorSet = m_nSensorSet;
        dialog.m_Groups = groups;
        dialog.m_Positions = positions;
        // With the option on, channel 4 may hold the internal sensor's position 45. The dialog
        // shows that choice through its option, so the position is passed as 0.
        if (options[kTemperatureOption]) dialog.m_Positions[3] = 0;
        dialog.m_Options = options;
        dialog.m_bTemperatureAllowed = m_Link.m_Handover.loggerType99.load(std::memory_order_acquire) == 0;
        // A cancel reloads the catalogue, derives the sensors from the unchanged choices and
        // resumes the poll that was killed above. Without the new timer the logger would no longer
        // be polled.
        if (dialog.ShowModal() != wxID_OK) {
            LoadSensorGroups(Program(), m_SensorFiles);
            LoadSensorList(Program(), m_SensorFiles, m_nSensorSet);
            for (size_t c = 0; c < 5; ++c)
                Program().acquisition.channelSensor[c] =
                    SlotCode(m_ChannelChoice.channelGroupChoice[c], m_ChannelChoice.channelSlotChoice[c]);
            DoDataExchange(false);
            m_Link.m_LinkState.m_SetupUnacknowledged.store(true, std::memory_order_release);
            SetTimer(kLoggerPollTimer, 1000);
            return;
        }
        groups = dialog.m_Groups;
        positions = dialog.m_Positions;
        options = dialog.m_Options;
    }
    ApplyLoggerSetup(groups, positions, options, fromCalibration);
}

// Makes a chosen set-up current in the program, the view and the link. The order matters: choices
// and catalogue give the sensor codes, the codes give the rate, the rate gives the buffers, and
// the final codes give the record for the logger. Display, polling and warnings follow. Called
// from a calibration, it leaves the poll timer alone and ends before the drop counter set-up.
void CFormTest::ApplyLoggerSetup(const std::array<int, 5>& groups, const std::array<int, 5>& chosenPositions,
                                 const std::array<int, 4>& options, bool fromCalibration) {
    // A copy, because the temperature option may clear channel 4's position below.
    std::array<int, 5> positions = chosenPositions;
    LoggerLinkState& link = m_Link.m_LinkState;
    // Coming from the box, the sample rate saved by OnQlinker returns, if one was saved. The test
    // has to read usbInput before it is set to 1 below.
    if (!Program().acquisition.usbInput) {
        if (Program().acquisition.inputSetupRate > 0)
            Program().acquisition.acqSettings[9] = Program().acquisition.inputSetupRate;
        Program().soundInput.switchedToUsb = 1;
    } else {
        Program().soundInput.switchedToUsb = 0;
    }
    Program().acquisition.usbInput = 1;
    Program().document.importReplacedSetup = 0;
    Program().files.dataTransformed = 0;
    if (m_pControls) {
        m_pControls->Radio(IDC_CHANNEL_RADIO4)->Enable();
        m_pControls->Radio(IDC_CHANNEL_RADIO5)->Enable();
        if (wxWindow* digital = m_pControls->FindWindow(IDC_DIGITAL_TEXT)) digital->Enable();
    }
    std::copy(groups.begin(), groups.end(), m_ChannelChoice.channelGroupChoice.begin());
    if (Program().acquisition.loggerVariant == 5) {
        // Compares with the old choices, so it must run before they are overwritten. With old
        // position 4, a new 7 marks the channel as chosen by hand, a new 0 clears the mark, and
        // another 4 leaves it as it was.
        for (size_t c = 0; c < 4; ++c) {
            if (positions[c] != m_ChannelChoice.channelSlotChoice[c])
                m_SensorSetup.channelManualChoice[c] = positions[c] != 0 ? 1 : 0;
        }
        if (options[kTemperatureOption]) positions[3] = 0;
    }
    std::copy(positions.begin(), positions.end(), m_ChannelChoice.channelSlotChoice.begin());

    LoadSensorGroups(Program(), m_SensorFiles);
    LoadSensorList(Program(), m_SensorFiles, m_nSensorSet);
    for (size_t c = 0; c < 5; ++c) {
        // Channels 4 and 5 can have sensors of their own only on logger variant 5; on the others
        // their codes become 0.
        const bool ownChannel = c < 3 || Program().acquisition.loggerVariant == 5;
        Program().acquisition.channelSensor[c] =
            ownChannel ? SlotCode(m_ChannelChoice.channelGroupChoice[c], m_ChannelChoice.channelSlotChoice[c]) : 0;
    }
    m_SensorSetup.loggerOptionFlags = options;

    // The internal temperature sensor takes channel 4 only when the option is on and the channel
    // is empty or its sensor has vanished. A connected sensor keeps the channel. The vanished flag
    // is cleared because the channel is in use again.
    if ((Program().acquisition.channelSensor[3] == 0 || m_ChannelVanished[3].load(std::memory_order_acquire)) &&
        options[kTemperatureOption]) {
        m_ChannelChoice.channelGroupChoice[3] = 1;
        m_ChannelChoice.channelSlotChoice[3] = kInternalTemperaturePosition;
        Program().acquisition.channelSensor[3] = kInternalTemperatureSensor;
        m_ChannelVanished[3].store(false, std::memory_order_release);
    }
    // The option alone is not enough: it can be on while another sensor occupies channel 4.
    Program().painters.ch4Internal =
        options[kTemperatureOption] && Program().acquisition.channelSensor[3] == kInternalTemperatureSensor ? 1 : 0;
    // The user's own sensors belong to the sensor box: the logger has no conversion for them.
    for (size_t c = 0; c < 4; ++c) {
        // Code 20 is cleared and 21 stays. Code 0 passes through here too, which gives every
        // unused channel among the first four the same choice: group 1, position 0. This must come
        // before the counting below, or a removed sensor would still count as used.
        if (Program().acquisition.channelSensor[c] < 21) {
            m_ChannelChoice.channelGroupChoice[c] = 1;
            m_ChannelChoice.channelSlotChoice[c] = 0;
            Program().acquisition.channelSensor[c] = 0;
        }
    }

    // With sensors on channels 1 and 3, entries 1 to 5 become 1, 0, 1, 0, 0, the count is 2 and
    // the highest channel is 3. The loop goes upwards, so the last hit is the highest; with no
    // sensor that field keeps its earlier value.
    int used = 0;
    for (int k = 1; k <= 5; ++k) {
        const bool on = Program().acquisition.channelSensor[static_cast<size_t>(k - 1)] != 0;
        Program().acquisition.acqSettings[static_cast<size_t>(k)] = on ? 1 : 0;
        if (!on) continue;
        ++used;
        m_LoadedSettings.loggerHighestChannel = k;
    }
    Program().files.loggerEnabledCount = used;

    LoggerRateInput rateInput;
    for (size_t c = 0; c < 4; ++c) {
        rateInput.codes[c] = Program().acquisition.channelSensor[c];
        // A channel with a sensor reports a position of at least 1, so that 0 means an empty
        // channel to the rate choice.
        rateInput.positions[c] =
            Program().acquisition.channelSensor[c] != 0 ? std::max(m_ChannelChoice.channelSlotChoice[c], 1) : 0;
        rateInput.sensorTypes[c] = SensorTypeOf(Program().acquisition.channelSensor[c]);
    }
    rateInput.loggerType99 = m_Link.m_Handover.loggerType99.load(std::memory_order_acquire) != 0;
    rateInput.loggerVariant = Program().acquisition.loggerVariant;
    rateInput.fromCalibration = fromCalibration;
    const LoggerRateChoice rate = ChooseLoggerRate(rateInput);
    if (rate.loggerType99Sensor) link.m_LoggerType.store(99, std::memory_order_release);
    m_LoadedSettings.loggerDataMode = rate.logicMode;
    m_LoadedSettings.loggerDataOtherChannel = rate.otherChannel;
    // Entry 10 holds the rate index and entry 9 the sample rate derived from it. They are set as a
    // pair, since the logger start reads both.
    Program().acquisition.acqSettings[10] = rate.rateIndex;
    Program().acquisition.acqSettings[9] = GetLoggerSampleRate(Program().acquisition.loggerVariant, rate.rateIndex);
    Program().acquisition.timeBaseIndex = rate.durationIndex;
    // The index is clamped only for the table lookup; timeBaseIndex keeps the value as chosen.
    // Both are set before the buffers are allocated, because the allocation takes timeBaseIndex.
    Program().acquisition.monitorDuration =
        kMonitorDurations[static_cast<size_t>(std::clamp(rate.durationIndex, 0, kDurationCount - 1))];
    AllocateAcquisitionBuffers(MaxDurationIndex(Program().acquisition.inputType), Program().acquisition.timeBaseIndex);

    // The set-up record the logger gets: the used channels and their group codes.
    LoggerChannelTableInput table;
    // Built from the final codes, after the own sensors were removed and channel 4 was settled.
    // Unlike RebuildLoggerChannelTable, this fills in no vanished flags.
    std::copy_n(Program().acquisition.channelSensor.begin(), table.sensorCodes.size(), table.sensorCodes.begin());
    table.internalTemperatureOn = options[kTemperatureOption] != 0;
    const LoggerChannelTable record = BuildLoggerChannelTable(
        table, [](int code) { return ::SensorIdToGroupCode(Program().sensors.sensorCodeBySlot, code); });
    link.m_InternalTemperatureOn.store(table.internalTemperatureOn, std::memory_order_release);
    link.m_ChannelSetup.channelMask.store(record.mask, std::memory_order_release);
    for (size_t c = 0; c < record.loggerCodes.size(); ++c) {
        link.m_ChannelSetup.codes[c].store(record.loggerCodes[c], std::memory_order_release);
        link.m_ChannelEnabled[c].store(record.enabled[c], std::memory_order_release);
        // A channel the table disabled is published with code 0, whatever sensor the program still
        // lists for it.
        if (c < 4) link.m_ChannelSensorCode[c].store(record.enabled[c] ? Program().acquisition.channelSensor[c] : 0);
    }
    // The view's copy is what the next start checks for a selected sensor and builds its table
    // from, so it must match the set-up just published.
    std::copy_n(Program().acquisition.channelSensor.begin(), m_ChannelSensorCode.size(), m_ChannelSensorCode.begin());
    m_ActiveChannelCount = record.activeCount;
    m_LastLoggerChannel = record.lastChannel;
    link.m_ActiveChannelCount.store(record.activeCount, std::memory_order_release);

    // Placed after the last change to the codes, as the smoothing depends on each channel's sensor
    // type.
    ResetChannelMeasurementState(1, 5);
    if (Program().acquisition.loggerVariant == 5) LoadQuickSettingsSection(30);

    const std::array<bool, 5> used5 = {
        Program().acquisition.channelSensor[0] != 0, Program().acquisition.channelSensor[1] != 0,
        Program().acquisition.channelSensor[2] != 0, Program().acquisition.channelSensor[3] != 0,
        Program().acquisition.channelSensor[4] != 0};
    int mode = LoggerSetupDisplayMode(Program().display.displayMode, used5, Program().acquisition.loggerVariant);
    // Kept before the automatic meter display replaces the mode. Logger variant 5 has a meter
    // display of its own.
    m_CalibrationRun.displayModeToRestore = mode;
    if (m_SensorSetup.autoDisplayDigitalMeters)
        mode = Program().acquisition.loggerVariant == 5 ? DisplayMode::LoggerDigitalMeters : DisplayMode::DigitalMeters;
    Program().display.displayMode = ToDisplayMode(mode);
    UpdateScaleControls();
    if (Program().acquisition.loggerVariant == 5) LoadQuickSettingsSection(30);
    if (m_pLoggerWiring) m_pLoggerWiring->SyncStreamSwitches();

    if (!fromCalibration) {
        DoDataExchange(false);
        // Marks the set-up as not yet confirmed before the poll restarts. The first tick is due
        // after 100 ms, against 1000 ms following a cancelled dialog.
        link.m_SetupUnacknowledged.store(true, std::memory_order_release);
        SetTimer(kLoggerPollTimer, 100);
        if (Program().acquisition.loggerVariant == 5) m_LoadedSettings.infoReplyPending = 1;
    }
    // The search ends after the first five channels, so the end of that range stands for not
    // found. One notice is shown even if several channels hold the sensor.
    if (std::find(Program().acquisition.channelSensor.begin(), Program().acquisition.channelSensor.begin() + 5,
                  kCo2Sensor) != Program().acquisition.channelSensor.begin() + 5) {
        platform::MessageBox(kCo2WarmUpText, "Vantiro", platform::MB_OK | platform::MB_ICONINFORMATION);
    }
    // A calibration run leaves the drop counter check to the handover flag and does not open a
    // set-up from here.
    if (fromCalibration) {
        m_Link.m_Handover.dropCounterCheck.store(1, std::memory_order_release);
        return;
    }
    int dropCounters = 0, firstDropChannel = 0;
    for (int k = 1; k <= 5; ++k) {
        const int code = Program().acquisition.channelSensor[static_cast<size_t>(k - 1)];
        if (code != kDropCounterSensor && code != 313) continue;
        // The increment happens after the comparison, so only the first match records its channel:
        // counters on channels 2 and 4 give a count of 2 and channel 2.
        if (dropCounters++ == 0) firstDropChannel = k;
    }
    // Two or more counters bring a warning and no set-up; exactly one goes on to its set-up.
    if (dropCounters >= 2) {
        platform::MessageBox(kTwoDropCountersText, "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
    } else if (dropCounters == 1) {
        // The display mode chosen above is kept across the drop counter set-up and put back
        // afterwards, so that a change made there does not last.
        const int keptMode = Program().display.displayMode;
        RunDropCounterSetup(firstDropChannel);
        Program().display.displayMode = ToDisplayMode(keptMode);
        Repaint();
    }
}

// --- The range of an identified sensor ---

int CFormTest::AskSensorRange(int channel, int group, int index) {
    // Channels are counted from 1, and the clamp keeps the index within the five channel choices:
    // 0 and 1 both give index 0.
    const auto c = static_cast<size_t>(std::clamp(channel - 1, 0, 4));
    // The present position means something only within its own group. If the identified sensor
    // belongs to another group, 0 is passed as no current choice.
    const int current = m_ChannelChoice.channelGroupChoice[c] == group ? m_ChannelChoice.channelSlotChoice[c] : 0;
    const SensorRangeQuestion question = PrepareSensorRange(Program().sensors, m_SensorFiles, group, index, current);
    // When there is nothing to choose, the position already determined is returned and no dialog
    // appears.
    if (!question.ask) return question.position;
    // The first candidate is preselected. The dialog's result is not looked at: the flags alone
    // decide, so closing it without a change leaves this preset in force.
    m_SensorRange.autoSensorIdFlags = {1, 0, 0, 0, 0, 0, 0, 0};
    // Emptied first because the question may bring fewer candidates than the array holds, and
    // entries of an earlier question would remain.
    m_SensorRange.autoSensorIdCandidates = {};
    std::copy(question.candidates.begin(), question.candidates.end(), m_SensorRange.autoSensorIdCandidates.begin());
    char title[32];
    // For channel 2 the title reads "Vantiro CH 2". The size argument cuts a longer text to the
    // buffer.
    std::snprintf(title, sizeof title, "Vantiro CH %d", channel);
    m_SensorRange.autoSensorIdTitle = title;
    CAutoSensorID dialog(GetFrame(), m_SensorRange);
    dialog.ShowModal();
    return ChosenSensorRange(question, m_SensorRange.autoSensorIdFlags);
}

// The dialog's return value is not used, so a change has to be made within the dialog itself.
void CFormTest::OnSensorFileLanguage() {
    OS_TYPE dialog(GetFrame());
    dialog.ShowModal();
}
