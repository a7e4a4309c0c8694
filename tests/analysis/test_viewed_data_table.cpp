// The viewed-data table file: the setting, the stride and time decimals, both writers' rows, and the reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/viewed_data_table.h"

namespace {

// A record of `stored` samples at the end of `display` samples per channel; channel c's code at
// position p is p + 100 c, with scale 1 and offset 0 (so the value is the code).
struct Record {
    Record(int display, int stored, int channels) {
        // All four channels are filled whatever the channel count, so a writer that ignored the
        // count would print a visible code instead of the expected 0.
        for (size_t c = 0; c < 4; ++c) {
            buffers[c].resize(static_cast<size_t>(display));
            for (size_t p = 0; p < buffers[c].size(); ++p) buffers[c][p] = static_cast<int16_t>(p + 100 * c);
            in.codes[c] = buffers[c];
            in.scale[c] = 1;
            in.offset[c] = 0;
            in.names[c] = "Channel " + std::to_string(c + 1);
            in.units[c] = "V";
        }
        in.displaySamples = display;
        in.storedSamples = stored;
        in.channelCount = channels;
        // The duration is in seconds and the time unit in milliseconds, so 1000 gives times in
        // seconds. With 1000 samples in 10 s, one sample takes 0.01 s.
        in.duration = 10;
        in.timeUnitMs = 1000;
        in.timeUnitName = "s";
    }
    std::array<std::vector<int16_t>, 4> buffers;
    ViewedTableInputs in;
};

// Splits at CR LF only. Text left after the last line end is not returned but fails the check, so
// every test that uses this helper also checks the line ends.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", from)) {
        lines.push_back(text.substr(from, at - from));
        from = at + 2;
    }
    EXPECT_EQ(from, text.size()) << "every line ends with CR LF";
    return lines;
}

// The settings 5, 10, 20, 50 and 500 pass unchanged in both orders. For any other number the
// oldest-first writer falls back to 500, while the newest-first one takes the next larger setting,
// 30 becoming 50, and falls back to 10 when there is no usable number or it exceeds 500.
TEST(ViewedTableSetting, EachWriterKeepsItsOwnChoices) {
    struct Case {
        const char* text;
        int refresh, command;
    };
    const Case cases[] = {{"5", 5, 5},
                          {"10\t", 10, 10},
                          {"20", 20, 20},
                          {"50 x", 50, 50},
                          {"500", 500, 500},
                          {"", 10, 500},
                          {"abc", 10, 500},
                          {"-5", 10, 500},
                          {"600", 10, 500},
                          // "View Data Table" left fewer rows than its setting: the refresh keeps them all.
                          {"8", 10, 500},
                          {"30", 50, 500},
                          {"100", 500, 500}};
    for (const Case& c : cases) {
        EXPECT_EQ(ViewedTableSetting(FirstNumberOf(c.text), ViewedTableOrder::NewestFirst), c.refresh) << c.text;
        EXPECT_EQ(ViewedTableSetting(FirstNumberOf(c.text), ViewedTableOrder::OldestFirst), c.command) << c.text;
    }
    EXPECT_EQ(ViewedTableSetting(std::nullopt, ViewedTableOrder::NewestFirst), 10);
}

TEST(ViewedTableRefresh, FiveHundredOfAThousandTakeEverySecondNewestFirst) {
    // The stride is 1000 / 500 = 2, counted back from the newest sample, so the rows show 999, 997
    // and so on down to 1.
    Record r(1000, 1000, 3);
    const std::vector<std::string> lines = Lines(FormatViewedTable(r.in, 500, ViewedTableOrder::NewestFirst));
    ASSERT_EQ(lines.size(), 2u + 500u);
    // Blanks are taken out of the names, "Channel 1" becoming "Channel1". The fourth channel is
    // named although it is not in use, and its values are written as 0.
    EXPECT_EQ(lines[0], "500\tChannel1\tChannel2\tChannel3\tChannel4");
    EXPECT_EQ(lines[1], "V\tV\tV\tV\tTime(s)");
    // x = (2 + 1) x 10 / 1000 = 0.03: trunc(log10) = -1, so two decimals; the channels' decimals are 0.
    // Each row carries its sample's time: the newest, sample 999, was taken at 9.99 s.
    EXPECT_EQ(lines[2], "9.99 999 1099 1199 0");
    EXPECT_EQ(lines[3], "9.97 997 1097 1197 0");
    EXPECT_EQ(lines.back(), "0.01 1 101 201 0");
}

// The stride never falls below 1, so asking for 20 rows of 8 samples gives 8 rows and not repeated
// ones.
TEST(ViewedTableRefresh, TwentyOfEightTakeEverySampleAndTenSecondsGiveOneDecimal) {
    Record few(8, 8, 4);
    EXPECT_EQ(Lines(FormatViewedTable(few.in, 20, ViewedTableOrder::NewestFirst)).size(), 2u + 8u);

    Record r(1000, 1000, 1);
    const std::vector<std::string> lines = Lines(FormatViewedTable(r.in, 10, ViewedTableOrder::NewestFirst));
    ASSERT_EQ(lines.size(), 12u);
    // The logarithm of 1.01 is just above 0 and is cut to 0, which gives one decimal. With a
    // stride of 100 the newest time, 9.99, then rounds to 10.0.
    EXPECT_EQ(ViewedTableTimeDecimals(r.in, 10), 1);  // x = 101 x 10 / 1000 = 1.01
    // Samples 999, 899, ... taken at 9.99, 8.99, ... s, shown with one decimal.
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(lines[2 + i].substr(0, lines[2 + i].find(' ')), std::to_string(10 - i) + ".0") << i;
    // Only channel 1 is in use: the others are 0.
    EXPECT_EQ(lines[2], "10.0 999 0 0 0");
}

// Whatever the order, stride and fill of the record, a row's time is the time of the sample it shows
// (channel 1's value is the sample's position), the first stored sample at 0.
TEST(ViewedTableWriters, EachRowCarriesItsOwnSamplesTime) {
    struct Case {
        int display, stored, setting;
        ViewedTableOrder order;
    };
    const Case cases[] = {
        {1000, 1000, 500, ViewedTableOrder::NewestFirst}, {1000, 1000, 10, ViewedTableOrder::NewestFirst},
        {100, 30, 50, ViewedTableOrder::NewestFirst},     {100, 40, 5, ViewedTableOrder::NewestFirst},
        {125, 125, 20, ViewedTableOrder::NewestFirst},    {100, 30, 50, ViewedTableOrder::OldestFirst},
        {1000, 1000, 10, ViewedTableOrder::OldestFirst},  {125, 125, 20, ViewedTableOrder::OldestFirst},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.display << " " << c.stored << " " << c.setting << " "
                                        << (c.order == ViewedTableOrder::NewestFirst ? "newest" : "oldest"));
        Record r(c.display, c.stored, 1);
        // 2.5 s in milliseconds is 2500 time units, so a record of 100 samples has 25 ms a sample.
        r.in.duration = 2.5;
        r.in.timeUnitMs = 1;
        r.in.timeUnitName = "ms";
        const double perSample = 2500.0 / c.display;
        // A printed time can be off by half its last digit, 0.05 with one decimal. The extra 1e-9
        // absorbs binary rounding when a time falls exactly on that half.
        const double half = 0.5 * std::pow(10.0, -ViewedTableTimeDecimals(r.in, c.setting)) + 1e-9;
        const std::vector<std::string> lines = Lines(FormatViewedTable(r.in, c.setting, c.order));
        // At least two rows are needed, since a single row would not show whether time and sample
        // advance together.
        ASSERT_GT(lines.size(), 3u);
        for (size_t i = 2; i < lines.size(); ++i) {
            double time = 0, position = 0;
            ASSERT_EQ(std::sscanf(lines[i].c_str(), "%lf %lf", &time, &position), 2) << lines[i];
            // The stored samples end the record, so the first one is at display - stored. With 100
            // and 30 that is position 70 at time 0, and position 71 comes 25 ms later.
            EXPECT_NEAR(time, (position - (c.display - c.stored)) * perSample, half) << lines[i];
        }
    }
}

// The refresh writes an empty name as 0.00, whereas the command's file leaves the field empty.
// With manual sampling the samples have no even time step, so all rows repeat one time.
TEST(ViewedTableRefresh, EmptyNamesAndManualSampling) {
    Record r(100, 40, 4);
    r.in.names[2] = "";
    // The offset is subtracted: the code 199 with offset -7 gives 206.
    r.in.offset[1] = -7;
    r.in.manualSampling = true;
    // A negative number of decimals is treated as none, so channel 4 prints 399.
    r.in.decimals = {1, 0, 2, -3};
    const std::vector<std::string> lines = Lines(FormatViewedTable(r.in, 5, ViewedTableOrder::NewestFirst));
    EXPECT_EQ(lines[0], "5\tChannel1\tChannel2\t0.00\tChannel4");
    ASSERT_EQ(lines.size(), 2u + 5u);
    // Every row carries the start time 40 / 100 x 10 = 4 s.
    for (size_t i = 2; i < lines.size(); ++i) EXPECT_EQ(lines[i].substr(0, 4), "4.0 ") << lines[i];
    EXPECT_EQ(lines[2], "4.0 99.0 206 299.00 399");
}

// With 30 samples stored, a setting of 50 lists them all, and the header carries 30, the number of
// rows really written.
TEST(ViewedTableCommand, OldestFirstFromZeroAndFewerThanTheSetting) {
    Record r(100, 30, 2);
    r.in.names[2] = "";
    const std::vector<std::string> lines = Lines(FormatViewedTable(r.in, 50, ViewedTableOrder::OldestFirst));
    ASSERT_EQ(lines.size(), 2u + 30u);
    // The empty third name leaves two TABs in a row, which keeps the fourth name in its place for
    // the reader.
    EXPECT_EQ(lines[0], "30\tChannel1\tChannel2\t\tChannel4");
    // x = (0 + 1) x 10 / 100 = 0.1: two decimals.
    EXPECT_EQ(lines[2], "0.00 70 170 0 0");
    EXPECT_EQ(lines[3], "0.10 71 171 0 0");
    // The last of 30 samples is 29 steps after the first, at 29 x 0.1 = 2.9 s, printed with two
    // decimals.
    EXPECT_EQ(lines.back(), "2.90 99 199 0 0");
}

TEST(ViewedTableCommand, ManualSamplingKeepsTimeZero) {
    Record r(6, 6, 3);
    r.in.manualSampling = true;
    for (const std::string& line : Lines(FormatViewedTable(r.in, 500, ViewedTableOrder::OldestFirst))) {
        // Only the two header lines contain TABs; rows use blanks. The test picks out the rows
        // this way.
        if (line.find('\t') == std::string::npos) {
            EXPECT_EQ(line.substr(0, line.find(' ')), "0.0") << line;
        }
    }
}

TEST(ViewedTableWriters, NeverReadOutsideTheBuffers) {
    struct Case {
        int display, stored, bufferLength;
    };
    // The cases cover an empty record, more samples stored than displayed, buffers shorter than
    // the display length, and negative counts.
    const Case cases[] = {{0, 0, 0}, {0, 10, 0}, {100, 500, 100}, {100, 50, 20}, {-5, -5, 3}};
    for (const Case& c : cases) {
        Record r(std::max(c.bufferLength, 0), c.stored, 4);
        // The record is built with the buffer length and only then given its display length, so
        // the inputs can claim 100 samples while each buffer holds 20.
        r.in.displaySamples = c.display;
        for (ViewedTableOrder order : {ViewedTableOrder::NewestFirst, ViewedTableOrder::OldestFirst}) {
            const std::string text = FormatViewedTable(r.in, 10, order);
            // No more rows than displayed samples may appear after the two header lines, and none
            // at all for a negative length.
            EXPECT_LE(Lines(text).size(), 2u + static_cast<size_t>(std::max(c.display, 0)));
        }
    }
}

// The 149 is the longest name kept and the 1000 the largest number of rows listed; both are limits
// of the caller, not of the file.
TEST(ViewedTableReader, ReadsWhatTheWritersWrite) {
    Record r(200, 200, 4);
    r.in.units[3] = "m s";
    const std::string text = FormatViewedTable(r.in, 20, ViewedTableOrder::NewestFirst);
    ViewedTable table;
    ASSERT_EQ(ParseViewedTable(text, 149, 1000, table, nullptr), ViewedTableRead::Read);
    EXPECT_EQ(table.count, 20);
    EXPECT_EQ(table.names[3], "Channel4");
    // The blank in "m s" does not survive the way through the file, because blanks are dropped
    // from header fields.
    EXPECT_EQ(table.units[3], "ms");
    EXPECT_EQ(table.timeHead, "Time(s)");
    ASSERT_EQ(table.rows.size(), 20u);
    // Column 0 is the time, so column 1 is channel 1, whose newest value is its position 199.
    EXPECT_EQ(table.rows[0][1], "199");
    // The refresh lists no more rows than samples are stored.
    ASSERT_EQ(ParseViewedTable(text, 149, 7, table, nullptr), ViewedTableRead::Read);
    EXPECT_EQ(table.rows.size(), 7u);
}

TEST(ViewedTableReader, CutsCountsAndTokensAndNamesDamage) {
    ViewedTable table;
    // The count of 9 is larger than the rows that follow. The reader takes the rows present, as
    // long as each is complete.
    const std::string header = "9\ta\tb\tc\td\r\nu\tv\tw\tx\tTime(s)\r\n";
    ASSERT_EQ(ParseViewedTable(header + "1 2 3 4 5\r\n", 149, 1000, table, nullptr), ViewedTableRead::Read);
    EXPECT_EQ(table.rows.size(), 1u);
    // A negative count lists no rows even though one is present. The 300-character name is cut to
    // the 199 passed here, and plain LF line ends are accepted too.
    ASSERT_EQ(ParseViewedTable("-4\t" + std::string(300, 'n') + "\tb\tc\td\nu\tv\tw\tx\tT\n1 2 3 4 5\n", 199, 1000,
                               table, nullptr),
              ViewedTableRead::Read);
    EXPECT_EQ(table.rows.size(), 0u);
    EXPECT_EQ(table.names[0].size(), 199u);
    std::string message;
    EXPECT_EQ(ParseViewedTable(header + "1 2 3 4 5\r\n1 2 x 4 5\r\n", 149, 1000, table, &message),
              ViewedTableRead::Damaged);
    EXPECT_EQ(message, "line 4: \"x\" is not a number.");
    EXPECT_EQ(ParseViewedTable(header + "1 2 3\r\n", 149, 1000, table, &message), ViewedTableRead::Damaged);
    // A row has five values, the time and four channels, so a line with three leaves the last row
    // incomplete.
    EXPECT_EQ(message, "line 3: the last row has 3 of its 5 values.");
    // A count alone is not enough for this reader, unlike the keyed-in table's, which accepts a
    // file with nothing after the count.
    EXPECT_EQ(ParseViewedTable("20", 149, 1000, table, &message), ViewedTableRead::Damaged);
    EXPECT_EQ(message, "line 1: the header is short.");
}

}  // namespace

TEST(ViewedTableReader, AnEmptyUnitKeepsItsPlaceInTheHeader) {
    // Line input's sensor has no unit: the header holds an empty field between two TABs.
    ViewedTable table;
    // The second line has two TABs in a row after V. A reader that took them as one separator
    // would shift the later units to the left and lose the time head.
    const std::string text =
        "2\tLineInput\tLineInput\t0.00\t0.00\r\nV\t\tV\tV\tTime(ms)\r\n1000.0 -0.00 0.92 0 0\r\n"
        "998.0 -0.02 0.91 0 0\r\n";
    ASSERT_EQ(ParseViewedTable(text, 149, 1000, table, nullptr), ViewedTableRead::Read);
    EXPECT_EQ(table.units[1], "");
    EXPECT_EQ(table.units[2], "V");
    EXPECT_EQ(table.timeHead, "Time(ms)");
    ASSERT_EQ(table.rows.size(), 2u);
    // Times and values stay as the text in the file: "1000.0" keeps its decimal, and column 2 of
    // the second row is the second channel's 0.91.
    EXPECT_EQ(table.rows[0][0], "1000.0");
    EXPECT_EQ(table.rows[1][2], "0.91");
}
