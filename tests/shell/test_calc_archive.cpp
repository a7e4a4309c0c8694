// The calculator archive zt_calc.dat: what it keeps, how it reads back, and archives that must change
// nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/archive.h"
#include "platform/atomic_file.h"
#include "shell/app/calc_archive.h"
#include "state/acquisition_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/sensor_catalogue.h"
#include "support/temp_folder.h"
#include "shell/app/program.h"

namespace {

namespace fs = std::filesystem;

// Works on the global Program() as well as on its own document and calculator. Archive() turns the
// current state into bytes in memory, and LoadBytes() sends bytes through a real file in a
// temporary folder, so a test can alter them in between.
class CalcArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        Program() = ProgramState{};
        for (auto& buffer : document.m_ProcessedData) buffer.assign(100, 0);
        // Each value tells its origin: buffer c, sample i holds 1000 * (c + 1) + i, so sample 6 of
        // the third buffer is 3006.
        for (size_t c = 0; c < 3; ++c)
            for (size_t i = 0; i < 100; ++i) document.m_ProcessedData[c][i] = static_cast<int16_t>(1000 * (c + 1) + i);
        // Replaces the whole state, so the sensor codes and limits set further down have to come
        // after it. The sampleCount of 30 becomes the S of the archives.
        Program() = ProgramState{.acquisition = {.sampleCount = 30,
                                                 .channelScale = {1, 2, 3, 4, 5, 6},
                                                 .channelOffset = {-1, -2, -3, -4, -5, -6}}};
        calculator.calcEquations = {"CH1*2", "CH2-CH1", "sin(CH3)"};
        Program().acquisition.channelSensor[3] = 661;
        Program().acquisition.channelSensor[4] = 662;
        Program().acquisition.channelSensor[5] = 663;
        Program().sensors.sensorMin[661] = -5;
        Program().sensors.sensorMax[661] = 5;
    }
    void TearDown() override { Program() = ProgramState{}; }

    std::string Archive(int display) {
        platform::ArchiveWriter ar;
        SerializeCalcSettings(ar, CaptureCalcArchive(document, calculator, display));
        return ar.Bytes();
    }
    CalcArchiveLoad LoadBytes(const std::string& bytes, std::string* message = nullptr) {
        folder.Write("zt_calc.dat", bytes);
        return LoadCalcSettings(document, calculator, folder.Path(), message);
    }

    DocumentSamples document;
    CalculatorState calculator;
    testing_support::TempFolder folder;
};

// The flag goes into the file as 0 and becomes 1 in memory afterwards, so a load following the
// save brings the 0 back.
TEST_F(CalcArchiveTest, TheFirstSaveKeepsTheFlagAsItWasAndThenSetsIt) {
    std::string error;
    ASSERT_TRUE(SaveCalcSettings(document, calculator, 80, folder.Path(), &error)) << error;
    EXPECT_EQ(calculator.calcArchiveSaved, 1);
    // The archive holds the flag of the moment of writing: loading it turns the reloads off again.
    ASSERT_EQ(LoadCalcSettings(document, calculator, folder.Path(), nullptr), CalcArchiveLoad::Loaded);
    EXPECT_EQ(calculator.calcArchiveSaved, 0);
}

TEST_F(CalcArchiveTest, AutomaticSamplingKeepsTheLastSOfE) {
    const std::string bytes = Archive(80);
    // 4 + 3 strings + 4 ints + 3 x (int + 4 doubles) + 3 x 30 samples.
    EXPECT_EQ(bytes.size(), 4u + (1 + 5) + (1 + 7) + (1 + 8) + 16 + 3 * 36 + 3 * 60);
    const SampleBuffer before = document.m_ProcessedData[1];
    // Wipes what the archive holds, so that the values checked after the load can come from
    // nowhere but the file.
    for (auto& buffer : document.m_ProcessedData) buffer.assign(100, 0);
    calculator.calcEquations = {};
    Program().acquisition.channelSensor[4] = 0;
    Program().acquisition.channelScale[4] = 0;
    ASSERT_EQ(LoadBytes(bytes), CalcArchiveLoad::Loaded);
    EXPECT_EQ(calculator.calcEquations[2], "sin(CH3)");
    EXPECT_EQ(Program().acquisition.channelSensor[4], 662);
    EXPECT_EQ(Program().acquisition.channelScale[4], 5);
    EXPECT_EQ(Program().sensors.sensorMax[661], 5);
    // Samples 50 to 79 come back to their places; the rest stays as it was.
    for (size_t i = 0; i < 100; ++i) EXPECT_EQ(document.m_ProcessedData[1][i], i >= 50 && i < 80 ? before[i] : 0) << i;
}

TEST_F(CalcArchiveTest, ManualSamplingKeepsExactlyTwoNBytesFromTheStart) {
    Program().document.manualPointCount = 7;
    // Taken before manualSampling is set, so it holds 30 samples a channel although a manual count
    // of 7 is already there.
    const std::string automatic = Archive(80);
    Program().document.manualSampling = 1;
    const std::string manual = Archive(80);
    // Three channels, two bytes a sample and 23 samples fewer each: 138 bytes.
    EXPECT_EQ(automatic.size() - manual.size(), 3u * 2 * (30 - 7));
    for (auto& buffer : document.m_ProcessedData) buffer.assign(100, 0);
    ASSERT_EQ(LoadBytes(manual), CalcArchiveLoad::Loaded);
    // Sample 6 is the last of the seven stored; sample 7 keeps the 0 from the wipe.
    EXPECT_EQ(document.m_ProcessedData[2][6], 3006);
    EXPECT_EQ(document.m_ProcessedData[2][7], 0);
}

TEST_F(CalcArchiveTest, ADisplayLongerThanTheProcessedChannelsStillReadsBack) {
    Program().acquisition.sampleCount = 400;
    // Written as they are, 500 and 400 would point past the buffers, and the loader refuses such
    // counts as damaged.
    ASSERT_EQ(LoadBytes(Archive(500)), CalcArchiveLoad::Loaded);  // E and S are kept to the 100 samples held
    EXPECT_EQ(document.m_ProcessedData[0][99], 1099);
}

TEST_F(CalcArchiveTest, HostileArchivesChangeNothing) {
    // Fields 5 to 8 (M, N, E, S) follow the flag and the three equations.
    const size_t counts = 4 + (1 + 5) + (1 + 7) + (1 + 8);
    // Overwrites 16 bytes with 16, so everything behind the counts stays in place and the counts
    // are the one thing wrong.
    auto withCounts = [&](int m, int n, int e, int s) {
        std::string bytes = Archive(80);
        platform::ArchiveWriter ar;
        for (int v : {m, n, e, s}) ar.WriteInt32(v);
        return bytes.replace(counts, 16, ar.Bytes());
    };
    // Skips the counts and the first channel record to reach the sensor code of the second, at
    // byte 27 + 16 + 36 = 79. That code belongs to channelSensor[4].
    auto withSensor = [&](int code) {
        std::string bytes = Archive(80);
        platform::ArchiveWriter ar;
        ar.WriteInt32(code);
        return bytes.replace(counts + 16 + 36, 4, ar.Bytes());
    };
    // The limits are tried just past their edge: 101 against buffers of 100, and a file one byte
    // short, which halves its last sample. S of 50 with E of 40 would start at sample -10. The
    // cases for N set M to 1, the manual setting in which N gives the sample count.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut in its samples", Archive(80).substr(0, Archive(80).size() - 1)},
        {"cut in its counts", Archive(80).substr(0, counts + 3)},
        {"S above E", withCounts(0, 0, 40, 50)},
        {"E beyond the buffers", withCounts(0, 0, 101, 30)},
        {"negative S", withCounts(0, 0, 80, -1)},
        {"N beyond the buffers", withCounts(1, 101, 80, 30)},
        {"negative N", withCounts(1, -4, 80, 30)},
        {"a sensor beyond the tables", withSensor(3900)},
        {"a negative sensor", withSensor(-1)},
    };
    // Copied once before the loop, so a change made by one case would also show in those after it.
    const DocumentSamples kept = document;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // New for each case, so a text found here was written by this load.
        std::string message;
        EXPECT_EQ(LoadBytes(c.bytes, &message), CalcArchiveLoad::Damaged);
        EXPECT_FALSE(message.empty());
        EXPECT_EQ(document.m_ProcessedData, kept.m_ProcessedData);
        EXPECT_EQ(Program().acquisition.channelSensor[4], 662);
        EXPECT_EQ(calculator.calcEquations[0], "CH1*2");
        EXPECT_EQ(Program().acquisition.channelScale[3], 4);
    }
}

// Covers the two failures around the file itself: nothing to read, where the message is just the
// path looked for, and nowhere to write.
TEST_F(CalcArchiveTest, AMissingArchiveIsSaidAndAFailedSaveLeavesTheFlag) {
    std::string message;
    EXPECT_EQ(LoadCalcSettings(document, calculator, folder.Path(), &message), CalcArchiveLoad::Missing);
    EXPECT_EQ(message, (folder.Path() / "zt_calc.dat").string());
    // A folder that is a file cannot take the archive (ENOTDIR, whoever runs the test).
    const fs::path notAFolder = folder.Write("plain", "x");
    std::string error;
    EXPECT_FALSE(SaveCalcSettings(document, calculator, 80, notAFolder, &error));
    EXPECT_FALSE(error.empty());
    // Set only once the file is written; a flag of 1 after a failed save would claim an archive
    // that does not exist.
    EXPECT_EQ(calculator.calcArchiveSaved, 0);
}

}  // namespace
