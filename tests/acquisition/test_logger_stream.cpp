// The channel-data decoder of every data mode, the sample store with its block halves, and the logger buffers.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>

#include "state/acquisition_state.h"
#include "state/channel_calibration_state.h"
#include "state/logger_control_state.h"
#include "state/sensor_catalogue.h"
#include "support/simulated_logger.h"
#include "test_logger_stream_host.h"

namespace {

using namespace logger_stream_testing;
using testing_support::LogicBytes;

// A complete second reply appended after channel data. It is recognised only if the decoder
// consumed exactly its own payload and trailer, so it detects a reply that ended too early or too
// late.
const Bytes kUploadReady = {0xAA, 0x01, 0x08, 0x55};

// --- Decoder ---

struct DecoderCase {
    const char* name;
    int variant;
    int mode;
    // A 0 marks an unused slot. The order matters, since the decoder deals the bits out to the
    // slots in turn.
    std::array<int, 4> logicChannels;
    int mixedAnalogChannel;
    std::vector<int> enabled;  // channels the information reply enabled
    // Multiplied by the number of enabled channels, this gives the words in a stream frame: 2
    // samples of 2 channels are 4 words, or 8 bytes. It is 0 in the cases whose reply ends on a
    // fixed length instead.
    int samplesPerFrame;
    Bytes reply;
    // Just a prefix for the long replies, where the zero padding would add thousands of entries;
    // the total count covers the rest.
    ChannelValues expectedStart;  // the first samples stored, in order
    // In mode 1 each of the 512 bytes gives 8 samples, 4096 in all. In mode 3 each pair of bytes
    // gives 15, so FF 00 yields eight samples of 4095 and seven of 0, and one bit of the pair is
    // not stored.
    size_t expectedCount;         // samples stored in all
};

std::vector<DecoderCase> DecoderCases() {
    // Pads the given bytes with zeros to 512, the payload length at which a logic reply ends. Bits
    // are read from the top: A0 is 1010 0000, hence 4095, 0, 4095 and then zeros.
    const auto logic = [](std::initializer_list<uint8_t> bytes) { return LogicBytes(std::vector<uint8_t>(bytes)); };
    return {
        {"mode 1, channel 3 the only logic channel; 512 bytes end the reply whatever L says",
         5,
         1,
         {3, 0, 0, 0},
         0,
         {3},
         0,
         ChannelReply(5, logic({0xA0})),
         {{3, 4095}, {3, 0}, {3, 4095}, {3, 0}, {3, 0}, {3, 0}, {3, 0}, {3, 0}, {3, 0}},
         512 * 8},
        {"mode 2 alternates the first and second logic channel",
         5,
         2,
         {2, 4, 0, 0},
         0,
         {2, 4},
         0,
         ChannelReply(5, logic({0x90})),
         {{2, 4095}, {4, 0}, {2, 0}, {4, 4095}, {2, 0}, {4, 0}, {2, 0}, {4, 0}},
         512 * 8},
        {"mode 3 with logic channels 1, 2, 4: the pair FF 00",
         5,
         3,
         {1, 2, 4, 0},
         0,
         {1, 2, 4},
         0,
         ChannelReply(5, Bytes(LogicBytes(std::vector<uint8_t>{0xFF, 0x00}, 1024))),
         {{1, 4095},
          {2, 4095},
          {4, 4095},
          {1, 4095},
          {2, 4095},
          {4, 4095},
          {1, 4095},
          {2, 4095},
          {4, 0},
          {1, 0},
          {2, 0},
          {4, 0},
          {1, 0},
          {2, 0},
          {4, 0}},
         512 * 15},
        {"mode 4 takes four logic channels in turn",
         5,
         4,
         {1, 2, 3, 4},
         0,
         {1, 2, 3, 4},
         0,
         ChannelReply(5, logic({0xC3})),
         {{1, 4095}, {2, 4095}, {3, 0}, {4, 0}, {1, 0}, {2, 0}, {3, 4095}, {4, 4095}},
         512 * 8},
        {"mode 5: the analog sample, then logic channels 3, 2, 1 where they exist",
         5,
         5,
         {1, 3, 0, 0},
         2,
         {1, 2, 3},
         1,
         StreamFrame({0xE3, 0x45, 0x40, 0x07, 0x00, 0x08}),
         {{2, 0x345}, {3, 4095}, {1, 4095}, {2, 0x007}, {3, 4095}, {1, 0}, {2, 0x008}, {3, 0}, {1, 0}},
         9},
        {"mode 0 rotates over the enabled channels 1 and 3",
         5,
         0,
         {0, 0, 0, 0},
         0,
         {1, 3},
         2,
         StreamFrame({0x01, 0x01, 0x01, 0x02, 0x01, 0x03, 0x01, 0x04}),
         {{1, 0x101}, {3, 0x102}, {1, 0x103}, {3, 0x104}},
         4},
        {"mode 6 words are skipped and counted, so the reply ends",
         5,
         6,
         {1, 0, 0, 0},
         1,
         {1, 2},
         2,
         StreamFrame(Bytes(8, 0xAA)),
         {},
         0},
        {"mode 7 likewise", 5, 7, {1, 2, 0, 0}, 1, {1, 2, 3}, 1, StreamFrame(Bytes(6, 0x55)), {}, 0},
        {"variant 4: channel 2 on the odd bits, channel 1 on the even bits; 400 samples end the reply",
         4,
         0,
         {0, 0, 0, 0},
         0,
         {1, 2},
         0,
         ChannelReply(9,
                      [] {
                          // 50 bytes of 8 bits make the 400 samples that end this reply. A5 is
                          // 1010 0101, and its bits go to channels 2 and 1 alternately from the
                          // top, so channel 2 gets 1, 1, 0, 0 and channel 1 gets 0, 0, 1, 1.
                          Bytes b(50, 0);
                          b[0] = 0xA5;
                          return b;
                      }()),
         {{2, 4095}, {1, 0}, {2, 4095}, {1, 0}, {2, 0}, {1, 4095}, {2, 0}, {1, 4095}, {2, 0}},
         400},
        {"other variants: 2-byte samples carry their own channel",
         1,
         0,
         {0, 0, 0, 0},
         0,
         {1, 3},
         2,
         StreamFrame({0x31, 0x23, 0x10, 0x05, 0x3F, 0xFF, 0x10, 0x00}),
         {{3, 0x123}, {1, 0x005}, {3, 0xFFF}, {1, 0}},
         4},
    };
}

TEST(LoggerStreamDecoder, EachDataModeStoresItsSamplesAndEndsItsReply) {
    for (const DecoderCase& c : DecoderCases()) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each case keeps the channel rotation and the parser state of one data
        // mode out of the next.
        StreamRig rig;
        LoggerStreamSwitches& s = rig.switches;
        s.loggerVariant = c.variant;
        s.dataMode = c.mode;
        for (size_t k = 0; k < 4; ++k) s.logicChannels[k] = c.logicChannels[k];
        s.mixedAnalogChannel = c.mixedAnalogChannel;
        s.loggingRuns = true;
        rig.EnableChannels(c.enabled);
        rig.link.m_LinkState.m_SamplesPerFrame = c.samplesPerFrame;

        Bytes bytes = c.reply;
        // Both replies go in with a single Feed, so the parser has to leave the channel data and
        // pick up the next start byte in the middle of a buffer.
        bytes.insert(bytes.end(), kUploadReady.begin(), kUploadReady.end());
        rig.parser.Feed(bytes);

        // This must stop the test when too few samples came, because the range built below would
        // otherwise run past the end of the vector.
        ASSERT_GE(rig.host.converted.size(), c.expectedStart.size());
        EXPECT_EQ(ChannelValues(rig.host.converted.begin(),
                                rig.host.converted.begin() + static_cast<std::ptrdiff_t>(c.expectedStart.size())),
                  c.expectedStart);
        EXPECT_EQ(rig.host.converted.size(), c.expectedCount);
        // The trailer was found where it belongs and the next reply was parsed.
        EXPECT_FALSE(rig.link.m_LinkState.m_TransferError);
        EXPECT_TRUE(rig.link.m_LinkState.m_UploadReady);
        EXPECT_EQ(rig.link.m_LinkState.m_ParserState, kWaitStart);
    }
}

TEST(LoggerStreamDecoder, AReplySplitAtEveryOffsetDecodesAsOneRead) {
    const Bytes reply = StreamFrame({0xE3, 0x45, 0x40, 0x07, 0x00, 0x08});
    ChannelValues whole;
    // Both ends are included, so the first and last rounds also feed an empty span, which must
    // change nothing.
    for (size_t split = 0; split <= reply.size(); ++split) {
        StreamRig rig;
        rig.switches.dataMode = 5;
        rig.switches.logicChannels[0] = 1;
        rig.switches.mixedAnalogChannel = 2;
        rig.switches.loggingRuns = true;
        rig.EnableChannels({1, 2, 3});
        rig.link.m_LinkState.m_SamplesPerFrame = 1;
        rig.parser.Feed({reply.data(), split});
        rig.parser.Feed({reply.data() + split, reply.size() - split});
        // The first round feeds an empty piece and then the whole reply, which makes it the
        // reference for every later split.
        if (split == 0) whole = rig.host.converted;
        EXPECT_EQ(rig.host.converted, whole) << split;
        EXPECT_EQ(rig.link.m_LinkState.m_ParserState, kWaitStart) << split;
    }
    // Three words give the analog sample and one logic sample each. The check also keeps the
    // comparisons above from passing on empty results.
    EXPECT_EQ(whole.size(), 6u);
}

TEST(LoggerStreamDecoder, ANewRunRestartsTheRotationAtTheFirstEnabledChannel) {
    StreamRig rig;
    rig.switches.loggingRuns = true;
    rig.EnableChannels({1, 3});
    rig.link.m_LinkState.m_SamplesPerFrame = 1;
    rig.parser.Feed(ChannelReply(2, {0x00, 0x01, 0x00, 0x02, 0x00, 0x03}));  // L + 1 = 3 samples: 1, 3, 1
    // The first reply ended on channel 1, so the rotation would go on with channel 3. The changed
    // run count sends it back to the first enabled channel, and value 4 lands on channel 1.
    rig.host.runCount = 1;
    rig.parser.Feed(ChannelReply(1, {0x00, 0x04, 0x00, 0x05}));  // 2 samples
    EXPECT_EQ(rig.host.converted, (ChannelValues{{1, 1}, {3, 2}, {1, 3}, {1, 4}, {3, 5}}));
}

TEST(LoggerStreamDecoder, ChannelFourIsTakenWhenTheInternalSensorIsOnOtherwiseNoChannelDropsTheSample) {
    StreamRig rig;
    rig.switches.loggingRuns = true;
    rig.link.m_LinkState.m_SamplesPerFrame = 2;
    // No channel is enabled in this rig, so the count is set by hand to give the frame its length
    // of 2 x 1 words. The decoder must count both words even though it has no channel to store
    // them on.
    rig.link.m_LinkState.m_ActiveChannelCount = 1;
    rig.parser.Feed(StreamFrame({0x00, 0x01, 0x00, 0x02}));
    EXPECT_TRUE(rig.host.converted.empty());
    EXPECT_EQ(rig.link.m_LinkState.m_ParserState, kWaitStart);

    // With the sensor on, channel 4 takes every word of the frame, although still no channel is
    // enabled.
    rig.link.m_LinkState.m_InternalTemperatureOn = true;
    rig.parser.Feed(StreamFrame({0x00, 0x03, 0x00, 0x04}));
    EXPECT_EQ(rig.host.converted, (ChannelValues{{4, 3}, {4, 4}}));
}

TEST(LoggerStreamDecoder, OtherVariantsStoreNothingOnceTheStreamHasEndedButStillEndTheReply) {
    StreamRig rig;
    rig.switches.loggerVariant = 1;
    rig.switches.loggingRuns = true;
    rig.EnableChannels({1});
    rig.link.m_LinkState.m_SamplesPerFrame = 2;
    rig.link.m_LinkState.m_StreamEnded = true;
    Bytes bytes = StreamFrame({0x10, 0x01, 0x10, 0x02});
    bytes.insert(bytes.end(), kUploadReady.begin(), kUploadReady.end());
    rig.parser.Feed(bytes);
    EXPECT_TRUE(rig.host.converted.empty());
    // Both words were counted although neither was stored. That count is what ends the frame and
    // lets the ready reply behind it be parsed.
    EXPECT_EQ(rig.stream.SampleCounter(), 2);
    EXPECT_TRUE(rig.link.m_LinkState.m_UploadReady);
}

// --- Sample store ---

// Three channels at 10 Hz, ten-fold oversampled: a block of 10 displayed samples per channel.
TEST(LoggerStreamStore, OversampledBlockCompletesAfterAllItsSamplesAndAveragesEachTenWithTruncation) {
    StreamRig rig;
    rig.Logging(3, 10, 1, 10);
    rig.switches.slowRateOversampling = 10;
    for (int c = 0; c < 3; ++c) rig.switches.channelEnabled[static_cast<size_t>(c)] = true;
    // Three channels x 10 displayed samples x 10 raw samples for each displayed one.
    ASSERT_EQ(rig.stream.BlockLength(), 300);

    const auto value = [](int channel, int i) { return 100 * channel + 7 * i + 5; };
    for (int i = 0; i < 100; ++i) {
        for (int channel = 1; channel <= 3; ++channel) {
            // The block must complete on the very last of its 300 samples, so nothing may have
            // been posted just before it.
            if (i == 99 && channel == 3) {
                EXPECT_EQ(rig.host.posts, 0);
            }
            rig.Store(channel, value(channel, i));
        }
    }
    EXPECT_EQ(rig.host.posts, 1);
    // The writer has moved on to half 1, which leaves the finished block in half 0.
    EXPECT_EQ(rig.handover.loggerHalf.load(), 1);
    for (int channel = 1; channel <= 3; ++channel) {
        std::vector<int16_t> expected;
        for (int out = 0; out < 10; ++out) {
            int sum = 0;
            // Each raw sample is divided before it is added, so every one loses its fraction. The
            // first ten of channel 1, 105 to 168, sum to 132 this way, while their plain mean is
            // 136.5.
            for (int k = 0; k < 10; ++k) sum += value(channel, out * 10 + k) / 10;
            expected.push_back(static_cast<int16_t>(sum));
        }
        EXPECT_EQ(rig.Half(0, channel, 10), expected) << channel;
    }
}

TEST(LoggerStreamStore, SlowSensorAtAFastRateBecomesTenRampsBetweenSegmentMedians) {
    StreamRig rig;
    rig.Logging(1, 1000);
    rig.switches.channelCategory[0] = 6;
    rig.switches.channelEnabled[0] = true;

    // Segment k holds 100 samples of 100 x (k + 1), with one wild sample the median ignores.
    for (int i = 0; i < 1000; ++i) rig.Store(1, i % 100 == 50 ? 4000 : 100 * (i / 100 + 1));
    ASSERT_EQ(rig.host.posts, 1);
    const std::vector<int16_t> half = rig.Half(0, 1, 1000);
    EXPECT_EQ(half[0], 1);  // 0 + (100 - 0) x 1 / 100
    EXPECT_EQ(half[49], 50);
    EXPECT_EQ(half[99], 100);
    EXPECT_EQ(half[100], 101);  // 100 + (200 - 100) x 1 / 100
    EXPECT_EQ(half[999], 1000);
    // The last segment's median outlives the block, because the next block's first ramp starts
    // from it.
    EXPECT_DOUBLE_EQ(rig.stream.SlowSensorPrevMedian(1), 1000.0);

    // The next block starts its first ramp from the last median.
    rig.handover.drawnHalf = 1;
    // Half 0 was marked as drawn just before, so the handover at the end of this block finds the
    // view ready and does not wait.
    for (int i = 0; i < 1000; ++i) rig.Store(1, 500);
    ASSERT_EQ(rig.host.posts, 2);
    const std::vector<int16_t> second = rig.Half(1, 1, 200);
    EXPECT_EQ(second[0], 995);  // 1000 + (500 - 1000) x 1 / 100
    EXPECT_EQ(second[99], 500);
    // The second segment's median equals the first one's, so its ramp is flat.
    EXPECT_EQ(second[199], 500);
}

TEST(LoggerStreamStore, CategorySixteenAtRateIndexTwoKeepsTenSegmentMediansAtTheStart) {
    StreamRig rig;
    rig.Logging(1, 10, 2, 50);  // x 20: 200 samples, segments of 20, sub-means of 4
    rig.switches.channelCategory[1] = 16;
    rig.switches.channelEnabled[0] = true;
    ASSERT_EQ(rig.stream.BlockLength(), 200);
    for (int i = 0; i < 200; ++i) rig.Store(1, i);
    ASSERT_EQ(rig.host.posts, 1);
    // Segment k's sub-means are 20k + 1.5, 5.5, 9.5, 13.5, 17.5: the median 20k + 9.5 truncates to 20k + 9.
    const std::vector<int16_t> half = rig.Half(0, 1, 11);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(half[static_cast<size_t>(k)], 20 * k + 9) << k;
    // The medians replace the stored codes in place, so the slots after the tenth keep what was
    // stored on arrival: here sample 10 with its value of 10.
    EXPECT_EQ(half[10], 10);  // untouched
}

TEST(LoggerStreamStore, ASampleOfChannelZeroCountsTowardTheBlockButLandsNowhere) {
    StreamRig rig;
    rig.Logging(1, 3);
    // The block holds three samples and this one uses up a place, so the post comes after only two
    // samples of channel 1. The third slot of channel 1 keeps its 0.
    rig.Store(0, 0x777);
    rig.Store(1, 0x011);
    rig.Store(1, 0x022);
    EXPECT_EQ(rig.host.posts, 1);
    EXPECT_EQ(rig.host.converted, (ChannelValues{{1, 0x011}, {1, 0x022}}));
    EXPECT_EQ(rig.Half(0, 1, 3), (std::vector<int16_t>{0x011, 0x022, 0}));
}

TEST(LoggerStreamStore, ChannelsFourAndFiveComeFromTheSampleItself) {
    StreamRig rig;
    rig.switches.loggingRuns = true;
    rig.Store(4, 0x123);
    rig.Store(5, 0x456);
    rig.Store(7, 0x789);  // no such channel
    EXPECT_EQ(rig.host.converted, (ChannelValues{{4, 0x123}, {5, 0x456}}));
}

TEST(LoggerStreamStore, ADigitalChannelConvertsTheWhole16BitWord) {
    StreamRig rig;
    rig.switches.loggingRuns = true;
    // For the digital channel the third argument of Store becomes the top nibble above the 12-bit
    // value: 2 and 0x345 make 0x2345.
    rig.host.digitalChannel = 2;
    rig.Store(2, 0x345, 2);
    rig.Store(2, 0x345, 0);  // without the argument the test gives -1: the 12-bit value
    EXPECT_EQ(rig.host.converted, (ChannelValues{{2, 0x2345}, {2, 0x345}}));
}

TEST(LoggerStreamStore, TablesPublishedDuringABlockConvertTheSamplesAfterThem) {
    StreamRig rig;
    // The host now converts through the published tables, which this test needs in order to see a
    // publication take effect.
    rig.host.convertWithTables = true;
    rig.Logging(1, 10);
    rig.switches.channelSensor[0] = 100;
    auto sensors = std::make_unique<SensorCatalogue>();
    auto calibration = std::make_unique<ChannelCalibrationState>();
    AcquisitionState acquisition;
    calibration->channelCalibration[100].kind = 9;  // volts as they come
    sensors->sensorMin[100] = -10;
    sensors->sensorMax[100] = 10;
    acquisition.channelScale[0] = 1000;
    rig.handover.conversion.Publish(*sensors, *calibration, acquisition);
    // A copy of the tables as they stand now, so the codes expected for the early samples can
    // still be worked out after the settings change.
    const auto before = MakeConversionTables(*sensors, *calibration, acquisition);
    for (int i = 0; i < 4; ++i) rig.Store(1, 2048);

    // The range narrows below the reading and the scale doubles, as the preference dialog's OK does.
    sensors->sensorMax[100] = 2;
    acquisition.channelScale[0] = 2000;
    acquisition.channelOffset[0] = -100;
    rig.handover.conversion.Publish(*sensors, *calibration, acquisition);
    const auto after = MakeConversionTables(*sensors, *calibration, acquisition);
    // The block is 10 samples long, so after 4 + 4 it is still open and both publications fall
    // within one block.
    for (int i = 0; i < 4; ++i) rig.Store(1, 2048);

    const SensorConversionContext context = LoggerConversionContext(rig.link, false);
    const auto oldCode = static_cast<int16_t>(ConvertSensorValue(*before, 2048, 100, 1, context));
    const auto newCode = static_cast<int16_t>(ConvertSensorValue(*after, 2048, 100, 1, context));
    EXPECT_EQ(oldCode, 2500);  // 2.5 V
    // The 2.5 V reading is limited to 2 V, then scaled and shifted: 2 x 2000 - 100 = 3900. The
    // earlier code is 2.5 x 1000 with no offset.
    EXPECT_EQ(newCode, 3900);  // 2 V, the range's top
    const std::vector<int16_t> expected = {oldCode, oldCode, oldCode, oldCode, newCode, newCode, newCode, newCode};
    // Samples are converted as they arrive, so a new table leaves the codes already in the half
    // alone.
    EXPECT_EQ(rig.Half(0, 1, 8), expected);
}

TEST(LoggerStreamStore, AChannelBringingMoreSamplesThanItsArrayHoldsNeverWritesPastIt) {
    StreamRig rig;
    rig.Logging(2, 10000);  // 20000 per block, all of them arriving on channel 1
    // The block length counts arrivals on all channels together, so one channel can bring twice
    // its share before the block ends.
    for (int i = 0; i < 20000; ++i) rig.Store(1, i % 4096);
    EXPECT_EQ(rig.host.posts, 1);
    // The array takes the first 10000 samples and the later ones are counted as dropped. The block
    // still completes, because dropped samples count toward its length.
    EXPECT_EQ(rig.stream.DroppedSamples(), 10000);
    // The last slot holds the last sample that fitted, not a later one written over it.
    EXPECT_EQ(rig.Half(0, 1, kLoggerBlockSamples).back(), static_cast<int16_t>((kLoggerBlockSamples - 1) % 4096));
    // The neighbouring array (channel 2 of the same half) is untouched.
    const std::vector<int16_t> neighbour = rig.Half(0, 2, kLoggerBlockSamples);
    EXPECT_TRUE(std::all_of(neighbour.begin(), neighbour.end(), [](int16_t v) { return v == 0; }));
}

TEST(LoggerStreamStore, BlocksAlternateHalvesAndTheSweepCountWrapsAtTheBlocksPerScreen) {
    StreamRig rig;
    // One channel with one sample in a block, so every Store completes a block and triggers a
    // handover.
    rig.Logging(1, 1);
    std::vector<int> halvesSeen;
    std::vector<int> sweeps;
    // The view draws the other half as soon as it hears of a block.
    rig.host.onPost = [&] {
        // The writer switches halves before it posts, so the finished half is the one it is not
        // using now.
        const int drawn = 1 - rig.handover.loggerHalf.load();
        halvesSeen.push_back(drawn);
        sweeps.push_back(rig.handover.sweepBlockCount.load());
        // The drawn half is numbered from 1: half 0 is reported as 1 and half 1 as 2.
        rig.handover.drawnHalf = drawn + 1;
    };
    for (int i = 1; i <= 6; ++i) rig.Store(1, i);
    EXPECT_EQ(halvesSeen, (std::vector<int>{0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(sweeps, (std::vector<int>{1, 2, 3, 4, 5, 1}));
    EXPECT_EQ(rig.Half(0, 1, 1), std::vector<int16_t>{5});
    EXPECT_EQ(rig.Half(1, 1, 1), std::vector<int16_t>{6});
    // The view answers from within the post, so each handover finds the other half already drawn
    // and never has to poll.
    EXPECT_EQ(rig.host.handoverSleeps, 0);
}

TEST(LoggerStreamStore, HandoverWaitsForTheViewAndLeavesTheWaitWhenTheViewStops) {
    struct Case {
        const char* name;
        // Run during the third poll of the wait. Without such a change nothing would end the wait,
        // since the rig has no view of its own.
        std::function<void(StreamRig&)> afterThreePolls;
        bool handedOver;
    };
    const Case cases[] = {
        {"the view draws the half", [](StreamRig& rig) { rig.handover.drawnHalf = 1; }, true},
        {"the view stops the run", [](StreamRig& rig) { rig.switches.loggingRuns = false; }, false},
        {"the view is destroyed", [](StreamRig& rig) { rig.link.m_ReaderRunning = false; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamRig rig;
        rig.Logging(1, 2);
        // Stands in for the view while Store is blocked. Only the 20 ms sleeps are the handover's
        // polls, so other sleeps must not trigger the change.
        rig.host.onSleep = [&](int ms) {
            if (ms == 20 && rig.host.handoverSleeps == 3) c.afterThreePolls(rig);
        };
        rig.Store(1, 11);
        rig.Store(1, 12);  // first block: handed over at once
        ASSERT_EQ(rig.handover.loggerHalf.load(), 1);
        rig.Store(1, 21);
        rig.Store(1, 22);  // second block: the view has not drawn the first one yet
        // Exactly three polls: the wait checks its conditions again after every sleep and leaves
        // on the first change.
        EXPECT_EQ(rig.host.handoverSleeps, 3);
        // A wait that ends because the run stopped must neither post nor switch halves, so one
        // post remains and the writer stays on half 1.
        EXPECT_EQ(rig.host.posts, c.handedOver ? 2 : 1);
        EXPECT_EQ(rig.handover.loggerHalf.load(), c.handedOver ? 0 : 1);
        // The half the view was drawing was never touched.
        EXPECT_EQ(rig.Half(0, 1, 2), (std::vector<int16_t>{11, 12}));
        // The second block was written in full before the wait began, so its samples are there
        // whether or not it was handed over.
        EXPECT_EQ(rig.Half(1, 1, 2), (std::vector<int16_t>{21, 22}));
    }
}

TEST(LoggerStreamStore, OscilloscopeModeSendsTheBlockAndMarksThatDataArrived) {
    StreamRig rig;
    rig.Logging(1, 1, 16, 100);
    // In this mode the finished block is announced by a send instead of a post, and the received
    // flag is raised as well.
    rig.switches.oscMode = true;
    rig.switches.oscRunning = true;
    rig.Store(1, 5);
    EXPECT_EQ(rig.handover.frameReceived.load(), 1);
    EXPECT_EQ(rig.host.sends, 1);
    EXPECT_EQ(rig.host.posts, 0);
}

TEST(LoggerStreamStore, ManualSamplingSendsOneMessagePerReadingOfAllEnabledChannels) {
    StreamRig rig;
    LoggerStreamSwitches& s = rig.switches;
    s.loggingRuns = true;
    s.manualSampling = true;
    s.channelCount = 2;
    // One sample from each of two channels makes a reading, so the message goes out on every
    // second Store.
    s.samplesPerBlock = 1;
    std::vector<std::pair<int, int>> shown;
    rig.host.onSend = [&] {
        // The codes are read inside the send because the next reading overwrites them. A message
        // sent after channel 1 alone would show a stale or zero second code.
        shown.emplace_back(rig.handover.manualCodes[0].load(), rig.handover.manualCodes[1].load());
    };
    for (int reading = 1; reading <= 3; ++reading) {
        rig.Store(1, 10 * reading);
        rig.Store(2, 10 * reading + 1);
    }
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{10, 11}, {20, 21}, {30, 31}}));
    EXPECT_EQ(rig.host.posts, 0);
    EXPECT_EQ(rig.handover.loggerHalf.load(), 0);  // no block handover in manual sampling
}

TEST(LoggerStreamStore, AnUploadRecordsTheBoxsBytesUndecodedWhateverTheDataMode) {
    // These modes split words into samples in different ways when logging, so identical results in
    // all three show that an upload bypasses the decoding.
    for (int dataMode : {0, 1, 5}) {
        SCOPED_TRACE(dataMode);
        StreamRig rig;
        rig.switches.uploadRuns = true;
        rig.switches.dataMode = dataMode;
        // Larger than the three words fed below, so the ring does not wrap and the words can be
        // compared from its start.
        rig.link.m_ChannelBuffers.m_RingCapacity = 16;
        ASSERT_EQ(rig.stream.AllocateLoggerBuffers(), 1);
        // No channel is enabled: an upload keeps every word all the same.
        rig.link.m_LinkState.m_SamplesPerFrame = 3;
        // Gives the frame its length of 3 x 1 words, or 6 bytes. Without an enabled channel the
        // count has to be set by hand.
        rig.link.m_LinkState.m_ActiveChannelCount = 1;
        rig.parser.Feed(StreamFrame({0x12, 0x34, 0x80, 0x01, 0xC0, 0x02}));
        const RecordingRing& ring = rig.link.m_ChannelBuffers.ring;
        ASSERT_EQ(ring.writePosition.load(), 3u);
        // The first byte of each pair is the word's low byte: the file written from the ring holds the bytes as sent.
        EXPECT_EQ((std::vector<uint16_t>(ring.words.begin(), ring.words.begin() + 3)),
                  (std::vector<uint16_t>{0x3412, 0x0180, 0x02C0}));
        EXPECT_EQ(rig.host.posts + rig.host.sends, 0);
        // Nothing went through conversion, and the display half below stays at 0, so an upload
        // leaves the live view's data alone.
        EXPECT_TRUE(rig.host.converted.empty());
        EXPECT_EQ(rig.Half(0, 1, 1), std::vector<int16_t>{0});
        EXPECT_EQ(rig.link.m_LinkState.m_ParserState, kWaitStart);  // the frame ended on its count
        EXPECT_EQ(rig.stream.SampleCounter(), 3);
    }
}

TEST(LoggerStreamStore, ARunResetRestartsTheBlockCounters) {
    StreamRig rig;
    rig.Logging(1, 3);
    rig.Store(1, 1);
    rig.Store(1, 2);
    // Two of the three samples have already arrived. Without the reset, 7 would complete the
    // block; with it, 7 goes to the first slot and two more samples are needed.
    rig.stream.RequestRunReset();
    rig.Store(1, 7);
    rig.Store(1, 8);
    EXPECT_EQ(rig.host.posts, 0);
    rig.Store(1, 9);
    EXPECT_EQ(rig.host.posts, 1);
    EXPECT_EQ(rig.Half(0, 1, 3), (std::vector<int16_t>{7, 8, 9}));
}

// --- Buffers ---

TEST(LoggerStreamBuffers, FailureTextsNameTheArray) {
    // The same numbers select the array that fails in the allocation tests below. Numbers outside
    // 1 to 6 give an empty text.
    const std::pair<int, const char*> cases[] = {
        {1, " Failure to allocate memory \n   Analog Channel 1"},
        {2, " Failure to allocate memory \n   Analog Channel 2"},
        {3, " Failure to allocate memory \n   Analog Channel 3"},
        {4, " Failure to allocate memory \n   Digital Channel 1"},
        {5, " Failure to allocate memory \n   Digital Channel 2"},
        {6, " Failure to allocate memory \n   RX Buffer"},
        {0, ""},
        {7, ""},
    };
    for (const auto& [which, text] : cases) EXPECT_EQ(BufferAllocationFailureText(which), text) << which;
}

TEST(LoggerStreamBuffers, FrameSizeFollowsTheOscilloscopeTableOrTheLoggingRate) {
    // Indexed by rate index. The sizes do not grow steadily with the index, so they can't be
    // replaced by a formula on it.
    const int table[] = {1, 10, 50, 100, 1000, 4000, 4000, 5000, 4000, 5000, 6000, 4800, 5000, 4800, 5000, 3200, 4000};
    for (int index = 0; index < 17; ++index) EXPECT_EQ(OscilloscopeSamplesPerFrame(index), table[index]) << index;

    StreamRig rig;
    rig.switches.oscMode = true;
    rig.switches.rateIndex = 11;
    EXPECT_EQ(rig.stream.AllocateLoggerBuffers(), 1);
    EXPECT_EQ(rig.link.m_LinkState.m_SamplesPerFrame, 4800);
    rig.switches.oscMode = false;
    rig.switches.loggingRuns = true;
    rig.switches.samplingRate = 500;
    // The second call needs no free in between, since the first one held nothing either. The
    // return value 1 means success, not that arrays exist.
    EXPECT_EQ(rig.stream.AllocateLoggerBuffers(), 1);  // outside an import nothing is held
    EXPECT_EQ(rig.link.m_LinkState.m_SamplesPerFrame, 500);
    EXPECT_FALSE(rig.stream.BuffersAllocated());
}

TEST(LoggerStreamBuffers, ImportAllocatesTheMaskedChannelsAndTheRingOnceUntilFreed) {
    StreamRig rig;
    rig.switches.uploadRuns = true;
    rig.switches.loggingRuns = true;
    rig.switches.samplingRate = 100;
    // Bit k stands for channel k + 1, so the lowest bit is channel 1.
    rig.link.m_LinkState.m_ChannelSetup.channelMask = 0b10011;  // channels 1, 2 and 5
    rig.link.m_ChannelBuffers.m_RingCapacity = 1000;
    ASSERT_EQ(rig.stream.AllocateLoggerBuffers(), 1);
    const LoggerChannelBuffers& buffers = rig.link.m_ChannelBuffers;
    // Each masked channel gets one entry per sample of a second, here 100, while the ring takes
    // its own capacity.
    EXPECT_EQ(buffers.channels[0].samples.size(), 100u);
    EXPECT_EQ(buffers.channels[1].samples.size(), 100u);
    EXPECT_TRUE(buffers.channels[2].samples.empty());
    EXPECT_EQ(buffers.channels[4].samples.size(), 100u);
    EXPECT_EQ(buffers.ring.words.size(), 1000u);

    // A second allocation without a free is refused and allocates nothing.
    rig.link.m_LinkState.m_ChannelSetup.channelMask = 0b11111;
    // The wider mask must have no effect while buffers are held: channel 3 stays empty although
    // its bit is now set.
    EXPECT_EQ(rig.stream.AllocateLoggerBuffers(), 0);
    EXPECT_TRUE(buffers.channels[2].samples.empty());

    rig.stream.FreeLoggerBuffers();
    EXPECT_TRUE(buffers.channels[0].samples.empty());
    EXPECT_TRUE(buffers.ring.words.empty());
    EXPECT_FALSE(buffers.ring.allocated.load());
    rig.stream.FreeLoggerBuffers();  // harmless when free
    // Freeing also releases the guard against a second allocation, so a new import can start.
    EXPECT_EQ(rig.stream.AllocateLoggerBuffers(), 1);
    // The refused second call reported nothing to the user; only its return value of 0 tells the
    // caller.
    EXPECT_TRUE(rig.host.messages.empty());
}

TEST(LoggerStreamBuffers, AFailedAllocationShowsItsTextAndLeavesNothingHeld) {
    struct Case {
        // The number of the array whose allocation fails, counted as in the failure texts: 1 to 5
        // for the channels, 6 for the ring.
        int failing;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {6, {" Failure to allocate memory \n   RX Buffer"}},
        {4, {" Failure to allocate memory \n   Digital Channel 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        StreamRig rig;
        rig.switches.uploadRuns = true;
        rig.link.m_LinkState.m_ChannelSetup.channelMask = 0b11111;
        rig.link.m_ChannelBuffers.m_RingCapacity = 64;
        rig.host.failingAllocations = {c.failing};
        EXPECT_EQ(rig.stream.AllocateLoggerBuffers(), 0);
        // One failure gives one message, even though all five channels and the ring were asked
        // for.
        EXPECT_EQ(rig.host.messages, c.messages);
        EXPECT_FALSE(rig.stream.BuffersAllocated());
        // An allocation that fails partway must give back whatever it had obtained, so every
        // channel array is checked and not only the failing one.
        for (const ImportChannelArray& array : rig.link.m_ChannelBuffers.channels) EXPECT_TRUE(array.samples.empty());
        EXPECT_FALSE(rig.link.m_ChannelBuffers.ring.allocated.load());
        // The next attempt may succeed: the failure left the guard free.
        rig.host.failingAllocations.clear();
        EXPECT_EQ(rig.stream.AllocateLoggerBuffers(), 1);
    }
}

TEST(LoggerStreamBuffers, AManualStartThatWasNotArmedIsADoubleKeystroke) {
    StreamRig rig;
    rig.switches.manualSampling = true;
    rig.switches.uploadRuns = true;
    // Refused before anything is allocated, which is why the armed start below succeeds without a
    // free in between.
    EXPECT_EQ(rig.stream.AllocateLoggerBuffers(), 0);
    EXPECT_EQ(rig.host.messages, std::vector<std::string>{"Double keystroke encountered!"});
    EXPECT_FALSE(rig.stream.BuffersAllocated());
    // Arming is what tells a deliberate manual start from a repeated key press.
    rig.switches.startArmed = true;
    rig.link.m_ChannelBuffers.m_RingCapacity = 8;
    EXPECT_EQ(rig.stream.AllocateLoggerBuffers(), 1);
}

// --- Channel scroll ---

TEST(LoggerStreamScroll, ChannelsFourAndFiveMoveLeftByOneStep) {
    struct Case {
        int displayCount;
        int step;
        std::vector<int16_t> channel4;
    };
    // With 6 displayed and a step of 2, elements 2 to 5 move to 0 to 3, and places 4 and 5 keep
    // their old 5 and 6, as the vacated end is not cleared. With 20 displayed, the length is cut
    // to the 7 elements present, so a step of 3 moves four of them.
    const Case cases[] = {
        {6, 2, {3, 4, 5, 6, 5, 6, 7}},  // element 6 lies beyond the display and stays
        {2, 2, {1, 2, 3, 4, 5, 6, 7}},  // no more samples than one step: nothing moves
        {6, 0, {1, 2, 3, 4, 5, 6, 7}},
        {20, 3, {4, 5, 6, 7, 5, 6, 7}},  // a display longer than the arrays stops at their end
    };
    for (const Case& c : cases) {
        std::vector<int16_t> channel4 = {1, 2, 3, 4, 5, 6, 7};
        // Both channels start out equal and must move alike, so one expected list serves for both.
        std::vector<int16_t> channel5 = channel4;
        ShiftChannel4And5Left(channel4, channel5, c.displayCount, c.step);
        EXPECT_EQ(channel4, c.channel4) << c.displayCount << " " << c.step;
        EXPECT_EQ(channel5, c.channel4);
    }
}

}  // namespace
