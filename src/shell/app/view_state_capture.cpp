// Copying the global state, the view's controls and the mixer into the document before it is written.
#include "shell/app/view_state_capture.h"

#include <algorithm>
#include <bit>

#include "state/format_codes.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/text_state.h"
#include "shell/app/program.h"

// Gathers what the running program holds into the document's settings just before a file is
// written. StoreViewInDocument is the entry: it reads the mixer lines, captures the settings block
// when that is wanted, and then captures the texts, analysis and geometry on every call.
// ChooseSavedFormat settles the format code and rate for the settings block. The work is mostly
// copying out of Program() and the host, but the settings block can also change the global
// sampling rate. Mixer snapshots pass through the one copy kept in LoadedSettings(), so that copy
// and the document agree after either direction.
void FileStateHost::ReadMixerSnapshot(MixerSnapshot& snapshot) {
    MixerSnapshot& copy = LoadedSettings().mixerSettingsCopy;
    SaveMixerSourceSelection(copy);
    SaveMixerMutes(copy);
    SaveMixerVolumes(copy);
    snapshot = copy;
}

// The kept copy is overwritten first because the three restore calls work from it, not from the
// argument. A later ReadMixerSnapshot refreshes the same copy.
void FileStateHost::WriteMixerSnapshot(const MixerSnapshot& snapshot) {
    MixerSnapshot& copy = LoadedSettings().mixerSettingsCopy;
    copy = snapshot;
    RestoreMixerSourceSelection(copy);
    RestoreMixerMutes(copy);
    RestoreMixerVolumes(copy);
}

// Without USB input the two flags and both rates are ignored. With it, a replaced set-up outranks
// oscilloscope mode because it is tested last: oscMode and importReplacedSetup both true,
// samplingRate 1000 and viewLoggerRate 50 give kFormatReplay, parameter 50 and rateFromView true.
// With only oscMode true the result is kFormatLoggerOsc with parameter 1000.
SavedFormat ChooseSavedFormat(bool usbInput, bool oscMode, bool importReplacedSetup, int samplingRate,
                              int viewLoggerRate) {
    if (!usbInput) return {kFormatSoundcard, 2009213, false};
    SavedFormat f{kFormatLogger, samplingRate, false};
    if (oscMode) f.code = kFormatLoggerOsc;
    if (importReplacedSetup) {
        f.code = kFormatReplay;
        f.parameter = viewLoggerRate;
        f.rateFromView = true;
    }
    return f;
}

namespace {

// Keeps a sensor code usable as a table index: -1 becomes 0, and kSensorCodeCount becomes the last
// entry.
int SensorEntry(int code) { return std::clamp(code, 0, kSensorCodeCount - 1); }

// The code is stored as it stands, while range, name and unit come from the clamped entry. An
// out-of-range code therefore survives in the document and only borrows the texts of the nearest
// entry.
void StoreChannel(DocumentSettings& d, size_t c) {
    const int sensor = Program().acquisition.channelSensor[c];
    d.m_ChannelSensor[c] = sensor;
    const size_t entry = static_cast<size_t>(SensorEntry(sensor));
    d.m_ChannelMin[c] = Program().sensors.sensorMin[entry];
    d.m_ChannelMax[c] = Program().sensors.sensorMax[entry];
    SetFixedText(d.m_ChannelName[c], Program().sensors.sensorName[entry]);
    SetFixedText(d.m_ChannelUnit[c], Program().sensors.sensorUnit[entry]);
}

// The order inside matters: the format choice may replace acqSettings[9], which the logger state
// reads later, and the last block overwrites the display sample count stored earlier. The mixer
// levels and input line arrive as arguments because the caller has already read them.
void StoreSettingsBlock(DocumentSettings& d, FileStateHost& host, const std::array<int, 4>& mixer, int inputLine) {
    d.m_ActiveChannel = Program().display.activeChannel;
    d.m_ScrollP1 = Program().display.channelScrollPos[0];
    d.m_ScrollP2 = Program().display.channelScrollPos[1];
    d.m_ScrollP3 = Program().display.channelScrollPos[2];
    d.m_XScope1 = Program().display.channelTimeSpan[0];
    d.m_XScope2 = Program().display.channelTimeSpan[1];
    d.m_XScope3 = Program().display.channelTimeSpan[2];
    d.m_YScope1 = Program().display.channelAmpCode[0];
    d.m_YScope2 = Program().display.channelAmpCode[1];
    d.m_YScope3 = Program().display.channelAmpCode[2];
    // Covers channels 1 to 5 only; channel 6 is stored by StoreAlwaysCaptured, so it is kept even
    // when this block is skipped.
    for (size_t c = 0; c < 5; ++c) StoreChannel(d, c);
    d.m_AnalysisMode = Program().acquisition.analysisMode;
    for (size_t c = 0; c < 3; ++c) d.m_VerticalPos[c] = Program().painters.channelSliderPos[c];
    d.m_ChannelCount = host.DisplayedChannelCount();
    d.m_DisplayMode = Program().display.displayMode;
    d.m_GeneratorSettings = {host.LoadedSettings().generatorChannel,
                             Program().acquisition.generatorWaveform[0],
                             Program().acquisition.generatorWaveform[1],
                             Program().acquisition.generatorAmplitude[0],
                             Program().acquisition.generatorAmplitude[1],
                             Program().acquisition.generatorFrequency[0],
                             Program().acquisition.generatorFrequency[1],
                             Program().acquisition.waveformMode ? 1 : 0,
                             0};

    const bool usb = Program().acquisition.usbInput != 0;
    const SavedFormat format =
        ChooseSavedFormat(usb, Program().acquisition.loggerOscMode != 0, Program().document.importReplacedSetup != 0,
                          static_cast<int>(Program().acquisition.acqSettings[9]), host.ViewLoggerRate());
    d.m_FormatCode = format.code;
    d.m_FormatParameter = format.parameter;
    // This changes the running program and not just the document. It must stay after the format
    // choice, which still needs the old rate, and before m_LoggerState, which records the new one.
    if (format.rateFromView) Program().acquisition.acqSettings[9] = host.ViewLoggerRate();

    d.m_InputSettings = {host.LoadedSettings().sincInt,
                         Program().files.monoFlag,
                         Program().painters.thickTraces,
                         Program().files.humFilterLevel,
                         InputCode(Program().acquisition.inputType),
                         inputLine};
    d.m_HarmonicSettings = Program().files.harmonicSettings;
    d.m_MixerLevels = mixer;
    // Entries 5 and 6 (smoothing of channels 4 and 5) keep the values of the file last loaded.
    d.m_DisplayOptions[0] = Program().painters.showGrid;
    d.m_DisplayOptions[1] = Program().painters.autoStatistics;
    // Channels 1 to 3 land in entries 2 to 4, directly before the two entries that are left
    // untouched.
    for (size_t c = 0; c < 3; ++c) d.m_DisplayOptions[2 + c] = Program().acquisition.channelSmoothing[c];
    d.m_DisplayOptions[7] = Program().files.fadeOut;
    d.m_DisplayOptions[8] = host.AutoRadioSelected() ? 1 : 0;
    d.m_DisplayOptions[9] = host.LoadedSettings().autoStop;
    d.m_DisplayOptions[10] = Program().display.plotWithPoints;
    d.m_DisplayOptions[11] = Program().display.plotWithLines;
    d.m_ZeroState = Program().files.zeroState;
    d.m_MeterValues = Program().files.meterValues;
    d.m_ManualSampling = {Program().document.manualSampling, Program().document.manualPointCount};
    d.m_SaveAllSoundcard = Program().files.saveAllSoundcard;
    // With the flag off, the document's snapshot is not touched and keeps whatever it held. With
    // it on, the call also refreshes the host's kept copy.
    if (Program().files.saveAllSoundcard) host.ReadMixerSnapshot(d.m_SaveAllSoundcardSnapshot);
    d.m_SampleCount = Program().acquisition.sampleCount;
    d.m_RefreshHigh = Program().files.refreshHigh;
    d.m_DisplaySampleCount = host.DisplaySampleCount();
    // The view keeps five of these flags, but only those of channels 1 to 3 are stored here.
    for (size_t c = 0; c < 3; ++c) d.m_TwoDecimals[c] = host.LoadedSettings().twoDecimals[c];
    d.m_LoggerState = {static_cast<int>(Program().acquisition.acqSettings[9]), Program().acquisition.loggerOscMode,
                       Program().acquisition.importRuns, Program().acquisition.usbInput};
    // k = 0 and 1 stand for channels 4 and 5, at indexes 3 and 4 of the global arrays.
    for (size_t k = 0; k < 2; ++k) {
        d.m_ScaleState4[k] = {Program().display.channelTimeSpan[3 + k], Program().display.channelAmpCode[3 + k],
                              Program().display.channelScrollPos[3 + k]};
        d.m_VerticalPos[3 + k] = Program().painters.channelSliderPos[3 + k];
    }
    // An imported recording is measured by the view's rate, so the counts are worked out again
    // from the document's duration, which must already be set. A duration of 20 at rate 50 gives
    // 1000 samples and 2000 buffer bytes. This has to follow the earlier store of
    // m_DisplaySampleCount, or the host's value would win.
    if (Program().document.importReplacedSetup || Program().acquisition.importRuns) {
        const int rate = host.ViewLoggerRate();
        Program().acquisition.acqSettings[9] = rate;
        d.m_DisplaySampleCount = d.m_Duration * rate;
        d.m_LoggerBufferBytes = d.m_Duration * rate * 2;
    }
}

void StoreAlwaysCaptured(DocumentSettings& d, const LoadedViewSettings& settings, const CalculatorState& calculator) {
    d.m_PrintTexts = Program().files.printTexts;
    AnalysisTexts& a = d.m_AnalysisTexts;
    a.equationShown = Program().painters.fitResult.equationShown;
    a.equations = {Program().painters.fitResult.equationLine1, Program().painters.fitResult.equationLine2};
    // The three processed-data flags are split up: the first goes with the analysis texts, the
    // other two with the fit state below.
    a.fitOverlay1 = Program().document.processedDataFlags[0];
    a.statisticsShown = Program().painters.statisticsShown;
    a.statistics = Program().texts.statisticsTexts;
    // Must follow the copy above, since it replaces the second text whatever that was.
    a.statistics[1] = "2";
    ViewGeometryState& v = d.m_ViewGeometry;
    v.processedViewMode = settings.processedViewMode;
    for (size_t i = 0; i < 4; ++i) v.measurementPoints[i] = Program().painters.measurementPoints[i];
    v.mouseState = {Program().interaction.mouseState.selectionSet, Program().interaction.mouseState.selectionLeft,
                    Program().interaction.mouseState.selectionRight};
    v.plotRect = {Program().display.plotRect.left, Program().display.plotRect.top, Program().display.plotRect.width,
                  Program().display.plotRect.height, Program().display.plotRect.width16};
    v.abChannels = {Program().painters.channelA, Program().painters.channelB};
    FitState& f = d.m_FitState;
    f.model = Program().painters.fitResult.linearType;
    f.fitOverlay2 = Program().document.processedDataFlags[1];
    f.fitOverlay3 = Program().document.processedDataFlags[2];
    // Each term as a float's bits; an overlay of more terms than the file holds is kept with its flag off.
    const int available = std::min(Program().painters.fitResult.termCount,
                                   static_cast<int>(Program().painters.fitResult.coefficients.size()));
    if (available > kMaxFitTerms) f.fitOverlay3 = 0;
    // The flag test above needs the unclamped number, so the limit is applied only now. A negative
    // count becomes 0 and stores no terms.
    f.termCount = std::clamp(available, 0, kMaxFitTerms);
    // Clears terms left by an earlier, longer fit, which would otherwise stay behind the new ones.
    f.terms.fill(0);
    // The value is narrowed to float first because bit_cast needs two types of equal size. A
    // coefficient of 1.0 is stored as the integer 1065353216, so a reader has to cast the bits
    // back, not convert the number.
    for (int i = 0; i < f.termCount; ++i)
        f.terms[static_cast<size_t>(i)] =
            std::bit_cast<int>(static_cast<float>(Program().painters.fitResult.coefficients[static_cast<size_t>(i)]));
    d.m_Comments = Program().texts.graphComments;
    // The comments are copied whole, and the count is held between 0 and kMaxGraphComments so that
    // it can serve as a loop limit.
    d.m_CommentCount = std::clamp(Program().texts.graphCommentCount, 0, kMaxGraphComments);
    d.m_CalcState.archiveSaved = calculator.calcArchiveSaved;
    d.m_CalcState.equations = calculator.calcEquations;
    d.m_ScaleState6 = {Program().display.channelTimeSpan[5], Program().display.channelAmpCode[5],
                       Program().display.channelScrollPos[5]};
    d.m_VerticalPos[5] = Program().painters.channelSliderPos[5];
    StoreChannel(d, 5);
    // calculatorOn is reduced to 0 or 1, and only the first of the two measurement marks is
    // stored.
    d.m_GeneratorModes = {calculator.calculatorOn ? 1 : 0, settings.measurementMarks[0], settings.harmonicsGenerator,
                          settings.generatorThirdMode};
}

}  // namespace

void StoreViewInDocument(DocumentSettings& d, FileStateHost& host) {
    std::array<int, 4> mixer = {host.MixerLineVolume("Playback", "Volume"), host.MixerLineVolume("Playback", "Wave"),
                                host.MixerLineVolume("Record", "Volume"), host.MixerLineVolume("Record", "Microphone")};
    // Stays 0 for input types other than the two tested below; it ends up as the last entry of
    // m_InputSettings.
    int inputLine = 0;
    if (Program().acquisition.inputType == InputType::SoundSensor)
        inputLine = host.MixerLineVolume("Record", "Microphone");
    if (Program().acquisition.inputType == InputType::InducedEmfSensor)
        inputLine = host.MixerLineVolume("Record", "Line-In");
    // USB input forces the block even when saving with settings is off. When the block is skipped,
    // the document's earlier values for those fields stay as they are.
    if (d.m_SaveWithSettings || Program().acquisition.usbInput) StoreSettingsBlock(d, host, mixer, inputLine);
    StoreAlwaysCaptured(d, host.LoadedSettings(), host.Calculator());
}
