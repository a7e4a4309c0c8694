// exp.txt: the titles of the twenty user experiments, read as the dialog lists them and written back.
#include <gtest/gtest.h>

#include <string>

#include "shell/app/user_experiments.h"

namespace {

TEST(UserExperimentTitles, ListEachSlotAtItsOwnPosition) {
    // The count is the highest accepted slot plus 1, so slots 0 and 3 give 4 with empty titles
    // between. Slots 25 and -1 are passed over. A line without a number takes the slot after the
    // line before it: Cooling follows 4 and lands in 5, making 6. A title is cut after 60
    // characters.
    const struct {
        const char* what;
        const char* text;
        int count;
        std::vector<std::pair<int, std::string>> titles;  // slots that must hold these titles
    } cases[] = {
        {"two lines", "0\tPendulum\n1\tCooling", 2, {{0, "Pendulum"}, {1, "Cooling"}}},
        {"CR LF line ends", "0\tPendulum\r\n1\tCooling\r\n", 2, {{0, "Pendulum"}, {1, "Cooling"}}},
        {"a gap", "0\tPendulum\n3\tSpring", 4, {{0, "Pendulum"}, {1, ""}, {2, ""}, {3, "Spring"}}},
        {"slots outside 0-19", "25\tToo far\n-1\tBefore\n2\tThird", 3, {{2, "Third"}}},
        {"blanks for the TAB", "4 Pendulum", 5, {{4, "Pendulum"}}},
        {"a line without a number", "4\tPendulum\nCooling", 6, {{4, "Pendulum"}, {5, "Cooling"}}},
        {"empty titles", "0\t\n1\t", 2, {{0, ""}, {1, ""}}},
        {"a title of 61 characters",
         "0\t"
         "123456789012345678901234567890123456789012345678901234567890X",
         1,
         {{0, "123456789012345678901234567890123456789012345678901234567890"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UserExperimentTitles titles;
        EXPECT_EQ(ReadExperimentTitles(c.text, titles), c.count);
        for (const auto& [slot, title] : c.titles) EXPECT_EQ(titles[static_cast<size_t>(slot)], title) << slot;
    }
}

TEST(UserExperimentTitles, SlotsNotNamedKeepWhatTheyHeld) {
    UserExperimentTitles titles;
    titles[1] = "Earlier";
    titles[5] = "Far";
    // Slots 0 and 2 give a count of 3. Slot 1 lies inside that count and slot 5 beyond it, and
    // both keep their titles.
    EXPECT_EQ(ReadExperimentTitles("0\tPendulum\n2\tSpring", titles), 3);
    EXPECT_EQ(titles[1], "Earlier");
    EXPECT_EQ(titles[5], "Far");
    // Slots count from 0, but the list shows them from 1.
    EXPECT_EQ(ExperimentListEntry(1, titles[1]), "2 - Earlier");
}

TEST(UserExperimentTitles, WriteTheFormTheTransferUtilityReads) {
    UserExperimentTitles titles;
    titles[0] = "Pendulum";
    titles[1] = "Cooling curve";
    // Lines are separated, not ended, by \n: nothing follows the last title.
    EXPECT_EQ(FormatExperimentTitles(titles, 2), "0\tPendulum\n1\tCooling curve");
    EXPECT_EQ(FormatExperimentTitles(titles, 0), "");
    UserExperimentTitles read;
    // Writing all twenty slots includes the empty ones, so the reader counts 20 and gets the same
    // titles back.
    EXPECT_EQ(ReadExperimentTitles(FormatExperimentTitles(titles, 20), read), 20);
    EXPECT_EQ(read, titles);
}

TEST(UserExperimentTitles, ATypedTabOrLineEndBecomesABlank) {
    // Each character is replaced singly, so \r\n leaves two blanks and the title keeps its length.
    EXPECT_EQ(CleanTypedTitle("Cooling\tcurve\r\nB"), "Cooling curve  B");
    EXPECT_EQ(ExperimentFileName(0), "udexp1.vq6");
    EXPECT_EQ(ExperimentFileName(19), "udexp20.vq6");
}

}  // namespace
