// The KSL logger's recorded-data file: its layout, and a reader that checks the whole file before anything is used.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

inline const std::string kKslMagicError = "QZRTFJ header error";
inline const std::string kKslTagError = "data header error";

// The durations (s) whose position is the time-base index of a recording, and the time per division of
// each index.
inline constexpr std::array<int, 19> kKslDurations = {
    1, 2, 5, 10, 30, 60, 120, 300, 600, 1200, 1800, 3600, 7200, 18000, 36000, 86400, 172800, 432000, 864000};
inline constexpr std::array<int, 19> kKslTimePerDivision = {
    1000, 2000, 5000, 10, 30, 60, 120, 300, 600, 1200, 1800, 3600, 7200, 18000, 36000, 1440, 2880, 7200, 14400};

// One channel record: channel index 0 to 3 (channels 1 to 4) and the catalogue's sensor code.
struct KslChannelRecord {
    int channelIndex = 0;
    int sensorCode = 0;
};

struct KslRecording {
    std::string magic;          // "QZRTFJ" or "QZRTF2"
    int32_t configuration = 0;  // N: the channel configuration code
    int displayMode = 2;
    std::vector<KslChannelRecord> records;
    std::array<bool, 4> present{};  // channels 1 to 4
    std::array<int, 4> sensor{};    // their sensor codes (the last record of a channel counts)
    int32_t rate = 0;               // samples per second
    int32_t duration = 0;           // seconds
    int32_t storedSamples = 0;      // M: readings stored per channel
    // The M raw readings of each present channel; readings the file lacks are 0.
    std::array<std::vector<int16_t>, 4> readings;
    std::array<int64_t, 4> readingsInFile{};  // how many of each channel's readings the file held
    int64_t missingReadings = 0;              // readings of all channels the file ends without
    int64_t TotalSamples() const { return static_cast<int64_t>(rate) * duration; }
    // The duration the document shows it in: the table's duration that equals it, else the next longer one,
    // so that the whole recording is on the screen once.
    int32_t ShownDuration() const;
    int64_t ShownSamples() const { return static_cast<int64_t>(rate) * ShownDuration(); }
};

// The records and display mode of a configuration code, by the format's table. firstChannel is the
// channel index of the first record (N = 0 shows that channel alone).
int KslRecordCount(int32_t configuration);
int KslDisplayMode(int32_t configuration, int firstChannel);
// The time-base index of a duration: that of the table's duration equal to it, else of the next longer one;
// -1 when it is longer than the table's longest.
int KslDurationIndex(int32_t durationSeconds);

struct KslReadResult {
    std::optional<KslRecording> recording;  // set only when the whole file was read and checked
    std::string error;                      // the message when not
};

// Limits of the checks: sensor codes below sensorCodeCount, and per channel at most maxChannelBytes
// (rate x shown duration samples of 2 bytes).
struct KslLimits {
    int sensorCodeCount = 3900;
    int64_t maxChannelBytes = int64_t{64} << 20;
};

// Reads and checks a file's bytes: the magic and tag as exactly 6 and 4 bytes (no line end is taken
// with them), every field named in the message that refuses it. A file that ends within its readings
// still reads: the rest are 0 and missingReadings says how many.
KslReadResult ReadKslBytes(std::span<const uint8_t> bytes, const KslLimits& limits = {});
// The same for a file; a file that cannot be read is refused with the reason.
KslReadResult ReadKslFile(const std::filesystem::path& path, const KslLimits& limits = {});
