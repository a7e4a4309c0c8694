// The view's photogate tools: the capture loop of "Velocity && Acceleration Experiments", the velocity
// experiment panel and its plot, and the two kinematics graphs.
#include <algorithm>
#include <cstring>
#include <wx/toplevel.h>

#include "acquisition/logger_frames.h"
#include "platform/message_box.h"
#include "sensors/channel_codes.h"
#include "shell/view/form_test.h"
#include "shell/dialogs/photogate_dialogs.h"
#include "shell/app/scope_switch_rules.h"
#include "shell/app/vantiro_doc.h"
#include "shell/view/view_logger_wiring.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/channel_calibration_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/logger_control_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/tool_state.h"
#include "tools/photogate.h"
#include "shell/app/program.h"

namespace {

// Sets the logger up for photogates, starts captures and turns the recorded codes into times,
// velocities and graphs. The experiment command works as a loop: its dialog shows the last verdict
// and edge times, and OK starts the next capture, whose evaluation fills m_Photogate for the next
// dialog. The velocity panel's table comes back as a plot on channels 1 to 3, and the kinematics
// commands derive further graphs from channel 1. The methods share the Program() state and
// m_Photogate, so sensors, rate and ranges have to be set before the buffers, scales and repaint
// that depend on them.
constexpr int kVelocitySensor = 648;
constexpr int kDistanceSensor = 649;

// Channels count from 1, so channel 2 reads index 1. A missing document or a channel outside 1 to
// 5 gives an empty span, which spares the callers a check of their own. The span is a view of the
// document's buffer and must not be kept across a reallocation.
std::span<const int16_t> Codes(const CVantiroDoc* doc, int channel) {
    if (!doc || channel < 1 || channel > 5) return {};
    return doc->m_ChannelData[static_cast<size_t>(channel - 1)];
}

// Overwrites the program-wide catalogue entry, so the new name and range hold wherever this code
// is looked up. The code is used as an index without a check: pass only a valid one.
void NameSensor(int code, const std::string& name, const std::string& unit, int decimals, double min, double max) {
    const auto c = static_cast<size_t>(code);
    Program().sensors.sensorName[c] = name;
    Program().sensors.sensorUnit[c] = unit;
    Program().sensors.sensorDecimals[c] = decimals;
    Program().sensors.sensorMin[c] = min;
    Program().sensors.sensorMax[c] = max;
}

}  // namespace

// Gives null while there is no form, so a dialog opened then has no parent.
wxWindow* CFormTest::ToolParentWindow() const {
    // The tools' windows belong to the main window, so that closing it ends the program.
    return m_pForm ? wxGetTopLevelParent(m_pForm) : nullptr;
}

// Hands over the same edge array that the evaluation and the velocity calculation use and that the
// experiment dialog is given. The count travels by reference.
void CFormTest::FindPhotogateEdges(std::span<const int16_t> codes, int& count, int channel) {
    ::FindPhotogateEdges(Program().acquisition, codes, GetDisplaySampleCount(), count, channel,
                         m_Photogate.photogateEdges);
}

// The verdict stays in m_Photogate until the experiment command opens its dialog, which takes it
// and resets it to 0. The flag tells the evaluation whether channel 2 holds a photogate too.
void CFormTest::EvaluatePhotogateCapture() {
    const CVantiroDoc* doc = GetDocument();
    m_Photogate.photogateResult =
        ::EvaluatePhotogateCapture(Program().acquisition, Codes(doc, 1), Codes(doc, 2),
                                   Program().acquisition.channelSensor[1] == kPhotogateSensorCode,
                                   GetDisplaySampleCount(), m_Photogate.photogateGateCount, m_Photogate.photogateEdges);
}

// Writes one sensor choice to three places that have to agree: the program's acquisition settings,
// the logger link's state and the view's own copies. The sensorCode argument counts only when
// gates is not 1; a single gate puts the photogate on channel 1.
void CFormTest::ApplyPhotogateLoggerSetup(int gates, int sensorCode) {
    const std::array<int, 5> sensors = gates == 1 ? std::array<int, 5>{kPhotogateSensorCode, 0, 0, 0, 0}
                                                  : std::array<int, 5>{sensorCode, sensorCode, 0, 0, 0};
    std::copy(sensors.begin(), sensors.end(), Program().acquisition.channelSensor.begin());
    const int rateIndex = gates == 1 ? 7 : 4;
    // Entry 10 holds the rate index and entry 9 the rate looked up from it for this logger
    // variant. They belong together: changing one alone would leave the settings contradicting
    // each other.
    Program().acquisition.acqSettings[10] = rateIndex;
    Program().acquisition.acqSettings[9] = GetLoggerSampleRate(Program().acquisition.loggerVariant, rateIndex);
    // Entries 1 to 5 are the channel switches. Two gates give 1, 1, 0, 0, 0 and one gate gives 1,
    // 0, 0, 0, 0.
    for (int k = 1; k <= 5; ++k)
        Program().acquisition.acqSettings[static_cast<size_t>(k)] = sensors[static_cast<size_t>(k - 1)] != 0 ? 1 : 0;
    Program().acquisition.usbInput = 1;

    LoggerChannelTableInput input;
    input.sensorCodes = sensors;
    const LoggerChannelTable record =
        BuildLoggerChannelTable(input, [this](int code) { return SensorIdToGroupCode(code); });
    LoggerLinkState& link = m_Link.m_LinkState;
    link.m_ChannelSetup.channelMask.store(record.mask, std::memory_order_release);
    for (size_t c = 0; c < record.loggerCodes.size(); ++c) {
        link.m_ChannelSetup.codes[c].store(record.loggerCodes[c], std::memory_order_release);
        link.m_ChannelEnabled[c].store(record.enabled[c], std::memory_order_release);
        // Only the first four channels have their sensor code stored here, hence the guard inside
        // the longer loop. A channel the table leaves disabled gets 0, whatever sensor was asked
        // for.
        if (c < 4) link.m_ChannelSensorCode[c].store(record.enabled[c] ? sensors[c] : 0);
    }
    // Copies as many codes as the view's array holds, which therefore must not be more than the
    // five in sensors.
    std::copy_n(sensors.begin(), m_ChannelSensorCode.size(), m_ChannelSensorCode.begin());
    m_ActiveChannelCount = record.activeCount;
    m_LastLoggerChannel = record.lastChannel;
    link.m_ActiveChannelCount.store(record.activeCount, std::memory_order_release);
    ::LookUpChannelSensorSlots(Program());
}

// The two-gate set-up: channels 1 and 2 get the same sensor code, are drawn overlapped, and manual
// sampling is switched off.
void CFormTest::SetupPhotogateChannels(int sensorCode) {
    ApplyPhotogateLoggerSetup(2, sensorCode);
    Program().display.displayMode = DisplayMode::DualOverlap;
    Program().document.manualSampling = 0;
    UpdateScaleControls();
    LoadQuickSettingsSection(30);
}

void CFormTest::OnVelocityAccelerationExperiments() {
    // OnScopeOnOff is a toggle. Stopping a running capture here is what lets the later calls in
    // this method start a new one.
    if (CaptureRunning()) OnScopeOnOff();
    // Looks at channels 1 to 3 only; reaching begin() + 3 means no photogate was found. If there
    // is one, the whole set-up is skipped and the recording is still there for the dialog.
    if (std::find(Program().acquisition.channelSensor.begin(), Program().acquisition.channelSensor.begin() + 3,
                  kPhotogateSensorCode) == Program().acquisition.channelSensor.begin() + 3) {
        ApplyPhotogateLoggerSetup(1, kPhotogateSensorCode);
        // The time base index, the duration and the buffers are all set from entry 2 and have to
        // stay in step. The sample count and start positions go to zero afterwards because they
        // referred to the earlier buffers.
        Program().acquisition.timeBaseIndex = 2;
        Program().acquisition.monitorDuration = kMonitorDurations[2];
        AllocateAcquisitionBuffers(MaxDurationIndex(Program().acquisition.inputType), 2);
        Program().acquisition.sampleCount = 0;
        Program().painters.channelStartSample.fill(0);
        Program().display.channelTimeSpan.fill(static_cast<float>(Program().display.timeBaseSteps[0]));
        Program().display.channelTimeSpanAlt.fill(static_cast<float>(Program().display.timeBaseSteps[0]));
        Program().display.displayMode = DisplayMode::Channel1;
        UpdateScaleControls();
        LoadQuickSettingsSection(30);
        Repaint();
    }

    CDlgPhotogate dialog(ToolParentWindow());
    dialog.m_fLength = m_Photogate.photogateLength;
    dialog.m_nGateCount = m_Photogate.photogateGateCount;
    dialog.m_nNewRun = m_Photogate.photogateResult;
    // The clamp keeps a time base index outside the table from reading past either end of it.
    dialog.m_nDuration =
        kMonitorDurations[static_cast<size_t>(std::clamp(Program().acquisition.timeBaseIndex, 0, kDurationCount - 1))];
    dialog.m_nSampleCount = GetDisplaySampleCount();
    dialog.m_Edges = m_Photogate.photogateEdges;
    // The dialog already has its copy, so a verdict is shown once and cannot be taken for that of
    // the next run.
    m_Photogate.photogateResult = 0;
    dialog.OnInitDialog();
    if (dialog.ShowModal() != wxID_OK) {
        // Cancel ends the loop: no new run starts, and the edges are no longer checked after a
        // logger stop.
        m_Photogate.photogateCheck = 0;
        return;
    }
    m_Photogate.photogateCheck = 1;
    m_Photogate.photogateLength = dialog.m_fLength;
    // With an unchanged gate count the logger set-up still fits, so the data is cleared and the
    // capture restarted. Going from 1 gate to 2 needs the channels set up again: a photogate on
    // channels 1 and 2, and rate index 4 instead of 7.
    if (dialog.m_nGateCount == m_Photogate.photogateGateCount) {
        OnClearAllData();
        OnScopeOnOff();
        return;
    }
    m_Photogate.photogateGateCount = dialog.m_nGateCount;
    if (m_Photogate.photogateGateCount == 1) {
        ApplyPhotogateLoggerSetup(1, kPhotogateSensorCode);
        Program().display.displayMode = DisplayMode::Channel1;
    } else {
        SetupPhotogateChannels(kPhotogateSensorCode);
    }
    UpdateScaleControls();
    LoadQuickSettingsSection(30);
    Repaint();
    OnScopeOnOff();
}

void CFormTest::OnVelocityExperiment() {
    // Shift Mode sets the logger up afresh, which drops the recording: it may be saved first.
    if (AskSaveBufferedDataOrCancel() == platform::IDCANCEL) return;
    // The panel is shown without blocking, so it stays open after this method returns. It is given
    // a reference to this view, and the pointer is neither kept nor deleted here.
    CPhotogateParam* panel = CPhotogateParam::Open(ToolParentWindow(), *this);
    panel->OnShiftMode();
    panel->Show();
    panel->Raise();
}

// Needs no document check: Codes turns a missing document into empty spans. Each channel goes in
// with a flag telling whether a photogate is selected on it.
PhotogateTimes CFormTest::ComputePhotogateVelocities() {
    const CVantiroDoc* doc = GetDocument();
    return ::ComputePhotogateVelocities(
        Program().acquisition, Codes(doc, 1), Program().acquisition.channelSensor[0] == kPhotogateSensorCode,
        Codes(doc, 2), Program().acquisition.channelSensor[1] == kPhotogateSensorCode, GetDisplaySampleCount(),
        Program().acquisition.monitorDuration, m_Photogate.photogateEdges);
}

void CFormTest::LoadPhotogateResults() {
    CVantiroDoc* doc = GetDocument();
    if (!doc) return;
    Program().display.plotWithPoints = 1;
    Program().display.plotWithLines = 1;
    std::string text;
    if (!ReadToolTable(ToolTablePath("zt_id_77.tmp"), text)) return;
    LoadQuickSettingsSection(30);
    const std::vector<VelocityRow> rows = ParseVelocityTable(text);

    Program().acquisition.inputType = InputType::UsbLogger;
    Program().document.manualSampling = 1;
    // Codes 651 to 653 are also the own-data sensors of channels 1 to 3 in manual sampling, so
    // this plot and the Preference dialog overwrite the same catalogue entries.
    const std::array<std::pair<int, const char*>, 3> sensors{{{651, "Delta X"}, {652, "V"}, {653, "Non Selected"}}};
    const std::array<const char*, 3> units{"m", "s", "V"};
    for (size_t k = 0; k < 3; ++k) {
        Program().acquisition.channelSensor[k] = sensors[k].first;
        const auto code = static_cast<size_t>(sensors[k].first);
        Program().sensors.sensorName[code] = sensors[k].second;
        Program().sensors.sensorUnit[code] = units[k];
        Program().sensors.sensorDecimals[code] = 4;
        Program().channelCalibration.channelCalibration[code].zeroable = 0;
    }
    // Three channels hold the graph, whatever set the set-up left allocated: every reader of the count
    // stays within the buffers' own sizes.
    Program().document.channelCount = 3;
    // The smallest of the three buffers sets the limit: sizes of 500, 500 and 400 allow 400
    // points. The copy loop below has no bounds check of its own and relies on this.
    size_t capacity = doc->m_ChannelData[0].size();
    for (size_t k = 1; k < 3; ++k) capacity = std::min(capacity, doc->m_ChannelData[k].size());
    const VelocityPlot plot = VelocityPlotOf(rows, capacity);
    // Channel 3 has no quantity of its own and gets zeros, as many as channel 1 has points, so the
    // loops can treat the three channels alike.
    const std::array<std::vector<double>, 3> values{plot.deltaX, plot.time,
                                                    std::vector<double>(plot.deltaX.size(), 0.0)};
    const size_t count = plot.deltaX.size();
    // Without rows there is no last value to read, and back() on an empty vector is undefined.
    if (count > 0) {
        for (size_t k = 0; k < 3; ++k) Program().bufferCycle.channelReading[k] = values[k].back();
        Program().document.manualPointCount = static_cast<int>(count);
        Program().acquisition.sampleCount = static_cast<int>(count);
        // The order matters: each range is taken from the values and made symmetric, then the
        // scales are updated, and only then are the values turned into sample codes. Coding them
        // earlier would use the previous scales.
        for (size_t k = 0; k < 3; ++k) {
            const auto code = static_cast<size_t>(Program().acquisition.channelSensor[k]);
            GetRecentRange(values[k].data(), static_cast<int>(count), Program().sensors.sensorMin[code],
                           Program().sensors.sensorMax[code]);
            MakeChannelRangeSymmetric(static_cast<int>(k) + 1);
        }
        UpdateChannelScales();
        for (size_t k = 0; k < 3; ++k) {
            for (size_t i = 0; i < count; ++i) {
                doc->m_ChannelData[k][i] =
                    static_cast<int16_t>(ValueToSampleCode(values[k][i], static_cast<int>(k) + 1));
            }
        }
    }
    Program().display.displayMode = DisplayMode::Channel1VsChannel2;
    UpdateScaleControls();
    Repaint();
    // The plot is already on screen when this appears. With room for 100 points and 120 rows, the
    // message names the last 20.
    if (plot.dropped > 0) {
        platform::MessageBox("The table holds more rows than the channels can plot: the last " +
                                 std::to_string(plot.dropped) + " rows are not shown.",
                             "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
    }
}

void CFormTest::OnKinematicsGraphPhotogate() {
    if (Program().acquisition.channelSensor[0] != kPhotogateSensorCode) {
        platform::MessageBox("Photogate must be selected in Channel 1 to use this tool.", "Kinematics Graph",
                             platform::MB_OK);
        return;
    }
    // The command is a toggle. Switching off ends here and leaves the sensors and display mode
    // that switching on had set.
    Program().bufferCycle.photogateTiming = Program().bufferCycle.photogateTiming ? 0 : 1;
    if (!Program().bufferCycle.photogateTiming) return;
    CDlgPicketFenceSpacing spacing(ToolParentWindow());
    // Cancelling keeps the earlier spacing, and the set-up goes on with it.
    if (spacing.ShowModal() == wxID_OK) m_Photogate.photogateSpacing = spacing.m_fSpacing;
    Program().acquisition.channelSensor[1] = kDistanceSensor;
    // The distance range grows with the fence: a spacing of 0.05 m gives 0 to 10 m. The decimals
    // are passed back unchanged.
    NameSensor(kDistanceSensor, "Distance", "m", Program().sensors.sensorDecimals[kDistanceSensor], 0,
               200 * m_Photogate.photogateSpacing);
    Program().acquisition.channelSensor[2] = kVelocitySensor;
    NameSensor(kVelocitySensor, "Velocity", "m/s", Program().sensors.sensorDecimals[kVelocitySensor], 0, 10);
    Program().display.displayMode = DisplayMode::ThreeSeparate;
    // Puts all five channels on the first amplitude and time steps, starting at sample 0, so the
    // three graphs begin on equal scales.
    for (size_t c = 0; c < 5; ++c) {
        Program().painters.channelSliderPos[c] = 0;
        Program().painters.channelAmpStep[c] = 0;
        Program().display.channelAmpCode[c] = g_AmpDivSteps[0];
        Program().painters.channelStartSample[c] = 0;
        Program().display.channelTimeSpan[c] = static_cast<float>(Program().display.timeBaseSteps[0]);
        Program().display.channelTimeSpanAlt[c] = static_cast<float>(Program().display.timeBaseSteps[0]);
    }
    LoadQuickSettingsSection(30);
    ClearAllData();
    RefreshGeneratorControls(1);
    Repaint();
}

// Channel 1 is the photogate signal; the buffers of channels 2 and 3 are the ones set up for
// distance and velocity. The motion state lives in the view, so what is kept there lasts from one
// call to the next.
void CFormTest::ComputePhotogateMotion() {
    CVantiroDoc* doc = GetDocument();
    if (!doc) return;
    ::ComputePhotogateMotion(Program().acquisition, doc->m_ChannelData[0], doc->m_ChannelData[1], doc->m_ChannelData[2],
                             GetDisplaySampleCount(), Program().document.blockSamples, m_Photogate.photogateSpacing,
                             Program().acquisition.acqSettings[9], m_Photogate.photogateMotion);
}

void CFormTest::OnKinematicsGraphMotionSensor() {
    // A second use of the command switches the graph off, before the sensor and data checks, so it
    // works whatever is selected by then.
    if (Program().tools.kinematicsGraphMode != 0) {
        Program().tools.kinematicsGraphMode = 0;
        Program().tools.energyGraphMode = 0;
        Program().display.displayMode = DisplayMode::Channel1;
        Repaint();
        return;
    }
    const int kind =
        Program()
            .channelCalibration.channelCalibration[static_cast<size_t>(Program().acquisition.channelSensor[0])]
            .sensorType;
    if (kind != 13 && kind != 16) {
        platform::MessageBox("Motion Sensor must be selected in Channel 1 to use this tool.", "Kinematics Graph",
                             platform::MB_OK);
        return;
    }
    // The save question comes up only when channel 2 or 3 has a sensor, and only if something was
    // recorded. No goes on without saving; Cancel leaves everything as it was.
    if (Program().acquisition.channelSensor[1] != 0 || Program().acquisition.channelSensor[2] != 0) {
        if (Program().acquisition.sampleCount <= 0) {
            platform::MessageBox("No data is captured for graph plotting!", "Kinematics Graph", platform::MB_OK);
            return;
        }
        const int answer = platform::MessageBox(
            "This will delete the data captured in channel 2 and channel 3! Do you want to save the data first?",
            "Save Data", platform::MB_YESNOCANCEL | platform::MB_ICONWARNING);
        if (answer == platform::IDCANCEL) return;
        if (answer == platform::IDYES) OnFileSaveAs();
    }
    // Repeats the check for the case where channels 2 and 3 are both free and the block above was
    // skipped.
    if (Program().acquisition.sampleCount <= 0) {
        platform::MessageBox("No data is captured for graph plotting!", "Kinematics Graph", platform::MB_OK);
        return;
    }
    // The mode has to be set before each pass, because the differentiation picks its channels from
    // it. Pass 1 runs first, then pass 2, and the mode stays at 2 so that the next use of the
    // command switches the graph off.
    Program().tools.kinematicsGraphMode = 1;
    if (!DifferentiateForKinematics()) {
        Program().tools.kinematicsGraphMode = 0;
        return;
    }
    Program().tools.kinematicsGraphMode = 2;
    DifferentiateForKinematics();
}

// The velocity step of the kinematics and energy graphs: the analysis' differentiation, which reads
// g_KinematicsGraphMode for its source and destination channels.
bool CFormTest::DifferentiateForKinematics() {
    OnDifferentiation();
    return true;
}
