// The logger's command and reply frames, the command builders and the rate tables of the logger link.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Marks and codes shared by the main program and the firmware-download program.
inline constexpr uint8_t kFrameStart = 0xAA;
inline constexpr uint8_t kFrameEnd = 0x55;

enum LoggerCommandCode : uint8_t {
    kCommandSetup = 0x01,
    kCommandStart = 0x02,
    kCommandStop = 0x03,
    kCommandLoadListPacket = 0x04,
    kCommandLoadList = 0x05,
    kCommandAcknowledge = 0x07,
    kCommandStatusRequest = 0x08,
    kCommandTrigger = 0x0B,
    kCommandUploadSetup = 0x0C,
    kCommandUploadData = 0x0D,
    kCommandFirmwareStart = 0x0E,
    kCommandFirmwareData = 0x0F,
    kCommandFirmwareStop = 0x10,
    kCommandClose = 0xFF,
};

enum LoggerReplyType : uint8_t {
    kReplyChannelData = 1,
    kReplyNextPacket = 2,
    kReplyStartStopRequest = 3,
    kReplyStopReport = 4,
    kReplySetupAcknowledged = 5,
    kReplyInformation = 6,
    kReplyClock = 7,
    kReplyUploadReady = 8,
    kReplyUploadEnd = 9,
    kReplyPlain = 10,
    kReplyFirmwarePacketWanted = 11,
    kReplyFirmwareEnded = 12,
};

// Host to logger: AA, L (command byte plus payload), command, payload, 55.
struct LoggerCommandFrame {
    std::vector<uint8_t> bytes;

    // The frame of a command and its payload; L is kept to its low byte.
    static LoggerCommandFrame Make(uint8_t code, std::span<const uint8_t> payload = {});
    const uint8_t* data() const { return bytes.data(); }
    size_t size() const { return bytes.size(); }
    bool operator==(const LoggerCommandFrame&) const = default;
};

// Logger to host: the same layout with a reply type; a channel-data reply with L = 0 is a stream whose
// length the host knows from the set-up.
struct LoggerReplyFrame {
    std::vector<uint8_t> bytes;

    static LoggerReplyFrame Make(uint8_t type, std::span<const uint8_t> payload = {});
    // A channel-data stream: L = 0 whatever the payload's length.
    static LoggerReplyFrame Stream(std::span<const uint8_t> payload);
    const uint8_t* data() const { return bytes.data(); }
    size_t size() const { return bytes.size(); }
};

// Samples per second of a rate index (0 to 16) of the build variant.
int GetLoggerSampleRate(int loggerVariant, int rateIndex);
// The set-up frame's rate code of a rate in samples per second.
int GetLoggerRateCode(int loggerVariant, int rateHz);

// What decides the length of a channel-data stream; the set-up frame and the reply parser both use it,
// so the count the host asks for is the count it expects.
struct LoggerStreamSettings {
    int rateIndex = 3;
    int rateHz = 100;
    bool category16OnChannels1To4 = false;  // a sensor of category 16 on channel 1 to 4
    int slowRateOversampling = 1;           // 10 in variant 1, else 1
    bool importRunning = false;             // a recorded-data import runs
};

// 20 for a category-16 sensor at 50 Hz, 10 for the ten-fold oversampled slow rates, else 1.
int StreamCountMultiplier(const LoggerStreamSettings& settings);

// The five sensor words of the set-up frame from the sensor codes of channels 1 to 5, through the
// catalogue's slot table; channel 4 gives 0 when the internal temperature sensor is on.
std::array<uint16_t, 5> SetupSensorWords(std::span<const int> sensorCodeBySlot, std::span<const int> channelSensorCodes,
                                         bool internalTemperatureOn);

// Internal-sensor bits of the set-up frame (variants 4 and 5).
struct LoggerInternalSensors {
    bool soundLevel = false;
    bool light = false;
    bool temperature = false;
    bool humidity = false;
    uint8_t Bits() const { return static_cast<uint8_t>(soundLevel | light << 1 | temperature << 2 | humidity << 3); }
};

struct LoggerSetupRequest {
    int loggerVariant = 5;
    std::array<uint16_t, 5> sensorWords{};
    LoggerStreamSettings stream;
    bool oscilloscopeMode = false;  // sampling mode 4: the count becomes FF FF FF FF
    uint32_t requestedSampleCount = 0;
    LoggerInternalSensors internalSensors;
};

// Command 01: 19 bytes (L 0x10) in variant 1 and the variants without an option byte, 20 (L 0x11) in
// variants 4 and 5.
LoggerCommandFrame BuildSetupFrame(const LoggerSetupRequest& request);

// What decides the start/stop byte.
struct StartStopInputs {
    bool oscilloscopeMode = false;  // the "Osc" check box
    bool oscilloscopeRunning = false;
    bool startPending = false;  // the oscilloscope's start frame is still to go
    bool streamIdle = false;    // no stream runs (or one is being ended)
};

// 02 or 03, or nothing for a running oscilloscope whose start has gone already (no byte is defined
// for that case and the box must not be sent an undefined command).
std::optional<uint8_t> ChooseStartStopCode(const StartStopInputs& inputs);
LoggerCommandFrame BuildStartStopFrame(uint8_t code);

// Level 0 to 512 of a trigger percentage (truncated).
int TriggerLevel(double percent);
// Command 0B: slope 1 rising, 0 falling; source 0 to 2 for channels 1 to 3.
LoggerCommandFrame BuildTriggerFrame(double percent, int slope, int source);

// Command 04: sequence byte, then up to twenty 16-bit words low byte first, zero-filled to 40 bytes.
LoggerCommandFrame BuildLoadListPacket(uint8_t sequence, std::span<const uint16_t> words);
// Command 05, short form: the load list's version and entry count (their low bytes).
LoggerCommandFrame BuildAutoIdSelectFrame(int version, int count);

// The header record of the long form of command 05.
struct SensorSetUpdateRecord {
    std::array<uint8_t, 5> header{};
    uint8_t listByte = 0;
    std::vector<uint8_t> entries;  // at most kMaxSensorSetUpdateEntries
};
inline constexpr size_t kMaxSensorSetUpdateEntries = 36;
// Command 05, long form; nothing when the record has more entries than the frame holds.
std::optional<LoggerCommandFrame> BuildSensorSetUpdateFrame(const SensorSetUpdateRecord& record);

LoggerCommandFrame BuildAcknowledgeFrame();
LoggerCommandFrame BuildStatusRequestFrame();
// Command 0C: the recorded file to upload (1 to 9).
LoggerCommandFrame BuildUploadSetupFrame(int fileNumber);
LoggerCommandFrame BuildUploadDataFrame();
LoggerCommandFrame BuildCloseFrame();
