// The gain-tuning file agt.ini as written.
#include "sensor_files_fixture.h"

#include "sensors/gain_file.h"
#include "support/message_box_recorder.h"

// Checks that gain levels are limited to 100, that minima are stored back into the fields, and
// that the result is written as one line of text. Limiting comes before the minima: f[1] falls
// from 120 to 100, and f[4] then takes 80, the smallest of 100, 80 and 90. Saving applies the same
// limits to the caller's fields.
TEST(GainTuningFile, LevelsAreLimitedAndMinimaStoredBack) {
    GainTuningFields fields;
    auto& f = fields.field;
    f[1] = 120, f[2] = 80, f[3] = 90, f[5] = 70;
    f[7] = 130, f[8] = 50, f[12] = 101;
    f[16] = 60, f[17] = 200, f[18] = 65, f[20] = 55;
    ApplyGainTuningLimits(fields);
    EXPECT_EQ(f[1], 100);
    EXPECT_EQ(f[4], 80);
    EXPECT_EQ(f[6], 70);
    EXPECT_EQ(f[7], 100);
    EXPECT_EQ(f[12], 100);
    EXPECT_EQ(f[17], 100);
    EXPECT_EQ(f[19], 60);
    EXPECT_EQ(f[13], 55);
    EXPECT_EQ(f[21], 55);
}

// Fields count from 1. Fields 9, 10 and 24 to 26 are written with six decimals and the others as
// whole numbers; a tab follows the last field too, and there is no line end.
TEST(GainTuningFile, OneLineOfThirtyTwoFieldsEachWithATab) {
    GainTuningFields fields;
    fields.field[9] = 5000.5;
    fields.field[14] = 44100;
    fields.field[24] = -1.25;
    const std::string text = FormatGainTuningFile(fields);
    EXPECT_EQ(text,
              "0\t0\t0\t0\t0\t0\t0\t0\t5000.500000\t0.000000\t0\t0\t0\t44100\t1505\t0\t0\t0\t0\t0\t0\t0\t0\t"
              "-1.250000\t0.000000\t0.000000\t0\t0\t0\t0\t0\t0\t");
}

TEST_F(SensorFilesTest, UnwritableGainFileIsReportedAndLimitsStillApply) {
    std::filesystem::create_directories(m_Folder / "agt.ini");  // a folder where the file should be
    GainTuningFields fields;
    fields.field[1] = 150;
    testing_support::MessageBoxRecorder boxes;
    EXPECT_FALSE(SaveAutoGainFile(state, fields));
    // The limits reach the caller's fields even though nothing could be written.
    EXPECT_EQ(fields.field[1], 100);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Vantiro Warning - ERROR CODE 008");

    std::filesystem::remove(m_Folder / "agt.ini");
    EXPECT_TRUE(SaveAutoGainFile(state, fields));
    EXPECT_EQ(Read("agt.ini"), FormatGainTuningFile(fields));
}
