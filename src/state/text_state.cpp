// Shared texts: captions, labels, titles, comments and the fixed messages the painters and commands show.
#include "state/text_state.h"

#include "state/program_state.h"

// Holds the fixed label tables and the access to the statistics lines kept in the shared texts.
// The StatisticsLine forms all go through StatisticsIndex, so a line number outside the range
// reaches the nearest valid line instead of leaving the array. ViewCaptionText checks its index as
// well, but answers with an empty text.
int CommentLineBreaks(const std::string& text) {
    int count = 0;
    // Only the line feed is counted, so a CR LF pair counts once: "a\r\nb\r\nc" gives 2.
    for (char c : text) count += c == '\n' ? 1 : 0;
    return count;
}

namespace {

size_t StatisticsIndex(int line) {
    return static_cast<size_t>((line < 1 ? 1 : line > kStatisticsLineCount ? kStatisticsLineCount : line) + 1);
}

}  // namespace

// Works on the program's own texts; the other two forms take the TextState to use. The reference
// is to the stored string, so assigning to it changes the line.
std::string& StatisticsLine(int line) { return Program().texts.statisticsTexts[StatisticsIndex(line)]; }
std::string& StatisticsLine(TextState& texts, int line) { return texts.statisticsTexts[StatisticsIndex(line)]; }
const std::string& StatisticsLine(const TextState& texts, int line) {
    return texts.statisticsTexts[StatisticsIndex(line)];
}

// Shares its index with g_DurationLabels. The unit changes later than the duration's wording:
// index 5 is "1 min" but is labelled in seconds, and minutes start at index 15, "1 day".
const std::array<const char*, 19> g_TimeUnitLabels = {"ms", "ms", "ms", "s", "s", "s",   "s",   "s",   "s",  "s",
                                                      "s",  "s",  "s",  "s", "s", "min", "min", "min", "min"};
const std::array<const char*, 19> g_DurationLabels = {
    "1 sec",   "2 secs", "5 secs",  "10 secs", "30 secs",  "1 min", "2 mins", "5 mins", "10 mins", "20 mins",
    "30 mins", "1 hour", "2 hours", "5 hours", "10 hours", "1 day", "2 days", "5 days", "10 days"};

// The table is read by enum value, so its texts must stay in the order of ViewCaption. A caption
// added to the enum without a text would leave a null pointer in the last entry.
const char* ViewCaptionText(ViewCaption caption) {
    // g_ViewCaptions: fixed texts, so a table of constants.
    static constexpr std::array<const char*, kViewCaptionCount> kViewCaptions = {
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
    return caption >= 0 && caption < kViewCaptionCount ? kViewCaptions[static_cast<size_t>(caption)] : "";
}
