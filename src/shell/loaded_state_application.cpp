// Applying a loaded document to the global state and the view.
#include <algorithm>
#include <bit>
#include <cmath>

#include "acquisition/logger_services.h"
#include "display/graph_comments.h"
#include "shell/data_file_loading.h"
#include "state/acquisition_state.h"
#include "state/format_codes.h"
#include "state/globals_acquisition.h"
#include "state/globals_display.h"
#include "state/globals_document.h"
#include "state/globals_file_state.h"
#include "state/globals_logger_stream.h"
#include "state/globals_mouse.h"
#include "state/globals_painters.h"
#include "state/globals_sensors.h"
#include "state/globals_texts.h"
#include "state/reading_preset.h"
#include "state/samples_per_sweep.h"

namespace {

constexpr int kSensorLogicInput = 83;

bool IsNewerCode(float code, int parameter) {
    for (float which : {kFormat200919, kFormat200921, kFormat2009211, kFormat2009212, kFormatSoundcard})
        if (IsSoundcardCode(code, parameter, which)) return true;
    return IsLoggerFamilyCode(code);
}

size_t Entry(int sensor) { return static_cast<size_t>(std::clamp(sensor, 0, kSensorCodeCount - 1)); }

void RestoreNameAndUnit(const DocumentSettings& d, size_t c) {
    // Entry 0 is "None Selected": a channel without a sensor names nothing.
    if (g_ChannelSensor[c] == 0) return;
    const size_t entry = Entry(g_ChannelSensor[c]);
    g_SensorName[entry] = FixedText(d.m_ChannelName[c]);
    g_SensorUnit[entry] = FixedText(d.m_ChannelUnit[c]);
}

// A range the file gives a sensor replaces the catalogue's, unless it is no range at all (both ends
// equal, or not numbers): every trace of that sensor would then be drawn flat and its values lost.
void RestoreSensorRange(const DocumentSettings& d, size_t c) {
    const double min = d.m_ChannelMin[c], max = d.m_ChannelMax[c];
    if (!std::isfinite(min) || !std::isfinite(max) || min == max) return;
    const size_t entry = Entry(g_ChannelSensor[c]);
    g_SensorMin[entry] = min;
    g_SensorMax[entry] = max;
}

int DurationIndexOf(int duration, int fallback) {
    const auto found = std::find(kMonitorDurations.rbegin(), kMonitorDurations.rend(), duration);
    return found == kMonitorDurations.rend() ? fallback : static_cast<int>(kMonitorDurations.rend() - found) - 1;
}

// The plot rectangle a file's pixels were stored in; an older file's is empty and keeps its pixels.
// The file's numbers may be anything: the right edge is not summed from them.
PlotRect SavedPlotRect(const std::array<int, 5>& saved) {
    return {saved[0], saved[1], saved[2], saved[3], saved[4], 0};
}
// A point mapped from the saved plot, kept on the current one; done in doubles, so no sum overflows.
int OntoPlot(double point, int start, int size) {
    return static_cast<int>(
        std::clamp(point, static_cast<double>(start), static_cast<double>(start) + std::max(size, 0)));
}
int RescaleX(int x, const std::array<int, 5>& saved, bool rounded) {
    if ((rounded ? saved[4] : saved[2]) <= 0) return x;
    return OntoPlot(MapPlotX(x, SavedPlotRect(saved), g_PlotRect, rounded), g_PlotRect.left,
                    rounded ? g_PlotRect.width16 : g_PlotRect.width);
}
int RescaleY(int y, const std::array<int, 5>& saved) {
    if (saved[3] <= 0) return y;
    return OntoPlot(MapPlotY(y, SavedPlotRect(saved), g_PlotRect), g_PlotRect.top, g_PlotRect.height);
}

// A file may carry a time span that is none of the spans of its own duration (the table of another
// record length): such a channel shows the whole record, as a span taken off the table does. Drawn as
// it stands, a span beyond the record repeats the record across the screen.
void KeepSpansOnTheTable(double barRange) {
    for (size_t c = 0; c < g_ChannelTimeSpan.size(); ++c) {
        const double span = g_ChannelTimeSpan[c];
        const bool listed = std::any_of(g_TimeBaseSteps.begin(), g_TimeBaseSteps.end(), [span](double step) {
            return std::fabs(step - span) <= 1e-6 * std::max(1.0, std::fabs(step));
        });
        if (!listed) {
            g_ChannelTimeSpan[c] = static_cast<float>(g_TimeBaseSteps[0]);
            g_ChannelScrollPos[c] = static_cast<int>(barRange / 2);
        }
        g_ChannelScrollPos[c] = std::clamp(g_ChannelScrollPos[c], 0, static_cast<int>(barRange));
        g_ChannelPrevTimeSpan[c] = g_ChannelTimeSpan[c];
    }
}

// The window a loaded file's scroll position gives may lie past the samples the file carries (a record
// that ends early, or a position from another record): it moves back until it ends on the last
// sample, so that the loaded samples are on screen. Positions count from the oldest sample.
void KeepWindowsOnTheData(double sampleCount, double fullSpan, double barRange) {
    if (g_ManualSampling || sampleCount <= 0 || fullSpan <= 0) return;
    const double data = std::min<double>(std::max(g_SampleCount, 0), sampleCount);
    if (data <= 0) return;  // no samples to keep on screen
    for (size_t k = 0; k < 5; ++k) {
        const double span = g_ChannelTimeSpan[k];
        const double window = span / fullSpan * sampleCount;
        const double last = std::max(0.0, std::min(data - window, (fullSpan - span) / fullSpan * sampleCount));
        if (g_ChannelStartSample[k] <= last) continue;
        g_ChannelStartSample[k] = static_cast<float>(std::trunc(last));
        g_ChannelScrollPos[k] =
            span < fullSpan
                ? static_cast<int>(
                      std::floor(barRange / sampleCount * g_ChannelStartSample[k] * fullSpan / (fullSpan - span) + 0.5))
                : static_cast<int>(barRange / 2);
    }
}

void ApplySettingsBlock(DocumentSettings& d, FileStateHost& host) {
    const float code = d.m_FormatCode;
    const bool logger = IsLoggerFamilyCode(code);
    const bool newer = IsNewerCode(code, d.m_FormatParameter);
    g_ActiveChannel = d.m_ActiveChannel;
    g_ChannelTimeSpan[0] = d.m_XScope1;
    g_ChannelTimeSpan[1] = d.m_XScope2;
    g_ChannelAmpCode[0] = d.m_YScope1;
    g_ChannelAmpCode[1] = d.m_YScope2;
    g_ChannelScrollPos[0] = d.m_ScrollP1;
    g_ChannelScrollPos[1] = d.m_ScrollP2;
    g_DisplayMode = d.m_DisplayMode;
    g_GeneratorChannel = d.m_GeneratorSettings[0];
    g_GeneratorWaveform[0] = d.m_GeneratorSettings[1];
    g_GeneratorWaveform[1] = d.m_GeneratorSettings[2];
    g_GeneratorAmplitude = {d.m_GeneratorSettings[3], d.m_GeneratorSettings[4]};
    g_GeneratorFrequency = {d.m_GeneratorSettings[5], d.m_GeneratorSettings[6]};
    g_FormatParameter = d.m_FormatParameter;
    g_FormatCode = code;

    if (logger) {
        g_AcqSettings[9] = d.m_FormatParameter;
        g_LoggerFlags[14] = d.m_LoggerState.usbInput;
        g_SamplingRateF = static_cast<float>(d.m_FormatParameter);
        g_LoggerOscMode = d.m_LoggerState.oscMode;
        // No import runs once a file is open; the file's flag only places the scopes below.
        g_LoggerFlags[13] = 0;
        for (size_t k = 0; k < 2; ++k) {
            g_ChannelTimeSpan[3 + k] = d.m_ScaleState4[k].xScope;
            g_ChannelAmpCode[3 + k] = d.m_ScaleState4[k].yScope;
            g_ChannelScrollPos[3 + k] = d.m_ScaleState4[k].scrollPos;
            g_ChannelSliderPos[3 + k] = d.m_VerticalPos[3 + k];
            g_ChannelSensor[3 + k] = d.m_ChannelSensor[3 + k];
        }
        g_KyrsetSaved = d.m_LoggerState.usbInput != 0 ? 1 : 0;
        host.SetOscCheck(g_LoggerOscMode != 0);
    } else {
        g_LoggerFlags[14] = 0;
        g_LoggerOscMode = 0;
        g_LoggerFlags[13] = 0;
        host.SetOscCheck(false);
        if (d.m_Duration <= 10) {
            g_AcqSettings[9] = 22050;
            g_SamplingRateF = 22050.0f;
        }
    }

    g_SincInt = 0;
    g_MonoFlag = d.m_InputSettings[1];
    g_HumFilterLevel = d.m_InputSettings[3];
    g_InputType = d.m_InputSettings[4];
    g_HarmonicSettings = d.m_HarmonicSettings;

    if (d.m_GeneratorSettings[7] == 1)
        host.OnWaveformGenerator();
    else if (d.m_GeneratorSettings[7] == 0)
        host.OnHarmonicsGenerator();

    if (IsSoundcardCode(code, d.m_FormatParameter, kFormatOldest)) {
        host.SetMixerVolume("Playback", "Wave", d.m_MixerLevels[1]);
        host.SetMixerVolume("Record", "Microphone", d.m_MixerLevels[3]);
        host.SetMixerVolume("Playback", "Volume", d.m_MixerLevels[0]);
        host.SetMixerVolume("Record", "Volume", d.m_MixerLevels[2]);
    }

    if (!newer) {
        g_ChannelTimeSpan[2] = d.m_XScope1;
        g_ChannelAmpCode[2] = d.m_YScope1;
        g_ChannelScrollPos[2] = d.m_ScrollP1;
        for (size_t c = 0; c < 3; ++c) g_ChannelSensor[c] = 0;
        g_AnalysisMode = 0;
        d.m_Duration = 1;
        g_MonitorDuration = 1;
        g_TimeBaseIndex = 0;
    } else {
        g_ChannelTimeSpan[2] = d.m_XScope3;
        g_ChannelAmpCode[2] = d.m_YScope3;
        g_ChannelScrollPos[2] = d.m_ScrollP3;
        g_SeparateTimeBase =
            (g_ChannelScrollPos[0] == g_ChannelScrollPos[1] && g_ChannelScrollPos[1] == g_ChannelScrollPos[2]) ? 0 : 1;
        for (size_t c = 0; c < 3; ++c) {
            g_ChannelSensor[c] = d.m_ChannelSensor[c];
            g_ChannelSliderPos[c] = d.m_VerticalPos[c];
        }
        g_AnalysisMode = d.m_AnalysisMode;
        g_MonitorDuration = d.m_Duration;
        g_TimeBaseIndex = DurationIndexOf(d.m_Duration, g_TimeBaseIndex);
        g_ShowGrid = d.m_DisplayOptions[0];
        g_AutoStatistics = d.m_DisplayOptions[1];
        for (size_t c = 0; c < 3; ++c) g_ChannelSmoothing[c] = d.m_DisplayOptions[2 + c];
        g_FadeOut = d.m_DisplayOptions[7];
        g_AutoStop = d.m_DisplayOptions[9];
        g_PlotWithPoints = d.m_DisplayOptions[10];
        g_PlotWithLines = d.m_DisplayOptions[11];
        host.SelectSamplingRadio(d.m_DisplayOptions[8] != 0);
        for (size_t c = 0; c < 3; ++c) RestoreNameAndUnit(d, c);
        if (logger) {
            for (size_t c = 3; c < 5; ++c) RestoreNameAndUnit(d, c);
            g_ChannelSmoothing[3] = d.m_DisplayOptions[5];
            g_ChannelSmoothing[4] = d.m_DisplayOptions[6];
            int enabled = 0;
            for (size_t c = 0; c < 5; ++c) {
                const int s = g_ChannelSensor[c];
                const bool on = s != 0 && s != 661 && s != 662 && s != 663;
                g_AcqSettings[1 + c] = on ? 1 : 0;
                enabled += on ? 1 : 0;
            }
            g_LoggerEnabledCount = enabled;
        } else {
            g_LoggerFlags[14] = 0;
            g_LoggerFlags[13] = 0;
            g_LoggerOscMode = 0;
        }
        for (size_t c = 0; c < 5; ++c) {
            g_ZeroState[c] = 0;
            if (g_ChannelSensor[c] != 0) RestoreSensorRange(d, c);
            g_MeterValues[0][c] = d.m_MeterValues[0][c];
            g_MeterValues[1][c] = d.m_MeterValues[1][c];
        }
        g_ManualSampling = d.m_ManualSampling[0];
        g_ManualPointCount = d.m_ManualSampling[1];
        g_SaveAllSoundcard = d.m_SaveAllSoundcard;
        if (g_SaveAllSoundcard) host.WriteMixerSnapshot(d.m_SaveAllSoundcardSnapshot);
    }
    // The fixed scales of the instantaneous frequency end with analysis mode.
    if (g_AnalysisMode == 0) g_InstantFrequencyShown = 0;

    if (IsSoundcardCode(code, d.m_FormatParameter, kFormat200919) || !newer) {
        g_SampleCount = host.DisplaySampleCount();
        g_RefreshHigh = 1;
    } else {
        g_SampleCount = d.m_SampleCount;
        g_RefreshHigh = d.m_RefreshHigh;
    }

    FitResult.equationShown = 0;
    g_StatisticsShown = 0;
    FitResult.equationLine1.clear();
    FitResult.equationLine2.clear();
    for (std::string& t : g_StatisticsTexts) t.clear();
    host.UpdateChannelScales();
    if (d.m_InputSettings[2] && !g_ThickTraces) host.OnPlotPenThick();
    g_AcqSettings[10] = LoggerRateIndex(static_cast<int>(g_AcqSettings[9]));
    host.SetChannelCountForInput();
    if (!g_ManualSampling && g_SampleCount < host.DisplaySampleCount()) host.PadChannelBufferStarts();
    host.RefreshGeneratorControls(1);
    host.LoadTimeBasePresets(g_TimeBaseIndex);

    // Horizontal start of each scope from its scroll position and time base.
    const double rate = g_AcqSettings[9];
    double n = host.DisplaySampleCount();
    if (g_LoggerFlags[14] && g_LoggerOscMode) {
        n = SamplesPerSweep(static_cast<int>(rate));
        // A saved sweep is complete: the painters draw it as the last sweep of a stopped stream.
        const int rateIndex = std::clamp(static_cast<int>(g_AcqSettings[10]), 0, kRateIndexCount - 1);
        g_SweepBlockCount.store(kSweepBlocks[static_cast<size_t>(rateIndex)], std::memory_order_release);
    } else if (g_LoggerFlags[14] && d.m_LoggerState.importRunning)
        n = 10 * rate;
    else if (!g_LoggerFlags[14] && g_InputType == 30 && d.m_Duration <= 10)
        n = d.m_Duration * 22050.0;
    const double range = g_PositionBarRange > 0 ? g_PositionBarRange : 10000;
    const double t = g_TimeBaseSteps[0] > 0 ? g_TimeBaseSteps[0] : 1000;
    KeepSpansOnTheTable(range);
    for (size_t k = 0; k < 5; ++k)
        g_ChannelStartSample[k] =
            static_cast<float>(g_ChannelScrollPos[k] * n / (range * t) * (t - g_ChannelTimeSpan[k]));
    KeepWindowsOnTheData(n, t, range);
    host.UpdateScaleControls(g_DisplayMode);
    host.SyncChannelRadios();
}

}  // namespace

void ApplyDocumentToView(DocumentSettings& d, FileStateHost& host, bool loggerVariant) {
    const float code = d.m_FormatCode;
    if (d.m_OpenWithSettings) ApplySettingsBlock(d, host);

    host.ReloadSensorCatalogue(50);
    // The legend's sensor groups of a logger file come from the channels' slots in the catalogue.
    LookUpChannelSensorSlots();
    g_SensorName[0] = "None Selected";
    g_SensorUnit[0] = "V";
    if (g_InputType == 1) g_SerialBoxPresent = host.DetectSerialBox();

    g_MeterValues = {};
    g_ReadoutRefreshCounter = 9999;
    std::copy_n(g_ChannelTimeSpan.begin(), 3, g_SavedXScope.begin());
    if (g_DisplayMode == 21 || g_DisplayMode == 22) g_ScaleRedraw = 1;

    g_PrintTexts[0] = d.m_PrintTexts[0];
    if (!d.m_PrintTexts[1].empty()) g_PrintTexts[1] = d.m_PrintTexts[1];
    if (!d.m_PrintTexts[2].empty()) g_PrintTexts[2] = d.m_PrintTexts[2];
    g_PrintTexts[3] = d.m_PrintTexts[3];

    if (HasAnalysisBlock(code)) {
        const AnalysisTexts& a = d.m_AnalysisTexts;
        FitResult.equationShown = a.equationShown;
        FitResult.equationLine1 = a.equations[0];
        FitResult.equationLine2 = a.equations[1];
        g_ProcessedDataFlags[0] = a.fitOverlay1;
        g_StatisticsShown = a.statisticsShown;
        g_StatisticsTexts = a.statistics;
        const ViewGeometryState& v = d.m_ViewGeometry;
        g_ProcessedViewMode = v.processedViewMode;
        const bool rounded = UsesRoundedWidth(g_DisplayMode);
        g_MeasurementPoints[0] = RescaleX(v.measurementPoints[0], v.plotRect, rounded);
        g_MeasurementPoints[1] = RescaleY(v.measurementPoints[1], v.plotRect);
        g_MeasurementPoints[2] = RescaleX(v.measurementPoints[2], v.plotRect, rounded);
        g_MeasurementPoints[3] = RescaleY(v.measurementPoints[3], v.plotRect);
        g_MouseState.selectionSet = v.mouseState[0] != 0 ? 1 : 0;
        g_MouseState.selectionLeft = RescaleX(v.mouseState[1], v.plotRect, rounded);
        g_MouseState.selectionRight = RescaleX(v.mouseState[2], v.plotRect, rounded);
    }
    if (HasAnnotationBlock(code)) {
        g_ChannelA = d.m_ViewGeometry.abChannels[0];
        g_ChannelB = d.m_ViewGeometry.abChannels[1];
        FitResult.linearType = d.m_FitState.model;
        g_ProcessedDataFlags[1] = d.m_FitState.fitOverlay2;
        g_ProcessedDataFlags[2] = d.m_FitState.fitOverlay3;
        // The file keeps each term as a float's bits; non-finite terms leave the overlay off.
        const int count = std::clamp(d.m_FitState.termCount, 0, kMaxFitTerms);
        FitResult.termCount = count;
        FitResult.coefficients.assign(static_cast<size_t>(count), 0.0);
        bool finite = true;
        for (int i = 0; i < count; ++i) {
            const float term = std::bit_cast<float>(d.m_FitState.terms[static_cast<size_t>(i)]);
            finite = finite && std::isfinite(term);
            FitResult.coefficients[static_cast<size_t>(i)] = term;
        }
        if (!finite || count == 0) {
            if (g_ProcessedDataFlags[2]) g_ProcessedDataFlags[2] = 0;
            if (!finite) {
                FitResult.termCount = 0;
                FitResult.coefficients.clear();
            }
        }
        g_GraphCommentCount = std::clamp(d.m_CommentCount, 0, kMaxGraphComments);
        g_GraphComments = d.m_Comments;
        for (GraphComment& c : g_GraphComments) c.visible = c.visible != 0 ? 1 : 0;
        // The file keeps window pixels: they are placed through its plot rectangle onto the current one.
        MapGraphComments(SavedPlotRect(d.m_ViewGeometry.plotRect), g_PlotRect);
    }
    if (g_DisplayMode == 21 || g_DisplayMode == 22 || g_DisplayMode == 66) host.RedrawFitOverlay();
    if (HasCalculatorBlock(code)) {
        g_CalcArchiveSaved = d.m_CalcState.archiveSaved;
        g_CalcEquations = d.m_CalcState.equations;
        g_ChannelTimeSpan[5] = d.m_ScaleState6.xScope;
        g_ChannelAmpCode[5] = d.m_ScaleState6.yScope;
        g_ChannelScrollPos[5] = d.m_ScaleState6.scrollPos;
        g_ChannelSliderPos[5] = d.m_VerticalPos[5];
        g_ChannelSensor[5] = d.m_ChannelSensor[5];
        // A soundcard file keeps no channel-6 range; nor may it take away the range of "no sensor",
        // which the soundcard traces are drawn with.
        if (g_ChannelSensor[5] != 0) {
            g_SensorMin[Entry(g_ChannelSensor[5])] = d.m_ChannelMin[5];
            g_SensorMax[Entry(g_ChannelSensor[5])] = d.m_ChannelMax[5];
        }
        RestoreNameAndUnit(d, 5);
        host.UpdateScaleControls(g_DisplayMode);
        g_CalculatorOn = d.m_GeneratorModes[0] != 0 ? 1 : 0;
        if (g_CalculatorOn) host.SaveCalcSettings();
    }
    g_MeasurementMarks[0] = d.m_GeneratorModes[1];
    if (g_ProcessedViewMode == 1 || g_MeasurementMarks[0] == 0) g_MeasurementMarks[1] = 0;
    g_HarmonicsGenerator = d.m_GeneratorModes[2];
    g_GeneratorThirdMode = d.m_GeneratorModes[3];
    if (g_GeneratorThirdMode == 1)
        host.OnGeneratorThirdMode();
    else if (g_HarmonicsGenerator == 1)
        host.OnHarmonicsGenerator();
    else
        host.OnWaveformGenerator();
    g_ScopeTitle = g_PrintTexts[0];
    host.DrawView();
    g_UnsavedData = 0;

    if (loggerVariant) {
        std::array<int, 4> logic{};
        int logicCount = 0, others = 0;
        for (int c = 0; c < 4; ++c) {
            const int s = g_ChannelSensor[static_cast<size_t>(c)];
            if (s == kSensorLogicInput)
                logic[static_cast<size_t>(logicCount++)] = c + 1;
            else if (s != 0) {
                ++others;
                g_LoggerDataOtherChannel = c + 1;
            }
        }
        if (logicCount > 0) g_LoggerDataMode = others == 0 ? logicCount : 4 + others;
        host.ReloadSensorCatalogue(host.SensorSet());
    }
}
