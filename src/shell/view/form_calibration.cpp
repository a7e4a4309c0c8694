// The view's calibrations: "Calibration - Sensors...", the calibration points and their timers, the box
// calibration, the E.M.F. sensor calibration, the zero commands and the sensors' equalization.
#include <algorithm>
#include <wx/window.h>

#include "acquisition/logger_link_control.h"
#include "platform/message_box.h"
#include "sensors/install_folder.h"
#include "sensors/sensor_calibration_edits.h"
#include "sensors/sensor_codes.h"
#include "sensors/sensor_files.h"
#include "sensors/sensor_help_texts.h"
#include "sensors/system_file.h"
#include "shell/dialogs/calibration_dialogs.h"
#include "shell/view/form_test.h"
#include "shell/view/view_logger_wiring.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/calibration_state.h"
#include "state/display_state.h"
#include "state/painter_state.h"
#include "state/quick_settings_state.h"
#include "state/sensor_catalogue.h"
#include "state/sound_input_state.h"
#include "shell/app/program.h"

namespace {

// Drives a calibration as a chain of dialogs and timer ticks, and holds the zero and equalization
// commands. OnCalibrationSensors backs up the state and opens the first step; ShowCalibrationStep
// asks for the reference value, requests a reading and starts the point's timer.
// RunCalibrationPointStep waits for that reading, then shows the next point or finishes.
// EndSensorCalibration is the shared exit of these steps: it undoes a cancelled run, saves a
// completed one and restores the sensors and display mode.
constexpr int kBoxCalibrationSensor = 654;
// A point whose reading has not come after this many ticks of its 200 ms timer ends the calibration.
constexpr int kMaxPointWaitTicks = 50;

// Gives 0 for a code outside the table, for code 0 and for a type without an entry.
// OnCalibrationSensors reads 0 as a sensor that needs no calibration.
int CalibrationPointsOf(int sensorCode) {
    if (sensorCode <= 0 || sensorCode >= kSensorCodeCount) return 0;
    const int type = Program().channelCalibration.channelCalibration[static_cast<size_t>(sensorCode)].sensorType;
    return type >= 0 && type < static_cast<int>(Program().sensors.typeCalibrationPoints.size())
               ? Program().sensors.typeCalibrationPoints[type]
               : 0;
}

std::string SensorNameOf(int code) {
    return code >= 0 && code < kSensorCodeCount ? Program().sensors.sensorName[static_cast<size_t>(code)]
                                                : std::string();
}

}  // namespace

void CFormTest::OnCalibrationSensors() {
    ChangeToInstallFolder(Program());
    // Kept before the run changes the display; EndSensorCalibration and RunBoxCalibrationStep put
    // this mode back.
    m_CalibrationRun.displayModeToRestore = Program().display.displayMode;
    Cqlinkercal dialog(GetFrame());
    if (dialog.ShowModal() != wxID_OK) return;
    // Clamped because the code indexes the calibration tables below.
    const int code = std::clamp(dialog.m_nSensorCode, 0, kSensorCodeCount - 1);

    // A reset ends here without starting a run. Either kind asks first and writes the system file
    // only after a Yes.
    if (dialog.m_bReset) {
        if (dialog.m_bBoxOnly) {
            if (platform::MessageBox("Are you sure you want to reset the qLinker to the default calibration values?",
                                     "Reset - qLinker",
                                     platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES) {
                Program().sensorFiles.boxCalibration = {};
                SaveSystemFile(Program(), m_SensorFiles);
            }
        } else if (platform::MessageBox("Are you sure you want to reset the " + SensorNameOf(code) +
                                            " to its default calibration values?",
                                        "Reset - Sensor",
                                        platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES) {
            ResetSensorToFactory(Program(), m_SensorFiles, code);
            SaveSystemFile(Program(), m_SensorFiles);
        }
        return;
    }

    if (!dialog.m_bBoxOnly) {
        if (CalibrationPointsOf(code) == 0) {
            platform::MessageBox(
                "This sensor does not need to be calibrated!\n\n(Please refer to the sensor "
                "manufacturer's instruction manual on the proper usage of this sensor.)",
                "Calibrate Sensor", platform::MB_OK | platform::MB_ICONINFORMATION);
            return;
        }
        // The factory points replace the sensor's own only in memory: kpx.ini changes when the
        // calibration is done, and a Cancel puts everything back.
        m_CalibrationBackup = Program().channelCalibration.channelCalibration[static_cast<size_t>(code)];
        m_PointsBackup = Program().sensorFiles.userPoints[static_cast<size_t>(code)];
        ResetSensorToFactory(Program(), m_SensorFiles, code);
    }
    // 0 marks a run for the box alone, which has no sensor backup for EndSensorCalibration to
    // restore.
    m_CalibratedSensor = dialog.m_bBoxOnly ? 0 : code;
    // While this is set, SaveSystemFileFromBlock only notes that a save is due, so a run that is
    // later cancelled does not reach the file that way.
    m_CalibrationActive = true;
    m_CalibrationSavePending = false;

    std::copy_n(Program().acquisition.channelSensor.begin(), m_CalibrationRun.savedChannelSensor.size(),
                m_CalibrationRun.savedChannelSensor.begin());
    std::copy_n(m_ChannelChoice.channelGroupChoice.begin(), 5, m_SavedGroupChoice.begin());
    std::copy_n(m_ChannelChoice.channelSlotChoice.begin(), 5, m_SavedSlotChoice.begin());
    m_CalibrationRun.calibrationChoice.fill(99);
    // Sums and counts start from zero together, so readings of an earlier run do not mix in.
    m_CalibrationRun.calibrationSumCounts = {};
    m_CalibrationRun.calibrationSums = {};
    LoadQuickSettingsSection(30);
    for (size_t c = 0; c < 3; ++c) Program().acquisition.channelSensor[c] = kBoxCalibrationSensor;
    UpdateScaleControls();

    int sensor = 0;
    if (dialog.m_bBoxOnly) {
        Program().bufferCycle.calibrationMode = 1;
        sensor = m_CalibrationRun.calibrationSensor[0];
    } else {
        // Mode 1 is the box, mode 2 a single point and mode 3 several points; only mode 3 makes
        // RunCalibrationPointStep ask for a further point.
        Program().bufferCycle.calibrationMode = dialog.m_nProcedure == 1 ? 2 : 3;
        // RunCalibrationPointStep takes the sensor from the first entry, so the code must be
        // stored here before the first step.
        m_CalibrationRun.calibrationSensor.fill(code);
        sensor = code;
    }
    // Channel 1 takes the sensor at its own group and position.
    const int groupCode = SensorIdToGroupCode(sensor);
    // The group is the part above the low eight bits: code 515 gives group 2 and position 3. A
    // code of 0 falls back to group 1, position 0.
    m_ChannelChoice.channelGroupChoice[0] = groupCode != 0 ? groupCode / 256 : 1;
    m_ChannelChoice.channelSlotChoice[0] = groupCode != 0 ? groupCode % 256 : 0;
    Program().acquisition.channelSensor[0] = sensor;
    // Raised just around the call, so the logger setup can tell that a calibration started it.
    m_CalibrationRun.loggerSetupFromCalibration = 1;
    OnQlinkerKslMini();
    m_CalibrationRun.loggerSetupFromCalibration = 0;

    // Stays 1 for the first step's dialog; RunCalibrationPointStep clears it before the next
    // point.
    m_CalibrationRun.calibrationFirstPoint = 1;
    m_CalibrationRun.calibrationFirstStep = 1;
    ShowCalibrationStep(1, 1, sensor);
}

void CFormTest::ShowCalibrationStep(int channel, int point, int code) {
    channel = std::clamp(channel, 1, 3);
    // Points count from 1 and reference values from 0, so point 2 reads entry 1. The clamp keeps
    // an unexpected point inside the three entries.
    const int reference = std::clamp(point, 1, 3) - 1;
    const bool validCode = code > 0 && code < kSensorCodeCount;
    // Gives the reference below something to bind to when the code is invalid; it must live as
    // long as that reference.
    const ChannelCalibration none{};
    const ChannelCalibration& calibration =
        validCode ? Program().channelCalibration.channelCalibration[static_cast<size_t>(code)] : none;
    // Only channel 1 loads a new reference; another channel goes on with the one already in the
    // shared state.
    if (channel == 1)
        Program().bufferCycle.calibrationReference = calibration.referenceValues[static_cast<size_t>(reference)];
    m_CalibrationRun.calibrationChannel = channel;
    m_CalibrationRun.calibrationPoint = point;
    // Each point gets the full waiting time, however long the last one took.
    m_CalibrationWaitTicks = 0;
    // An invalid code gets no dialog and requests no reading; the first point's timer alone
    // carries the run on.
    if (!validCode) {
        SetTimer(kOnePointCalibrationTimer, 200);
        return;
    }

    const CalibrationStepText text =
        CalibrationStepTexts(Program().bufferCycle.calibrationMode, point, SensorNameOf(code), channel);
    Csensorcal dialog(GetFrame());
    dialog.m_nChannel = channel;
    dialog.m_nCategory = calibration.sensorType;
    dialog.m_nMode = Program().bufferCycle.calibrationMode;
    dialog.m_strTitle = text.title;
    dialog.m_strInstructions = text.instructions;
    dialog.m_strUnit = Program().sensors.sensorUnit[static_cast<size_t>(code)];
    // Outside mode 3 the first step offers the sensor's first reference value. Otherwise the
    // dialog offers the shared reference, which channel 1 has just loaded for this point.
    dialog.m_fValue = Program().bufferCycle.calibrationMode != 3 && m_CalibrationRun.calibrationFirstPoint
                          ? calibration.referenceValues[0]
                          : Program().bufferCycle.calibrationReference;
    // Timers can still fire while a modal dialog is open; both calibration timer steps return at
    // once while this flag is set.
    m_CalibrationRun.calibrationPaused = 1;
    const int result = dialog.ShowModal();
    m_CalibrationRun.calibrationPaused = 0;

    Program().bufferCycle.calibrationReference = dialog.m_fValue;
    // Leaves the calibrated channel as the only one of the three with a sensor: channel 1 with
    // code 120 gives 120, 0, 0.
    for (int c = 1; c <= 3; ++c) {
        Program().acquisition.channelSensor[static_cast<size_t>(c - 1)] = c == channel ? code : 0;
        m_ChannelSensorCode[static_cast<size_t>(c - 1)] =
            Program().acquisition.channelSensor[static_cast<size_t>(c - 1)];
    }
    m_CalibrationRun.calibrationChannelFlags = {};
    if (m_pLoggerWiring) m_pLoggerWiring->SyncStreamSwitches();
    if (result != wxID_OK) {
        // No timer belongs to a cancelled dialog, hence the 0; the id only chooses the title of
        // the "Done" box.
        EndSensorCalibration(true, 0);
        return;
    }
    Program().bufferCycle.calibrationKind = std::clamp(point, 1, 3);
    // RunCalibrationPointStep waits as long as this is 2. It has to be set before the timer's
    // first tick, which would otherwise take the point as read.
    Program().bufferCycle.calibrationRequest = 2;
    DrawCaptionText(Program().display.plotRect.left + Program().display.plotRect.width / 2,
                    static_cast<int>(Program().display.drawingArea.height * 0.1),
                    "Calibration for " + SensorNameOf(code) + " in progress...");
    SetTimer(CalibrationPointTimer(point), 200);
    // OnScopeOnOff is a toggle, so calling it during a capture would stop the readings the step
    // waits for.
    if (!CaptureRunning()) OnScopeOnOff();
}

void CFormTest::RunCalibrationPointStep(int timerId) {
    if (m_CalibrationRun.calibrationPaused) return;
    // The point is taken on the next block; until then the step waits.
    if (Program().bufferCycle.calibrationRequest == 2) {
        // The first 49 ticks without a reading return here and the 50th gives up, about 10 seconds
        // after the timer started.
        if (++m_CalibrationWaitTicks < kMaxPointWaitTicks) return;
        // Stopped before the message box, since further ticks would come in while the box is open.
        KillTimer(timerId);
        platform::MessageBox(
            "No reading came from the sensor, so the calibration stopped.\n\nPlease check that the "
            "logger is connected and try again.",
            "Calibration", platform::MB_OK | platform::MB_ICONWARNING);
        EndSensorCalibration(true, timerId);
        return;
    }
    KillTimer(timerId);
    // Turns the timer id back into the point number, which needs the three timer ids to be
    // consecutive: the first gives 1, the third 3.
    const int point = timerId - kOnePointCalibrationTimer + 1;
    const int sensor = m_CalibrationRun.calibrationSensor[0];
    // In mode 3 a sensor with three points takes three passes and one with fewer takes two; the
    // other modes take one.
    const int passes = Program().bufferCycle.calibrationMode == 3 ? (CalibrationPointsOf(sensor) > 2 ? 3 : 2) : 1;
    if (sensor > 0 && point < passes) {
        m_CalibrationRun.calibrationFirstPoint = 0;
        ShowCalibrationStep(1, point + 1, sensor);
        return;
    }
    EndSensorCalibration(false, timerId);
}

void CFormTest::EndSensorCalibration(bool cancelled, int timerId) {
    // Stops all three because a cancelled dialog passes 0 and not the id of a running timer.
    for (int id : {kOnePointCalibrationTimer, kTwoPointCalibrationTimer, kThreePointCalibrationTimer}) KillTimer(id);
    Program().bufferCycle.calibrationRequest = 0;
    // Puts back both the calibration record and the user points, because the factory reset at the
    // start replaced them together.
    if (cancelled && m_CalibratedSensor > 0) {
        Program().channelCalibration.channelCalibration[static_cast<size_t>(m_CalibratedSensor)] = m_CalibrationBackup;
        Program().sensorFiles.userPoints[static_cast<size_t>(m_CalibratedSensor)] = m_PointsBackup;
    }
    // Remembered because the flag is cleared at once, while the restoring of choices and the stop
    // of the capture below still depend on it.
    const bool wasActive = m_CalibrationActive;
    m_CalibrationActive = false;
    // After success the box run stores its readings, while a sensor run writes the system file
    // only if a block asked for a save meanwhile. A cancelled run drops that request.
    if (!cancelled) {
        if (Program().bufferCycle.calibrationMode == 1) {
            StoreBoxCalibration();
        } else if (m_CalibrationSavePending) {
            SaveSystemFile(Program(), m_SensorFiles);
        }
    }
    m_CalibrationSavePending = false;
    if (wasActive) {
        std::copy(m_SavedGroupChoice.begin(), m_SavedGroupChoice.end(), m_ChannelChoice.channelGroupChoice.begin());
        std::copy(m_SavedSlotChoice.begin(), m_SavedSlotChoice.end(), m_ChannelChoice.channelSlotChoice.begin());
    }
    if (!cancelled) {
        platform::MessageBox("Calibration Done!",
                             timerId == kOnePointCalibrationTimer ? "One-Point Calibration"
                                                                  : "Two or Three-Point Calibration",
                             platform::MB_OK | platform::MB_ICONINFORMATION);
    }
    // The run measured with the calibrated sensor alone: it ends with the calibration.
    if (wasActive && CaptureRunning()) OnScopeOnOff();
    RestoreSensorSelection();
    Program().display.displayMode = ToDisplayMode(m_CalibrationRun.displayModeToRestore);
    UpdateScaleControls();
    // The "in progress" caption goes with the calibration.
    Repaint();
}

void CFormTest::StoreBoxCalibration() {
    // The present reading of each channel becomes its box calibration value, so channelReading
    // needs at least as many entries as boxCalibration.
    for (size_t c = 0; c < Program().sensorFiles.boxCalibration.size(); ++c)
        Program().sensorFiles.boxCalibration[c] = Program().bufferCycle.channelReading[c];
    SaveSystemFile(Program(), m_SensorFiles);
}

void CFormTest::SaveSystemFileFromBlock() {
    // During a calibration the save is put off until EndSensorCalibration knows whether the run
    // was completed.
    if (m_CalibrationActive) {
        m_CalibrationSavePending = true;
        return;
    }
    SaveSystemFile(Program(), m_SensorFiles);
}

void CFormTest::RunBoxCalibrationStep() {
    if (m_CalibrationRun.calibrationPaused) return;
    // Works as a single shot: the timer is stopped before anything else, so the step does not
    // repeat behind its message box.
    KillTimer(kBoxCalibrationTimer);
    m_CalibrationRun.boxCalibrationRunning = 0;
    m_CalibrationRun.calibrationStepIndex = 0;
    if (!Program().calibration.fixedDisplaySwitch) {
        Program().display.displayMode = ToDisplayMode(m_CalibrationRun.displayModeToRestore);
        UpdateScaleControls();
    }
    LoadQuickSettingsSection(30);
    // The permission is withdrawn as the timer starts, so passing here again does not restart its
    // period of 180000 ms, which is three minutes.
    if (Program().calibration.systemFileSaveSwitch && m_CalibrationRun.systemFileTimerAllowed) {
        m_CalibrationRun.systemFileTimerAllowed = 0;
        SetTimer(kSystemFileTimer, 180000);
    }
    const int sensor = m_CalibrationRun.calibrationSensor[0];
    // A sensor with fewer than two points ends with the box values alone; one with more goes on to
    // its own first step.
    if (CalibrationPointsOf(sensor) < 2) {
        StoreBoxCalibration();
        platform::MessageBox("Calibration Done!", "qLinker Calibration",
                             platform::MB_OK | platform::MB_ICONINFORMATION);
        RestoreSensorSelection();
        return;
    }
    m_CalibrationRun.calibrationStepIndex = 1;
    ShowCalibrationStep(1, 1, sensor);
}

void CFormTest::ResetChannelCalibration(int sensorCode) {
    ResetUserSensor(Program(), sensorCode);
    ResetChannelCalibrationRecord(Program(), sensorCode);
    // Saved last, so that the file receives both resets.
    SaveSystemFile(Program(), m_SensorFiles);
}

void CFormTest::OnCalibrateEmfSensor() {
    CGaintuning dialog(GetFrame());
    dialog.m_nMode = 8;
    dialog.ShowModal();
    // Cancelling also clears the running mark, so a calibration under way does not continue.
    if (dialog.m_nResult == CGaintuning::kResultCancelled) {
        Program().painters.emfCalibrationRunning = 0;
        OnViewChannel1Only();
        return;
    }
    LoadQuickSettingsSection(81);
    // With automatic centring off nothing starts: the running mark, the counter and the scope stay
    // as they are.
    if (!Program().soundInput.emfAutoCentre) return;
    Program().painters.emfCalibrationRunning = 1;
    // Counting begins at zero before the scope is turned on, so blocks of an earlier run do not
    // count.
    Program().soundInput.emfCalibrationCounter = 0;
    const int x = static_cast<int>(Program().display.drawingArea.width * 0.15 + Program().display.drawingArea.left +
                                   Program().display.plotRect.width / 2);
    DrawCaptionText(x, static_cast<int>(Program().display.drawingArea.height * 0.1),
                    "Calibration for Induced E.M.F. Sensor in progress...");
    if (!CaptureRunning()) OnScopeOnOff();
}

// --- Zeroing and equalization ---

void CFormTest::OnZero() {
    CZeroMultiChDlg dialog(GetFrame(), m_ChannelChoice.channelSlotChoice);
    // The dialog opens with the flags of its last use; they are replaced, and the channels zeroed,
    // only after OK.
    dialog.m_Flags = m_SensorSetup.channelZeroFlags;
    if (dialog.ShowModal() != wxID_OK) return;
    m_SensorSetup.channelZeroFlags = dialog.m_Flags;
    ZeroChannels(m_SensorSetup.channelZeroFlags);
}

void CFormTest::OnZeroChannel2() { ZeroChannel(2); }
void CFormTest::OnZeroChannel3() { ZeroChannel(3); }

void CFormTest::OnSensorsEqualization() {
    // The command is a toggle. Switching off is handled before the capture test, so it also works
    // with the scope stopped.
    if (Program().bufferCycle.equalizationOn) {
        Program().bufferCycle.equalizationOn = 0;
        return;
    }
    if (!CaptureRunning()) {
        platform::MessageBox("Please turn on the Scope before performing this function", "Sensors Equalization",
                             platform::MB_OK | platform::MB_ICONINFORMATION);
        return;
    }
    Program().bufferCycle.equalizationOn = 1;
    // The started mark, the sums and the offsets are cleared together, so a new equalization does
    // not build on the results of the last one.
    Program().bufferCycle.equalizationStarted = 0;
    m_QuickSettingsRun.equalizationSums = {};
    Program().bufferCycle.equalizationOffset = {};
}
