// The view's photogate tools: the capture loop of "Velocity && Acceleration Experiments", the velocity
// experiment panel and its plot, and the two kinematics graphs.
#include <algorithm>
#include <cstring>
#include <wx/toplevel.h>

#include "acquisition/logger_frames.h"
#include "platform/message_box.h"
#include "sensors/channel_codes.h"
#include "shell/form_test.h"
#include "shell/photogate_dialogs.h"
#include "shell/scope_switch_rules.h"
#include "shell/vantiro_doc.h"
#include "shell/view_logger_wiring.h"
#include "state/acquisition_state.h"
#include "state/globals_acquisition.h"
#include "state/globals_buffer_cycle.h"
#include "state/globals_channel_calibration.h"
#include "state/globals_display.h"
#include "state/globals_document.h"
#include "state/globals_logger_control.h"
#include "state/globals_painters.h"
#include "state/globals_sensors.h"
#include "state/globals_tools.h"
#include "tools/photogate.h"

namespace {

constexpr int kVelocitySensor = 648;
constexpr int kDistanceSensor = 649;

// Channels are numbered from 1, so channel 2 reads m_ChannelData[1]. A missing document or a
// channel outside 1 to 5 gives an empty span. The span does not own the samples: it must not
// outlive a resize of the document's buffer.
std::span<const int16_t> Codes(const CVantiroDoc* doc, int channel) {
    if (!doc || channel < 1 || channel > 5) return {};
    return doc->m_ChannelData[static_cast<size_t>(channel - 1)];
}

// The code indexes the five sensor tables without a check, so callers have to pass one that lies
// inside them.
void NameSensor(int code, const std::string& name, const std::string& unit, int decimals, double min, double max) {
    const auto c = static_cast<size_t>(code);
    g_SensorName[c] = name;
    g_SensorUnit[c] = unit;
    g_SensorDecimals[c] = decimals;
    g_SensorMin[c] = min;
    g_SensorMax[c] = max;
}

}  // namespace

wxWindow* CFormTest::ToolParentWindow() const {
    // The tools' windows belong to the main window, so that closing it ends the program.
    return m_pForm ? wxGetTopLevelParent(m_pForm) : nullptr;
}

// The leading :: reaches the free function, which this member of the same name would otherwise
// hide. The edges live in g_PhotogateEdges, which EvaluatePhotogateCapture and
// ComputePhotogateVelocities pass on as well.
void CFormTest::FindPhotogateEdges(std::span<const int16_t> codes, int& count, int channel) {
    ::FindPhotogateEdges(codes, GetDisplaySampleCount(), count, channel, g_PhotogateEdges);
}

// Leaves its verdict in g_PhotogateResult, which OnVelocityAccelerationExperiments hands to its
// dialog and then sets to zero. Channel 2 in Codes and g_ChannelSensor[1] are the same channel,
// counted from 1 and from 0.
void CFormTest::EvaluatePhotogateCapture() {
    const CVantiroDoc* doc = GetDocument();
    g_PhotogateResult =
        ::EvaluatePhotogateCapture(Codes(doc, 1), Codes(doc, 2), g_ChannelSensor[1] == kPhotogateSensorCode,
                                   GetDisplaySampleCount(), g_PhotogateGateCount, g_PhotogateEdges);
}

// Puts the photogate sensors into the program's settings and into the logger link, which have to
// agree. With one gate, channel 1 gets the photogate code and sensorCode is ignored. With any
// other count, channels 1 and 2 both get sensorCode.
void CFormTest::ApplyPhotogateLoggerSetup(int gates, int sensorCode) {
    const std::array<int, 5> sensors = gates == 1 ? std::array<int, 5>{kPhotogateSensorCode, 0, 0, 0, 0}
                                                  : std::array<int, 5>{sensorCode, sensorCode, 0, 0, 0};
    std::copy(sensors.begin(), sensors.end(), g_ChannelSensor.begin());
    // Slot 10 holds the rate index and slot 9 the rate looked up from it for this logger variant,
    // so the two are set together. ComputePhotogateMotion later reads slot 9.
    const int rateIndex = gates == 1 ? 7 : 4;
    g_AcqSettings[10] = rateIndex;
    g_AcqSettings[9] = GetLoggerSampleRate(g_LoggerVariant, rateIndex);
    // Slots 1 to 5 are the channels' on flags, one ahead of the array's index: two gates give 1,
    // 1, 0, 0, 0.
    for (int k = 1; k <= 5; ++k)
        g_AcqSettings[static_cast<size_t>(k)] = sensors[static_cast<size_t>(k - 1)] != 0 ? 1 : 0;
    g_LoggerFlags[14] = 1;

    LoggerChannelTableInput input;
    input.sensorCodes = sensors;
    const LoggerChannelTable record =
        BuildLoggerChannelTable(input, [this](int code) { return SensorIdToGroupCode(code); });
    LoggerLinkState& link = m_Link.m_LinkState;
    link.m_ChannelSetup.channelMask.store(record.mask, std::memory_order_release);
    for (size_t c = 0; c < record.loggerCodes.size(); ++c) {
        link.m_ChannelSetup.codes[c].store(record.loggerCodes[c], std::memory_order_release);
        link.m_ChannelEnabled[c].store(record.enabled[c], std::memory_order_release);
        // The link keeps sensor codes for the first four channels, and a channel that is not
        // enabled is stored as 0.
        if (c < 4) link.m_ChannelSensorCode[c].store(record.enabled[c] ? sensors[c] : 0);
    }
    // The copy is as long as the view's own array, which therefore must not hold more than the
    // five codes set up here.
    std::copy_n(sensors.begin(), m_ChannelSensorCode.size(), m_ChannelSensorCode.begin());
    m_ActiveChannelCount = record.activeCount;
    m_LastLoggerChannel = record.lastChannel;
    // Stored after the mask, codes and flags with release order, so a thread that reads this count
    // with acquire order also sees those earlier stores.
    link.m_ActiveChannelCount.store(record.activeCount, std::memory_order_release);
    ::LookUpChannelSensorSlots();
}

// The two-gate set-up. It sets display mode 1 before the scale controls are updated from it, and
// leaves the manual sampling that LoadPhotogateResults turns on.
void CFormTest::SetupPhotogateChannels(int sensorCode) {
    ApplyPhotogateLoggerSetup(2, sensorCode);
    g_DisplayMode = 1;
    g_ManualSampling = 0;
    UpdateScaleControls(g_DisplayMode);
    LoadQuickSettingsSection(30);
}

// One round of the capture loop: show the last run's result, then start the next capture on OK.
// Cancel ends the loop by clearing g_PhotogateCheck.
void CFormTest::OnVelocityAccelerationExperiments() {
    // OnScopeOnOff is a toggle, so a running capture is stopped here; otherwise the call at the
    // end would stop it instead of starting a new one.
    if (CaptureRunning()) OnScopeOnOff();
    // std::find returns the end of the searched range when nothing matches, so the one-gate set-up
    // is applied when none of channels 1 to 3 has a photogate.
    if (std::find(g_ChannelSensor.begin(), g_ChannelSensor.begin() + 3, kPhotogateSensorCode) ==
        g_ChannelSensor.begin() + 3) {
        ApplyPhotogateLoggerSetup(1, kPhotogateSensorCode);
        // Index, duration and buffers move to entry 2 together. The dialog below looks its
        // duration up through g_TimeBaseIndex.
        g_TimeBaseIndex = 2;
        g_MonitorDuration = kMonitorDurations[2];
        AllocateAcquisitionBuffers(MaxDurationIndex(g_InputType), 2);
        g_SampleCount = 0;
        g_ChannelStartSample.fill(0);
        g_ChannelTimeSpan.fill(static_cast<float>(g_TimeBaseSteps[0]));
        g_ChannelTimeSpanAlt.fill(static_cast<float>(g_TimeBaseSteps[0]));
        g_DisplayMode = 2;
        UpdateScaleControls(2);
        LoadQuickSettingsSection(30);
        Repaint();
    }

    CDlgPhotogate dialog(ToolParentWindow());
    dialog.m_fLength = g_PhotogateLength;
    dialog.m_nGateCount = g_PhotogateGateCount;
    dialog.m_nNewRun = g_PhotogateResult;
    dialog.m_nDuration = kMonitorDurations[static_cast<size_t>(std::clamp(g_TimeBaseIndex, 0, kDurationCount - 1))];
    dialog.m_nSampleCount = GetDisplaySampleCount();
    dialog.m_Edges = g_PhotogateEdges;
    // The result is used up once the dialog has it, so opening the dialog again without a new run
    // passes 0.
    g_PhotogateResult = 0;
    dialog.OnInitDialog();
    // Cancel returns before the length and gate count are taken over, so both keep their former
    // values.
    if (dialog.ShowModal() != wxID_OK) {
        g_PhotogateCheck = 0;
        return;
    }
    g_PhotogateCheck = 1;
    g_PhotogateLength = dialog.m_fLength;
    // With the same number of gates the sensors are already set up, so clearing the old data and
    // starting again is enough.
    if (dialog.m_nGateCount == g_PhotogateGateCount) {
        OnClearAllData();
        OnScopeOnOff();
        return;
    }
    g_PhotogateGateCount = dialog.m_nGateCount;
    if (g_PhotogateGateCount == 1) {
        ApplyPhotogateLoggerSetup(1, kPhotogateSensorCode);
        g_DisplayMode = 2;
    } else {
        // This sets display mode 1, against 2 for one gate, and the calls after the branch read
        // whichever was set.
        SetupPhotogateChannels(kPhotogateSensorCode);
    }
    UpdateScaleControls(g_DisplayMode);
    LoadQuickSettingsSection(30);
    Repaint();
    OnScopeOnOff();
}

// The panel is shown without ShowModal, so this returns at once and the view stays usable beside
// it. Raise brings the panel to the front if another window covers it.
void CFormTest::OnVelocityExperiment() {
    CPhotogateParam* panel = CPhotogateParam::Open(ToolParentWindow(), *this);
    panel->OnShiftMode();
    panel->Show();
    panel->Raise();
}

PhotogateTimes CFormTest::ComputePhotogateVelocities() {
    const CVantiroDoc* doc = GetDocument();
    return ::ComputePhotogateVelocities(Codes(doc, 1), g_ChannelSensor[0] == kPhotogateSensorCode, Codes(doc, 2),
                                        g_ChannelSensor[1] == kPhotogateSensorCode, GetDisplaySampleCount(),
                                        g_MonitorDuration, g_PhotogateEdges);
}

// Turns the saved velocity table into a plot on three channels: read the rows, set up the sensors,
// fit the ranges, then encode the values as samples. Without a document nothing changes; an
// unreadable table leaves just the two plot switches turned on.
void CFormTest::LoadPhotogateResults() {
    CVantiroDoc* doc = GetDocument();
    if (!doc) return;
    g_PlotWithPoints = 1;
    g_PlotWithLines = 1;
    std::string text;
    if (!ReadToolTable(ToolTablePath("zt_id_77.tmp"), text)) return;
    // Loaded before the channel settings below, so that those have the last word.
    LoadQuickSettingsSection(30);
    const std::vector<VelocityRow> rows = ParseVelocityTable(text);

    g_InputType = 30;
    g_ManualSampling = 1;
    // Codes 651 to 653 are also the ones the Preference dialog gives to own data, so each use
    // overwrites the names and units of the other.
    const std::array<std::pair<int, const char*>, 3> sensors{{{651, "Delta X"}, {652, "V"}, {653, "Non Selected"}}};
    const std::array<const char*, 3> units{"m", "s", "V"};
    for (size_t k = 0; k < 3; ++k) {
        g_ChannelSensor[k] = sensors[k].first;
        const auto code = static_cast<size_t>(sensors[k].first);
        g_SensorName[code] = sensors[k].second;
        g_SensorUnit[code] = units[k];
        g_SensorDecimals[code] = 4;
        g_ChannelCalibration[code].zeroable = 0;
    }
    // Three channels hold the graph, whatever set the set-up left allocated: every reader of the count
    // stays within the buffers' own sizes.
    g_ChannelCount = 3;
    // The smallest of the three buffers sets the limit, as the loop below writes the same number
    // of values to each: sizes 100, 80 and 100 give 80.
    size_t capacity = doc->m_ChannelData[0].size();
    for (size_t k = 1; k < 3; ++k) capacity = std::min(capacity, doc->m_ChannelData[k].size());
    const VelocityPlot plot = VelocityPlotOf(rows, capacity);
    const std::array<std::vector<double>, 3> values{plot.deltaX, plot.time,
                                                    std::vector<double>(plot.deltaX.size(), 0.0)};
    const size_t count = plot.deltaX.size();
    // Without rows the readings, counts and samples stay as they are, and back() is not called on
    // an empty vector.
    if (count > 0) {
        for (size_t k = 0; k < 3; ++k) g_ChannelReading[k] = values[k].back();
        g_ManualPointCount = static_cast<int>(count);
        g_SampleCount = static_cast<int>(count);
        for (size_t k = 0; k < 3; ++k) {
            const auto code = static_cast<size_t>(g_ChannelSensor[k]);
            // The order matters: ranges first, then the scales, then the sample codes.
            // ValueToSampleCode receives just a value and a channel number, so the scale must be
            // in place by then.
            GetRecentRange(values[k].data(), static_cast<int>(count), g_SensorMin[code], g_SensorMax[code]);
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
    g_DisplayMode = 21;
    UpdateScaleControls(21);
    Repaint();
    if (plot.dropped > 0) {
        platform::MessageBox("The table holds more rows than the channels can plot: the last " +
                                 std::to_string(plot.dropped) + " rows are not shown.",
                             "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
    }
}

// Switches the photogate graph on or off. Switching off changes the flag alone; sensors, names and
// display mode stay.
void CFormTest::OnKinematicsGraphPhotogate() {
    if (g_ChannelSensor[0] != kPhotogateSensorCode) {
        platform::MessageBox("Photogate must be selected in Channel 1 to use this tool.", "Kinematics Graph",
                             platform::MB_OK);
        return;
    }
    g_PhotogateTiming = g_PhotogateTiming ? 0 : 1;
    if (!g_PhotogateTiming) return;
    CDlgPicketFenceSpacing spacing(ToolParentWindow());
    // Cancelling the spacing dialog keeps the previous spacing, and the graph is still set up.
    if (spacing.ShowModal() == wxID_OK) g_PhotogateSpacing = spacing.m_fSpacing;
    g_ChannelSensor[1] = kDistanceSensor;
    // The range covers 200 spacings, so a spacing of 0.05 gives 0 to 10 m. It has to follow the
    // dialog that sets the spacing. Passing the sensor's own decimals back leaves them unchanged.
    NameSensor(kDistanceSensor, "Distance", "m", g_SensorDecimals[kDistanceSensor], 0, 200 * g_PhotogateSpacing);
    g_ChannelSensor[2] = kVelocitySensor;
    NameSensor(kVelocitySensor, "Velocity", "m/s", g_SensorDecimals[kVelocitySensor], 0, 10);
    g_DisplayMode = 12;
    for (size_t c = 0; c < 5; ++c) {
        g_ChannelSliderPos[c] = 0;
        g_ChannelAmpStep[c] = 0;
        g_ChannelAmpCode[c] = g_AmpDivSteps[0];
        g_ChannelStartSample[c] = 0;
        g_ChannelTimeSpan[c] = static_cast<float>(g_TimeBaseSteps[0]);
        g_ChannelTimeSpanAlt[c] = static_cast<float>(g_TimeBaseSteps[0]);
    }
    LoadQuickSettingsSection(30);
    ClearAllData();
    RefreshGeneratorControls(1);
    Repaint();
}

// The buffers go in channel order, matching OnKinematicsGraphPhotogate: photogate, distance,
// velocity.
void CFormTest::ComputePhotogateMotion() {
    CVantiroDoc* doc = GetDocument();
    if (!doc) return;
    ::ComputePhotogateMotion(doc->m_ChannelData[0], doc->m_ChannelData[1], doc->m_ChannelData[2],
                             GetDisplaySampleCount(), g_BlockSamples, g_PhotogateSpacing, g_AcqSettings[9],
                             g_PhotogateMotion);
}

// A second call switches the graph off, together with the energy graph, and returns to display
// mode 2.
void CFormTest::OnKinematicsGraphMotionSensor() {
    if (g_KinematicsGraphMode != 0) {
        g_KinematicsGraphMode = 0;
        g_EnergyGraphMode = 0;
        g_DisplayMode = 2;
        Repaint();
        return;
    }
    const int kind = g_ChannelCalibration[static_cast<size_t>(g_ChannelSensor[0])].sensorType;
    if (kind != 13 && kind != 16) {
        platform::MessageBox("Motion Sensor must be selected in Channel 1 to use this tool.", "Kinematics Graph",
                             platform::MB_OK);
        return;
    }
    // Channels 2 and 3 are about to be overwritten. An empty capture is turned away first, so the
    // user is not asked about saving nothing. No goes on without saving and Cancel stops.
    if (g_ChannelSensor[1] != 0 || g_ChannelSensor[2] != 0) {
        if (g_SampleCount <= 0) {
            platform::MessageBox("No data is captured for graph plotting!", "Kinematics Graph", platform::MB_OK);
            return;
        }
        const int answer = platform::MessageBox(
            "This will delete the data captured in channel 2 and channel 3! Do you want to save the data first?",
            "Save Data", platform::MB_YESNOCANCEL | platform::MB_ICONWARNING);
        if (answer == platform::IDCANCEL) return;
        if (answer == platform::IDYES) OnFileSaveAs();
    }
    if (g_SampleCount <= 0) {
        platform::MessageBox("No data is captured for graph plotting!", "Kinematics Graph", platform::MB_OK);
        return;
    }
    // The mode selects the source and destination channels, so it is set before each of the two
    // differentiation passes: first 1, then 2.
    g_KinematicsGraphMode = 1;
    if (!DifferentiateForKinematics()) {
        g_KinematicsGraphMode = 0;
        return;
    }
    g_KinematicsGraphMode = 2;
    DifferentiateForKinematics();
}

// The velocity step of the kinematics and energy graphs: the analysis' differentiation, which reads
// g_KinematicsGraphMode for its source and destination channels.
bool CFormTest::DifferentiateForKinematics() {
    OnDifferentiation();
    return true;
}
