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
#include "shell/calibration_dialogs.h"
#include "shell/form_test.h"
#include "shell/view_logger_wiring.h"
#include "state/globals_acquisition.h"
#include "state/globals_buffer_cycle.h"
#include "state/globals_calibration.h"
#include "state/globals_display.h"
#include "state/globals_painters.h"
#include "state/globals_quick_settings.h"
#include "state/globals_sensors.h"
#include "state/globals_sound_input.h"

namespace {

// Drives sensor and box calibration as a chain of dialogs and timers over shared globals.
// OnCalibrationSensors backs up the current state, sets up channel 1 and opens the first step;
// each accepted step requests a reading and starts a timer. RunCalibrationPointStep waits on that
// timer until the request is met, then opens the next point or hands over to EndSensorCalibration,
// which restores the selection and saves what is due. The E.M.F., zero and equalization commands
// mainly set the flags and counters of their own functions.
constexpr int kBoxCalibrationSensor = 654;
// A point whose reading has not come after this many ticks of its 200 ms timer ends the calibration.
constexpr int kMaxPointWaitTicks = 50;

// Code 0, a code beyond the table and an unknown sensor type all give 0, which
// OnCalibrationSensors treats as a sensor that needs no calibration.
int CalibrationPointsOf(int sensorCode) {
    if (sensorCode <= 0 || sensorCode >= kSensorCodeCount) return 0;
    const int type = g_ChannelCalibration[static_cast<size_t>(sensorCode)].sensorType;
    return type >= 0 && type < static_cast<int>(g_TypeCalibrationPoints.size()) ? g_TypeCalibrationPoints[type] : 0;
}

std::string SensorNameOf(int code) {
    return code >= 0 && code < kSensorCodeCount ? g_SensorName[static_cast<size_t>(code)] : std::string();
}

}  // namespace

void CFormTest::OnCalibrationSensors() {
    ChangeToInstallFolder();
    g_DisplayModeToRestore = g_DisplayMode;
    Cqlinkercal dialog(GetFrame());
    if (dialog.ShowModal() != wxID_OK) return;
    // The code indexes the calibration tables below, so it is forced into their range first.
    const int code = std::clamp(dialog.m_nSensorCode, 0, kSensorCodeCount - 1);

    if (dialog.m_bReset) {
        if (dialog.m_bBoxOnly) {
            if (platform::MessageBox("Are you sure you want to reset the qLinker to the default calibration values?",
                                     "Reset - qLinker",
                                     platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES) {
                g_BoxCalibration = {};
                SaveSystemFile();
            }
        } else if (platform::MessageBox("Are you sure you want to reset the " + SensorNameOf(code) +
                                            " to its default calibration values?",
                                        "Reset - Sensor",
                                        platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES) {
            // A reset is saved at once and ends the command; no calibration run follows.
            ResetSensorToFactory(code);
            SaveSystemFile();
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
        m_CalibrationBackup = g_ChannelCalibration[static_cast<size_t>(code)];
        m_PointsBackup = g_UserPoints[static_cast<size_t>(code)];
        ResetSensorToFactory(code);
    }
    // The value 0 marks a box calibration, for which EndSensorCalibration has no sensor record to
    // put back.
    m_CalibratedSensor = dialog.m_bBoxOnly ? 0 : code;
    // From here on SaveSystemFileFromBlock only notes that a save is wanted, so this must be set
    // before capturing starts.
    m_CalibrationActive = true;
    m_CalibrationSavePending = false;

    // The present selection is copied before the quick settings and the box sensor code replace it
    // below.
    std::copy_n(g_ChannelSensor.begin(), g_SavedChannelSensor.size(), g_SavedChannelSensor.begin());
    std::copy_n(g_ChannelGroupChoice.begin(), 5, m_SavedGroupChoice.begin());
    std::copy_n(g_ChannelSlotChoice.begin(), 5, m_SavedSlotChoice.begin());
    g_CalibrationChoice.fill(99);
    g_CalibrationSumCounts = {};
    g_CalibrationSums = {};
    LoadQuickSettingsSection(30);
    // Channels 2 and 3 keep this code during the logger setup; channel 1 gets its real sensor
    // further down.
    for (size_t c = 0; c < 3; ++c) g_ChannelSensor[c] = kBoxCalibrationSensor;
    UpdateScaleControls(g_DisplayMode);

    int sensor = 0;
    if (dialog.m_bBoxOnly) {
        g_CalibrationMode = 1;
        sensor = g_CalibrationSensor[0];
    } else {
        // Mode 2 takes a single point and mode 3 takes two or three, as RunCalibrationPointStep
        // works out.
        g_CalibrationMode = dialog.m_nProcedure == 1 ? 2 : 3;
        g_CalibrationSensor.fill(code);
        sensor = code;
    }
    // Channel 1 takes the sensor at its own group and position.
    const int groupCode = SensorIdToGroupCode(sensor);
    // The code holds the group above the low byte and the position in it: 773 is 3 x 256 + 5, so
    // group 3, position 5. A code of 0 falls back to group 1, position 0.
    g_ChannelGroupChoice[0] = groupCode != 0 ? groupCode / 256 : 1;
    g_ChannelSlotChoice[0] = groupCode != 0 ? groupCode % 256 : 0;
    g_ChannelSensor[0] = sensor;
    // Raised only around the setup call, so that a later setup by the user is not taken for one
    // from the calibration.
    g_LoggerSetupFromCalibration = 1;
    OnQlinkerKslMini();
    g_LoggerSetupFromCalibration = 0;

    // While this is set, a step in a mode other than 3 offers the sensor's first reference value.
    g_CalibrationFirstPoint = 1;
    g_CalibrationFirstStep = 1;
    ShowCalibrationStep(1, 1, sensor);
}

// Opens the dialog of one point and, on OK, asks for its reading. The request and the point must
// be in place before the timer and the capture start, since RunCalibrationPointStep acts on them.
void CFormTest::ShowCalibrationStep(int channel, int point, int code) {
    channel = std::clamp(channel, 1, 3);
    // Points count from 1 and reference values from 0: point 2 uses entry 1, and a point above 3
    // uses entry 2.
    const int reference = std::clamp(point, 1, 3) - 1;
    const bool validCode = code > 0 && code < kSensorCodeCount;
    const ChannelCalibration none{};
    // An invalid code is bound to the empty record, so the table is not read out of range.
    const ChannelCalibration& calibration = validCode ? g_ChannelCalibration[static_cast<size_t>(code)] : none;
    if (channel == 1) g_CalibrationReference = calibration.referenceValues[static_cast<size_t>(reference)];
    g_CalibrationChannel = channel;
    g_CalibrationPoint = point;
    m_CalibrationWaitTicks = 0;
    // Without a valid sensor there is no dialog and no new request; the timer alone lets
    // RunCalibrationPointStep decide what follows.
    if (!validCode) {
        SetTimer(kOnePointCalibrationTimer, 200);
        return;
    }

    const CalibrationStepText text = CalibrationStepTexts(g_CalibrationMode, point, SensorNameOf(code), channel);
    Csensorcal dialog(GetFrame());
    dialog.m_nChannel = channel;
    dialog.m_nCategory = calibration.sensorType;
    dialog.m_nMode = g_CalibrationMode;
    dialog.m_strTitle = text.title;
    dialog.m_strInstructions = text.instructions;
    dialog.m_strUnit = g_SensorUnit[static_cast<size_t>(code)];
    dialog.m_fValue =
        g_CalibrationMode != 3 && g_CalibrationFirstPoint ? calibration.referenceValues[0] : g_CalibrationReference;
    // Timer events still arrive while a modal dialog is open; this flag makes the timer steps
    // return until it closes.
    g_CalibrationPaused = 1;
    const int result = dialog.ShowModal();
    g_CalibrationPaused = 0;

    g_CalibrationReference = dialog.m_fValue;
    // Only the channel being calibrated keeps a sensor. For channel 1 the codes become code, 0, 0,
    // and the view's own copy follows them.
    for (int c = 1; c <= 3; ++c) {
        g_ChannelSensor[static_cast<size_t>(c - 1)] = c == channel ? code : 0;
        m_ChannelSensorCode[static_cast<size_t>(c - 1)] = g_ChannelSensor[static_cast<size_t>(c - 1)];
    }
    g_CalibrationChannelFlags = {};
    if (m_pLoggerWiring) m_pLoggerWiring->SyncStreamSwitches();
    // Cancel at any point drops the whole calibration, including points already taken. No timer
    // belongs to this exit, hence the 0.
    if (result != wxID_OK) {
        EndSensorCalibration(true, 0);
        return;
    }
    g_CalibrationKind = std::clamp(point, 1, 3);
    // The value 2 means a reading is still awaited; RunCalibrationPointStep goes on once it has
    // changed.
    g_CalibrationRequest = 2;
    DrawCaptionText(g_PlotRect.left + g_PlotRect.width / 2, static_cast<int>(g_DrawingArea.height * 0.1),
                    "Calibration for " + SensorNameOf(code) + " in progress...");
    SetTimer(CalibrationPointTimer(point), 200);
    // The command switches capturing on and off, so calling it during a run would stop the
    // readings this step needs.
    if (!CaptureRunning()) OnScopeOnOff();
}

void CFormTest::RunCalibrationPointStep(int timerId) {
    if (g_CalibrationPaused) return;
    // The point is taken on the next block; until then the step waits.
    if (g_CalibrationRequest == 2) {
        // Ticks 1 to 49 return and the 50th gives up: 50 x 200 ms is about 10 seconds.
        // ShowCalibrationStep sets the count back for each point.
        if (++m_CalibrationWaitTicks < kMaxPointWaitTicks) return;
        KillTimer(timerId);
        platform::MessageBox(
            "No reading came from the sensor, so the calibration stopped.\n\nPlease check that the "
            "logger is connected and try again.",
            "Calibration", platform::MB_OK | platform::MB_ICONWARNING);
        EndSensorCalibration(true, timerId);
        return;
    }
    // The timer repeats, so it is stopped before a new dialog or the end message can open.
    KillTimer(timerId);
    // The timer ids follow one another, so the id gives the point: the one-point timer is 1, the
    // next is 2.
    const int point = timerId - kOnePointCalibrationTimer + 1;
    const int sensor = g_CalibrationSensor[0];
    // In mode 3 a sensor with three points takes three passes and others take two; the other modes
    // take one. With three passes, point 2 leads to step 3 and point 3 ends the calibration.
    const int passes = g_CalibrationMode == 3 ? (CalibrationPointsOf(sensor) > 2 ? 3 : 2) : 1;
    if (sensor > 0 && point < passes) {
        g_CalibrationFirstPoint = 0;
        ShowCalibrationStep(1, point + 1, sensor);
        return;
    }
    EndSensorCalibration(false, timerId);
}

// Common exit for success, Cancel and timeout. The timer id serves only to choose the title of the
// closing message; all three point timers are stopped whatever it is.
void CFormTest::EndSensorCalibration(bool cancelled, int timerId) {
    for (int id : {kOnePointCalibrationTimer, kTwoPointCalibrationTimer, kThreePointCalibrationTimer}) KillTimer(id);
    g_CalibrationRequest = 0;
    // Undoes the factory points that were put in memory at the start. Nothing was written to disk
    // for them, so no save is needed.
    if (cancelled && m_CalibratedSensor > 0) {
        g_ChannelCalibration[static_cast<size_t>(m_CalibratedSensor)] = m_CalibrationBackup;
        g_UserPoints[static_cast<size_t>(m_CalibratedSensor)] = m_PointsBackup;
    }
    // Kept because the flag is cleared at once, while the steps below still need to know whether
    // OnCalibrationSensors stored a selection to put back.
    const bool wasActive = m_CalibrationActive;
    m_CalibrationActive = false;
    if (!cancelled) {
        // A box calibration stores the present readings; a sensor calibration writes the file only
        // if a save was asked for during the run.
        if (g_CalibrationMode == 1) {
            StoreBoxCalibration();
        } else if (m_CalibrationSavePending) {
            SaveSystemFile();
        }
    }
    m_CalibrationSavePending = false;
    if (wasActive) {
        std::copy(m_SavedGroupChoice.begin(), m_SavedGroupChoice.end(), g_ChannelGroupChoice.begin());
        std::copy(m_SavedSlotChoice.begin(), m_SavedSlotChoice.end(), g_ChannelSlotChoice.begin());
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
    g_DisplayMode = g_DisplayModeToRestore;
    UpdateScaleControls(g_DisplayMode);
    // The "in progress" caption goes with the calibration.
    Repaint();
}

// The present reading of each channel becomes its box value, so the readings must still be those
// of the calibration when this runs.
void CFormTest::StoreBoxCalibration() {
    for (size_t c = 0; c < g_BoxCalibration.size(); ++c) g_BoxCalibration[c] = g_ChannelReading[c];
    SaveSystemFile();
}

// Puts off a save requested during a calibration, so that a Cancel has only memory to restore.
// EndSensorCalibration makes up for it on success.
void CFormTest::SaveSystemFileFromBlock() {
    if (m_CalibrationActive) {
        m_CalibrationSavePending = true;
        return;
    }
    SaveSystemFile();
}

void CFormTest::RunBoxCalibrationStep() {
    if (g_CalibrationPaused) return;
    KillTimer(kBoxCalibrationTimer);
    g_BoxCalibrationRunning = 0;
    g_CalibrationStepIndex = 0;
    if (!g_FixedDisplaySwitch) {
        g_DisplayMode = g_DisplayModeToRestore;
        UpdateScaleControls(g_DisplayMode);
    }
    LoadQuickSettingsSection(30);
    // The permission is withdrawn as the timer starts, so repeated calls do not restart the wait.
    // 180000 ms is three minutes.
    if (g_SystemFileSaveSwitch && g_SystemFileTimerAllowed) {
        g_SystemFileTimerAllowed = 0;
        SetTimer(kSystemFileTimer, 180000);
    }
    const int sensor = g_CalibrationSensor[0];
    // A sensor with fewer than two points is finished with the box readings alone; otherwise the
    // guided steps start at point 1.
    if (CalibrationPointsOf(sensor) < 2) {
        StoreBoxCalibration();
        platform::MessageBox("Calibration Done!", "qLinker Calibration",
                             platform::MB_OK | platform::MB_ICONINFORMATION);
        RestoreSensorSelection();
        return;
    }
    g_CalibrationStepIndex = 1;
    ShowCalibrationStep(1, 1, sensor);
}

// Both resets in memory come before the save, so that the file receives them together.
void CFormTest::ResetChannelCalibration(int sensorCode) {
    ResetUserSensor(sensorCode);
    ResetChannelCalibrationRecord(sensorCode);
    SaveSystemFile();
}

void CFormTest::OnCalibrateEmfSensor() {
    CGaintuning dialog(GetFrame());
    dialog.m_nMode = 8;
    dialog.ShowModal();
    // The outcome is read from m_nResult, not from what ShowModal returns.
    if (dialog.m_nResult == CGaintuning::kResultCancelled) {
        g_EmfCalibrationRunning = 0;
        OnViewChannel1Only();
        return;
    }
    LoadQuickSettingsSection(81);
    // Without automatic centring the loaded quick settings are all that is needed, and no run
    // starts.
    if (!g_EmfAutoCentre) return;
    g_EmfCalibrationRunning = 1;
    g_EmfCalibrationCounter = 0;
    // Places the caption 15% into the drawing area plus half the plot width: with an area 1000
    // wide at left 0 and a plot 700 wide, x is 150 + 350 = 500.
    const int x = static_cast<int>(g_DrawingArea.width * 0.15 + g_DrawingArea.left + g_PlotRect.width / 2);
    DrawCaptionText(x, static_cast<int>(g_DrawingArea.height * 0.1),
                    "Calibration for Induced E.M.F. Sensor in progress...");
    if (!CaptureRunning()) OnScopeOnOff();
}

// --- Zeroing and equalization ---

void CFormTest::OnZero() {
    // The dialog works on a copy of the flags, so Cancel neither changes them nor zeroes a
    // channel.
    CZeroMultiChDlg dialog(GetFrame());
    dialog.m_Flags = g_ChannelZeroFlags;
    if (dialog.ShowModal() != wxID_OK) return;
    g_ChannelZeroFlags = dialog.m_Flags;
    ZeroChannels(g_ChannelZeroFlags);
}

void CFormTest::OnZeroChannel2() { ZeroChannel(2); }
void CFormTest::OnZeroChannel3() { ZeroChannel(3); }

// Works as a switch: a second call turns equalization off, even when no capture is running. Only
// turning it on needs the scope.
void CFormTest::OnSensorsEqualization() {
    if (g_EqualizationOn) {
        g_EqualizationOn = 0;
        return;
    }
    if (!CaptureRunning()) {
        platform::MessageBox("Please turn on the Scope before performing this function", "Sensors Equalization",
                             platform::MB_OK | platform::MB_ICONINFORMATION);
        return;
    }
    g_EqualizationOn = 1;
    // Sums and offsets of an earlier equalization are cleared so that they do not carry over into
    // the new one.
    g_EqualizationStarted = 0;
    g_EqualizationSums = {};
    g_EqualizationOffset = {};
}
