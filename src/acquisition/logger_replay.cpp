// The replay of an uploaded remote-log file: its 16-bit words decoded and handed to the view block by block.
#include "acquisition/logger_replay.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

// Turns the words of an upload file back into blocks of samples for the view. ReadUploadedWords
// fills the vector that ReplayUploadedWords then walks in file order. DecodeUploadedWord finishes
// digital words itself through DigitalWordCode, while analog readings still need the host's
// conversion. Samples land in the half named by the shared loggerHalf, which is switched before
// each hand-over, and the host's answer decides whether the walk goes on.
UploadedWord DecodeUploadedWord(uint16_t word) {
    UploadedWord decoded;
    if ((word & 0x8000) == 0) {
        // For example 0x2ABC gives channel 2 and reading 0xABC, which is 2748.
        decoded.channel = word >> 12 & 3;
        decoded.raw = word & 0x0FFF;
        return decoded;
    }
    decoded.digital = true;
    decoded.channel = 4 + (word >> 14 & 1);
    decoded.code = DigitalWordCode(word);
    return decoded;
}

int16_t DigitalWordCode(uint16_t word) {
    // Multiplying by 8 and keeping 16 bits pushes bits 13 to 15 out and makes bit 12 the sign:
    // 0xBFFF becomes 0xFFF0, so v is -16.
    const int v =
        (word & 0x2000) != 0 ? static_cast<int16_t>(static_cast<uint16_t>((word & 0xFFFE) * 8)) : word & 0x1FFF;
    // One step of v is worth about 1.1776. The 13-bit maximum 8191 gives -25852, and v = 0 gives
    // -35497, which the clamp raises to -32767.
    const double value = std::trunc(v * 0.0001725 * 65534 / 9.6 - 35497.583333333336);
    return static_cast<int16_t>(std::clamp(value, -32767.0, 32767.0));
}

int SensorIdByLoggerCode(int loggerCode, std::span<const int> sensorCodeBySlot) {
    const int group = loggerCode >> 8 & 0xFF;
    const int index = loggerCode & 0xFF;
    if (group != 1 && group != 2) return 0;
    // An index is at most 255, so the two groups cannot overlap: group 1 ends at slot 555 and
    // group 2 starts at 600.
    const size_t slot = static_cast<size_t>(group * 300 + index);
    return slot < sensorCodeBySlot.size() ? sensorCodeBySlot[slot] : 0;
}

ReplayOutcome ReplayUploadedWords(std::span<const uint16_t> words, const ReplayLayout& layout,
                                  std::atomic<int>& loggerHalf, const std::atomic<bool>& importRunning,
                                  ReplayBlockHost& host) {
    ReplayOutcome outcome;
    outcome.wordsAnnounced = std::max<int64_t>(0, layout.samplesPerFrame) * std::max(0, layout.channelsInRecording);
    outcome.wordsAvailable = static_cast<int64_t>(words.size());
    const int64_t pass = std::min(outcome.wordsAnnounced, outcome.wordsAvailable);
    const int blockSamples = std::max(1, layout.blockSamples);
    // Counts the words of all channels together, so 3 channels with 200 samples each make a block
    // of 600 words. Zero or negative channel counts make the announced total 0, and the loop below
    // does not run.
    const int64_t wordsPerBlock =
        layout.everyWord ? 1 : static_cast<int64_t>(layout.channelsInRecording) * blockSamples;

    std::array<int, 5> positions{};
    int64_t wordsInBlock = 0;
    for (int64_t i = 0; i < pass; ++i) {
        if (!importRunning.load(std::memory_order_acquire)) {
            outcome.stopped = true;
            break;
        }
        ++outcome.wordsReplayed;
        const UploadedWord word = DecodeUploadedWord(words[static_cast<size_t>(i)]);
        // For channel 0 this wraps to a huge index, so the test for channel >= 1 must stay ahead
        // of every use of c.
        const size_t c = static_cast<size_t>(word.channel - 1);
        // A word of no channel, or of one the recording does not hold, would land in a channel without
        // its sensor: it is counted, not stored.
        const bool known = word.channel >= 1 && layout.present[c];
        if (!known) {
            ++outcome.skippedNoChannel;
        } else {
            const int half = loggerHalf.load(std::memory_order_relaxed);
            const std::span<int16_t> block = host.BlockHalf(half, word.channel);
            const int position = positions[c];
            if (position < blockSamples && static_cast<size_t>(position) < block.size()) {
                int16_t code = word.code;
                if (!word.digital) {
                    code = host.ConvertUploadedValue(layout.loggerCodes[c], word.raw, word.channel);
                }
                block[static_cast<size_t>(position)] = std::max<int16_t>(code, -32767);
            } else {
                ++outcome.skippedPastBlock;
            }
            // Also advances for a word that found no room, so the channel's further words are
            // skipped too until the next block starts.
            ++positions[c];
        }
        // Skipped words count as well, which keeps block boundaries tied to the position in the
        // file.
        if (++wordsInBlock < wordsPerBlock) continue;
        wordsInBlock = 0;
        positions.fill(0);
        // The release order makes the samples stored above visible to a thread that reads the new
        // half with acquire.
        loggerHalf.store(1 - loggerHalf.load(std::memory_order_relaxed), std::memory_order_release);
        ++outcome.blocksHandedOver;
        if (!host.HandOverBlock()) {
            outcome.abandoned = true;
            break;
        }
        host.Pause(layout.pauseMs);
    }
    return outcome;
}

bool ReadUploadedWords(const std::filesystem::path& file, int64_t maxWords, std::vector<uint16_t>& words,
                       std::string* error) {
    words.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = file.string() + ": " + std::strerror(errno);
        return false;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    const int64_t available = ec ? 0 : static_cast<int64_t>(size / 2);
    const int64_t count = std::clamp<int64_t>(available, 0, std::max<int64_t>(0, maxWords));
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * 2);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The read may deliver fewer bytes than the size promised; words is sized by what arrived.
    const size_t got = static_cast<size_t>(in.gcount()) / 2;
    words.resize(got);
    for (size_t i = 0; i < got; ++i) words[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return true;
}
