// Shared texts: captions, labels, titles, comments and the fixed messages the painters and commands show.
#include "state/globals_texts.h"

// Everything defined here starts empty or zero. The fixed messages get their wording in
// RestoreTextGlobals, which also runs once at load, so a default text is changed there and not at
// its definition.
std::array<std::string, 21> g_ExperimentTitles;
std::array<GraphComment, 10> g_GraphComments;
int g_GraphCommentCount;
std::vector<std::string> g_AlarmHighSounds;
std::vector<std::string> g_AlarmLowSounds;
std::string g_ScopeWarningText;
std::string g_BrightnessText;
std::string g_ToneCaptionText;
std::string g_HighLabel;
std::string g_LowLabel;
std::string g_OpenSpecialTypeMessage;
std::string g_OpenSpecialMismatchMessage;
std::array<std::string, kViewCaptionCount> g_ViewCaptions;
std::array<std::string, 9> g_StatisticsTexts;

// Counts breaks, not lines: "a\nb" gives 1, and both an empty text and a single line give 0.
int CommentLineBreaks(const std::string& text) {
    int count = 0;
    for (char c : text) count += c == '\n' ? 1 : 0;
    return count;
}

std::string& StatisticsLine(int line) {
    const int k = line < 1 ? 1 : line > kStatisticsLineCount ? kStatisticsLineCount : line;
    return g_StatisticsTexts[static_cast<size_t>(k + 1)];
}

// Runs parallel to g_DurationLabels, so both must keep the same order. Indexes 0 to 2 (up to "5
// secs") use ms, 3 to 14 ("10 secs" to "10 hours") s, and 15 to 18 (the days) min.
const std::array<const char*, 19> g_TimeUnitLabels = {"ms", "ms", "ms", "s", "s", "s",   "s",   "s",   "s",  "s",
                                                      "s",  "s",  "s",  "s", "s", "min", "min", "min", "min"};
const std::array<const char*, 19> g_DurationLabels = {
    "1 sec",   "2 secs", "5 secs",  "10 secs", "30 secs",  "1 min", "2 mins", "5 mins", "10 mins", "20 mins",
    "30 mins", "1 hour", "2 hours", "5 hours", "10 hours", "1 day", "2 days", "5 days", "10 days"};

void AssignViewCaptions() {
    // Entries go by position and must follow the order of ViewCaption. A missing comma would join
    // two neighbouring texts and shift all later captions, leaving the last one empty without a
    // compile error.
    g_ViewCaptions = {
        "Scope",
        "Channel",
        "Dual Channel Overlap",
        "Dual Channel Separate",
        "Three Channels Overlap",
        "Three Channels Separate",
        "Kinematics Graphs",
        "Logic Scope",
        "MultiScope",
        "Original and Processed Data Overlap",
        "Data Analysis Processed Data",
        "Original and Processed Data Separate",
        "Digital Meters",
        "Sound Sensor",
        "Induced E.M.F. Sensor",
        "Stethoscope",
        "Line Input",
        "Generator Direct",
        "Index",
        "Time",
        "Difference",
        "Time Reciprocal",
        "Amplitude",
        "Please RIGHT-CLICK to clear the crosses...",
        "HIGH",
        "LOW",
        "DATA1",
        "DATA2",
        "DATA3",
        "Point",
        "Line",
        "This function is for plotting the graphs for heat of neutralization, please make sure that you have "
        "captured the required data before using it.\n\nPlease refer to Session 8 of the Vantiro Chemistry "
        "Manual for more information.",
        "Graphs for Heat of Neutralization",
        "This will exit Data Analysis Mode and \nyour processed data will be lost.\n\nAre you sure you want to "
        "exit?",
        "Exit Data Analysis Mode",
        "Data Analysis",
        "(Original Only)"};
}

void RestoreTextGlobals() {
    for (auto& t : g_ExperimentTitles) t.clear();
    // Overwrites whole entries, so position, placement bytes, flag and value go back to zero along
    // with the text.
    g_GraphComments.fill(GraphComment{});
    g_GraphCommentCount = 0;
    g_AlarmHighSounds.clear();
    g_AlarmLowSounds.clear();
    g_ScopeWarningText = "p.a. Plugvane and/or sensor may not have been connected.";
    g_BrightnessText = "Brightness";
    g_ToneCaptionText = "500 Hz Tone";
    g_HighLabel = "HIGH";
    g_LowLabel = "LOW";
    g_OpenSpecialTypeMessage =
        "You have either selected Manually Keyed in data or ManualScope Data for the previous channel.\n"
        "Please select a same type of data for this channel as well to be compatible.";
    g_OpenSpecialMismatchMessage =
        "The data selected has either an incompatible recording duration or sensor type with that of the "
        "previously selected one.";
    // Captions are only emptied here; AssignViewCaptions has to run afterwards to fill them again.
    for (auto& c : g_ViewCaptions) c.clear();
    for (auto& t : g_StatisticsTexts) t.clear();
}

namespace {
// Must stay below the definitions above: globals in one source file are initialized in order, so
// the strings exist before they are filled. The comma expression turns the void call into a value
// for the constant. Initializers in other source files may run earlier and can't rely on these
// texts.
const bool kTextGlobalsLoaded = (RestoreTextGlobals(), true);
}  // namespace
