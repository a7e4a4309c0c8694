// The own-sensor rows of sensors.txt, the group names of class.txt and the texts a user may type.
#include "sensor_files_fixture.h"

#include "sensors/own_sensor_files.h"
#include "sensors/sensor_choice_lists.h"

namespace {

// Checks the path of a user's own sensors through sensors.txt: the list is parsed, the own rows
// are copied into a table, edited, applied back, given positions and written again. Group names,
// typed texts, combo lists and the change to another language edition are tested beside it. In
// these tests low codes such as 1 to 9 are own sensors and codes from 21 up are built in. Row
// builds a record in which group, position and code matter and the rest is filler.
SensorRecord Row(int group, int position, int code, const std::string& name = "S") {
    return {group, position, code, "V", 2, 0.0, 5.0, name};
}

// Positions come back in the order of the codes asked for, not of the rows. A code that is missing
// adds nothing, so the comparison then fails on length.
std::vector<int> PositionsOf(const std::vector<SensorRecord>& rows, std::initializer_list<int> codes) {
    std::vector<int> positions;
    for (int code : codes) {
        for (const SensorRecord& r : rows) {
            if (r.code == code) positions.push_back(r.position);
        }
    }
    return positions;
}

TEST(OwnSensorPlacement, OwnSensorsFollowTheLastBuiltInSensorOfTheirGroupInFileOrder) {
    // Own rows carry positions that must be ignored: code 4 arrives with 9 and code 5 with 3.
    std::vector<SensorRecord> rows = {Row(0, 0, 1), Row(3, 9, 4), Row(3, 1, 61), Row(3, 7, 62), Row(4, 12, 70),
                                      Row(3, 0, 2), Row(4, 3, 5), Row(4, 1, 71), Row(0, 0, 6)};
    ASSERT_TRUE(PlaceOwnSensors(rows));
    // Group 3's built-in sensors end at 7: its two own sensors take 8 and 9, in the order of the file.
    EXPECT_EQ(PositionsOf(rows, {4, 2}), (std::vector<int>{8, 9}));
    // Group 4's built-in sensors end at 12, although that row stands before the one at 1, so the
    // highest position counts and not the last row.
    EXPECT_EQ(PositionsOf(rows, {5}), (std::vector<int>{13}));
    // Group 0 holds no built-in sensor: its rows stay at 0 without taking a place.
    EXPECT_EQ(PositionsOf(rows, {1, 6}), (std::vector<int>{0, 0}));
    EXPECT_EQ(PositionsOf(rows, {61, 62, 70, 71}), (std::vector<int>{1, 7, 12, 1}));
}

TEST(OwnSensorPlacement, AFullGroupRefusesAnotherOwnSensor) {
    // Position 299 is the last one allowed, so the own sensor would need 300.
    std::vector<SensorRecord> rows = {Row(5, 299, 300), Row(5, 0, 7)};
    EXPECT_FALSE(PlaceOwnSensors(rows));
}

TEST(OwnSensorRewrite, TheTableFillsTheOwnRowsWithTheWritersDefaults) {
    SensorListText list;
    list.hasVersion = true;
    list.version = {50, 1, 0, 0};
    list.records = {Row(0, 0, 3), Row(2, 4, 61, "Voltage")};
    OwnSensorTable table{};
    // The table is indexed by sensor code. The empty unit is written as Unit, the empty name as
    // *** and the -1 as 0, while position 0 becomes 5, one after the built-in sensor at 4.
    table[3] = {2, 0, 3, "", "", -1, -1.5, 2.25};
    ASSERT_TRUE(ApplyOwnSensorTable(list.records, table));
    EXPECT_EQ(FormatSensorListText(list),
              "VR 50 1 0 0\n\n2\t5\t3\tUnit\t0\t-1.50000\t2.25000\t***\n2\t4\t61\tV\t2\t0.00000\t5.00000\tVoltage");
}

TEST(OwnSensorRewrite, AListWithoutVersionLineIsWrittenWithoutOne) {
    const SensorListText list = ParseSensorList("1\t1\t60\tC\t1\t-20\t120\tTemperature\n0\t0\t3\tUnit\t2\t0\t5\tX");
    ASSERT_FALSE(list.hasVersion);
    const std::string text = FormatSensorListText(list);
    // Searching backwards from position 0 can match at the very start alone, so this asks whether
    // the text begins with VR.
    EXPECT_EQ(text.rfind("VR", 0), std::string::npos);
    EXPECT_EQ(text, "1\t1\t60\tC\t1\t-20.00000\t120.00000\tTemperature\n0\t0\t3\tUnit\t2\t0.00000\t5.00000\tX");
}

TEST_F(SensorFilesTest, EveryRowOfALongListSurvivesTheRewrite) {
    std::string text = "VR 50 1 0 0\n\n";
    int rows = 0;
    for (int group = 1; group <= 12 && rows < 400; ++group) {
        // Ten groups of 40 reach the limit of 400 rows, so groups 11 and 12 are not used. The
        // codes run from 21 to 420 and stay clear of the own sensors.
        for (int position = 1; position <= 40 && rows < 400; ++position, ++rows) {
            text += std::to_string(group) + "\t" + std::to_string(position) + "\t" + std::to_string(21 + rows) +
                    "\tV\t2\t0\t5\tSensor " + std::to_string(rows) + "\n";
        }
    }
    text += "0\t0\t1\tUnit\t2\t0\t5\tUndefined Sensor";
    const auto path = Write("KPX50/sensors.txt", text);
    SensorListText list;
    std::string message;
    ASSERT_TRUE(ReadSensorListForRewrite(path.string(), list, message)) << message;
    OwnSensorTable table{};
    // The table must be filled from the list before it is edited, because applying it writes the
    // own rows back from the table.
    FillOwnSensorTable(list, table);
    table[1].group = 10;
    table[1].name = "Mine";
    ASSERT_TRUE(ApplyOwnSensorTable(list.records, table));
    ASSERT_TRUE(WriteSensorList(path.string(), list, message)) << message;
    const SensorListText back = ParseSensorList(Read("KPX50/sensors.txt"));
    // The 400 built-in rows and the one own row.
    ASSERT_EQ(back.records.size(), 401u);
    EXPECT_TRUE(back.skippedLines.empty());
    EXPECT_EQ(back.records.back().name, "Mine");
    EXPECT_EQ(back.records.back().position, 41);  // after group 10's last built-in sensor
}

TEST_F(SensorFilesTest, AListWithUnreadableRowsIsNotRewritten) {
    const auto path =
        Write("KPX50/sensors.txt", "VR 50 1 0 0\n\n1\t1\t60\tC\t1\t0\t1\tT\nx\ty\n2\t400\t61\tV\t2\t0\t5\tV");
    SensorListText list;
    std::string message;
    EXPECT_FALSE(ReadSensorListForRewrite(path.string(), list, message));
    EXPECT_NE(message.find("line 4"), std::string::npos) << message;
    EXPECT_NE(message.find("line 5"), std::string::npos) << message;
    EXPECT_FALSE(ReadSensorListForRewrite((m_Folder / "missing.txt").string(), list, message));
}

TEST_F(SensorFilesTest, AListThatCannotBeWrittenSaysSoAndLeavesNothingBehind) {
    // A plain file stands where the path needs a folder, so the write fails whatever rights the
    // user running the test has.
    Write("blocker", "a file where a folder would be");
    SensorListText list = ParseSensorList("1\t1\t60\tC\t1\t0\t1\tT");
    std::string message;
    EXPECT_FALSE(WriteSensorList((m_Folder / "blocker" / "sensors.txt").string(), list, message));
    EXPECT_NE(message.find("could not write"), std::string::npos) << message;
}

TEST(GroupNames, WrittenNamesReadBackAndLineZeroIsAlwaysTheChoicePrompt) {
    GroupNameTable table = ReadGroupNameTable("0\tAnything\n1\tTemperature\n2\tVoltage\n5\t***\n");
    EXPECT_EQ(table.lastLine, 5);
    EXPECT_EQ(table.names[5], "Group 5");
    table.names[2] = "My Voltmeters";
    const std::string text = FormatGroupNames(table);
    EXPECT_EQ(text, "0\tPlease select one\n1\tTemperature\n2\tMy Voltmeters\n3\t\n4\t\n5\tGroup 5");
    const GroupNameTable back = ReadGroupNameTable(text);
    EXPECT_EQ(back.names[0], "Please select one");
    EXPECT_EQ(back.names[2], "My Voltmeters");
    EXPECT_EQ(back.lastLine, 5);
    EXPECT_EQ(GroupComboItems(back)[2], "Group 2 (My Voltmeters)");
    EXPECT_EQ(GroupComboItems(back)[0], "Please select one");
}

TEST(GroupNames, LinesBeyondTheTablesAreReported) {
    // Group 16 is past the end of the table and the last line has no number. The reported lines
    // count from 1, which gives 3 and 4.
    const GroupNameTable table = ReadGroupNameTable("0\tPlease select one\n1\tA\n16\tToo far\nnone\n");
    EXPECT_EQ(table.skippedLines, (std::vector<int>{3, 4}));
}

TEST(SensorText, NamesAndUnitsMustFitTheSensorFiles) {
    // The first text is split into two literals because C is also a hex digit and would be read as
    // part of the escape before it.
    const struct {
        std::string typed;
        bool accepted;
    } cases[] = {
        {"Temperature \xC2\xB0"
         "C",
         true},                            // the degree sign is in Windows-1252
        {"\xE2\x82\xAC per litre", true},  // so is the euro sign
        {std::string(60, 'x'), true},
        {std::string(61, 'x'), false},
        {std::string(59, 'x') + "\xC2\xB5", true},  // 60 characters, 61 bytes of UTF-8
        {"two\tfields", false},
        {"two\nlines", false},
        {"return\r", false},
        {"\xE6\xB8\xA9\xE5\xBA\xA6", false},  // not in Windows-1252
        {"", true},
    };
    for (const auto& c : cases) {
        // An empty answer means the text is accepted; otherwise it describes the problem.
        EXPECT_EQ(SensorTextProblem(c.typed, "name").empty(), c.accepted) << c.typed;
    }
}

TEST(SensorComboList, LinesFollowPositionsWithGapsLeftEmpty) {
    const SensorListText list =
        ParseSensorList("2\t1\t61\tV\t2\t-10\t10\tA\n2\t3\t62\tV\t2\t-1\t1\tB\n1\t1\t60\tC\t1\t0\t1\tT");
    // The index in both lists is the position within the group: A is at 1, B at 3, and the gap at
    // 2 has an empty text and code 0. The sensor of group 1 is left out.
    const SensorComboList combo = SensorComboItems(list, 2);
    EXPECT_EQ(combo.items, (std::vector<std::string>{"None Selected", "A", "", "B"}));
    EXPECT_EQ(combo.codes, (std::vector<int>{0, 61, 0, 62}));
    // The last position a list may use is 299, so 300 is the first that counts as overfull.
    EXPECT_TRUE(HasOverfullPosition("1\t300\t60\tC\t1\t0\t1\tT"));
    EXPECT_FALSE(HasOverfullPosition("1\t299\t60\tC\t1\t0\t1\tT"));
}

TEST(LanguageEdition, TheUsersOwnSensorsAreCarriedOver) {
    const SensorListText language = ParseSensorList(
        "VR 50 2 0 0\n\n0\t0\t1\tUnit\t2\t0\t5\tUndefined Sensor\n0\t0\t2\tUnit\t2\t0\t5\tUndefined Sensor\n"
        "4\t1\t76\tkPa\t1\t0\t400\tGas Pressure\n4\t2\t130\tkPa\t2\t80\t110\tBarometer");
    const SensorListText current = ParseSensorList(
        "VR 50 1 0 0\n\n0\t0\t1\tUnit\t2\t0\t5\tUndefined Sensor\n4\t7\t2\tmmHg\t0\t0\t800\tMy Manometer\n"
        "4\t1\t76\tkPa\t1\t0\t400\tDruck\n4\t8\t9\tbar\t2\t0\t4\tMy Bar");
    const SensorListText merged = CarryOwnSensorsOver(language, current);
    EXPECT_EQ(merged.version, (SensorSetVersion{50, 2, 0, 0}));
    // Four rows come from the language edition, and code 9, which that edition lacks, is added at
    // the end.
    ASSERT_EQ(merged.records.size(), 5u);
    EXPECT_EQ(merged.records[2].name, "Gas Pressure");  // the edition's own texts
    EXPECT_EQ(merged.records[1].name, "My Manometer");
    EXPECT_EQ(merged.records[1].position, 3);  // after the edition's last group-4 sensor
    EXPECT_EQ(merged.records[4].code, 9);
    // The old positions 7 and 8 are dropped: the edition's group 4 ends at 2, so the two own
    // sensors take 3 and 4.
    EXPECT_EQ(merged.records[4].position, 4);
}

}  // namespace
