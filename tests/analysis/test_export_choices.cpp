// The export dialog's choices: point counts by total, channel boxes by data mode, the data mode by input.
#include <gtest/gtest.h>

#include "analysis/export_choices.h"
#include "state/input_type.h"

namespace {

TEST(ExportChoices, PointCountsByTotal) {
    struct Case {
        int total;
        std::vector<int> counts;
        int selected;
        bool enabled;
    };
    // The selected field is an index into the counts, not a count: 2 stands for 500 in each of the
    // longer lists. With a total of 8000 the list has one entry, so index 0 is the only valid one
    // and the box is disabled.
    const Case cases[] = {
        {8000, {8000}, 0, false},
        {20000, {50, 100, 500, 1000, 5000, 10000, 20000}, 2, true},
        {30000, {50, 100, 500, 1000, 5000, 10000, 22050, 30000}, 2, true},
        {44100, {50, 100, 500, 1000, 5000, 10000, 22050, 44100}, 2, true},  // a listed total is not repeated
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        const ExportPointChoices choices = ExportPointCountChoices(c.total);
        EXPECT_EQ(choices.counts, c.counts);
        EXPECT_EQ(choices.selected, c.selected);
        EXPECT_EQ(choices.enabled, c.enabled);
    }
    // A large total brings in further counts beyond 44100; only the length of that list is checked
    // here.
    EXPECT_EQ(ExportPointCountChoices(3000000).counts.size(), 15u);
}

TEST(ExportChoices, ChannelBoxesAndDataModes) {
    // The mode is not a channel count: mode 3 enables four boxes. The extra parentheses around
    // each array keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ(ExportChannelBoxesOfMode(1).enabled, (std::array<bool, 4>{true, false, false, false}));
    EXPECT_EQ(ExportChannelBoxesOfMode(2).checked, (std::array<bool, 4>{true, true, false, false}));
    EXPECT_EQ(ExportChannelBoxesOfMode(3).enabled, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_EQ(ExportDataMode(InputType::Stethoscope, false), 1);
    EXPECT_EQ(ExportDataMode(InputType::GeneratorDirect, false), 2);
    EXPECT_EQ(ExportDataMode(InputType::UsbLogger, false), 3);
    // The second argument changes the result for the same input type: the logger goes from mode 3
    // to mode 2.
    EXPECT_EQ(ExportDataMode(InputType::UsbLogger, true), 2);
    EXPECT_EQ(ExportDataMode(InputType::VideoMicroscope, false), 1);  // video: one channel
    EXPECT_EQ(DefaultExportFile("/home/u/Documents/Vantiro"), "/home/u/Documents/Vantiro/untitled.csv");
}

}  // namespace
