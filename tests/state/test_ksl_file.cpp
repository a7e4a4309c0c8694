// The KSL recorded-data file reader: the configuration table, the checks of every field, short and hostile files.
#include <gtest/gtest.h>

#include "state/ksl_file.h"
#include "support/temp_folder.h"
#include "state/display_mode.h"

namespace {

// A recorded-data file built field by field.
class KslBytes {
public:
    // The magic goes in first, so a test of a bad or short magic only passes another string.
    explicit KslBytes(const std::string& magic = "QZRTFJ") { Text(magic); }
    KslBytes& Text(const std::string& text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    // Writes the low byte first: 10 becomes 0A 00 00 00. The cast to unsigned keeps the shifts of
    // a negative value well defined.
    KslBytes& Int32(int32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // Takes an int so that tests can pass values that the reader must refuse; -2 is written as FE
    // FF.
    KslBytes& Int16(int v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
        return *this;
    }
    // A record is four bytes, the zero-based channel index and then the sensor code.
    KslBytes& Record(int channelIndex, int sensorCode) { return Int16(channelIndex).Int16(sensorCode); }
    std::vector<uint8_t> bytes;
};

// N, its records, rate, duration, the tag, M and then M readings per present channel counting from first.
KslBytes Complete(int32_t n, const std::vector<std::pair<int, int>>& records, int32_t rate, int32_t duration, int32_t m,
                  int channelsWithReadings) {
    // The default magic is used; nothing here checks that the arguments agree, so the same helper
    // builds valid files and files with one bad field.
    KslBytes file;
    file.Int32(n);
    for (const auto& [channel, sensor] : records) file.Record(channel, sensor);
    file.Int32(rate).Int32(duration).Text("data").Int32(m);
    // Each reading tells where it came from: the first channel gets 100, 101, 102 and the second
    // 200, 201, 202. All of one channel's readings come before the next channel's.
    for (int c = 0; c < channelsWithReadings; ++c)
        for (int i = 0; i < m; ++i) file.Int16(100 * (c + 1) + i);
    return file;
}

TEST(KslFile, ConfigurationTable) {
    struct Case {
        int32_t n;
        int records;
        int mode;
    };
    // Rows are N, record count and display mode. The last two lie outside the table: 12 asks for
    // as many records as N itself, and -1 falls back to two; both give mode 2.
    const Case cases[] = {{0, 1, 2},  {1, 2, 1},  {2, 2, 11},  {3, 2, 11},  {4, 3, 11},  {5, 2, 56},
                          {7, 2, 56}, {8, 3, 56}, {10, 3, 56}, {11, 4, 56}, {12, 12, 2}, {-1, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(KslRecordCount(c.n), c.records);
        EXPECT_EQ(KslDisplayMode(c.n, 0), c.mode);
    }
    EXPECT_EQ(KslDurationIndex(10), 3);
    // 864000 seconds are 10 days, the longest duration, so one second more has no index.
    EXPECT_EQ(KslDurationIndex(864000), 18);
    // A duration between the table's takes the next longer one; beyond the longest there is none.
    EXPECT_EQ(KslDurationIndex(7), 3);
    EXPECT_EQ(KslDurationIndex(45), 5);
    EXPECT_EQ(KslDurationIndex(864001), -1);
}

TEST(KslFile, ARecordingBetweenTheTablesDurationsIsShownInTheNextLongerOne) {
    // 7 s at rate 10 give 70 readings. They are shown in 10 s, which is 100 samples, but the
    // stored readings stay at 70 and are not padded.
    const KslReadResult result = ReadKslBytes(Complete(0, {{0, 41}}, 10, 7, 70, 1).bytes);
    ASSERT_TRUE(result.recording) << result.error;
    EXPECT_EQ(result.recording->ShownDuration(), 10);
    EXPECT_EQ(result.recording->ShownSamples(), 100);
    EXPECT_EQ(result.recording->readings[0].size(), 70u);
}

TEST(KslFile, OneRecordOfChannelThreeShowsThatChannel) {
    // Index 2 is the third channel. The helper numbers its readings by position, so the only
    // channel in the file starts at 100 whatever its index.
    const KslReadResult result = ReadKslBytes(Complete(0, {{2, 41}}, 10, 2, 20, 1).bytes);
    ASSERT_TRUE(result.recording) << result.error;
    const KslRecording& r = *result.recording;
    EXPECT_EQ(r.displayMode, DisplayMode::Channel3);
    EXPECT_EQ(r.present, (std::array<bool, 4>{false, false, true, false}));
    EXPECT_EQ(r.sensor[2], 41);
    ASSERT_EQ(r.readings[2].size(), 20u);
    EXPECT_EQ(r.readings[2].front(), 100);
    EXPECT_EQ(r.readings[2].back(), 119);
    EXPECT_EQ(r.TotalSamples(), 20);
    EXPECT_EQ(r.missingReadings, 0);
}

TEST(KslFile, ElevenReadsFourRecordsAndTheirReadingsInChannelOrder) {
    // The records come in any order; the readings follow channels 1, 2, 3, 4.
    const KslReadResult result = ReadKslBytes(Complete(11, {{3, 44}, {0, 41}, {2, 43}, {1, 42}}, 10, 1, 3, 4).bytes);
    ASSERT_TRUE(result.recording) << result.error;
    const KslRecording& r = *result.recording;
    EXPECT_EQ(r.displayMode, DisplayMode::FourChannelsOverlap);
    EXPECT_EQ(r.records.size(), 4u);
    // Sensor codes are placed by the channel in their record, so the shuffled records still come
    // out as 41 to 44.
    EXPECT_EQ(r.sensor, (std::array<int, 4>{41, 42, 43, 44}));
    EXPECT_EQ(r.readings[0], (std::vector<int16_t>{100, 101, 102}));
    EXPECT_EQ(r.readings[3], (std::vector<int16_t>{400, 401, 402}));
}

TEST(KslFile, TheSecondMagicFollowedByALineBreakIsConfigurationTen) {
    // The line break is no part of the magic: it is the first byte of N = 10 (three records).
    KslBytes file("QZRTF2");
    // The three zero bytes complete the four-byte N. They are built with an explicit length
    // because a literal of zeros would end at its first one.
    file.Text("\n").Text(std::string(3, '\0'));
    file.Record(0, 41).Record(1, 42).Record(2, 43).Int32(1).Int32(1).Text("data").Int32(1);
    file.Int16(7).Int16(8).Int16(9);
    const KslReadResult result = ReadKslBytes(file.bytes);
    ASSERT_TRUE(result.recording) << result.error;
    EXPECT_EQ(result.recording->magic, "QZRTF2");
    EXPECT_EQ(result.recording->configuration, 10);
    EXPECT_EQ(result.recording->displayMode, 56);
    EXPECT_EQ(result.recording->readings[2], (std::vector<int16_t>{9}));
}

TEST(KslFile, AFileEndingWithinItsReadingsKeepsWhatIsThereAndCountsTheRest) {
    KslBytes file = Complete(1, {{0, 41}, {1, 42}}, 10, 1, 5, 2);
    // Six bytes are three readings. Since the channels are stored one after another, the loss
    // falls on channel 2 alone.
    file.bytes.resize(file.bytes.size() - 6);  // channel 2 lacks its last three readings
    const KslReadResult result = ReadKslBytes(file.bytes);
    ASSERT_TRUE(result.recording) << result.error;
    EXPECT_EQ(result.recording->missingReadings, 3);
    // The vector keeps its full length of M with zeros in the gap; only readingsInFile tells real
    // readings from filled ones.
    EXPECT_EQ(result.recording->readings[1], (std::vector<int16_t>{200, 201, 0, 0, 0}));
    EXPECT_EQ(result.recording->readingsInFile, (std::array<int64_t, 4>{5, 2, 0, 0}));
}

TEST(KslFile, EveryFieldIsCheckedAndNamed) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string expected;  // part of the message
    };
    // Takes the file by value, so the temporary from Complete can be shortened and its bytes
    // returned.
    const auto cut = [](KslBytes file, size_t size) {
        file.bytes.resize(size);
        return file.bytes;
    };
    // With one record the fields start at these offsets: N at 6, record at 10, rate at 14,
    // duration at 18, tag at 22, M at 26. A cut at 16 therefore splits the rate, and one at 28
    // splits M. The product 200000 * 864000 is far beyond 32 bits, so it must be checked without
    // overflowing. The huge record count must end as a short file.
    const Case cases[] = {
        {"magic", KslBytes("QZRTFX").Int32(0).bytes, kKslMagicError},
        {"short magic", KslBytes("QZRT").bytes, kKslMagicError},
        {"tag", KslBytes().Int32(0).Record(0, 41).Int32(10).Int32(1).Text("date").Int32(0).bytes, kKslTagError},
        {"configuration", KslBytes().Int16(0).bytes, "ends before its channel configuration"},
        {"records", KslBytes().Int32(11).Record(0, 41).bytes, "ends before its channel records"},
        {"huge record count", KslBytes().Int32(2000000000).bytes, "ends before its channel records"},
        {"channel index", Complete(0, {{4, 41}}, 10, 1, 0, 0).bytes, "channel index (4)"},
        {"sensor code", Complete(0, {{0, 3900}}, 10, 1, 0, 0).bytes, "sensor code (3900)"},
        {"negative sensor code", Complete(0, {{0, -2}}, 10, 1, 0, 0).bytes, "sensor code (-2)"},
        {"rate", Complete(0, {{0, 41}}, 0, 1, 0, 0).bytes, "sampling rate (0)"},
        {"duration", Complete(0, {{0, 41}}, 10, -5, 0, 0).bytes, "duration (-5)"},
        {"rate x duration", Complete(0, {{0, 41}}, 200000, 864000, 0, 0).bytes, "sampling rate x duration"},
        // 30 s at 1 MHz fits the limit, the 60 s it is shown in does not.
        {"rate x shown duration", Complete(0, {{0, 41}}, 1000000, 31, 0, 0).bytes, "sampling rate x duration"},
        {"duration beyond the longest", Complete(0, {{0, 41}}, 1, 864001, 0, 0).bytes, "duration (864001)"},
        {"sample count", Complete(0, {{0, 41}}, 10, 1, 11, 0).bytes, "sample count (11)"},
        {"negative sample count", Complete(0, {{0, 41}}, 10, 1, -1, 0).bytes, "sample count (-1)"},
        {"short before the rate", cut(Complete(0, {{0, 41}}, 10, 1, 0, 0), 16), "ends before its sampling rate"},
        {"short before the count", cut(Complete(0, {{0, 41}}, 10, 1, 0, 0), 28), "ends before its sample count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KslReadResult result = ReadKslBytes(c.bytes);
        EXPECT_FALSE(result.recording);
        // Only a part is searched for, which for a bad value includes the value itself, so the
        // message must name what was read.
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
    }
}

TEST(KslFile, AFileThatCannotBeOpenedIsRefusedWithItsName) {
    testing_support::TempFolder folder;
    const KslReadResult missing = ReadKslFile(folder.Path() / "gone.ksl");
    EXPECT_FALSE(missing.recording);
    EXPECT_NE(missing.error.find("gone.ksl"), std::string::npos);
    const std::vector<uint8_t> bytes = Complete(0, {{0, 41}}, 10, 1, 2, 1).bytes;
    // The string is built from a range, which keeps the zero bytes in the file's contents.
    const auto file = folder.Write("one.ksl", std::string(bytes.begin(), bytes.end()));
    EXPECT_TRUE(ReadKslFile(file).recording);
}

}  // namespace
