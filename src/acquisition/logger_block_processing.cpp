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

int16_t ClampCode(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int16_t>(std::clamp(std::trunc(value), -32767.0, 32767.0));
}

bool ValidSensor(int code) { return code >= 0 && code < kSensorCodeCount; }

int ChannelSensor(size_t channelIndex) { return Program().acquisition.channelSensor[channelIndex]; }

// A reading limited to its sensor's range; a range whose ends are reversed limits to the maximum.
double ClampToSensorRange(double value, int sensorCode) {
    if (!ValidSensor(sensorCode)) return value;
    const auto s = static_cast<size_t>(sensorCode);
    return std::min(std::max(value, Program().sensors.sensorMin[s]), Program().sensors.sensorMax[s]);
}

double BlockMean(std::span<const int16_t> block) {
    if (block.empty()) return 0;
    double sum = 0;
    for (int16_t code : block) sum += code;
    return sum / static_cast<double>(block.size());
}

void SetAllSubReadings(size_t channelIndex, double value) {
    Program().bufferCycle.channelSubReadings[channelIndex].fill(value);
}

int SamplingRate() { return static_cast<int>(Program().acquisition.acqSettings[9]); }

int RateIndex() { return std::clamp(static_cast<int>(Program().acquisition.acqSettings[10]), 0, kRateIndexCount - 1); }

// The per-channel view of one block: the channel buffer up to the screen length and its newest codes.
struct ChannelBlock {
    std::span<int16_t> screen;
    std::span<int16_t> block;
};

void TakeCalibrationPoint(LoggerBlockHost& host) {
    Program().bufferCycle.calibrationRequest = 0;
    const int sensor = ChannelSensor(0);
    if (!ValidSensor(sensor) || static_cast<size_t>(sensor) >= Program().sensorFiles.userPoints.size()) return;
    CalibrationPoints& points = Program().sensorFiles.userPoints[static_cast<size_t>(sensor)];
    ChannelCalibration& calibration = Program().channelCalibration.channelCalibration[static_cast<size_t>(sensor)];
    const double reading = Program().bufferCycle.channelReading[0];
    const double reference = Program().bufferCycle.calibrationReference;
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
        const double unitFactor = host.SensorUnitFactor(sensor);
        // Two points with one reading, or no unit factor, give no line: the old one stays.
        if (earlierReading == reading || unitFactor == 0) return;
        const double gain = (earlierReference - reference) * calibration.gain / (earlierReading - reading);
        calibration.offset = earlierReference - (earlierReading - calibration.offset) * gain / unitFactor;
        calibration.gain = gain;
    };
    switch (Program().bufferCycle.calibrationKind) {
        case 1:
            for (int point = 1; point <= 3; ++point) setPoint(point);
            if (Program().bufferCycle.calibrationMode == 2) calibration.offset += reference - reading;
            break;
        case 2: {
            setPoint(2);
            setPoint(3);
            const int category = calibration.sensorType;
            if (category >= 0 && category < static_cast<int>(Program().sensors.typeCalibrationPoints.size()) &&
                Program().sensors.typeCalibrationPoints[static_cast<size_t>(category)] == 2) {
                recomputeLine(1);
            }
            break;
        }
        case 3:
            setPoint(3);
            recomputeLine(2);
            break;
        default: return;
    }
    host.SaveSystemFile();
}

void CountDrops(const std::array<ChannelBlock, kChannels>& blocks) {
    for (size_t c = 0; c < kChannels; ++c) {
        const int sensor = ChannelSensor(c);
        if (std::find(kDropSensors.begin(), kDropSensors.end(), sensor) == kDropSensors.end()) continue;
        const int row = static_cast<int>(c) + 1;
        const int lower = ValueToSampleCode(Program().acquisition, 1.0, row);
        const int upper = ValueToSampleCode(Program().acquisition, 4.0, row);
        for (int16_t code : blocks[c].block) {
            if (!Program().bufferCycle.dropInProgress && code < lower) {
                ++Program().bufferCycle.dropCount;
                Program().bufferCycle.dropInProgress = 1;
            } else if (code > upper) {
                Program().bufferCycle.dropInProgress = 0;
            }
        }
        const auto s = static_cast<size_t>(sensor);
        if (Program().sensors.sensorMax[s] != Program().sensors.sensorMin[s])
            Program().acquisition.channelScale[c] =
                65534.0 / (Program().sensors.sensorMax[s] - Program().sensors.sensorMin[s]);
        Program().acquisition.channelOffset[c] =
            -32767.0 - Program().sensors.sensorMin[s] * Program().acquisition.channelScale[c];
        const double volume = Program().bufferCycle.dropCount * Program().acquisition.dropCounterSettings[1];
        const auto code = static_cast<int16_t>(ValueToSampleCode(Program().acquisition, volume, row));
        std::fill(blocks[c].block.begin(), blocks[c].block.end(), code);
        Program().bufferCycle.channelReading[c] = ClampToSensorRange(volume, sensor);
        SetAllSubReadings(c, Program().bufferCycle.channelReading[c]);
    }
}

void TakeEqualizationOffsets() {
    Program().bufferCycle.equalizationStarted = 1;
    Program().bufferCycle.equalizationOffset = {};
    std::array<bool, 3> carries{};
    int carrying = 0;
    for (size_t c = 0; c < 3; ++c) {
        carries[c] = ChannelSensor(c) > 0 && ValidSensor(ChannelSensor(c));
        carrying += carries[c] ? 1 : 0;
    }
    if (carrying < 2) return;
    auto sameUnit = [&](size_t a, size_t b) {
        return carries[a] && carries[b] &&
               Program().sensors.sensorUnit[static_cast<size_t>(ChannelSensor(a))] ==
                   Program().sensors.sensorUnit[static_cast<size_t>(ChannelSensor(b))];
    };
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
    for (size_t c : taken) mean += Program().bufferCycle.channelReading[c];
    mean /= static_cast<double>(taken.size());
    for (size_t c : taken) Program().bufferCycle.equalizationOffset[c] = Program().bufferCycle.channelReading[c] - mean;
}

void Equalize(const std::array<ChannelBlock, kChannels>& blocks) {
    if (!Program().bufferCycle.equalizationStarted) TakeEqualizationOffsets();
    for (size_t c = 0; c < kChannels; ++c) {
        const double offset = Program().bufferCycle.equalizationOffset[c];
        Program().bufferCycle.channelReading[c] =
            ClampToSensorRange(Program().bufferCycle.channelReading[c] - offset, ChannelSensor(c));
        const double codeOffset = offset * Program().acquisition.channelScale[c];
        for (int16_t& code : blocks[c].block) code = ClampCode(code - codeOffset);
    }
}

void ZeroAndInvert(const std::array<ChannelBlock, kChannels>& blocks, ZeroOffsets& zero) {
    for (size_t c = 0; c < kChannels; ++c) {
        const int sensor = ChannelSensor(c);
        if (!Program().loggerServices.zeroArmed[c] || !ValidSensor(sensor) ||
            !Program().channelCalibration.channelCalibration[static_cast<size_t>(sensor)].zeroable) {
            continue;
        }
        int& state = Program().files.zeroState[c];
        if (state == 1) {
            zero.reading[c] = Program().bufferCycle.channelReading[c];
            zero.meanCode[c] = BlockMean(blocks[c].block);
            state = 2;
        } else if (state == 0) {
            state = 1;
        }
        Program().bufferCycle.channelReading[c] =
            ClampToSensorRange(Program().bufferCycle.channelReading[c] - zero.reading[c], sensor);
        for (int16_t& code : blocks[c].block)
            code = ClampCode(code - zero.meanCode[c] + Program().acquisition.channelOffset[c]);
    }
    for (size_t c = 0; c < Program().bufferCycle.invertChannel.size(); ++c) {
        if (!Program().bufferCycle.invertChannel[c]) continue;
        for (int16_t& code : blocks[c].block) code = ClampCode(-static_cast<double>(code));
        Program().bufferCycle.channelReading[c] =
            ClampToSensorRange(-Program().bufferCycle.channelReading[c], ChannelSensor(c));
    }
}

void AverageBlocks(const std::array<ChannelBlock, kChannels>& blocks, BoxBlockState& state) {
    for (size_t c = 0; c < kChannels; ++c) {
        if (!Program().acquisition.channelSmoothing[c]) {
            state.blockAveragingRestart[c] = 1;
            continue;
        }
        const std::span<int16_t> block = blocks[c].block;
        const double mean = BlockMean(block);
        if (state.blockAveragingRestart[c]) {
            std::fill(block.begin(), block.end(), ClampCode(mean));
            state.blockAveragingRestart[c] = 0;
        } else {
            const double previous = state.blockAveragingPrevMean[c];
            // Without a logger block length (slow rates) the ramp spans the block itself.
            const double steps = Program().document.boxBlockSamples > 0 ? Program().document.boxBlockSamples
                                                                        : static_cast<double>(block.size());
            for (size_t i = 0; i < block.size(); ++i) {
                block[i] = ClampCode(previous + (mean - previous) * static_cast<double>(i + 1) / steps);
            }
        }
        state.blockAveragingPrevMean[c] = mean;
    }
}

void PadScreenStart(DocumentData& document, bool usbInput, int blockLength) {
    Program().painters.viewChanged = 1;
    int length;
    if (usbInput) {
        length = Program().acquisition.loggerOscMode
                     ? kSweepLengths[static_cast<size_t>(RateIndex())]
                     : static_cast<int>(document.m_Duration * Program().acquisition.acqSettings[9]);
    } else {
        TakeManualPointCount(Program());
        length = GetDisplaySampleCount(Program(), document);
    }
    if (blockLength <= 0) return;
    const size_t channels = usbInput ? kChannels : 3;
    for (size_t c = 0; c < channels; ++c) {
        SampleBuffer& buffer = document.m_ChannelData[c];
        const int first = length - blockLength;
        if (first <= 0 || first >= static_cast<int>(buffer.size())) continue;
        std::fill(buffer.begin(), buffer.begin() + first, buffer[static_cast<size_t>(first)]);
    }
}

void TakeManualReading(DocumentData& document, const ZeroOffsets& zero, const LoggerBlockInput& input,
                       LoggerBlockHost& host) {
    if (host.CaptureRunning()) host.OnScopeOnOff();
    const int index = Program().document.manualPointCount;
    std::array<int16_t, kChannels> stored{};
    auto store = [&](size_t c, int16_t code) {
        stored[c] = code;
        SampleBuffer& buffer = document.m_ChannelData[c];
        if (index >= 0 && index < static_cast<int>(buffer.size())) buffer[static_cast<size_t>(index)] = code;
    };
    auto takeReadings = [&] {
        for (size_t c = 0; c < 3; ++c) {
            Program().bufferCycle.channelReading[c] =
                RawToPhysical(Program().acquisition, stored[c], static_cast<int>(c) + 1);
            Program().bufferCycle.channelSubReadings[c][5] = Program().bufferCycle.channelReading[c];
        }
    };
    for (size_t c = 0; c < kChannels; ++c) {
        int16_t code = input.manualCodes[c];
        if (Program().loggerServices.zeroArmed[c])
            code = ClampCode(code - zero.meanCode[c] + Program().acquisition.channelOffset[c]);
        store(c, code);
    }
    takeReadings();
    const bool anyKeyed =
        std::any_of(input.keyedChannels.begin(), input.keyedChannels.end(), [](int k) { return k != 0; });
    if (anyKeyed) {
        InputDataRequest request;
        for (size_t c = 0; c < kChannels; ++c)
            request.measured[c] = RawToPhysical(Program().acquisition, stored[c], static_cast<int>(c) + 1);
        for (size_t c = 0; c < 3; ++c) {
            const int sensor = ChannelSensor(c);
            if (ValidSensor(sensor)) request.units[c] = Program().sensors.sensorUnit[static_cast<size_t>(sensor)];
        }
        request.keyed = input.keyedChannels;
        std::array<double, kChannels> typed{};
        if (host.RunInputDataDialog(request, typed)) {
            for (size_t c = 0; c < kChannels; ++c) {
                if (input.keyedChannels[c])
                    store(c, static_cast<int16_t>(
                                 ValueToSampleCode(Program().acquisition, typed[c], static_cast<int>(c) + 1)));
            }
            takeReadings();
        }
    }
    ++Program().document.manualPointCount;
}

}  // namespace

std::array<std::span<const uint8_t>, kLoggerBlockChannels> CompletedLoggerHalf(LoggerLink& link, int loggerHalf) {
    std::array<std::span<const uint8_t>, kLoggerBlockChannels> half{};
    const int completed = loggerHalf == 0 ? 1 : 0;
    for (size_t c = 0; c < kChannels; ++c) {
        const std::span<const int16_t> codes = link.BlockHalf(completed, static_cast<int>(c) + 1);
        half[c] = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(codes.data()), codes.size_bytes());
    }
    return half;
}

int LoggerScreenLength(const DocumentSettings& document) {
    if (Program().acquisition.loggerOscMode) return kSweepLengths[static_cast<size_t>(RateIndex())];
    if (Program().acquisition.importRuns != 0 && Program().acquisition.monitorDuration >= 11 &&
        Program().acquisition.monitorDuration < 86400) {
        return SamplingRate();
    }
    return static_cast<int>(document.m_Duration * Program().acquisition.acqSettings[9]);
}

void ProcessLoggerBlock(DocumentData& document, BoxBlockState& boxState, ZeroOffsets& zero,
                        const LoggerBlockInput& input, LoggerBlockHost& host) {
    const bool usbInput = Program().acquisition.usbInput != 0;
    if (!usbInput) {
        std::span<const uint8_t> capture = input.captureBuffer;
        if (capture.empty() && Program().bufferCycle.captureHeader != nullptr)
            capture = Program().bufferCycle.captureHeader->data;
        const size_t frames = std::min<size_t>(boxState.boxBuffer.size(), capture.size() / 4);
        for (size_t f = 0; f < frames; ++f) std::memcpy(&boxState.boxBuffer[f], &capture[4 * f], 2);
    }
    FilterCaptureBlock(boxState.boxBuffer, kBoxFilterByteCount, kBoxHighPassB, kBoxHighPassA, boxState);
    if (!(usbInput && Program().document.manualSampling)) {
        for (size_t c = 0; c < kChannels; ++c) {
            if (ChannelSensor(c) > 0)
                ScrollChannelBlock(document, ChannelSensor(c), static_cast<int>(c) + 1, input.systemFileSavePending);
        }
    }
    const int blockLength = Program().document.blockSamples;
    if (usbInput && blockLength > 0) {
        const int screenLength = LoggerScreenLength(document);
        std::array<ChannelBlock, kChannels> blocks{};
        for (size_t c = 0; c < kChannels; ++c) {
            SampleBuffer& buffer = document.m_ChannelData[c];
            const int sensor = ChannelSensor(c);
            const auto end = static_cast<size_t>(std::clamp(screenLength, 0, static_cast<int>(buffer.size())));
            const size_t length = std::min({static_cast<size_t>(blockLength), end, input.completedHalf[c].size() / 2});
            blocks[c].screen = std::span<int16_t>(buffer.data(), end);
            blocks[c].block = blocks[c].screen.subspan(end - length);
            double sum = 0;
            for (size_t i = 0; i < length; ++i) {
                int16_t code;
                std::memcpy(&code, &input.completedHalf[c][2 * i], 2);
                if (sensor == kPhotogateSensor) code = code >= 0 ? 32765 : -32765;
                blocks[c].block[i] = code;
                sum += code;
            }
            const int channel = static_cast<int>(c) + 1;
            if (sensor == kEcgSensor && SamplingRate() == 1000 && Program().bufferCycle.ecgNoiseRemoval == 1) {
                host.RemoveEcgNoise(channel, blocks[c].screen, static_cast<int>(length));
            }
            if (c == 0) ++Program().bufferCycle.runBlockCount;
            if (std::find(kSlowSensors.begin(), kSlowSensors.end(), sensor) != kSlowSensors.end() &&
                SamplingRate() == 10 && channel <= 4) {
                host.SmoothSlowSensor(channel, blocks[c].screen, static_cast<int>(length));
            }
            if (length > 0) {
                const auto mean = static_cast<int16_t>(static_cast<int64_t>(sum) / static_cast<int64_t>(length));
                Program().bufferCycle.channelReading[c] =
                    ClampToSensorRange(RawToPhysical(Program().acquisition, mean, channel), sensor);
            }
            if (c == 0) host.CheckAlarms(blocks[c].block);
            SetAllSubReadings(c, Program().bufferCycle.channelReading[c]);
        }
        if (Program().bufferCycle.calibrationRequest == 2) TakeCalibrationPoint(host);
        if (Program().bufferCycle.photogateTiming) host.ComputePhotogateMotion();
        if (Program().bufferCycle.dropCounterMode == 1) CountDrops(blocks);
        if (Program().bufferCycle.equalizationOn == 1) Equalize(blocks);
        ZeroAndInvert(blocks, zero);
        AverageBlocks(blocks, boxState);
    }
    if (Program().acquisition.sampleCount == 0) PadScreenStart(document, usbInput, blockLength);
    if (Program().document.manualSampling) TakeManualReading(document, zero, input, host);
    // The box's first set-up measures its reference: a block has now come to measure it with.
    if (Program().calibration.referenceMeasurement) Program().calibration.referenceReadingTaken = 1;
    Program().files.humFilterLevel = 0;
}
