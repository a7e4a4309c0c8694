// The sensor-set system file kpx.ini: reading, user-point re-derivation and writing back.
#include "sensor_files_fixture.h"

#include <memory>

#include "sensors/system_file.h"
#include "support/message_box_recorder.h"
#include "state/program_state.h"

namespace {

// The live and base lines start out equal, as they are before any user points apply. The
// coefficients all differ, so a column that is swapped or lost on the way through the file shows
// up.
void DefineSensor(ProgramState& state, int code, int kind, double offset, double gain) {
    ChannelCalibration& c = state.channelCalibration.channelCalibration[code];
    c.zeroable = 1;
    c.flagB = 0;
    c.sensorType = 7;
    c.kind = kind;
    c.referenceValues = {0, 25, 100};
    c.coefficients = {1, 2, 3, 4, 5, 6, 7};
    c.windowLow = -11.11;
    c.windowHigh = 11.11;
    c.offset = c.baseOffset = offset;
    c.gain = c.baseGain = gain;
}

}  // namespace

TEST_F(SensorFilesTest, WrittenFileReadsBackTheSameTables) {
    // The writer emits SS records up to this code, so 60 is the lowest value that still covers
    // both sensors.
    m_Files.maxSensorCode = 60;
    m_Files.systemFileVersions = {50, 1, 0, 0};
    state.sensorFiles.boxCalibration = {1.25, 0.5, 0};
    DefineSensor(state, 60, 1, -10, 24);
    DefineSensor(state, 7, 0, 0.123456, 1);
    m_Files.factoryPoints.At(2, 1, 3) = 4.5;
    // At takes kind, row and column, counted from 1. These points are of kinds 1 and 2, and the
    // live line follows the kind 3 points, so the offset and gain of code 7 must come back
    // unchanged.
    state.sensorFiles.userPoints[7].At(1, 2, 1) = 0.75;  // a sensor with user points
    state.sensorFiles.userPoints[7].At(2, 1, 2) = 3.5;
    ASSERT_TRUE(SaveSystemFile(state, m_Files));
    const std::string written = Read("kpx.ini");
    // The first 32 characters are the version line and the MX line, each with its blank line: 13 +
    // 19.
    EXPECT_EQ(written.substr(0, 32), "VR 50 1 0 0\n\nMX 1.25 0.50 0.00\n\n");
    // After the code, padded to three places, come zeroable, flagB, sensorType and kind, then the
    // reference values and the coefficients.
    EXPECT_NE(written.find("SS  60 1 0 7 1\t0.000000\t25.000000\t100.000000\t1.000000\t"), std::string::npos);
    EXPECT_NE(written.find("FV 0 2 1 0.000000\t0.000000\t4.500000\t\n"), std::string::npos);
    EXPECT_NE(written.find("UF 7 1 2 0.750000\t0.000000\t0.000000\t\n"), std::string::npos);
    // A sensor without user points gets no UF record.
    EXPECT_EQ(written.find("UF 60"), std::string::npos);

    // The copy is taken before the tables are cleared, so the values compared below can come only
    // from the file.
    const auto saved = state.channelCalibration.channelCalibration;
    state.sensorFiles = {};
    m_Files = SensorFiles{};
    m_Files.maxSensorCode = 60;  // the catalogue read first: the reload's base lines reach code 60
    state.channelCalibration.channelCalibration = {};
    // Set 0 reads kpx.ini from the program folder itself, while 50 would read it from KPX50. The
    // version of 50 checked next therefore comes from the VR line and not from the argument.
    EXPECT_TRUE(LoadSystemFile(state, m_Files, 0));
    EXPECT_EQ(state.sensors.systemFileVersion, 50);
    EXPECT_DOUBLE_EQ(state.sensorFiles.boxCalibration[0], 1.25);
    for (int code : {7, 60}) {
        const ChannelCalibration& c = state.channelCalibration.channelCalibration[code];
        EXPECT_EQ(c.kind, saved[code].kind);
        EXPECT_EQ(c.sensorType, 7);
        EXPECT_NEAR(c.offset, saved[code].offset, 1e-5);
        EXPECT_NEAR(c.gain, saved[code].gain, 1e-5);
        EXPECT_NEAR(c.baseOffset, saved[code].offset, 1e-5);
        EXPECT_DOUBLE_EQ(c.coefficients[6], 7);
    }
    EXPECT_DOUBLE_EQ(state.sensorFiles.userPoints[7].At(2, 1, 2), 3.5);
    EXPECT_DOUBLE_EQ(m_Files.factoryPoints.At(2, 1, 3), 4.5);
}

TEST_F(SensorFilesTest, CalibrationsGoBackToTheFileTheyCameFrom) {
    m_Files.maxSensorCode = 3;
    // The ten zeros are three reference values and seven coefficients; then follow the window, the
    // offset 0.5 and the gain 2.
    Write("KPX50/kpx.ini", "VR 50 1 0 0\n\nSS   3 1 0 2 1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t-11\t11\t0.5\t2\t\n");
    ASSERT_TRUE(LoadSystemFile(state, m_Files, 50));
    // Only the base gain is changed, yet the reload gives a live gain of 3: the file stores the
    // base line, and the live line is set from it on loading.
    state.channelCalibration.channelCalibration[3].baseGain = 3;
    ASSERT_TRUE(SaveSystemFile(state, m_Files));
    ASSERT_TRUE(LoadSystemFile(state, m_Files, 50));
    EXPECT_DOUBLE_EQ(state.channelCalibration.channelCalibration[3].gain, 3);
    // The save goes to the path remembered from the load, so no second file may appear in the
    // program folder.
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "kpx.ini"));
}

// The three m values are the measured readings for the references 10, 20 and 30. Repeating a
// reading says that fewer points were taken: 4, 4, 4 is one point and 2, 7, 7 is two.
struct RederivationCase {
    const char* what;
    double m1, m2, m3;
    double expectedOffset, expectedGain;
};

class UserPointRederivation : public SensorFilesTest, public ::testing::WithParamInterface<RederivationCase> {};

TEST_P(UserPointRederivation, LiveLineFollowsTheKind3Points) {
    const RederivationCase& c = GetParam();
    m_Files.maxSensorCode = 5;
    char text[512];
    // Live and base line: offset 1, gain 2; references 10, 20, 30.
    std::snprintf(text, sizeof text,
                  "SS   5 1 0 2 1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t-11\t11\t1\t2\t\n"
                  "FV 0 3 2 0.5\t0\t0\t\n"
                  "UF 5 3 1 10\t20\t30\t\nUF 5 3 2 %g\t%g\t%g\t\n",
                  c.m1, c.m2, c.m3);
    // For the two-point case the gain is (10 - 20) x 2 / (2 - 7) = 4 and the offset 10 - (2 - 1) x
    // 4 / 2 = 8. As a check, a reading of 2 on the base line is a raw value of (2 - 1) / 2 = 0.5,
    // and 8 + 0.5 x 4 gives the reference 10. The FV record supplies the factory reading 0.5, and
    // a first reading equal to it leaves the line alone.
    EXPECT_TRUE(ApplySystemFileText(state, m_Files, text).empty());
    EXPECT_NEAR(state.channelCalibration.channelCalibration[5].offset, c.expectedOffset, 1e-9) << c.what;
    EXPECT_NEAR(state.channelCalibration.channelCalibration[5].gain, c.expectedGain, 1e-9) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Points, UserPointRederivation,
                         ::testing::Values(
                             // One point: only the offset shifts by r1 - m1.
                             RederivationCase{"one point", 4, 4, 4, 1 + (10 - 4), 2},
                             // Two points: gain = (r1 - r2) g / (m1 - m2); offset = r1 - (m1 - o) gain / bg.
                             RederivationCase{"two points", 2, 7, 7, 10 - (2 - 1) * 4.0 / 2, (10 - 20) * 2.0 / (2 - 7)},
                             // Three points: the second and third are used.
                             RederivationCase{"three points", 2, 7, 12, 20 - (7 - 1) * 4.0 / 2,
                                              (20 - 30) * 2.0 / (7 - 12)},
                             // The factory value as m1: nothing changes.
                             RederivationCase{"factory points", 0.5, 3, 4, 1, 2}));

TEST_F(SensorFilesTest, RecordsOutsideTheTablesAreSkippedByLine) {
    m_Files.maxSensorCode = 2;
    Write("kpx.ini",
          "VR 50 1 0 0\n\nSS 4000 1 0 2 1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t-11\t11\t1\t2\t\n"
          "FV 0 9 1 1\t2\t3\t\nUF 2 3 7 1\t2\t3\t\nUF 2 1 2 x\nSS 2 1 0 2 1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t"
          "-11\t11\t1\t2\t\n");
    testing_support::MessageBoxRecorder boxes;
    EXPECT_TRUE(LoadSystemFile(state, m_Files, 0));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("line 3, line 4, line 5, line 6"), std::string::npos);
    EXPECT_DOUBLE_EQ(state.channelCalibration.channelCalibration[2].gain,
                     2);  // the record after the damage is read
}

// Unlike the group file and the catalogue, a missing system file raises no message; the return
// value is the only sign. The kind is reset to 0, but the base gain keeps its old value.
TEST_F(SensorFilesTest, MissingFileIsSilentAndClearsTheConversions) {
    testing_support::MessageBoxRecorder boxes;
    state.channelCalibration.channelCalibration[9].kind = 3;
    state.channelCalibration.channelCalibration[9].baseGain = 4;
    EXPECT_FALSE(LoadSystemFile(state, m_Files, 50));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(state.channelCalibration.channelCalibration[9].kind, 0);
    EXPECT_DOUBLE_EQ(state.channelCalibration.channelCalibration[9].baseGain, 4);
}

TEST_F(SensorFilesTest, AFileThatCannotBeWrittenIsReported) {
    m_Files.maxSensorCode = 0;
    // The parent folder does not exist, so opening the file for writing fails.
    m_Files.systemFilePath = (m_Folder / "no such folder" / "kpx.ini").string();
    testing_support::MessageBoxRecorder boxes;
    EXPECT_FALSE(SaveSystemFile(state, m_Files));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("could not save the sensor calibrations"), std::string::npos);
}

TEST(SystemFileText, WithoutSensorsOnlyTheFixedRecordsAreWritten) {
    const auto state = std::make_unique<ProgramState>();
    // With a maximum code of 0 there are no SS or UF records, but their separating line breaks
    // remain, as do the six FV records for kinds 1 to 3 with two rows each.
    std::string expected = "VR 0 0 0 0\n\nMX 0.00 0.00 0.00\n\n\n";
    for (int kind = 1; kind <= 3; ++kind) {
        for (int row = 1; row <= 2; ++row) {
            expected +=
                "FV 0 " + std::to_string(kind) + " " + std::to_string(row) + " 0.000000\t0.000000\t0.000000\t\n";
        }
    }
    expected += "\n";
    EXPECT_EQ(FormatSystemFile(*state, SensorFiles{}), expected);
}
