// The scope's colour file: one line of red, green and blue per user colour, written whole or not at all.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "display/color_settings.h"
#include "state/globals_display.h"
#include "state/load_time_defaults.h"
#include "support/temp_folder.h"

TEST(ColorSettings, PureRedForChannelOneIsTheFifthLine) {
    RestoreLoadTimeGlobals();
    g_ScopeColors[kColorChannel1] = MakeRgb(255, 0, 0);
    g_ScopeColors[kColorBackground] = MakeRgb(1, 2, 3);
    testing_support::TempFolder folder;
    ASSERT_TRUE(SaveColorSettings(folder.Path()));
    std::ifstream file(folder.Path() / "colorsettings");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "1\t2\t3");
    EXPECT_EQ(lines[4], "255\t0\t0");
    RestoreLoadTimeGlobals();
}

TEST(ColorSettings, AnUnwritableFolderWritesNothing) {
    testing_support::TempFolder folder;
    const auto notAFolder = folder.Path() / "file";
    std::ofstream(notAFolder) << "x";
    EXPECT_FALSE(SaveColorSettings(notAFolder));  // a path through a regular file
    std::ifstream kept(notAFolder);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "x");
}
