// The document as named text: every field survives text and back, and bad lines are named.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "data_file_test_support.h"
#include "state/document_state.h"
#include "state/input_type.h"

using namespace data_file_test;

namespace {

// Checks the named-text form of a document in both directions. A DocumentData goes through
// DocumentToText, comes back through DocumentFromText as separate settings and samples, and is
// then compared as file bytes and as text. The remaining tests look at single lines: how texts are
// escaped, where fixed fields end, and which message a malformed line gives. The fixture holds
// nothing, so every test starts from its own objects.
class DocumentTextTest : public ::testing::Test {};

TEST_F(DocumentTextTest, TextOfADocumentWritesTheSameFile) {
    const Layout layouts[] = {
        {kFormatSoundcard, 2009213, InputType::LineInput, 1, 7},
        {kFormatLogger, 100, InputType::UsbLogger, 2, 150},
        {kFormatLoggerOsc, 48000, InputType::UsbLogger, 1, 4800},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.code);
        DocumentData d;
        Fill(d, layout);
        // The bytes are taken before the text is made, as the reference that the document rebuilt
        // from text must match.
        const std::string bytes = Write(d);
        // One DocumentData serves as both arguments, settings and samples, while reading back
        // fills two separate objects.
        const std::string text = DocumentToText(d, d);
        DocumentSettings settings;
        DocumentSamples samples;
        std::string message;
        ASSERT_TRUE(DocumentFromText(text, settings, samples, &message)) << message;
        platform::ArchiveWriter w;
        WriteDocument(w, settings, samples);
        EXPECT_EQ(FirstDifference(w.Bytes(), bytes), -1);
        // Writing the text a second time must give the same text, so the format has one spelling
        // for each document.
        EXPECT_EQ(DocumentToText(settings, samples), text);
    }
}

TEST_F(DocumentTextTest, TextsAreQuotedWithEscapes) {
    DocumentData d;
    d.m_PrintTexts[0] = "say \"2\xB0\" \\ end\n";
    // The literal is split because a hex escape in C++ takes every hex digit after it: "\xB0C"
    // would be read as one escape. The document's own text format must stop after two digits, so
    // there \xB0C means the byte B0 followed by the letter C.
    SetFixedText(d.m_ChannelUnit[0],
                 "\xB0"
                 "C");
    const std::string text = DocumentToText(d, d);
    // Indices in the text count from 1, so m_PrintTexts[0] appears as m_PrintTexts[1]. The newline
    // becomes \x0A, which keeps each field on one line.
    EXPECT_NE(text.find("m_PrintTexts[1] = \"say \\\"2\\xB0\\\" \\\\ end\\x0A\"\n"), std::string::npos);
    EXPECT_NE(text.find("m_ChannelUnit[1] = \"\\xB0C\"\n"), std::string::npos);
    DocumentSettings settings;
    DocumentSamples samples;
    // A null message pointer is allowed when the caller does not want the reason.
    ASSERT_TRUE(DocumentFromText(text, settings, samples, nullptr));
    EXPECT_EQ(settings.m_PrintTexts[0], d.m_PrintTexts[0]);
    EXPECT_EQ(FixedText(settings.m_ChannelUnit[0]),
              "\xB0"
              "C");
}

// A fixed text field reads up to its first zero byte; what lies after it is not shown.
TEST_F(DocumentTextTest, FixedTextsEndAtTheirFirstZeroByte) {
    DocumentData d;
    const char name[] = "pH\0old sensor name";
    // std::end takes in the literal's closing zero as well, but the field must already end at the
    // zero after "pH".
    std::copy(std::begin(name), std::end(name), d.m_ChannelName[0].begin());
    d.m_ChannelUnit[1] = {'m', 'V', 0, 'x', 'y'};
    const std::string text = DocumentToText(d, d);
    EXPECT_NE(text.find("m_ChannelName[1] = \"pH\"\n"), std::string::npos);
    EXPECT_NE(text.find("m_ChannelUnit[2] = \"mV\"\n"), std::string::npos);
}

TEST_F(DocumentTextTest, BadLinesAreNamed) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Line numbers count from 1 and include comment lines. Order matters for samples: the counts
    // must come before m_ChannelData, whose values are checked against them. Three values for a
    // count of 2 fail on number, while a single 40000 passes the count and fails as it is above
    // 32767. The row with 33554433 is one past the largest count allowed.
    const Case cases[] = {
        {"m_Duration = 5\nm_Durration = 5\n", "line 2: unknown field \"m_Durration\""},
        {"# comment\nm_Duration = five\n", "line 2: m_Duration: \"five\" is not a number"},
        {"m_MixerLevels = 1 2 3\n", "line 1: m_MixerLevels: expected 4 values"},
        {"m_ChannelUnit[1] = \"much too long a unit\"\n",
         "line 1: m_ChannelUnit[1]: expected a quoted text of at most 10 characters"},
        {"m_PrintTexts[1] = unquoted\n", "line 1: m_PrintTexts[1]: expected a quoted text"},
        {"m_SampleCount = 2\nm_DisplaySampleCount = 5\nm_ChannelData[1] = 1 2 3\n",
         "line 3: m_ChannelData[1]: expected m_SampleCount samples within m_DisplaySampleCount"},
        {"m_SampleCount = 1\nm_DisplaySampleCount = 5\nm_ChannelData[1] = 40000\n",
         "line 3: m_ChannelData[1]: \"40000\" is not a 16-bit sample"},
        {"just words\n", "line 1: expected \"name = value\""},
        // Counts beyond what a data file holds are refused before anything is allocated for them.
        {"m_SampleCount = 1\nm_DisplaySampleCount = 40000000\nm_ChannelData[1] = 7\n",
         "line 2: m_DisplaySampleCount: 40000000 samples per channel are more than a data file holds (at most "
         "33554432)"},
        {"m_DisplaySampleCount = 33554433\n",
         "line 1: m_DisplaySampleCount: 33554433 samples per channel are more than a data file holds (at most "
         "33554432)"},
        {"# manual\nm_ManualSampling = 1 40000000\nm_ChannelData[1] = 7\n",
         "line 2: m_ManualSampling: 40000000 manual points are more than a data file holds (at most 33554432)"},
    };
    for (const Case& c : cases) {
        DocumentSettings settings;
        DocumentSamples samples;
        std::string message;
        EXPECT_FALSE(DocumentFromText(c.text, settings, samples, &message)) << c.text;
        // The whole message is compared, so a change of wording in the parser has to be made here
        // too.
        EXPECT_EQ(message, c.message);
    }
}

}  // namespace
