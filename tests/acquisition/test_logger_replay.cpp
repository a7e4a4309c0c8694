// The replay of an uploaded remote-log file: word decoding, block handover, cadence, Stop and hostile uploads.
#include <gtest/gtest.h>

#include <fstream>

#include "acquisition/logger_replay.h"
#include "support/temp_folder.h"

namespace {

// Follows uploaded logger words from the file to the view. Bytes are read as 16-bit words, each
// word is decoded into a channel and a value, analog readings are converted by the view, and the
// results fill one half of a double buffer while the view draws the other. When a block is full
// the halves swap, the view is called and the replay pauses. The fake view records each step, so
// the tests can check block contents, order and pauses, as well as passes that stop early.
TEST(UploadedWord, DecodingTable) {
    struct Case {
        uint16_t word;
        int channel;
        bool digital;
        int raw;
        int code;
    };
    const Case cases[] = {
        {0x1ABC, 1, false, 0xABC, 0}, {0x3001, 3, false, 0x001, 0},
        {0x4123, 0, false, 0x123, 0},  // bit 14 is not part of an analog channel: channel 0
        {0x9000, 4, true, 0, -30674},  // bit 13 clear: v = 4096
        {0xD000, 5, true, 0, -30674},  // bit 14 set: channel 5
        {0x9FFF, 4, true, 0, -25852},  // the largest 13-bit value
        {0xA800, 4, true, 0, -16204},  // bit 13 set: v = (0x0800 x 8) = 16384
        {0xE7FE, 5, true, 0, -16223},  // bit 13 set, bit 0 dropped: v = 16368
        {0xB000, 4, true, 0, -32767},  // v = -32768 goes below the range: clamped
        {0xC000, 5, true, 0, -32767},  // v = 0 gives -35497: clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.word);
        const UploadedWord decoded = DecodeUploadedWord(c.word);
        EXPECT_EQ(decoded.channel, c.channel);
        EXPECT_EQ(decoded.digital, c.digital);
        // Digital words fill in code and analog words fill in raw, so just the field that belongs
        // to the kind is compared.
        if (c.digital) {
            EXPECT_EQ(decoded.code, c.code);
        } else {
            EXPECT_EQ(decoded.raw, c.raw);
        }
    }
}

TEST(UploadedWord, LoggerCodesOfGroupsOneAndTwoLookUpTheCatalogue) {
    std::vector<int> slots(3900, 0);
    // The high byte of a logger code picks a group of 300 slots and the low byte the place in it:
    // 0x0107 leads to slot 307 and 0x0202 to slot 602.
    slots[300 + 7] = 41;
    slots[600 + 2] = 260;
    EXPECT_EQ(SensorIdByLoggerCode(0x0107, slots), 41);
    EXPECT_EQ(SensorIdByLoggerCode(0x0202, slots), 260);
    EXPECT_EQ(SensorIdByLoggerCode(0x0307, slots), 0);  // other groups have no catalogue slot
    // 0x02FF would be slot 855, past the 700 entries passed in, so the lookup must answer 0 and
    // not read beyond the span.
    EXPECT_EQ(SensorIdByLoggerCode(0x02FF, std::span<const int>(slots).first(700)), 0);
}

// The view's side of a replay: two halves of five block arrays, and what each handover saw.
class FakeReplayView : public ReplayBlockHost {
public:
    // The length can be made smaller than a block, which lets a test check that writes stop at the
    // end of an array.
    explicit FakeReplayView(size_t arrayLength = 10000) {
        for (auto& half : halves)
            for (auto& array : half) array.assign(arrayLength, 0);
    }
    int16_t ConvertUploadedValue(int loggerCode, int raw, int channel) override {
        conversions.push_back({loggerCode, raw, channel});
        // Moves mid-scale 2048 to 0, so a stored sample shows directly how far its reading lies
        // above the middle.
        return static_cast<int16_t>(raw - 2048);
    }
    std::span<int16_t> BlockHalf(int half, int channel) override {
        // Channels count from 1 and the arrays from 0.
        return halves[static_cast<size_t>(half)][static_cast<size_t>(channel - 1)];
    }
    bool HandOverBlock() override {
        // The view draws the half the replay is not filling.
        const int drawn = 1 - loggerHalf.load();
        // Copied, because the replay writes into the same half again two blocks later.
        handed.push_back(halves[static_cast<size_t>(drawn)]);
        drawnHalves.push_back(drawn);
        if (onHandOver) onHandOver(static_cast<int>(handed.size()));
        // False tells the replay that the view is gone and the pass must end.
        return viewAnswers;
    }
    void Pause(int milliseconds) override { pauses.push_back(milliseconds); }

    std::array<std::array<std::vector<int16_t>, 5>, 2> halves;
    // Shared by reference with the replay, which switches it between 0 and 1; the view reads it to
    // find the half it may draw.
    std::atomic<int> loggerHalf{0};
    // Cleared from inside a handover to act as the Stop button; the replay looks at it before each
    // word.
    std::atomic<bool> importRunning{true};
    std::vector<std::array<int, 3>> conversions;
    std::vector<std::array<std::vector<int16_t>, 5>> handed;
    std::vector<int> drawnHalves;
    std::vector<int> pauses;
    std::function<void(int)> onHandOver;
    bool viewAnswers = true;

    ReplayOutcome Replay(const std::vector<uint16_t>& words, const ReplayLayout& layout) {
        return ReplayUploadedWords(words, layout, loggerHalf, importRunning, *this);
    }
};

ReplayLayout TwoChannels(int blockSamples, int64_t samplesPerFrame) {
    ReplayLayout layout;
    layout.present = {true, true, false, false, false};
    // A different code for each channel, so a mix-up between them would show in the recorded
    // conversions.
    layout.loggerCodes = {0x0105, 0x0203, 0, 0, 0};
    layout.channelsInRecording = 2;
    layout.samplesPerFrame = samplesPerFrame;
    layout.blockSamples = blockSamples;
    return layout;
}

// Alternating words of channels 1 and 2 whose readings count up from 2048 + start.
std::vector<uint16_t> Interleaved(int pairs, int start = 0) {
    std::vector<uint16_t> words;
    for (int i = 0; i < pairs; ++i) {
        // Bits 12 and 13 hold the channel and the low 12 bits the reading. start + i must stay
        // below 2048, or the sum would spill into the channel bits.
        words.push_back(static_cast<uint16_t>(0x1000 | (2048 + start + i)));
        words.push_back(static_cast<uint16_t>(0x2000 | (2048 + start + i)));
    }
    return words;
}

TEST(Replay, TwoChannelsOfBlockSize100AreHandedOverEvery200WordsInAlternateHalves) {
    FakeReplayView view;
    // Two channels of 100 samples make 200 words a block, so 1000 words give 5 blocks.
    const ReplayOutcome outcome = view.Replay(Interleaved(500), TwoChannels(100, 500));
    EXPECT_EQ(outcome.wordsReplayed, 1000);
    EXPECT_EQ(outcome.blocksHandedOver, 5);
    EXPECT_FALSE(outcome.Incomplete());
    ASSERT_EQ(view.handed.size(), 5u);
    EXPECT_EQ(view.drawnHalves, (std::vector<int>{0, 1, 0, 1, 0}));
    for (size_t block = 0; block < 5; ++block) {
        for (int i : {0, 99}) {
            // The readings count up without a break, so block 3 must begin at 300 and end at 399;
            // a lost or doubled sample at a swap would shift everything after it.
            const int expected = static_cast<int>(block) * 100 + i;
            EXPECT_EQ(view.handed[block][0][static_cast<size_t>(i)], expected);
            EXPECT_EQ(view.handed[block][1][static_cast<size_t>(i)], expected);
        }
    }
    // Each channel's reading is converted with its own logger code.
    EXPECT_EQ(view.conversions.front(), (std::array<int, 3>{0x0105, 2048, 1}));
    EXPECT_EQ(view.conversions[1], (std::array<int, 3>{0x0203, 2048, 2}));
    EXPECT_EQ(view.pauses, std::vector<int>(5, 200));
}

TEST(Replay, AtOneHertzEveryWordIsABlockFollowedByASecondsPause) {
    FakeReplayView view;
    ReplayLayout layout = TwoChannels(1, 3);
    // Each word is handed over by itself, so the 6 words of 3 pairs give 6 blocks, and the two
    // channels' samples arrive in separate handovers.
    layout.everyWord = true;
    layout.pauseMs = 1000;
    const ReplayOutcome outcome = view.Replay(Interleaved(3), layout);
    EXPECT_EQ(outcome.blocksHandedOver, 6);
    EXPECT_EQ(view.pauses, std::vector<int>(6, 1000));
    EXPECT_EQ(view.handed[0][0][0], 0);
    EXPECT_EQ(view.handed[1][1][0], 0);
    EXPECT_EQ(view.handed[2][0][0], 1);
}

TEST(Replay, StopEndsThePassAtTheNextWord) {
    FakeReplayView view;
    view.onHandOver = [&](int blocks) {
        if (blocks == 2) view.importRunning = false;
    };
    const ReplayOutcome outcome = view.Replay(Interleaved(500), TwoChannels(100, 500));
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.blocksHandedOver, 2);
    // Two blocks of 200 words went through before the flag was seen, and no word of the third was
    // taken.
    EXPECT_EQ(outcome.wordsReplayed, 400);
}

TEST(Replay, AShortUploadEndsAtItsLastWordAndSaysItIsIncomplete) {
    FakeReplayView view;
    const ReplayOutcome outcome = view.Replay(Interleaved(250), TwoChannels(100, 1000));
    EXPECT_TRUE(outcome.Incomplete());
    // 1000 samples for each of 2 channels were announced, but the file holds 500 words. Two full
    // blocks use 400 of them and the other 100 are replayed without filling a third.
    EXPECT_EQ(outcome.wordsAnnounced, 2000);
    EXPECT_EQ(outcome.wordsAvailable, 500);
    EXPECT_EQ(outcome.wordsReplayed, 500);
    EXPECT_EQ(outcome.blocksHandedOver, 2);  // the half-filled third block is not handed over
}

TEST(Replay, WordsOfNoChannelAndOfTooManySamplesAreCountedNotStored) {
    FakeReplayView view(4);  // arrays shorter than a block: no write may pass their end
    std::vector<uint16_t> words;
    for (int i = 0; i < 10; ++i) words.push_back(static_cast<uint16_t>(0x1000 | (2048 + i)));  // channel 1 only
    words.push_back(0x0800);                                                                   // analog channel 0
    words.push_back(0x3800);  // channel 3: not in the recording
    words.push_back(0xD000);  // channel 5: not in the recording
    ReplayLayout layout = TwoChannels(8, 100);
    const ReplayOutcome outcome = view.Replay(words, layout);
    // Skipped words still move the position on, and the untouched arrays of channels 3 and 5 below
    // show that nothing was stored for them.
    EXPECT_EQ(outcome.skippedNoChannel, 3);
    EXPECT_EQ(outcome.skippedPastBlock, 6);  // 4 fit the array; block size 8 is never reached by position
    EXPECT_EQ(outcome.blocksHandedOver, 0);
    EXPECT_EQ(view.halves[0][0], (std::vector<int16_t>{0, 1, 2, 3}));
    EXPECT_EQ(view.halves[0][2], std::vector<int16_t>(4, 0));
    EXPECT_EQ(view.halves[0][4], std::vector<int16_t>(4, 0));
}

TEST(Replay, DigitalWordsGoToChannelFourUnconverted) {
    FakeReplayView view;
    ReplayLayout layout;
    layout.present = {true, false, false, true, false};
    layout.channelsInRecording = 2;
    layout.samplesPerFrame = 1;
    layout.blockSamples = 1;
    // One sample for each of two channels makes a block of two words. The digital word is stored
    // as decoded; the analog one has reading 0 and becomes -2048, the single conversion made.
    view.Replay({0x9000, 0x1000}, layout);
    ASSERT_EQ(view.handed.size(), 1u);
    EXPECT_EQ(view.handed[0][3][0], -30674);
    EXPECT_EQ(view.handed[0][0][0], -2048);
    EXPECT_EQ(view.conversions.size(), 1u);
}

TEST(Replay, AViewThatGoesAwayEndsThePass) {
    FakeReplayView view;
    view.viewAnswers = false;
    const ReplayOutcome outcome = view.Replay(Interleaved(500), TwoChannels(100, 500));
    EXPECT_TRUE(outcome.abandoned);
    // The block counts as handed over even though the view refused it, and the pass ends before
    // the pause that would follow.
    EXPECT_EQ(outcome.blocksHandedOver, 1);
    EXPECT_TRUE(view.pauses.empty());
}

TEST(Replay, UploadFileWordsAreLittleEndianAndCappedAtTheAnnouncedCount) {
    testing_support::TempFolder folder;
    // The explicit length is needed because the data begins with a zero byte, where a plain C
    // string would end.
    const auto file = folder.Write("upload.raw", std::string("\x00\x90\xBC\x1A\x01\x30\x7F", 7));
    std::vector<uint16_t> words;
    ASSERT_TRUE(ReadUploadedWords(file, 100, words));
    EXPECT_EQ(words, (std::vector<uint16_t>{0x9000, 0x1ABC, 0x3001}));  // the odd last byte is no word
    ASSERT_TRUE(ReadUploadedWords(file, 2, words));
    EXPECT_EQ(words.size(), 2u);
    std::string error;
    // A missing file gives false and an error text that names the file.
    EXPECT_FALSE(ReadUploadedWords(folder.Path() / "missing.raw", 100, words, &error));
    EXPECT_NE(error.find("missing.raw"), std::string::npos);
}

}  // namespace
