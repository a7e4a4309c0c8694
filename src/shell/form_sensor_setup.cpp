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
#include "shell/calibration_dialogs.h"
#include "shell/form_controls.h"
#include "shell/form_test.h"
#include "shell/scope_switch_rules.h"
#include "shell/sensor_conversion_dialogs.h"
#include "shell/sensor_setup_dialogs.h"
#include "shell/vantiro_doc.h"
#include "shell/view_logger_wiring.h"
#include "state/globals_acquisition.h"
#include "state/globals_buffer_cycle.h"
#include "state/globals_calibration.h"
#include "state/globals_quick_settings.h"
#include "state/globals_display.h"
#include "state/globals_document.h"
#include "state/globals_file_state.h"
#include "state/globals_logger_control.h"
#include "state/globals_logger_services.h"
#include "state/globals_painters.h"
#include "state/globals_sensors.h"
#include "state/globals_sound_input.h"

namespace {

// Put on the channels in place of the user's sensors while the box's reference is measured or the
// box is calibrated. The real codes must be saved first.
constexpr int kBoxCalibrationSensor = 654;
constexpr int kInternalTemperatureSensor = 660;
// Goes with group 1: ApplyLoggerSetup stores group, position and sensor code together when channel
// 4 takes the internal temperature sensor.
constexpr int kInternalTemperaturePosition = 45;
constexpr int kCo2Sensor = 574;
constexpr int kDigitalGroup = 11;
// Index into the four logger option flags.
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
    // Each group owns 300 slots, so group 1, position 45 is slot 345. Position 300 is refused
    // because it would land on the first slot of the next group.
    const int slot = group * 300 + position;
    // The bounds are tested before the table is read, and anything outside them gives 0, which
    // means no sensor.
    return group >= 0 && position > 0 && position < 300 && slot < kSensorCodeCount ? g_SensorCodeBySlot[slot] : 0;
}

// A code outside the table counts as type 0, so callers may pass codes unchecked.
int SensorTypeOf(int code) {
    return code >= 0 && code < kSensorCodeCount ? g_ChannelCalibration[static_cast<size_t>(code)].sensorType : 0;
}

}  // namespace

// Channel numbers start at 1 and both ends are included: (1, 3) resets array entries 0 to 2. Call
// it after the sensor codes are set, because the smoothing is looked up from them.
void CFormTest::ResetChannelMeasurementState(int firstChannel, int lastChannel) {
    for (int ch = firstChannel; ch <= lastChannel; ++ch) {
        const auto c = static_cast<size_t>(ch - 1);
        const int type = SensorTypeOf(g_ChannelSensor[c]);
        // A type without an entry in the smoothing table gets 0.
        g_ChannelSmoothing[c] =
            type >= 0 && type < static_cast<int>(g_TypeSmoothing.size()) ? g_TypeSmoothing[type] : 0;
        // Step 0 is the span that puts the whole record on screen.
        g_ChannelTimeSpan[c] = static_cast<float>(g_TimeBaseSteps[0]);
    }
}

// Takes the copy that RestoreSensorSelection puts back. There is one saved set, so a second call
// replaces the first; call it before the calibration codes overwrite g_ChannelSensor.
void CFormTest::SaveChannelSensors() {
    std::copy_n(g_ChannelSensor.begin(), g_SavedChannelSensor.size(), g_SavedChannelSensor.begin());
    LoadQuickSettingsSection(30);
}

// Writes the saved codes to both the global list and the view's own list, so the two agree again.
// The stream switches are synchronised last, when the codes are in place.
void CFormTest::RestoreSensorSelection() {
    std::copy(g_SavedChannelSensor.begin(), g_SavedChannelSensor.end(), g_ChannelSensor.begin());
    std::copy(g_SavedChannelSensor.begin(), g_SavedChannelSensor.end(), m_ChannelSensorCode.begin());
    LoadQuickSettingsSection(30);
    if (m_pLoggerWiring) m_pLoggerWiring->SyncStreamSwitches();
}

bool CFormTest::SensorNeedsCalibration(int, int) { return false; }

// --- The sensor box on the soundcard ---

void CFormTest::OnQlinker() {
    // The capture is stopped in two places: here when flag 12 is set, and below for whatever still
    // runs after flag 13 and the channel switches have been cleared.
    if (CaptureRunning() && g_LoggerFlags[12]) OnScopeOnOff();
    if (g_LoggerFlags[13]) {
        g_LoggerFlags[13] = 0;
        if (m_pLoggerWiring) m_pLoggerWiring->SyncStreamSwitches();
    }
    // Entries 1 to 5 are the channel switches that ApplyLoggerSetup sets to 1 or 0, which is why
    // the count starts at 1.
    for (int k = 1; k <= 5; ++k) g_AcqSettings[static_cast<size_t>(k)] = 0;
    if (CaptureRunning()) OnScopeOnOff();
    KillTimer(kBannerBlinkTimer);
    ChangeToInstallFolder();

    // The dialog works on copies of the current choices, so the globals change only after OK.
    Cqlinker dialog(GetFrame());
    for (size_t c = 0; c < 3; ++c) {
        dialog.m_Groups[c] = g_ChannelGroupChoice[c];
        dialog.m_Positions[c] = g_ChannelSlotChoice[c];
    }
    dialog.m_Groups[3] = dialog.m_Groups[4] = kDigitalGroup;
    dialog.m_nDigitalEnabled = 0;
    // On cancel the lists are loaded again and the codes rebuilt from the old choices. A capture
    // stopped above stays stopped.
    if (dialog.ShowModal() != wxID_OK) {
        LoadSensorGroups();
        LoadSensorList(0);
        for (size_t c = 0; c < 3; ++c) g_ChannelSensor[c] = SlotCode(g_ChannelGroupChoice[c], g_ChannelSlotChoice[c]);
        // Position 0 always gives code 0, so channels 4 and 5 have no sensor on the box.
        g_ChannelSensor[3] = g_ChannelSensor[4] = SlotCode(kDigitalGroup, 0);
        return;
    }

    // Keeps the logger's sample rate before 22050 replaces it; ApplyLoggerSetup puts it back on
    // the return to the logger. The test must come before flag 14 is cleared below.
    if (g_LoggerFlags[14]) g_InputSetupRate = static_cast<int>(g_AcqSettings[9]);
    g_AcqSettings[9] = 22050;
    g_LoggerFlags[14] = g_LoggerFlags[12] = g_LoggerFlags[13] = 0;
    g_SwitchedToUsb = 0;
    g_ChannelCount = 3;
    if (m_pControls) {
        // Channels 4 and 5 are about to be disabled, so a selection on either moves to channel 1
        // first.
        if (m_pControls->Radio(IDC_CHANNEL_RADIO4)->GetValue() || m_pControls->Radio(IDC_CHANNEL_RADIO5)->GetValue()) {
            g_ActiveChannel = 0;
            SyncChannelRadios();
        }
        m_pControls->Radio(IDC_CHANNEL_RADIO4)->Disable();
        m_pControls->Radio(IDC_CHANNEL_RADIO5)->Disable();
        if (wxWindow* digital = m_pControls->FindWindow(IDC_DIGITAL_TEXT)) digital->Disable();
    }

    // The choices are stored first, then the lists are loaded, then the codes are looked up, so
    // that SlotCode reads the slot table as it stands after loading.
    for (size_t c = 0; c < 3; ++c) {
        g_ChannelGroupChoice[c] = dialog.m_Groups[c];
        g_ChannelSlotChoice[c] = dialog.m_Positions[c];
    }
    LoadSensorGroups();
    LoadSensorList(0);
    g_ChannelGroupChoice[3] = g_ChannelGroupChoice[4] = kDigitalGroup;
    for (size_t c = 0; c < 3; ++c) g_ChannelSensor[c] = SlotCode(g_ChannelGroupChoice[c], g_ChannelSlotChoice[c]);
    g_ChannelSensor[3] = g_ChannelSensor[4] = SlotCode(kDigitalGroup, 0);
    std::copy_n(g_ChannelSensor.begin(), m_ChannelSensorCode.size(), m_ChannelSensorCode.begin());
    ResetChannelMeasurementState(1, 3);

    const std::array<bool, 3> hasSensor = {g_ChannelSensor[0] != 0, g_ChannelSensor[1] != 0, g_ChannelSensor[2] != 0};
    int mode = BoxSetupDisplayMode(g_DisplayMode, hasSensor);
    // Stored before the automatic switch to digital meters, so that PromptCalibration can return
    // to the mode the set-up itself chose.
    g_DisplayModeToRestore = mode;
    if (g_AutoDisplayDigitalMeters) mode = kModeDigitalMeters;

    // Once the reference check is done, the set-up ends here and the chosen sensors stay active.
    if (g_ReferenceCheckDone) {
        g_DisplayMode = mode;
        UpdateScaleControls(mode);
        LoadQuickSettingsSection(30);
        return;
    }
    // The first box set-up of the run measures the box's reference before the sensors take over.
    SaveChannelSensors();
    g_DisplayMode = kModeDigitalMeters;
    // Only safe to overwrite because SaveChannelSensors ran just above; AfterSensorChangeStep
    // brings the codes back.
    for (size_t c = 0; c < 3; ++c) g_ChannelSensor[c] = kBoxCalibrationSensor;
    g_ReferenceMeasurement = 1;
    // Cleared before the capture starts, so that an older reading cannot pass for the new one.
    g_ReferenceReadingTaken = 0;
    UpdateChannelScales();
    if (g_ActiveChannel >= 0 && g_ActiveChannel < 6) {
        g_ChannelTimeSpan[static_cast<size_t>(g_ActiveChannel)] = static_cast<float>(g_TimeBaseSteps[0]);
    }
    UpdateScaleControls(g_DisplayMode);
    if (!CaptureRunning()) OnScopeOnOff();
    // The method returns while the measurement is still running; its reading is judged later, in
    // AfterSensorChangeStep.
    SetTimer(kSensorChangeTimer, 600);
}

// Ends the reference measurement. The sensors must be restored before PromptCalibration, which
// reads g_ChannelSensor to decide what needs calibrating.
void CFormTest::AfterSensorChangeStep() {
    // The reference is read from the third channel. If no reading was taken, an empty value is
    // passed on instead of a stale number.
    const std::optional<double> reading =
        g_ReferenceReadingTaken ? std::optional<double>(g_ChannelReading[2]) : std::nullopt;
    g_CalibrationMode = CheckReferenceVoltage(reading) ? 1 : 0;
    RestoreSensorSelection();
    PromptCalibration();
}

// Notes the sensors to calibrate, ends the reference measurement and, in calibration mode 1, asks
// the user. Calibration goes on under its timer after this returns; otherwise the normal display
// comes back.
void CFormTest::PromptCalibration() {
    for (int channel = 1; channel <= 3; ++channel) {
        const auto c = static_cast<size_t>(channel - 1);
        g_CalibrationSensor[c] = 0;
        if (g_ChannelSensor[c] != 0 && SensorNeedsCalibration(g_ChannelSensor[c], channel)) {
            g_CalibrationSensor[c] = g_ChannelSensor[c];
        }
    }
    // The capture is stopped before the question and the dialog come up.
    if (CaptureRunning()) OnScopeOnOff();
    g_ReferenceMeasurement = 0;
    g_CalibrationChoice.fill(99);

    bool calibrationStarted = false;
    if (g_CalibrationMode == 1) {
        const int answer = platform::MessageBox(kBoxNeedsCalibrationText, "qLinker and Sensors Calibration",
                                                platform::MB_YESNO | platform::MB_ICONWARNING);
        if (answer == platform::IDYES) {
            // Saved before the next line overwrites the codes, so that cancelling the tuning
            // dialog can restore them.
            SaveChannelSensors();
            for (size_t c = 0; c < 5; ++c) g_ChannelSensor[c] = kBoxCalibrationSensor;
            UpdateScaleControls(g_DisplayMode);
            CGaintuning tuning(nullptr);
            tuning.m_nMode = 9;
            const int result = tuning.ShowModal();
            // The sums are emptied before the capture starts, so the calibration adds up from
            // zero.
            g_CalibrationSumCounts = {};
            g_CalibrationSums = {};
            if (result == wxID_OK) {
                g_BoxCalibrationRunning = 1;
                // Places the caption relative to the drawing area and the plot: with width 800,
                // left 0 and plot width 600, x is 120 + 0 + 300 = 420.
                const int x = static_cast<int>(g_DrawingArea.width * 0.15 + g_DrawingArea.left + g_PlotRect.width / 2);
                DrawCaptionText(x, static_cast<int>(g_DrawingArea.height * 0.1),
                                "Calibration for qLinker in progress...");
                g_CalibrationStepFlag = 1;
                SetTimer(kBoxCalibrationTimer, 600);
                // Started last, when the calibration codes, the empty sums and the step flag are
                // in place.
                if (!CaptureRunning()) OnScopeOnOff();
                calibrationStarted = true;
            } else {
                RestoreSensorSelection();
            }
        } else {
            RestoreSensorSelection();
        }
    }
    // Skipped while a calibration runs, which needs the current display. With automatic digital
    // meters on, the mode is left alone and only the quick settings are loaded.
    if (!calibrationStarted) {
        if (g_AutoDisplayDigitalMeters == 0) g_DisplayMode = g_DisplayModeToRestore;
        LoadQuickSettingsSection(30);
    }
    // Done on every path, calibrating or not: five channels go back to the first amplitude step,
    // and the active one to the start of the record at full span.
    for (size_t c = 0; c < 5; ++c) g_ChannelAmpCode[c] = g_AmpDivSteps[0];
    if (g_ActiveChannel >= 0 && g_ActiveChannel <= 4) {
        const auto c = static_cast<size_t>(g_ActiveChannel);
        g_ChannelStartSample[c] = 0;
        g_ChannelTimeSpan[c] = static_cast<float>(g_TimeBaseSteps[0]);
        g_ChannelPrevTimeSpan[c] = static_cast<float>(g_TimeBaseSteps[0]);
    }
}

// --- The USB logger ---

void CFormTest::OnQlinkerKslMini() {
    // Read once at the start, so the whole set-up follows one answer even if the global changes
    // while a dialog is open.
    const bool fromCalibration = g_LoggerSetupFromCalibration != 0;
    // Run for message 0x81D2, the reader waits for this set-up: only it could end a pending poll.
    const bool readerWaits = g_LoggerSetupBusy != 0;
    // Cancelling here leaves before the capture, the timer or a setting has been touched.
    if (AskSaveBufferedDataOrCancel() == platform::IDCANCEL) return;
    if (CaptureRunning()) OnScopeOnOff();
    ChangeToInstallFolder();
    if (!fromCalibration) {
        // Polling pauses while the user chooses. Both ways on from the dialog must start this
        // timer again: with 1000 after a cancel, with 100 at the end of ApplyLoggerSetup.
        KillTimer(kLoggerPollTimer);
        if (!readerWaits) WaitForLoggerReply();
    }

    // Local copies of the current set-up. A set-up from calibration applies them again unchanged,
    // without the dialog.
    std::array<int, 5> groups{}, positions{};
    std::copy_n(g_ChannelGroupChoice.begin(), 5, groups.begin());
    std::copy_n(g_ChannelSlotChoice.begin(), 5, positions.begin());
    std::array<int, 4> options = g_LoggerOptionFlags;
    if (!fromCalibration) {
        CqlinkerKS dialog(GetFrame());
        dialog.m_nSensorSet = m_nSensorSet;
        dialog.m_Groups = groups;
        dialog.m_Positions = positions;
        // With the temperature option on, channel 4's stored position can be that of the internal
        // sensor, so the dialog starts with none selected there.
        if (options[kTemperatureOption]) dialog.m_Positions[3] = 0;
        dialog.m_Options = options;
        dialog.m_bTemperatureAllowed = g_LoggerType99.load(std::memory_order_acquire) == 0;
        if (dialog.ShowModal() != wxID_OK) {
            LoadSensorGroups();
            LoadSensorList(m_nSensorSet);
            for (size_t c = 0; c < 5; ++c)
                g_ChannelSensor[c] = SlotCode(g_ChannelGroupChoice[c], g_ChannelSlotChoice[c]);
            DoDataExchange(false);
            // Even after a cancel the set-up counts as unacknowledged, and polling resumes.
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

// Turns the choices into sensor codes, then derives the rate, the buffers and the logger's set-up
// record from them, and finally the display. Each stage reads what the one before stored, so the
// order matters.
void CFormTest::ApplyLoggerSetup(const std::array<int, 5>& groups, const std::array<int, 5>& chosenPositions,
                                 const std::array<int, 4>& options, bool fromCalibration) {
    std::array<int, 5> positions = chosenPositions;
    LoggerLinkState& link = m_Link.m_LinkState;
    // Coming from the box, the rate saved by OnQlinker is put back, until the rate chosen below
    // replaces it. Flag 14 must be tested before it is set.
    if (!g_LoggerFlags[14]) {
        if (g_InputSetupRate > 0) g_AcqSettings[9] = g_InputSetupRate;
        g_SwitchedToUsb = 1;
    } else {
        g_SwitchedToUsb = 0;
    }
    g_LoggerFlags[14] = 1;
    g_ImportReplacedSetup = 0;
    g_DataTransformed = 0;
    if (m_pControls) {
        m_pControls->Radio(IDC_CHANNEL_RADIO4)->Enable();
        m_pControls->Radio(IDC_CHANNEL_RADIO5)->Enable();
        if (wxWindow* digital = m_pControls->FindWindow(IDC_DIGITAL_TEXT)) digital->Enable();
    }
    std::copy(groups.begin(), groups.end(), g_ChannelGroupChoice.begin());
    // Compares with the old positions, so it must run before they are overwritten below. A change
    // from 7 to 9 marks the channel as chosen by hand, 7 to 0 clears the mark, and an unchanged
    // position keeps it.
    if (g_LoggerVariant == 5) {
        for (size_t c = 0; c < 4; ++c) {
            if (positions[c] != g_ChannelSlotChoice[c]) g_ChannelManualChoice[c] = positions[c] != 0 ? 1 : 0;
        }
        // Position 0 gives channel 4 code 0, which lets the internal temperature sensor take the
        // channel below.
        if (options[kTemperatureOption]) positions[3] = 0;
    }
    std::copy(positions.begin(), positions.end(), g_ChannelSlotChoice.begin());

    LoadSensorGroups();
    LoadSensorList(m_nSensorSet);
    for (size_t c = 0; c < 5; ++c) {
        // Channels 4 and 5 take a chosen sensor only on variant 5; on the others they start empty.
        const bool ownChannel = c < 3 || g_LoggerVariant == 5;
        g_ChannelSensor[c] = ownChannel ? SlotCode(g_ChannelGroupChoice[c], g_ChannelSlotChoice[c]) : 0;
    }
    g_LoggerOptionFlags = options;

    // The internal sensor takes channel 4 only if the option is on and the channel is empty or its
    // sensor has vanished. A sensor still present keeps the channel.
    if ((g_ChannelSensor[3] == 0 || m_ChannelVanished[3].load(std::memory_order_acquire)) &&
        options[kTemperatureOption]) {
        g_ChannelGroupChoice[3] = 1;
        g_ChannelSlotChoice[3] = kInternalTemperaturePosition;
        g_ChannelSensor[3] = kInternalTemperatureSensor;
        m_ChannelVanished[3].store(false, std::memory_order_release);
    }
    g_Ch4Internal = options[kTemperatureOption] && g_ChannelSensor[3] == kInternalTemperatureSensor ? 1 : 0;
    // The user's own sensors belong to the sensor box: the logger has no conversion for them.
    for (size_t c = 0; c < 4; ++c) {
        // Code 0 is caught too, so an empty channel also ends up at group 1, position 0.
        if (g_ChannelSensor[c] < 21) {
            g_ChannelGroupChoice[c] = 1;
            g_ChannelSlotChoice[c] = 0;
            g_ChannelSensor[c] = 0;
        }
    }

    // Counts the used channels and notes the last one: sensors on channels 1 and 3 give a count of
    // 2 and a highest channel of 3.
    int used = 0;
    for (int k = 1; k <= 5; ++k) {
        const bool on = g_ChannelSensor[static_cast<size_t>(k - 1)] != 0;
        g_AcqSettings[static_cast<size_t>(k)] = on ? 1 : 0;
        if (!on) continue;
        ++used;
        g_LoggerHighestChannel = k;
    }
    g_LoggerEnabledCount = used;

    LoggerRateInput rateInput;
    for (size_t c = 0; c < 4; ++c) {
        rateInput.codes[c] = g_ChannelSensor[c];
        // Position 0 is kept for unused channels; a used one is passed as at least 1.
        rateInput.positions[c] = g_ChannelSensor[c] != 0 ? std::max(g_ChannelSlotChoice[c], 1) : 0;
        rateInput.sensorTypes[c] = SensorTypeOf(g_ChannelSensor[c]);
    }
    rateInput.loggerType99 = g_LoggerType99.load(std::memory_order_acquire) != 0;
    rateInput.loggerVariant = g_LoggerVariant;
    rateInput.fromCalibration = fromCalibration;
    const LoggerRateChoice rate = ChooseLoggerRate(rateInput);
    if (rate.loggerType99Sensor) link.m_LoggerType.store(99, std::memory_order_release);
    g_LoggerDataMode = rate.logicMode;
    g_LoggerDataOtherChannel = rate.otherChannel;
    g_AcqSettings[10] = rate.rateIndex;
    g_AcqSettings[9] = GetLoggerSampleRate(g_LoggerVariant, rate.rateIndex);
    g_TimeBaseIndex = rate.durationIndex;
    // The duration index is clamped to the table before it is used to read it.
    g_MonitorDuration = kMonitorDurations[static_cast<size_t>(std::clamp(rate.durationIndex, 0, kDurationCount - 1))];
    // Relies on the capture being stopped, which OnQlinkerKslMini does before it calls this
    // method.
    AllocateAcquisitionBuffers(MaxDurationIndex(g_InputType), g_TimeBaseIndex);

    // The set-up record the logger gets: the used channels and their group codes.
    LoggerChannelTableInput table;
    // Built from the final codes, after the internal sensor has been added and the box's own
    // sensors removed.
    std::copy_n(g_ChannelSensor.begin(), table.sensorCodes.size(), table.sensorCodes.begin());
    table.internalTemperatureOn = options[kTemperatureOption] != 0;
    const LoggerChannelTable record =
        BuildLoggerChannelTable(table, [](int code) { return ::SensorIdToGroupCode(code); });
    // The link state is atomic because other threads can read it. The release stores come before
    // m_SetupUnacknowledged is set further down, so a thread that sees that flag with an acquire
    // load also sees this whole record.
    link.m_InternalTemperatureOn.store(table.internalTemperatureOn, std::memory_order_release);
    link.m_ChannelSetup.channelMask.store(record.mask, std::memory_order_release);
    for (size_t c = 0; c < record.loggerCodes.size(); ++c) {
        link.m_ChannelSetup.codes[c].store(record.loggerCodes[c], std::memory_order_release);
        link.m_ChannelEnabled[c].store(record.enabled[c], std::memory_order_release);
        // A channel that is off is published with code 0, whatever g_ChannelSensor holds.
        if (c < 4) link.m_ChannelSensorCode[c].store(record.enabled[c] ? g_ChannelSensor[c] : 0);
    }
    std::copy_n(g_ChannelSensor.begin(), m_ChannelSensorCode.size(), m_ChannelSensorCode.begin());
    m_ActiveChannelCount = record.activeCount;
    m_LastLoggerChannel = record.lastChannel;
    link.m_ActiveChannelCount.store(record.activeCount, std::memory_order_release);

    ResetChannelMeasurementState(1, 5);
    if (g_LoggerVariant == 5) LoadQuickSettingsSection(30);

    const std::array<bool, 5> used5 = {g_ChannelSensor[0] != 0, g_ChannelSensor[1] != 0, g_ChannelSensor[2] != 0,
                                       g_ChannelSensor[3] != 0, g_ChannelSensor[4] != 0};
    int mode = LoggerSetupDisplayMode(g_DisplayMode, used5, g_LoggerVariant);
    g_DisplayModeToRestore = mode;
    // The automatic switch changes only the mode shown now; the mode to restore was stored just
    // before.
    if (g_AutoDisplayDigitalMeters) mode = g_LoggerVariant == 5 ? kModeLoggerDigitalMeters : kModeDigitalMeters;
    g_DisplayMode = mode;
    UpdateScaleControls(mode);
    if (g_LoggerVariant == 5) LoadQuickSettingsSection(30);
    if (m_pLoggerWiring) m_pLoggerWiring->SyncStreamSwitches();

    // A set-up from calibration skips this: its caller did not stop the poll timer, so there is
    // nothing to restart.
    if (!fromCalibration) {
        DoDataExchange(false);
        link.m_SetupUnacknowledged.store(true, std::memory_order_release);
        SetTimer(kLoggerPollTimer, 100);
        if (g_LoggerVariant == 5) g_InfoReplyPending = 1;
    }
    // The search covers the five logger channels only; reaching the end of that range means no CO2
    // sensor is in use.
    if (std::find(g_ChannelSensor.begin(), g_ChannelSensor.begin() + 5, kCo2Sensor) != g_ChannelSensor.begin() + 5) {
        platform::MessageBox(kCo2WarmUpText, "Vantiro", platform::MB_OK | platform::MB_ICONINFORMATION);
    }
    if (fromCalibration) {
        // Leaves the drop counter check to a flag instead of opening its dialogs during
        // calibration.
        g_DropCounterCheck.store(1, std::memory_order_release);
        return;
    }
    // Two codes count as drop counters. With them on channels 2 and 4 the count is 2 and only the
    // warning appears; with one on channel 4 alone, the set-up runs for channel 4.
    int dropCounters = 0, firstDropChannel = 0;
    for (int k = 1; k <= 5; ++k) {
        const int code = g_ChannelSensor[static_cast<size_t>(k - 1)];
        if (code != kDropCounterSensor && code != 313) continue;
        if (dropCounters++ == 0) firstDropChannel = k;
    }
    if (dropCounters >= 2) {
        platform::MessageBox(kTwoDropCountersText, "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
    } else if (dropCounters == 1) {
        // The set-up may change the display mode, so the mode is put back before the repaint.
        const int keptMode = g_DisplayMode;
        RunDropCounterSetup(firstDropChannel);
        g_DisplayMode = keptMode;
        Repaint();
    }
}

// --- The range of an identified sensor ---

int CFormTest::AskSensorRange(int channel, int group, int index) {
    // Channels count from 1 here: channel 3 uses entry 2, and numbers outside 1 to 5 are pulled to
    // the nearest end.
    const auto c = static_cast<size_t>(std::clamp(channel - 1, 0, 4));
    // The present position counts only if the channel is already in the same group; otherwise the
    // question starts from 0.
    const int current = g_ChannelGroupChoice[c] == group ? g_ChannelSlotChoice[c] : 0;
    const SensorRangeQuestion question = PrepareSensorRange(group, index, current);
    // If there is nothing to ask, the prepared position is returned and no dialog opens.
    if (!question.ask) return question.position;
    // The question and its answer pass through globals: the first entry is preselected, the dialog
    // is shown, and the flags are then read for the result.
    g_AutoSensorIdFlags = {1, 0, 0, 0, 0, 0, 0, 0};
    // Emptied first, since the copy below fills only as many entries as there are candidates and
    // would leave old ones behind.
    g_AutoSensorIdCandidates = {};
    std::copy(question.candidates.begin(), question.candidates.end(), g_AutoSensorIdCandidates.begin());
    char title[32];
    std::snprintf(title, sizeof title, "Vantiro CH %d", channel);
    g_AutoSensorIdTitle = title;
    CAutoSensorID dialog(GetFrame());
    dialog.ShowModal();
    // The flags decide the range; the dialog's return value is not looked at.
    return ChosenSensorRange(question, g_AutoSensorIdFlags);
}

// The dialog's result is not read here, so any choice takes effect through the dialog itself.
void CFormTest::OnSensorFileLanguage() {
    OS_TYPE dialog(GetFrame());
    dialog.ShowModal();
}
