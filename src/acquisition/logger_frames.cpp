// The logger's command and reply frames, the command builders and the rate tables of the logger link.
#include "acquisition/logger_frames.h"

#include <cmath>

#include "sensors/sensor_codes.h"

namespace {

// Builds the byte frames exchanged with the logger and converts between sampling rates and rate
// codes. Each command builder assembles a payload and passes it through LoggerCommandFrame::Make
// to Frame, which puts start byte, length and code before it and the end byte after it. Reply
// frames take the same path. BuildSetupFrame also joins the rate tables with
// StreamCountMultiplier, so that a faster rate is requested together with proportionally more
// samples. The functions keep no state between calls.
std::vector<uint8_t> Frame(uint8_t codeOrType, uint8_t length, std::span<const uint8_t> payload) {
    std::vector<uint8_t> bytes;
    bytes.reserve(payload.size() + 4);
    bytes.push_back(kFrameStart);
    bytes.push_back(length);
    bytes.push_back(codeOrType);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    bytes.push_back(kFrameEnd);
    return bytes;
}

// Only the low 16 bits survive: 0x12345 is written as 0x23, 0x45.
void PutBigEndian16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

// The position in the table is the rate code, so entries must not be reordered. The last four
// repeat 100, which is also this variant's fallback.
constexpr std::array<int, 17> kRatesVariant5 = {1,     10,    50,    100, 1000, 4000, 8000, 10000, 16000,
                                                20000, 24000, 32000, 500, 100,  100,  100,  100};
constexpr std::array<int, 17> kRatesOther = {1,     10,    50,    100,   1000,  4000,   8000,   10000, 16000,
                                             20000, 24000, 48000, 50000, 96000, 100000, 160000, 200000};

}  // namespace

// The length byte counts the code as well as the payload: two payload bytes give length 3 in a
// frame of 6 bytes. It is a single byte, so a payload may have at most 254 bytes.
LoggerCommandFrame LoggerCommandFrame::Make(uint8_t code, std::span<const uint8_t> payload) {
    return {Frame(code, static_cast<uint8_t>(payload.size() + 1), payload)};
}

LoggerReplyFrame LoggerReplyFrame::Make(uint8_t type, std::span<const uint8_t> payload) {
    return {Frame(type, static_cast<uint8_t>(payload.size() + 1), payload)};
}

// Stream frames carry length 0 whatever the payload size, so a reader cannot take the size from
// that byte.
LoggerReplyFrame LoggerReplyFrame::Stream(std::span<const uint8_t> payload) {
    return {Frame(kReplyChannelData, 0, payload)};
}

int GetLoggerSampleRate(int loggerVariant, int rateIndex) {
    const bool inTable = rateIndex >= 0 && rateIndex < 17;
    if (loggerVariant == 5) return inTable ? kRatesVariant5[rateIndex] : 100;
    return inTable ? kRatesOther[rateIndex] : 24000;
}

// Only exact rates match. The fallback codes 3 and 10 name 100 Hz and 24000 Hz, the same rates
// GetLoggerSampleRate falls back to.
int GetLoggerRateCode(int loggerVariant, int rateHz) {
    if (loggerVariant == 5) {
        // Index 12 (500 Hz) is the last one of this variant that names a rate of its own.
        for (int index = 0; index <= 12; ++index) {
            if (kRatesVariant5[index] == rateHz) return index;
        }
        return 3;
    }
    for (int index = 0; index < 17; ++index) {
        if (kRatesOther[index] == rateHz) return index;
    }
    return 10;
}

int StreamCountMultiplier(const LoggerStreamSettings& settings) {
    // Tested first, so factor 20 wins over factor 10. Index 2 is 50 Hz in both tables, and 20
    // times that is 1000 Hz.
    if (settings.rateIndex == 2 && settings.category16OnChannels1To4) return 20;
    // 50 Hz is left out of the tenfold case. The general table has no 500 Hz, so the lookup there
    // would end at its 24000 Hz fallback.
    if (settings.slowRateOversampling == 10 && !settings.importRunning && settings.rateHz <= 100 &&
        settings.rateHz != 50)
        return 10;
    return 1;
}

// Channels without a sensor code keep the word 0.
std::array<uint16_t, 5> SetupSensorWords(std::span<const int> sensorCodeBySlot, std::span<const int> channelSensorCodes,
                                         bool internalTemperatureOn) {
    std::array<uint16_t, 5> words{};
    for (size_t channel = 0; channel < words.size() && channel < channelSensorCodes.size(); ++channel) {
        words[channel] = static_cast<uint16_t>(SensorIdToGroupCode(sensorCodeBySlot, channelSensorCodes[channel]));
    }
    // This must follow the loop, because it overrides whatever word the fourth channel received.
    if (internalTemperatureOn) words[3] = 0;
    return words;
}

LoggerCommandFrame BuildSetupFrame(const LoggerSetupRequest& request) {
    std::vector<uint8_t> payload;
    for (uint16_t word : request.sensorWords) PutBigEndian16(payload, word);

    const LoggerStreamSettings& stream = request.stream;
    const int multiplier = StreamCountMultiplier(stream);
    int rateCode = stream.rateIndex;
    if (multiplier == 20) {
        // Code 4 is 1000 Hz in both tables, which matches 20 times 50 Hz.
        rateCode = 4;
    } else if (multiplier == 10) {
        // The code is looked up from the tenfold rate: 10 Hz becomes 100 Hz, code 3.
        rateCode =
            GetLoggerRateCode(request.loggerVariant, 10 * GetLoggerSampleRate(request.loggerVariant, stream.rateIndex));
    }
    payload.push_back(static_cast<uint8_t>(rateCode));

    // The count grows with the rate so that the duration stays the same: 200 samples at 50 Hz
    // become 4000 at 1000 Hz, both 4 seconds. Oscilloscope mode sends all ones in place of a
    // count.
    const uint32_t count =
        request.oscilloscopeMode ? 0xFFFFFFFFu : request.requestedSampleCount * static_cast<uint32_t>(multiplier);
    // High half first, so 4000 goes out as 00 00 0F A0.
    PutBigEndian16(payload, count >> 16);
    PutBigEndian16(payload, count & 0xFFFF);

    // Variants 4 and 5 get one more payload byte, and the length byte grows with it.
    if (request.loggerVariant == 4 || request.loggerVariant == 5) payload.push_back(request.internalSensors.Bits());
    return LoggerCommandFrame::Make(kCommandSetup, payload);
}

// Outside oscilloscope mode there is always a code. No code comes back only for a running
// oscilloscope with no start pending.
std::optional<uint8_t> ChooseStartStopCode(const StartStopInputs& inputs) {
    if (!inputs.oscilloscopeMode) return inputs.streamIdle ? kCommandStop : kCommandStart;
    if (!inputs.oscilloscopeRunning) return kCommandStop;
    if (inputs.startPending) return kCommandStart;
    return std::nullopt;
}

LoggerCommandFrame BuildStartStopFrame(uint8_t code) { return LoggerCommandFrame::Make(code); }

// 100 percent maps to 512 and fractions are cut towards zero: 33.3 percent gives 170.496, hence
// 170.
int TriggerLevel(double percent) { return static_cast<int>(std::trunc(percent * 512.0 / 100.0)); }

LoggerCommandFrame BuildTriggerFrame(double percent, int slope, int source) {
    const int level = TriggerLevel(percent);
    // Slope takes bit 7, source bits 5 and 6, and the level's high part the lowest bits. Slope 1,
    // source 2 and 100 percent give 128 + 64 + 2 = 194, then 0. A slope above 1 or a source above
    // 3 would spill out of its bits.
    const uint8_t payload[2] = {static_cast<uint8_t>(slope * 128 + source * 32 + (level >> 8)),
                                static_cast<uint8_t>(level & 0xFF)};
    return LoggerCommandFrame::Make(kCommandTrigger, payload);
}

LoggerCommandFrame BuildLoadListPacket(uint8_t sequence, std::span<const uint16_t> words) {
    // The payload has a fixed size: the sequence byte and 20 words. Unused words stay zero and
    // words past the twentieth are dropped.
    std::vector<uint8_t> payload(41, 0);
    payload[0] = sequence;
    for (size_t i = 0; i < words.size() && i < 20; ++i) {
        // Low byte first here, unlike the words written by PutBigEndian16.
        payload[1 + 2 * i] = static_cast<uint8_t>(words[i]);
        payload[2 + 2 * i] = static_cast<uint8_t>(words[i] >> 8);
    }
    return LoggerCommandFrame::Make(kCommandLoadListPacket, payload);
}

// Both values are cut to one byte, so a count of 300 would go out as 44.
LoggerCommandFrame BuildAutoIdSelectFrame(int version, int count) {
    const uint8_t payload[2] = {static_cast<uint8_t>(version), static_cast<uint8_t>(count)};
    return LoggerCommandFrame::Make(kCommandLoadList, payload);
}

std::optional<LoggerCommandFrame> BuildSensorSetUpdateFrame(const SensorSetUpdateRecord& record) {
    if (record.entries.size() > kMaxSensorSetUpdateEntries) return std::nullopt;
    std::vector<uint8_t> payload(record.header.begin(), record.header.end());
    payload.push_back(record.listByte);
    payload.push_back(static_cast<uint8_t>(record.entries.size()));
    payload.insert(payload.end(), record.entries.begin(), record.entries.end());
    // After the entries comes one running total per entry, starting from 128 and growing by 128
    // times the entry. Entries 1 and 2 give the words 256 and 512; larger totals keep their low 16
    // bits.
    uint32_t sum = 128;
    for (uint8_t entry : record.entries) {
        sum += entry * 128u;
        PutBigEndian16(payload, sum & 0xFFFF);
    }
    return LoggerCommandFrame::Make(kCommandLoadList, payload);
}

LoggerCommandFrame BuildAcknowledgeFrame() {
    const uint8_t payload[1] = {0x00};
    return LoggerCommandFrame::Make(kCommandAcknowledge, payload);
}

LoggerCommandFrame BuildStatusRequestFrame() { return LoggerCommandFrame::Make(kCommandStatusRequest); }

// The file number travels as one byte, so only 0 to 255 arrive unchanged.
LoggerCommandFrame BuildUploadSetupFrame(int fileNumber) {
    const uint8_t payload[1] = {static_cast<uint8_t>(fileNumber)};
    return LoggerCommandFrame::Make(kCommandUploadSetup, payload);
}

LoggerCommandFrame BuildUploadDataFrame() { return LoggerCommandFrame::Make(kCommandUploadData); }

LoggerCommandFrame BuildCloseFrame() { return LoggerCommandFrame::Make(kCommandClose); }
