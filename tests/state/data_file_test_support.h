// Documents for the data-file tests: filled with distinct values and consistent with the reader's sizes.
#pragma once

#include <algorithm>
#include <string>

#include "platform/archive.h"
#include "state/acquisition_setup.h"
#include "state/data_file_format.h"
#include "state/document_text.h"
#include "state/format_codes.h"
#include "state/document_state.h"
#include "state/reading_preset.h"
#include "state/samples_per_sweep.h"
#include "state/display_mode.h"

namespace data_file_test {

// Builds documents for round trips through the data file. A layout gives the format code,
// parameter, input, duration and sample count; Fill turns it into a document, Write makes the
// file's bytes, Read loads them into another document, and FirstDifference locates a mismatch
// between two files. Fill takes its buffer length from DisplayFor, so a change to the reader's
// sizing has to be followed there. The functions share no state, and the caller owns the documents
// and the bytes.
struct Layout {
    float code;
    int parameter;
    InputType inputType;
    int duration;
    int sampleCount;
};

// The display length the reader gives a file of this layout after the pre-read's allocation.
inline int DisplayFor(const Layout& l) {
    // The format code is asked before the input type, because for these layouts it settles the
    // length by itself: a parameter of 1000 and a duration of 5 give 5000 samples.
    if (IsLoggerCode(l.code) || l.code == kFormatReplay) return l.parameter * l.duration;
    if (l.code == kFormatLoggerOsc) return SamplesPerSweep(l.parameter);
    if (l.inputType == InputType::UsbLogger && l.duration > 10) {
        // The sensor box: duration times the rate its block size gives.
        AcquisitionInputs in;
        in.inputType = InputType::UsbLogger;
        // The duration has to be one of kMonitorDurations. For another one std::find returns the
        // end, and the index lies one past the table.
        in.index = static_cast<int>(std::find(kMonitorDurations.begin(), kMonitorDurations.end(), l.duration) -
                                    kMonitorDurations.begin());
        // The rate can be fractional, so the product is formed first and only then cut to a whole
        // number of samples.
        return static_cast<int>(l.duration * PlanAcquisitionBuffers(in).samplingRateF);
    }
    // At 10 s or less the rate is fixed: 10 s give 220500 samples.
    if (l.inputType == InputType::UsbLogger) return 22050 * l.duration;
    return 44100 * l.duration;
}

// A document of the layout with every stored member set to a value of its own.
inline void Fill(DocumentData& d, const Layout& l) {
    d.m_FormatCode = l.code;
    d.m_FormatParameter = l.parameter;
    d.SetInputType(InputCode(l.inputType));
    d.m_Duration = l.duration;
    d.m_FullScale = {1234.5f, 2345.5f, 65535.0f};
    d.m_ActiveChannel = 2;
    d.m_XScope1 = 0.25f;
    d.m_XScope2 = 500.0f;
    d.m_XScope3 = 20.0f;
    d.m_YScope1 = 1600;
    d.m_YScope2 = 800;
    d.m_YScope3 = 40;
    d.m_ScrollP1 = 5000;
    d.m_ScrollP2 = 10;
    d.m_ScrollP3 = 9999;
    d.m_ScaleState4 = {ScopeScaleState{2.5f, 160, 11}, ScopeScaleState{5.0f, 80, 12}};
    d.m_ScaleState6 = ScopeScaleState{7.5f, 400, 13};
    d.m_DisplayMode = DisplayMode::Channel1VsChannel2;
    d.m_GeneratorSettings = {1, 2, 3, 4, 5, 600, 700, 1, 0};
    // The input code also sits in this list, at index 4, and follows the layout so that it agrees
    // with SetInputType above.
    d.m_InputSettings = {11, 12, 13, 14, InputCode(l.inputType), 16};
    d.m_HarmonicSettings = {21, 22, 23, 24, 25, 26, 27};
    d.m_MixerLevels = {31, 32, 33, 34};
    d.m_VerticalPos = {-41, 42, -43, 44, -45, 46};
    d.m_ChannelSensor = {83, 12, 3899, 100, 313, 661};
    d.m_AnalysisMode = 0;
    d.m_DisplayOptions = {1, 0, 1, 0, 1, 0, 0, 1, 1, 0, 1, 1};
    SetFixedText(d.m_ChannelName[0], "Light Sensor");
    // The literal is split after the B0 byte because a hex escape takes in the hex digits that
    // follow it, and C is one. The name has 54 characters.
    SetFixedText(d.m_ChannelName[1],
                 "Temperature (\xB0"
                 "C) sensor with a long name beyond thirty");
    // Index 2 is skipped, so that name keeps what the document held before Fill.
    SetFixedText(d.m_ChannelName[3], "Voltage");
    SetFixedText(d.m_ChannelName[4], "Current");
    SetFixedText(d.m_ChannelName[5], "CH6");
    SetFixedText(d.m_ChannelUnit[0], "lx");
    SetFixedText(d.m_ChannelUnit[1],
                 "\xB0"
                 "C");
    SetFixedText(d.m_ChannelUnit[5], "V/s");
    d.m_ZeroState = {1, 2, 3, 4, 5};
    d.m_ChannelMin = {-1.5, -2.5, 0.125, -10, -20, -30};
    d.m_ChannelMax = {1.5, 2.5, 1e6, 10, 20, 30};
    d.m_MeterValues = {{{1.1, 2.2, 3.3, 4.4, 5.5}, {6.6, 7.7, 8.8, 9.9, 10.1}}};
    d.m_SaveAllSoundcard = 1;
    // Row times 100 plus column gives 180 different numbers, since a column stays below 30: row 2,
    // column 5 holds 205. Exchanged rows or columns therefore show up.
    for (int r = 0; r < 6; ++r)
        for (int i = 0; i < 30; ++i) d.m_SaveAllSoundcardSnapshot[r][i] = r * 100 + i;
    d.m_RefreshHigh = 1;
    d.m_TwoDecimals = {1, 0, 1, 1, 0};
    d.m_LoggerState = {l.parameter, l.code == kFormatLoggerOsc ? 1 : 0, 0, 1};
    d.m_PrintTexts = {"Title", "Name", "Class 3B", "Comments\r\nsecond line"};
    d.m_AnalysisTexts.equationShown = 1;
    d.m_AnalysisTexts.equations = {"y = 2x + 1", "r = 0.99"};
    d.m_AnalysisTexts.fitOverlay1 = 1;
    d.m_AnalysisTexts.statisticsShown = 1;
    d.m_AnalysisTexts.statistics = {"mean", "2", "sd", "min", "max", "n", "a", "b", "c"};
    d.m_ViewGeometry.processedViewMode = 1;
    d.m_ViewGeometry.measurementPoints = {100, 200, 300, 400};
    d.m_ViewGeometry.mouseState = {1, 2, 3};
    d.m_ViewGeometry.plotRect = {10, 20, 400, 320, 400};
    d.m_ViewGeometry.abChannels = {1, 2};
    d.m_FitState.model = 2;
    d.m_FitState.fitOverlay2 = 1;
    d.m_FitState.fitOverlay3 = 0;
    d.m_FitState.termCount = 8;
    d.m_FitState.terms = {-3, -2, -1, 0, 1, 2, 3, 4};
    d.m_CommentCount = 10;
    for (int i = 0; i < 10; ++i) {
        GraphComment& c = d.m_Comments[i];
        c.anchorX = i * 1.5;
        c.anchorY = -i * 2.25;
        c.text = "comment " + std::to_string(i);
        c.visible = i % 2;
        c.displayMode = 20 + i;
        // The last value lies below -32768, so a field stored in 16 bits would come back changed.
        c.box = {100 + i, 50 - i, 300 + i, -70000 + i};
    }
    d.m_CalcState.archiveSaved = 1;
    d.m_CalcState.equations = {"CH1*2", "CH2+CH1", "sqrt(CH3)"};
    d.m_ProcessedValid = 1;
    d.m_GeneratorModes = {1, 0, 1, 0};

    const int display = DisplayFor(l);
    d.m_DisplaySampleCount = display;
    d.m_SampleCount = l.sampleCount;
    // The counter runs on from one buffer to the next, so the second buffer goes on where the
    // first stopped. The 16-bit values repeat after 65536 samples.
    int16_t next = 1;
    auto fillBuffer = [&](SampleBuffer& buffer) {
        buffer.assign(static_cast<size_t>(display), 0);
        // The samples sit at the end of the buffer, behind zeros: with a length of 5000 and 3
        // samples, the first buffer holds 7, 14 and 21 at 4997 to 4999. The sample count must not
        // exceed the length, or the loop starts at a negative index.
        for (int i = display - l.sampleCount; i < display; ++i) buffer[i] = next++ * 7;
    };
    for (auto& channel : d.m_ChannelData) fillBuffer(channel);
    for (SampleBuffer* buffer : d.FurtherBuffers()) fillBuffer(*buffer);
}

inline std::string Write(DocumentData& d) {
    platform::ArchiveWriter writer;
    WriteDocument(writer, d, d);
    return writer.TakeBytes();
}

// The offset of the first byte where two files differ, -1 when they are equal.
inline long FirstDifference(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return static_cast<long>(i);
    // When one file is the beginning of the other, they differ where the shorter one ends: ab
    // against abc gives 2.
    return a.size() == b.size() ? -1 : static_cast<long>(n);
}

// Reads bytes into a new document preset as the pre-read leaves it.
inline void Read(DocumentData& into, const std::string& bytes, const std::string& name = "test.vq6") {
    DocumentState shared{};
    // The preset is worked out from the bytes and applied before the load, which is handed the
    // sampling rate held in shared.
    ApplyReadingPreset(shared, PresetForReading(shared, bytes, into), into);
    LoadDocumentBytes(shared.samplingRateF, into, bytes, name);
}

}  // namespace data_file_test
