// Feeds the replay any uploaded words with any announced counts, channels and block sizes; every store stays inside its block array.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "acquisition/logger_replay.h"

namespace {

// Plays the program's side of the replay. It lends out ten equally long block arrays, two halves
// of five channels, passes uploaded words through unscaled, and counts handovers. The fuzz entry
// sizes the arrays from the input, runs the replay over them and then inspects every stored code.
class FuzzView : public ReplayBlockHost {
public:
    explicit FuzzView(size_t arrayLength) {
        for (auto& half : halves)
            for (auto& array : half) array.assign(arrayLength, 0);
    }
    int16_t ConvertUploadedValue(int, int raw, int) override { return static_cast<int16_t>(raw); }
    std::span<int16_t> BlockHalf(int half, int channel) override {
        if (half < 0 || half > 1 || channel < 1 || channel > 5) __builtin_trap();
        return halves[static_cast<size_t>(half)][static_cast<size_t>(channel - 1)];
    }
    // True for the first 99999 handovers, false from the next one on.
    bool HandOverBlock() override { return ++handed < 100000; }
    void Pause(int) override {}

    std::array<std::array<std::vector<int16_t>, 5>, 2> halves;
    int handed = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Eight bytes of layout, then the words.
    if (size < 8) return 0;
    ReplayLayout layout;
    for (size_t c = 0; c < 5; ++c) {
        layout.present[c] = (data[0] >> c & 1) != 0;
        layout.loggerCodes[c] = data[1] << 8 | static_cast<int>(c);
    }
    // The signed cast lets the input announce negative counts as well: byte 0xFF becomes -1.
    layout.channelsInRecording = static_cast<int8_t>(data[2]);
    uint16_t frame = 0;
    std::memcpy(&frame, data + 3, 2);
    layout.samplesPerFrame = static_cast<int16_t>(frame);
    layout.blockSamples = static_cast<int8_t>(data[5]);
    layout.everyWord = (data[6] & 1) != 0;
    // From 0 to 63 and independent of blockSamples, which can reach 127, so a block may be
    // announced larger than its array.
    const size_t arrayLength = data[7] % 64;
    // An odd last byte is dropped. The copy avoids reading words from a possibly unaligned
    // address.
    std::vector<uint16_t> words((size - 8) / 2);
    if (!words.empty()) std::memcpy(words.data(), data + 8, words.size() * 2);

    FuzzView view(arrayLength);
    std::atomic<int> half{0};
    std::atomic<bool> running{true};
    const ReplayOutcome outcome = ReplayUploadedWords(words, layout, half, running, view);
    if (outcome.wordsReplayed > static_cast<int64_t>(words.size())) __builtin_trap();
    if (half.load() != 0 && half.load() != 1) __builtin_trap();
    // The view turns word 0x8000 into -32768, so this check holds only if the replay never stores
    // that value as it came.
    for (const auto& h : view.halves)
        for (const auto& array : h)
            for (int16_t code : array)
                if (code < -32767) __builtin_trap();
    return 0;
}
