// Applying a loaded document to the global state and the view.
#include <algorithm>
#include <bit>
#include <cmath>

#include "acquisition/logger_services.h"
#include "display/graph_comments.h"
#include "shell/app/data_file_loading.h"
#include "state/acquisition_setup.h"
#include "state/format_codes.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/text_state.h"
#include "state/reading_preset.h"
#include "state/samples_per_sweep.h"
#include "shell/app/program.h"

namespace {

// Carries a loaded document into the global state and the view. ApplyDocumentToView leads: with
// "Open with Settings" on it first runs ApplySettingsBlock, then it adds the texts, analysis
// results, annotations and calculator state that the format code announces. The order matters,
// because sensor codes, display mode and time base are set early and read by nearly all later
// steps. The helpers fit sensor ranges, time spans, scroll positions and plot points to the
// present tables and plot before they are drawn. The document itself is adjusted in places, so it
// is passed as changeable.
constexpr int kSensorLogicInput = 83;

// Decides in ApplySettingsBlock whether the third scope, the sensors and the duration come from
// the file or are set to defaults. Soundcard codes are compared together with the parameter; a
// logger code counts whatever its parameter is.
bool IsNewerCode(float code, int parameter) {
    for (float which : {kFormat200919, kFormat200921, kFormat2009211, kFormat2009212, kFormatSoundcard})
        if (IsSoundcardCode(code, parameter, which)) return true;
    return IsLoggerFamilyCode(code);
}

// Keeps a code from a file inside the sensor tables: -3 becomes entry 0, and a code past the end
// becomes the last entry.
size_t Entry(int sensor) { return static_cast<size_t>(std::clamp(sensor, 0, kSensorCodeCount - 1)); }

void RestoreNameAndUnit(const DocumentSettings& d, size_t c) {
    // Entry 0 is "None Selected": a channel without a sensor names nothing.
    if (Program().acquisition.channelSensor[c] == 0) return;
    // The names go into the table shared by all channels, so of two channels with the same sensor
    // the one restored last decides.
    const size_t entry = Entry(Program().acquisition.channelSensor[c]);
    Program().sensors.sensorName[entry] = FixedText(d.m_ChannelName[c]);
    Program().sensors.sensorUnit[entry] = FixedText(d.m_ChannelUnit[c]);
}

// Ten thousand times the widest range of the sensor catalogue: no sensor measures beyond it, and the
// scales and axis labels made from a range within it stay finite.
constexpr double kSensorRangeLimit = 1e9;

// A range the file gives a sensor replaces the catalogue's, unless it is no range at all (both ends
// equal, or not numbers): every trace of that sensor would then be drawn flat and its values lost; nor
// one beyond any sensor's, whose scales overflow.
void RestoreSensorRange(const DocumentSettings& d, size_t c) {
    const double min = d.m_ChannelMin[c], max = d.m_ChannelMax[c];
    // Only equal ends are turned away; a range whose minimum lies above its maximum is taken as it
    // is.
    if (!std::isfinite(min) || !std::isfinite(max) || min == max) return;
    if (std::fabs(min) > kSensorRangeLimit || std::fabs(max) > kSensorRangeLimit) return;
    // There is no test for sensor 0 here. Callers make it, since the range of "no sensor" in entry
    // 0 would otherwise be overwritten.
    const size_t entry = Entry(Program().acquisition.channelSensor[c]);
    Program().sensors.sensorMin[entry] = min;
    Program().sensors.sensorMax[entry] = max;
}

// Searches from the end, so a duration listed twice gives its last index. With a table of 1, 5 and
// 10, duration 5 is found two steps before rend(), and 2 - 1 gives index 1. An unlisted duration
// gives the fallback.
int DurationIndexOf(int duration, int fallback) {
    const auto found = std::find(kMonitorDurations.rbegin(), kMonitorDurations.rend(), duration);
    return found == kMonitorDurations.rend() ? fallback : static_cast<int>(kMonitorDurations.rend() - found) - 1;
}

// The plot rectangle a file's pixels were stored in; an older file's is empty and keeps its pixels.
// The file's numbers may be anything: the right edge is not summed from them.
PlotRect SavedPlotRect(const std::array<int, 5>& saved) {
    // As the rescaling functions test them, saved[2] is the width, saved[3] the height and
    // saved[4] the width used by the rounded modes.
    return {saved[0], saved[1], saved[2], saved[3], saved[4], 0};
}
// A point mapped from the saved plot, kept on the current one; done in doubles, so no sum overflows.
int OntoPlot(double point, int start, int size) {
    // With a start of 50 and a size of 400, a point at 470 is moved to 450 and one at 20 to 50. A
    // negative size counts as 0, because std::clamp needs an upper bound that is not below the
    // lower one.
    return static_cast<int>(
        std::clamp(point, static_cast<double>(start), static_cast<double>(start) + std::max(size, 0)));
}
int RescaleX(int x, const std::array<int, 5>& saved, bool rounded) {
    // A width of 0 or less means that no plot was stored with the point, which then stays as it
    // is. The width tested is the one the mapping uses, so the caller's rounding choice matters.
    if ((rounded ? saved[4] : saved[2]) <= 0) return x;
    return OntoPlot(MapPlotX(x, SavedPlotRect(saved), Program().display.plotRect, rounded),
                    Program().display.plotRect.left,
                    rounded ? Program().display.plotRect.width16 : Program().display.plotRect.width);
}
int RescaleY(int y, const std::array<int, 5>& saved) {
    if (saved[3] <= 0) return y;
    return OntoPlot(MapPlotY(y, SavedPlotRect(saved), Program().display.plotRect), Program().display.plotRect.top,
                    Program().display.plotRect.height);
}

// A file may carry a time span that is none of the spans of its own duration (the table of another
// record length): such a channel shows the whole record, as a span taken off the table does. Drawn as
// it stands, a span beyond the record repeats the record across the screen.
void KeepSpansOnTheTable(double barRange) {
    // Covers each entry of the span table. A sixth channel's span read from a calculator block is
    // set later and does not pass through here.
    for (size_t c = 0; c < Program().display.channelTimeSpan.size(); ++c) {
        const double span = Program().display.channelTimeSpan[c];
        const bool listed = std::any_of(
            Program().display.timeBaseSteps.begin(), Program().display.timeBaseSteps.end(),
            [span](double step) { return std::fabs(step - span) <= 1e-6 * std::max(1.0, std::fabs(step)); });
        if (!listed) {
            // The first step is the whole record. Such a channel has nothing to scroll, so its
            // position goes to the middle of the bar.
            Program().display.channelTimeSpan[c] = static_cast<float>(Program().display.timeBaseSteps[0]);
            Program().display.channelScrollPos[c] = static_cast<int>(barRange / 2);
        }
        // Applied to listed spans too, since the file's scroll position may lie outside the
        // present bar.
        Program().display.channelScrollPos[c] =
            std::clamp(Program().display.channelScrollPos[c], 0, static_cast<int>(barRange));
        Program().painters.channelPrevTimeSpan[c] = Program().display.channelTimeSpan[c];
    }
}

// The window a loaded file's scroll position gives may lie past the samples the file carries (a record
// that ends early, or a position from another record): it moves back until it ends on the last
// sample, so that the loaded samples are on screen. Positions count from the oldest sample.
void KeepWindowsOnTheData(double sampleCount, double fullSpan, double barRange) {
    // Manual points are not placed by scroll position, and the two sizes are divisors below, so
    // neither may be 0.
    if (Program().document.manualSampling || sampleCount <= 0 || fullSpan <= 0) return;
    const double data = std::min<double>(std::max(Program().acquisition.sampleCount, 0), sampleCount);
    if (data <= 0) return;  // no samples to keep on screen
    for (size_t k = 0; k < 5; ++k) {
        const double span = Program().display.channelTimeSpan[k];
        const double window = span / fullSpan * sampleCount;
        // The latest allowed start is limited by the data and by the record. With 1000 samples
        // over a span of 10, a channel span of 2 and 600 loaded samples, the window is 200 wide;
        // 600 - 200 = 400 is below the record's 800, so a start of 700 moves back to 400.
        const double last = std::max(0.0, std::min(data - window, (fullSpan - span) / fullSpan * sampleCount));
        if (Program().painters.channelStartSample[k] <= last) continue;
        Program().painters.channelStartSample[k] = static_cast<float>(std::trunc(last));
        // The reverse of the formula in ApplySettingsBlock, so that bar and window agree: start
        // 400 of 1000 samples, span 2 of 10 and a bar of 10000 give position 5000. With the full
        // span the divisor would be 0, hence the middle of the bar.
        Program().display.channelScrollPos[k] =
            span < fullSpan
                ? static_cast<int>(std::floor(barRange / sampleCount * Program().painters.channelStartSample[k] *
                                                  fullSpan / (fullSpan - span) +
                                              0.5))
                : static_cast<int>(barRange / 2);
    }
}

// Sets the globals in the order in which they depend on each other: input and sensors first, then
// names and ranges, then the channel count and the time-base table, and last the start sample of
// each scope, which needs all of these.
void ApplySettingsBlock(DocumentSettings& d, FileStateHost& host) {
    const float code = d.m_FormatCode;
    const bool logger = IsLoggerFamilyCode(code);
    const bool newer = IsNewerCode(code, d.m_FormatParameter);
    Program().display.activeChannel = d.m_ActiveChannel;
    Program().display.channelTimeSpan[0] = d.m_XScope1;
    Program().display.channelTimeSpan[1] = d.m_XScope2;
    Program().display.channelAmpCode[0] = d.m_YScope1;
    Program().display.channelAmpCode[1] = d.m_YScope2;
    Program().display.channelScrollPos[0] = d.m_ScrollP1;
    Program().display.channelScrollPos[1] = d.m_ScrollP2;
    Program().display.displayMode = ToDisplayMode(d.m_DisplayMode);
    host.LoadedSettings().generatorChannel = d.m_GeneratorSettings[0];
    Program().acquisition.generatorWaveform[0] = d.m_GeneratorSettings[1];
    Program().acquisition.generatorWaveform[1] = d.m_GeneratorSettings[2];
    Program().acquisition.generatorAmplitude = {d.m_GeneratorSettings[3], d.m_GeneratorSettings[4]};
    Program().acquisition.generatorFrequency = {d.m_GeneratorSettings[5], d.m_GeneratorSettings[6]};

    if (logger) {
        Program().acquisition.acqSettings[9] = d.m_FormatParameter;
        Program().acquisition.usbInput = d.m_LoggerState.usbInput;
        Program().document.samplingRateF = static_cast<float>(d.m_FormatParameter);
        Program().acquisition.loggerOscMode = d.m_LoggerState.oscMode;
        // No import runs once a file is open; the file's flag only places the scopes below.
        Program().acquisition.importRuns = 0;
        // Array positions 3 and 4 are the fourth and fifth channels, which this block sets for
        // logger files only.
        for (size_t k = 0; k < 2; ++k) {
            Program().display.channelTimeSpan[3 + k] = d.m_ScaleState4[k].xScope;
            Program().display.channelAmpCode[3 + k] = d.m_ScaleState4[k].yScope;
            Program().display.channelScrollPos[3 + k] = d.m_ScaleState4[k].scrollPos;
            Program().painters.channelSliderPos[3 + k] = d.m_VerticalPos[3 + k];
            Program().acquisition.channelSensor[3 + k] = d.m_ChannelSensor[3 + k];
        }
        // A file recorded with USB input counts as parked already, which keeps ParkLoggerSetup
        // from saving over the parked set-up at the next opening.
        Program().document.kyrsetSaved = d.m_LoggerState.usbInput != 0 ? 1 : 0;
        host.SetOscCheck(Program().acquisition.loggerOscMode != 0);
    } else {
        Program().acquisition.usbInput = 0;
        Program().acquisition.loggerOscMode = 0;
        Program().acquisition.importRuns = 0;
        host.SetOscCheck(false);
        // For a longer duration the sampling rate already in the global state is kept.
        if (d.m_Duration <= 10) {
            Program().acquisition.acqSettings[9] = 22050;
            Program().document.samplingRateF = 22050.0f;
        }
    }

    // The file's value is not taken over; the setting is 0 after each load with settings.
    host.LoadedSettings().sincInt = 0;
    Program().files.monoFlag = d.m_InputSettings[1];
    Program().files.humFilterLevel = d.m_InputSettings[3];
    Program().acquisition.inputType = ToInputType(d.m_InputSettings[4]);
    Program().files.harmonicSettings = d.m_HarmonicSettings;

    // Any other value calls neither command. This choice is provisional: ApplyDocumentToView
    // selects the generator again near its end, from m_GeneratorModes.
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

    // For these formats the third scope repeats the first one, and the three sensors are cleared.
    if (!newer) {
        Program().display.channelTimeSpan[2] = d.m_XScope1;
        Program().display.channelAmpCode[2] = d.m_YScope1;
        Program().display.channelScrollPos[2] = d.m_ScrollP1;
        for (size_t c = 0; c < 3; ++c) Program().acquisition.channelSensor[c] = 0;
        Program().acquisition.analysisMode = 0;
        // The document's own duration is changed too, because the choice of the sweep length
        // further down reads it from there.
        d.m_Duration = 1;
        Program().acquisition.monitorDuration = 1;
        Program().acquisition.timeBaseIndex = 0;
    } else {
        Program().display.channelTimeSpan[2] = d.m_XScope3;
        Program().display.channelAmpCode[2] = d.m_YScope3;
        Program().display.channelScrollPos[2] = d.m_ScrollP3;
        // The scopes count as sharing one time base only if all three scroll positions are equal:
        // 5000, 5000, 5000 gives 0, while 5000, 5000, 4000 gives 1. The spans themselves are not
        // compared.
        Program().painters.separateTimeBase =
            (Program().display.channelScrollPos[0] == Program().display.channelScrollPos[1] &&
             Program().display.channelScrollPos[1] == Program().display.channelScrollPos[2])
                ? 0
                : 1;
        for (size_t c = 0; c < 3; ++c) {
            Program().acquisition.channelSensor[c] = d.m_ChannelSensor[c];
            Program().painters.channelSliderPos[c] = d.m_VerticalPos[c];
        }
        Program().acquisition.analysisMode = d.m_AnalysisMode;
        Program().acquisition.monitorDuration = d.m_Duration;
        // A duration that is not in the table keeps the index in use before.
        Program().acquisition.timeBaseIndex = DurationIndexOf(d.m_Duration, Program().acquisition.timeBaseIndex);
        Program().painters.showGrid = d.m_DisplayOptions[0];
        Program().painters.autoStatistics = d.m_DisplayOptions[1];
        for (size_t c = 0; c < 3; ++c) Program().acquisition.channelSmoothing[c] = d.m_DisplayOptions[2 + c];
        Program().files.fadeOut = d.m_DisplayOptions[7];
        host.LoadedSettings().autoStop = d.m_DisplayOptions[9];
        Program().display.plotWithPoints = d.m_DisplayOptions[10];
        Program().display.plotWithLines = d.m_DisplayOptions[11];
        host.SelectSamplingRadio(d.m_DisplayOptions[8] != 0);
        // Must follow the copying of the sensor codes above, as each code selects the table entry
        // that receives the name and unit.
        for (size_t c = 0; c < 3; ++c) RestoreNameAndUnit(d, c);
        if (logger) {
            for (size_t c = 3; c < 5; ++c) RestoreNameAndUnit(d, c);
            Program().acquisition.channelSmoothing[3] = d.m_DisplayOptions[5];
            Program().acquisition.channelSmoothing[4] = d.m_DisplayOptions[6];
            int enabled = 0;
            for (size_t c = 0; c < 5; ++c) {
                const int s = Program().acquisition.channelSensor[c];
                // The codes 661 to 663 name a sensor but do not count as enabled. Sensors 5, 0,
                // 661, 7 and 0 give a count of 2, with only channels 1 and 4 marked.
                const bool on = s != 0 && s != 661 && s != 662 && s != 663;
                Program().acquisition.acqSettings[1 + c] = on ? 1 : 0;
                enabled += on ? 1 : 0;
            }
            Program().files.loggerEnabledCount = enabled;
        } else {
            Program().acquisition.usbInput = 0;
            Program().acquisition.importRuns = 0;
            Program().acquisition.loggerOscMode = 0;
        }
        for (size_t c = 0; c < 5; ++c) {
            Program().files.zeroState[c] = 0;
            if (Program().acquisition.channelSensor[c] != 0) RestoreSensorRange(d, c);
            Program().files.meterValues[0][c] = d.m_MeterValues[0][c];
            Program().files.meterValues[1][c] = d.m_MeterValues[1][c];
        }
        Program().document.manualSampling = d.m_ManualSampling[0];
        Program().document.manualPointCount = d.m_ManualSampling[1];
        Program().files.saveAllSoundcard = d.m_SaveAllSoundcard;
        // The mixer is touched only if the file was saved with all soundcard settings; otherwise
        // the user's levels stay.
        if (Program().files.saveAllSoundcard) host.WriteMixerSnapshot(d.m_SaveAllSoundcardSnapshot);
    }
    // The fixed scales of the instantaneous frequency end with analysis mode.
    if (Program().acquisition.analysisMode == 0) Program().document.instantFrequencyShown = 0;

    if (IsSoundcardCode(code, d.m_FormatParameter, kFormat200919) || !newer) {
        // For these formats the whole display length counts as recorded, so the padding test
        // further down finds nothing to fill.
        Program().acquisition.sampleCount = host.DisplaySampleCount();
        Program().files.refreshHigh = 1;
    } else {
        Program().acquisition.sampleCount = d.m_SampleCount;
        Program().files.refreshHigh = d.m_RefreshHigh;
    }

    // Results belonging to the data shown before are removed here; ApplyDocumentToView fills them
    // again if the file has an analysis block.
    Program().painters.fitResult.equationShown = 0;
    Program().painters.statisticsShown = 0;
    Program().painters.fitResult.equationLine1.clear();
    Program().painters.fitResult.equationLine2.clear();
    for (std::string& t : Program().texts.statisticsTexts) t.clear();
    host.UpdateChannelScales();
    if (d.m_InputSettings[2] && !Program().painters.thickTraces) host.OnPlotPenThick();
    // Needs the rate set above. The index is read again below to find the number of sweep blocks.
    Program().acquisition.acqSettings[10] = LoggerRateIndex(static_cast<int>(Program().acquisition.acqSettings[9]));
    // Comes before the padding, because the host passes the channel count on to the function that
    // pads the buffers.
    host.SetChannelCountForInput();
    if (!Program().document.manualSampling && Program().acquisition.sampleCount < host.DisplaySampleCount())
        host.PadChannelBufferStarts();
    host.RefreshGeneratorControls(1);
    // Comes before the checks of spans and windows, which read timeBaseSteps for this duration.
    host.LoadTimeBasePresets(Program().acquisition.timeBaseIndex);

    // Horizontal start of each scope from its scroll position and time base.
    const double rate = Program().acquisition.acqSettings[9];
    // n is the number of samples that the full time span stands for. It is the display's length
    // unless a case below applies: a running import at rate 100 gives 1000, and a 5-second record
    // with the logger input type but no USB input gives 110250.
    double n = host.DisplaySampleCount();
    if (Program().acquisition.usbInput && Program().acquisition.loggerOscMode) {
        n = SamplesPerSweep(static_cast<int>(rate));
        // A saved sweep is complete: the painters draw it as the last sweep of a stopped stream.
        const int rateIndex =
            std::clamp(static_cast<int>(Program().acquisition.acqSettings[10]), 0, kRateIndexCount - 1);
        host.SetSweepBlockCount(kSweepBlocks[static_cast<size_t>(rateIndex)]);
    } else if (Program().acquisition.usbInput && d.m_LoggerState.importRunning)
        n = 10 * rate;
    else if (!Program().acquisition.usbInput && Program().acquisition.inputType == InputType::UsbLogger &&
             d.m_Duration <= 10)
        n = d.m_Duration * 22050.0;
    // The fallbacks keep the divisor below from being 0 when no bar range or time-base table has
    // been set.
    const double range = Program().display.positionBarRange > 0 ? Program().display.positionBarRange : 10000;
    const double t = Program().display.timeBaseSteps[0] > 0 ? Program().display.timeBaseSteps[0] : 1000;
    KeepSpansOnTheTable(range);
    // With a bar of 10000, a full span of 10 and 1000 samples, position 5000 and a span of 2 give
    // 5000 * 1000 / 100000 * 8 = 400. A channel showing the full span starts at 0 wherever its bar
    // stands.
    for (size_t k = 0; k < 5; ++k)
        Program().painters.channelStartSample[k] = static_cast<float>(
            Program().display.channelScrollPos[k] * n / (range * t) * (t - Program().display.channelTimeSpan[k]));
    // Runs after the start samples are known, as it corrects them, and before the controls are
    // updated, so that these show the final positions.
    KeepWindowsOnTheData(n, t, range);
    host.UpdateScaleControls();
    host.SyncChannelRadios();
}

}  // namespace

// Expects the file to have been read into the document already. The order is settings, sensor
// catalogue, texts, optional blocks, generator, drawing; later steps rely on the display mode and
// sensor codes set by earlier ones.
void ApplyDocumentToView(DocumentSettings& d, FileStateHost& host, bool loggerVariant) {
    const float code = d.m_FormatCode;
    // With the option off, display, input and sensor settings stay as they are, and only the parts
    // below are applied.
    if (d.m_OpenWithSettings) ApplySettingsBlock(d, host);

    host.ReloadSensorCatalogue(50);
    // The legend's sensor groups of a logger file come from the channels' slots in the catalogue.
    LookUpChannelSensorSlots(Program());
    // Entry 0 is named again after the reload, since it stands for a channel without a sensor.
    Program().sensors.sensorName[0] = "None Selected";
    Program().sensors.sensorUnit[0] = "V";
    if (Program().acquisition.inputType == InputType::InducedEmfSensor)
        host.LoadedSettings().serialBoxPresent = host.DetectSerialBox();

    Program().files.meterValues = {};
    host.LoadedSettings().readoutRefreshCounter = 9999;
    std::copy_n(Program().display.channelTimeSpan.begin(), 3, host.LoadedSettings().savedXScope.begin());
    if (Program().display.displayMode == DisplayMode::Channel1VsChannel2 ||
        Program().display.displayMode == DisplayMode::Channel2VsChannel1)
        host.LoadedSettings().scaleRedraw = 1;

    Program().files.printTexts[0] = d.m_PrintTexts[0];
    // An empty second or third text in the file leaves the present one in place; the first and
    // fourth are replaced even by an empty text.
    if (!d.m_PrintTexts[1].empty()) Program().files.printTexts[1] = d.m_PrintTexts[1];
    if (!d.m_PrintTexts[2].empty()) Program().files.printTexts[2] = d.m_PrintTexts[2];
    Program().files.printTexts[3] = d.m_PrintTexts[3];

    if (HasAnalysisBlock(code)) {
        const AnalysisTexts& a = d.m_AnalysisTexts;
        Program().painters.fitResult.equationShown = a.equationShown;
        Program().painters.fitResult.equationLine1 = a.equations[0];
        Program().painters.fitResult.equationLine2 = a.equations[1];
        Program().document.processedDataFlags[0] = a.fitOverlay1;
        Program().painters.statisticsShown = a.statisticsShown;
        Program().texts.statisticsTexts = a.statistics;
        const ViewGeometryState& v = d.m_ViewGeometry;
        host.LoadedSettings().processedViewMode = v.processedViewMode;
        // Follows the display mode just set, so that the points are mapped with the same plot
        // width as that mode draws with. Points 0 and 2 are horizontal, 1 and 3 vertical.
        const bool rounded = UsesRoundedWidth(Program().display.displayMode);
        Program().painters.measurementPoints[0] = RescaleX(v.measurementPoints[0], v.plotRect, rounded);
        Program().painters.measurementPoints[1] = RescaleY(v.measurementPoints[1], v.plotRect);
        Program().painters.measurementPoints[2] = RescaleX(v.measurementPoints[2], v.plotRect, rounded);
        Program().painters.measurementPoints[3] = RescaleY(v.measurementPoints[3], v.plotRect);
        Program().interaction.mouseState.selectionSet = v.mouseState[0] != 0 ? 1 : 0;
        Program().interaction.mouseState.selectionLeft = RescaleX(v.mouseState[1], v.plotRect, rounded);
        Program().interaction.mouseState.selectionRight = RescaleX(v.mouseState[2], v.plotRect, rounded);
    }
    if (HasAnnotationBlock(code)) {
        Program().painters.channelA = d.m_ViewGeometry.abChannels[0];
        Program().painters.channelB = d.m_ViewGeometry.abChannels[1];
        Program().painters.fitResult.linearType = d.m_FitState.model;
        Program().document.processedDataFlags[1] = d.m_FitState.fitOverlay2;
        Program().document.processedDataFlags[2] = d.m_FitState.fitOverlay3;
        // The file keeps each term as a float's bits; non-finite terms leave the overlay off.
        const int count = std::clamp(d.m_FitState.termCount, 0, kMaxFitTerms);
        Program().painters.fitResult.termCount = count;
        Program().painters.fitResult.coefficients.assign(static_cast<size_t>(count), 0.0);
        bool finite = true;
        for (int i = 0; i < count; ++i) {
            // The stored integer is reinterpreted, not converted: 1065353216, which is 0x3F800000,
            // becomes 1.0.
            const float term = std::bit_cast<float>(d.m_FitState.terms[static_cast<size_t>(i)]);
            finite = finite && std::isfinite(term);
            Program().painters.fitResult.coefficients[static_cast<size_t>(i)] = term;
        }
        // Without terms only the overlay flag is cleared. A single term that is infinite or not a
        // number discards the whole set, as a partial equation would draw a different curve.
        if (!finite || count == 0) {
            if (Program().document.processedDataFlags[2]) Program().document.processedDataFlags[2] = 0;
            if (!finite) {
                Program().painters.fitResult.termCount = 0;
                Program().painters.fitResult.coefficients.clear();
            }
        }
        Program().texts.graphCommentCount = std::clamp(d.m_CommentCount, 0, kMaxGraphComments);
        Program().texts.graphComments = d.m_Comments;
        for (GraphComment& c : Program().texts.graphComments) c.visible = c.visible != 0 ? 1 : 0;
        // The file keeps window pixels: they are placed through its plot rectangle onto the current one.
        MapGraphComments(Program(), SavedPlotRect(d.m_ViewGeometry.plotRect), Program().display.plotRect);
        // Follows the mapping, because a comment may land outside the present plot once it has
        // been placed there.
        KeepCommentsOnPlot(Program(), Program().display.plotRect);
    }
    // Comes after the fit flags and terms have been restored, since the overlay is drawn from
    // them.
    if (Program().display.displayMode == DisplayMode::Channel1VsChannel2 ||
        Program().display.displayMode == DisplayMode::Channel2VsChannel1 ||
        Program().display.displayMode == DisplayMode::ChannelAVsB)
        host.RedrawFitOverlay();
    // The file's flag says what the archive held when the file was saved; the archive now holds the loaded
    // processed channels only when this load writes it.
    host.Calculator().calcArchiveSaved = 0;
    if (HasCalculatorBlock(code)) {
        host.Calculator().calcEquations = d.m_CalcState.equations;
        Program().display.channelTimeSpan[5] = d.m_ScaleState6.xScope;
        Program().display.channelAmpCode[5] = d.m_ScaleState6.yScope;
        Program().display.channelScrollPos[5] = d.m_ScaleState6.scrollPos;
        Program().painters.channelSliderPos[5] = d.m_VerticalPos[5];
        Program().acquisition.channelSensor[5] = d.m_ChannelSensor[5];
        // A soundcard file keeps no channel-6 range; nor may it take away the range of "no sensor",
        // which the soundcard traces are drawn with.
        if (Program().acquisition.channelSensor[5] != 0) RestoreSensorRange(d, 5);
        RestoreNameAndUnit(d, 5);
        // Called a second time because the sixth channel's scales were not yet loaded when the
        // settings block updated the controls.
        host.UpdateScaleControls();
        host.Calculator().calculatorOn = d.m_GeneratorModes[0] != 0 ? 1 : 0;
        // Comes after the equations and the calculator flag are in place, so that the loaded ones
        // are saved.
        if (host.Calculator().calculatorOn) host.SaveCalcSettings();
    }
    // Written back so that the document and the view agree about the archive.
    d.m_CalcState.archiveSaved = host.Calculator().calcArchiveSaved;
    host.LoadedSettings().measurementMarks[0] = d.m_GeneratorModes[1];
    if (host.LoadedSettings().processedViewMode == 1 || host.LoadedSettings().measurementMarks[0] == 0)
        host.LoadedSettings().measurementMarks[1] = 0;
    host.LoadedSettings().harmonicsGenerator = d.m_GeneratorModes[2];
    host.LoadedSettings().generatorThirdMode = d.m_GeneratorModes[3];
    // The third mode goes before harmonics, and the waveform generator is the default. Exactly one
    // command runs, and it overrides the earlier choice made in the settings block.
    if (host.LoadedSettings().generatorThirdMode == 1)
        host.OnGeneratorThirdMode();
    else if (host.LoadedSettings().harmonicsGenerator == 1)
        host.OnHarmonicsGenerator();
    else
        host.OnWaveformGenerator();
    Program().painters.scopeTitle = Program().files.printTexts[0];
    host.DrawView();
    // Cleared after the drawing and all commands above, so that nothing they do leaves freshly
    // loaded data marked as unsaved.
    Program().acquisition.unsavedData = 0;

    // Looks at the first four channels only. With sensors 83, 83, 0 and 5 there are two logic
    // inputs and one other sensor, so the mode is 4 + 1 = 5 and the other channel is 4. With 83,
    // 83, 0 and 0 the mode is 2. Without a logic input the mode keeps its former value.
    if (loggerVariant) {
        std::array<int, 4> logic{};
        int logicCount = 0, others = 0;
        for (int c = 0; c < 4; ++c) {
            const int s = Program().acquisition.channelSensor[static_cast<size_t>(c)];
            if (s == kSensorLogicInput)
                logic[static_cast<size_t>(logicCount++)] = c + 1;
            else if (s != 0) {
                ++others;
                host.LoadedSettings().loggerDataOtherChannel = c + 1;
            }
        }
        if (logicCount > 0) host.LoadedSettings().loggerDataMode = others == 0 ? logicCount : 4 + others;
        // The catalogue ends up on the view's own sensor set, in place of the set loaded near the
        // start of this function.
        host.ReloadSensorCatalogue(host.SensorSet());
    }
}
