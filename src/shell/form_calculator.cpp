// The view's calculator commands: the function calculator, the desktop's calculator, and the views
// that show the processed channels alone or as channel A and B.
#include <wx/frame.h>

#include "platform/calculator_program.h"
#include "platform/message_box.h"
#include "shell/calc_dialog.h"
#include "shell/channel_pair_dialog.h"
#include "shell/form_test.h"
#include "shell/vantiro_doc.h"
#include "state/globals_mouse.h"
#include "state/globals_acquisition.h"
#include "state/globals_channel_calibration.h"
#include "state/globals_display.h"
#include "state/globals_document.h"
#include "state/globals_file_state.h"
#include "state/globals_painters.h"
#include "state/globals_sensors.h"

namespace {

// Runs the calculator commands and switches the display to the processed channels. The function
// calculator copies the settings of channels 1 to 3 into the dialog's evaluator and, after OK,
// takes the scales, ranges and results of channels 4 to 6 back into the globals. It then opens a
// single-channel view or an A and B view. The view commands meet in ShowProcessedChannel and
// ShowChannelPair, which set the display mode and channel globals before they repaint.
constexpr int kFirstCalcSensor = 661;  // the pseudo-sensors of CH4, CH5, CH6

// Keeps table reads in bounds: a negative code reads entry 0 and one that is too large reads the
// last entry.
size_t SensorEntry(int code) { return static_cast<size_t>(std::clamp(code, 0, kSensorCodeCount - 1)); }

}  // namespace

void CFormTest::OnFunctionCalculator() {
    CVantiroDoc* doc = GetDocument();
    if (!doc || doc->m_CaptureRunning) return;
    CDlgCalcData dialog(doc, GetFrame());
    for (size_t k = 0; k < 3; ++k) dialog.m_equationCH[k] = g_CalcEquations[k];
    // A reference into the dialog, so the evaluator filled here is the one the dialog works with,
    // and its results can be read after ShowModal for as long as the dialog exists.
    CalcEvaluator& calc = dialog.m_calc;
    calc.manualSampling = g_ManualSampling;
    calc.sampleRate = g_SamplingRateF;
    dialog.m_channelCount = g_ChannelCount;
    calc.sampleCount = GetDisplaySampleCount();
    calc.samplesPerBlock = g_BlockSamples;
    // The evaluator numbers channels from 1 while the globals count from 0: channel 2 takes its
    // sensor from g_ChannelSensor[1].
    for (size_t k = 1; k <= 3; ++k) {
        const int code = g_ChannelSensor[k - 1];
        calc.smoothing[k] = g_ChannelSmoothing[k - 1];
        calc.sensorCode[k] = code;
        calc.sensorKind[k] = g_ChannelCalibration[SensorEntry(code)].sensorType;
        calc.rangeMin[k] = g_SensorMin[SensorEntry(code)];
        calc.rangeMax[k] = g_SensorMax[SensorEntry(code)];
        calc.scale[k] = g_ChannelScale[k - 1];
        calc.offset[k] = g_ChannelOffset[k - 1];
    }
    // Nothing has been written to the globals so far, so Cancel needs no undo.
    if (dialog.ShowModal() != wxID_OK) return;

    g_CalculatorOn = 1;
    for (size_t k = 0; k < 3; ++k) g_CalcEquations[k] = dialog.m_equationCH[k];
    // Scale and offset are taken back for all three channels, whether or not a result was
    // calculated.
    for (size_t k = 4; k <= 6; ++k) {
        g_ChannelScale[k - 1] = calc.scale[k];
        g_ChannelOffset[k - 1] = calc.offset[k];
    }
    for (size_t k = 4; k <= 6; ++k) {
        // A channel without a result keeps its previous sensor, unit and range.
        if (!calc.resultDone[k - 4]) continue;
        // Channel 5 gets 661 + 5 - 4 = 662, and its flag is resultDone[1].
        const int code = kFirstCalcSensor + static_cast<int>(k) - 4;
        g_ChannelSensor[k - 1] = code;
        g_SensorUnit[static_cast<size_t>(code)] = "Unit";
        g_ChannelSliderPos[k - 1] = 0;
        g_SensorMin[static_cast<size_t>(code)] = calc.rangeMin[k];
        g_SensorMax[static_cast<size_t>(code)] = calc.rangeMax[k];
        g_ChannelAmpCode[k - 1] = g_AmpDivSteps[0];
    }
    UpdateChannelScales();
    // Saved before a view opens, because ShowProcessedChannel may call LoadCalcSettings.
    SaveCalcSettings();

    // Shows the first channel with a result: with only 5 and 6 done it is 5. Channel 6 is also the
    // answer when no flag is set.
    const int shown = calc.resultDone[0] ? 4 : calc.resultDone[1] ? 5 : 6;
    // The value 8 asks for the processed channel alone. Any other value is the channel to show as
    // A, with the processed one as B, in the same mode 64 as the overlap view.
    if (dialog.m_viewSource == 8) {
        if (shown == 4) OnViewChannel4Processed();
        if (shown == 5) OnViewChannel5Processed();
        if (shown == 6) OnViewChannel6Processed();
        return;
    }
    g_ChannelB = shown;
    g_ChannelA = dialog.m_viewSource;
    g_DisplayMode = 64;
    UpdateScaleControls(64);
    Repaint();
}

void CFormTest::OnScientificCalculator() {
    std::string message;
    if (!platform::StartCalculatorProgram(&message))
        platform::MessageBox(message, "Scientific Calculator", platform::MB_OK | platform::MB_ICONWARNING);
}

namespace {

// What a view command resets of the measurement before it repaints.
void ResetMeasurement() { ResetMeasurementState(); }

}  // namespace

// The processed-channel views: refused while capturing, then the analysis gate and the archive reload.
void CFormTest::ShowProcessedChannel(int channel) {
    CVantiroDoc* doc = GetDocument();
    if (!doc || doc->m_CaptureRunning) return;
    // If the analysis is not left, the command stops before it changes any display state.
    if (g_AnalysisMode != 0 && !ExitDataAnalysis()) return;
    if (g_CalcArchiveSaved == 1) LoadCalcSettings();
    g_LogicScopeOn = 0;
    g_DisplayMode = channel + 1;  // modes 5, 6, 7
    // The active channel counts from 0: channel 4 sets 3 here and mode 5 above.
    g_ActiveChannel = channel - 1;
    UpdateScaleControls(g_DisplayMode);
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
    const bool versus = mode == 66;
    // This clearing happens before the analysis gate and the dialog, so it stands even if the
    // command is then refused or cancelled. One set flag is enough to clear all three.
    if (versus && (g_ProcessedDataFlags[0] || g_ProcessedDataFlags[1] || g_ProcessedDataFlags[2])) {
        if (FitResult.equationShown) {
            FitResult.equationShown = 0;
            FitResult.equationLine1.clear();
            FitResult.equationLine2.clear();
        }
        g_ProcessedDataFlags = {0, 0, 0};
    }
    if (g_AnalysisMode != 0 && !ExitDataAnalysis()) return;
    DlgTestData dialog(GetFrame());
    dialog.m_strTitle = title;
    // In mode 66, choosing A = 1 and B = 4 stores g_ChannelB = 1 and g_ChannelA = 4; the same swap
    // on reading shows 1 and 4 again at the next opening.
    dialog.m_nChannelA = versus ? g_ChannelB : g_ChannelA;
    dialog.m_nChannelB = versus ? g_ChannelA : g_ChannelB;
    if (dialog.ShowModal() != wxID_OK) return;
    // Waits for OK, so a cancelled dialog reloads nothing, and comes before the new channel choice
    // is stored.
    if (g_CalcArchiveSaved == 1) LoadCalcSettings();
    (versus ? g_ChannelA : g_ChannelB) = dialog.m_nChannelB;
    (versus ? g_ChannelB : g_ChannelA) = dialog.m_nChannelA;
    g_DisplayMode = mode;
    if (!versus) {
        g_LogicScopeOn = 0;
        ResetMeasurement();
    }
    Repaint();
}

void CFormTest::OnViewChannelsAAndBOverlap() { ShowChannelPair("View Channel A & B (Overlap)", 64); }
void CFormTest::OnViewChannelsAAndBSeparate() { ShowChannelPair("View Channel A & B (Separate)", 65); }
void CFormTest::OnViewChannelAVsB() { ShowChannelPair("View Channel A vs Channel B", 66); }
