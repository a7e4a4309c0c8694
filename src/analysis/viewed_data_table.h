// The viewed-data table file zt_id_99.tmp: written by "View Data Table" and by the data viewer's
// refresh, read by the viewer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

inline constexpr const char* kViewedTableFileName = "zt_id_99.tmp";

// What a writer takes from the program: the stored samples at the end of channels 1 to 4's buffers.
struct ViewedTableInputs {
    int storedSamples = 0;   // J: samples that hold data
    int displaySamples = 0;  // D: samples behind the whole screen
    double duration = 0;     // the monitor duration in seconds
    int timeUnitMs = 1000;   // milliseconds per display unit of the time axis
    std::string timeUnitName = "s";
    bool manualSampling = false;
    int channelCount = 0;              // channel buffers of the current input
    std::array<std::string, 4> names;  // display names of channels 1 to 4
    std::array<std::string, 4> units;  // units of their sensors
    std::array<int, 4> decimals{};
    std::array<std::span<const int16_t>, 4> codes;
    std::array<double, 4> scale{}, offset{};
};

// The two writers: the viewer's refresh lists the newest sample first with times counting down from
// the record's end; the "View Data Table" command lists the oldest first with times from 0.
enum class ViewedTableOrder { NewestFirst, OldestFirst };

// The samples-per-channel setting N the writers take from the file's first number: kept when it is one
// of the writer's choices (refresh: 5, 10, 20, 50, 500; command: 5, 10, 20, 50, else 500). The refresh
// takes a count below 500 that is no choice (the command's rows when fewer were stored) as the smallest
// choice holding it, anything else as 10.
int ViewedTableSetting(const std::optional<long long>& firstNumber, ViewedTableOrder order);
// The first decimal number of a text ("20" as the setting dialog leaves it); none when it has none.
std::optional<long long> FirstNumberOf(const std::string& text);

// The decimals of the time column: |1 - trunc(log10(x))|, 1 where that is 0, with
// x = (trunc(J / N) + 1) x duration x (1000 / unit ms) / D.
int ViewedTableTimeDecimals(const ViewedTableInputs& in, int setting);

// The whole file: the header lines, then the rows (every max(1, trunc(J / N))-th stored sample), with
// CR LF line ends. Never reads outside the buffers.
std::string FormatViewedTable(const ViewedTableInputs& in, int setting, ViewedTableOrder order);

// The file as the viewer reads it: ten header tokens, then rows of five tokens, each token cut to
// maxToken characters (149 at a refresh, 199 at opening).
struct ViewedTable {
    int count = 0;
    std::array<std::string, 4> names, units;
    std::string timeHead;
    std::vector<std::array<std::string, 5>> rows;
};
enum class ViewedTableRead { Read, Damaged };
// Reads at most `maxRows` rows (the count written, cut to the rows present and to maxRows). A short
// header, a token that is not a number, or a short last row make it Damaged, naming the line.
ViewedTableRead ParseViewedTable(const std::string& text, size_t maxToken, long long maxRows, ViewedTable& table,
                                 std::string* message);
