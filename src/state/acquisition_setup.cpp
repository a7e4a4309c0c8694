// The shared acquisition state: duration and time-base tables, channel buffers, scales, and the reset.
#include "state/acquisition_setup.h"

#include <algorithm>
#include <cmath>

#include "platform/message_box.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/sensor_catalogue.h"
#include "state/sensor_conversion_tables.h"
#include "state/program_state.h"
#include "state/text_state.h"

// clang-format off
const std::array<std::array<double, kDurationCount>, 10> kTimeBasePresets = {{
    {1000, 2000, 5000, 10,    30,    60,    120, 300, 600, 1200, 1800, 3600, 7200, 18000, 36000, 1440, 2880, 7200, 14400},
    {500,  1000, 2000, 5,     10,    30,    50,  150, 300, 600,  900,  2000, 3600, 7200,  18000, 500,  1000, 3600, 7200},
    {200,  200,  1000, 2,     2,     10,    20,  50,  100, 200,  300,  1000, 2000, 3600,  7200,  200,  500,  2000, 3600},
    {100,  100,  200,  1,     1,     2,     10,  10,  20,  50,   100,  200,  1000, 2000,  3600,  100,  200,  1000, 2000},
    {50,   50,   100,  0.2,   0.2,   1,     5,   5,   10,  20,   20,   100,  200,  1000,  2000,  20,   100,  200,  1000},
    {20,   20,   20,   0.1,   0.1,   0.2,   2,   2,   5,   10,   10,   20,   100,  200,   1000,  10,   20,   100,  200},
    {10,   10,   10,   0.02,  0.02,  0.1,   1,   1,   2,   5,    5,    10,   20,   100,   200,   2,    10,   20,   100},
    {5,    5,    5,    0.01,  0.01,  0.02,  0.5, 0.5, 1,   2,    2,    2,    10,   20,    100,   1,    2,    10,   20},
    {2,    2,    2,    0.002, 0.002, 0.01,  0.2, 0.2, 0.2, 1,    1,    1,    2,    10,    20,    0.5,  1,    2,    10},
    {1,    1,    1,    0.001, 0.001, 0.001, 0.1, 0.1, 0.1, 0.2,  0.2,  0.5,  1,    2,     5,     0.2,  0.5,  1,    2},
}};

// Rate indexes 15 (160000/s) and 16 (200000/s) both sweep 20 ms; their short spans continue the
// 1-2-5 steps so that every step of the spin gives a shorter span.
const std::array<std::array<double, kRateIndexCount>, 10> kOscTimeBasePresets = {{
    {1000, 1000, 1000, 1000, 1000, 500, 500, 250, 250, 250, 100, 100, 50,   50,   20,   20,   20},
    {500,  500,  500,  500,  500,  200, 200, 100, 100, 100, 50,  50,  20,   20,   10,   10,   10},
    {200,  200,  200,  200,  200,  100, 100, 50,  50,  50,  20,  20,  10,   10,   5,    5,    5},
    {100,  100,  100,  100,  100,  50,  50,  20,  20,  20,  10,  10,  5,    5,    2,    2,    2},
    {50,   50,   50,   50,   50,   20,  20,  10,  10,  10,  5,   5,   2,    2,    1,    1,    1},
    {20,   20,   20,   20,   20,   10,  10,  5,   5,   5,   2,   2,   1,    1,    0.5,  0.5,  0.5},
    {10,   10,   10,   10,   10,   5,   5,   2,   2,   2,   1,   1,   0.5,  0.5,  0.2,  0.25, 0.25},
    {5,    5,    5,    5,    5,    2,   2,   1,   1,   1,   0.5, 0.5, 0.2,  0.2,  0.1,  0.1,  0.1},
    {2,    2,    2,    2,    2,    1,   1,   0.5, 0.5, 0.5, 0.2, 0.2, 0.1,  0.1,  0.02, 0.05, 0.05},
    {1,    1,    1,    1,    1,    0.5, 0.5, 0.2, 0.2, 0.2, 0.1, 0.1, 0.02, 0.02, 0.02, 0.02, 0.02},
}};
// clang-format on

int MaxDurationIndex(InputType inputType) {
    // Gives the highest duration index an input may use. PlanAcquisitionBuffers caps the wanted
    // index with it, so the soundcard inputs stay within the first entries, while the rest reach
    // 18, the last column of kTimeBasePresets.
    switch (inputType) {
        case InputType::SoundSensor:
        case InputType::InducedEmfSensor:
        case InputType::Stethoscope: return 5;
        case InputType::LineInput:
        case InputType::GeneratorDirect: return 4;
        default: return 18;
    }
}

namespace {

// Replaces g_DropCounterEnabled, which nothing ever switched off: clearing the data clears the drop counter.
constexpr bool kDropCounterEnabled = true;

// A rate from a file may be anything; counts derived from it saturate instead of overflowing.
int ToInt(double v) {
    // The negated comparison is also true for NaN, which gives 0; other values that land here give
    // the lowest int. Casting a double that does not fit is undefined, so the range is tested
    // first: 3e9 becomes INT32_MAX.
    if (!(v > -2147483648.0)) return v != v ? 0 : INT32_MIN;
    return v < 2147483647.0 ? static_cast<int>(v) : INT32_MAX;
}
int64_t ToInt64(double v) {
    // The limit of 9.2e18 lies a little below the largest int64_t, about 9.22e18, so the cast
    // itself cannot overflow.
    if (!(v > -9.2e18)) return v != v ? 0 : -static_cast<int64_t>(9.2e18);
    return v < 9.2e18 ? static_cast<int64_t>(v) : static_cast<int64_t>(9.2e18);
}

// The sensor box cannot run these block sizes; it takes the nearest it can.
int BoxBlockSize(int samples) {
    // The sizes come from 44100 / duration, cut to a whole number: 120 gives 367, 600 gives 73,
    // 1800 gives 24 and 3600 gives 12. Other sizes pass unchanged.
    switch (samples) {
        case 73: return 70;
        case 24: return 21;
        case 12: return 10;
        case 367: return 315;
        default: return samples;
    }
}

}  // namespace

// Works out sizes, rates and counts from its inputs alone and changes no state;
// AllocateAcquisitionBuffers applies the result. Several fields are optional, and those left unset
// here leave the matching state as it was. The order matters: the sizes by duration come first,
// then the import and the rate of 1 override them, and the logger size is copied last.
AcquisitionBufferPlan PlanAcquisitionBuffers(const AcquisitionInputs& in) {
    AcquisitionBufferPlan plan;
    // With a maximum of 5, a wanted index of 9 becomes 5, and a negative one becomes 0, so the
    // table lookup below stays in range.
    plan.durationIndex = std::clamp(std::min(in.maxIndex, in.index), 0, kDurationCount - 1);
    plan.duration = kMonitorDurations[static_cast<size_t>(plan.durationIndex)];
    // Widened to 64 bits so that the byte products below do not overflow an int; they are narrowed
    // with saturation when they are stored.
    const int64_t d = plan.duration;
    plan.rate = in.rate;

    switch (in.inputType) {
        case InputType::SoundSensor:
        case InputType::InducedEmfSensor:
        case InputType::Stethoscope:
        case InputType::LineInput:
        case InputType::GeneratorDirect: {
            const bool twoChannels = in.inputType == InputType::LineInput || in.inputType == InputType::GeneratorDirect;
            plan.allocates = true;
            plan.soundRate = 44100;
            // 44100 samples a second at two bytes each make 88200 bytes, so a duration of 10 needs
            // 882000 bytes for 441000 samples.
            plan.channelBufferBytes = 88200 * d;
            plan.bufferBytes = 88200 * d;
            plan.channelCount = twoChannels ? 2 : 1;
            plan.samplingRateF = 44100.0f;
            // A block is a fifth of a second, here 8820 samples. The logger paths below use the
            // same five blocks a second.
            plan.blockSamples = static_cast<int>(44100 / 5.0);
            return plan;
        }
        case InputType::UsbLogger: break;
        // An input type without a case returns before allocates is set, so nothing is sized for
        // it.
        default: return plan;
    }

    plan.allocates = true;
    // The USB logger runs at the rate from the settings; without USB input the rate is fixed at
    // 22050, which makes the sound rate below 44100.
    double r = in.usbInput ? in.rate : 22050.0;
    plan.soundRate = ToInt(2 * r);
    if (d <= 10) {
        plan.channelBufferBytes = ToInt64(4 * r * static_cast<double>(d));
        // Two bytes per sample: a rate of 100 over a duration of 10 gives 2000 bytes, a channel
        // buffer size of 4000 and blocks of 20 samples.
        plan.bufferBytes = ToInt64(2 * r * static_cast<double>(d));
        plan.samplingRateF = static_cast<float>(r);
        plan.blockSamples = ToInt(r / 5.0);
        plan.boxBlockSamples = plan.blockSamples;
        if (in.oscMode) {
            // In oscilloscope mode the buffer holds one sweep instead of the whole duration, cut
            // into five blocks: a sweep of 1000 samples needs 2000 bytes and blocks of 200. The
            // sampling rate and the channel buffer size keep the values set above.
            const int sweep = kSweepLengths[static_cast<size_t>(std::clamp(in.rateIndex, 0, kRateIndexCount - 1))];
            plan.bufferBytes = 2 * int64_t{sweep};
            plan.blockSamples = sweep / 5;
            plan.boxBlockSamples = plan.blockSamples;
        }
    } else if (in.usbInput) {
        plan.channelBufferBytes = ToInt64(4 * r * static_cast<double>(d));
        plan.bufferBytes = ToInt64(2 * r * static_cast<double>(d));
        plan.samplingRateF = static_cast<float>(r);
        plan.blockSamples = ToInt(r / 5.0);
        plan.boxBlockSamples = plan.blockSamples;
        // Below five samples a second one sample spans several blocks: a rate of 0.5 gives 10
        // blocks per sample. Above 5 the result is 0, and the test avoids dividing by a rate of 0.
        plan.blocksPerSample = r > 0 ? ToInt(5.0 / r) : 0;
    } else {
        // The buffer has a fixed size of 220500 samples here, and the block size shrinks as the
        // duration grows. A duration of 600 gives box blocks of 70 samples, 350 samples a second
        // and 210000 samples in total, which fits.
        plan.bufferBytes = 441000;
        plan.channelBufferBytes = ToInt64(40 * r);
        const int samples = static_cast<int>(2 * r / static_cast<double>(d));
        plan.blockSamples = samples;
        const int boxSamples = BoxBlockSize(samples);
        plan.boxBlockSamples = boxSamples;
        // Adding 1 keeps this at 1 or more, so the division for the sampling rate below is
        // defined.
        plan.blocksPerSample = static_cast<int>(static_cast<double>(d) / (2 * r)) + 1;
        // Five blocks a second times the samples in a block give the rate. If the block size came
        // out as 0, the rate follows from the blocks per sample instead: 2 blocks per sample give
        // 2.5 samples a second.
        plan.samplingRateF =
            boxSamples != 0 ? 5.0f * static_cast<float>(boxSamples) : static_cast<float>(5.0 / *plan.blocksPerSample);
    }
    if (in.importRunning) {
        // Without a logger the view holds no rate; the samples keep the one they were taken at.
        if (in.viewLoggerRate > 0) r = in.viewLoggerRate;
        // An import replaces the sizes chosen above, the oscilloscope sweep included. A view rate
        // of 50 over a duration of 600 gives blocks of 10 samples, 60000 bytes and 30000 samples
        // to display.
        plan.blockSamples = ToInt(r) / 5;
        plan.boxBlockSamples = plan.blockSamples;
        plan.samplingRateF = static_cast<float>(r);
        plan.bufferBytes = ToInt64(2 * static_cast<double>(d) * r);
        plan.displaySampleCount = ToInt(static_cast<double>(d) * r);
    }
    // At one sample a second the usual fifth would round down to a box block of 0 samples, so the
    // box block is set to 1 and the buffer to one sample per second of the duration.
    if (r == 1.0) {
        plan.boxBlockSamples = 1;
        plan.bufferBytes = 2 * d;
    }
    // This can differ from the rate passed in, as the fixed 22050 or the import's rate may have
    // replaced it; the caller writes it back to the settings.
    plan.rate = r;
    // Copied after the last override so that the logger size agrees with the buffers that are
    // really made.
    plan.loggerBufferBytes = plan.bufferBytes;
    plan.channelCount = 3;
    if (in.usbInput) {
        if (in.loggerVariant == 1 || in.loggerVariant == 5) plan.channelCount = 5;
        if (in.loggerVariant == 3) plan.channelCount = 9;
    }
    return plan;
}

namespace {

int SaturateToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Frees the channel set that g_ChannelCount names, then the five further buffers; a buffer that the
// plan makes again keeps its memory for it.
void FreeChannelSet(const ProgramState& state, DocumentData& document, const AcquisitionBufferPlan& plan) {
    // Swapping with an empty temporary gives the memory back, whereas clear() would keep the
    // capacity.
    auto release = [](SampleBuffer& buffer) { SampleBuffer().swap(buffer); };
    const int count = state.document.channelCount;
    // A count of 9 means five main channels plus the extra ones, which are released separately
    // below. A count not listed here releases no main channel.
    const int channels = count == 1 ? 1 : count == 2 ? 2 : count == 3 ? 3 : (count == 5 || count == 9) ? 5 : 0;
    // Channels below this index will be made again and keep their memory. Going from 5 channels to
    // 3 releases just the fourth and fifth.
    const int remade = plan.allocates ? std::min(plan.channelCount, 5) : 0;
    for (int c = remade; c < channels; ++c) release(document.m_ChannelData[static_cast<size_t>(c)]);
    if (count == 9 && !(plan.allocates && plan.channelCount == 9))
        for (auto& buffer : document.m_ExtraChannelData) release(buffer);
    if (!plan.allocates)
        for (SampleBuffer* buffer : document.FurtherBuffers()) release(*buffer);
}

void ReleaseEverySampleBuffer(DocumentData& document) {
    for (auto& buffer : document.m_ChannelData) SampleBuffer().swap(buffer);
    for (auto& buffer : document.m_ExtraChannelData) SampleBuffer().swap(buffer);
    for (SampleBuffer* buffer : document.FurtherBuffers()) SampleBuffer().swap(*buffer);
}

}  // namespace

// Plans the buffers, stores the plan in the shared state and the document, and makes the buffers.
// Returns false when memory ran out, after releasing them all and setting the document's sizes to
// 0. A true entry in filledNext marks a channel whose samples the caller supplies next, so that
// buffer is not prepared here.
bool AllocateAcquisitionBuffers(ProgramState& state, DocumentData& document, AcquisitionHost& host, int maxIndex,
                                int index, const std::array<bool, 5>& filledNext) {
    // Manual sampling ends before anything is planned, since the buffers made here are for
    // automatic sampling.
    if (state.document.manualSampling) OnSamplingAuto(state, host);

    AcquisitionInputs in;
    in.inputType = state.acquisition.inputType;
    in.maxIndex = maxIndex;
    in.index = index;
    in.rate = state.acquisition.acqSettings[9];
    in.rateIndex = ToInt(state.acquisition.acqSettings[10]);
    in.usbInput = state.acquisition.usbInput != 0;
    in.oscMode = state.acquisition.loggerOscMode != 0;
    in.importRunning = state.acquisition.importRuns != 0;
    in.loggerVariant = state.acquisition.loggerVariant;
    if (in.inputType == InputType::UsbLogger && in.importRunning) in.viewLoggerRate = host.LoggerViewRate();
    const AcquisitionBufferPlan plan = PlanAcquisitionBuffers(in);

    // The limited index is written back, not the wanted one; the time-base presets loaded at the
    // end use it as their column.
    state.acquisition.timeBaseIndex = plan.durationIndex;
    state.acquisition.monitorDuration = plan.duration;
    // This must come before channelCount is overwritten below, because it reads the old count to
    // know which channels exist.
    FreeChannelSet(state, document, plan);
    document.m_Duration = plan.duration;

    bool ok = true;
    if (plan.allocates) {
        if (in.inputType == InputType::UsbLogger) state.acquisition.acqSettings[9] = plan.rate;
        state.acquisition.soundRate = plan.soundRate;
        state.acquisition.soundRateF = static_cast<float>(plan.soundRate);
        // Sizes beyond an int are stored as the largest int, while the allocation below still
        // works with the full 64-bit size.
        if (plan.channelBufferBytes) document.m_ChannelBufferBytes = SaturateToInt(*plan.channelBufferBytes);
        if (plan.loggerBufferBytes) document.m_LoggerBufferBytes = SaturateToInt(*plan.loggerBufferBytes);
        if (plan.displaySampleCount) document.m_DisplaySampleCount = *plan.displaySampleCount;
        state.document.samplingRateF = plan.samplingRateF;
        state.document.blockSamples = plan.blockSamples;
        if (plan.boxBlockSamples) state.document.boxBlockSamples = *plan.boxBlockSamples;
        if (plan.blocksPerSample) state.document.blocksPerSample = *plan.blocksPerSample;
        state.document.channelCount = plan.channelCount;

        const int channels = std::min(plan.channelCount, 5);
        for (int c = 0; c < channels && ok; ++c) {
            SampleBuffer& buffer = document.m_ChannelData[static_cast<size_t>(c)];
            // A channel about to be filled keeps its buffer if that already has the planned length
            // in 16-bit samples, which is bytes / 2. With another length it is emptied, so no
            // stale size stays behind.
            if (!filledNext[static_cast<size_t>(c)]) {
                ok = AllocateSampleBuffer(buffer, plan.bufferBytes);
            } else if (plan.bufferBytes < 0 || static_cast<int64_t>(buffer.size()) != plan.bufferBytes / 2) {
                SampleBuffer().swap(buffer);
            }
        }
        if (plan.channelCount == 9)
            for (auto& buffer : document.m_ExtraChannelData) ok = ok && AllocateSampleBuffer(buffer, plan.bufferBytes);
        for (SampleBuffer* buffer : document.FurtherBuffers())
            ok = ok && AllocateSampleBuffer(*buffer, plan.bufferBytes);
        if (!ok) {
            // No buffer rather than a part of them: the sizes say there is nothing to draw.
            ReleaseEverySampleBuffer(document);
            document.m_ChannelBufferBytes = 0;
            document.m_LoggerBufferBytes = 0;
            document.m_DisplaySampleCount = 0;
            platform::MessageBox("Memory allocation error", "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
        }
    }

    // The statistics and the time-base presets are refreshed even when nothing was allocated or
    // memory ran out.
    for (auto& row : state.document.channelStatistics) row.fill(0.0);
    LoadTimeBasePresets(state, host, state.acquisition.timeBaseIndex);
    host.UpdateScaleControls();
    return ok;
}

// Loads one column of ten spans, chosen by the rate index in oscilloscope mode and by the duration
// index otherwise. Index 3 outside oscilloscope mode starts with a span of 10, stored as 0.5 per
// division. Both columns are clamped, so a rate index from a file cannot read past the table.
void LoadTimeBasePresets(ProgramState& state, AcquisitionHost& host, int index) {
    const bool osc = state.acquisition.loggerOscMode != 0;
    const int column = osc ? std::clamp(ToInt(state.acquisition.acqSettings[10]), 0, kRateIndexCount - 1)
                           : std::clamp(index, 0, kDurationCount - 1);
    for (size_t k = 0; k < 10; ++k) {
        const double span = osc ? kOscTimeBasePresets[k][static_cast<size_t>(column)]
                                : kTimeBasePresets[k][static_cast<size_t>(column)];
        state.display.timeBaseSteps[k] = span;
        state.document.timeBasePerDivision[k] = static_cast<float>(span / 20);
    }
    host.WriteTimeBaseControls();
    const double first = state.display.channelTimeSpan[0];
    // The comparison is exact, so it matches a span that was itself taken from such a table. If
    // the first channel's span is among the new steps the other channels follow it; if not, all
    // the spans stay as they are.
    if (std::find(state.display.timeBaseSteps.begin(), state.display.timeBaseSteps.end(), first) !=
        state.display.timeBaseSteps.end()) {
        for (size_t c = 1; c < state.display.channelTimeSpan.size(); ++c)
            state.display.channelTimeSpan[c] = state.display.channelTimeSpan[0];
    }
}

void OnSamplingAuto(ProgramState& state, AcquisitionHost& host) {
    // The poll timer is restarted just when manual sampling is really being left, so it has to be
    // tested before the flag is cleared. The radio buttons are refreshed in both cases.
    if (state.document.manualSampling) host.RestartLoggerPollTimer(250);
    state.document.manualSampling = 0;
    host.ShowSamplingRadios(true);
}

void ClearAllData(ProgramState& state, DocumentData& document, AcquisitionHost& host) {
    host.MakeInstallFolderCurrent();
    // With the USB input in manual sampling nothing is cleared on this path; a direct call of
    // OnClearAllData still clears the points.
    if (state.acquisition.usbInput != 0 && state.document.manualSampling) return;
    OnClearAllData(state, document, host);
}

void OnClearAllData(ProgramState& state, DocumentData& document, AcquisitionHost& host) {
    if (state.document.stoppedByLogger) {
        state.document.stoppedByLogger = 0;
        host.OnScopeOnOff();
        host.OnScopeOnOff();
    }
    if (std::any_of(state.document.processedDataFlags.begin(), state.document.processedDataFlags.end(),
                    [](int f) { return f != 0; })) {
        host.ClearFitResults();
        state.document.processedDataFlags.fill(0);
    }
    // If the analysis cannot be left, clearing stops here and samples and counters stay. The fit
    // results and processed-data flags handled above are already cleared by then.
    if (state.acquisition.analysisMode != 0 && !host.ExitDataAnalysis()) return;
    // The fixed scales of the instantaneous frequency would clamp every later reading to +-1.
    state.document.instantFrequencyShown = 0;
    state.acquisition.unsavedData = 0;
    if (state.acquisition.channelSensor[0] == 83) host.ClearPhotogateMotion();
    if (kDropCounterEnabled) host.ClearDropCounter();
    state.acquisition.sampleCount = 0;
    host.ClearChannelReadouts();
    host.paintersRestart = 1;

    if (state.document.manualSampling) {
        // The comparisons rely on the order of the InputType values: those up to Stethoscope have
        // one channel, and those after it up to GeneratorDirect have two.
        const int channels = state.acquisition.inputType <= InputType::Stethoscope       ? 1
                             : state.acquisition.inputType <= InputType::GeneratorDirect ? 2
                             : state.acquisition.inputType == InputType::UsbLogger       ? 5
                                                                                         : 0;
        for (int c = 0; c < channels; ++c) {
            SampleBuffer& buffer = document.m_ChannelData[static_cast<size_t>(c)];
            // Zeroes the points in use plus one, limited to the buffer's length: a count of 12
            // clears 13 samples. The count must therefore be reset after this loop, not before it.
            const size_t points =
                std::min(buffer.size(), static_cast<size_t>(std::max(state.document.manualPointCount, 0)) + 1);
            std::fill(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(points), int16_t{0});
        }
        state.document.manualPointCount = 0;
    } else {
        // Automatic sampling clears by planning and making the buffers again at the current
        // duration index.
        AllocateAcquisitionBuffers(state, document, host, MaxDurationIndex(state.acquisition.inputType),
                                   state.acquisition.timeBaseIndex);
    }
    host.OnClearMeasurements();
    host.Repaint();
}

namespace {

// Rows count from 1 while the channel arrays count from 0. A code outside the catalogue is treated
// as sensor 0, so the result can index the sensor tables directly.
int SensorOf(const ProgramState& state, int row) {
    const int code = state.acquisition.channelSensor[static_cast<size_t>(row - 1)];
    return code >= 0 && code < kSensorCodeCount ? code : 0;
}

}  // namespace

// Builds a scale and an offset per row that map the sensor's minimum to -32767 and its maximum to
// 32767. A range of 0 to 100 gives a scale of 655.34 and an offset of -32767, so 50 lands on 0.
// Without sensor ranges, or while the instantaneous frequency is shown, values from -1 to 1 fill
// the same span.
ChannelScaling CurrentChannelScaling(const ProgramState& state) {
    const bool sensorRanges = state.acquisition.inputType == InputType::UsbLogger ||
                              state.acquisition.analysisMode != 0 || state.tools.kinematicsGraphMode != 0 ||
                              state.tools.energyGraphMode != 0;
    ChannelScaling scaling;
    // Starts from the scales in use, because a sensor whose minimum equals its maximum would
    // divide by zero; such a row keeps its earlier scale and gets an offset that fits it.
    scaling.scale = state.acquisition.channelScale;
    for (int row = 1; row <= 6; ++row) {
        const size_t i = static_cast<size_t>(row - 1);
        if (sensorRanges && !state.document.instantFrequencyShown) {
            const int s = SensorOf(state, row);
            const double min = state.sensors.sensorMin[static_cast<size_t>(s)];
            const double max = state.sensors.sensorMax[static_cast<size_t>(s)];
            if (max != min) scaling.scale[i] = 65534.0 / (max - min);
            scaling.offset[i] = -32767.0 - min * scaling.scale[i];
        } else {
            scaling.scale[i] = 32767.0;
            scaling.offset[i] = 0.0;
        }
    }
    return scaling;
}

void UpdateChannelScales(ProgramState& state) {
    const ChannelScaling scaling = CurrentChannelScaling(state);
    state.acquisition.channelScale = scaling.scale;
    state.acquisition.channelOffset = scaling.offset;
}

// Uses the stored scales and offsets, so UpdateChannelScales has to run after a sensor range or
// the input type changes.
int ValueToSampleCode(const AcquisitionState& acquisition, double value, int row) {
    return RowSampleCode(acquisition.channelScale, acquisition.channelOffset, value, row);
}

// Widens the row's sensor range until it lies evenly around a rounded centre, moving one limit
// outwards and leaving the other. The result goes into the sensor table, so every row with that
// sensor sees it, and the channel scales are not recomputed here.
void MakeChannelRangeSymmetric(ProgramState& state, int row) {
    if (row < 1 || row > 6) return;
    const size_t s = static_cast<size_t>(SensorOf(state, row));
    double a = state.sensors.sensorMin[s];
    double b = state.sensors.sensorMax[s];
    if (a < b) {
        // A range that spans zero is centred on zero: -2 to 5 becomes -5 to 5.
        double m = 0.0;
        if (!(a < 0 && b > 0)) {
            // The power of ten follows an eighth of the range and sets how coarsely the centre is
            // rounded. For 2 to 9 the factor is 1, so 5.5 is cut to 5 and the range becomes 1 to
            // 9. For 0 to 0.5 the factor is 10, and 0.25 is cut to 0.2.
            const double k = -std::trunc(std::log10((b - a) * 0.125));
            const double scale = std::pow(10.0, k);
            m = std::trunc((a + b) * 0.5 * scale) / scale;
        }
        if (b - m > m - a)
            a = m - (b - m);
        else
            b = m + (m - a);
        if (a < b) {
            state.sensors.sensorMin[s] = a;
            state.sensors.sensorMax[s] = b;
            return;
        }
    }
    // Reached when the limits do not form a rising range. Equal limits would leave no span to
    // scale, so 3 and 3 become -1 and 7.
    state.sensors.sensorMin[s] = a - 4;
    state.sensors.sensorMax[s] = b + 4;
}

// Finds the caption or sensor name for a channel numbered from 1. Soundcard inputs use fixed
// captions and the logger uses the sensor catalogue, while channel 2 also uses the catalogue
// during analysis. A case that sets nothing leaves the name empty for the fallback at the end.
std::string GetChannelName(const ProgramState& state, int channel) {
    auto sensorName = [&state](int c) { return state.sensors.sensorName[static_cast<size_t>(SensorOf(state, c))]; };
    std::string name;
    switch (channel) {
        case 1:
            switch (state.acquisition.inputType) {
                case InputType::SoundSensor: name = ViewCaptionText(kCaptionSoundSensor); break;
                case InputType::InducedEmfSensor: name = ViewCaptionText(kCaptionInducedEmf); break;
                case InputType::Stethoscope: name = ViewCaptionText(kCaptionStethoscope); break;
                case InputType::LineInput: name = ViewCaptionText(kCaptionLineInput); break;
                case InputType::GeneratorDirect: name = ViewCaptionText(kCaptionGeneratorDirect); break;
                case InputType::UsbLogger: name = sensorName(1); break;
                default: break;
            }
            break;
        case 2:
            // No load puts a file's channel beside a live input (g_SecondChannelFromFile was never set), so
            // outside analysis channel 2's name follows the input.
            if (state.acquisition.analysisMode != 0) {
                name = sensorName(2);
            } else {
                switch (state.acquisition.inputType) {
                    case InputType::LineInput: name = ViewCaptionText(kCaptionLineInput); break;
                    case InputType::GeneratorDirect: name = ViewCaptionText(kCaptionGeneratorDirect); break;
                    case InputType::UsbLogger: name = sensorName(2); break;
                    default: break;
                }
            }
            break;
        case 3:
        case 4:
        case 5:
            // Channels 3 to 5 exist just for the logger; with a soundcard input they fall through
            // to the default text.
            if (state.acquisition.inputType == InputType::UsbLogger) name = sensorName(channel);
            break;
        default: break;
    }
    // An empty catalogue name ends here too, so callers never receive an empty string.
    return name.empty() ? "None Selected" : name;
}
