// The view's processing of one block of input 30: channel buffers, readings and the per-block corrections.
#include "acquisition/logger_block_processing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "acquisition/box_block_filter.h"
#include "acquisition/logger_link.h"
#include "acquisition/logger_services.h"
#include "acquisition/zero_offsets.h"
#include "state/acquisition_setup.h"
#include "state/document_data.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/calibration_state.h"
#include "state/channel_calibration_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/logger_service_state.h"
#include "state/painter_state.h"
#include "state/sensor_file_state.h"
#include "state/sensor_catalogue.h"
#include "state/scale_state.h"
#include "state/program_state.h"

namespace {

constexpr size_t kChannels = kLoggerBlockChannels;

// Fractions are cut towards zero, so -3.7 gives -3, and 40000 gives 32767. NaN is caught first
// because its conversion to an integer is undefined. The range leaves out -32768, so a clamped
// code can be negated without overflow.
int16_t ClampCode(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int16_t>(std::clamp(std::trunc(value), -32767.0, 32767.0));
}

// Guards the lookups in the sensor tables. Code 0 passes, so callers that need a channel to carry
// a sensor also test for more than 0.
bool ValidSensor(int code) { return code >= 0 && code < kSensorCodeCount; }

// The index counts from 0, while the conversion functions and the host count channels from 1;
// hence the c + 1 in the calls below.
int ChannelSensor(const ProgramState& state, size_t channelIndex) {
    return state.acquisition.channelSensor[channelIndex];
}

// A reading limited to its sensor's range; a range whose ends are reversed limits to the maximum.
double ClampToSensorRange(const ProgramState& state, double value, int sensorCode) {
    // A code outside the catalogue has no range to look up, so the value passes unchanged.
    if (!ValidSensor(sensorCode)) return value;
    const auto s = static_cast<size_t>(sensorCode);
    // The maximum is applied last, which settles reversed ends: with minimum 10 and maximum 0, a
    // value of 5 becomes 10 and then 0. std::clamp would be undefined for such a range.
    return std::min(std::max(value, state.sensors.sensorMin[s]), state.sensors.sensorMax[s]);
}

double BlockMean(std::span<const int16_t> block) {
    // An empty block counts as mean 0, which avoids a division by zero.
    if (block.empty()) return 0;
    double sum = 0;
    for (int16_t code : block) sum += code;
    return sum / static_cast<double>(block.size());
}

void SetAllSubReadings(ProgramState& state, size_t channelIndex, double value) {
    state.bufferCycle.channelSubReadings[channelIndex].fill(value);
}

int SamplingRate(const ProgramState& state) { return static_cast<int>(state.acquisition.acqSettings[9]); }

// The clamp keeps a stored index outside the table from reaching kSweepLengths: -1 reads entry 0.
int RateIndex(const ProgramState& state) {
    return std::clamp(static_cast<int>(state.acquisition.acqSettings[10]), 0, kRateIndexCount - 1);
}

// The per-channel view of one block: the channel buffer up to the screen length and its newest codes.
struct ChannelBlock {
    // Starts at the first code of the channel's buffer. Both spans view the document's memory, so
    // they hold only as long as that buffer is not reallocated.
    std::span<int16_t> screen;
    // The tail of screen, not a copy: a correction written here changes the document's buffer at
    // once.
    std::span<int16_t> block;
};

// Takes channel 1's reading of the current block as a calibration point, so it must run after that
// reading is computed and before drops, equalization or zeroing alter it. The request is cleared
// first and is used up even when the sensor or the kind is not usable.
void TakeCalibrationPoint(ProgramState& state, LoggerBlockHost& host) {
    state.bufferCycle.calibrationRequest = 0;
    const int sensor = ChannelSensor(state, 0);
    // The sensor indexes the user points as well as the catalogue, so both sizes are checked.
    if (!ValidSensor(sensor) || static_cast<size_t>(sensor) >= state.sensorFiles.userPoints.size()) return;
    CalibrationPoints& points = state.sensorFiles.userPoints[static_cast<size_t>(sensor)];
    ChannelCalibration& calibration = state.channelCalibration.channelCalibration[static_cast<size_t>(sensor)];
    const double reading = state.bufferCycle.channelReading[0];
    const double reference = state.bufferCycle.calibrationReference;
    // Channel records 0 to 2 are kinds 1 to 3 of the points kpx.ini keeps; kind 3 is the one the next
    // start re-derives the line from.
    auto setPoint = [&](int point) {
        for (int kind = 1; kind <= 3; ++kind) {
            points.At(kind, 1, point) = reference;
            points.At(kind, 2, point) = reading;
        }
    };
    // The line through the new point and an earlier point of channel record 2.
    auto recomputeLine = [&](int earlierPoint) {
        const double earlierReference = points.At(3, 1, earlierPoint);
        const double earlierReading = points.At(3, 2, earlierPoint);
        // The factor divides in the offset formula below, hence the test for 0.
        const double unitFactor = host.SensorUnitFactor(sensor);
        // Two points with one reading, or no unit factor, give no line: the old one stays.
        if (earlierReading == reading || unitFactor == 0) return;
        // Both formulas need the old gain and offset, so the new gain is stored last. Example:
        // gain 2, offset 1, unit factor 2, earlier point reference 2 at reading 3, new point 10 at
        // 7. The gain becomes -8 * 2 / -4 = 4 and the offset 2 - (3 - 1) * 4 / 2 = -2.
        const double gain = (earlierReference - reference) * calibration.gain / (earlierReading - reading);
        calibration.offset = earlierReference - (earlierReading - calibration.offset) * gain / unitFactor;
        calibration.gain = gain;
    };
    switch (state.bufferCycle.calibrationKind) {
        case 1:
            // A first point fills all three places, so later steps find an earlier point to draw
            // from. Mode 2 also shifts the line without turning it: reference 10 at reading 9.5
            // adds 0.5 to the offset.
            for (int point = 1; point <= 3; ++point) setPoint(point);
            if (state.bufferCycle.calibrationMode == 2) calibration.offset += reference - reading;
            break;
        case 2: {
            // Point 1 is left alone, as it is the earlier end of the line. Sensor types with two
            // calibration points get their line now; the others keep the old one until kind 3.
            setPoint(2);
            setPoint(3);
            const int category = calibration.sensorType;
            if (category >= 0 && category < static_cast<int>(state.sensors.typeCalibrationPoints.size()) &&
                state.sensors.typeCalibrationPoints[static_cast<size_t>(category)] == 2) {
                recomputeLine(1);
            }
            break;
        }
        case 3:
            // Point 2, left by the kind 2 step, is the earlier end here.
            setPoint(3);
            recomputeLine(2);
            break;
        // An unknown kind changes no points and skips the save.
        default: return;
    }
    host.SaveSystemFile();
}

// Counts drops with two thresholds, so that noise around one level does not count twice. The
// values 5, 0.5, 3, 0.5, 4.5, 0.5 give two drops, because 3 is not high enough to end the first.
// The count and the in-progress flag live in the state, so a drop that spans two blocks counts
// once.
void CountDrops(ProgramState& state, const std::array<ChannelBlock, kChannels>& blocks) {
    for (size_t c = 0; c < kChannels; ++c) {
        const int sensor = ChannelSensor(state, c);
        if (std::find(kDropSensors.begin(), kDropSensors.end(), sensor) == kDropSensors.end()) continue;
        const int row = static_cast<int>(c) + 1;
        // The thresholds are turned into codes once per block, so the loop compares codes
        // directly.
        const int lower = ValueToSampleCode(state.acquisition, 1.0, row);
        const int upper = ValueToSampleCode(state.acquisition, 4.0, row);
        for (int16_t code : blocks[c].block) {
            if (!state.bufferCycle.dropInProgress && code < lower) {
                ++state.bufferCycle.dropCount;
                state.bufferCycle.dropInProgress = 1;
            } else if (code > upper) {
                state.bufferCycle.dropInProgress = 0;
            }
        }
        const auto s = static_cast<size_t>(sensor);
        // Maps the sensor's range onto the full code range: for 0 to 100 the scale is 655.34 and
        // the offset -32767, so 100 lands on 32767. Equal ends would divide by zero, so the old
        // scale then stays.
        if (state.sensors.sensorMax[s] != state.sensors.sensorMin[s])
            state.acquisition.channelScale[c] = 65534.0 / (state.sensors.sensorMax[s] - state.sensors.sensorMin[s]);
        state.acquisition.channelOffset[c] = -32767.0 - state.sensors.sensorMin[s] * state.acquisition.channelScale[c];
        // The count times the volume setting: 20 drops at 0.05 give 1.
        const double volume = state.bufferCycle.dropCount * state.acquisition.dropCounterSettings[1];
        const auto code = static_cast<int16_t>(ValueToSampleCode(state.acquisition, volume, row));
        // The measured codes are replaced by a flat line at the running volume, which is why the
        // counting has to come first.
        std::fill(blocks[c].block.begin(), blocks[c].block.end(), code);
        state.bufferCycle.channelReading[c] = ClampToSensorRange(state, volume, sensor);
        SetAllSubReadings(state, c, state.bufferCycle.channelReading[c]);
    }
}

// Finds how far the readings of the first three channels lie from their common mean. The started
// flag is set before the early returns, so a block without a usable group leaves zero offsets, and
// they are not taken again until the flag is cleared.
void TakeEqualizationOffsets(ProgramState& state) {
    state.bufferCycle.equalizationStarted = 1;
    state.bufferCycle.equalizationOffset = {};
    std::array<bool, 3> carries{};
    int carrying = 0;
    for (size_t c = 0; c < 3; ++c) {
        carries[c] = ChannelSensor(state, c) > 0 && ValidSensor(ChannelSensor(state, c));
        carrying += carries[c] ? 1 : 0;
    }
    if (carrying < 2) return;
    // Readings can be averaged only in one unit, so the unit texts must be equal and both channels
    // must carry a sensor.
    auto sameUnit = [&](size_t a, size_t b) {
        return carries[a] && carries[b] &&
               state.sensors.sensorUnit[static_cast<size_t>(ChannelSensor(state, a))] ==
                   state.sensors.sensorUnit[static_cast<size_t>(ChannelSensor(state, b))];
    };
    // All three channels are tried first, then the pairs in order; a channel outside the group
    // keeps offset 0.
    std::vector<size_t> taken;
    if (sameUnit(0, 1) && sameUnit(0, 2)) {
        taken = {0, 1, 2};
    } else if (sameUnit(0, 1)) {
        taken = {0, 1};
    } else if (sameUnit(0, 2)) {
        taken = {0, 2};
    } else if (sameUnit(1, 2)) {
        taken = {1, 2};
    } else {
        return;
    }
    double mean = 0;
    for (size_t c : taken) mean += state.bufferCycle.channelReading[c];
    mean /= static_cast<double>(taken.size());
    // Readings 20, 21 and 22 have mean 21 and give the offsets -1, 0 and 1; subtracting them
    // brings all three to 21.
    for (size_t c : taken) state.bufferCycle.equalizationOffset[c] = state.bufferCycle.channelReading[c] - mean;
}

void Equalize(ProgramState& state, const std::array<ChannelBlock, kChannels>& blocks) {
    // On the first block the offsets come from the readings about to be corrected, so the group
    // meets its mean at once.
    if (!state.bufferCycle.equalizationStarted) TakeEqualizationOffsets(state);
    for (size_t c = 0; c < kChannels; ++c) {
        const double offset = state.bufferCycle.equalizationOffset[c];
        state.bufferCycle.channelReading[c] =
            ClampToSensorRange(state, state.bufferCycle.channelReading[c] - offset, ChannelSensor(state, c));
        // The offset is a difference, so the scale alone turns it into codes and the channel
        // offset stays out: 0.5 at scale 655.34 is 327.67 codes.
        const double codeOffset = offset * state.acquisition.channelScale[c];
        for (int16_t& code : blocks[c].block) code = ClampCode(code - codeOffset);
    }
}

// Zeroing comes before inversion because the order changes the result: reading 5 with zero 2 gives
// -3, whereas inverting first would give -7.
void ZeroAndInvert(ProgramState& state, const std::array<ChannelBlock, kChannels>& blocks, ZeroOffsets& zero) {
    for (size_t c = 0; c < kChannels; ++c) {
        const int sensor = ChannelSensor(state, c);
        if (!state.loggerServices.zeroArmed[c] || !ValidSensor(sensor) ||
            !state.channelCalibration.channelCalibration[static_cast<size_t>(sensor)].zeroable) {
            continue;
        }
        int& zeroState = state.files.zeroState[c];
        // State 0 waits one block, state 1 takes this block's reading and mean as the zero, and
        // state 2 keeps them. The subtraction below also runs in the waiting block, with whatever
        // values zero already holds.
        if (zeroState == 1) {
            zero.reading[c] = state.bufferCycle.channelReading[c];
            zero.meanCode[c] = BlockMean(blocks[c].block);
            zeroState = 2;
        } else if (zeroState == 0) {
            zeroState = 1;
        }
        state.bufferCycle.channelReading[c] =
            ClampToSensorRange(state, state.bufferCycle.channelReading[c] - zero.reading[c], sensor);
        // Moves the zero's mean onto the channel offset, the code of value 0. With mean 5000 and
        // offset -32767, a code of 5010 becomes -32757.
        for (int16_t& code : blocks[c].block)
            code = ClampCode(code - zero.meanCode[c] + state.acquisition.channelOffset[c]);
    }
    // Inversion does not depend on zeroing, so it has its own loop and also reaches channels that
    // are not armed.
    for (size_t c = 0; c < state.bufferCycle.invertChannel.size(); ++c) {
        if (!state.bufferCycle.invertChannel[c]) continue;
        for (int16_t& code : blocks[c].block) code = ClampCode(-static_cast<double>(code));
        state.bufferCycle.channelReading[c] =
            ClampToSensorRange(state, -state.bufferCycle.channelReading[c], ChannelSensor(state, c));
    }
}

// Smooths a channel by replacing its block with a line from the previous block's mean to its own,
// so neighbouring blocks join without a step.
void AverageBlocks(ProgramState& state, const std::array<ChannelBlock, kChannels>& blocks, BoxBlockState& box) {
    for (size_t c = 0; c < kChannels; ++c) {
        if (!state.acquisition.channelSmoothing[c]) {
            // While smoothing is off the restart mark stays set. The first smoothed block is then
            // flat at its own mean and does not start from a stale one.
            box.blockAveragingRestart[c] = 1;
            continue;
        }
        const std::span<int16_t> block = blocks[c].block;
        const double mean = BlockMean(block);
        if (box.blockAveragingRestart[c]) {
            std::fill(block.begin(), block.end(), ClampCode(mean));
            box.blockAveragingRestart[c] = 0;
        } else {
            const double previous = box.blockAveragingPrevMean[c];
            // Without a logger block length (slow rates) the ramp spans the block itself.
            const double steps =
                state.document.boxBlockSamples > 0 ? state.document.boxBlockSamples : static_cast<double>(block.size());
            for (size_t i = 0; i < block.size(); ++i) {
                // With previous mean 100, mean 200 and 4 steps the codes are 125, 150, 175 and
                // 200. An empty block may give 0 steps, but then the loop does not run.
                block[i] = ClampCode(previous + (mean - previous) * static_cast<double>(i + 1) / steps);
            }
        }
        box.blockAveragingPrevMean[c] = mean;
    }
}

// Gives the first block of a run a flat lead-in, so that older buffer contents do not show before
// it. It runs after the corrections and so copies a corrected code.
void PadScreenStart(ProgramState& state, DocumentData& document, bool usbInput, int blockLength) {
    state.painters.viewChanged = 1;
    int length;
    if (usbInput) {
        length = state.acquisition.loggerOscMode
                     ? kSweepLengths[static_cast<size_t>(RateIndex(state))]
                     : static_cast<int>(document.m_Duration * state.acquisition.acqSettings[9]);
    } else {
        TakeManualPointCount(state);
        length = GetDisplaySampleCount(state, document);
    }
    if (blockLength <= 0) return;
    const size_t channels = usbInput ? kChannels : 3;
    for (size_t c = 0; c < channels; ++c) {
        SampleBuffer& buffer = document.m_ChannelData[c];
        const int first = length - blockLength;
        // A block that fills the screen needs no lead-in, and a start beyond the buffer has no
        // code to copy.
        if (first <= 0 || first >= static_cast<int>(buffer.size())) continue;
        // With length 1000 and a block of 100, entries 0 to 899 take the code at 900.
        std::fill(buffer.begin(), buffer.begin() + first, buffer[static_cast<size_t>(first)]);
    }
}

// Adds one manual point: a code per channel goes to the buffers at the current point index, with
// typed values replacing measured ones on keyed channels. A running capture is stopped first.
void TakeManualReading(ProgramState& state, DocumentData& document, const ZeroOffsets& zero,
                       const LoggerBlockInput& input, LoggerBlockHost& host) {
    if (host.CaptureRunning()) host.OnScopeOnOff();
    const int index = state.document.manualPointCount;
    std::array<int16_t, kChannels> stored{};
    auto store = [&](size_t c, int16_t code) {
        stored[c] = code;
        SampleBuffer& buffer = document.m_ChannelData[c];
        // A point outside the buffer is not written there, but its code stays in stored, so the
        // readings are still shown.
        if (index >= 0 && index < static_cast<int>(buffer.size())) buffer[static_cast<size_t>(index)] = code;
    };
    auto takeReadings = [&] {
        for (size_t c = 0; c < 3; ++c) {
            state.bufferCycle.channelReading[c] = RawToPhysical(state.acquisition, stored[c], static_cast<int>(c) + 1);
            // Just slot 5 is written here, while block processing fills the whole row.
            state.bufferCycle.channelSubReadings[c][5] = state.bufferCycle.channelReading[c];
        }
    };
    for (size_t c = 0; c < kChannels; ++c) {
        int16_t code = input.manualCodes[c];
        // The same shift as in ZeroAndInvert, needed because the manual codes arrive separately
        // from the block.
        if (state.loggerServices.zeroArmed[c])
            code = ClampCode(code - zero.meanCode[c] + state.acquisition.channelOffset[c]);
        store(c, code);
    }
    takeReadings();
    const bool anyKeyed =
        std::any_of(input.keyedChannels.begin(), input.keyedChannels.end(), [](int k) { return k != 0; });
    if (anyKeyed) {
        InputDataRequest request;
        for (size_t c = 0; c < kChannels; ++c)
            request.measured[c] = RawToPhysical(state.acquisition, stored[c], static_cast<int>(c) + 1);
        for (size_t c = 0; c < 3; ++c) {
            const int sensor = ChannelSensor(state, c);
            if (ValidSensor(sensor)) request.units[c] = state.sensors.sensorUnit[static_cast<size_t>(sensor)];
        }
        request.keyed = input.keyedChannels;
        std::array<double, kChannels> typed{};
        // When the dialog returns false the measured codes stay, and the point counts all the
        // same.
        if (host.RunInputDataDialog(request, typed)) {
            for (size_t c = 0; c < kChannels; ++c) {
                if (input.keyedChannels[c])
                    store(c, static_cast<int16_t>(
                                 ValueToSampleCode(state.acquisition, typed[c], static_cast<int>(c) + 1)));
            }
            // The readings are converted again from the stored codes, so they show the typed
            // values as the codes can hold them.
            takeReadings();
        }
    }
    ++state.document.manualPointCount;
}

}  // namespace

// Returns the half that loggerHalf does not name: 0 gives half 1, any other value half 0. The byte
// spans view the memory behind BlockHalf's result without copying, so they must be used before
// that memory is filled again.
std::array<std::span<const uint8_t>, kLoggerBlockChannels> CompletedLoggerHalf(LoggerLink& link, int loggerHalf) {
    std::array<std::span<const uint8_t>, kLoggerBlockChannels> half{};
    const int completed = loggerHalf == 0 ? 1 : 0;
    for (size_t c = 0; c < kChannels; ++c) {
        const std::span<const int16_t> codes = link.BlockHalf(completed, static_cast<int>(c) + 1);
        half[c] = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(codes.data()), codes.size_bytes());
    }
    return half;
}

int LoggerScreenLength(const ProgramState& state, const DocumentSettings& document) {
    if (state.acquisition.loggerOscMode) return kSweepLengths[static_cast<size_t>(RateIndex(state))];
    // A running import of 11 up to but not including 86400 uses a screen of one second. At rate
    // 100 and duration 60 that is 100 samples, where the plain product would give 6000.
    if (state.acquisition.importRuns != 0 && state.acquisition.monitorDuration >= 11 &&
        state.acquisition.monitorDuration < 86400) {
        return SamplingRate(state);
    }
    return static_cast<int>(document.m_Duration * state.acquisition.acqSettings[9]);
}

// Runs the steps for one block in a fixed order: filter and scroll, copy the new codes to the
// screen's end, correct them, then pad and take a manual point. The corrections work in place, so
// each sees the result of the one before.
void ProcessLoggerBlock(ProgramState& state, DocumentData& document, BoxBlockState& boxState, ZeroOffsets& zero,
                        const LoggerBlockInput& input, LoggerBlockHost& host) {
    const bool usbInput = state.acquisition.usbInput != 0;
    if (!usbInput) {
        std::span<const uint8_t> capture = input.captureBuffer;
        // An empty input buffer falls back to the data of the current capture header, if there is
        // one.
        if (capture.empty() && state.bufferCycle.captureHeader != nullptr)
            capture = state.bufferCycle.captureHeader->data;
        const size_t frames = std::min<size_t>(boxState.boxBuffer.size(), capture.size() / 4);
        // Each frame is 4 bytes and its first 16-bit sample is kept. The frame count is the
        // smaller of both buffers, so neither is overrun; memcpy avoids reading bytes through a
        // misaligned pointer.
        for (size_t f = 0; f < frames; ++f) std::memcpy(&boxState.boxBuffer[f], &capture[4 * f], 2);
    }
    FilterCaptureBlock(state, boxState.boxBuffer, kBoxFilterByteCount, kBoxHighPassB, kBoxHighPassA, boxState);
    if (!(usbInput && state.document.manualSampling)) {
        for (size_t c = 0; c < kChannels; ++c) {
            // Scrolling runs before the new codes are written at the screen's end, and channels
            // without a sensor are left out.
            if (ChannelSensor(state, c) > 0)
                ScrollChannelBlock(state, document, ChannelSensor(state, c), static_cast<int>(c) + 1,
                                   input.systemFileSavePending);
        }
    }
    const int blockLength = state.document.blockSamples;
    if (usbInput && blockLength > 0) {
        const int screenLength = LoggerScreenLength(state, document);
        std::array<ChannelBlock, kChannels> blocks{};
        for (size_t c = 0; c < kChannels; ++c) {
            SampleBuffer& buffer = document.m_ChannelData[c];
            const int sensor = ChannelSensor(state, c);
            const auto end = static_cast<size_t>(std::clamp(screenLength, 0, static_cast<int>(buffer.size())));
            // The shortest of the three lengths wins: a screen of 1000, a block of 100 and a half
            // with 80 codes fill entries 920 to 999.
            const size_t length = std::min({static_cast<size_t>(blockLength), end, input.completedHalf[c].size() / 2});
            blocks[c].screen = std::span<int16_t>(buffer.data(), end);
            blocks[c].block = blocks[c].screen.subspan(end - length);
            double sum = 0;
            for (size_t i = 0; i < length; ++i) {
                int16_t code;
                std::memcpy(&code, &input.completedHalf[c][2 * i], 2);
                // The photogate knows two levels, and code 0 counts as the high one. The sum takes
                // the forced code too, so the reading follows the levels.
                if (sensor == kPhotogateSensor) code = code >= 0 ? 32765 : -32765;
                blocks[c].block[i] = code;
                sum += code;
            }
            const int channel = static_cast<int>(c) + 1;
            if (sensor == kEcgSensor && SamplingRate(state) == 1000 && state.bufferCycle.ecgNoiseRemoval == 1) {
                host.RemoveEcgNoise(channel, blocks[c].screen, static_cast<int>(length));
            }
            // Counted on the first channel alone, so one block counts once.
            if (c == 0) ++state.bufferCycle.runBlockCount;
            if (std::find(kSlowSensors.begin(), kSlowSensors.end(), sensor) != kSlowSensors.end() &&
                SamplingRate(state) == 10 && channel <= 4) {
                host.SmoothSlowSensor(channel, blocks[c].screen, static_cast<int>(length));
            }
            if (length > 0) {
                // The sum was built before noise removal and smoothing, so the reading reflects
                // the codes as copied. Division cuts towards zero: -7 over 2 gives -3. An empty
                // block skips this and keeps the old reading.
                const auto mean = static_cast<int16_t>(static_cast<int64_t>(sum) / static_cast<int64_t>(length));
                state.bufferCycle.channelReading[c] =
                    ClampToSensorRange(state, RawToPhysical(state.acquisition, mean, channel), sensor);
            }
            // Alarms see channel 1 before calibration, equalization and zeroing.
            if (c == 0) host.CheckAlarms(blocks[c].block);
            SetAllSubReadings(state, c, state.bufferCycle.channelReading[c]);
        }
        // Calibration comes first so that it sees the uncorrected reading, and averaging last so
        // that its ramp joins fully corrected means.
        if (state.bufferCycle.calibrationRequest == 2) TakeCalibrationPoint(state, host);
        if (state.bufferCycle.photogateTiming) host.ComputePhotogateMotion();
        if (state.bufferCycle.dropCounterMode == 1) CountDrops(state, blocks);
        if (state.bufferCycle.equalizationOn == 1) Equalize(state, blocks);
        ZeroAndInvert(state, blocks, zero);
        AverageBlocks(state, blocks, boxState);
    }
    if (state.acquisition.sampleCount == 0) PadScreenStart(state, document, usbInput, blockLength);
    // Runs after the block's corrections, so the manual point's readings replace those of the
    // block on the first three channels.
    if (state.document.manualSampling) TakeManualReading(state, document, zero, input, host);
    // The box's first set-up measures its reference: a block has now come to measure it with.
    if (state.calibration.referenceMeasurement) state.calibration.referenceReadingTaken = 1;
    // Cleared at the end of every call, whatever the input, so a level set between blocks lasts
    // through one call.
    state.files.humFilterLevel = 0;
}
