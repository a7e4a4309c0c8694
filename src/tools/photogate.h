// Photogate experiments: the edge finder, the capture check, result rows and the two table files, and the
// live distance and velocity of a picket fence or smart pulley.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "state/tool_state.h"

struct AcquisitionState;

inline constexpr int kPhotogateSensorCode = 83;
inline constexpr size_t kPhotogateTitleLimit = 49;  // characters a column title keeps

// Appends the blocked intervals (the value below 2.5, freed above 2.5) of the first sampleCount codes of
// a channel (row 1 to 6) to edges as (start, end) pairs after the leading slot, from pair `count`; count
// rises with each complete pair and the scan stops at three. A blocking still open at the end leaves its
// start written and count unchanged.
void FindPhotogateEdges(const AcquisitionState& acquisition, std::span<const int16_t> codes, int sampleCount,
                        int& count, int channel, std::array<int, 7>& edges);

// The check of a requested capture when the scope stops: 1 a good run, 2 "Wrong measurements!". Channel 1
// is scanned first; channel 2 only with two gates, continuing the count. With two gates and no gate on
// channel 2 the gate count drops to 1.
int EvaluatePhotogateCapture(const AcquisitionState& acquisition, std::span<const int16_t> channel1,
                             std::span<const int16_t> channel2, bool channel2IsGate, int sampleCount, int& gateCount,
                             std::array<int, 7>& edges);

// One row of the photogate list: columns 1 to 6 (v1, t1, v2, t2, a, t); a one-gate row fills 1 and 2.
struct PhotogateRow {
    std::array<std::string, 6> cells;
    bool TwoGates() const { return !cells[2].empty(); }
};

// The row of a captured run: length L (m), duration D (s), sample count N and the edge table.
PhotogateRow ComputePhotogateRunRow(double length, int duration, int sampleCount, const std::array<int, 7>& edges,
                                    int gateCount);

struct PhotogateList {
    std::array<std::string, 6> titles{"v1", "t1", "v2", "t2", "a", "t"};
    std::vector<PhotogateRow> rows;
};
inline const std::array<std::string, 6> kPhotogateDefaultTitles{"v1", "t1", "v2", "t2", "a", "t"};
inline const std::array<std::string, 6> kPhotogateUnits{"(m/s)", "(s)", "(m/s)", "(s)", "(m/s2)", "(s)"};

// A title as the list keeps it: blanks and tabs removed, at most 49 characters.
std::string CleanPhotogateTitle(const std::string& title);
// The header of list column 1 to 6: the title, a blank and the unit.
std::string PhotogateColumnHeader(const std::array<std::string, 6>& titles, int column);

// What reading a table file found: the 1-based line numbers of the rows it skipped.
struct TableReadReport {
    std::vector<int> skippedLines;
    // One message naming every skipped row; empty when none was skipped.
    std::string Message(const std::string& fileName) const;
};

// The photogate list file zt_id_66.tmp: the six titles, then "***" rows of six numbers and "@@@" rows of two.
// A row with a wrong word count or a word that is not a number is skipped and reported.
PhotogateList ParsePhotogateList(const std::string& text, TableReadReport* report = nullptr);
// Only the titles line (empty titles take their defaults).
std::array<std::string, 6> ParsePhotogateTitles(const std::string& text);
// The list file form, or (csv) the comma-separated export: titles without units, rows without markers.
std::string FormatPhotogateList(const PhotogateList& list, bool csv);

// --- The velocity table of "Velocity Experiment (Photogate)" (zt_id_77.tmp) ---
inline constexpr std::array<const char*, 8> kVelocityColumns{"Index",   "Delta.X", "V1(m/s)", "t1(s)",
                                                             "V2(m/s)", "t2(s)",   "V(m/s)",  "t(s)"};
struct VelocityRow {
    std::array<std::string, 7> cells;  // columns 1 to 7
};
// The three times of a stopped capture: the blocking times at gate 1 (channel 1) and gate 2 (channel 2)
// and the time between reaching them. Valid only when gate 1 shows exactly one blocking and gate 2 one.
struct PhotogateTimes {
    double t1 = 0, t2 = 0, t = 0;
    bool valid = false;
};
PhotogateTimes ComputePhotogateVelocities(const AcquisitionState& acquisition, std::span<const int16_t> channel1,
                                          bool channel1IsGate, std::span<const int16_t> channel2, bool channel2IsGate,
                                          int sampleCount, double duration, std::array<int, 7>& edges);
// A new row: flag length S (m), distance X (m) and the three times.
VelocityRow ComputeVelocityRow(double flagLength, double distance, const PhotogateTimes& times);
std::vector<VelocityRow> ParseVelocityTable(const std::string& text, TableReadReport* report = nullptr);
std::string FormatVelocityTable(const std::vector<VelocityRow>& rows);

// The plotted table: Delta.X against t, at most capacity rows; dropped counts the rows left out.
struct VelocityPlot {
    std::vector<double> deltaX;
    std::vector<double> time;
    int dropped = 0;
};
VelocityPlot VelocityPlotOf(const std::vector<VelocityRow>& rows, size_t capacity);

// --- Live distance and velocity of the picket fence ---
// Updates channel 2 (distance) and channel 3 (velocity) over the window since the last edge after a block
// of blockFill samples: channel1, distance and velocity are the first sampleCount samples of the channel
// buffers; falling edges of channel 1 (below 2.5 after at least 2.5) each add the spacing; the velocity is
// the spacing over the samples between two edges at the given rate. Samples after the newest edge hold the
// distance so far and velocity 0 until a later edge arrives.
void ComputePhotogateMotion(const AcquisitionState& acquisition, std::span<const int16_t> channel1,
                            std::span<int16_t> distance, std::span<int16_t> velocity, int sampleCount, int blockFill,
                            double spacing, double sampleRate, PhotogateMotionState& state);
