// The document's own set-up: sizes of a new document, wave buffers, work area and the sample counts of files.
#include <gtest/gtest.h>

#include "state/document_data.h"
#include "state/format_codes.h"
#include "state/document_state.h"
#include "support/message_box_recorder.h"

namespace {

// Each test builds its own DocumentData or DocumentSettings, so no state passes from one to the
// next. ResetForNewDocument sizes the input buffers from m_SoundRate, and the tests check both the
// byte counts it stores and the containers it makes from them. SamplesToWrite later turns such
// byte counts into sample counts. Fields are given other values before a reset to prove that it
// overwrites them.
TEST(DocumentDataTest, NewDocumentSizesAt44100) {
    DocumentData d;
    d.m_Duration = 30;
    d.m_FullScale[0] = 1.0f;
    d.m_FullScaleCopyPending = 0;
    ASSERT_TRUE(d.ResetForNewDocument());
    // Four fifths of the rate in bytes: 44100 * 0.8 = 35280, the size each input wave buffer must
    // have too.
    EXPECT_EQ(d.m_RecordBufferBytes, 35280);
    EXPECT_EQ(d.m_PlaybackBufferBytes, 88200);
    EXPECT_EQ(d.m_ChannelBufferBytes, 88200);
    EXPECT_EQ(d.m_LoggerBufferBytes, 44100);
    EXPECT_EQ(d.m_Duration, 1);
    EXPECT_EQ(d.m_FullScale[0], 65535.0f);
    EXPECT_EQ(d.m_FullScaleCopyPending, 1);
    EXPECT_EQ(d.m_WorkArea.stages[0].factor, 70);
    EXPECT_EQ(d.m_WorkArea.stages[0].arrays.size(), 11u);
    EXPECT_EQ(d.m_WorkArea.stages[0].arrays[5].size(), 126u * 70 + 1);
    EXPECT_EQ(d.m_WorkArea.stages[3].arrays.size(), 19u);
    EXPECT_EQ(d.m_WaveInBuffers[1].data.size(), 35280u);
    EXPECT_EQ(d.m_WaveOutBuffers[0].flags, 1);
    // Samples take two bytes, so 88200 channel bytes make 44100 samples; channel 1 gets no room in
    // a new document.
    EXPECT_EQ(d.m_ChannelData[0].size(), 44100u);
    EXPECT_EQ(d.m_ChannelData[4].size(), 44100u);
    EXPECT_TRUE(d.m_ChannelData[1].empty());
    EXPECT_EQ(d.m_ProcessedData[0].size(), 44100u);
}

TEST(DocumentDataTest, EveryNewDocumentRemakesTheWorkAreaAndWaveBuffers) {
    DocumentData d;
    ASSERT_TRUE(d.ResetForNewDocument());
    // Marks left in both kinds of buffer would survive a reset that kept the old contents.
    d.m_WaveInBuffers[0].data[0] = 9;
    d.m_WorkArea.stages[1].arrays[0][0] = 5.0;
    ASSERT_TRUE(d.ResetForNewDocument());
    EXPECT_EQ(d.m_WaveInBuffers[0].data[0], 0);
    EXPECT_EQ(d.m_WorkArea.stages[1].arrays[0][0], 0.0);
    EXPECT_EQ(d.m_WorkArea.stages[1].arrays.size(), 11u);
}

TEST(DocumentDataTest, AWaveBufferThatCannotBeHadFailsTheNewDocument) {
    testing_support::MessageBoxRecorder boxes;
    DocumentData d;
    d.m_SoundRate = 6'000'000;  // 4.8 MB input buffers: beyond any sound card
    EXPECT_FALSE(d.ResetForNewDocument());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Memory allocation error");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Vantiro Warning - ERROR CODE 017");
    // The failed buffer is left empty, and the user sees one box, not one per buffer.
    EXPECT_TRUE(d.m_WaveInBuffers[0].data.empty());
}

TEST(DocumentDataTest, SamplesToWriteByFormat) {
    struct Case {
        const char* what;
        float code;
        int parameter, inputType, duration;
        float samplingRate;
        int expected;
    };
    // Byte counts are halved: 88200 gives 44100 and 22050 gives 11025. Other rows multiply: 120 s
    // * 1575 = 189000, and 5 s * 1000 = 5000.
    const Case cases[] = {
        {"soundcard input type 10", kFormatSoundcard, 2009213, 10, 5, 0, 44100},
        {"soundcard box of 10 s", kFormatSoundcard, 2009213, 30, 10, 0, 11025},
        {"soundcard box beyond 10 s", kFormatSoundcard, 2009213, 30, 120, 1575, 189000},
        {"logger of 5 s", kFormatLogger, 1000, 30, 5, 0, 5000},
        {"logger beyond 10 s", kFormatLogger, 1000, 30, 60, 0, 10000},
        {"logger file of a soundcard input", kFormatLogger, 1000, 10, 5, 0, 44100},
        {"oscilloscope mode", kFormatLoggerOsc, 48000, 30, 1, 0, 4800},
        {"replay of 10 s", kFormatReplay, 100, 30, 10, 0, 11025},
        {"replay beyond 10 s", kFormatReplay, 100, 30, 30, 0, 1000},
    };
    for (const Case& c : cases) {
        DocumentSettings s;
        s.m_FormatCode = c.code;
        s.m_FormatParameter = c.parameter;
        s.m_ChannelBufferBytes = 88200;
        s.m_LoggerBufferBytes = 22050;
        EXPECT_EQ(s.SamplesToWrite(c.inputType, c.duration, c.samplingRate), c.expected) << c.what;
    }
    DocumentSettings manual;
    manual.m_ManualSampling = {1, 17};
    // Manual points win over the duration, and the call also stores its result in m_SampleCount.
    EXPECT_EQ(manual.SamplesToWrite(30, 5, 0), 17);
    EXPECT_EQ(manual.m_SampleCount, 17);
}

TEST(DocumentDataTest, FixedTextsAreCutAndTerminated) {
    ChannelUnitField unit;
    // Filling the field first makes a missing terminator visible: ten characters are kept and the
    // zero goes to index 10.
    unit.fill('x');
    SetFixedText(unit, "centimetres per second");
    EXPECT_EQ(FixedText(unit), "centimetre");
    EXPECT_EQ(unit[10], 0);
    SetFixedText(unit, "");
    EXPECT_EQ(FixedText(unit), "");
}

}  // namespace
