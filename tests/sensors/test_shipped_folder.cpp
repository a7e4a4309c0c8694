// The shipped program folder is one consistent set: groups, catalogue, conversions, auto-ID, set-ups.
#include "sensor_files_fixture.h"

#include <set>
#include <sstream>

#include "sensors/auto_id_files.h"
#include "sensors/sensor_files.h"
#include "shell/app/quick_settings_file.h"
#include "support/message_box_recorder.h"
#include "state/program_state.h"

// The base set-up runs first, then the program folder is filled, so the tests read the shipped
// files through the same loaders the program uses. A fatal failure in SetUp keeps the test body
// from running, so a folder with problems is reported once and not as a string of later
// mismatches.
class ShippedFolderTest : public SensorFilesTest {
protected:
    void SetUp() override {
        SensorFilesTest::SetUp();
        const auto setup = platform::EnsureProgramFolder(5);
        ASSERT_TRUE(setup.problems.empty());
    }
};

TEST_F(ShippedFolderTest, LoadsWithoutAWordAndVersionsAgree) {
    testing_support::MessageBoxRecorder boxes;
    ASSERT_TRUE(LoadSensorGroups(state, m_Files));
    // The catalogue must be loaded before the system file, because it sets maxSensorCode and the
    // system file's base lines reach only as far as that code.
    ASSERT_TRUE(LoadSensorList(state, m_Files, 50));
    ASSERT_TRUE(LoadSystemFile(state, m_Files, 50));
    LoadAutoIdTableFile(state, m_Files, 50);
    // The set number is handed to the load list as a variable and checked again at the end:
    // loading a consistent folder must leave it at 50.
    int sensorSet = 50;
    AutoIdLoadList list;
    EXPECT_EQ(LoadAutoIdLoadList(state, m_Files, sensorSet, list), 1);
    EXPECT_GT(list.count, 0);
    // Turning each box into a failure shows its caption and text in the test output, where a check
    // on the count would say only that something was reported.
    for (const auto& box : boxes.Boxes()) ADD_FAILURE() << box.caption << ": " << box.text;

    EXPECT_EQ(m_Files.sensorGroupCount, 12);
    for (int group = 0; group < kSensorGroupCount; ++group)
        EXPECT_FALSE(state.sensors.sensorGroupName[group].empty()) << group;
    EXPECT_EQ(state.sensors.sensorGroupName[0], "Please select one");
    // The catalogue, the system file and the auto-ID table each carry a version record. All must
    // match, since the sensor codes tie the files together.
    EXPECT_EQ(state.sensors.systemFileVersion, state.sensors.sensorListVersion);
    EXPECT_EQ(m_Files.systemFileVersions, m_Files.sensorListVersions);
    EXPECT_EQ(m_Files.autoIdVersions, m_Files.sensorListVersions);
    EXPECT_EQ(sensorSet, 50);
}

TEST_F(ShippedFolderTest, EveryCatalogueSensorHasItsConversion) {
    testing_support::MessageBoxRecorder boxes;
    ASSERT_TRUE(LoadSensorList(state, m_Files, 50));
    ASSERT_TRUE(LoadSystemFile(state, m_Files, 50));
    // A set is used because one code may stand in several slots, and each code needs checking
    // once. Slots holding 0 are empty.
    std::set<int> codes;
    for (int slot = 0; slot < kSensorCodeCount; ++slot) {
        if (state.sensors.sensorCodeBySlot[slot] != 0) codes.insert(state.sensors.sensorCodeBySlot[slot]);
    }
    // Codes 1 to 20 are checked even if no slot holds them, so they too need a name, a range and a
    // conversion.
    for (int code = 1; code <= 20; ++code) codes.insert(code);
    for (int code : {60, 575, 578, 83, 100, 313, 574, 606, 607}) {
        EXPECT_TRUE(codes.count(code)) << code;
    }
    for (int code : codes) {
        const ChannelCalibration& c = state.channelCalibration.channelCalibration[code];
        EXPECT_FALSE(state.sensors.sensorName[code].empty()) << code;
        EXPECT_LT(state.sensors.sensorMin[code], state.sensors.sensorMax[code]) << code;
        EXPECT_GE(c.kind, 0) << code;
        EXPECT_LE(c.kind, 3) << code;
        // The re-derivation from user points divides by the base gain, so a gain of 0 would break
        // it.
        EXPECT_NE(c.gain, 0.0) << code;
        // The live line departs from the base line when user points move it, so equality shows
        // that the shipped file holds no such change.
        EXPECT_DOUBLE_EQ(c.baseGain, c.gain) << code;
        // For kind 1 the window has to cover at least 0 to 5.
        if (c.kind == 1) {
            EXPECT_LE(c.windowLow, 0.0) << code;
            EXPECT_GE(c.windowHigh, 5.0) << code;
        }
    }
    EXPECT_LE(m_Files.maxSensorCode, 999);  // the SS records name codes in three places
}

TEST_F(ShippedFolderTest, EverySectionACommandRunsExists) {
    const std::string text = Read("jw.ini");
    std::istringstream words(text);
    std::set<std::string> tokens;
    // The text is split at white space, so a header is found only when it stands as a word of its
    // own. One glued to other text counts as absent.
    for (std::string word; words >> word;) tokens.insert(word);
    std::vector<int> numbers = {0, 1, 2, 3, 4, 5, 30, 40, 80, 81, 84, 90, 91};
    for (int n : {101, 102, 201, 202,  203,  300,  400,  500,  601,  602,  701,  702,  703, 704,
                  800, 901, 902, 1000, 1100, 1200, 1300, 1400, 2001, 2002, 2003, 2004, 2005}) {
        numbers.push_back(n);
    }
    for (int n : numbers) {
        const std::string header = QuickSettingsSectionHeader(n);
        // An empty header means the number has no section; stopping here keeps the lookup from
        // searching for an empty word.
        ASSERT_FALSE(header.empty()) << n;
        EXPECT_TRUE(tokens.count(header)) << header;
    }
    EXPECT_TRUE(tokens.count("[AdvCtl]"));
}

TEST_F(ShippedFolderTest, GainTuningFileHoldsItsMarker) {
    std::istringstream fields(Read("agt.ini"));
    std::vector<std::string> values;
    for (std::string field; std::getline(fields, field, '\t');) values.push_back(field);
    ASSERT_EQ(values.size(), 32u);
    EXPECT_EQ(values[14], "1505");
    // The list numbers fields from 1, hence the minus one; by the same count the marker in
    // values[14] is field 15. A field that is not a number makes stoi throw, which also fails the
    // test.
    for (int field : {1, 2, 3, 5, 7, 8, 12, 16, 17, 18, 20}) EXPECT_LE(std::stoi(values[field - 1]), 100);
}

TEST_F(ShippedFolderTest, TheEnglishSensorListIsTheShippedCatalogue) {
    // "Chinese" has no edition here (Windows-1252 cannot hold it): its file is not shipped.
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "sensors_c.txt"));
    const SensorListText english = ParseSensorList(Read("sensors_e.txt"));
    const SensorListText catalogue = ParseSensorList(Read("KPX50/sensors.txt"));
    EXPECT_TRUE(english.skippedLines.empty());
    // The sizes must agree before the loop, which indexes both lists with one counter. The
    // comparison is row by row, so a different order fails as well.
    ASSERT_EQ(english.records.size(), catalogue.records.size());
    EXPECT_EQ(english.version, catalogue.version);
    for (size_t i = 0; i < english.records.size(); ++i) {
        EXPECT_EQ(english.records[i].code, catalogue.records[i].code) << i;
        EXPECT_EQ(english.records[i].name, catalogue.records[i].name) << i;
    }
}
