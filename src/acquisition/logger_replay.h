// The replay of an uploaded remote-log file: its 16-bit words decoded and handed to the view block by block.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// One word of the upload file, decoded. Analog words (bit 15 clear) carry the channel in bits 12-13
// and a 12-bit reading; digital words (bit 15 set) carry channel 4 or 5 in bit 14 and their value in
// bits 0-12 (bit 13 chooses the form).
struct UploadedWord {
    int channel = 0;  // 0 to 3 analog (0 is no channel), 4 or 5 digital
    bool digital = false;
    int raw = 0;       // analog: the 12-bit reading
    int16_t code = 0;  // digital: the sample code
};

UploadedWord DecodeUploadedWord(uint16_t word);
// The sample code of a digital word: v x 0.0001725 x 65534 / 9.6 - 35497.583333333336, truncated toward
// zero, never below -32767; v is the 13-bit value, or with bit 13 set the signed 16 bits of
// (word AND 0xFFFE) x 8.
int16_t DigitalWordCode(uint16_t word);

// The catalogue's sensor code of a logger sensor code (group in the high byte, index in the low byte):
// groups 1 and 2 look the slot up in the table of group x 300 + index, other groups give 0.
int SensorIdByLoggerCode(int loggerCode, std::span<const int> sensorCodeBySlot);

// What the recording and the view's block size say about the replay.
struct ReplayLayout {
    std::array<bool, 5> present{};     // channels 1 to 5 the recording holds
    std::array<int, 5> loggerCodes{};  // their logger sensor codes
    int channelsInRecording = 0;
    int64_t samplesPerFrame = 0;  // per channel, as the information reply announced
    int blockSamples = 1;         // samples per channel in one block (g_BoxBlockSamples)
    bool everyWord = false;       // at 1 Hz every word is a block of its own
    int pauseMs = 200;            // between blocks; 1000 at 1 Hz
};

// How a replay went.
struct ReplayOutcome {
    int64_t wordsAnnounced = 0;  // samples per frame x channels in the recording
    int64_t wordsAvailable = 0;  // words the file holds
    int64_t wordsReplayed = 0;
    int64_t skippedNoChannel = 0;  // analog channel 0, or a channel the recording does not hold
    int64_t skippedPastBlock = 0;  // more words of one channel than a block has room for
    int blocksHandedOver = 0;
    bool stopped = false;    // the import flag was cleared (the "Stop" button)
    bool abandoned = false;  // the view went away
    // The file ended before the announced words.
    bool Incomplete() const { return wordsAvailable < wordsAnnounced; }
};

// What the replay walk asks of the view.
class ReplayBlockHost {
public:
    virtual ~ReplayBlockHost() = default;
    // CFormTest::ConvertUploadedValue: the sample code of a 12-bit reading of a logger sensor code.
    virtual int16_t ConvertUploadedValue(int loggerCode, int raw, int channel) = 0;
    // The block array of a half (0 or 1) and a channel (1 to 5).
    virtual std::span<int16_t> BlockHalf(int half, int channel) = 0;
    // Sends the block-ready message (WM_USER+1) and waits until the view has handled the completed half;
    // false when the view will not answer any more.
    virtual bool HandOverBlock() = 0;
    // Waits between blocks; may return early when the replay is stopped or the view goes.
    virtual void Pause(int milliseconds) = 0;
};

// The replay's pass over the uploaded words. The half being filled is loggerHalf (the one of the link's
// hand-over): a completed block switches it before the view is told, so the view draws the other half.
// The pass ends at the file's end, at the announced count, or at the next word once importRunning is
// cleared.
ReplayOutcome ReplayUploadedWords(std::span<const uint16_t> words, const ReplayLayout& layout,
                                  std::atomic<int>& loggerHalf, const std::atomic<bool>& importRunning,
                                  ReplayBlockHost& host);

// The words of the upload file, little-endian; at most maxWords. False (and no words) when it cannot
// be read; a trailing odd byte is not a word.
bool ReadUploadedWords(const std::filesystem::path& file, int64_t maxWords, std::vector<uint16_t>& words,
                       std::string* error = nullptr);
