// agt.ini against the settings: what the reader accepts, the older file without its marker, a damaged
// file, the minima the writer stores back, and a round trip that keeps every field.
#include "sensors/sensor_files_fixture.h"

#include "acquisition/gain_tuning_file.h"
#include "state/document_data.h"
#include "state/calibration_state.h"
#include "state/gain_tuning_state.h"
#include "state/sound_input_state.h"
#include "support/message_box_recorder.h"
#include "state/program_state.h"

namespace {

// Writes hand-made agt.ini texts, loads them into the program state, the document and the carried
// values, and checks what each field changed; other tests save settings and read the file back.
// The state, the carried values and the document are shared by the loader and the writer, so a
// test that loads again must first put back whatever the previous load altered. Loading returns 1
// when there is a file, even a damaged one, and 0 when there is none. Saving also changes the
// settings it writes, so expected values have to be taken after the save.
class GainTuningFileTest : public SensorFilesTest {
protected:
    void SetUp() override {
        SensorFilesTest::SetUp();
        m_state = ProgramState{};
        m_state.acquisition.installFolder.clear();
        // Settings 12 to 29 are the levels the file carries. The start value 50 is within range
        // yet differs from the 60, 80 and 0 that FileWith puts there, so an untouched level can be
        // told from a loaded one.
        for (size_t e = 12; e <= 29; ++e) m_state.acquisition.acqSettings[e] = 50;
    }

    // A file of 32 fields whose field n is `value`, the others as the shipped file holds them.
    static std::string FileWith(int n, const std::string& value) {
        std::vector<std::string> fields = {"60",          "60",          "60", "60", "60", "60",    "80",   "80",
                                           "5000.000000", "2000.000000", "0",  "80", "60", "44100", "1505", "60",
                                           "60",          "60",          "60", "60", "60", "0",     "0",    "0.000000",
                                           "0.000000",    "0.000000",    "0",  "0",  "0",  "0",     "0",    "0"};
        // Fields count from 1, the vector from 0, so n must lie in 1 to 32; field 9 replaces the
        // entry 5000.000000 at index 8.
        fields[static_cast<size_t>(n - 1)] = value;
        std::string text;
        // The last field gets its tab too, as in the texts the tests spell out by hand.
        for (const std::string& f : fields) text += f + "\t";
        return text;
    }

    ProgramState m_state{};
    // Holds the drift constants and tuning values, which have no place in the program state: the
    // loader fills them and the writer needs them back to store them again.
    GainFileCarried m_Carried;
    DocumentData m_Document;
};

TEST_F(GainTuningFileTest, EachFieldIsTakenOnlyInsideItsRange) {
    struct Case {
        int field;
        const char* value;
        double expected;  // what the setting holds afterwards
    };
    double& centre = m_Document.m_DemodCentre;
    double& slope = m_Document.m_DemodSlope;
    // A level may be 0 to 100 with both ends included, while the centre must lie strictly between
    // 4000 and 8000. For the slope the size counts and not the sign alone: 2999 is taken, but 500,
    // 1000 and -3000 leave the old -2438.
    const Case cases[] = {
        {1, "101", 50},       {1, "100", 100},    {1, "0", 0},           {1, "-1", 50},
        {9, "8000", 6258},    {9, "4000", 6258},  {9, "7999.5", 7999.5}, {9, "4000.25", 4000.25},
        {10, "-2438", -2438}, {10, "500", -2438}, {10, "1000", -2438},   {10, "2999", 2999},
        {10, "-3000", -2438}, {22, "100", 100},   {23, "150", 50},
    };
    for (const Case& c : cases) {
        // A refused value must show as the old setting, so each case starts afresh; otherwise the
        // 100 accepted by one case would still be there in the next.
        m_state = ProgramState{};
        m_state.acquisition.acqSettings[12] = m_state.acquisition.acqSettings[28] =
            m_state.acquisition.acqSettings[29] = 50;
        // Neither start value equals the 5000 and 2000 of the default fields, so a loaded default
        // cannot pass for a refusal.
        m_Document.m_DemodCentre = 6258;
        m_Document.m_DemodSlope = -2438;
        Write("agt.ini", FileWith(c.field, c.value));
        // An out-of-range value is skipped without failing the load, hence the 1 for refused cases
        // as well.
        ASSERT_EQ(LoadGainTuningSettings(m_state, m_Carried, m_Document), 1);
        // The last branch catches every field not named above it, so a case for a new field needs
        // its own branch or it would be compared with setting 29.
        const double actual = c.field == 1    ? m_state.acquisition.acqSettings[12]
                              : c.field == 9  ? centre
                              : c.field == 10 ? slope
                              : c.field == 22 ? m_state.acquisition.acqSettings[28]
                                              : m_state.acquisition.acqSettings[29];
        EXPECT_EQ(actual, c.expected) << "field " << c.field << " = " << c.value;
    }
}

TEST_F(GainTuningFileTest, SwitchesAndCarriedValues) {
    Write("agt.ini",
          "60\t60\t60\t60\t60\t60\t80\t80\t5000\t2000\t3\t80\t60\t44100\t1505\t"
          "60\t60\t60\t60\t60\t60\t0\t0\t0.25\t-1.5\t2e3\t7\t-8\t9\t7\t2\t-4\t");
    m_state.calibration.fixedDisplaySwitch = 0;
    ASSERT_EQ(LoadGainTuningSettings(m_state, m_Carried, m_Document), 1);
    // Field 11 arrives as the number 3, whereas fields 30 and 32, holding 7 and -4, both end as 1:
    // those two switches only tell zero from non-zero. Field 31 keeps its 2.
    EXPECT_EQ(m_state.soundInput.emfAutoCentre, 3);
    // The third constant is written as 2e3 in the file, so exponent notation has to be read as
    // 2000.
    EXPECT_EQ(m_Carried.driftConstants, (std::array<double, 3>{0.25, -1.5, 2000}));
    EXPECT_EQ(m_Carried.tuningValues, (std::array<int, 3>{7, -8, 9}));
    EXPECT_EQ(m_state.calibration.systemFileSaveSwitch, 1);
    EXPECT_EQ(m_state.gainTuning.serialBoxProbe, 2);
    EXPECT_EQ(m_state.calibration.fixedDisplaySwitch, 1);
}

TEST_F(GainTuningFileTest, AnOlderFileWithoutTheMarkerEndsThere) {
    m_state.acquisition.acqSettings[28] = 11;
    m_state.acquisition.acqSettings[29] = 12;
    m_state.calibration.systemFileSaveSwitch = 1;
    // Field 15 holds 1234 where the current layout has 1505. The reader therefore ignores the 1, 2
    // and 3 behind it and gives settings 21 to 26 the 44 of field 13 instead.
    Write("agt.ini", "70\t71\t72\t70\t73\t70\t80\t80\t5000\t2000\t0\t80\t44\t44100\t1234\t1\t2\t3\t");
    testing_support::MessageBoxRecorder boxes;
    ASSERT_EQ(LoadGainTuningSettings(m_state, m_Carried, m_Document), 1);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(m_state.acquisition.acqSettings[13], 71);
    EXPECT_EQ(m_state.acquisition.acqSettings[27], 44);
    for (size_t e = 21; e <= 26; ++e) EXPECT_EQ(m_state.acquisition.acqSettings[e], 44) << e;
    // Settings 28 and 29 and the save switch belong to fields beyond the marker, so they keep the
    // values set above.
    EXPECT_EQ(m_state.acquisition.acqSettings[28], 11);
    EXPECT_EQ(m_state.acquisition.acqSettings[29], 12);
    EXPECT_EQ(m_Carried.driftConstants[0], 0.063644);
    EXPECT_EQ(m_state.calibration.systemFileSaveSwitch, 1);
}

TEST_F(GainTuningFileTest, ADamagedFileKeepsWhatCameBeforeAndNamesTheField) {
    struct Case {
        std::string text;
        int field;
    };
    // Each text breaks at the field given beside it. The value 99999999999 is too large for a
    // 32-bit int, and an empty file is already damaged at field 1.
    const Case cases[] = {
        {"61\t62\tabc\t63\t", 3},
        {"61\t62\t6x3\t", 3},
        {"61\t62\t", 3},        // ends early
        {"61\t62\t63.5\t", 3},  // a level is a whole number
        {FileWith(9, "nan"), 9},
        {FileWith(16, "99999999999"), 16},
        {"", 1},
    };
    for (const Case& c : cases) {
        // Without this reset, a level kept from the previous text could look like one loaded from
        // this text.
        for (size_t e = 12; e <= 29; ++e) m_state.acquisition.acqSettings[e] = 50;
        Write("agt.ini", c.text);
        testing_support::MessageBoxRecorder boxes;
        ASSERT_EQ(LoadGainTuningSettings(m_state, m_Carried, m_Document), 1);
        ASSERT_EQ(boxes.Boxes().size(), 1u) << c.text;
        EXPECT_NE(boxes.Boxes()[0].text.find("agt.ini"), std::string::npos);
        // The full stop is part of the search: without it, "field 1" would also be found in a
        // message about field 16.
        EXPECT_NE(boxes.Boxes()[0].text.find("field " + std::to_string(c.field) + "."), std::string::npos)
            << boxes.Boxes()[0].text;
        // With damage at field 1 nothing came before it, so setting 12 is checked only for later
        // fields. It is 61 for the short texts and 60 for those from FileWith.
        if (c.field > 2) {
            EXPECT_EQ(m_state.acquisition.acqSettings[12], c.text.rfind("61", 0) == 0 ? 61 : 60) << c.text;
        }
        // Setting 14 comes from field 3, so damage at or before that field leaves the 50, and
        // later damage finds the 60 already stored.
        EXPECT_EQ(m_state.acquisition.acqSettings[14], c.field <= 3 ? 50 : 60) << c.text;
    }
    // The start-up rewrite leaves a clean file behind.
    Write("agt.ini", "61\t62\tabc\t");
    testing_support::MessageBoxRecorder boxes;
    LoadGainTuningSettings(m_state, m_Carried, m_Document);
    ASSERT_TRUE(SaveAutoGainParameters(m_state, m_Carried, m_Document));
    const GainTuningFileRead again = ParseGainTuningFile(Read("agt.ini"));
    EXPECT_EQ(again.damagedField, 0);
    EXPECT_EQ(again.fieldsRead, 32);
    // The parsed array is indexed by field number, so index 2 is the second field, the 62 that was
    // read before the damage.
    EXPECT_EQ(again.fields.field[2], 62);
}

TEST_F(GainTuningFileTest, AMissingFileChangesNothing) {
    testing_support::MessageBoxRecorder boxes;
    // No agt.ini is written in this test; its absence gives 0 and no message, unlike a damaged
    // file, which gives 1 and a box.
    EXPECT_EQ(LoadGainTuningSettings(m_state, m_Carried, m_Document), 0);
    EXPECT_EQ(m_state.acquisition.acqSettings[12], 50);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(GainTuningFileTest, TheWriterStoresTheMinimaBackIntoTheSettings) {
    m_state.acquisition.acqSettings[21] = 40;
    m_state.acquisition.acqSettings[22] = 30;
    m_state.acquisition.acqSettings[23] = 50;
    m_state.acquisition.acqSettings[25] = 20;
    m_state.acquisition.acqSettings[12] = 120;
    m_state.acquisition.acqSettings[13] = 80;
    m_state.acquisition.acqSettings[14] = 90;
    ASSERT_TRUE(SaveAutoGainParameters(m_state, m_Carried, m_Document));
    // The smallest of 40, 30 and 50 in settings 21 to 23 goes to 24. Setting 26 then takes the
    // smaller of that 30 and the 20 in 25, and 27 ends at 20 as well.
    EXPECT_EQ(m_state.acquisition.acqSettings[24], 30);
    EXPECT_EQ(m_state.acquisition.acqSettings[26], 20);
    EXPECT_EQ(m_state.acquisition.acqSettings[27], 20);
    // The 120 is cut to the upper limit of 100, and setting 15 gets 80, the smallest of the first
    // three levels.
    EXPECT_EQ(m_state.acquisition.acqSettings[12], 100);
    EXPECT_EQ(m_state.acquisition.acqSettings[15], 80);
    const GainTuningFileRead read = ParseGainTuningFile(Read("agt.ini"));
    EXPECT_EQ(read.fields.field[19], 30);
    EXPECT_EQ(read.fields.field[21], 20);
    EXPECT_EQ(read.fields.field[13], 20);
    EXPECT_EQ(read.fields.field[1], 100);
}

TEST_F(GainTuningFileTest, ARoundTripKeepsEveryField) {
    // The levels run from 52 to 69, all different and within range, so two fields swapped between
    // writer and reader would show.
    for (size_t e = 12; e <= 29; ++e) m_state.acquisition.acqSettings[e] = static_cast<double>(e + 40);
    m_Document.m_DemodCentre = 6000.5;
    m_Document.m_DemodSlope = -2100.25;
    m_state.soundInput.emfAutoCentre = 1;
    // These fractions are exact in binary and short in decimal, which lets the comparisons after
    // the trip through text demand equality.
    m_Carried.driftConstants = {0.5, -0.125, 0.0625};
    m_Carried.tuningValues = {3, 4, 5};
    m_state.calibration.systemFileSaveSwitch = 1;
    m_state.gainTuning.serialBoxProbe = 2;
    m_state.calibration.fixedDisplaySwitch = 1;
    ASSERT_TRUE(SaveAutoGainParameters(m_state, m_Carried, m_Document));
    // Copied after the save because the writer replaces some levels with minima: setting 24 goes
    // in as 64 and comes out as 61.
    const auto levels = m_state.acquisition.acqSettings;
    const std::string written = Read("agt.ini");

    // Loading into fresh objects proves that the values come from the file and are not left over
    // from before the save.
    m_state = ProgramState{};
    DocumentData loaded;
    GainFileCarried loadedCarried;
    ASSERT_EQ(LoadGainTuningSettings(m_state, loadedCarried, loaded), 1);
    for (size_t e = 12; e <= 29; ++e) EXPECT_EQ(m_state.acquisition.acqSettings[e], levels[e]) << e;
    EXPECT_EQ(loaded.m_DemodCentre, 6000.5);
    EXPECT_EQ(loaded.m_DemodSlope, -2100.25);
    EXPECT_EQ(m_state.soundInput.emfAutoCentre, 1);
    EXPECT_EQ(loadedCarried.driftConstants, (std::array<double, 3>{0.5, -0.125, 0.0625}));
    EXPECT_EQ(loadedCarried.tuningValues, (std::array<int, 3>{3, 4, 5}));
    EXPECT_EQ(m_state.calibration.systemFileSaveSwitch, 1);
    EXPECT_EQ(m_state.gainTuning.serialBoxProbe, 2);
    EXPECT_EQ(m_state.calibration.fixedDisplaySwitch, 1);
    ASSERT_TRUE(SaveAutoGainParameters(m_state, loadedCarried, loaded));
    // The minima are already in the loaded settings, so a second save finds nothing to change and
    // gives the same text.
    EXPECT_EQ(Read("agt.ini"), written);
}

}  // namespace
