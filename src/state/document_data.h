// The document's data: the stored settings, the sample buffers, the wave buffers and the work area.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "state/text_state.h"
#include "state/sample_buffer.h"

// Time base, amplitude step and scroll position of one scope trace.
struct ScopeScaleState {
    float xScope = 0;
    int yScope = 0;
    int scrollPos = 0;
};

// The logger's state as a data file keeps it.
struct LoggerState {
    int samplingRate = 0;   // samples per second
    int oscMode = 0;        // logger oscilloscope mode
    int importRunning = 0;  // a recorded-data import was running
    int usbInput = 0;       // USB-input mode
};

// The analysis result record: equation and statistics lines with their flags.
struct AnalysisTexts {
    int equationShown = 0;
    std::array<std::string, 2> equations;
    int fitOverlay1 = 0;
    int statisticsShown = 0;
    std::array<std::string, 9> statistics;  // the second is the tail marker ("2" in files written now)
};

// Measurement points, selection, plot rectangle and A/B view channels.
struct ViewGeometryState {
    int processedViewMode = 0;                   // 1 after a measurement click on the graph, 0 after a change of view
    std::array<int32_t, 4> measurementPoints{};  // x1, y1, x2, y2
    std::array<int32_t, 3> mouseState{};         // one value and the two words of the selection rectangle
    std::array<int, 5> plotRect{};               // left, top, width, height, width rounded to 16
    std::array<int, 2> abChannels{};             // channel A and channel B of the A/B views
};

inline constexpr int kMaxFitTerms = 8;
inline constexpr int kMaxGraphComments = 10;

// The least-squares fit: model, the second and third overlay flags and the terms.
struct FitState {
    int model = 0;
    int fitOverlay2 = 0;
    int fitOverlay3 = 0;
    int termCount = 0;
    std::array<int, kMaxFitTerms> terms{};
};

struct CalcState {
    int archiveSaved = 0;                  // copy of g_CalcArchiveSaved
    std::array<std::string, 3> equations;  // CH4, CH5, CH6
};

// Sensor names and units are fixed fields: 30 and 10 characters and a terminator.
using ChannelNameField = std::array<char, 31>;
using ChannelUnitField = std::array<char, 11>;
// Copies text into a fixed field, cutting it to the field's length and terminating it.
template <size_t N>
void SetFixedText(std::array<char, N>& field, const std::string& text) {
    field.fill(0);
    for (size_t i = 0; i < text.size() && i + 1 < N; ++i) field[i] = text[i];
}
template <size_t N>
std::string FixedText(const std::array<char, N>& field) {
    size_t n = 0;
    while (n + 1 < N && field[n] != 0) ++n;
    return std::string(field.data(), n);
}

// Everything a data file stores besides the samples, and the sizes the reader works with. Cheap to copy.
struct DocumentSettings {
    std::array<float, 3> m_FullScale{65535.0f, 65535.0f, 65535.0f};
    std::array<float, 3> m_SavedFullScale{65535.0f, 65535.0f, 65535.0f};
    int m_FullScaleCopyPending = 1;
    int m_SaveWithSettings = 1;
    int m_OpenWithSettings = 1;

    float m_FormatCode = 0;
    int m_FormatParameter = 0;
    int m_ActiveChannel = 0;
    float m_XScope1 = 0, m_XScope2 = 0, m_XScope3 = 0;
    int m_YScope1 = 0, m_YScope2 = 0, m_YScope3 = 0;
    int m_ScrollP1 = 0, m_ScrollP2 = 0, m_ScrollP3 = 0;
    std::array<ScopeScaleState, 2> m_ScaleState4{};  // channels 4 and 5
    ScopeScaleState m_ScaleState6{};
    int m_DisplayMode = 0;
    std::array<int, 9> m_GeneratorSettings{};
    std::array<int, 6> m_InputSettings{};  // the fifth is the input type
    std::array<int, 7> m_HarmonicSettings{};
    std::array<int, 4> m_MixerLevels{};
    std::array<int, 6> m_VerticalPos{};    // channels 1 to 6
    std::array<int, 6> m_ChannelSensor{};  // channels 1 to 6
    int m_Duration = 1;
    int m_AnalysisMode = 0;
    // Grid, D_HZVOLT, SMOOTH_1 to SMOOTH_3, smoothing of channels 4 and 5 (never in the file), FADE_OUT,
    // the "Auto" radio, auto-stop, and the point and line options of the manual scope.
    std::array<int, 12> m_DisplayOptions{};
    std::array<ChannelNameField, 6> m_ChannelName{};
    std::array<ChannelUnitField, 6> m_ChannelUnit{};
    std::array<int, 5> m_ZeroState{};
    std::array<double, 6> m_ChannelMin{};
    std::array<double, 6> m_ChannelMax{};
    std::array<std::array<double, 5>, 2> m_MeterValues{};  // meter values, then control-panel readouts
    std::array<int, 2> m_ManualSampling{};                 // flag, point count N
    int m_SaveAllSoundcard = 0;
    std::array<std::array<int, 30>, 6> m_SaveAllSoundcardSnapshot{};  // the mixer snapshot, in its row order
    int m_SampleCount = 0;                                            // samples per channel that the file carries
    int m_RefreshHigh = 0;
    int m_DisplaySampleCount = 0;  // length of a channel buffer in samples
    std::array<int, 5> m_TwoDecimals{};
    LoggerState m_LoggerState{};
    int m_ChannelCount = 0;
    std::array<std::string, 4> m_PrintTexts;  // title, name, class, comments
    AnalysisTexts m_AnalysisTexts;
    ViewGeometryState m_ViewGeometry;
    FitState m_FitState;
    std::array<GraphComment, kMaxGraphComments> m_Comments;
    int m_CommentCount = 0;
    CalcState m_CalcState;
    int m_ProcessedValid = 0;
    std::array<int, 4> m_GeneratorModes{};

    int m_SoundRate = 44100;
    int m_ChannelBufferBytes = 2 * 44100;  // byte size of a soundcard channel buffer
    int m_LoggerBufferBytes = 44100;       // byte size of a logger or manual-sampling channel buffer

    int InputType() const { return m_InputSettings[4]; }
    void SetInputType(int type) { m_InputSettings[4] = type; }

    // The per-channel sample count that a file of the current format code carries; with manual
    // sampling the point count N, which also goes into m_SampleCount. samplingRate counts a long
    // soundcard-box run.
    int SamplesToWrite(int inputType, int duration, float samplingRate);
};

// The document's sample buffers: 16-bit sample codes.
struct DocumentSamples {
    std::array<SampleBuffer, 5> m_ChannelData;       // channels 1 to 5
    std::array<SampleBuffer, 4> m_ExtraChannelData;  // the four more of build variant 3
    std::array<SampleBuffer, 3> m_ProcessedData;     // CH4, CH5, CH6
    SampleBuffer m_CalcVariableX;
    SampleBuffer m_CalcVariableY;

    // The five further buffers: CH4 to CH6 and the two calculator variables.
    std::array<SampleBuffer*, 5> FurtherBuffers() {
        return {&m_ProcessedData[0], &m_ProcessedData[1], &m_ProcessedData[2], &m_CalcVariableX, &m_CalcVariableY};
    }
};

// The largest sample buffer the document takes (32 Mi samples); files asking for more are refused
// and allocations beyond it fail.
inline constexpr int64_t kMaxSampleBufferBytes = int64_t{64} << 20;

// Makes buffer a zero-filled buffer of bytes / 2 samples. False (and an empty buffer) when the size
// is negative, beyond kMaxSampleBufferBytes, or the memory cannot be had.
bool AllocateSampleBuffer(SampleBuffer& buffer, int64_t bytes);

// One wave-input or wave-output buffer with the header fields the capture and playback use.
struct WaveBuffer {
    std::vector<uint8_t> data;
    int bytesRecorded = 0;
    int flags = 0;  // 1: done
};

// One stage of the soundcard block processing's work arrays.
struct WorkStage {
    int length = 0;  // T
    int factor = 0;  // F
    std::vector<std::vector<double>> arrays;
};

// The work area of the soundcard signal processing.
struct SignalWorkArea {
    int l1 = 8820;
    int l2 = 4410;
    std::array<WorkStage, 4> stages;
    std::vector<std::vector<double>> extraArrays;  // 8 arrays of 2 x L2
    std::array<std::array<double, 6>, 16> small{};
    double demodFullScale = 1.0;
    double zeroValue = 0.0;
    double limitValue = 99999.0;

    // Frees and re-makes every array for the sound rate; false when memory runs out.
    bool Allocate(int soundRate);
};

// The document: stored settings, sample buffers, and what the soundcard needs.
struct DocumentData : DocumentSettings, DocumentSamples {
    int m_ButtonFaceColor = 0;
    int m_BackgroundColor = 0;
    int m_RecordBufferBytes = 0;
    int m_PlaybackBufferBytes = 0;
    int m_WaveBufferCount = 2;
    int m_CaptureRunning = 0;
    double m_DemodCentre = 6258.0;
    double m_DemodSlope = -2438.0;
    std::array<WaveBuffer, 2> m_WaveInBuffers;
    std::array<WaveBuffer, 2> m_WaveOutBuffers;
    SignalWorkArea m_WorkArea;

    // Allocates the five further buffers (CH4-CH6 and the calculator variables) of 2 x m_SoundRate bytes.
    DocumentData();

    // The set-up of a new document: sizes, flags, work area, wave buffers and channels 1, 4 and 5.
    // A failed wave-buffer allocation shows "Memory allocation error" (ERROR CODE 017 for an input
    // buffer, 023 for an output buffer) and returns false.
    bool ResetForNewDocument();
};
