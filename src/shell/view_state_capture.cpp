// Copying the global state, the view's controls and the mixer into the document before it is written.
#include "shell/view_state_capture.h"

#include <algorithm>
#include <bit>

#include "state/format_codes.h"
#include "state/globals_acquisition.h"
#include "state/globals_display.h"
#include "state/globals_document.h"
#include "state/globals_file_state.h"
#include "state/globals_mouse.h"
#include "state/globals_painters.h"
#include "state/globals_sensors.h"
#include "state/globals_texts.h"

// Fills the document's settings from the global state, from the view through its host and from the
// mixer, so that a save writes what is in use. StoreViewInDocument is the entry: it reads the
// mixer levels, stores the settings block if the document asks for it or the logger flag is set,
// and then stores the part that is captured on every call. The two parts share the six channels
// between them: the first five go with the settings block, the sixth with the second part. Some
// globals are written too, since the sampling rate can be replaced by the view's logger rate. The
// mixer snapshot passes through one global copy in both directions.
void FileStateHost::ReadMixerSnapshot(MixerSnapshot& snapshot) {
    SaveMixerSourceSelection(1);
    SaveMixerMutes(1);
    SaveMixerVolumes(1);
    snapshot = g_MixerSettingsCopy;
}

void FileStateHost::WriteMixerSnapshot(const MixerSnapshot& snapshot) {
    // The global copy is filled before the restore calls, mirroring the reading side, where the
    // save calls come before the copy is read.
    g_MixerSettingsCopy = snapshot;
    RestoreMixerSourceSelection(1);
    RestoreMixerMutes(1);
    RestoreMixerVolumes(1, true);
}

SavedFormat ChooseSavedFormat(bool usbInput, bool oscMode, bool importReplacedSetup, int samplingRate,
                              int viewLoggerRate) {
    // Without the logger input the other arguments do not matter: the soundcard code and its fixed
    // parameter are returned.
    if (!usbInput) return {kFormatSoundcard, 2009213, false};
    SavedFormat f{kFormatLogger, samplingRate, false};
    if (oscMode) f.code = kFormatLoggerOsc;
    // This test comes after the oscilloscope one, so a replaced set-up wins when both are set.
    // rateFromView tells the caller to take over the view's rate as the global rate as well.
    if (importReplacedSetup) {
        f.code = kFormatReplay;
        f.parameter = viewLoggerRate;
        f.rateFromView = true;
    }
    return f;
}

namespace {

// Keeps table lookups in range: a code of -1 reads entry 0, and a code past the end reads the last
// entry.
int SensorEntry(int code) { return std::clamp(code, 0, kSensorCodeCount - 1); }

void StoreChannel(DocumentSettings& d, size_t c) {
    const int sensor = g_ChannelSensor[c];
    // The code is stored as it stands, while range, name and unit come from the clamped entry, so
    // an out-of-range code survives in the document.
    d.m_ChannelSensor[c] = sensor;
    const size_t entry = static_cast<size_t>(SensorEntry(sensor));
    d.m_ChannelMin[c] = g_SensorMin[entry];
    d.m_ChannelMax[c] = g_SensorMax[entry];
    SetFixedText(d.m_ChannelName[c], g_SensorName[entry]);
    SetFixedText(d.m_ChannelUnit[c], g_SensorUnit[entry]);
}

void StoreSettingsBlock(DocumentSettings& d, FileStateHost& host, const std::array<int, 4>& mixer, int inputLine) {
    d.m_ActiveChannel = g_ActiveChannel;
    d.m_ScrollP1 = g_ChannelScrollPos[0];
    d.m_ScrollP2 = g_ChannelScrollPos[1];
    d.m_ScrollP3 = g_ChannelScrollPos[2];
    d.m_XScope1 = g_ChannelTimeSpan[0];
    d.m_XScope2 = g_ChannelTimeSpan[1];
    d.m_XScope3 = g_ChannelTimeSpan[2];
    d.m_YScope1 = g_ChannelAmpCode[0];
    d.m_YScope2 = g_ChannelAmpCode[1];
    d.m_YScope3 = g_ChannelAmpCode[2];
    for (size_t c = 0; c < 5; ++c) StoreChannel(d, c);
    d.m_AnalysisMode = g_AnalysisMode;
    for (size_t c = 0; c < 3; ++c) d.m_VerticalPos[c] = g_ChannelSliderPos[c];
    d.m_ChannelCount = host.DisplayedChannelCount();
    d.m_DisplayMode = g_DisplayMode;
    d.m_GeneratorSettings = {g_GeneratorChannel,      g_GeneratorWaveform[0],  g_GeneratorWaveform[1],
                             g_GeneratorAmplitude[0], g_GeneratorAmplitude[1], g_GeneratorFrequency[0],
                             g_GeneratorFrequency[1], g_WaveformMode ? 1 : 0,  0};

    const bool usb = g_LoggerFlags[14] != 0;
    const SavedFormat format = ChooseSavedFormat(usb, g_LoggerOscMode != 0, g_ImportReplacedSetup != 0,
                                                 static_cast<int>(g_AcqSettings[9]), host.ViewLoggerRate());
    d.m_FormatCode = format.code;
    d.m_FormatParameter = format.parameter;
    // This runs before m_LoggerState is filled below, so that the rate stored there agrees with
    // the format parameter.
    if (format.rateFromView) g_AcqSettings[9] = host.ViewLoggerRate();

    d.m_InputSettings = {g_SincInt, g_MonoFlag, g_ThickTraces, g_HumFilterLevel, g_InputType, inputLine};
    d.m_HarmonicSettings = g_HarmonicSettings;
    d.m_MixerLevels = mixer;
    // Entries 5 and 6 (smoothing of channels 4 and 5) keep the values of the file last loaded.
    d.m_DisplayOptions[0] = g_ShowGrid;
    d.m_DisplayOptions[1] = g_AutoStatistics;
    for (size_t c = 0; c < 3; ++c) d.m_DisplayOptions[2 + c] = g_ChannelSmoothing[c];
    d.m_DisplayOptions[7] = g_FadeOut;
    d.m_DisplayOptions[8] = host.AutoRadioSelected() ? 1 : 0;
    d.m_DisplayOptions[9] = g_AutoStop;
    d.m_DisplayOptions[10] = g_PlotWithPoints;
    d.m_DisplayOptions[11] = g_PlotWithLines;
    d.m_ZeroState = g_ZeroState;
    d.m_MeterValues = g_MeterValues;
    d.m_ManualSampling = {g_ManualSampling, g_ManualPointCount};
    d.m_SaveAllSoundcard = g_SaveAllSoundcard;
    // When the option is off the snapshot is not touched, and the document keeps the one it had.
    if (g_SaveAllSoundcard) host.ReadMixerSnapshot(d.m_SaveAllSoundcardSnapshot);
    d.m_SampleCount = g_SampleCount;
    d.m_RefreshHigh = g_RefreshHigh;
    d.m_DisplaySampleCount = host.DisplaySampleCount();
    for (size_t c = 0; c < 3; ++c) d.m_TwoDecimals[c] = g_TwoDecimals[c];
    d.m_LoggerState = {static_cast<int>(g_AcqSettings[9]), g_LoggerOscMode, g_LoggerFlags[13], g_LoggerFlags[14]};
    for (size_t k = 0; k < 2; ++k) {
        d.m_ScaleState4[k] = {g_ChannelTimeSpan[3 + k], g_ChannelAmpCode[3 + k], g_ChannelScrollPos[3 + k]};
        d.m_VerticalPos[3 + k] = g_ChannelSliderPos[3 + k];
    }
    if (g_ImportReplacedSetup || g_LoggerFlags[13]) {
        const int rate = host.ViewLoggerRate();
        g_AcqSettings[9] = rate;
        // One sample takes two bytes: a duration of 10 at a rate of 100 gives 1000 samples and
        // 2000 bytes. This replaces the count the host reported above.
        d.m_DisplaySampleCount = d.m_Duration * rate;
        d.m_LoggerBufferBytes = d.m_Duration * rate * 2;
    }
}

void StoreAlwaysCaptured(DocumentSettings& d) {
    d.m_PrintTexts = g_PrintTexts;
    AnalysisTexts& a = d.m_AnalysisTexts;
    a.equationShown = FitResult.equationShown;
    a.equations = {FitResult.equationLine1, FitResult.equationLine2};
    a.fitOverlay1 = g_ProcessedDataFlags[0];
    a.statisticsShown = g_StatisticsShown;
    a.statistics = g_StatisticsTexts;
    // The second entry is overwritten with a fixed text, whatever the global texts hold.
    a.statistics[1] = "2";
    ViewGeometryState& v = d.m_ViewGeometry;
    v.processedViewMode = g_ProcessedViewMode;
    for (size_t i = 0; i < 4; ++i) v.measurementPoints[i] = g_MeasurementPoints[i];
    v.mouseState = {g_MouseState.selectionSet, g_MouseState.selectionLeft, g_MouseState.selectionRight};
    v.plotRect = {g_PlotRect.left, g_PlotRect.top, g_PlotRect.width, g_PlotRect.height, g_PlotRect.width16};
    v.abChannels = {g_ChannelA, g_ChannelB};
    FitState& f = d.m_FitState;
    f.model = FitResult.linearType;
    f.fitOverlay2 = g_ProcessedDataFlags[1];
    f.fitOverlay3 = g_ProcessedDataFlags[2];
    // Each term as a float's bits; an overlay of more terms than the file holds is kept with its flag off.
    const int available = std::min(FitResult.termCount, static_cast<int>(FitResult.coefficients.size()));
    if (available > kMaxFitTerms) f.fitOverlay3 = 0;
    // A negative count becomes 0, so the loop below stays inside both the coefficients and the
    // stored terms.
    f.termCount = std::clamp(available, 0, kMaxFitTerms);
    // Clearing first keeps terms of an earlier, longer fit from remaining behind the current ones.
    f.terms.fill(0);
    for (int i = 0; i < f.termCount; ++i)
        f.terms[static_cast<size_t>(i)] =
            std::bit_cast<int>(static_cast<float>(FitResult.coefficients[static_cast<size_t>(i)]));
    d.m_Comments = g_GraphComments;
    // The count is limited to the size of the comment list, so a reader can use it as a loop
    // bound.
    d.m_CommentCount = std::clamp(g_GraphCommentCount, 0, kMaxGraphComments);
    d.m_CalcState.archiveSaved = g_CalcArchiveSaved;
    d.m_CalcState.equations = g_CalcEquations;
    d.m_ScaleState6 = {g_ChannelTimeSpan[5], g_ChannelAmpCode[5], g_ChannelScrollPos[5]};
    d.m_VerticalPos[5] = g_ChannelSliderPos[5];
    StoreChannel(d, 5);
    d.m_GeneratorModes = {g_CalculatorOn ? 1 : 0, g_MeasurementMarks[0], g_HarmonicsGenerator, g_GeneratorThirdMode};
}

}  // namespace

void StoreViewInDocument(DocumentSettings& d, FileStateHost& host) {
    std::array<int, 4> mixer = {host.MixerLineVolume("Playback", "Volume"), host.MixerLineVolume("Playback", "Wave"),
                                host.MixerLineVolume("Record", "Volume"), host.MixerLineVolume("Record", "Microphone")};
    // Input types other than 0 and 1 have no recording line here and store a level of 0.
    int inputLine = 0;
    if (g_InputType == 0) inputLine = host.MixerLineVolume("Record", "Microphone");
    if (g_InputType == 1) inputLine = host.MixerLineVolume("Record", "Line-In");
    // When this is skipped, the settings fields keep what the document already held, including the
    // first five channels; the sixth is still refreshed by the next call.
    if (d.m_SaveWithSettings || g_LoggerFlags[14]) StoreSettingsBlock(d, host, mixer, inputLine);
    StoreAlwaysCaptured(d);
}
