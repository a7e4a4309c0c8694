// Open Special's rules without windows: the channel labels of a file, the channel taken without
// asking, and which files can be shown beside graph 1's.
#include <gtest/gtest.h>

#include "shell/app/open_special.h"
#include "state/text_state.h"
#include "shell/app/program.h"

namespace {

// Builds the settings in memory, so the label rules can be tested without a file on disk.
DocumentSettings FileOf(InputType inputType, std::array<const char*, 4> names) {
    DocumentSettings d;
    d.SetInputType(InputCode(inputType));
    for (size_t c = 0; c < 4; ++c) SetFixedText(d.m_ChannelName[c], names[c]);
    return d;
}

TEST(OpenSpecialLabels, FollowTheFilesInput) {
    // All inputs get the same names, so differences between the rows come from the input alone.
    // Input 0 replaces Temperature and hides Light, while input 30 keeps all four.
    const std::array<const char*, 4> names = {"Temperature", "Voltage", "None Selected", "Light"};
    const struct {
        int input;
        // Compared exactly, so the trailing spaces of the Sound Sensor label count.
        std::array<std::string, 4> labels;
        int only;  // the channel taken without asking
    } cases[] = {
        {0, {"Sound Sensor       ", "Voltage", "None Selected", "None Selected"}, 0},
        {1, {"Induced E.M.F. Sensor", "Voltage", "None Selected", "None Selected"}, 0},
        {4, {"Stethoscope", "Voltage", "None Selected", "None Selected"}, 0},
        {10, {"Line In", "Line In", "None Selected", "None Selected"}, 0},
        {11, {"Generator Direct", "Generator Direct", "None Selected", "None Selected"}, 0},
        {30, {"Temperature", "Voltage", "None Selected", "Light"}, 0},
    };
    for (const auto& c : cases) {
        const auto labels = GraphChannelLabels(FileOf(ToInputType(c.input), names));
        EXPECT_EQ(labels, c.labels) << c.input;
        EXPECT_EQ(OnlyChannelWithData(labels), c.only) << c.input;
    }
    // Channels are numbered from 1, and both "None" and "None Selected" count as empty: Light in
    // the third place gives 3. The result is 0 when no channel has data, and also when several do,
    // as in the table above.
    EXPECT_EQ(OnlyChannelWithData({"None Selected", "None", "Light", "None Selected"}), 3);
    EXPECT_EQ(OnlyChannelWithData({"Sound Sensor       ", "None", "None Selected", "None Selected"}), 1);
    EXPECT_EQ(OnlyChannelWithData({"None", "None", "None", "None"}), 0);
    // The source name differs from the channel label: Line Input here, Line In there.
    EXPECT_EQ(GetInputSourceName(InputType::LineInput), "Line Input");
    EXPECT_EQ(GetInputSourceName(InputType::UsbLogger), "");
}

TEST(OpenSpecialComparison, GraphsMustMatchGraphOnesKindOfRecording) {
    // Resets the shared program state, so earlier tests cannot influence the comparison.
    Program() = ProgramState{};
    auto file = [](int input, int duration, bool manual) {
        GraphFile f;
        f.inputType = ToInputType(input);
        f.duration = duration;
        f.manual = manual;
        return f;
    };
    const struct {
        GraphFile first, other;
        // Null means the two graphs may be shown together, which the loop expects as an empty
        // string.
        const char* refusal;
    } cases[] = {
        {file(0, 5, false), file(0, 10, false), kOpenSpecialMismatchMessage},
        {file(0, 5, false), file(1, 5, false), kOpenSpecialMismatchMessage},
        {file(0, 5, false), file(0, 5, false), nullptr},
        {file(30, 60, true), file(30, 60, false), kOpenSpecialTypeMessage},
        {file(30, 60, true), file(0, 5, true), nullptr},  // manual data compare whatever their length
        {file(30, 60, false), file(30, 60, true), nullptr},
    };
    // Durations 5 and 10 are refused, as are inputs 0 and 1. A manual first graph accepts only
    // manual ones but ignores input and length; a first graph that is not manual accepts a manual
    // one of equal input and length.
    for (const auto& c : cases) {
        EXPECT_EQ(CompareWithFirstGraph(c.first, c.other), c.refusal ? std::string(c.refusal) : std::string())
            << c.first.inputType << "/" << c.other.inputType;
    }
}

}  // namespace
