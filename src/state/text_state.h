// Shared texts: captions, labels, titles, comments and the fixed messages the painters and commands show.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One comment written on the graph: a boxed text with a leader line to its anchor.
struct GraphComment {
    double anchorX = 0;  // back-buffer pixels
    double anchorY = 0;
    std::string text;              // lines end in CR LF
    std::array<int32_t, 4> box{};  // left, top, right, bottom in pixels (a file's 16 placement bytes)
    int visible = 0;               // the box and its line are drawn
    int displayMode = 0;           // the display mode it was made in and is drawn in
    bool operator==(const GraphComment&) const = default;
};
// The line feeds of a comment's text.
int CommentLineBreaks(const std::string& text);

inline constexpr int kStatisticsLineCount = 7;
// Statistics line 1 to 7 of the plot (mean, standard deviation, maximum, minimum, range; lines 6 and 7: a
// selection's time span and its reciprocal), which is g_StatisticsTexts[line + 1].
struct TextState;
std::string& StatisticsLine(TextState& texts, int line);
const std::string& StatisticsLine(const TextState& texts, int line);

// Labels by duration index 0 to 18.
extern const std::array<const char*, 19> g_TimeUnitLabels;  // "ms", "s", "min"
extern const std::array<const char*, 19> g_DurationLabels;  // "1 sec" ... "10 days"

// Caption texts of the views and inputs.
enum ViewCaption {
    kCaptionScope,
    kCaptionChannel,
    kCaptionDualOverlap,
    kCaptionDualSeparate,
    kCaptionThreeOverlap,
    kCaptionThreeSeparate,
    kCaptionKinematics,
    kCaptionLogicScope,
    kCaptionMultiScope,
    kCaptionOriginalProcessedOverlap,
    kCaptionProcessedData,
    kCaptionOriginalProcessedSeparate,
    kCaptionDigitalMeters,
    kCaptionSoundSensor,
    kCaptionInducedEmf,
    kCaptionStethoscope,
    kCaptionLineInput,
    kCaptionGeneratorDirect,
    kCaptionIndex,
    kCaptionTime,
    kCaptionDifference,
    kCaptionTimeReciprocal,
    kCaptionAmplitude,
    kCaptionClearCrosses,
    kCaptionHigh,
    kCaptionLow,
    kCaptionData1,
    kCaptionData2,
    kCaptionData3,
    kCaptionPoint,
    kCaptionLine,
    kCaptionNeutralizationNotice,
    kCaptionNeutralizationGraphs,
    kCaptionExitAnalysisQuestion,
    kCaptionExitAnalysis,
    kCaptionDataAnalysis,
    kCaptionOriginalOnly,
    kViewCaptionCount
};
// The text of a caption; empty for an index out of the table.
const char* ViewCaptionText(ViewCaption caption);

// TextState: replaces g_ExperimentTitles, g_GraphComments, g_GraphCommentCount, g_AlarmHighSounds, g_AlarmLowSounds, g_StatisticsTexts.
// The fixed texts g_ScopeWarningText, g_HighLabel and g_LowLabel are the scope painter's own literals,
// g_ToneCaptionText one of the generator's choices; g_BrightnessText was never shown.
struct TextState {
    std::array<GraphComment, 10> graphComments{};
    int graphCommentCount = 0;
    std::vector<std::string> alarmHighSounds{};
    std::vector<std::string> alarmLowSounds{};
    // The statistics texts as data files keep them: a text, the tail marker ("2" in files written now), then
    // the seven lines drawn on the plot while the statistics are shown.
    std::array<std::string, 9> statisticsTexts{};
    bool operator==(const TextState&) const = default;
};
