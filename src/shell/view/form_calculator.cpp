// The view's calculator commands: the function calculator, the desktop's calculator, and the views
// that show the processed channels alone or as channel A and B.
#include <wx/frame.h>

#include "platform/calculator_program.h"
#include "platform/message_box.h"
#include "shell/dialogs/calc_dialog.h"
#include "shell/dialogs/channel_pair_dialog.h"
#include "shell/view/form_test.h"
#include "shell/app/vantiro_doc.h"
#include "state/interaction_state.h"
#include "state/acquisition_state.h"
#include "state/channel_calibration_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "shell/app/program.h"

namespace {

// Computes CH4 to CH6 from the measured channels and puts them on view. OnFunctionCalculator
// copies the settings of CH1 to CH3 into the dialog's evaluator, takes the results back after OK,
// saves the archive and picks a view. ShowProcessedChannel and ShowChannelPair do the shared work
// of the view commands and reload a saved archive before they change the display. The evaluator
// numbers channels from 1 while the program's arrays start at 0, hence the many k - 1 indexes.
constexpr int kFirstCalcSensor = 661;  // the pseudo-sensors of CH4, CH5, CH6

// Clamps the code so that a negative or too large one reads the first or last table entry instead
// of memory outside the table.
size_t SensorEntry(int code) { return static_cast<size_t>(std::clamp(code, 0, kSensorCodeCount - 1)); }

}  // namespace

void CFormTest::OnFunctionCalculator() {
    CVantiroDoc* doc = GetDocument();
    if (!doc || doc->m_CaptureRunning) return;
    CDlgCalcData dialog(doc, GetFrame());
    for (size_t k = 0; k < 3; ++k) dialog.m_equationCH[k] = m_Calculator.calcEquations[k];
    // A reference into the dialog: the values set here are the ones it calculates with, and the
    // results are read from the same object after it closes.
    CalcEvaluator& calc = dialog.m_calc;
    calc.manualSampling = Program().document.manualSampling;
    calc.sampleRate = Program().document.samplingRateF;
    dialog.m_channelCount = Program().document.channelCount;
    calc.sampleCount = GetDisplaySampleCount();
    calc.samplesPerBlock = Program().document.blockSamples;
    for (size_t k = 1; k <= 3; ++k) {
        const int code = Program().acquisition.channelSensor[k - 1];
        calc.smoothing[k] = Program().acquisition.channelSmoothing[k - 1];
        // The code is passed on as it stands; only the table lookups below use the clamped index.
        calc.sensorCode[k] = code;
        calc.sensorKind[k] = Program().channelCalibration.channelCalibration[SensorEntry(code)].sensorType;
        calc.rangeMin[k] = Program().sensors.sensorMin[SensorEntry(code)];
        calc.rangeMax[k] = Program().sensors.sensorMax[SensorEntry(code)];
        calc.scale[k] = Program().acquisition.channelScale[k - 1];
        calc.offset[k] = Program().acquisition.channelOffset[k - 1];
    }
    if (dialog.ShowModal() != wxID_OK) return;

    m_Calculator.calculatorOn = 1;
    for (size_t k = 0; k < 3; ++k) m_Calculator.calcEquations[k] = dialog.m_equationCH[k];
    // Scale and offset are copied for the three processed channels even where no result was made;
    // the loop after this one handles only finished results.
    for (size_t k = 4; k <= 6; ++k) {
        Program().acquisition.channelScale[k - 1] = calc.scale[k];
        Program().acquisition.channelOffset[k - 1] = calc.offset[k];
    }
    for (size_t k = 4; k <= 6; ++k) {
        // A channel without a new result keeps its sensor, range and amplitude step.
        if (!calc.resultDone[k - 4]) continue;
        // Channel 4 gets 661, channel 5 gets 662 and channel 6 gets 663.
        const int code = kFirstCalcSensor + static_cast<int>(k) - 4;
        Program().acquisition.channelSensor[k - 1] = code;
        Program().sensors.sensorUnit[static_cast<size_t>(code)] = "Unit";
        Program().painters.channelSliderPos[k - 1] = 0;
        Program().sensors.sensorMin[static_cast<size_t>(code)] = calc.rangeMin[k];
        Program().sensors.sensorMax[static_cast<size_t>(code)] = calc.rangeMax[k];
        Program().display.channelAmpCode[k - 1] = g_AmpDivSteps[0];
    }
    // Runs once the new sensors, ranges and amplitude steps are in the program state, its one
    // source of them.
    UpdateChannelScales();
    // Must come before the views below: they reload the archive when one is marked as saved, and
    // an older one would replace the new results.
    SaveCalcSettings();

    // Picks the lowest channel with a result: if only CH5 and CH6 are done, this is 5. It falls to
    // 6 when neither CH4 nor CH5 is done.
    const int shown = calc.resultDone[0] ? 4 : calc.resultDone[1] ? 5 : 6;
    // Source 8 shows the processed channel alone; any other value becomes channel A, overlapped
    // with the processed channel as B.
    if (dialog.m_viewSource == 8) {
        if (shown == 4) OnViewChannel4Processed();
        if (shown == 5) OnViewChannel5Processed();
        if (shown == 6) OnViewChannel6Processed();
        return;
    }
    Program().painters.channelB = shown;
    Program().painters.channelA = dialog.m_viewSource;
    Program().display.displayMode = DisplayMode::ChannelsAAndBOverlap;
    UpdateScaleControls();
    Repaint();
}

void CFormTest::OnScientificCalculator() {
    std::string message;
    if (!platform::StartCalculatorProgram(&message))
        platform::MessageBox(message, "Scientific Calculator", platform::MB_OK | platform::MB_ICONWARNING);
}

namespace {

// What a view command resets of the measurement before it repaints.
void ResetMeasurement() { ResetMeasurementState(Program().interaction.mouseState); }

}  // namespace

// The processed-channel views: refused while capturing, then the analysis gate and the archive reload.
void CFormTest::ShowProcessedChannel(int channel) {
    CVantiroDoc* doc = GetDocument();
    if (!doc || doc->m_CaptureRunning) return;
    // If the analysis cannot be left, the command ends before the display changes.
    if (Program().acquisition.analysisMode != 0 && !ExitDataAnalysis()) return;
    if (m_Calculator.calcArchiveSaved == 1) LoadCalcSettings();
    Program().painters.logicScopeOn = 0;
    Program().display.displayMode = SingleChannelMode(channel);  // modes 5, 6, 7
    // The active channel counts from 0, so channel 4 is stored as 3.
    Program().display.activeChannel = channel - 1;
    UpdateScaleControls();
    SyncChannelRadios();
    ResetMeasurement();
    Repaint();
}

void CFormTest::OnViewChannel4Processed() { ShowProcessedChannel(4); }
void CFormTest::OnViewChannel5Processed() { ShowProcessedChannel(5); }
void CFormTest::OnViewChannel6Processed() { ShowProcessedChannel(6); }

// The A and B views. The "A vs B" view keeps the dialog's A and B in the opposite globals, keeps the
// logic scope and the measurement, and clears the fit results first.
void CFormTest::ShowChannelPair(const char* title, int mode) {
    const bool versus = mode == DisplayMode::ChannelAVsB;
    if (versus && (Program().document.processedDataFlags[0] || Program().document.processedDataFlags[1] ||
                   Program().document.processedDataFlags[2])) {
        if (Program().painters.fitResult.equationShown) {
            Program().painters.fitResult.equationShown = 0;
            Program().painters.fitResult.equationLine1.clear();
            Program().painters.fitResult.equationLine2.clear();
        }
        Program().document.processedDataFlags = {0, 0, 0};
    }
    if (Program().acquisition.analysisMode != 0 && !ExitDataAnalysis()) return;
    DlgTestData dialog(GetFrame());
    dialog.m_strTitle = title;
    // With channelA 2 and channelB 5 the "A vs B" dialog opens with A 5 and B 2. The assignments
    // after OK cross over again, so an unchanged dialog leaves both values as they were.
    dialog.m_nChannelA = versus ? Program().painters.channelB : Program().painters.channelA;
    dialog.m_nChannelB = versus ? Program().painters.channelA : Program().painters.channelB;
    dialog.m_bProcessedChannels = m_Calculator.calculatorOn != 0;
    if (dialog.ShowModal() != wxID_OK) return;
    // Loaded only after OK, so a cancelled dialog leaves the processed channels alone.
    if (m_Calculator.calcArchiveSaved == 1) LoadCalcSettings();
    (versus ? Program().painters.channelA : Program().painters.channelB) = dialog.m_nChannelB;
    (versus ? Program().painters.channelB : Program().painters.channelA) = dialog.m_nChannelA;
    Program().display.displayMode = ToDisplayMode(mode);
    if (!versus) {
        Program().painters.logicScopeOn = 0;
        ResetMeasurement();
    }
    Repaint();
}

void CFormTest::OnViewChannelsAAndBOverlap() { ShowChannelPair("View Channel A & B (Overlap)", 64); }
void CFormTest::OnViewChannelsAAndBSeparate() { ShowChannelPair("View Channel A & B (Separate)", 65); }
// 66 has to equal DisplayMode::ChannelAVsB, because ShowChannelPair compares the mode with it to
// choose the crossed A and B.
void CFormTest::OnViewChannelAVsB() { ShowChannelPair("View Channel A vs Channel B", 66); }
