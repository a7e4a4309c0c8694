// The automatic-identification files AutoID.txt and AUTOIDLOAD.txt.
#include "sensor_files_fixture.h"

#include "sensors/auto_id_files.h"
#include "support/message_box_recorder.h"
#include "state/program_state.h"

TEST_F(SensorFilesTest, AutoIdRowsAndGroupSizes) {
    Write("KPX50/AutoID.txt", "VR 50 1 0 0\n1 1 1\n1 2 2\n1 3 1\n2 1 1\n2 2 1\n3 1 4\n12 1 1\n");
    testing_support::MessageBoxRecorder boxes;
    SensorFiles files;
    LoadAutoIdTableFile(state, files, 50);
    EXPECT_EQ(files.autoIdVersions[0], 50);
    EXPECT_EQ(files.autoIdGroupSize[2], 3);
    EXPECT_EQ(files.autoIdGroupSize[3], 2);
    EXPECT_EQ(files.autoIdEntries[AutoIdRow(files, 1, 2)].rangeCount, 2);
    EXPECT_EQ(files.autoIdEntries[AutoIdRow(files, 2, 2)].position, 2);
    EXPECT_EQ(files.autoIdEntries[AutoIdRow(files, 3, 1)].rangeCount, 4);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("line 8"), std::string::npos);
}

TEST_F(SensorFilesTest, AutoIdMessages) {
    testing_support::MessageBoxRecorder boxes;
    SensorFiles files;
    files.autoIdEntries[0].group = 4;
    LoadAutoIdTableFile(state, files, 50);
    EXPECT_EQ(files.autoIdEntries[0].group, 0) << "a missing file leaves no old table behind";
    files.autoIdEntries[0].group = 4;
    // The version line starts with V instead of VR. The valid row under it must not be loaded
    // either, and the old entry seeded above must be cleared.
    Write("KPX50/AutoID.txt", "V 50 1 0 0\n1 1 1\n");
    LoadAutoIdTableFile(state, files, 50);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Can not open AutoID.txt");
    EXPECT_EQ(boxes.Boxes()[1].text, "VR format error in AutoID.txt");
    EXPECT_EQ(files.autoIdEntries[0].group, 0);
}

namespace {
// Builds two blocks of twelve rows under the given count line. The values 0, 100, 200 and 300 plus
// the row number tell block and column apart, and the extra word in the first block must be
// ignored.
std::string LoadListText(const std::string& countLine) {
    std::string text = "VR 52 1 0 0\n\n" + countLine + "Group\tPosition\n";
    for (int i = 0; i < 12; ++i) text += std::to_string(i) + "\t" + std::to_string(100 + i) + "\tmore\n";
    text += "Code\tSlot\n";
    for (int i = 0; i < 12; ++i) text += std::to_string(200 + i) + "\t" + std::to_string(300 + i) + "\n";
    return text;
}
}  // namespace

TEST(AutoIdLoadListText, MarkerMustBeExact) {
    int sensorSet = 50;
    AutoIdLoadList list;
    ASSERT_EQ(ParseAutoIdLoadList(LoadListText("12\t\t//Total Index\n"), sensorSet, list), 1);
    EXPECT_EQ(sensorSet, 52);
    EXPECT_EQ(list.count, 12);
    // Two blocks of 12 rows with 2 numbers each make 48 values, the second block following the
    // first: row 11 of the first block is at 22 and 23, and the second block begins at 24.
    ASSERT_EQ(list.values.size(), 48u);
    EXPECT_EQ(list.values[2 * 11], 11);
    EXPECT_EQ(list.values[2 * 11 + 1], 111);
    EXPECT_EQ(list.values[2 * 12], 200);
    EXPECT_EQ(list.values[2 * 23 + 1], 311);

    // A space before the tabs, a single tab, a small i and a missing marker are each refused, and
    // the values of the earlier good parse are emptied.
    for (const char* line : {"12 \t\t//Total Index\n", "12\t//Total Index\n", "12\t\t//Total index\n", "x\n"}) {
        EXPECT_EQ(ParseAutoIdLoadList(LoadListText(line), sensorSet, list), 0) << line;
        EXPECT_TRUE(list.values.empty());
    }
    // The count promises far more rows than the twelve that follow.
    EXPECT_EQ(ParseAutoIdLoadList(LoadListText("99999999\t\t//Total Index\n"), sensorSet, list), 0);
}

TEST_F(SensorFilesTest, MissingLoadListGivesOneWithNoPairs) {
    testing_support::MessageBoxRecorder boxes;
    int sensorSet = 50;
    AutoIdLoadList list;
    // The result is 1 even without a file, so a caller has to look at the count to see that there
    // are no pairs.
    EXPECT_EQ(LoadAutoIdLoadList(state, SensorFiles{}, sensorSet, list), 1);
    EXPECT_EQ(list.count, 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "No file being selected!!\nOperation Aborted.");
}
