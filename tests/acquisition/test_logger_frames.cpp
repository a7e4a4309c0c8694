// Byte-exact command frames, the start/stop rule and the rate tables of the logger link.
#include <gtest/gtest.h>

#include <vector>

#include "acquisition/logger_frames.h"
#include "state/sensor_catalogue.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The five words, the index and the count reappear in the set-up frames below: each word goes out
// high byte first, and 1000 becomes 00 00 03 E8 unless a mode changes it.
LoggerSetupRequest SetupAt(int rateIndex, int rateHz) {
    LoggerSetupRequest request;
    request.sensorWords = {0x0105, 0x0203, 0, 0x0C2A, 0};
    request.stream.rateIndex = rateIndex;
    request.stream.rateHz = rateHz;
    request.requestedSampleCount = 1000;
    return request;
}

// The frame is built while the case table is initialised, so every builder has run before the
// first comparison is made.
struct FrameCase {
    const char* name;
    LoggerCommandFrame frame;
    Bytes expected;
};

// Each expected row reads 0xAA, a length, the command code, the body and 0x55. The length counts
// the command code and the body but not the three framing bytes: the variant 5 set-up has 1 + 10 +
// 1 + 4 + 1 = 17 = 0x11.
TEST(LoggerFrames, EveryCommandFrameByteForByte) {
    // Light and humidity together give the 0x0A that stands just before the closing 0x55.
    LoggerSetupRequest plain = SetupAt(3, 100);
    plain.internalSensors.light = true;
    plain.internalSensors.humidity = true;

    // Oscilloscope mode replaces the requested 1000 samples with FF FF FF FF, while rate index 4
    // is sent unchanged.
    LoggerSetupRequest oscilloscope = SetupAt(4, 1000);
    oscilloscope.oscilloscopeMode = true;

    // At 50 Hz this flag raises the rate code from 2 to 4, which is 1000 Hz in the rate table, and
    // multiplies the count by the same 1000 / 50 = 20: 1000 becomes 20000 = 0x4E20.
    LoggerSetupRequest category16 = SetupAt(2, 50);
    category16.stream.category16OnChannels1To4 = true;

    // Ten-fold oversampling turns 10 Hz into 100 Hz, so code 1 becomes 3 and 1000 samples become
    // 10000 = 0x2710. Variant 1 sends no internal-sensor byte, which makes the length 0x10 rather
    // than 0x11.
    LoggerSetupRequest variant1 = SetupAt(1, 10);
    variant1.loggerVariant = 1;
    variant1.stream.slowRateOversampling = 10;

    // The same factor of 10 is set here, yet at 50 Hz the code stays 2 and the count stays 1000.
    LoggerSetupRequest variant1At50 = SetupAt(2, 50);
    variant1At50.loggerVariant = 1;
    variant1At50.stream.slowRateOversampling = 10;

    // Each entry costs three bytes, one in the list and two in the block after it, on top of 11
    // fixed ones. Two entries give 17 bytes with length 0x0E; an empty list leaves out both parts
    // but still sends a zero count.
    SensorSetUpdateRecord twoEntries{{1, 2, 3, 4, 5}, 9, {3, 5}};
    SensorSetUpdateRecord noEntries{{0x11, 0x12, 0x13, 0x14, 0x15}, 0x20, {}};

    const std::vector<uint16_t> words = {0x1234, 0xABCD};

    // The trigger level is percent x 512 / 100 with the fraction dropped, split over two bytes.
    // The first byte also carries 0x80 for rising and the zero-based channel shifted left by 5.
    // For 33 % rising on channel 3, 168.96 becomes 0xA8 and the first byte is 0x80 + 0x40 = 0xC0.
    // The short identification form keeps the low byte of each number, so 0x133 is sent as 0x33.
    const FrameCase cases[] = {
        {"set-up, variant 5", BuildSetupFrame(plain), {0xAA, 0x11, 0x01, 0x01, 0x05, 0x02, 0x03, 0x00, 0x00, 0x0C,
                                                       0x2A, 0x00, 0x00, 0x03, 0x00, 0x00, 0x03, 0xE8, 0x0A, 0x55}},
        {"set-up, oscilloscope count", BuildSetupFrame(oscilloscope), {0xAA, 0x11, 0x01, 0x01, 0x05, 0x02, 0x03,
                                                                       0x00, 0x00, 0x0C, 0x2A, 0x00, 0x00, 0x04,
                                                                       0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x55}},
        {"set-up, category 16 at 50 Hz", BuildSetupFrame(category16), {0xAA, 0x11, 0x01, 0x01, 0x05, 0x02, 0x03,
                                                                       0x00, 0x00, 0x0C, 0x2A, 0x00, 0x00, 0x04,
                                                                       0x00, 0x00, 0x4E, 0x20, 0x00, 0x55}},
        {"set-up, variant 1 ten-fold at 10 Hz",
         BuildSetupFrame(variant1),
         {0xAA, 0x10, 0x01, 0x01, 0x05, 0x02, 0x03, 0x00, 0x00, 0x0C, 0x2A, 0x00, 0x00, 0x03, 0x00, 0x00, 0x27, 0x10,
          0x55}},
        {"set-up, variant 1 at 50 Hz is not ten-fold",
         BuildSetupFrame(variant1At50),
         {0xAA, 0x10, 0x01, 0x01, 0x05, 0x02, 0x03, 0x00, 0x00, 0x0C, 0x2A, 0x00, 0x00, 0x02, 0x00, 0x00, 0x03, 0xE8,
          0x55}},
        {"start", BuildStartStopFrame(kCommandStart), {0xAA, 0x01, 0x02, 0x55}},
        {"stop", BuildStartStopFrame(kCommandStop), {0xAA, 0x01, 0x03, 0x55}},
        {"trigger 100 % rising on channel 2", BuildTriggerFrame(100, 1, 1), {0xAA, 0x03, 0x0B, 0xA2, 0x00, 0x55}},
        {"trigger 50 % falling on channel 1", BuildTriggerFrame(50, 0, 0), {0xAA, 0x03, 0x0B, 0x01, 0x00, 0x55}},
        {"trigger 33 % rising on channel 3", BuildTriggerFrame(33, 1, 2), {0xAA, 0x03, 0x0B, 0xC0, 0xA8, 0x55}},
        {"auto-identification, short form", BuildAutoIdSelectFrame(0x133, 0x207), {0xAA, 0x03, 0x05, 0x33, 0x07, 0x55}},
        {"auto-identification, long form n = 2",
         *BuildSensorSetUpdateFrame(twoEntries),
         {0xAA, 0x0E, 0x05, 1, 2, 3, 4, 5, 9, 2, 3, 5, 0x02, 0x00, 0x04, 0x80, 0x55}},
        {"auto-identification, long form n = 0",
         *BuildSensorSetUpdateFrame(noEntries),
         {0xAA, 0x08, 0x05, 0x11, 0x12, 0x13, 0x14, 0x15, 0x20, 0x00, 0x55}},
        {"acknowledge", BuildAcknowledgeFrame(), {0xAA, 0x02, 0x07, 0x00, 0x55}},
        {"status request", BuildStatusRequestFrame(), {0xAA, 0x01, 0x08, 0x55}},
        {"upload set-up", BuildUploadSetupFrame(3), {0xAA, 0x02, 0x0C, 0x03, 0x55}},
        {"upload data", BuildUploadDataFrame(), {0xAA, 0x01, 0x0D, 0x55}},
        {"close", BuildCloseFrame(), {0xAA, 0x01, 0xFF, 0x55}},
    };
    for (const FrameCase& c : cases) EXPECT_EQ(c.frame.bytes, c.expected) << c.name;

    // Load-list words go out low byte first, the reverse of the set-up frame: 0x1234 becomes 34
    // 12.
    const LoggerCommandFrame packet = BuildLoadListPacket(7, words);
    ASSERT_EQ(packet.size(), 45u);
    EXPECT_EQ(Bytes(packet.bytes.begin(), packet.bytes.begin() + 8),
              (Bytes{0xAA, 0x2A, 0x04, 0x07, 0x34, 0x12, 0xCD, 0xAB}));
    // The packet has a fixed size with room for 20 words. Two words fill 4 of the 40 bytes, and
    // the other 36 must be zero.
    EXPECT_EQ(Bytes(packet.bytes.begin() + 8, packet.bytes.end() - 1), Bytes(36, 0));
    EXPECT_EQ(packet.bytes.back(), 0x55);
}

TEST(LoggerFrames, LongFormRefusesMoreEntriesThanTheFrameHolds) {
    SensorSetUpdateRecord record;
    // 36 entries make 119 bytes and are the last size accepted; the 37th makes the builder return
    // an empty optional instead of a shortened frame.
    record.entries.assign(36, 1);
    ASSERT_TRUE(BuildSensorSetUpdateFrame(record));
    EXPECT_EQ(BuildSensorSetUpdateFrame(record)->size(), 3u * 36 + 11);
    record.entries.push_back(1);
    EXPECT_FALSE(BuildSensorSetUpdateFrame(record));
}

TEST(LoggerFrames, SensorWordsComeFromTheCatalogueSlots) {
    SensorCatalogue sensors{};
    // A slot number is group x 300 + position, and the word holds the group in its high byte and
    // the position in its low byte. Slot 605 therefore gives 0x0205 and slot 3642 gives 0x0C2A.
    sensors.sensorCodeBySlot[2 * 300 + 5] = 57;
    sensors.sensorCodeBySlot[12 * 300 + 42] = 600;
    const int channelSensors[] = {57, 0, 999, 600, 57, 0};
    // Code 999 is in no slot and yields 0, just like an empty channel. A sensor used on two
    // channels gets the same word twice.
    EXPECT_EQ(SetupSensorWords(sensors.sensorCodeBySlot, channelSensors, false),
              (std::array<uint16_t, 5>{0x0205, 0, 0, 0x0C2A, 0x0205}));
    // With the last argument true, the group 12 word is dropped to 0 and the group 2 words stay.
    EXPECT_EQ(SetupSensorWords(sensors.sensorCodeBySlot, channelSensors, true),
              (std::array<uint16_t, 5>{0x0205, 0, 0, 0, 0x0205}));
}

TEST(LoggerFrames, StartStopRule) {
    struct Case {
        StartStopInputs inputs;
        std::optional<uint8_t> code;
    };
    // With the first flag false, the last one decides between start and stop. With it true, a
    // false second flag gives stop in both rows that have it, and a true second flag gives start
    // as long as the third is set.
    const Case cases[] = {
        {{false, false, false, false}, kCommandStart},
        {{false, false, false, true}, kCommandStop},
        {{true, false, false, false}, kCommandStop},
        {{true, false, true, true}, kCommandStop},
        {{true, true, true, false}, kCommandStart},
        // A running oscilloscope whose start has gone is sent nothing.
        {{true, true, false, false}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseStartStopCode(c.inputs), c.code) << c.inputs.oscilloscopeMode << c.inputs.oscilloscopeRunning
                                                         << c.inputs.startPending << c.inputs.streamIdle;
    }
}

TEST(LoggerFrames, RateTablesOfBothVariantFamilies) {
    struct Case {
        int rate, variant5Code, otherCode;
    };
    // The two families agree up to 24000 Hz except at 500 Hz. A rate missing from a table falls
    // back to 3 for variant 5 and to 10 for the other family, as 12345 shows.
    const Case cases[] = {{1, 0, 0},      {10, 1, 1},      {50, 2, 2},      {100, 3, 3},     {500, 12, 10},
                          {1000, 4, 4},   {4000, 5, 5},    {8000, 6, 6},    {10000, 7, 7},   {16000, 8, 8},
                          {20000, 9, 9},  {24000, 10, 10}, {32000, 11, 10}, {48000, 3, 11},  {50000, 3, 12},
                          {96000, 3, 13}, {100000, 3, 14}, {160000, 3, 15}, {200000, 3, 16}, {12345, 3, 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetLoggerRateCode(5, c.rate), c.variant5Code) << c.rate;
        EXPECT_EQ(GetLoggerRateCode(1, c.rate), c.otherCode) << c.rate;
    }
    // The same index can name different rates: 12 is 500 Hz for variant 5 and 50000 Hz for variant
    // 1. An index outside the table gives the family's fallback rate, 100 Hz or 24000 Hz.
    EXPECT_EQ(GetLoggerSampleRate(5, 12), 500);
    EXPECT_EQ(GetLoggerSampleRate(1, 12), 50000);
    EXPECT_EQ(GetLoggerSampleRate(5, 11), 32000);
    EXPECT_EQ(GetLoggerSampleRate(5, 13), 100);
    EXPECT_EQ(GetLoggerSampleRate(5, 17), 100);
    EXPECT_EQ(GetLoggerSampleRate(4, -1), 24000);
    // The rate index round-trips through the code on every index that names a rate of its own.
    for (int index = 0; index <= 12; ++index) EXPECT_EQ(GetLoggerRateCode(5, GetLoggerSampleRate(5, index)), index);
    // Variant 5 stops at 12 because 13 already falls back to 100 Hz, whose code is 3; variant 1
    // has rates of its own up to 16.
    for (int index = 0; index <= 16; ++index) EXPECT_EQ(GetLoggerRateCode(1, GetLoggerSampleRate(1, index)), index);
}

TEST(LoggerFrames, ReplyFramesCarryTheirLength) {
    const uint8_t payload[] = {1, 2, 3};
    // An ordinary reply counts its type byte and the payload, 1 + 3 = 4. A stream frame has 0 in
    // the length position, so its size can't be read from the frame itself.
    EXPECT_EQ(LoggerReplyFrame::Make(kReplyClock, payload).bytes, (Bytes{0xAA, 0x04, 0x07, 1, 2, 3, 0x55}));
    EXPECT_EQ(LoggerReplyFrame::Stream(payload).bytes, (Bytes{0xAA, 0x00, 0x01, 1, 2, 3, 0x55}));
}

}  // namespace
