// The scope's colour file: one line of red, green and blue per user colour, written whole or not at all.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "display/color_settings.h"
#include "state/display_state.h"
#include "support/temp_folder.h"
#include "state/program_state.h"

// Checks how the scope's colours pass between the program state and a tab-separated text file in
// which a line's position alone says which colour it sets. Saving is tested by reading the written
// lines back from a temporary folder. Parsing runs on plain strings over an array filled
// beforehand, so that an entry the text did not touch can be seen. Loading picks one of two files
// by a flag and puts its colours into the state. Each test builds its own state, so the tests can
// run in any order.
TEST(ColorSettings, PureRedForChannelOneIsTheFifthLine) {
    ProgramState state{};
    state.display.scopeColors[kColorChannel1] = MakeRgb(255, 0, 0);
    state.display.scopeColors[kColorBackground] = MakeRgb(1, 2, 3);
    testing_support::TempFolder folder;
    ASSERT_TRUE(SaveColorSettings(state, folder.Path()));
    std::ifstream file(folder.Path() / "colorsettings");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "1\t2\t3");
    EXPECT_EQ(lines[4], "255\t0\t0");
}

TEST(ColorSettings, AnUnwritableFolderWritesNothing) {
    testing_support::TempFolder folder;
    // A regular file stands where the folder is expected, so no file can be created beneath it.
    // Its text is read back to show that the failed save did not overwrite it either.
    const auto notAFolder = folder.Path() / "file";
    std::ofstream(notAFolder) << "x";
    const ProgramState state{};
    EXPECT_FALSE(SaveColorSettings(state, notAFolder));  // a path through a regular file
    std::ifstream kept(notAFolder);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "x");
}

TEST(ColorSettings, ReadingColourFiles) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::pair<int, ColorRef>> expected;  // colour index, value
        std::vector<int> badLines;
    };
    // No case's text produces this value, so an entry that still equals it was not written.
    const ColorRef keep = MakeRgb(9, 9, 9);
    const std::vector<Case> cases = {
        {"five lines change background to channel 1",
         "1\t2\t3\n4\t5\t6\n7\t8\t9\n10\t11\t12\n255\t128\t0\n",
         {{0, MakeRgb(1, 2, 3)}, {4, MakeRgb(255, 128, 0)}, {5, keep}, {11, keep}},
         {}},
        {"each component keeps its low byte", "256\t257\t-1\n", {{0, MakeRgb(0, 1, 255)}, {1, keep}}, {}},
        {"a bad line keeps its colour and the next line is the next colour",
         "1\t2\t3\nred\tgreen\tblue\n4\t5\n7\t8\t9\n",
         {{0, MakeRgb(1, 2, 3)}, {1, keep}, {2, keep}, {3, MakeRgb(7, 8, 9)}},
         {2, 3}},
        {"blank lines and CR LF are skipped",
         "\r\n1 2 3\r\n\n4\t5\t6\r\n",
         {{0, MakeRgb(1, 2, 3)}, {1, MakeRgb(4, 5, 6)}},
         {}},
        {"lines after the twelfth are ignored",
         "1\t1\t1\n1\t1\t1\n1\t1\t1\n1\t1\t1\n1\t1\t1\n1\t1\t1\n1\t1\t1\n1\t1\t1\n1\t1\t1\n1\t1\t1\n1\t1\t1\n2\t2\t2\nb"
         "ad\n",
         {{11, MakeRgb(2, 2, 2)}},
         {}},
    };
    for (const Case& c : cases) {
        std::array<ColorRef, kScopeColorCount> colours;
        colours.fill(keep);
        const ColorFileResult result = ParseColorFile(c.text, colours);
        // Bad lines do not fail the parse; they are only listed.
        EXPECT_TRUE(result.opened) << c.what;
        for (const auto& [index, value] : c.expected)
            EXPECT_EQ(colours[static_cast<size_t>(index)], value) << c.what << " " << index;
        EXPECT_EQ(result.badLines, c.badLines) << c.what;
    }
}

TEST(ColorSettings, LoadColorsReadsTheChosenFileAndAMissingOneChangesNothing) {
    ProgramState state{};
    testing_support::TempFolder folder;
    const ColorRef background = state.display.scopeColors[kColorBackground];
    // The folder is still empty. False selects colorsettings and true selects colordefault, as the
    // loads below show by their different values.
    EXPECT_FALSE(LoadColors(state, false, folder.Path()).opened);
    EXPECT_EQ(state.display.scopeColors[kColorBackground], background);
    std::ofstream(folder.Path() / "colordefault") << "1\t2\t3\n4\t5\t6\n";
    std::ofstream(folder.Path() / "colorsettings") << "7\t8\t9\n";
    ASSERT_TRUE(LoadColors(state, true, folder.Path()).opened);
    EXPECT_EQ(state.display.scopeColors[kColorBackground], MakeRgb(1, 2, 3));
    EXPECT_EQ(state.display.chosenObservationScreenColor, MakeRgb(4, 5, 6));
    ASSERT_TRUE(LoadColors(state, false, folder.Path()).opened);
    EXPECT_EQ(state.display.scopeColors[kColorBackground], MakeRgb(7, 8, 9));
    // The shipped defaults are the colours the program starts with.
    const auto started = state.display.scopeColors;
    state = ProgramState{};
    const auto initial = state.display.scopeColors;
    // The state gets back the colours loaded above, which differ from the initial ones. Without
    // this a load that changed nothing would pass the comparison.
    state.display.scopeColors = started;
    ASSERT_TRUE(LoadColors(state, true, std::filesystem::path(VANTIRO_TESTS_DIR) / ".." / "data").opened);
    EXPECT_EQ(state.display.scopeColors, initial);
}
