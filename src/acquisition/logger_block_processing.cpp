// The view's processing of one block of input 30: channel buffers, readings and the per-block corrections.
#include "acquisition/logger_block_processing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "acquisition/box_block_filter.h"
#include "acquisition/logger_flags.h"
#include "acquisition/logger_link.h"
#include "acquisition/logger_services.h"
#include "state/acquisition_state.h"
#include "state/document_data.h"
#include "state/globals_acquisition.h"
#include "state/globals_buffer_cycle.h"
#include "state/globals_calibration.h"
#include "state/globals_channel_calibration.h"
#include "state/globals_document.h"
#include "state/globals_file_state.h"
#include "state/globals_logger_services.h"
#include "state/globals_painters.h"
#include "state/globals_sensor_files.h"
#include "state/globals_sensors.h"
#include "state/scale_state.h"

namespace {

constexpr size_t kChannels = kLoggerBlockChannels;

int16_t ClampCode(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int16_t>(std::clamp(std::trunc(value), -32767.0, 32767.0));
}

bool ValidSensor(int code) { return code >= 0 && code < kSensorCodeCount; }

int ChannelSensor(size_t channelIndex) { return g_ChannelSensor[channelIndex]; }

// A reading limited to its sensor's range; a range whose ends are reversed limits to the maximum.
double ClampToSensorRange(double value, int sensorCode) {
    if (!ValidSensor(sensorCode)) return value;
    const auto s = static_cast<size_t>(sensorCode);
    return std::min(std::max(value, g_SensorMin[s]), g_SensorMax[s]);
}

double BlockMean(std::span<const int16_t> block) {
    if (block.empty()) return 0;
    double sum = 0;
    for (int16_t code : block) sum += code;
    return sum / static_cast<double>(block.size());
}

void SetAllSubReadings(size_t channelIndex, double value) { g_ChannelSubReadings[channelIndex].fill(value); }

int SamplingRate() { return static_cast<int>(g_AcqSettings[9]); }

int RateIndex() { return std::clamp(static_cast<int>(g_AcqSettings[10]), 0, kRateIndexCount - 1); }

// The per-channel view of one block: the channel buffer up to the screen length and its newest codes.
struct ChannelBlock {
    std::span<int16_t> screen;
    std::span<int16_t> block;
};

void TakeCalibrationPoint(LoggerBlockHost& host) {
    g_CalibrationRequest = 0;
    const int sensor = ChannelSensor(0);
    if (!ValidSensor(sensor) || static_cast<size_t>(sensor) >= g_UserPoints.size()) return;
    CalibrationPoints& points = g_UserPoints[static_cast<size_t>(sensor)];
    ChannelCalibration& calibration = g_ChannelCalibration[static_cast<size_t>(sensor)];
    const double reading = g_ChannelReading[0];
    const double reference = g_CalibrationReference;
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
    switch (g_CalibrationKind) {
        case 1:
            for (int point = 1; point <= 3; ++point) setPoint(point);
            if (g_CalibrationMode == 2) calibration.offset += reference - reading;
            break;
        case 2: {
            setPoint(2);
            setPoint(3);
            const int category = calibration.sensorType;
            if (category >= 0 && category < static_cast<int>(g_TypeCalibrationPoints.size()) &&
                g_TypeCalibrationPoints[static_cast<size_t>(category)] == 2) {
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
        const int lower = ValueToSampleCode(1.0, row);
        const int upper = ValueToSampleCode(4.0, row);
        for (int16_t code : blocks[c].block) {
            if (!g_DropInProgress && code < lower) {
                ++g_DropCount;
                g_DropInProgress = 1;
            } else if (code > upper) {
                g_DropInProgress = 0;
            }
        }
        const auto s = static_cast<size_t>(sensor);
        if (g_SensorMax[s] != g_SensorMin[s]) g_ChannelScale[c] = 65534.0 / (g_SensorMax[s] - g_SensorMin[s]);
        g_ChannelOffset[c] = -32767.0 - g_SensorMin[s] * g_ChannelScale[c];
        const double volume = g_DropCount * g_DropCounterSettings[1];
        const auto code = static_cast<int16_t>(ValueToSampleCode(volume, row));
        std::fill(blocks[c].block.begin(), blocks[c].block.end(), code);
        g_ChannelReading[c] = ClampToSensorRange(volume, sensor);
        SetAllSubReadings(c, g_ChannelReading[c]);
    }
}

void TakeEqualizationOffsets() {
    g_EqualizationStarted = 1;
    g_EqualizationOffset = {};
    std::array<bool, 3> carries{};
    int carrying = 0;
    for (size_t c = 0; c < 3; ++c) {
        carries[c] = ChannelSensor(c) > 0 && ValidSensor(ChannelSensor(c));
        carrying += carries[c] ? 1 : 0;
    }
    if (carrying < 2) return;
    auto sameUnit = [&](size_t a, size_t b) {
        return carries[a] && carries[b] &&
               g_SensorUnit[static_cast<size_t>(ChannelSensor(a))] ==
                   g_SensorUnit[static_cast<size_t>(ChannelSensor(b))];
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
    for (size_t c : taken) mean += g_ChannelReading[c];
    mean /= static_cast<double>(taken.size());
    for (size_t c : taken) g_EqualizationOffset[c] = g_ChannelReading[c] - mean;
}

void Equalize(const std::array<ChannelBlock, kChannels>& blocks) {
    if (!g_EqualizationStarted) TakeEqualizationOffsets();
    for (size_t c = 0; c < kChannels; ++c) {
        const double offset = g_EqualizationOffset[c];
        g_ChannelReading[c] = ClampToSensorRange(g_ChannelReading[c] - offset, ChannelSensor(c));
        const double codeOffset = offset * g_ChannelScale[c];
        for (int16_t& code : blocks[c].block) code = ClampCode(code - codeOffset);
    }
}

void ZeroAndInvert(const std::array<ChannelBlock, kChannels>& blocks) {
    for (size_t c = 0; c < kChannels; ++c) {
        const int sensor = ChannelSensor(c);
        if (!g_ZeroArmed[c] || !ValidSensor(sensor) || !g_ChannelCalibration[static_cast<size_t>(sensor)].zeroable) {
            continue;
        }
        int& state = g_ZeroState[c];
        if (state == 1) {
            g_ZeroReading[c] = g_ChannelReading[c];
            g_ZeroMeanCode[c] = BlockMean(blocks[c].block);
            state = 2;
        } else if (state == 0) {
            state = 1;
        }
        g_ChannelReading[c] = ClampToSensorRange(g_ChannelReading[c] - g_ZeroReading[c], sensor);
        for (int16_t& code : blocks[c].block) code = ClampCode(code - g_ZeroMeanCode[c] + g_ChannelOffset[c]);
    }
    for (size_t c = 0; c < g_InvertChannel.size(); ++c) {
        if (!g_InvertChannel[c]) continue;
        for (int16_t& code : blocks[c].block) code = ClampCode(-static_cast<double>(code));
        g_ChannelReading[c] = ClampToSensorRange(-g_ChannelReading[c], ChannelSensor(c));
    }
}

void AverageBlocks(const std::array<ChannelBlock, kChannels>& blocks) {
    for (size_t c = 0; c < kChannels; ++c) {
        if (!g_ChannelSmoothing[c]) {
            g_BlockAveragingRestart[c] = 1;
            continue;
        }
        const std::span<int16_t> block = blocks[c].block;
        const double mean = BlockMean(block);
        if (g_BlockAveragingRestart[c]) {
            std::fill(block.begin(), block.end(), ClampCode(mean));
            g_BlockAveragingRestart[c] = 0;
        } else {
            const double previous = g_BlockAveragingPrevMean[c];
            // Without a logger block length (slow rates) the ramp spans the block itself.
            const double steps = g_BoxBlockSamples > 0 ? g_BoxBlockSamples : static_cast<double>(block.size());
            for (size_t i = 0; i < block.size(); ++i) {
                block[i] = ClampCode(previous + (mean - previous) * static_cast<double>(i + 1) / steps);
            }
        }
        g_BlockAveragingPrevMean[c] = mean;
    }
}

void PadScreenStart(DocumentData& document, bool usbInput, int blockLength) {
    g_ViewChanged = 1;
    int length;
    if (usbInput) {
        length = g_LoggerOscMode ? kSweepLengths[static_cast<size_t>(RateIndex())]
                                 : static_cast<int>(document.m_Duration * g_AcqSettings[9]);
    } else {
        length = GetDisplaySampleCount(document);
    }
    if (blockLength <= 0) return;
    const size_t channels = usbInput ? kChannels : 3;
    for (size_t c = 0; c < channels; ++c) {
        std::vector<int16_t>& buffer = document.m_ChannelData[c];
        const int first = length - blockLength;
        if (first <= 0 || first >= static_cast<int>(buffer.size())) continue;
        std::fill(buffer.begin(), buffer.begin() + first, buffer[static_cast<size_t>(first)]);
    }
}

void TakeManualReading(DocumentData& document, const LoggerBlockInput& input, LoggerBlockHost& host) {
    if (host.CaptureRunning()) host.OnScopeOnOff();
    const int index = g_ManualPointCount;
    std::array<int16_t, kChannels> stored{};
    auto store = [&](size_t c, int16_t code) {
        stored[c] = code;
        std::vector<int16_t>& buffer = document.m_ChannelData[c];
        if (index >= 0 && index < static_cast<int>(buffer.size())) buffer[static_cast<size_t>(index)] = code;
    };
    auto takeReadings = [&] {
        for (size_t c = 0; c < 3; ++c) {
            g_ChannelReading[c] = RawToPhysical(stored[c], static_cast<int>(c) + 1);
            g_ChannelSubReadings[c][5] = g_ChannelReading[c];
        }
    };
    for (size_t c = 0; c < kChannels; ++c) {
        int16_t code = input.manualCodes[c];
        if (g_ZeroArmed[c]) code = ClampCode(code - g_ZeroMeanCode[c] + g_ChannelOffset[c]);
        store(c, code);
    }
    takeReadings();
    const bool anyKeyed =
        std::any_of(g_ManualKeyedChannel.begin(), g_ManualKeyedChannel.end(), [](int k) { return k != 0; });
    if (anyKeyed) {
        InputDataRequest request;
        for (size_t c = 0; c < kChannels; ++c) request.measured[c] = RawToPhysical(stored[c], static_cast<int>(c) + 1);
        for (size_t c = 0; c < 3; ++c) {
            const int sensor = ChannelSensor(c);
            if (ValidSensor(sensor)) request.units[c] = g_SensorUnit[static_cast<size_t>(sensor)];
        }
        request.keyed = g_ManualKeyedChannel;
        std::array<double, kChannels> typed{};
        if (host.RunInputDataDialog(request, typed)) {
            for (size_t c = 0; c < kChannels; ++c) {
                if (g_ManualKeyedChannel[c])
                    store(c, static_cast<int16_t>(ValueToSampleCode(typed[c], static_cast<int>(c) + 1)));
            }
            takeReadings();
        }
    }
    ++g_ManualPointCount;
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
    if (g_LoggerOscMode) return kSweepLengths[static_cast<size_t>(RateIndex())];
    if (g_LoggerFlags[kImportRunningFlag] != 0 && g_MonitorDuration >= 11 && g_MonitorDuration < 86400) {
        return SamplingRate();
    }
    return static_cast<int>(document.m_Duration * g_AcqSettings[9]);
}

void ProcessLoggerBlock(DocumentData& document, BoxBlockState& boxState, const LoggerBlockInput& input,
                        LoggerBlockHost& host) {
    const bool usbInput = g_LoggerFlags[kUsbInputFlag] != 0;
    if (!usbInput) {
        std::span<const uint8_t> capture = input.captureBuffer;
        if (capture.empty() && g_CaptureHeader != nullptr) capture = g_CaptureHeader->data;
        const size_t frames = std::min<size_t>(boxState.boxBuffer.size(), capture.size() / 4);
        for (size_t f = 0; f < frames; ++f) std::memcpy(&boxState.boxBuffer[f], &capture[4 * f], 2);
    }
    FilterCaptureBlock(boxState.boxBuffer, kBoxFilterByteCount, kBoxHighPassB, kBoxHighPassA, boxState);
    if (!(usbInput && g_ManualSampling)) {
        for (size_t c = 0; c < kChannels; ++c) {
            if (ChannelSensor(c) > 0)
                ScrollChannelBlock(document, ChannelSensor(c), static_cast<int>(c) + 1, input.systemFileSavePending);
        }
    }
    const int blockLength = g_BlockSamples;
    if (usbInput && blockLength > 0) {
        const int screenLength = LoggerScreenLength(document);
        std::array<ChannelBlock, kChannels> blocks{};
        for (size_t c = 0; c < kChannels; ++c) {
            std::vector<int16_t>& buffer = document.m_ChannelData[c];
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
            if (sensor == kEcgSensor && SamplingRate() == 1000 && g_EcgNoiseRemoval == 1) {
                host.RemoveEcgNoise(channel, blocks[c].screen, static_cast<int>(length));
            }
            if (c == 0) ++g_RunBlockCount;
            if (std::find(kSlowSensors.begin(), kSlowSensors.end(), sensor) != kSlowSensors.end() &&
                SamplingRate() == 10 && channel <= 4) {
                host.SmoothSlowSensor(channel, blocks[c].screen, static_cast<int>(length));
            }
            if (length > 0) {
                const auto mean = static_cast<int16_t>(static_cast<int64_t>(sum) / static_cast<int64_t>(length));
                g_ChannelReading[c] = ClampToSensorRange(RawToPhysical(mean, channel), sensor);
            }
            if (c == 0) host.CheckAlarms(blocks[c].block);
            SetAllSubReadings(c, g_ChannelReading[c]);
        }
        if (g_CalibrationRequest == 2) TakeCalibrationPoint(host);
        if (g_PhotogateTiming) host.ComputePhotogateMotion();
        if (g_DropCounterMode == 1) CountDrops(blocks);
        if (g_EqualizationOn == 1) Equalize(blocks);
        ZeroAndInvert(blocks);
        AverageBlocks(blocks);
    }
    if (g_SampleCount == 0) PadScreenStart(document, usbInput, blockLength);
    if (g_ManualSampling) TakeManualReading(document, input, host);
    // The box's first set-up measures its reference: a block has now come to measure it with.
    if (g_ReferenceMeasurement) g_ReferenceReadingTaken = 1;
    g_HumFilterLevel = 0;
}
