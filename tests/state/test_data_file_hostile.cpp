// Damaged and hostile data files: refused with a message naming the file, the document untouched.
#include <gtest/gtest.h>

#include <filesystem>

#include "data_file_test_support.h"
#include "platform/atomic_file.h"
#include "state/document_state.h"
#include "support/message_box_recorder.h"
#include "support/temp_folder.h"
#include "state/input_type.h"

using namespace data_file_test;

namespace {

// Feeds damaged data files to the loader and failing saves to the writer, and checks that each is
// refused with a message while the document or the earlier file stays as it was. Fixture brings a
// stored file into memory, and the tests hand its bytes to the loader or put them into a temporary
// folder first. A valid fixture and a readable odd sensor code mark the other side of the limit.
// The preset step may change a document before loading, so the comparison starts after it.
const std::filesystem::path kFixtures = std::filesystem::path(VANTIRO_TESTS_DIR) / "state" / "fixtures";

// A file that cannot be read is recorded as a failure, but the test goes on with whatever bytes
// were obtained. An ASSERT cannot be used here because it needs a function that returns void.
std::string Fixture(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(kFixtures / name, bytes)) << name;
    return bytes;
}

class DataFileHostileTest : public ::testing::Test {
protected:
    // The shared document state the reader sizes with, as the program's own would be.
    DocumentState m_Shared{};
    // The test framework builds a new fixture object for each test, so the recorder is in place
    // from its start and holds no boxes from another test.
    testing_support::MessageBoxRecorder m_boxes;
};

TEST_F(DataFileHostileTest, TheValidFixtureLoads) {
    DocumentData d;
    Read(d, Fixture("line_input_2009213.vq6"));
    EXPECT_EQ(d.m_PrintTexts[0], "hostile");
    // Index 44099 is the last display place and 44096 the fourth from the end, so these checks
    // cover both the alignment of the samples at the end and a negative value.
    EXPECT_EQ(d.m_ChannelData[0][44099], -400);
    EXPECT_EQ(d.m_ChannelData[1][44096], 1);
    EXPECT_EQ(FixedText(d.m_ChannelName[0]), "Voltage");
}

// A sensor code decides no size: the reader takes it as it stands (the program's load brings it into
// the catalogue).
TEST_F(DataFileHostileTest, ASensorCodeBeyondTheCatalogueIsRead) {
    DocumentData d;
    Read(d, Fixture("sensor_code_beyond_catalogue.vq6"));
    // The code comes back unchanged as 3900. The sample check after it shows that the fields
    // behind the code are still read from their right places.
    EXPECT_EQ(d.m_ChannelSensor[0], 3900);
    EXPECT_EQ(d.m_ChannelData[0][44099], -400);
}

TEST_F(DataFileHostileTest, CountsThatDoNotFitAreRefused) {
    struct Case {
        const char* file;
        const char* phrase;
        platform::ArchiveException::Cause cause;
    };
    using Cause = platform::ArchiveException::Cause;
    // BadFormat stands for values that were read but cannot be accepted, such as 44101 samples for
    // a display of 44100. EndOfFile stands for data that runs out, including a string whose length
    // points beyond the file.
    const Case cases[] = {
        {"sample_count_beyond_display.vq6", "44101 samples per channel", Cause::BadFormat},
        {"negative_sample_count.vq6", "-1 samples per channel", Cause::BadFormat},
        {"manual_points_beyond_buffer.vq6", "1000000 manual points", Cause::BadFormat},
        {"fit_terms_beyond_eight.vq6", "9 fit terms", Cause::BadFormat},
        {"comments_beyond_ten.vq6", "11 graph comments", Cause::BadFormat},
        {"logger_rate_times_duration_overflow.vq6", "more than the document can hold", Cause::BadFormat},
        {"negative_duration.vq6", "-5 s is negative", Cause::BadFormat},
        {"string_length_beyond_file.vq6", "past its end", Cause::EndOfFile},
        {"truncated_in_samples.vq6", "past its end", Cause::EndOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        DocumentData document;
        Fill(document, {kFormatSoundcard, 2009213, InputType::LineInput, 1, 3});
        const std::string before = DocumentToText(document, document);
        const std::string bytes = Fixture(c.file);
        ApplyReadingPreset(m_Shared, PresetForReading(m_Shared, bytes, document), document);
        // The preset is applied outside the load and may change the document, so this snapshot is
        // the state a refused load must leave unchanged.
        const std::string afterPreset = DocumentToText(document, document);
        try {
            LoadDocumentBytes(m_Shared.samplingRateF, document, bytes, c.file);
            ADD_FAILURE() << "loaded";
        } catch (const platform::ArchiveException& e) {
            const std::string message = e.what();
            EXPECT_EQ(e.cause(), c.cause);
            EXPECT_NE(message.find(c.file), std::string::npos) << message;
            EXPECT_NE(message.find(c.phrase), std::string::npos) << message;
        }
        EXPECT_EQ(DocumentToText(document, document), afterPreset);
        EXPECT_EQ(document.m_ChannelData[0].size(), 44100u);
    }
}

TEST_F(DataFileHostileTest, LoadingAFileReportsItsName) {
    testing_support::TempFolder folder;
    const auto path = folder.Write("broken.vq6", Fixture("truncated_in_samples.vq6"));
    DocumentData d;
    std::string message;
    EXPECT_FALSE(LoadDocumentFile(m_Shared.samplingRateF, d, path, &message));
    // The message carries only the file name, without its folder. The missing file below is
    // reported in the same way, by a false result and a message and not by an exception.
    EXPECT_EQ(message, "An attempt was made to access broken.vq6 past its end.");
    EXPECT_FALSE(LoadDocumentFile(m_Shared.samplingRateF, d, folder.Path() / "missing.vq6", &message));
    EXPECT_NE(message.find("missing.vq6"), std::string::npos);
}

TEST_F(DataFileHostileTest, AFailedSaveLeavesThePreviousFile) {
    testing_support::TempFolder folder;
    const auto path = folder.Write("data.vq6", "previous contents");
    DocumentData d;
    Fill(d, {kFormatSoundcard, 2009213, InputType::LineInput, 1, 3});
    // A negative count makes the writer refuse the document. The old contents must survive that,
    // so the target may be replaced only once the new bytes are complete.
    d.m_SampleCount = -2;
    std::string message;
    EXPECT_FALSE(SaveDocumentFile(d, path, &message));
    EXPECT_NE(message.find("data.vq6"), std::string::npos);
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, "previous contents");

    // A folder that is a regular file cannot take the file.
    d.m_SampleCount = 3;
    EXPECT_FALSE(SaveDocumentFile(d, path / "inside.vq6", &message));
    EXPECT_FALSE(message.empty());

    // The same document can be saved to the same path once its count is valid, so the two failures
    // before have left nothing that blocks it.
    EXPECT_TRUE(SaveDocumentFile(d, path, &message)) << message;
    ASSERT_TRUE(platform::ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, Write(d));
    // One entry in the folder means that neither the failed saves nor the successful one left a
    // temporary file beside the target. The empty braces make the end iterator.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

}  // namespace
