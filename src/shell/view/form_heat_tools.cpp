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
#include "shell/dialogs/drop_counter_dialogs.h"
#include "shell/view/form_test.h"
#include "shell/dialogs/heat_dialogs.h"
#include "shell/dialogs/sensor_conversion_dialogs.h"
#include "shell/app/vantiro_doc.h"
#include "state/interaction_state.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/channel_calibration_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/painter_state.h"
#include "state/quick_settings_state.h"
#include "state/sensor_catalogue.h"
#include "state/tool_state.h"
#include "tools/cooling_energy.h"
#include "tools/drop_counter.h"
#include "tools/heat_tools.h"
#include "shell/app/program.h"

namespace {

// Sensor code that channel 2 is given before the conversion dialog of the resistance thermometer
// opens.
constexpr int kResistanceThermometer = 63;
// Catalogue entry that describes the computed slope in channel 3; DetermineEndpoint rewrites its
// name, unit and range at every run.
constexpr int kProcessedSensor = 655;
// Catalogue entries for channels 1, 2 and 3 in that order: potential, kinetic and total energy.
constexpr std::array<int, 3> kEnergySensors{658, 659, 660};

// The channel counts from 0. A code of 0 or one beyond the table gives kind 0, which matches none
// of the kinds the tools look for.
int SensorKindOfChannel(size_t channel) {
    const int code = Program().acquisition.channelSensor[channel];
    return code > 0 && code < kSensorCodeCount
               ? Program().channelCalibration.channelCalibration[static_cast<size_t>(code)].sensorType
               : 0;
}

// Milliseconds of the time unit of a duration index (ms, s, min).
double TimeUnitMs(int durationIndex) { return durationIndex <= 2 ? 1.0 : durationIndex <= 14 ? 1000.0 : 60000.0; }

// A channel's time span as the time base of the whole record (1000).
float RecordTimeBase(size_t channel) {
    // With a whole record of 2000 and a channel showing 500 of it, the result is 250, a quarter of
    // the record. A whole span of 0 would divide by zero and counts as the full 1000.
    return Program().display.timeBaseSteps[0] != 0
               ? static_cast<float>(1000.0 * Program().display.channelTimeSpan[channel] /
                                    Program().display.timeBaseSteps[0])
               : 1000.0f;
}

std::vector<double> PhysicalValues(std::span<const int16_t> codes, int row, int count) {
    // The count is cut to the buffer's length, and a negative one gives an empty list. The row
    // counts from 1, unlike the channel indices used elsewhere here.
    const int n = std::min(count, static_cast<int>(codes.size()));
    std::vector<double> values(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        values[static_cast<size_t>(i)] = RawToPhysical(Program().acquisition, codes[static_cast<size_t>(i)], row);
    return values;
}

}  // namespace

// --- Specific heat capacity ---

double CFormTest::ChannelMeanBetweenCursors(int row, float xa, float xb) {
    const CVantiroDoc* doc = GetDocument();
    // A missing document or a row outside 1 to 3 gives 0, which the caller cannot tell from a true
    // mean of 0.
    if (!doc || row < 1 || row > 3) return 0;
    const auto r = static_cast<size_t>(row - 1);
    const int n = GetDisplaySampleCount();
    const float start = Program().painters.channelStartSample[r];
    // Both plot columns become sample numbers by way of the row's own first shown sample and
    // channel 1's time base, held within the displayed samples.
    const int a = SampleAtPlotColumn(start, RecordTimeBase(0), Program().display.plotRect.width, xa,
                                     Program().display.plotRect.left, n);
    const int b = SampleAtPlotColumn(start, RecordTimeBase(0), Program().display.plotRect.width, xb,
                                     Program().display.plotRect.left, n);
    // The mean is taken in physical units, so the scales have to be current before the codes are
    // converted.
    UpdateChannelScales();
    return ChannelMeanBetween(Program().acquisition, doc->m_ChannelData[r], row, a, b);
}

void CFormTest::OnSpecificHeatCapacityCalculator() {
    Program().acquisition.usbInput = 0;
    Program().acquisition.importRuns = 0;
    Program().acquisition.loggerOscMode = 0;
    Program().painters.autoStatistics = 1;
    // The measurement points are stored as x1, y1, x2, y2: the even entries are columns for the
    // means and the time, the odd ones heights for the temperature.
    const float x1 = static_cast<float>(Program().painters.measurementPoints[0]),
                x2 = static_cast<float>(Program().painters.measurementPoints[2]);
    const int y1 = Program().painters.measurementPoints[1], y2 = Program().painters.measurementPoints[3];
    // The first of channels 1 to 3 with the wanted kind supplies the mean. Without such a channel
    // the result is 0, which the heater test below then treats like no current or no voltage.
    const auto meanOfKind = [&](int kind) {
        for (size_t k = 0; k < 3; ++k) {
            if (SensorKindOfChannel(k) == kind) return ChannelMeanBetweenCursors(static_cast<int>(k) + 1, x1, x2);
        }
        return 0.0;
    };
    // The sign is dropped, so a probe connected the other way round still counts as a heater.
    const double volts = std::abs(meanOfKind(1));
    const double amps = std::abs(meanOfKind(2));
    // Without a thermometer on channels 1 to 3 there is no temperature difference.
    m_HeatTool.heatTemperatureDifference = 0;
    for (size_t k = 0; k < 3; ++k) {
        // The first thermometer wins. Its difference comes from the two cursor heights and its own
        // scale per division, not from the samples, and the step is held to the table's entries 0
        // to 5.
        if (SensorKindOfChannel(k) != 3) continue;
        const double perDiv = Program().painters.channelAmpDivTable[k][static_cast<size_t>(
            std::clamp(Program().painters.channelAmpStep[k], 0, 5))];
        m_HeatTool.heatTemperatureDifference = TemperatureDifference(y1, y2, perDiv, Program().display.plotRect.height);
        break;
    }
    const double displayDt = TimeDifference(static_cast<int>(x1), static_cast<int>(x2),
                                            Program().display.channelTimeSpan[0], Program().display.plotRect.width);
    // The difference is first in the unit of the time base and here becomes seconds: 3 at index 16
    // is minutes and gives 180, while 250 at index 2 is milliseconds and gives 0.25.
    m_HeatTool.heatTimeDifference = displayDt * TimeUnitMs(Program().acquisition.timeBaseIndex) / 1000.0;

    // Both limits must be passed: 6 V with 1 A counts as a heater, 6 V with 0.1 A does not. In the
    // second case current and voltage are given as 0, so small offsets of the sensors do not enter
    // the calculation.
    const bool heater = volts > 2 && amps > 0.2;
    Cshc dialog(ToolParentWindow(), !heater);
    dialog.m_fDt = m_HeatTool.heatTimeDifference;
    dialog.m_fDtheta = m_HeatTool.heatTemperatureDifference;
    dialog.m_fCurrent = heater ? amps : 0;
    dialog.m_fVoltage = heater ? volts : 0;
    // The dialog is initialised by hand once its fields hold the measured values.
    dialog.OnInitDialog();
    dialog.ShowModal();
}

// --- Resistance thermometers ---

void CFormTest::OnResistanceThermometerCreator() {
    Cthermometer points(ToolParentWindow(), false);
    // Cancelling this first dialog leaves everything as it was. Its two results A and B become the
    // multiplier and the offset of the new sensor further down.
    if (points.ShowModal() != wxID_OK) return;
    // The code has to be in place before the slots are looked up, because the group and position
    // of channel 2 read below are to be those of this sensor.
    Program().acquisition.channelSensor[1] = kResistanceThermometer;
    ::LookUpChannelSensorSlots(Program());

    Csensortransformthermal convert(ToolParentWindow(), m_ThermometerCodes, m_SensorFiles);
    convert.m_strName = "Resistance Thermometer";
    convert.m_nGroup = m_ChannelChoice.channelGroupChoice[1];
    convert.m_nPosition = m_ChannelChoice.channelSlotChoice[1];
    // The literal is split because C is a hexadecimal digit: written together, the escape would
    // run on into the letter.
    convert.m_strUnit =
        "\xB0"
        "C";
    convert.m_nDecimals = 1;
    // The new sensor starts with the minimum and maximum of channel 1's sensor.
    const auto first = static_cast<size_t>(Program().acquisition.channelSensor[0]);
    convert.m_fMinimum = Program().sensors.sensorMin[first];
    convert.m_fMaximum = Program().sensors.sensorMax[first];
    convert.m_fMultiplier = points.m_fA;
    convert.m_fOffset = points.m_fB;
    const bool created = convert.ShowModal() == wxID_OK;
    // The vertical scales go back to the first step and the sliders to 0 whether or not the
    // conversion was confirmed.
    for (size_t c = 0; c < 3; ++c) {
        Program().display.channelAmpCode[c] = g_AmpDivSteps[0];
        Program().painters.channelAmpStep[c] = 0;
        Program().painters.channelSliderPos[c] = 0;
    }
    // The box's one-time reference check (channel 3's reading) counts as done after this set-up.
    Program().quickSettings.referenceCheckDone = 1;
    if (created) {
        // Channel 2 is pointed at the new sensor's place before the lists are reloaded. The loop
        // further down then turns group and position into codes, which works for the new sensor
        // only once the lists contain it.
        m_ChannelChoice.channelGroupChoice[1] = 1;
        m_ChannelChoice.channelSlotChoice[1] = convert.m_nNewPosition;
        // The wish to delete the sensor at exit is kept together with its code, as the dialog that
        // knows both ends with this method.
        m_TemporarySensorFlag = convert.m_nDeleteAtExit;
        m_TemporarySensorCode = convert.m_nNewCode;
        LoadSensorGroups(Program(), m_SensorFiles);
        LoadSensorList(Program(), m_SensorFiles, m_nSensorSet);
        Program().acquisition.channelSmoothing[0] = 0;
        Program().acquisition.channelSmoothing[1] = 1;
        Program().acquisition.channelSmoothing[2] = 0;
        Program().bufferCycle.channelReading.fill(0);
        for (size_t c = 0; c < 3; ++c) {
            // A group takes 300 slots, so group 1 with position 12 is slot 312. Position 0 or a
            // slot outside the table leaves the channel's sensor unchanged.
            const int slot = m_ChannelChoice.channelGroupChoice[c] * 300 + m_ChannelChoice.channelSlotChoice[c];
            if (slot >= 0 && slot < static_cast<int>(Program().sensors.sensorCodeBySlot.size()) &&
                m_ChannelChoice.channelSlotChoice[c] > 0) {
                Program().acquisition.channelSensor[c] = Program().sensors.sensorCodeBySlot[static_cast<size_t>(slot)];
            }
        }
        const int code = Program().acquisition.channelSensor[1];
        // Kind 3 is what the specific heat tool searches for, so the new sensor is recognised
        // there as a thermometer.
        if (code > 0 && code < kSensorCodeCount)
            Program().channelCalibration.channelCalibration[static_cast<size_t>(code)].sensorType = 3;
        Program().display.displayMode = DisplayMode::MultiScope;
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
    // The calculator is made once and kept. Later calls refresh its fields and bring the same
    // window to the front, so what it holds is not lost between uses.
    if (!m_pTempEmp) m_pTempEmp = new CTempEmp(ToolParentWindow());
    m_pTempEmp->TransferDataToWindow();
    m_pTempEmp->Show();
    m_pTempEmp->Raise();
}

// --- Cooling curves and the heat of neutralization ---

void CFormTest::OnCoolingCurveAlignment() {
    // Puts all three channels at the start of the record with one common span, then brings the
    // scale controls and the channel buttons into line with it.
    const auto resetTimeBase = [this](double span) {
        for (size_t c = 0; c < 3; ++c) {
            Program().painters.channelStartSample[c] = 0;
            Program().display.channelScrollPos[c] = 0;
            Program().display.channelTimeSpan[c] = static_cast<float>(span);
        }
        UpdateScaleControls();
        SyncChannelRadios();
    };
    // The command is a switch. Turning it off restores the full span only if turning it on had
    // changed it, so a span the user chose is not replaced.
    if (Program().tools.coolingAlignmentOn) {
        Program().tools.coolingAlignmentOn = 0;
        if (m_HeatTool.alignmentChangedTimeBase) resetTimeBase(Program().display.timeBaseSteps[0]);
        Program().painters.separateTimeBase = 0;
        Repaint();
        return;
    }
    // The flag is set in advance, and each of the three exits with a message clears it again; an
    // added exit has to do the same or the next call would only switch off.
    Program().tools.coolingAlignmentOn = 1;
    const CVantiroDoc* doc = GetDocument();
    const int channels =
        static_cast<int>(std::count_if(Program().acquisition.channelSensor.begin(),
                                       Program().acquisition.channelSensor.begin() + 3, [](int s) { return s != 0; }));
    // At least two of channels 1 to 3 need a sensor, since one curve is moved against another.
    if (!doc || channels < 2) {
        platform::MessageBox("Only 1 Channel is present, no alignment is possible!", "Vantiro", platform::MB_OK);
        Program().tools.coolingAlignmentOn = 0;
        return;
    }
    // Only a view that shows the whole record is switched to the next time base step. The flag
    // remembers this for the call that turns the alignment off.
    m_HeatTool.alignmentChangedTimeBase =
        Program().display.channelTimeSpan[0] == static_cast<float>(Program().display.timeBaseSteps[0]) ? 1 : 0;
    if (m_HeatTool.alignmentChangedTimeBase) resetTimeBase(Program().display.timeBaseSteps[1]);

    const auto unit = [](size_t c) {
        return Program().sensors.sensorUnit[static_cast<size_t>(Program().acquisition.channelSensor[c])];
    };
    std::pair<size_t, size_t> pair;
    // Curves can be compared only in the same unit. The pairs are tried in the order 1 and 2, 1
    // and 3, 2 and 3, and the first match is used even if all three agree.
    if (unit(0) == unit(1))
        pair = {0, 1};
    else if (unit(0) == unit(2))
        pair = {0, 2};
    else if (unit(1) == unit(2))
        pair = {1, 2};
    else {
        platform::MessageBox("No channels are similar for data alignment!", "Vantiro", platform::MB_OK);
        Program().tools.coolingAlignmentOn = 0;
        return;
    }
    const int n = GetDisplaySampleCount();
    // Two attempts are made: first the second channel of the pair is moved to meet the first, then
    // the roles are exchanged. The second attempt helps when the moving curve does not reach the
    // reference's starting value but the other way round works.
    for (auto [reference, moving] : {pair, std::pair{pair.second, pair.first}}) {
        UpdateChannelScales();
        const SampleBuffer& refCodes = doc->m_ChannelData[reference];
        // The reference value is the one at the left edge of its curve. A negative start is raised
        // to 0 before the conversion to an unsigned index, and a start past the end skips this
        // attempt.
        const auto at = static_cast<size_t>(std::max(0.0f, Program().painters.channelStartSample[reference]));
        if (at >= refCodes.size()) continue;
        const double value = RawToPhysical(Program().acquisition, refCodes[at], static_cast<int>(reference) + 1);
        const std::vector<double> values = PhysicalValues(doc->m_ChannelData[moving], static_cast<int>(moving) + 1, n);
        // If the reference starts at 80 and the moving curve passes 80 at sample 120, the result
        // is 120; a negative result means that it does not cross.
        const int crossing = FindAlignmentCrossing(value, values);
        if (crossing < 0) continue;
        // The samples stay as they are: only the first shown sample moves, so both curves begin at
        // the same value at the left edge.
        Program().painters.channelStartSample[moving] = static_cast<float>(crossing);
        Program().display.channelScrollPos[moving] =
            AlignmentScrollPosition(crossing, Program().display.positionBarRange, n, RecordTimeBase(0));
        // The position bar follows the active channel only. That channel is kept counting from 0,
        // while SyncPositionBar expects it from 1.
        if (Program().display.activeChannel == static_cast<int>(moving)) SyncPositionBar(static_cast<int>(moving) + 1);
        // The separate spans are filled from the current ones before the separate time base is
        // turned on, so the curves keep their widths.
        for (size_t c = 0; c < 3; ++c) Program().display.channelTimeSpanAlt[c] = Program().display.channelTimeSpan[c];
        Program().painters.separateTimeBase = 1;
        Repaint();
        return;
    }
    platform::MessageBox("No Alignment Done!", "Vantiro", platform::MB_OK);
    Program().tools.coolingAlignmentOn = 0;
}

void CFormTest::OnHeatOfNeutralizationGraphs() {
    const char* title = "Graphs for Heat of Neutralization";
    if (Program().acquisition.inputType != InputType::UsbLogger) {
        platform::MessageBox(
            "This function is for plotting the graphs for heat of neutralization, please make sure that you "
            "have captured the required data before using it.\n\nPlease refer to Session 8 of the Vantiro "
            "Chemistry Manual for more information.",
            title, platform::MB_OK | platform::MB_ICONINFORMATION);
        return;
    }
    // In the two XY views each call turns the heat lines on or off. In any other view they are
    // switched off and the user is told which views to choose. The same flag decides whether the
    // form keeps a double click to itself.
    if (Program().display.displayMode == DisplayMode::Channel1VsChannel2 ||
        Program().display.displayMode == DisplayMode::Channel2VsChannel1) {
        Program().interaction.mouseState.heatLinesOn = Program().interaction.mouseState.heatLinesOn ? 0 : 1;
        return;
    }
    Program().interaction.mouseState.heatLinesOn = 0;
    platform::MessageBox(
        "Please switch the Scope View to\n<View Channel 1 vs Channel 2> or\n<View Channel 2 vs Channel 1>\n"
        "before using this function.",
        title, platform::MB_OK | platform::MB_ICONINFORMATION);
}

// --- Energy graphs ---

void CFormTest::OnKineticPotentialEnergyGraphs() {
    const char* title = "Energy Graphs";
    const int kind = SensorKindOfChannel(0);
    // Only these two sensor kinds are accepted as motion sensors, and only in channel 1, because
    // the height and the velocity are both taken from there.
    if (kind != 13 && kind != 16) {
        platform::MessageBox("Motion Sensor must be selected in Channel 1 to use this tool.", title, platform::MB_OK);
        return;
    }
    if (Program().acquisition.sampleCount <= 0) {
        platform::MessageBox("No data is captured for graph plotting!", title, platform::MB_OK);
        return;
    }
    const int answer = platform::MessageBox("This will delete the data captured! Do you want to save the data first?",
                                            "Save Data", platform::MB_YESNOCANCEL | platform::MB_ICONWARNING);
    // Yes and No both go on and only Cancel stops, since the channels are overwritten with
    // energies in either case.
    if (answer == platform::IDCANCEL) return;
    if (answer == platform::IDYES) OnFileSaveAs();
    // The sample count is checked again, as the save dialog ran in between and the rest relies on
    // data being there.
    if (Program().acquisition.sampleCount <= 0) {
        platform::MessageBox("No data is captured for graph plotting!", title, platform::MB_OK);
        return;
    }
    CInputmass mass(ToolParentWindow());
    if (mass.ShowModal() != wxID_OK) return;
    Program().display.displayMode = DisplayMode::ThreeOverlap;
    // The mode is on only for the differentiation and is cleared before the result is tested, so a
    // failure does not leave it set.
    Program().tools.kinematicsGraphMode = 1;
    const bool velocity = DifferentiateForKinematics();
    Program().tools.kinematicsGraphMode = 0;
    if (!velocity) return;

    CVantiroDoc* doc = GetDocument();
    if (!doc) return;
    const double m = mass.m_fMass;
    // The factors are also passed on as text: a mass of 0.25 gives a kinetic factor of 0.125 and
    // the text "0.125".
    auto text = [](double value) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", value);
        return std::string(buffer);
    };
    // Kinetic energy m v^2 / 2 into channel 2, potential energy m g h into channel 1, their sum into
    // channel 3. The sum covers every sample, whatever part of the record is shown or selected.
    if (!SquareChannel(0, 2, 2)) return;
    // For a mass of 0.2 the squared velocity is multiplied by 0.1 and the height by 1.96. The
    // height in channel 1 is scaled in place, so anything that still needs the plain height must
    // run before that step. The sum comes last because it reads both finished channels.
    Program().acquisition.channelSensor[1] = kEnergySensors[1];
    if (!ApplyLinearTransformation(2, 2, 0.5 * m, 0, text(0.5 * m), "0.0")) return;
    Program().acquisition.channelSensor[0] = kEnergySensors[0];
    if (!ApplyLinearTransformation(1, 1, 9.8 * m, 0, text(9.8 * m), "0.0")) return;
    Program().acquisition.channelSensor[2] = kEnergySensors[2];
    if (!CombineWholeChannels(1, 2, 3, 0)) return;

    const int n = GetDisplaySampleCount();
    // The energies are taken out as physical values while the old ranges still hold. The codes
    // depend on the range, so reading them after the change below would give wrong energies.
    EnergyChannels energies{PhysicalValues(doc->m_ChannelData[0], 1, n), PhysicalValues(doc->m_ChannelData[1], 2, n),
                            PhysicalValues(doc->m_ChannelData[2], 3, n)};
    // All three lists are cut to the shortest, so that one index means the same moment in each.
    const size_t common = std::min({energies.potential.size(), energies.kinetic.size(), energies.total.size()});
    for (std::vector<double>* values : {&energies.potential, &energies.kinetic, &energies.total})
        values->resize(common);
    const std::array<const char*, 3> names{"Potential Energy", "Kinetic Energy", "Total Energy"};
    // The range holds every sample, not only those shown: the energies replace the recording for good,
    // and a value outside the range would be stored cut to it.
    const EnergyRange range = CommonEnergyRange(energies, 0, n);
    // The three sensors share one range, so equal heights on the plot mean equal energies and the
    // total can be compared with its parts by eye.
    for (size_t k = 0; k < 3; ++k) {
        const auto code = static_cast<size_t>(kEnergySensors[k]);
        Program().acquisition.channelSensor[k] = kEnergySensors[k];
        Program().sensors.sensorName[code] = names[k];
        Program().sensors.sensorUnit[code] = "Joules";
        Program().sensors.sensorMin[code] = range.min;
        Program().sensors.sensorMax[code] = range.max;
    }
    // The ranges have to be final before the scales are updated and the values encoded; a later
    // change would shift the stored energies.
    for (int row = 1; row <= 3; ++row) MakeChannelRangeSymmetric(row);
    for (size_t k = 0; k < 3; ++k) {
        Program().painters.channelSliderPos[k] = 0;
        Program().painters.channelAmpStep[k] = 0;
        Program().display.channelAmpCode[k] = g_AmpDivSteps[0];
    }
    UpdateChannelScales();
    const std::array<const std::vector<double>*, 3> columns{&energies.potential, &energies.kinetic, &energies.total};
    // The values are encoded again under the new range. The loop stops at the shorter of list and
    // buffer, so samples beyond the displayed ones are left alone.
    for (size_t k = 0; k < 3; ++k) {
        SampleBuffer& codes = doc->m_ChannelData[k];
        for (size_t i = 0; i < columns[k]->size() && i < codes.size(); ++i) {
            codes[i] = static_cast<int16_t>(ValueToSampleCode((*columns[k])[i], static_cast<int>(k) + 1));
        }
    }
    // The energy mode is set only once the channels hold energies, so an early return above does
    // not switch it on.
    Program().tools.energyGraphMode = 1;
    Program().display.displayMode = DisplayMode::ThreeOverlap;
    UpdateScaleControls();
    SyncChannelRadios();
    Repaint();
}

// --- Drop counter and titration endpoint ---

void CFormTest::RunDropCounterSetup(int channel) {
    if (channel < 1 || channel > 5) return;
    const auto c = static_cast<size_t>(channel - 1);
    // Codes 100 and 313 are the drop counters, the same two that OnDropCounterSetup counts. For
    // any other sensor the drop mode is switched off and its count cleared.
    if (Program().acquisition.channelSensor[c] != 100 && Program().acquisition.channelSensor[c] != 313) {
        Program().bufferCycle.dropCounterMode = 0;
        Program().bufferCycle.dropCount = 0;
        Program().bufferCycle.dropInProgress = 0;
        return;
    }
    Program().bufferCycle.dropCounterMode = 1;
    // The volume is kept as text across the rounds, so an entry survives an unsuccessful
    // calibration. A stored 25 appears as "25", and 0 as an empty field.
    std::string maxVolume = Program().acquisition.dropCounterSettings[0] != 0
                                ? std::to_string(static_cast<int>(Program().acquisition.dropCounterSettings[0]))
                                : "";
    // OK in the settings dialog asks for a calibration; any other answer accepts the settings as
    // they stand. A calibration that ends without OK returns to the settings dialog.
    for (;;) {
        CDipCountCalibrate settings(ToolParentWindow());
        settings.m_strMaxVolume = maxVolume;
        settings.m_fVolumePerDrop = Program().acquisition.dropCounterSettings[1];
        settings.TransferDataToWindow();
        const bool calibrate = settings.ShowModal() == wxID_OK;
        maxVolume = settings.m_strMaxVolume;
        Program().acquisition.dropCounterSettings[1] = settings.m_fVolumePerDrop;
        // The volume also becomes the top of the sensor's range. An empty text converts to 0.
        Program().sensors.sensorMax[static_cast<size_t>(Program().acquisition.channelSensor[c])] =
            std::atof(maxVolume.c_str());
        if (!m_QuickSettingsRun.dropCounterKeepSetup) {
            Program().display.displayMode = SingleChannelMode(channel);
            UpdateScaleControls();
            LoadQuickSettingsSection(30);
        }
        if (calibrate) {
            // A running capture is stopped first, so that the calibration begins with the scope
            // off, which is what its state 0 stands for in the loop below.
            if (CaptureRunning()) OnScopeOnOff();
            int state = 0;
            bool success = false;
            // The dialog is opened again after every start or stop and is told the new state. It
            // gets the address of the live drop count, and in state 2, after the stop, also the
            // count reached.
            for (;;) {
                CDipCountDoCal calibration(ToolParentWindow(), state, &Program().bufferCycle.dropCount,
                                           state == 2 ? Program().bufferCycle.dropCount : 0);
                const int result = calibration.ShowModal();
                if (result == wxID_OK) {
                    // The measured volume per drop replaces the one typed in the settings dialog.
                    Program().acquisition.dropCounterSettings[1] = calibration.m_fVolumePerDrop;
                    success = true;
                    break;
                }
                if (result != CDipCountDoCal::kStartStop) break;
                state = calibration.m_nState;
                // Start starts the scope, Stop stops it.
                if ((state == 1) != CaptureRunning()) OnScopeOnOff();
            }
            // The scope may still be running if the dialog was left between start and stop.
            if (CaptureRunning()) OnScopeOnOff();
            if (!success) continue;
        }
        // The volume is stored only when the set-up is finished and without its fraction, so
        // "25.7" becomes 25.
        Program().acquisition.dropCounterSettings[0] = std::trunc(std::atof(maxVolume.c_str()));
        if (!m_QuickSettingsRun.dropCounterKeepSetup) LoadQuickSettingsSection(30);
        OnClearAllData();
        return;
    }
}

void CFormTest::OnDropCounterSetup() {
    int counters = 0, first = 0;
    for (int k = 1; k <= 5; ++k) {
        const int code = Program().acquisition.channelSensor[static_cast<size_t>(k - 1)];
        if (code != 100 && code != 313) continue;
        // The count rises for every match, but only the first one sets the channel.
        if (counters++ == 0) first = k;
    }
    if (counters >= 2) {
        platform::MessageBox(" You have selected more than 1 Drop Counters.  \n Please reselect sensors.", "Vantiro",
                             platform::MB_OK);
        return;
    }
    // RunDropCounterSetup may switch to a single channel view; the mode from before is put back
    // afterwards. Without a drop counter nothing but the repaint happens.
    const int mode = Program().display.displayMode;
    if (first) RunDropCounterSetup(first);
    Program().display.displayMode = ToDisplayMode(mode);
    Repaint();
}

void CFormTest::OnEndpointDetermination() { DetermineEndpoint(Program().document.blockSamples, 5, 0); }

void CFormTest::DetermineEndpoint(int step, int halfWidth, int) {
    CVantiroDoc* doc = GetDocument();
    if (!doc) return;
    // Channel 3 becomes the computed sensor at once, because the conversions for row 3 further
    // down go by its entry.
    Program().acquisition.channelSensor[2] = kProcessedSensor;
    // The time between two samples: a rate of 50 gives 0.02. Manual sampling, or a rate that is
    // not positive, counts as 1 per sample.
    const double d = Program().document.manualSampling          ? 1.0
                     : Program().acquisition.acqSettings[9] > 0 ? 1.0 / Program().acquisition.acqSettings[9]
                                                                : 1.0;
    const int n = std::min(GetDisplaySampleCount(), static_cast<int>(doc->m_ChannelData[0].size()));
    // The captured samples sit at the end of the displayed ones: with 1000 displayed and 300
    // captured the slope starts at sample 700. More captured than displayed gives 0.
    const int first = std::clamp(n - Program().acquisition.sampleCount, 0, n);
    UpdateChannelScales();
    const std::vector<double> ph = PhysicalValues(doc->m_ChannelData[0], 1, n);
    const std::vector<double> slope = SlidingSlope(ph, first, step, halfWidth, d);

    // The entry is built from channel 1's sensor, so a source named pH gives "Differentiation( pH
    // )", with "/s" added to its unit and the same decimals.
    const auto source = static_cast<size_t>(Program().acquisition.channelSensor[0]);
    Program().sensors.sensorName[kProcessedSensor] = "Differentiation( " + Program().sensors.sensorName[source] + " )";
    Program().sensors.sensorUnit[kProcessedSensor] = Program().sensors.sensorUnit[source] + "/s";
    Program().sensors.sensorDecimals[kProcessedSensor] = Program().sensors.sensorDecimals[source];
    Program().channelCalibration.channelCalibration[kProcessedSensor].zeroable =
        Program().channelCalibration.channelCalibration[source].zeroable;
    // The range comes from the slope itself, is made symmetric and only then used for the scales.
    // All three steps must precede the encoding below, which depends on them.
    GetRecentRange(slope.data(), static_cast<int>(slope.size()), Program().sensors.sensorMin[kProcessedSensor],
                   Program().sensors.sensorMax[kProcessedSensor]);
    MakeChannelRangeSymmetric(3);
    UpdateChannelScales();

    // The selection's columns as samples of channel 1's time base.
    const float perPixel =
        Program().display.plotRect.width > 0
            ? RecordTimeBase(0) / 1000.0f * static_cast<float>(n) / static_cast<float>(Program().display.plotRect.width)
            : 0;
    // Without a selection the edges are those of the plot, so the whole visible part is taken.
    const int left = Program().interaction.mouseState.selectionSet ? Program().interaction.mouseState.selectionLeft
                                                                   : Program().display.plotRect.left;
    const int right = Program().interaction.mouseState.selectionSet
                          ? Program().interaction.mouseState.selectionRight
                          : Program().display.plotRect.left + Program().display.plotRect.width;
    // With 1000 samples over 500 columns at the full time base a column covers 2 samples, so an
    // edge 100 columns into the plot, with the display starting at sample 0, is sample 200.
    const int s0 = static_cast<int>(Program().painters.channelStartSample[0] +
                                    perPixel * static_cast<float>(left - Program().display.plotRect.left));
    const int s1 = static_cast<int>(Program().painters.channelStartSample[0] +
                                    perPixel * static_cast<float>(right - Program().display.plotRect.left));
    // The third argument tells whether less than the full plot width was chosen; the captured part
    // from first to n is passed along with it.
    const SampleSpan span = EndpointSpan(s0, s1, right - left < Program().display.plotRect.width, first, n);
    SampleBuffer& out = doc->m_ChannelData[2];
    // The whole buffer is written, so no remains of an earlier channel 3 stay outside the span.
    // The slope is read only inside it, which matters because the buffer can be longer than the
    // slope.
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        const bool inside = i >= span.s0 && i < span.s1;
        out[static_cast<size_t>(i)] =
            inside ? static_cast<int16_t>(ValueToSampleCode(slope[static_cast<size_t>(i)], 3)) : 0;
    }
    SaveCalcSettings();
    // The slope was encoded for a new range, so channel 3 starts again at the first scale step
    // with its slider at 0.
    Program().display.channelAmpCode[2] = g_AmpDivSteps[0];
    Program().painters.channelAmpStep[2] = 0;
    Program().painters.channelSliderPos[2] = 0;
    Program().painters.channelA = 2;
    Program().painters.channelB = 1;
    Program().display.displayMode = DisplayMode::TitrationXY;
    UpdateScaleControls();
    Repaint();
    // The scale is fitted last, when channel 3 holds the slope and the titration view is in place.
    OnBestYScaleForDataComparison();
}
