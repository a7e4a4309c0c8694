// Changes to a sensor's calibration records: resets, deletion, conversion, the reference check and the
// range question of an identified sensor; what kpx.ini keeps of them.
#include "sensor_files_fixture.h"

#include <cmath>
#include <optional>

#include "sensors/auto_id_files.h"
#include "sensors/own_sensor_files.h"
#include "sensors/sensor_calibration_edits.h"
#include "sensors/sensor_help_texts.h"
#include "sensors/system_file.h"
#include "state/calibration_state.h"
#include "state/quick_settings_state.h"
#include "state/program_state.h"

namespace {

// Applies edits to calibration records and compares the stored line, window and points with values
// worked out by hand. DefineSensor gives a code a known record, the edit under test changes it,
// and SaveAndReload shows for some edits that kpx.ini brings the same line back. The range tests
// build on this fixture with a small table of identified sensors, and the tests at the end check
// plain text lookups without any state. The state and m_Files objects shared by the fixture's
// methods come from the base class.
class CalibrationEditsTest : public SensorFilesTest {
protected:
    void SetUp() override {
        SensorFilesTest::SetUp();
        state.calibration = {};
    }

    void DefineSensor(int code, double offset, double gain) {
        ChannelCalibration& c = state.channelCalibration.channelCalibration[code];
        c.zeroable = 1;
        c.sensorType = 3;
        c.kind = 1;
        c.referenceValues = {0, 25, 100};
        c.coefficients = {0.5, 2, 0, 0, 0, 0, 0};
        c.windowLow = 0;
        c.windowHigh = 5;
        // The working line starts equal to its base line; a test that needs a calibrated sensor
        // moves offset or gain away afterwards.
        c.offset = c.baseOffset = offset;
        c.gain = c.baseGain = gain;
    }

    // kpx.ini written and read back into cleared tables, as at the next start.
    void SaveAndReload() {
        // The text has to be made before the tables are cleared, or it would hold the zeros.
        const std::string text = FormatSystemFile(state, m_Files);
        for (ChannelCalibration& c : state.channelCalibration.channelCalibration) {
            // Just these fields are cleared. Base line, window, coefficients and reference values
            // keep their old contents, so comparing them after a reload would not prove that they
            // came from the file.
            c.zeroable = c.flagB = c.sensorType = c.kind = 0;
            c.offset = c.gain = 0;
        }
        state.sensorFiles.userPoints.assign(kSensorCodeCount, CalibrationPoints{});
        ASSERT_TRUE(ApplySystemFileText(state, m_Files, text).empty());
    }
};

// The user's measured points start at 99 and the line is moved off its base, so a value the reset
// fails to touch shows up.
TEST_F(CalibrationEditsTest, ResetPutsTheFactoryPointsAndTheBaseLineBackAndKpxKeepsThem) {
    m_Files.maxSensorCode = 60;
    DefineSensor(60, -10, 24);
    ChannelCalibration& c = state.channelCalibration.channelCalibration[60];
    c.offset = -9;
    c.gain = 23;
    for (int kind = 1; kind <= 5; ++kind) {
        for (int value = 1; value <= 3; ++value) {
            // The value encodes its own place, which exposes swapped indexes: kind 5, value 3
            // gives 53 on the reference side, and kind 4, value 2 gives 4.2 on the measured side.
            m_Files.factoryPoints.At(kind, 1, value) = kind * 10 + value;
            m_Files.factoryPoints.At(kind, 2, value) = kind + value / 10.0;
            state.sensorFiles.userPoints[60].At(kind, 2, value) = 99;
        }
    }
    ResetSensorToFactory(state, m_Files, 60);
    EXPECT_EQ(c.offset, -10);
    EXPECT_EQ(c.gain, 24);
    EXPECT_EQ(state.sensorFiles.userPoints[60].At(5, 1, 3), 53);
    EXPECT_EQ(state.sensorFiles.userPoints[60].At(4, 2, 2), 4.2);
    SaveAndReload();
    // Compared with a tolerance, because the numbers went through text.
    EXPECT_NEAR(state.sensorFiles.userPoints[60].At(2, 2, 1), 2.1, 1e-6);
    EXPECT_NEAR(state.channelCalibration.channelCalibration[60].gain, 24, 1e-5);
}

// Unlike the factory reset, this one drops the sensor's own line: offset 0 and gain 1 pass a
// reading through unchanged. Point 5 of kind 5 is checked so that the clearing is seen to reach
// past the three values used elsewhere.
TEST_F(CalibrationEditsTest, TheFullResetLeavesAnUncalibratedLine) {
    DefineSensor(7, 3, 2);
    state.sensorFiles.userPoints[7].At(5, 2, 5) = 1;
    ResetChannelCalibrationRecord(state, 7);
    const ChannelCalibration& c = state.channelCalibration.channelCalibration[7];
    EXPECT_EQ(c.kind, 0);
    EXPECT_EQ(c.offset, 0);
    EXPECT_EQ(c.gain, 1);
    EXPECT_EQ(c.windowLow, -11.11);
    EXPECT_EQ(c.windowHigh, 11.11);
    EXPECT_EQ(c.coefficients, (std::array<double, 7>{}));
    EXPECT_EQ(state.sensorFiles.userPoints[7].At(5, 2, 5), 0);
}

// The first measured point decides: above 1.0 the sensor counts as calibrated and its points are
// cleared. With 1.5 the stored 7 becomes 0, with 0.5 it stays.
TEST_F(CalibrationEditsTest, ADeletedOwnSensorKeepsItsPointsUnlessItWasCalibrated) {
    for (const double firstMeasured : {0.5, 1.5}) {
        DefineSensor(4, 3, 2);
        // DefineSensor does not touch the points, so those of the previous round are cleared here.
        state.sensorFiles.userPoints[4] = {};
        state.sensorFiles.userPoints[4].At(1, 2, 1) = firstMeasured;
        state.sensorFiles.userPoints[4].At(3, 1, 2) = 7;
        MarkOwnSensorDeleted(state, 4);
        const ChannelCalibration& c = state.channelCalibration.channelCalibration[4];
        // Deletion leaves a marked record, type 98 with kind 1, where the full reset sets kind 0.
        EXPECT_EQ(c.sensorType, 98);
        EXPECT_EQ(c.kind, 1);
        EXPECT_EQ(c.zeroable, 0);
        EXPECT_EQ(c.gain, 1);
        EXPECT_EQ(state.sensorFiles.userPoints[4].At(3, 1, 2), firstMeasured > 1.0 ? 0 : 7) << firstMeasured;
    }
}

TEST_F(CalibrationEditsTest, ConversionScalesTheLineAndSwapsAWindowTurnedOver) {
    for (const bool thermometer : {false, true}) {
        DefineSensor(60, -10, 24);
        // An empty target makes it visible that the thermometer conversion leaves the sensor type
        // at 0.
        state.channelCalibration.channelCalibration[3] = {};
        // The arguments are source code, target code, factor, shift and the thermometer flag.
        // Factor -1 turns the window 0 to 5 into 0 to -5; the ordinary conversion swaps the ends
        // so that low stays below high, the thermometer one does not.
        DeriveConvertedSensor(state, {60, 3, -1, 0, thermometer});
        const ChannelCalibration& b = state.channelCalibration.channelCalibration[3];
        EXPECT_EQ(b.windowLow, thermometer ? -0.0 : -5.0);
        EXPECT_EQ(b.windowHigh, thermometer ? -5.0 : 0.0);
        EXPECT_EQ(b.sensorType, thermometer ? 0 : 3);  // the thermometer takes the kind alone
        EXPECT_EQ(b.kind, 1);
    }
    DefineSensor(60, -10, 24);
    // Factor 2 and shift 1 apply to points on the line: 25 becomes 51 and the offset -10 becomes
    // -19. Slopes take the factor alone: the gain 24 becomes 48 and the coefficient 2 becomes 4.
    DeriveConvertedSensor(state, {60, 5, 2, 1, false});
    const ChannelCalibration& b = state.channelCalibration.channelCalibration[5];
    EXPECT_EQ(b.referenceValues, (std::array<double, 3>{1, 51, 201}));
    EXPECT_EQ(b.coefficients[0], 2);
    EXPECT_EQ(b.coefficients[1], 4);
    EXPECT_EQ(b.offset, -19);
    EXPECT_EQ(b.gain, 48);
}

TEST_F(CalibrationEditsTest, AConvertedCalibratedSensorKeepsItsLineAfterSaveAndReload) {
    m_Files.maxSensorCode = 60;
    DefineSensor(60, -10, 24);
    // A one-point calibration of the source: every kind-3 point at (30, 28.5), the offset shifted by 1.5.
    for (int kind = 1; kind <= 3; ++kind) {
        for (int value = 1; value <= 3; ++value) {
            state.sensorFiles.userPoints[60].At(kind, 1, value) = 30;
            state.sensorFiles.userPoints[60].At(kind, 2, value) = 28.5;
        }
    }
    // The shift is reference minus measured, 30 - 28.5 = 1.5, added to the base offset -10.
    state.channelCalibration.channelCalibration[60].offset = -8.5;
    DeriveConvertedSensor(state, {60, 6, 1.8, 32, false});
    // Taken before saving, since the reload helper zeroes offset and gain. The expected offset is
    // -15.3 + 32 = 16.7, so the conversion has to start from the calibrated -8.5 and not from the
    // base -10.
    const double offset = state.channelCalibration.channelCalibration[6].offset;
    const double gain = state.channelCalibration.channelCalibration[6].gain;
    EXPECT_DOUBLE_EQ(offset, -8.5 * 1.8 + 32);
    SaveAndReload();
    EXPECT_NEAR(state.channelCalibration.channelCalibration[6].offset, offset, 1e-4);
    EXPECT_NEAR(state.channelCalibration.channelCalibration[6].gain, gain, 1e-4);
}

// Both rows that start with 0 qualify, and the earlier one, with code 3, is given. A list without
// such a row yields 0.
TEST(FreeOwnSensorCode, TheFirstOwnCodeInGroupZero) {
    const std::vector<SensorRecord> rows = {
        {2, 1, 1, "V", 2, 0, 5, "Mine"}, {0, 0, 3, "Unit", 2, 0, 5, "U"}, {0, 0, 5, "Unit", 2, 0, 5, "U"}};
    EXPECT_EQ(FindFreeOwnSensorCode(rows), 3);
    EXPECT_EQ(FindFreeOwnSensorCode({rows[0]}), 0);
}

// NaN has to ask for a calibration although comparisons with it are false, so the check must test
// for lying inside the band. A missing reading asks for nothing but still uses up the one check.
TEST_F(CalibrationEditsTest, TheReferenceCheckAnswersOncePerRun) {
    const struct {
        std::optional<double> reading;
        bool needsCalibration;
    } cases[] = {{2.505, false}, {2.48, true}, {2.52, true}, {std::nan(""), true}, {std::nullopt, false}};
    for (const auto& c : cases) {
        state.quickSettings.referenceCheckDone = 0;
        EXPECT_EQ(CheckReferenceVoltage(state.quickSettings, c.reading), c.needsCalibration)
            << (c.reading ? *c.reading : -1);
        EXPECT_EQ(state.quickSettings.referenceCheckDone, 1);
        // 2.0 is further off than the 2.48 that was reported above, so the false can come from the
        // done mark alone.
        EXPECT_FALSE(CheckReferenceVoltage(state.quickSettings, 2.0)) << "a second check";
    }
}

class SensorRangeTest : public CalibrationEditsTest {
protected:
    void SetUp() override {
        CalibrationEditsTest::SetUp();
        // Group 1 positions 1 to 4; group 2: position 1, a three-range sensor at 2, position 5, and a
        // nine-range sensor at 6.
        ASSERT_TRUE(ApplyAutoIdText(
            m_Files, "VR 50 1 0 0\n1 1 1\n1 2 1\n1 3 1\n1 4 1\n2 1 1\n2 2 3\n2 3 1\n2 4 1\n2 5 1\n2 6 9\n", nullptr));
        // Slots are stored 300 to a group. Positions up to 14 are filled because the nine-range
        // sensor at 6 covers 6 to 14.
        for (int position = 1; position <= 14; ++position)
            state.sensors.sensorCodeBySlot[2 * 300 + position] = 100 + position;
    }
};

// The sensor reported at position 2 has three ranges and so covers 2 to 4. A current position of 4
// lies within and is kept; 5 is just past the end.
TEST_F(SensorRangeTest, ACurrentPositionAmongTheRangesIsKeptWithoutAQuestion) {
    const SensorRangeQuestion kept = PrepareSensorRange(state.sensors, m_Files, 2, 2, 4);
    EXPECT_FALSE(kept.ask);
    EXPECT_TRUE(kept.keep);
    EXPECT_EQ(kept.position, 4);
    EXPECT_TRUE(SensorRangeKept(m_Files, 2, 2, 3));
    EXPECT_FALSE(SensorRangeKept(m_Files, 2, 2, 5));
    EXPECT_FALSE(SensorRangeKept(m_Files, 2, 1, 1)) << "one range is no range to keep";
}

TEST_F(SensorRangeTest, OtherwiseTheRangesAreOfferedAndTheChoiceGivesThePosition) {
    const SensorRangeQuestion question = PrepareSensorRange(state.sensors, m_Files, 2, 2, 7);
    ASSERT_TRUE(question.ask);
    EXPECT_EQ(question.candidates, (std::vector<int>{102, 103, 104}));
    // The flag's index is added to the reported position: the third flag, index 2, gives 2 + 2 =
    // 4.
    EXPECT_EQ(ChosenSensorRange(question, {0, 0, 1, 0, 0, 0, 0, 0}), 4);
    EXPECT_EQ(ChosenSensorRange(question, {}), 2) << "nothing chosen keeps the reported position";
    const SensorRangeQuestion nine = PrepareSensorRange(state.sensors, m_Files, 2, 6, 0);
    EXPECT_EQ(nine.candidates.size(), 8u) << "only eight ranges can be offered";
}

TEST_F(SensorRangeTest, ValuesOutsideTheTablesAskNothingAndKeepThePosition) {
    // Group 2, position 1 is in the table but has a single range; the other pairs have no entry
    // there. Position 300 in group 2 would fall on slot 900, which belongs to group 3, so the
    // position needs its own bound.
    const struct {
        int group;
        int position;
    } cases[] = {{2, 1}, {0, 3}, {13, 2}, {255, 2}, {2, 0}, {2, 300}, {2, 255}, {3, 250}};
    for (const auto& c : cases) {
        const SensorRangeQuestion question = PrepareSensorRange(state.sensors, m_Files, c.group, c.position, 0);
        EXPECT_FALSE(question.ask) << c.group << " " << c.position;
        EXPECT_EQ(question.position, c.position);
    }
}

// The second argument is the kind of calibration, 2 for one-point and 3 for two or three points.
// Categories may offer one text for both, as 98 does, a text for one kind, as 15 does, or none.
TEST(CalibrationHelp, EachCategoryHasItsOwnProcedure) {
    EXPECT_EQ(CalibrationHelpText(1, 2).rfind(
                  "You may perform a one-point calibration for the Voltage Sensor as follows.", 0),
              0u);
    EXPECT_EQ(
        CalibrationHelpText(3, 3).rfind("You may peform a three-point calibration for the Temperature Sensor.", 0), 0u);
    EXPECT_EQ(CalibrationHelpText(12, 2).rfind("You are strongly advised to perform a two point calibration", 0), 0u);
    EXPECT_EQ(CalibrationHelpText(7, 3).rfind("You may perform a two-point calibration for the Pressure Sensor", 0),
              0u);
    EXPECT_NE(CalibrationHelpText(7, 2), CalibrationHelpText(20, 2));
    EXPECT_EQ(CalibrationHelpText(98, 2), CalibrationHelpText(98, 3));
    EXPECT_EQ(CalibrationHelpText(15, 2), "");
    EXPECT_NE(CalibrationHelpText(15, 3), "");
    EXPECT_EQ(CalibrationHelpText(16, 2), "") << "a category without a procedure";
    EXPECT_EQ(CalibrationHelpText(1, 0), "") << "neither kind of calibration";
}

// The arguments are kind, point, sensor name and channel. Titles are compared in full, so blanks
// inside the brackets count as well, and a point past the third gives an empty title.
TEST(CalibrationSteps, TitlesInstructionsAndTimersByPoint) {
    const CalibrationStepText first = CalibrationStepTexts(3, 1, "pH Sensor", 2);
    EXPECT_EQ(first.title, "Two or Three-Point Calibration ( First Point - pH Sensor )");
    EXPECT_EQ(first.instructions,
              "1. Please connect the pH Sensor to Channel 2 of the qLinker as shown in the diagram below.\n2. Please "
              "click <Calibration Information> button and follow the instructions for First Point Calibration.\n"
              "3.Click <OK> to start calibration.");
    EXPECT_EQ(CalibrationStepTexts(3, 3, "pH Sensor", 1).title,
              "Two or Three-Point Calibration (Third Point - pH Sensor )");
    EXPECT_EQ(CalibrationStepTexts(3, 4, "pH Sensor", 1).title, "");
    // A one-point calibration ignores the point number: point 2 still gets the plain title, and no
    // point is named in its instructions.
    const CalibrationStepText onePoint = CalibrationStepTexts(2, 2, "Light", 1);
    EXPECT_EQ(onePoint.title, "One-Point Calibration - Light");
    EXPECT_EQ(onePoint.instructions.find("for First"), std::string::npos);
    EXPECT_EQ(CalibrationPointTimer(1), 12);
    EXPECT_EQ(CalibrationPointTimer(2), 13);
    EXPECT_EQ(CalibrationPointTimer(3), 14);
}

}  // namespace
