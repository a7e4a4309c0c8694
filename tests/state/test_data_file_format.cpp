// Reading and writing data files: round trips of every current code, layouts, truncation and prefixes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "data_file_test_support.h"
#include "state/document_state.h"
#include "support/message_box_recorder.h"
#include "support/temp_folder.h"
#include "state/input_type.h"

using namespace data_file_test;

namespace {

// Saves filled documents to bytes, loads those bytes into other documents and compares members,
// buffers and exact byte positions, so that reader and writer are held to one file layout. A test
// usually goes from Fill, which builds a document from a Layout, through Write to Read. Tests that
// call LoadDocumentBytes directly supply the buffer sizes themselves or check what a refused load
// leaves behind. Stored samples are expected at the end of the display, except in manual sampling,
// where they start at index 0. Cut positions are sums of field sizes, so a layout change must be
// carried into them.
class DataFileFormatTest : public ::testing::Test {
protected:
    // The shared document state the reader sizes with, as the program's own would be.
    DocumentState m_Shared{};
};

TEST_F(DataFileFormatTest, CurrentCodesReadBackIntoTheSameMembersAndBytes) {
    // A Layout gives the format code, its parameter, the input type, the duration and the stored
    // samples per channel. For the logger codes the parameter is the sampling rate, which is
    // checked against m_LoggerState below.
    const Layout layouts[] = {
        {kFormatSoundcard, 2009213, InputType::LineInput, 5, 1000},     // line input, two channels
        {kFormatSoundcard, 2009213, InputType::SoundSensor, 1, 44100},  // sound sensor, a full buffer
        {kFormatSoundcard, 2009213, InputType::UsbLogger, 2, 3},        // sensor box
        {kFormatLogger, 1000, InputType::UsbLogger, 5, 4000},           // USB logger
        {kFormatLoggerOsc, 4000, InputType::UsbLogger, 1, 4000},        // logger oscilloscope mode: one sweep
        {kFormatReplay, 100, InputType::UsbLogger, 10, 999},            // replay
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(testing::Message() << "code " << layout.code << " input type " << layout.inputType);
        DocumentData source;
        Fill(source, layout);
        const std::string bytes = Write(source);

        DocumentData loaded;
        loaded.m_AnalysisTexts.statistics[1] = "2";  // files without an analysis block keep the document's marker
        Read(loaded, bytes);
        // Writing the loaded document again covers the fields that have no check of their own. It
        // cannot show a mistake that reader and writer share, such as two members swapped in both,
        // so the checks after it compare single members with the source.
        EXPECT_EQ(FirstDifference(Write(loaded), bytes), -1);

        EXPECT_EQ(loaded.m_FormatCode, layout.code);
        EXPECT_EQ(loaded.m_DisplaySampleCount, DisplayFor(layout));
        EXPECT_EQ(loaded.m_SampleCount, layout.sampleCount);
        EXPECT_EQ(loaded.m_AnalysisTexts.statistics[1], "2");
        EXPECT_EQ(loaded.m_PrintTexts, source.m_PrintTexts);
        EXPECT_EQ(loaded.m_SaveAllSoundcardSnapshot, source.m_SaveAllSoundcardSnapshot);
        // The literal is split after \xB0 because the C that follows is a hex digit and would be
        // taken into the escape. The expected text ends at its 30th character, so the longer name
        // comes back cut.
        EXPECT_EQ(FixedText(loaded.m_ChannelName[1]),
                  "Temperature (\xB0"
                  "C) sensor with a");
        EXPECT_EQ(loaded.m_ChannelMax[2], 1e6);
        const size_t last = static_cast<size_t>(loaded.m_DisplaySampleCount - 1);
        EXPECT_EQ(loaded.m_ChannelData[0][last], source.m_ChannelData[0][last]);
        // Stored samples fill the end of the display and the part before them stays zero. With
        // 44100 display points and 10 samples they take 44090 to 44099, and last - 10 = 44089 is
        // the final zero. The condition also protects the subtraction: a full buffer would give
        // 44099 - 44100, which wraps around in size_t.
        if (layout.sampleCount < loaded.m_DisplaySampleCount) {
            EXPECT_EQ(loaded.m_ChannelData[0][last - static_cast<size_t>(layout.sampleCount)], 0);
        }
        const bool logger = IsLoggerFamilyCode(layout.code);
        // Channels 4 and 5 are stored for the logger family only, so index 4 is compared only
        // here. The empty unit next to the name "Current" shows that an empty text field comes
        // back empty.
        if (logger) {
            EXPECT_EQ(loaded.m_ChannelData[4][last], source.m_ChannelData[4][last]);
            EXPECT_EQ(loaded.m_LoggerState.samplingRate, layout.parameter);
            EXPECT_EQ(FixedText(loaded.m_ChannelUnit[4]), "");
            EXPECT_EQ(FixedText(loaded.m_ChannelName[4]), "Current");
            EXPECT_EQ(loaded.m_ChannelSensor[4], 313);
        }
        if (HasCalculatorBlock(layout.code)) {
            EXPECT_EQ(loaded.m_FitState.termCount, 8);
            EXPECT_EQ(loaded.m_FitState.terms, source.m_FitState.terms);
            // This is an ASSERT because the next two lines use the tenth comment, at index 9. With
            // fewer comments loaded they would compare an entry the file never filled.
            ASSERT_EQ(loaded.m_CommentCount, 10);
            EXPECT_EQ(loaded.m_Comments[9].text, "comment 9");
            EXPECT_EQ(loaded.m_Comments[9].box, source.m_Comments[9].box);
            EXPECT_EQ(loaded.m_CalcState.equations[2], "sqrt(CH3)");
            EXPECT_EQ(loaded.m_ProcessedData[2][last], source.m_ProcessedData[2][last]);
            EXPECT_EQ(loaded.m_CalcVariableY[last], source.m_CalcVariableY[last]);
            EXPECT_EQ(loaded.m_GeneratorModes[2], 1);
            // Index 5 lies beyond the five sample channels. Its unit and sensor code are expected
            // back only when the input type is the USB logger.
            if (layout.inputType == InputType::UsbLogger) {
                EXPECT_EQ(FixedText(loaded.m_ChannelUnit[5]), "V/s");
                EXPECT_EQ(loaded.m_ChannelSensor[5], 661);
            }
        } else {
            // Tail values of 200923 and 200924 are read because the document held "2" already.
            EXPECT_EQ(loaded.m_AnalysisTexts.statistics[1], "2");
        }
        // Every channel buffer holds at least the display afterwards.
        for (const auto& channel : loaded.m_ChannelData) EXPECT_GE(channel.size(), last + 1);
    }
}

// Sensor-box files of every duration fit the buffers the pre-read's allocation gives them.
TEST_F(DataFileFormatTest, SensorBoxFilesOfEveryDurationReadBack) {
    for (int index = 0; index < kDurationCount; ++index) {
        const int duration = kMonitorDurations[static_cast<size_t>(index)];
        SCOPED_TRACE(duration);
        // The display length is worked out first with a sample count of 0, then used below to fill
        // the document completely. Fill itself is given a single sample, and its counts and
        // buffers are replaced.
        const int display = DisplayFor({kFormatSoundcard, 2009213, InputType::UsbLogger, duration, 0});
        DocumentData source;
        Fill(source, {kFormatSoundcard, 2009213, InputType::UsbLogger, duration, 1});
        source.m_DisplaySampleCount = display;
        source.m_SampleCount = display;
        // The sample channels get 3 and the further buffers 4, so a run read into the wrong kind
        // of buffer shows up. Both are as long as the display, which makes the last index a stored
        // sample and tests the whole allocation.
        for (auto& channel : source.m_ChannelData) channel.assign(static_cast<size_t>(display), 3);
        for (SampleBuffer* buffer : source.FurtherBuffers()) buffer->assign(static_cast<size_t>(display), 4);
        const std::string bytes = Write(source);
        DocumentData loaded;
        Read(loaded, bytes);
        EXPECT_EQ(loaded.m_DisplaySampleCount, display);
        EXPECT_LE(static_cast<size_t>(display), loaded.m_ChannelData[2].size());
        EXPECT_EQ(loaded.m_ChannelData[2][static_cast<size_t>(display - 1)], 3);
        EXPECT_EQ(loaded.m_CalcVariableX[0], 4);
    }
}

// The exact bytes of a small 2009213 line-input file, field by field.
TEST_F(DataFileFormatTest, WritesTheFrameworkLayoutByteForByte) {
    DocumentData d;
    Fill(d, {kFormatSoundcard, 2009213, InputType::LineInput, 1, 2});
    // Switching off the optional parts and keeping one fit term leaves a small file. The fixed
    // offsets below hold for this content, with two samples per channel.
    d.m_SaveAllSoundcard = 0;
    d.m_ProcessedValid = 0;
    d.m_CommentCount = 0;
    d.m_FitState.termCount = 1;
    d.m_AnalysisTexts = {};
    d.m_PrintTexts = {"T", "", "", ""};
    const std::string bytes = Write(d);
    platform::ArchiveReader r(bytes);
    EXPECT_EQ(r.ReadFloat(), 1234.5f);
    EXPECT_EQ(r.ReadFloat(), 2345.5f);
    EXPECT_EQ(r.ReadInt32(), 2);  // active channel
    r.ReadBytes(std::string(64, 0).data(), 0);
    for (int i = 0; i < 16; ++i) r.ReadInt32();  // scopes, display mode, generator
    EXPECT_EQ(r.ReadInt32(), 2009213);
    // The format code is stored a second time as a float. 2009213 is below 2^24 = 16777216, so a
    // float holds it exactly and the comparison needs no tolerance.
    EXPECT_EQ(r.ReadFloat(), 2009213.0f);
    for (int i = 0; i < 4; ++i) r.ReadInt32();
    EXPECT_EQ(r.ReadInt32(), 10);  // input type
    // Two floats and the active channel take 12 bytes, the 16 integers 64, the code as integer and
    // float 8, four more integers 16 and the input type 4: 12 + 64 + 8 + 16 + 4 = 104.
    EXPECT_EQ(r.Position(), 104u);
    for (int i = 0; i < 8; ++i) r.ReadInt32();
    EXPECT_EQ(r.ReadInt32(), 31);  // mixer levels follow the core settings
    EXPECT_EQ(r.Position(), 140u);
    // Text fields have a fixed width and are padded, so they are found by offset and carry no
    // length prefix. The first name starts at 236 and its 12 characters are followed by a zero at
    // 248. The first unit starts at 326, 90 bytes after the first name.
    EXPECT_EQ(bytes.substr(236, 12), std::string("Light Sensor"));
    EXPECT_EQ(bytes[236 + 12], '\0');
    EXPECT_EQ(bytes.substr(326, 2), std::string("lx"));
    // Sample counts, then 2 samples of channel 1 and 2 samples of channel 2.
    platform::ArchiveReader counts(std::string_view(bytes).substr(476));
    // Two 32-bit values at 476 bring the samples to offset 484, the header length that the cutting
    // tests use. Four 16-bit samples then end at 492, where the particulars begin. The channels
    // follow one another as whole runs: 7 and 14 belong to channel 1, 21 and 28 to channel 2.
    EXPECT_EQ(counts.ReadInt32(), 2);
    EXPECT_EQ(counts.ReadInt32(), 1);
    EXPECT_EQ(counts.ReadInt16(), 7);
    EXPECT_EQ(counts.ReadInt16(), 14);
    EXPECT_EQ(counts.ReadInt16(), 21);
    EXPECT_EQ(counts.ReadInt16(), 28);
    // Particulars: a zero byte and four strings.
    EXPECT_EQ(bytes.substr(492, 6), std::string("\0\1T\0\0\0", 6));
}

TEST_F(DataFileFormatTest, StringPrefixGrowsAt255Characters) {
    struct Case {
        size_t length;
        std::string prefix;
    };
    // Up to 254 characters the length is one byte. From 255 a byte FF comes first and a 16-bit
    // length follows, low byte first. From 0xFFFE the 16-bit field is itself FFFF and a 32-bit
    // length follows. The prefixes are built with an explicit size because some contain zero
    // bytes.
    const Case cases[] = {
        {254, std::string("\xFE", 1)},
        {255, std::string("\xFF\xFF\x00", 3)},
        {0xFFFD, std::string("\xFF\xFD\xFF", 3)},
        {0xFFFE, std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        DocumentData d;
        Fill(d, {kFormat200921, 200921, InputType::LineInput, 1, 0});
        d.m_AnalysisTexts.statistics[1] = "";
        d.m_PrintTexts = {std::string(c.length, 'a'), "", "", ""};
        const std::string bytes = Write(d);
        // The particulars are the last block of this file: a zero byte, the long string with its
        // prefix, and one zero byte for each of the three empty strings. For 255 characters that
        // is 1 + 3 + 255 + 3 = 262 bytes, compared from the end so that the header plays no part.
        const std::string expectedEnd =
            std::string(1, '\0') + c.prefix + std::string(c.length, 'a') + std::string(3, '\0');
        ASSERT_GE(bytes.size(), expectedEnd.size());
        EXPECT_EQ(bytes.substr(bytes.size() - expectedEnd.size()), expectedEnd);
        DocumentData loaded;
        Read(loaded, bytes);
        EXPECT_EQ(loaded.m_PrintTexts[0].size(), c.length);
    }
}

// Builds an oldest-form file: settings header of code 1638 and 22050 sample pairs.
std::string OldLayoutFile(const std::vector<int16_t>& pairs) {
    // The fields are written by hand, so the test does not depend on what WriteDocument does with
    // this code. The header up to the mixer levels takes 152 bytes and the sample pairs follow at
    // once, with no sample counts, channel names or units between them.
    platform::ArchiveWriter w;
    w.WriteFloat(65535.0f);
    w.WriteFloat(65535.0f);
    for (int i = 0; i < 17; ++i) w.WriteInt32(0);
    w.WriteInt32(1638);
    w.WriteFloat(1638.0f);
    for (int i = 0; i < 4; ++i) w.WriteInt32(0);
    w.WriteInt32(10);
    for (int i = 0; i < 8; ++i) w.WriteInt32(0);
    for (int i = 0; i < 4; ++i) w.WriteInt32(50);  // mixer levels
    for (int16_t v : pairs) w.WriteInt16(v);
    w.WriteUInt8(0);
    for (const char* t : {"old", "", "", ""}) w.WriteString(t);
    return w.TakeBytes();
}

TEST_F(DataFileFormatTest, OldLayoutDoublesTheRateByInterpolation) {
    const int m = 22050;
    std::vector<int16_t> pairs(2 * m);
    for (int k = 0; k < m; ++k) {
        // Channel 1 rises through positive values and channel 2 falls through negative ones, so a
        // swapped channel or a shift by one pair changes the result. The extremes, 22050 and
        // -22052, fit into 16 bits.
        pairs[2 * k] = static_cast<int16_t>(k + 1);       // s_k
        pairs[2 * k + 1] = static_cast<int16_t>(-k - 3);  // r_k
    }
    auto s = [](int k) { return k + 1; };
    auto r = [](int k) { return -k - 3; };
    DocumentData d;
    Read(d, OldLayoutFile(pairs));
    const auto& one = d.m_ChannelData[0];
    const auto& two = d.m_ChannelData[1];
    ASSERT_EQ(one.size(), 2u * m);
    ASSERT_EQ(two.size(), 2u * m);
    // The start is irregular: s(1) and r(0) each appear three times. From index 4 on, even places
    // hold stored values and odd places the mean of their neighbours. In numbers channel 1 begins
    // 1, 2, 2, 2, 3, 3, 4, where (3 + 4) / 2 gives 3. Channel 2 runs one pair behind and begins
    // with 0: 0, -3, -3, -3, -4, -4, -5.
    const std::vector<int> firstExpected = {s(0), s(1), s(1), s(1), s(2), (s(2) + s(3)) / 2, s(3)};
    const std::vector<int> secondExpected = {0, r(0), r(0), r(0), r(1), (r(1) + r(2)) / 2, r(2)};
    for (size_t i = 0; i < firstExpected.size(); ++i) {
        EXPECT_EQ(one[i], firstExpected[i]) << i;
        EXPECT_EQ(two[i], secondExpected[i]) << i;
    }
    // The last odd place of channel 1 has no right neighbour, so zero is used for it: (22050 + 0)
    // / 2 = 11025. Channel 2 runs one pair behind and still has one: (-22051 - 22052) / 2 =
    // -22051, where rounding down would give -22052.
    EXPECT_EQ(one[2 * m - 1], s(m - 1) / 2);
    EXPECT_EQ(two[2 * m - 1], (r(m - 2) + r(m - 1)) / 2);  // negative sums truncate toward zero
    EXPECT_EQ(d.m_PrintTexts[0], "old");
    EXPECT_EQ(d.m_MixerLevels[0], 50);
}

TEST_F(DataFileFormatTest, A200921FileEndingAfterItsSamplesLoadsWhileA2009213OneFails) {
    for (float code : {kFormat200921, kFormatSoundcard}) {
        SCOPED_TRACE(code);
        DocumentData source;
        Fill(source, {code, static_cast<int>(code), InputType::LineInput, 1, 10});
        source.m_AnalysisTexts.statistics[1] = "";
        source.m_PrintTexts = {"", "", "", ""};
        source.m_SaveAllSoundcard = 0;
        const std::string full = Write(source);
        // The sample block ends at the particulars byte: 2 channels of 10 samples after the counts.
        const std::string cut = full.substr(0, 484 + 40);
        DocumentData loaded;
        // These two values are in neither file. They tell a member that was left alone from one
        // that was overwritten or reset.
        loaded.m_PrintTexts[0] = "kept";
        loaded.m_Duration = 7;
        // For 200921 the end of the file right after the samples is an accepted end: the samples
        // are loaded and the particulars keep what the document had. For 2009213 the blocks after
        // the samples are required, so the same cut raises an end-of-file error.
        if (code == kFormat200921) {
            Read(loaded, cut);
            EXPECT_EQ(loaded.m_PrintTexts[0], "kept");
            EXPECT_EQ(loaded.m_ChannelData[1][44099], source.m_ChannelData[1][44099]);
        } else {
            try {
                Read(loaded, cut, "cut.vq6");
                ADD_FAILURE() << "a 2009213 file without its analysis block loaded";
            } catch (const platform::ArchiveException& e) {
                EXPECT_EQ(e.cause(), platform::ArchiveException::Cause::EndOfFile);
                EXPECT_NE(std::string(e.what()).find("cut.vq6"), std::string::npos);
            }
            // The samples were complete when the read failed, yet nothing of the file may appear
            // in the document. Loaded values must therefore reach it only after the whole read has
            // succeeded.
            EXPECT_EQ(loaded.m_PrintTexts[0], "kept");
            EXPECT_EQ(loaded.m_Duration, 7);
        }
    }
}

TEST_F(DataFileFormatTest, AFailedLoadLeavesTheDocumentAsItWas) {
    testing_support::MessageBoxRecorder boxes;
    DocumentData source;
    Fill(source, {kFormatLogger, 1000, InputType::UsbLogger, 2, 100});
    const std::string bytes = Write(source);
    DocumentData document;
    Fill(document, {kFormatSoundcard, 2009213, InputType::LineInput, 1, 5});
    // The text form and a copy of one channel are taken before the first cut and compared after
    // each one. All four failed loads use the same document, so a change left by one would also
    // show in the next.
    const std::string before = DocumentToText(document, document);
    const auto channelBefore = document.m_ChannelData[0];
    // The last value before the three tail values is cut short (tail values that are missing only end
    // the read).
    for (size_t cut : {size_t{3}, size_t{200}, bytes.size() / 2, bytes.size() - 13}) {
        SCOPED_TRACE(cut);
        EXPECT_THROW(
            LoadDocumentBytes(m_Shared.samplingRateF, document, std::string_view(bytes).substr(0, cut), "x.vq6"),
            platform::ArchiveException);
        EXPECT_EQ(DocumentToText(document, document), before);
        EXPECT_EQ(document.m_ChannelData[0], channelBefore);
    }
}

// Loading from the file reads it in a window and runs of samples straight into their buffers; what
// it loads, and where a cut file stops it, must be what loading its bytes gives.
TEST_F(DataFileFormatTest, AFileLoadsAsItsBytesDo) {
    testing_support::MessageBoxRecorder boxes;
    testing_support::TempFolder folder;
    const Layout layouts[] = {
        {kFormatSoundcard, 2009213, InputType::LineInput, 10, 270000},  // line input: samples in two pieces
        {kFormatSoundcard, 2009213, InputType::SoundSensor, 1, 44100},  // sound sensor: one run longer than the window
        {kFormat200922, 100, InputType::UsbLogger, 1, 90},              // logger extras, which go on at an end of file
        {kFormatLogger, 1000, InputType::UsbLogger, 5, 4000},
        {kFormatOldest, 0, InputType::LineInput, 1, 0},  // the old layout's interleaved pairs
    };
    for (const Layout& layout : layouts) {
        DocumentData source;
        Fill(source, layout);
        source.m_AnalysisTexts.statistics[1] = "";
        if (layout.code == kFormatOldest) {
            for (auto& channel : source.m_ChannelData) channel.assign(44100, 9);
            source.m_DisplaySampleCount = 44100;
            source.m_SampleCount = 44100;
        }
        const std::string full = Write(source);
        // The cuts cover the whole file, its last byte, two places further inside, a fixed size
        // for the large files and one shortly after the 484-byte header. When a cut is larger than
        // the file, substr gives all of it and the load is simply compared once more.
        const size_t cuts[] = {full.size(), full.size() - 1, full.size() * 3 / 4, full.size() / 2, 70000, 600};
        for (size_t cut : cuts) {
            SCOPED_TRACE(testing::Message() << "code " << layout.code << ", " << cut << " of " << full.size());
            const std::string bytes = full.substr(0, cut);
            DocumentData byBytes;
            DocumentData byFile;
            // Both documents get the same marker and a preset taken from the same bytes before
            // loading, so any later difference comes from the two ways of loading.
            for (DocumentData* d : {&byBytes, &byFile}) {
                d->m_AnalysisTexts.statistics[1] = "";
                ApplyReadingPreset(m_Shared, PresetForReading(m_Shared, bytes, *d), *d);
            }
            const size_t boxesBefore = boxes.Boxes().size();
            std::string bytesMessage;
            try {
                LoadDocumentBytes(m_Shared.samplingRateF, byBytes, bytes, "cut.vq6");
            } catch (const platform::ArchiveException& e) {
                bytesMessage = e.what();
            }
            // One recorder counts the boxes of both loads, so the counts are separated by
            // subtraction. With 4 boxes before, 1 from the bytes and 1 from the file, the later
            // check computes 6 - 4 - 1 = 1.
            const size_t bytesBoxes = boxes.Boxes().size() - boxesBefore;
            std::string fileMessage;
            const bool loaded =
                LoadDocumentFile(m_Shared.samplingRateF, byFile, folder.Write("cut.vq6", bytes), &fileMessage);
            // Whole files of the other codes must load. For the oldest code no success is demanded
            // here; the two ways only have to agree, as the checks below require of each cut.
            if (cut == full.size() && layout.code != kFormatOldest) {
                EXPECT_TRUE(loaded) << fileMessage;
            }
            EXPECT_EQ(loaded, bytesMessage.empty());
            EXPECT_EQ(fileMessage, bytesMessage);
            EXPECT_EQ(boxes.Boxes().size() - boxesBefore - bytesBoxes, bytesBoxes);
            // An empty sample set keeps the samples out of the text comparison. The channels and
            // further buffers are then compared one by one, and a failure names the buffer
            // concerned.
            DocumentSamples none;
            EXPECT_EQ(DocumentToText(byFile, none), DocumentToText(byBytes, none));
            for (size_t c = 0; c < byFile.m_ChannelData.size(); ++c)
                EXPECT_TRUE(byFile.m_ChannelData[c] == byBytes.m_ChannelData[c]) << "channel " << c + 1;
            const auto further = byFile.FurtherBuffers();
            for (size_t i = 0; i < further.size(); ++i)
                EXPECT_TRUE(*further[i] == *byBytes.FurtherBuffers()[i]) << "further buffer " << i + 1;
        }
    }
}

TEST_F(DataFileFormatTest, FullScalesAreCopiedOnceAfterANewDocument) {
    DocumentData source;
    Fill(source, {kFormatSoundcard, 2009213, InputType::LineInput, 1, 1});
    const std::string bytes = Write(source);
    DocumentData d;
    d.ResetForNewDocument();
    Read(d, bytes);
    // The saved scale holds 65535 and not the 1234.5 from the file, so the copy must not be made
    // after the file's value has been stored. The pending flag is 0 afterwards. A second copy
    // would save the 1.0 set below, which the last check would catch.
    EXPECT_EQ(d.m_SavedFullScale[0], 65535.0f);
    EXPECT_EQ(d.m_FullScale[0], 1234.5f);
    EXPECT_EQ(d.m_FullScaleCopyPending, 0);
    d.m_FullScale[0] = 1.0f;
    Read(d, bytes);
    EXPECT_EQ(d.m_SavedFullScale[0], 65535.0f);
}

TEST_F(DataFileFormatTest, SingleChannelFilesCarryChannelTwoOnlyInAnalysisMode) {
    for (int analysis : {0, 1}) {
        DocumentData d;
        Fill(d, {kFormatSoundcard, 2009213, InputType::SoundSensor, 1, 5});
        d.m_AnalysisMode = analysis;
        const size_t size = Write(d).size();
        d.m_AnalysisMode = 0;
        const size_t without = Write(d).size();
        // Channel 2 adds 5 samples of 2 bytes, so the file grows by 10 bytes in analysis mode. In
        // the other case both writes are made with mode 0 and the sizes are equal.
        EXPECT_EQ(size - without, analysis ? 10u : 0u);
        d.m_AnalysisMode = analysis;
        DocumentData loaded;
        Read(loaded, Write(d));
        EXPECT_EQ(loaded.m_ChannelData[1][44099], analysis ? d.m_ChannelData[1][44099] : 0);
    }
}

// The count the save commands warn by is the writer's own: each channel it names comes back from the
// file, and the next one does not.
TEST_F(DataFileFormatTest, StoredSampleChannelsAreTheChannelsAFileBringsBack) {
    const struct {
        Layout layout;
        int analysis;
        bool manual;
        int stored;
    } cases[] = {
        {{kFormatSoundcard, 2009213, InputType::SoundSensor, 1, 5}, 0, false, 1},
        {{kFormatSoundcard, 2009213, InputType::Stethoscope, 1, 5}, 1, false, 2},
        {{kFormatSoundcard, 2009213, InputType::LineInput, 1, 5}, 0, false, 2},
        {{kFormatSoundcard, 2009213, InputType::UsbLogger, 1, 5}, 0, false, 3},
        {{kFormatLogger, 10, InputType::UsbLogger, 10, 5}, 0, false, 5},
        {{kFormatLoggerOsc, 50, InputType::UsbLogger, 1, 5}, 0, false, 5},
        {{kFormatSoundcard, 2009213, InputType::UsbLogger, 1, 5}, 0, true, 3},
        {{kFormatLogger, 10, InputType::UsbLogger, 10, 5}, 0, true, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.layout.code << " input " << c.layout.inputType << " analysis "
                                          << c.analysis << (c.manual ? " manual" : ""));
        DocumentData d;
        Fill(d, c.layout);
        d.m_AnalysisMode = c.analysis;
        if (c.manual) {
            // Manual sampling is on with 3 points. They are set to 9 at the start of each channel,
            // because the manual layout reads from index 0 and the check below needs values other
            // than zero there.
            d.m_ManualSampling = {1, 3};
            for (auto& channel : d.m_ChannelData) std::fill(channel.begin(), channel.begin() + 3, int16_t{9});
        }
        EXPECT_EQ(StoredSampleChannels(d), c.stored);
        DocumentData loaded;
        if (c.manual) {
            // The buffer size is given by hand for the manual file: 100 bytes are more than enough
            // for three 16-bit points.
            loaded.m_LoggerBufferBytes = 100;
            LoadDocumentBytes(m_Shared.samplingRateF, loaded, Write(d), "manual.vq6");
        } else {
            Read(loaded, Write(d));
        }
        // Manual points are checked at index 0, other samples at the last display place, where
        // even a short recording has a value.
        const int at = c.manual ? 0 : loaded.m_DisplaySampleCount - 1;
        for (int k = 1; k <= 5; ++k) {
            const auto& channel = loaded.m_ChannelData[static_cast<size_t>(k - 1)];
            ASSERT_GT(static_cast<int>(channel.size()), at) << k;
            // One comparison covers both directions: channels up to the stored count must be
            // nonzero and those after it zero. A count that is too high or too low therefore
            // fails.
            EXPECT_EQ(channel[static_cast<size_t>(at)] != 0, k <= c.stored) << "channel " << k;
        }
    }
}

TEST_F(DataFileFormatTest, ManualSamplingLayouts) {
    // A logger code carries channels 4 and 5 and sets USB input; 2009213 clears the two-decimals 4 and 5.
    for (float code : {kFormatLogger, kFormatSoundcard}) {
        SCOPED_TRACE(code);
        DocumentData d;
        Fill(d, {code, code == kFormatLogger ? 10 : 2009213, InputType::UsbLogger, 1, 0});
        d.m_ManualSampling = {1, 3};
        // The source holds 0 here, so the 1 expected after loading a logger file comes from its
        // format code and not from this value.
        d.m_LoggerState.usbInput = 0;
        // Each buffer has a fourth value but only 3 points are declared. Finding 7 at index 2 and
        // 0 at index 3 shows that the 8 was not brought back.
        for (auto& channel : d.m_ChannelData) channel = {5, 6, 7, 8};
        for (SampleBuffer* buffer : d.FurtherBuffers()) *buffer = {9, 10, 11};
        const std::string bytes = Write(d);
        DocumentData loaded;
        loaded.m_LoggerBufferBytes = 100;
        // All five start as 1, so each zero expected below was put there by the load. The two
        // results differ only in the fourth value, which the logger file brings as 1 and 2009213
        // clears.
        loaded.m_TwoDecimals = {1, 1, 1, 1, 1};
        LoadDocumentBytes(m_Shared.samplingRateF, loaded, bytes, "manual.vq6");
        EXPECT_EQ(loaded.m_ChannelData[2][2], 7);
        EXPECT_EQ(loaded.m_ChannelData[2][3], 0);
        EXPECT_EQ(loaded.m_ProcessedData[1][2], 11);
        if (code == kFormatLogger) {
            EXPECT_EQ(loaded.m_ChannelData[4][0], 5);
            EXPECT_EQ(loaded.m_LoggerState.usbInput, 1);
            EXPECT_EQ(loaded.m_TwoDecimals, (std::array<int, 5>{1, 0, 1, 1, 0}));
        } else {
            EXPECT_EQ(loaded.m_ChannelData[4][0], 0);
            EXPECT_EQ(loaded.m_TwoDecimals, (std::array<int, 5>{1, 0, 1, 0, 0}));
        }
    }
}

TEST_F(DataFileFormatTest, ManualFileEndingInsideTheTwoDecimalsKeepsThoseRead) {
    DocumentData d;
    Fill(d, {kFormat200921, 200921, InputType::UsbLogger, 1, 0});
    d.m_ManualSampling = {1, 2};
    d.m_AnalysisTexts.statistics[1] = "";
    d.m_SaveAllSoundcard = 0;
    for (auto& channel : d.m_ChannelData) channel = {1, 2};
    const std::string bytes = Write(d);
    // Header 484 bytes, three channels of 2 points, then the first two-decimals value only.
    const std::string cut = bytes.substr(0, 484 + 12 + 4);
    DocumentData loaded;
    // The sevens show what happens to values the file does not reach: they become 0 and do not
    // keep the document's old setting. Only the first is read, and the early end raises no
    // exception.
    loaded.m_TwoDecimals = {7, 7, 7, 7, 7};
    LoadDocumentBytes(m_Shared.samplingRateF, loaded, cut, "m.vq6");
    EXPECT_EQ(loaded.m_TwoDecimals, (std::array<int, 5>{1, 0, 0, 0, 0}));
}

TEST_F(DataFileFormatTest, LoggerExtrasCutShortShowTheEofBoxAndGoOn) {
    for (float code : {kFormat200922, kFormatLogger}) {
        SCOPED_TRACE(code);
        // The recorder is created anew for each code, so the count of one box belongs to one load.
        testing_support::MessageBoxRecorder boxes;
        DocumentData d;
        Fill(d, {code, 100, InputType::UsbLogger, 1, 10});
        d.m_AnalysisTexts.statistics[1] = "";
        d.m_SaveAllSoundcard = 0;
        const std::string bytes = Write(d);
        // Header, three channels of 10 samples, channel 4 and half of channel 5.
        const std::string cut = bytes.substr(0, 484 + 60 + 20 + 10);
        DocumentData loaded;
        loaded.m_AnalysisTexts.statistics[1] = "";
        // The cut leaves 5 of channel 5's 10 samples. With 200922 the load succeeds after the box
        // and channel 4 is complete, its last sample at display index 99. With the logger code the
        // box also appears once, but the load still ends with an exception.
        if (code == kFormat200922) {
            Read(loaded, cut);
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].text, "eof exception");
            EXPECT_EQ(loaded.m_ChannelData[3][99], d.m_ChannelData[3][99]);
        } else {
            EXPECT_THROW(Read(loaded, cut), platform::ArchiveException);
            EXPECT_EQ(boxes.Boxes().size(), 1u);
        }
    }
}

TEST_F(DataFileFormatTest, TailValuesOfOscFilesFollowTheDocumentsMarker) {
    DocumentData d;
    Fill(d, {kFormatLoggerOsc, 4000, InputType::UsbLogger, 1, 10});
    d.m_AnalysisTexts.statistics[1] = "";
    // The three values 5, 6 and 7 are appended as 32-bit integers, low byte first. The length 12
    // is needed because the literal contains zero bytes and would otherwise end after the first
    // one.
    const std::string bytes = Write(d) + std::string("\x05\0\0\0\x06\0\0\0\x07\0\0\0", 12);
    // The marker of the receiving document decides how much of the tail is read. An empty one
    // leaves the modes at 0, "1" takes the first value but not the third, and "2" reaches the
    // third as well.
    for (const char* marker : {"", "1", "2"}) {
        DocumentData loaded;
        loaded.m_AnalysisTexts.statistics[1] = marker;
        Read(loaded, bytes);
        const std::string m = marker;
        EXPECT_EQ(loaded.m_GeneratorModes[0], m.empty() ? 0 : 5) << marker;
        EXPECT_EQ(loaded.m_GeneratorModes[2], m == "2" ? 7 : 0) << marker;
    }
}

TEST_F(DataFileFormatTest, FilesWithoutASettingsBlockFollowTheDocumentsFormat) {
    DocumentData d;
    Fill(d, {kFormatSoundcard, 2009213, InputType::LineInput, 1, 4});
    d.m_SaveWithSettings = 0;
    const std::string bytes = Write(d);
    // Without the settings block only 8 bytes come before the samples, where a full header takes
    // 484. The four samples of channel 1 follow as 7, 14, 21 and 28.
    EXPECT_EQ(bytes.substr(8, 8), std::string("\x07\0\x0e\0\x15\0\x1c\0", 8));
    DocumentData loaded;
    // The document must supply what the header would have given: format, parameter, input type and
    // sample count. The buffer size has to fit them too: 44100 display points of 2 bytes are 88200
    // bytes.
    loaded.m_OpenWithSettings = 0;
    loaded.m_FormatCode = kFormatSoundcard;
    loaded.m_FormatParameter = 2009213;
    loaded.SetInputType(10);
    loaded.m_SampleCount = 4;
    loaded.m_ChannelBufferBytes = 88200;
    Read(loaded, bytes);
    EXPECT_EQ(loaded.m_ChannelData[0][44099], d.m_ChannelData[0][44099]);
    EXPECT_EQ(loaded.m_FitState.terms, d.m_FitState.terms);
}

TEST_F(DataFileFormatTest, TrailingBytesAreNeverRead) {
    DocumentData d;
    Fill(d, {kFormatSoundcard, 2009213, InputType::LineInput, 1, 4});
    const std::string bytes = Write(d);
    DocumentData loaded;
    Read(loaded, bytes + std::string(1000, '\xAB'));
    // If any of the added bytes had been taken into a stored member, writing the document again
    // would no longer give the original bytes.
    EXPECT_EQ(FirstDifference(Write(loaded), bytes), -1);
}

TEST_F(DataFileFormatTest, WriterRefusesCountsBeyondTheDisplay) {
    DocumentData d;
    Fill(d, {kFormatSoundcard, 2009213, InputType::LineInput, 1, 4});
    // One sample more than the display is refused with an exception and not shortened, unlike the
    // fit terms and comments below.
    d.m_SampleCount = d.m_DisplaySampleCount + 1;
    platform::ArchiveWriter w;
    EXPECT_THROW(WriteDocument(w, d, d), DataFileWriteError);
    d.m_SampleCount = 4;
    d.m_ChannelData[1].resize(10);  // shorter than the display: written as zeros, never read past
    // The writer limits 12 terms to 8 and 40 comments to 10. The reader refuses files with larger
    // counts, so without these limits a saved document could not be opened again.
    d.m_FitState.termCount = 12;
    d.m_CommentCount = 40;
    DocumentData loaded;
    Read(loaded, Write(d));
    EXPECT_EQ(loaded.m_ChannelData[1][44099], 0);
    EXPECT_EQ(loaded.m_FitState.termCount, 8);
    EXPECT_EQ(loaded.m_CommentCount, 10);
}

}  // namespace
