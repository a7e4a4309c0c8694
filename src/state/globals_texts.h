// Shared texts: captions, labels, titles, comments and the fixed messages the painters and commands show.
#pragma once

#include <array>
#include <string>
#include <vector>

// One comment written on the graph.
struct GraphComment {
    double x = 0;
    double y = 0;
    std::string text;
    std::array<unsigned char, 16> placement{};
    int flag = 0;
    int value = 0;
};

extern std::array<std::string, 21> g_ExperimentTitles;  // user experiments 1 to 20 (entry 0 unused)
extern std::array<GraphComment, 10> g_GraphComments;
extern int g_GraphCommentCount;
extern std::vector<std::string> g_AlarmHighSounds;
extern std::vector<std::string> g_AlarmLowSounds;
extern std::string g_ScopeWarningText;  // "p.a. Plugvane and/or sensor may not have been connected."
extern std::string g_BrightnessText;
extern std::string g_ToneCaptionText;
extern std::string g_HighLabel;
extern std::string g_LowLabel;
extern std::string g_OpenSpecialTypeMessage;
extern std::string g_OpenSpecialMismatchMessage;

// Labels by duration index 0 to 18.
// The nine statistics texts a data file keeps. The second is the file's tail marker; the other seven
// are the statistics lines shown on the plot (StatisticsLine).
extern std::array<std::string, 9> g_StatisticsTexts;
inline constexpr int kStatisticsLineCount = 7;
// Statistics line k (0 to 6: mean, standard deviation, maximum, minimum, range, the selection's time span
// and its reciprocal) among the nine texts.
std::string& StatisticsLine(int k);

extern const std::array<const char*, 19> g_TimeUnitLabels;   // "ms", "s", "min"
extern const std::array<const char*, 19> g_DurationLabels;   // "1 sec" ... "10 days"

// Caption texts that the view's set-up assigns (the painters, menus and analysis commands read them).
enum ViewCaption {
    kCaptionScope, kCaptionChannel, kCaptionDualOverlap, kCaptionDualSeparate, kCaptionThreeOverlap,
    kCaptionThreeSeparate, kCaptionKinematics, kCaptionLogicScope, kCaptionMultiScope,
    kCaptionOriginalProcessedOverlap, kCaptionProcessedData, kCaptionOriginalProcessedSeparate,
    kCaptionDigitalMeters, kCaptionSoundSensor, kCaptionInducedEmf, kCaptionStethoscope, kCaptionLineInput,
    kCaptionGeneratorDirect, kCaptionIndex, kCaptionTime, kCaptionDifference, kCaptionTimeReciprocal,
    kCaptionAmplitude, kCaptionClearCrosses, kCaptionHigh, kCaptionLow, kCaptionData1, kCaptionData2,
    kCaptionData3, kCaptionPoint, kCaptionLine, kCaptionNeutralizationNotice, kCaptionNeutralizationGraphs,
    kCaptionExitAnalysisQuestion, kCaptionExitAnalysis, kCaptionDataAnalysis, kCaptionOriginalOnly,
    kViewCaptionCount
};
extern std::array<std::string, kViewCaptionCount> g_ViewCaptions;
// Assigns the caption texts (the first step of the view's set-up).
void AssignViewCaptions();

// Restores every global above to its load-time value.
void RestoreTextGlobals();
