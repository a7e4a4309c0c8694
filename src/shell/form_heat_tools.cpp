// The view's heat, cooling, energy and titration tools.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <wx/toplevel.h>

#include "platform/message_box.h"
#include "sensors/channel_codes.h"
#include "sensors/sensor_files.h"
#include "shell/drop_counter_dialogs.h"
#include "shell/form_test.h"
#include "shell/heat_dialogs.h"
#include "shell/sensor_conversion_dialogs.h"
#include "shell/vantiro_doc.h"
#include "state/globals_mouse.h"
#include "state/acquisition_state.h"
#include "state/globals_acquisition.h"
#include "state/globals_buffer_cycle.h"
#include "state/globals_channel_calibration.h"
#include "state/globals_display.h"
#include "state/globals_document.h"
#include "state/globals_painters.h"
#include "state/globals_quick_settings.h"
#include "state/globals_sensors.h"
#include "state/globals_tools.h"
#include "tools/cooling_energy.h"
#include "tools/drop_counter.h"
#include "tools/heat_tools.h"

namespace {

constexpr int kResistanceThermometer = 63;
constexpr int kProcessedSensor = 655;
constexpr std::array<int, 3> kEnergySensors{658, 659, 660};

// The channel index counts from 0. A code outside the table gives kind 0, which matches none of
// the kinds the tools look for.
int SensorKindOfChannel(size_t channel) {
    const int code = g_ChannelSensor[channel];
    return code > 0 && code < kSensorCodeCount ? g_ChannelCalibration[static_cast<size_t>(code)].sensorType : 0;
}

// Milliseconds of the time unit of a duration index (ms, s, min).
double TimeUnitMs(int durationIndex) { return durationIndex <= 2 ? 1.0 : durationIndex <= 14 ? 1000.0 : 60000.0; }

// A channel's time span as the time base of the whole record (1000).
float RecordTimeBase(size_t channel) {
    // A channel showing half of g_TimeBaseSteps[0] gives 500, and one showing all of it gives
    // 1000. A zero step also gives 1000, which avoids the division.
    return g_TimeBaseSteps[0] != 0 ? static_cast<float>(1000.0 * g_ChannelTimeSpan[channel] / g_TimeBaseSteps[0])
                                   : 1000.0f;
}

// The result is as long as the shorter of count and the stored codes, and empty for a negative
// count, so callers must go by its size and not by the count they passed. The row counts from 1,
// unlike the channel indexes elsewhere in this file.
std::vector<double> PhysicalValues(const std::vector<int16_t>& codes, int row, int count) {
    const int n = std::min(count, static_cast<int>(codes.size()));
    std::vector<double> values(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) values[static_cast<size_t>(i)] = RawToPhysical(codes[static_cast<size_t>(i)], row);
    return values;
}

}  // namespace

// --- Specific heat capacity ---

double CFormTest::ChannelMeanBetweenCursors(int row, float xa, float xb) {
    // Cursor columns are turned into sample numbers before averaging: the start sample is the
    // row's own, the time base that of channel 1. A row outside 1 to 3, or no document, gives 0,
    // which a caller cannot tell from a true mean of 0.
    const CVantiroDoc* doc = GetDocument();
    if (!doc || row < 1 || row > 3) return 0;
    const auto r = static_cast<size_t>(row - 1);
    const int n = GetDisplaySampleCount();
    const float start = g_ChannelStartSample[r];
    const int a = SampleAtPlotColumn(start, RecordTimeBase(0), g_PlotRect.width, xa, g_PlotRect.left, n);
    const int b = SampleAtPlotColumn(start, RecordTimeBase(0), g_PlotRect.width, xb, g_PlotRect.left, n);
    UpdateChannelScales();
    return ChannelMeanBetween(doc->m_ChannelData[r], row, a, b);
}

void CFormTest::OnSpecificHeatCapacityCalculator() {
    g_LoggerFlags[14] = 0;
    g_LoggerFlags[13] = 0;
    g_LoggerOscMode = 0;
    g_AutoStatistics = 1;
    // The measurement points are stored as x, y, x, y, so the columns are entries 0 and 2 and the
    // heights entries 1 and 3.
    const float x1 = static_cast<float>(g_MeasurementPoints[0]), x2 = static_cast<float>(g_MeasurementPoints[2]);
    const int y1 = g_MeasurementPoints[1], y2 = g_MeasurementPoints[3];
    // The first channel of the wanted kind wins, and later ones of the same kind are ignored. If
    // no channel has it the mean is 0, which then fails the heater test below.
    const auto meanOfKind = [&](int kind) {
        for (size_t k = 0; k < 3; ++k) {
            if (SensorKindOfChannel(k) == kind) return ChannelMeanBetweenCursors(static_cast<int>(k) + 1, x1, x2);
        }
        return 0.0;
    };
    // Only the size matters for the heater, so readings from probes connected the other way round
    // count the same.
    const double volts = std::abs(meanOfKind(1));
    const double amps = std::abs(meanOfKind(2));
    // Without a thermometer on channels 1 to 3 there is no temperature difference.
    g_HeatTemperatureDifference = 0;
    for (size_t k = 0; k < 3; ++k) {
        if (SensorKindOfChannel(k) != 3) continue;
        // The step is held to 0 to 5 before it is used as an index into the channel's table.
        const double perDiv = g_ChannelAmpDivTable[k][static_cast<size_t>(std::clamp(g_ChannelAmpStep[k], 0, 5))];
        g_HeatTemperatureDifference = TemperatureDifference(y1, y2, perDiv, g_PlotRect.height);
        break;
    }
    const double displayDt =
        TimeDifference(static_cast<int>(x1), static_cast<int>(x2), g_ChannelTimeSpan[0], g_PlotRect.width);
    // The cursor distance comes in the unit of the time base index and is turned into seconds. At
    // index 1 (ms) 500 becomes 0.5, at index 5 (s) 12 stays 12, and at index 15 (min) 2 becomes
    // 120.
    g_HeatTimeDifference = displayDt * TimeUnitMs(g_TimeBaseIndex) / 1000.0;

    // Both limits must be passed. With 5 V but only 0.1 A there is no heater, and the dialog gets
    // 0 for both values, so a stray reading does not enter the calculation.
    const bool heater = volts > 2 && amps > 0.2;
    Cshc dialog(ToolParentWindow(), !heater);
    dialog.m_fDt = g_HeatTimeDifference;
    dialog.m_fDtheta = g_HeatTemperatureDifference;
    dialog.m_fCurrent = heater ? amps : 0;
    dialog.m_fVoltage = heater ? volts : 0;
    dialog.OnInitDialog();
    dialog.ShowModal();
}

// --- Resistance thermometers ---

void CFormTest::OnResistanceThermometerCreator() {
    Cthermometer points(ToolParentWindow(), false);
    if (points.ShowModal() != wxID_OK) return;
    // The sensor code is set before the slot lookup, because the group and position handed to the
    // conversion dialog below are read from the choices of channel 2.
    g_ChannelSensor[1] = kResistanceThermometer;
    ::LookUpChannelSensorSlots();

    Csensortransformthermal convert(ToolParentWindow());
    convert.m_strName = "Resistance Thermometer";
    convert.m_nGroup = g_ChannelGroupChoice[1];
    convert.m_nPosition = g_ChannelSlotChoice[1];
    // The literal is split because a hex escape takes in every hex digit that follows, and the C
    // would otherwise be read as part of the number.
    convert.m_strUnit =
        "\xB0"
        "C";
    convert.m_nDecimals = 1;
    const auto first = static_cast<size_t>(g_ChannelSensor[0]);
    convert.m_fMinimum = g_SensorMin[first];
    convert.m_fMaximum = g_SensorMax[first];
    convert.m_fMultiplier = points.m_fA;
    convert.m_fOffset = points.m_fB;
    const bool created = convert.ShowModal() == wxID_OK;
    // The scales of the three channels are reset even when the conversion was cancelled, as
    // channel 2 has its new sensor code by then.
    for (size_t c = 0; c < 3; ++c) {
        g_ChannelAmpCode[c] = g_AmpDivSteps[0];
        g_ChannelAmpStep[c] = 0;
        g_ChannelSliderPos[c] = 0;
    }
    // The box's one-time reference check (channel 3's reading) counts as done after this set-up.
    g_ReferenceCheckDone = 1;
    if (created) {
        g_ChannelGroupChoice[1] = 1;
        g_ChannelSlotChoice[1] = convert.m_nNewPosition;
        m_TemporarySensorFlag = convert.m_nDeleteAtExit;
        m_TemporarySensorCode = convert.m_nNewCode;
        // The groups and the list are reloaded before the loop below turns slots into sensor
        // codes, so that the new sensor's position can be found there.
        LoadSensorGroups();
        LoadSensorList(m_nSensorSet);
        g_ChannelSmoothing[0] = 0;
        g_ChannelSmoothing[1] = 1;
        g_ChannelSmoothing[2] = 0;
        g_ChannelReading.fill(0);
        for (size_t c = 0; c < 3; ++c) {
            // Each group takes 300 slots, so group 1 with position 7 is slot 307. A position of 0
            // or a slot outside the table leaves the channel's sensor code as it was.
            const int slot = g_ChannelGroupChoice[c] * 300 + g_ChannelSlotChoice[c];
            if (slot >= 0 && slot < static_cast<int>(g_SensorCodeBySlot.size()) && g_ChannelSlotChoice[c] > 0) {
                g_ChannelSensor[c] = g_SensorCodeBySlot[static_cast<size_t>(slot)];
            }
        }
        const int code = g_ChannelSensor[1];
        // Kind 3 is what OnSpecificHeatCapacityCalculator looks for as a thermometer, so the new
        // sensor can supply its temperature difference.
        if (code > 0 && code < kSensorCodeCount) g_ChannelCalibration[static_cast<size_t>(code)].sensorType = 3;
        g_DisplayMode = 30;
    }
    LoadQuickSettingsSection(30);
    // A cancelled conversion created nothing, and says nothing.
    if (created) {
        platform::MessageBox("The Resistance thermometer has been created in Channel 2.",
                             "Resistance-based Thermometer Creator", platform::MB_OK | platform::MB_ICONINFORMATION);
    }
    Repaint();
}

void CFormTest::OnResistanceToTemperatureCalculator() {
    // The window is made on first use and then kept, so later calls only refill it and bring it to
    // the front.
    if (!m_pTempEmp) m_pTempEmp = new CTempEmp(ToolParentWindow());
    m_pTempEmp->TransferDataToWindow();
    m_pTempEmp->Show();
    m_pTempEmp->Raise();
}

// --- Cooling curves and the heat of neutralization ---

void CFormTest::OnCoolingCurveAlignment() {
    // All three channels go back to sample 0 with one common span. The controls are updated
    // afterwards, since they have to show the new values.
    const auto resetTimeBase = [this](double span) {
        for (size_t c = 0; c < 3; ++c) {
            g_ChannelStartSample[c] = 0;
            g_ChannelScrollPos[c] = 0;
            g_ChannelTimeSpan[c] = static_cast<float>(span);
        }
        UpdateScaleControls(g_DisplayMode);
        SyncChannelRadios();
    };
    // The command is a switch, and a second call ends the alignment. The full time base is
    // restored only if the alignment itself shortened it; otherwise spans and start samples stay
    // as they are.
    if (g_CoolingAlignmentOn) {
        g_CoolingAlignmentOn = 0;
        if (g_AlignmentChangedTimeBase) resetTimeBase(g_TimeBaseSteps[0]);
        g_SeparateTimeBase = 0;
        Repaint();
        return;
    }
    // The switch goes on before the checks, so each way out without an alignment has to clear it
    // again. A new early return must do the same.
    g_CoolingAlignmentOn = 1;
    const CVantiroDoc* doc = GetDocument();
    const int channels = static_cast<int>(
        std::count_if(g_ChannelSensor.begin(), g_ChannelSensor.begin() + 3, [](int s) { return s != 0; }));
    if (!doc || channels < 2) {
        platform::MessageBox("Only 1 Channel is present, no alignment is possible!", "Vantiro", platform::MB_OK);
        g_CoolingAlignmentOn = 0;
        return;
    }
    // The exact comparison of floats holds because resetTimeBase stores the span through the same
    // cast. Only a full span is shortened, and the flag remembers it for the switching off.
    g_AlignmentChangedTimeBase = g_ChannelTimeSpan[0] == static_cast<float>(g_TimeBaseSteps[0]) ? 1 : 0;
    if (g_AlignmentChangedTimeBase) resetTimeBase(g_TimeBaseSteps[1]);

    // Channels are alike if their units are the same text. The first match in the order 1 and 2, 1
    // and 3, 2 and 3 is taken, so with three equal units channel 3 is left out.
    const auto unit = [](size_t c) { return g_SensorUnit[static_cast<size_t>(g_ChannelSensor[c])]; };
    std::pair<size_t, size_t> pair;
    if (unit(0) == unit(1))
        pair = {0, 1};
    else if (unit(0) == unit(2))
        pair = {0, 2};
    else if (unit(1) == unit(2))
        pair = {1, 2};
    else {
        platform::MessageBox("No channels are similar for data alignment!", "Vantiro", platform::MB_OK);
        g_CoolingAlignmentOn = 0;
        return;
    }
    const int n = GetDisplaySampleCount();
    // The pair is tried both ways round. For channels 1 and 3, the value at the start of channel 1
    // is first looked for in channel 3; if it never occurs there, the value at the start of
    // channel 3 is looked for in channel 1.
    for (auto [reference, moving] : {pair, std::pair{pair.second, pair.first}}) {
        UpdateChannelScales();
        const std::vector<int16_t>& refCodes = doc->m_ChannelData[reference];
        const auto at = static_cast<size_t>(std::max(0.0f, g_ChannelStartSample[reference]));
        // A start sample past the end of the record has no value to look for, so this way round is
        // skipped.
        if (at >= refCodes.size()) continue;
        const double value = RawToPhysical(refCodes[at], static_cast<int>(reference) + 1);
        const std::vector<double> values = PhysicalValues(doc->m_ChannelData[moving], static_cast<int>(moving) + 1, n);
        const int crossing = FindAlignmentCrossing(value, values);
        if (crossing < 0) continue;
        // The moving channel now starts at the sample where it crosses the reference value, which
        // makes both curves begin at the same height. The reference channel is not moved.
        g_ChannelStartSample[moving] = static_cast<float>(crossing);
        g_ChannelScrollPos[moving] = AlignmentScrollPosition(crossing, g_PositionBarRange, n, RecordTimeBase(0));
        if (g_ActiveChannel == static_cast<int>(moving)) SyncPositionBar(static_cast<int>(moving) + 1);
        for (size_t c = 0; c < 3; ++c) g_ChannelTimeSpanAlt[c] = g_ChannelTimeSpan[c];
        g_SeparateTimeBase = 1;
        Repaint();
        return;
    }
    platform::MessageBox("No Alignment Done!", "Vantiro", platform::MB_OK);
    g_CoolingAlignmentOn = 0;
}

void CFormTest::OnHeatOfNeutralizationGraphs() {
    const char* title = "Graphs for Heat of Neutralization";
    // The input type is checked before the display mode, so without suitable data the user is not
    // sent to change the view first.
    if (g_InputType != 30) {
        platform::MessageBox(
            "This function is for plotting the graphs for heat of neutralization, please make sure that you "
            "have captured the required data before using it.\n\nPlease refer to Session 8 of the Vantiro "
            "Chemistry Manual for more information.",
            title, platform::MB_OK | platform::MB_ICONINFORMATION);
        return;
    }
    // In either of the two channel-against-channel views the lines are switched over. In any other
    // view they are turned off and the user is told where they work.
    if (g_DisplayMode == 21 || g_DisplayMode == 22) {
        g_MouseState.heatLinesOn = g_MouseState.heatLinesOn ? 0 : 1;
        return;
    }
    g_MouseState.heatLinesOn = 0;
    platform::MessageBox(
        "Please switch the Scope View to\n<View Channel 1 vs Channel 2> or\n<View Channel 2 vs Channel 1>\n"
        "before using this function.",
        title, platform::MB_OK | platform::MB_ICONINFORMATION);
}

// --- Energy graphs ---

void CFormTest::OnKineticPotentialEnergyGraphs() {
    const char* title = "Energy Graphs";
    const int kind = SensorKindOfChannel(0);
    if (kind != 13 && kind != 16) {
        platform::MessageBox("Motion Sensor must be selected in Channel 1 to use this tool.", title, platform::MB_OK);
        return;
    }
    if (g_SampleCount <= 0) {
        platform::MessageBox("No data is captured for graph plotting!", title, platform::MB_OK);
        return;
    }
    const int answer = platform::MessageBox("This will delete the data captured! Do you want to save the data first?",
                                            "Save Data", platform::MB_YESNOCANCEL | platform::MB_ICONWARNING);
    if (answer == platform::IDCANCEL) return;
    if (answer == platform::IDYES) OnFileSaveAs();
    // The count is checked a second time because the save command has run in between.
    if (g_SampleCount <= 0) {
        platform::MessageBox("No data is captured for graph plotting!", title, platform::MB_OK);
        return;
    }
    CInputmass mass(ToolParentWindow());
    if (mass.ShowModal() != wxID_OK) return;
    g_DisplayMode = 11;
    // The flag is up only during the differentiation and is cleared before the result is tested,
    // so a failure cannot leave it set.
    g_KinematicsGraphMode = 1;
    const bool velocity = DifferentiateForKinematics();
    g_KinematicsGraphMode = 0;
    if (!velocity) return;

    CVantiroDoc* doc = GetDocument();
    if (!doc) return;
    const double m = mass.m_fMass;
    auto text = [](double value) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", value);
        return std::string(buffer);
    };
    // Kinetic energy m v^2 / 2 into channel 2, potential energy m g h into channel 1, their sum into
    // channel 3. The sum covers every sample, whatever part of the record is shown or selected.
    if (!SquareChannel(0, 2, 2)) return;
    g_ChannelSensor[1] = kEnergySensors[1];
    // The channel holds the squared velocity by now, so half the mass is the only factor left.
    // With a mass of 2 and a velocity of 3, 9 times 1 gives 9 joules.
    if (!ApplyLinearTransformation(2, 2, 0.5 * m, 0, text(0.5 * m), "0.0")) return;
    g_ChannelSensor[0] = kEnergySensors[0];
    // For a mass of 2 the factor is 19.6, so a height of 0.5 becomes 9.8 joules. This overwrites
    // the motion record in channel 1, so the velocity must have been derived from it before.
    if (!ApplyLinearTransformation(1, 1, 9.8 * m, 0, text(9.8 * m), "0.0")) return;
    g_ChannelSensor[2] = kEnergySensors[2];
    if (!CombineWholeChannels(1, 2, 3, 0)) return;

    const int n = GetDisplaySampleCount();
    // The energies are copied out as physical values before the sensor ranges change. A stored
    // code has a meaning only together with its range, and after the change the same codes would
    // stand for other values.
    EnergyChannels energies{PhysicalValues(doc->m_ChannelData[0], 1, n), PhysicalValues(doc->m_ChannelData[1], 2, n),
                            PhysicalValues(doc->m_ChannelData[2], 3, n)};
    // The columns are cut to the shortest, so that each index names a sample present in all three.
    const size_t common = std::min({energies.potential.size(), energies.kinetic.size(), energies.total.size()});
    for (std::vector<double>* values : {&energies.potential, &energies.kinetic, &energies.total})
        values->resize(common);
    const std::array<const char*, 3> names{"Potential Energy", "Kinetic Energy", "Total Energy"};
    // The range holds every sample, not only those shown: the energies replace the recording for good,
    // and a value outside the range would be stored cut to it.
    const EnergyRange range = CommonEnergyRange(energies, 0, n);
    // All three sensors get the same limits, so the curves can be compared by height on one scale.
    for (size_t k = 0; k < 3; ++k) {
        const auto code = static_cast<size_t>(kEnergySensors[k]);
        g_ChannelSensor[k] = kEnergySensors[k];
        g_SensorName[code] = names[k];
        g_SensorUnit[code] = "Joules";
        g_SensorMin[code] = range.min;
        g_SensorMax[code] = range.max;
    }
    for (int row = 1; row <= 3; ++row) MakeChannelRangeSymmetric(row);
    for (size_t k = 0; k < 3; ++k) {
        g_ChannelSliderPos[k] = 0;
        g_ChannelAmpStep[k] = 0;
        g_ChannelAmpCode[k] = g_AmpDivSteps[0];
    }
    // The scales must be worked out again after the new ranges and before the values are coded, or
    // the codes would be written for the old ranges.
    UpdateChannelScales();
    const std::array<const std::vector<double>*, 3> columns{&energies.potential, &energies.kinetic, &energies.total};
    for (size_t k = 0; k < 3; ++k) {
        std::vector<int16_t>& codes = doc->m_ChannelData[k];
        // Both lengths are checked. Codes beyond the common length keep what they held.
        for (size_t i = 0; i < columns[k]->size() && i < codes.size(); ++i) {
            codes[i] = static_cast<int16_t>(ValueToSampleCode((*columns[k])[i], static_cast<int>(k) + 1));
        }
    }
    g_EnergyGraphMode = 1;
    g_DisplayMode = 11;
    UpdateScaleControls(11);
    SyncChannelRadios();
    Repaint();
}

// --- Drop counter and titration endpoint ---

void CFormTest::RunDropCounterSetup(int channel) {
    if (channel < 1 || channel > 5) return;
    const auto c = static_cast<size_t>(channel - 1);
    // Codes 100 and 313 are the ones treated as drop counters, here and in OnDropCounterSetup;
    // both tests must change together. Any other sensor turns the mode off and clears the count.
    if (g_ChannelSensor[c] != 100 && g_ChannelSensor[c] != 313) {
        g_DropCounterMode = 0;
        g_DropCount = 0;
        g_DropInProgress = 0;
        return;
    }
    g_DropCounterMode = 1;
    // The volume travels as text between rounds of the dialog. A stored 0 is shown as an empty
    // field, and an empty field reads back as 0.
    std::string maxVolume =
        g_DropCounterSettings[0] != 0 ? std::to_string(static_cast<int>(g_DropCounterSettings[0])) : "";
    for (;;) {
        CDipCountCalibrate settings(ToolParentWindow());
        settings.m_strMaxVolume = maxVolume;
        settings.m_fVolumePerDrop = g_DropCounterSettings[1];
        settings.TransferDataToWindow();
        // OK asks for a calibration. Any other way of closing the dialog also keeps the values
        // entered and goes on to finish the set-up.
        const bool calibrate = settings.ShowModal() == wxID_OK;
        maxVolume = settings.m_strMaxVolume;
        g_DropCounterSettings[1] = settings.m_fVolumePerDrop;
        // The sensor's upper limit takes the volume as typed, while the setting stored at the end
        // is cut to a whole number: "25.7" gives a limit of 25.7 and a setting of 25.
        g_SensorMax[static_cast<size_t>(g_ChannelSensor[c])] = std::atof(maxVolume.c_str());
        if (!g_DropCounterKeepSetup) {
            g_DisplayMode = channel + 1;
            UpdateScaleControls(g_DisplayMode);
            LoadQuickSettingsSection(30);
        }
        if (calibrate) {
            // OnScopeOnOff is a switch, so it is called only after asking whether a capture runs.
            // The calibration begins in state 0, with the scope stopped.
            if (CaptureRunning()) OnScopeOnOff();
            int state = 0;
            bool success = false;
            for (;;) {
                // Each press of start or stop closes the dialog, and a new one is built in the
                // state the last one left. The drop count is handed over as a result only in state
                // 2, and is 0 otherwise.
                CDipCountDoCal calibration(ToolParentWindow(), state, &g_DropCount, state == 2 ? g_DropCount : 0);
                const int result = calibration.ShowModal();
                if (result == wxID_OK) {
                    g_DropCounterSettings[1] = calibration.m_fVolumePerDrop;
                    success = true;
                    break;
                }
                if (result != CDipCountDoCal::kStartStop) break;
                state = calibration.m_nState;
                // Start starts the scope, Stop stops it.
                if ((state == 1) != CaptureRunning()) OnScopeOnOff();
            }
            // The dialog can also be left in the middle of a run, so the scope is stopped here for
            // every way out of the loop. Without a success the settings dialog comes back with the
            // volume already typed.
            if (CaptureRunning()) OnScopeOnOff();
            if (!success) continue;
        }
        g_DropCounterSettings[0] = std::trunc(std::atof(maxVolume.c_str()));
        if (!g_DropCounterKeepSetup) LoadQuickSettingsSection(30);
        OnClearAllData();
        return;
    }
}

void CFormTest::OnDropCounterSetup() {
    int counters = 0, first = 0;
    for (int k = 1; k <= 5; ++k) {
        const int code = g_ChannelSensor[static_cast<size_t>(k - 1)];
        if (code != 100 && code != 313) continue;
        // The first counter found is remembered while the rest are only counted. Two or more are
        // refused, as the set-up serves one channel.
        if (counters++ == 0) first = k;
    }
    if (counters >= 2) {
        platform::MessageBox(" You have selected more than 1 Drop Counters.  \n Please reselect sensors.", "Vantiro",
                             platform::MB_OK);
        return;
    }
    // RunDropCounterSetup may change the display mode to show its channel, so the mode from before
    // is put back afterwards.
    const int mode = g_DisplayMode;
    if (first) RunDropCounterSetup(first);
    g_DisplayMode = mode;
    Repaint();
}

// The window reaches 5 to each side, and the third argument has no effect, as the parameter is
// unnamed.
void CFormTest::OnEndpointDetermination() { DetermineEndpoint(g_BlockSamples, 5, 0); }

void CFormTest::DetermineEndpoint(int step, int halfWidth, int) {
    CVantiroDoc* doc = GetDocument();
    if (!doc) return;
    g_ChannelSensor[2] = kProcessedSensor;
    // The spacing of samples is the inverse of the sampling rate: a rate of 50 gives 0.02. Manual
    // sampling or a rate of 0 uses 1, so the slope is then per sample.
    const double d = g_ManualSampling ? 1.0 : g_AcqSettings[9] > 0 ? 1.0 / g_AcqSettings[9] : 1.0;
    const int n = std::min(GetDisplaySampleCount(), static_cast<int>(doc->m_ChannelData[0].size()));
    // Recorded samples sit at the end of the display record. With 1000 shown and 300 taken, the
    // first real one is 700; the clamp keeps the index at 0 if more were taken than are shown.
    const int first = std::clamp(n - g_SampleCount, 0, n);
    UpdateChannelScales();
    const std::vector<double> ph = PhysicalValues(doc->m_ChannelData[0], 1, n);
    const std::vector<double> slope = SlidingSlope(ph, first, step, halfWidth, d);

    const auto source = static_cast<size_t>(g_ChannelSensor[0]);
    g_SensorName[kProcessedSensor] = "Differentiation( " + g_SensorName[source] + " )";
    g_SensorUnit[kProcessedSensor] = g_SensorUnit[source] + "/s";
    g_SensorDecimals[kProcessedSensor] = g_SensorDecimals[source];
    g_ChannelCalibration[kProcessedSensor].zeroable = g_ChannelCalibration[source].zeroable;
    GetRecentRange(slope.data(), static_cast<int>(slope.size()), g_SensorMin[kProcessedSensor],
                   g_SensorMax[kProcessedSensor]);
    // The slope's limits go into the sensor first, then the range is made symmetric and the scales
    // follow. ValueToSampleCode for channel 3 below depends on this order.
    MakeChannelRangeSymmetric(3);
    UpdateChannelScales();

    // The selection's columns as samples of channel 1's time base.
    const float perPixel = g_PlotRect.width > 0 ? RecordTimeBase(0) / 1000.0f * static_cast<float>(n) /
                                                      static_cast<float>(g_PlotRect.width)
                                                : 0;
    const int left = g_MouseState.selectionSet ? g_MouseState.selectionLeft : g_PlotRect.left;
    const int right = g_MouseState.selectionSet ? g_MouseState.selectionRight : g_PlotRect.left + g_PlotRect.width;
    // With 1000 samples at full span on a plot 500 wide, a pixel covers 2 samples, so an edge 50
    // pixels in lies 100 samples after the start. Without a selection the edges are those of the
    // plot.
    const int s0 = static_cast<int>(g_ChannelStartSample[0] + perPixel * static_cast<float>(left - g_PlotRect.left));
    const int s1 = static_cast<int>(g_ChannelStartSample[0] + perPixel * static_cast<float>(right - g_PlotRect.left));
    const SampleSpan span = EndpointSpan(s0, s1, right - left < g_PlotRect.width, first, n);
    std::vector<int16_t>& out = doc->m_ChannelData[2];
    // The whole of channel 3 is rewritten: samples outside the span become code 0, so nothing of
    // its earlier content is left. The span must stay within the slope's length, as the index is
    // not checked again.
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        const bool inside = i >= span.s0 && i < span.s1;
        out[static_cast<size_t>(i)] =
            inside ? static_cast<int16_t>(ValueToSampleCode(slope[static_cast<size_t>(i)], 3)) : 0;
    }
    SaveCalcSettings();
    g_ChannelAmpCode[2] = g_AmpDivSteps[0];
    g_ChannelAmpStep[2] = 0;
    g_ChannelSliderPos[2] = 0;
    g_ChannelA = 2;
    g_ChannelB = 1;
    g_DisplayMode = 67;
    UpdateScaleControls(67);
    Repaint();
    // The best scale is fitted last, once channel 3 is filled, its amplitude settings are reset
    // and the display mode is in place.
    OnBestYScaleForDataComparison();
}
