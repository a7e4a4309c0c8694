// The sensor group file class.txt and the sensor catalogue sensors.txt.
#include "sensor_files_fixture.h"

#include "support/message_box_recorder.h"
#include "sensors/sensor_files.h"
#include "state/program_state.h"

// The carriage return before the second row's line feed must not end up in the name "Temperature".
// A name of *** is replaced by one built from the row's number, so row 5 becomes "Group 5". Number
// 14 lies outside the groups, so that row is dropped and named in the message while the load still
// succeeds.
TEST_F(SensorFilesTest, GroupFileNamesUnnamedGroupsAndKeepsTheLastNumber) {
    Write("class.txt", "0\tPlease select one\n1\tTemperature\r\n5\t***\n14\tToo far\n7\tLast");
    testing_support::MessageBoxRecorder boxes;
    EXPECT_TRUE(LoadSensorGroups(state, m_Files));
    EXPECT_EQ(state.sensors.sensorGroupName[0], "Please select one");
    EXPECT_EQ(state.sensors.sensorGroupName[1], "Temperature");
    EXPECT_EQ(state.sensors.sensorGroupName[5], "Group 5");
    EXPECT_EQ(state.sensors.sensorGroupName[7], "Last");
    // The count is the number on the last accepted row, 7, not the four rows that were accepted.
    EXPECT_EQ(m_Files.sensorGroupCount, 7);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("line 4"), std::string::npos);
}

TEST_F(SensorFilesTest, MissingFilesAreReportedByName) {
    testing_support::MessageBoxRecorder boxes;
    // Slot 301 is group 1 position 1 (1 x 300 + 1). It is filled beforehand to show that a failed
    // catalogue load still empties the slot table.
    state.sensors.sensorCodeBySlot[301] = 60;
    EXPECT_FALSE(LoadSensorGroups(state, m_Files));
    EXPECT_FALSE(LoadSensorList(state, m_Files, 50));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "class.txt");
    EXPECT_EQ(boxes.Boxes()[1].caption, "sensors.txt");
    EXPECT_EQ(boxes.Boxes()[1].text,
              "Vantiro failed to open the file, please ensure that the file is in the Vantiro Directory!");
    EXPECT_EQ(state.sensors.sensorCodeBySlot[301], 0);
}

TEST_F(SensorFilesTest, CatalogueFillsSlotsAndCodeTablesAndForcesTwoRanges) {
    // The set number 50 passed to the load selects the folder KPX50. The degree sign's literal is
    // split before the C because C is a hex digit and would otherwise be taken into the \xb0
    // escape.
    Write("KPX50/sensors.txt",
          "VR 50 1 2 3\n\n"
          "1\t1\t60\t\xb0"
          "C\t1\t0.00000\t100.00000\tTemperature\n"
          "6\t3\t575\tm\t3\t0.00000\t9.00000\tMotion\n"
          "13\t0\t61\tV\t2\t-10\t10\tOut of groups\n"
          "2\t1\t4000\tV\t2\t-10\t10\tOut of codes\n"
          "2\t2\t61\tV\t2\t-10.00000\t10.00000\tVoltage");
    testing_support::MessageBoxRecorder boxes;
    EXPECT_TRUE(LoadSensorList(state, m_Files, 50));
    EXPECT_EQ(state.sensors.sensorCodeBySlot[1 * 300 + 1], 60);
    EXPECT_EQ(state.sensors.sensorCodeBySlot[6 * 300 + 3], 575);
    EXPECT_EQ(state.sensors.sensorCodeBySlot[2 * 300 + 2], 61);
    EXPECT_EQ(state.sensors.sensorUnit[60],
              "\xb0"
              "C");
    // The rows give 0 to 100 for code 60 and 0 to 9 for code 575, but the load replaces both
    // ranges with fixed ones. Editing these columns in the file therefore does not change the
    // range in use.
    EXPECT_DOUBLE_EQ(state.sensors.sensorMin[60], -20.0);
    EXPECT_DOUBLE_EQ(state.sensors.sensorMax[60], 120.0);
    EXPECT_DOUBLE_EQ(state.sensors.sensorMin[575], 0.15);
    EXPECT_DOUBLE_EQ(state.sensors.sensorMax[575], 1.65);
    EXPECT_EQ(state.sensors.sensorName[61], "Voltage");  // the last row for a code wins
    // Rejected rows do not raise the maximum: 4000 is skipped, so 575 remains the highest code.
    EXPECT_EQ(m_Files.maxSensorCode, 575);
    EXPECT_EQ(state.sensors.sensorListVersion, 50);
    EXPECT_EQ(m_Files.sensorListVersions, (SensorSetVersion{50, 1, 2, 3}));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("line 5, line 6"), std::string::npos);
}

TEST_F(SensorFilesTest, SetFolderIsFoundWhateverItsLetterCase) {
    // The folder is written in lower case although the set's folder is named KPX50 elsewhere,
    // which matters on file systems that distinguish case. The file also has no VR line, and that
    // alone raises no message.
    Write("kpx50/sensors.txt", "1\t1\t60\tC\t1\t0\t100\tTemperature");
    testing_support::MessageBoxRecorder boxes;
    EXPECT_TRUE(LoadSensorList(state, m_Files, 50));
    EXPECT_EQ(state.sensors.sensorCodeBySlot[301], 60);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// A 70-character name is cut to 60. The second row stops after its unit and is still kept, with
// the fields it lacks left at zero.
TEST(SensorListText, RowsWithoutVersionCutShortAndOverlongFields) {
    const std::string longName(70, 'n');
    const SensorListText parsed = ParseSensorList("1\t1\t7\tV\t2\t0\t5\t" + longName + "\n2\t4\t8\tmA");
    EXPECT_FALSE(parsed.hasVersion);
    ASSERT_EQ(parsed.records.size(), 2u);
    EXPECT_EQ(parsed.records[0].name.size(), 60u);
    EXPECT_EQ(parsed.records[1].code, 8);
    EXPECT_EQ(parsed.records[1].unit, "mA");
    EXPECT_DOUBLE_EQ(parsed.records[1].maximum, 0.0);
}

TEST(SensorListText, FormatRoundTripsWithWriterDefaults) {
    // The second record holds values the writer replaces: an empty unit becomes "Unit", an empty
    // name becomes ***, and -3 decimals become 0.
    const std::vector<SensorRecord> rows = {{1, 1, 60, "C", 1, -20, 120, "Temperature"}, {0, 0, 7, "", -3, 0, 5, ""}};
    const std::string text = FormatSensorList({50, 1, 0, 0}, rows);
    EXPECT_EQ(text,
              "VR 50 1 0 0\n\n1\t1\t60\tC\t1\t-20.00000\t120.00000\tTemperature\n"
              "0\t0\t7\tUnit\t0\t0.00000\t5.00000\t***");
    const SensorListText parsed = ParseSensorList(text);
    ASSERT_EQ(parsed.records.size(), 2u);
    EXPECT_EQ(parsed.version, (SensorSetVersion{50, 1, 0, 0}));
    EXPECT_EQ(parsed.records[1].unit, "Unit");
    EXPECT_EQ(parsed.records[1].name, "***");
    // The replacements are stable: parsing the written text and formatting it again gives the same
    // bytes.
    EXPECT_EQ(FormatSensorList(parsed.version, parsed.records), text);
}

TEST_F(SensorFilesTest, ResetUserSensorUndefinesEveryRowOfTheCode) {
    Write("KPX50/sensors.txt",
          "VR 50 1 0 0\n\n12\t1\t7\tN\t1\t-10.5\t10\tMy force\n1\t1\t60\tC\t1\t0\t100\t\n"
          "12\t2\t7\tN\t1\t0\t1\tAgain");
    // Both rows of code 7 are rewritten in place, so the row order survives. Their group and
    // position become 0, which takes the code out of the slots. The whole file is formatted anew,
    // so the untouched row of code 60 also changes its look: five decimals and *** for its empty
    // name.
    EXPECT_TRUE(ResetUserSensor(state, 7));
    EXPECT_EQ(Read("KPX50/sensors.txt"),
              "VR 50 1 0 0\n\n0\t0\t7\tUnit\t2\t0.00000\t5.00000\tUndefined Sensor\n"
              "1\t1\t60\tC\t1\t0.00000\t100.00000\t***\n0\t0\t7\tUnit\t2\t0.00000\t5.00000\tUndefined Sensor");
}

TEST_F(SensorFilesTest, ResetUserSensorLeavesAFileItCannotRepresent) {
    std::string rows = "VR 50 1 0 0\n\n";
    // Code 60 is in all 301 rows, so the refusal comes from the length of the list and not from a
    // code that was not found. The file must stay byte for byte as it was.
    for (int i = 0; i < 301; ++i) rows += "1\t1\t60\tC\t1\t0\t100\tT\n";
    Write("KPX50/sensors.txt", rows);
    EXPECT_FALSE(ResetUserSensor(state, 60));
    EXPECT_EQ(Read("KPX50/sensors.txt"), rows);

    // One row of code 7 is good, but group 99 has no place in the catalogue. The reset gives up as
    // a whole instead of rewriting the good row and losing the other.
    const std::string damaged = "1\t1\t7\tC\t1\t0\t100\tT\n99\t1\t7\tC\t1\t0\t100\tT";
    Write("KPX50/sensors.txt", damaged);
    EXPECT_FALSE(ResetUserSensor(state, 7));
    EXPECT_EQ(Read("KPX50/sensors.txt"), damaged);
}
