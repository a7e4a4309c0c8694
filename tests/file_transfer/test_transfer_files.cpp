// exp.txt and Zdefault.ini of the transfer utility: reading outside input and writing them back.
#include <gtest/gtest.h>

#include <string>

#include "file_transfer/experiment_titles.h"
#include "file_transfer/transfer_defaults.h"

namespace {
using namespace file_transfer;

TEST(ExperimentTitles, ReadsTheMainProgramsLinesWithEitherLineEnd) {
    ExperimentTitles titles;
    ParseExperimentTitles("0\tPendulum\n1\tCooling\r\n19\tLast one", titles);
    EXPECT_EQ(titles[1], "Pendulum");
    EXPECT_EQ(titles[2], "Cooling");
    EXPECT_EQ(titles[20], "Last one");
    EXPECT_EQ(titles[3], "");
}

TEST(ExperimentTitles, SkipsLinesThatWouldLeaveTheTable) {
    const std::string longest(kMaxTokenLength, 'a');
    const std::string overlong(kMaxTokenLength + 1, 'b');
    // Lines numbered 3 would land in entry 4 if a check let them through, and the loop below looks
    // there too.
    const struct {
        const char* why;
        std::string line;
    } skipped[] = {
        {"number 20", "20\tBeyond"},
        {"negative number", "-1\tBefore"},
        {"no tab", "3 Pendulum"},
        {"no number", "x\tWord"},
        {"trailing junk", "3x\tWord"},
        {"overlong title", "3\t" + overlong},
        {"huge number", "99999999999999999999\tHuge"},
    };
    for (const auto& c : skipped) {
        ExperimentTitles titles;
        titles[5] = "kept";
        // Slot 4 is experiment 5; the line after a skipped one still counts.
        ParseExperimentTitles(c.line + "\n4\tnext", titles);
        EXPECT_EQ(titles[5], "next") << c.why;
        for (int n = 1; n <= kExperimentCount; ++n) {
            if (n != 5) {
                EXPECT_EQ(titles[static_cast<size_t>(n)], "") << c.why << " entry " << n;
            }
        }
    }
    ExperimentTitles titles;
    // A title of exactly kMaxTokenLength characters still fits; one more is refused.
    ParseExperimentTitles("2\t" + longest + "\n", titles);
    EXPECT_EQ(titles[3], longest);
}

TEST(ExperimentTitles, ATitleEndsAtTheNextTabOrLineEnd) {
    ExperimentTitles titles;
    ParseExperimentTitles("5\tSpring\textra\n6\tOld\rMac", titles);
    EXPECT_EQ(titles[6], "Spring");
    // A lone CR ends the title too, so it never comes back as a line end of its own.
    EXPECT_EQ(titles[7], "Old");
}

TEST(ExperimentTitles, WritesTwentyEntriesWithoutAFinalLineEnd) {
    ExperimentTitles titles;
    titles[1] = "Pendulum";
    titles[20] = "Last";
    const std::string text = FormatExperimentTitles(titles);
    // Untitled entries are written too: the first line takes 11 characters and the empty second
    // one 3, which makes 14.
    EXPECT_EQ(text.substr(0, 14), "0\tPendulum\n1\t\n");
    EXPECT_EQ(text.substr(text.size() - 8), "\n19\tLast");
    ExperimentTitles back;
    ParseExperimentTitles(text, back);
    // Whole tables are compared, so the 18 untitled entries must come back empty.
    EXPECT_EQ(back, titles);
}

TEST(TransferDefaults, WritesOneLineOfTabSeparatedFields) {
    TransferDefaults defaults;
    defaults.role = 1;
    defaults.modeIndex = 0;
    defaults.systemFiles = false;
    defaults.userExperiments = true;
    defaults.calibration = true;
    defaults.sensors = false;
    defaults.keyedInTable = true;
    defaults.folder = "/home/teacher/class 5b";
    // The flags follow role and mode in the order system files, user experiments, calibration,
    // sensors, keyed-in table. The space in the folder survives because a TAB, not a blank, ends a
    // field.
    EXPECT_EQ(FormatTransferDefaults(defaults), "1\t0\t0\t1\t1\t0\t1\t/home/teacher/class 5b\t");
    const auto back = ParseTransferDefaults(FormatTransferDefaults(defaults));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->role, 1);
    EXPECT_EQ(back->modeIndex, 0);
    EXPECT_FALSE(back->systemFiles);
    EXPECT_TRUE(back->userExperiments);
    EXPECT_TRUE(back->calibration);
    EXPECT_FALSE(back->sensors);
    EXPECT_TRUE(back->keyedInTable);
    EXPECT_EQ(back->folder, "/home/teacher/class 5b");
}

TEST(TransferDefaults, DamagedFilesAreNotDefaults) {
    // In order: an empty file, too few fields, a flag that is no number, role 3, mode 2, role -1
    // and text without a TAB.
    const char* damaged[] = {"",
                             "0\t1\t0\t1\t0\t0\t",
                             "0\t1\tx\t1\t0\t0\t0\t/tmp\t",
                             "3\t1\t0\t1\t0\t0\t0\t/tmp\t",
                             "0\t2\t0\t1\t0\t0\t0\t/tmp\t",
                             "-1\t1\t0\t1\t0\t0\t0\t/tmp\t",
                             "garbage"};
    for (const char* text : damaged) EXPECT_FALSE(ParseTransferDefaults(text).has_value()) << text;
}

TEST(TransferDefaults, AFileFromTheOlderProgramStillReads) {
    // The backslash is plain data: the last field is the drive letter, colon and backslash, and
    // the TAB after it closes the field.
    const auto defaults = ParseTransferDefaults("2\t1\t1\t1\t0\t1\t0\tA:\\\t");
    ASSERT_TRUE(defaults.has_value());
    EXPECT_EQ(defaults->role, 2);
    EXPECT_TRUE(defaults->systemFiles);
    EXPECT_TRUE(defaults->sensors);
    EXPECT_EQ(defaults->folder, "A:\\");
}

}  // namespace
