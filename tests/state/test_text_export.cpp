// The comma-separated export: header, columns, the walk and its time column, the locale, quoting and the write.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/atomic_file.h"
#include "state/text_export.h"
#include "support/temp_folder.h"

namespace {

// Builds export requests from known sample codes and compares the resulting text line by line,
// first in memory and later through a written file. Lines splits the text at CRLF, Ramp and Codes
// supply columns whose values reveal which sample was read, and TenSecondsAt1000Hz supplies the
// common request. A point of the export stands for a stride of samples, and most expected values
// follow from that stride. The last test writes under a German locale and lets Python judge the
// result.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        // The search is for the pair, so a lone line feed inside a quoted name does not split the
        // line.
        const size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "every line ends with CRLF";
        // EXPECT_NE lets the function run on. Without this break, npos + 2 would wrap round to 1
        // and the loop would start over without end.
        if (end == std::string::npos) break;
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// A channel whose codes are their index scaled: code i is physical i x 0.001 - 1.
TextExportColumn Ramp(const std::string& name, const std::string& unit, const std::vector<int16_t>& codes) {
    TextExportColumn column;
    column.name = name;
    column.unit = unit;
    column.codes = codes;
    column.toPhysical = [](int16_t code) { return code * 0.001 - 1; };
    return column;
}

std::vector<int16_t> Codes(int count) {
    std::vector<int16_t> codes(static_cast<size_t>(count));
    // The remainder keeps the codes within int16_t, whose largest value is 32767: index 30000
    // starts again at code 0.
    for (int i = 0; i < count; ++i) codes[static_cast<size_t>(i)] = static_cast<int16_t>(i % 30000);
    return codes;
}

// 10000 samples over 10 s are 1000 a second. The caller's number of points sets the stride: 500
// points take every 20th sample, 50 points every 200th.
TextExportRequest TenSecondsAt1000Hz(int points) {
    TextExportRequest r;
    r.durationIndex = 3;  // 10 s: the time column in seconds
    r.monitorDuration = 10;
    r.displaySamples = 10000;
    r.validSamples = 10000;
    r.points = points;
    r.firstPoint = 0;
    r.lastPoint = points - 1;
    return r;
}

TEST(TextExport, TwoChannelsGiveTheTimeAndTwoColumns) {
    const auto a = Codes(10000), b = Codes(10000);
    TextExportRequest r = TenSecondsAt1000Hz(500);
    r.columns = {Ramp("Voltage", "V", a), Ramp("Force", "N", b)};
    const std::vector<std::string> lines = Lines(BuildTextExport(r));
    ASSERT_EQ(lines.size(), 501u);
    EXPECT_EQ(lines[0], "Time(s),Voltage (V),Force (N)");
    for (const std::string& line : lines) EXPECT_EQ(std::count(line.begin(), line.end(), ','), 2) << line;
    // Every 20th sample, 0.02 s apart, two decimals.
    EXPECT_EQ(lines[1], "0.00,-1.000,-1.000");
    // Point 1 is sample 20, code 20, and 20 x 0.001 - 1 = -0.980.
    EXPECT_EQ(lines[2], "0.02,-0.980,-0.980");
    EXPECT_EQ(lines[500], "9.98,8.980,8.980");
}

TEST(TextExport, TheTimeColumnByDurationAndManualSampling) {
    struct Case {
        int durationIndex;
        double duration;
        int64_t display, valid, points;
        bool manual;
        std::string unit;
        double step;
        int decimals;
    };
    // The step is stride x duration / display samples in the column's unit. For the day-long
    // record the stride is 86400 / 1440 = 60 samples of 1 s, which makes 1 min. Manual sampling
    // ignores the duration and counts points, so the step is 1 and not 10 / 50 = 0.2.
    const Case cases[] = {
        {3, 10, 10000, 10000, 500, false, "s", 0.02, 2},
        {0, 1, 44100, 44100, 44100, false, "ms", 1000.0 / 44100, 2},
        {2, 5, 100, 100, 100, false, "ms", 50, 1},
        {15, 86400, 86400, 86400, 1440, false, "min", 1, 1},  // minutes as a fraction: 1000 / 60000 is no integer
        {3, 10, 50, 50, 50, true, "s", 1, 0},
        {3, 10, 10000, 0, 500, false, "s", 0.001, 4},  // nothing captured yet: stride 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.durationIndex);
        TextExportRequest r;
        r.durationIndex = c.durationIndex;
        r.monitorDuration = c.duration;
        r.displaySamples = c.display;
        r.validSamples = c.valid;
        r.points = c.points;
        r.manualSampling = c.manual;
        // Planning looks at the numbers of the request alone; no columns are needed to get unit,
        // step and decimals.
        const TextExportPlan plan = PlanTextExport(r);
        EXPECT_EQ(plan.unitLabel, c.unit);
        EXPECT_NEAR(plan.timeStep, c.step, 1e-12);
        EXPECT_EQ(plan.timeDecimals, c.decimals);
    }
}

TEST(TextExport, AWideRangeIsCutTo65535LinesWhoseTimesDoNotDrift) {
    const auto a = Codes(200000);
    TextExportRequest r;
    r.durationIndex = 4;  // 30 s
    r.monitorDuration = 30;
    r.displaySamples = 200000;
    r.validSamples = 200000;
    r.points = 200000;
    r.firstPoint = 0;
    r.lastPoint = 199999;
    r.columns = {Ramp("A", "V", a)};
    int64_t written = 0;
    // The count handed back leaves out the header, which is why the text has one line more than
    // the limit.
    const std::vector<std::string> lines = Lines(BuildTextExport(r, &written));
    EXPECT_EQ(written, kMaxExportLines);
    ASSERT_EQ(lines.size(), 65536u);
    // Line k holds k x 0.00015 s.
    EXPECT_EQ(lines.back().substr(0, lines.back().find(',')), "9.8301");
}

TEST(TextExport, TheFirstWrittenPointIsAtTimeZeroAndTheWalkStopsAtTheLastSample) {
    const auto a = Codes(1000);
    TextExportRequest r = TenSecondsAt1000Hz(100);
    r.displaySamples = 1000;
    // The valid samples are the last 600 of the 1000 on display, so the walk starts at 1000 - 600
    // = 400 with a stride of 600 / 100 = 6.
    r.validSamples = 600;  // the walk starts at sample 400, every 6th
    // Point 5 is sample 400 + 5 x 6 = 430, code 430, written as -0.570. Points 5 to 99 make 95
    // lines, and the header makes 96.
    r.firstPoint = 5;
    r.lastPoint = 200;  // beyond the points: the walk ends at the last valid sample
    r.columns = {Ramp("A", "V", a)};
    const std::vector<std::string> lines = Lines(BuildTextExport(r));
    ASSERT_EQ(lines.size(), 96u);
    EXPECT_EQ(lines[1].substr(0, lines[1].find(',')), "0.00");
    EXPECT_EQ(lines[1].substr(lines[1].find(',') + 1), "-0.570");          // sample 430
    EXPECT_EQ(lines.back().substr(lines.back().find(',') + 1), "-0.006");  // sample 994

    // A walk longer than the buffer ends at its last valid sample.
    r.points = 1000;
    r.validSamples = 1000;
    r.firstPoint = 0;
    r.lastPoint = 999;
    // The start is now 2000 - 1000 = 1000, one past the last index of the 1000 codes, so just the
    // header is left.
    r.displaySamples = 2000;                          // more samples behind the screen than the buffer holds
    EXPECT_EQ(Lines(BuildTextExport(r)).size(), 1u);  // starts at 1000: nothing valid
}

TEST(TextExport, ALoggerChannelWithoutASensorExportsZeros) {
    const auto a = Codes(10000);
    TextExportRequest r = TenSecondsAt1000Hz(50);
    TextExportColumn none;
    none.name = "None Selected";
    // This column has neither codes nor a conversion; the flag makes the export write a fixed 0.0
    // instead of asking for them. The missing unit still leaves its empty brackets in the header.
    none.zeroText = true;
    r.columns = {Ramp("A", "V", a), none};
    const std::vector<std::string> lines = Lines(BuildTextExport(r));
    ASSERT_EQ(lines.size(), 51u);
    EXPECT_EQ(lines[0], "Time(s),A (V),None Selected ()");
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].substr(lines[i].rfind(',')), ",0.0");
}

TEST(TextExport, NamesAreUtf8AndQuotedOnlyWhenTheyMustBe) {
    const auto a = Codes(100);
    TextExportRequest r = TenSecondsAt1000Hz(1);
    r.displaySamples = 100;
    r.validSamples = 100;
    // The byte B0 is the degree sign in Latin-1 and becomes C2 B0 in UTF-8. The literal is split
    // before the C because a hex escape would otherwise swallow it as a further digit.
    r.columns = {Ramp("Temp \xB0 probe",
                      "\xB0"
                      "C",
                      a),
                 Ramp("Pressure, gauge", "kPa", a), Ramp("Say \"hi\"", "V", a), Ramp("Two\nlines", "V", a)};
    const std::vector<std::string> lines = Lines(BuildTextExport(r));
    ASSERT_FALSE(lines.empty());
    // Name and unit form one cell, so the quotes enclose both. A comma, a quote or a line feed
    // calls for them, and a quote inside is doubled; the blank and the degree sign do not.
    EXPECT_EQ(lines[0],
              "Time(s),Temp \xC2\xB0 probe (\xC2\xB0"
              "C),\"Pressure, gauge (kPa)\",\"Say \"\"hi\"\" (V)\",\"Two\nlines (V)\"");
}

TEST(TextExport, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft) {
    testing_support::TempFolder folder;
    const auto blocker = folder.Write("blocker", "a file, not a folder");
    const auto a = Codes(100);
    TextExportRequest r = TenSecondsAt1000Hz(10);
    r.columns = {Ramp("A", "V", a)};
    std::string error;
    // Using a file as a folder fails for any user, whereas missing write permission would not stop
    // root.
    EXPECT_FALSE(WriteTextExport(blocker / "untitled.csv", r, &error));  // ENOTDIR
    EXPECT_FALSE(error.empty());
    std::string kept;
    ASSERT_TRUE(platform::ReadWholeFile(blocker, kept));
    EXPECT_EQ(kept, "a file, not a folder");

    // An existing export is replaced whole.
    const auto target = folder.Write("old.csv", "old contents that are longer than nothing");
    ASSERT_TRUE(WriteTextExport(target, r, &error)) << error;
    std::string text;
    ASSERT_TRUE(platform::ReadWholeFile(target, text));
    EXPECT_EQ(text, BuildTextExport(r));
}

// Under a German locale (',' as the decimal point) the file keeps '.', and Python's csv module reads
// it back: every cell within 0.0005 of its physical value, every time k x step.
class TextExportUnderGermanLocale : public testing::Test {
protected:
    // The locale is built into a temporary folder, so the machine need not have it installed.
    // LOCPATH points the C library there and is inherited by the Python process started later. If
    // localedef fails, the flag stays false and the test stops with a message.
    static void SetUpTestSuite() {
        s_Folder = new testing_support::TempFolder;
        const std::string locales = (s_Folder->Path() / "locales").string();
        std::filesystem::create_directories(locales);
        const std::string command = "localedef -i de_DE -f UTF-8 '" + locales + "/de_DE.UTF-8' >/dev/null 2>&1";
        s_Generated = std::system(command.c_str()) == 0;
        if (s_Generated) setenv("LOCPATH", locales.c_str(), 1);
    }
    static void TearDownTestSuite() {
        unsetenv("LOCPATH");
        delete s_Folder;
    }
    static testing_support::TempFolder* s_Folder;
    static bool s_Generated;
};
testing_support::TempFolder* TextExportUnderGermanLocale::s_Folder = nullptr;
bool TextExportUnderGermanLocale::s_Generated = false;

TEST_F(TextExportUnderGermanLocale, PythonsCsvModuleReadsItBack) {
    ASSERT_TRUE(s_Generated) << "localedef could not make de_DE.UTF-8";
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    char check[16];
    // Guards the test itself: if the comma were not in force here, a point in the file would prove
    // nothing.
    std::snprintf(check, sizeof check, "%.1f", 1.5);
    EXPECT_STREQ(check, "1,5");  // the locale is in force for printf

    std::vector<int16_t> a(8000), b(8000);
    for (int i = 0; i < 8000; ++i) {
        // Runs from -32000 to 31992, and b from 32000 down to -23993, so both stay within int16_t
        // while covering most of the range.
        a[static_cast<size_t>(i)] = static_cast<int16_t>(i * 8 - 32000);
        b[static_cast<size_t>(i)] = static_cast<int16_t>(32000 - i * 7);
    }
    // This is about 32.76 codes per unit, so neighbouring codes differ by roughly 0.03 and the
    // physical values have long fractions. That puts the rounding to three decimals to the test.
    const double scale = 65534 / 2000.5;  // a range of -1000.25 to 1000.25, as a sensor's scale would be
    const double offset = -32767 + 1000.25 * scale;
    auto physical = [=](int16_t code) { return (code - offset) / scale; };
    TextExportRequest r;
    r.durationIndex = 3;
    r.monitorDuration = 8;
    r.displaySamples = 8000;
    r.validSamples = 8000;
    r.points = 8000;
    r.lastPoint = 7999;
    TextExportColumn first = Ramp("Druck, absolut", "kPa", a);
    first.toPhysical = physical;
    TextExportColumn second = Ramp("Temperatur",
                                   "\xB0"
                                   "C",
                                   b);
    second.toPhysical = physical;
    r.columns = {first, second};
    const std::filesystem::path csv = s_Folder->Path() / "export.csv";
    std::string error;
    ASSERT_TRUE(WriteTextExport(csv, r, &error)) << error;
    // setlocale acts on the whole process, so the comma is taken back as soon as the export is
    // written.
    std::setlocale(LC_ALL, "C");

    std::ofstream expected(s_Folder->Path() / "expected.txt");
    // 17 significant digits carry a double through text without loss, so the comparison measures
    // the rounding of the export and not that of this file.
    expected.precision(17);
    for (int i = 0; i < 8000; ++i)
        expected << physical(a[static_cast<size_t>(i)]) << ' ' << physical(b[static_cast<size_t>(i)]) << '\n';
    // Closing flushes the buffer; Python would otherwise find the file incomplete.
    expected.close();
    // The script first confirms that Python itself runs with the comma. float() ignores the locale
    // and accepts just the point, so a comma in a cell would fail there. A failed assert ends
    // Python with a non-zero status, which the test sees.
    const std::string script = R"(
import csv, locale, sys
locale.setlocale(locale.LC_ALL, '')
assert locale.localeconv()['decimal_point'] == ','
rows = list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8')))
assert rows[0] == ['Time(s)', 'Druck, absolut (kPa)', 'Temperatur (\u00b0C)'], rows[0]
want = [tuple(map(float, l.split())) for l in open(sys.argv[2])]
assert len(rows) == 8001, len(rows)
for k, (row, (a, b)) in enumerate(zip(rows[1:], want)):
    assert len(row) == 3, row
    assert abs(float(row[0]) - k * 0.001) < 1e-9, (k, row)
    assert abs(float(row[1]) - a) <= 0.0005 and abs(float(row[2]) - b) <= 0.0005, (k, row, a, b)
print('ok')
)";
    std::ofstream(s_Folder->Path() / "check.py") << script;
    const std::string command = "LC_ALL=de_DE.UTF-8 /usr/bin/python3 '" + (s_Folder->Path() / "check.py").string() +
                                "' '" + csv.string() + "' '" + (s_Folder->Path() / "expected.txt").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
