// Photogate experiments: edges, rows, the table files and the live kinematics of a picket fence.
#include "tools/photogate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "sensors/channel_codes.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"

namespace {

// Turns photogate voltages into blocked intervals, times and velocities, and reads and writes the
// result tables. The capture functions scan channel 1 first and let channel 2 continue the same
// pair count, so the order of the scans decides which edge slots belong to which gate. Results
// become text cells, which the list and velocity tables store, parse and write back unchanged.
// ComputePhotogateMotion works apart from the edge table: it runs after each block and carries
// distance, velocity and the samples since the last edge in the caller's state.
constexpr float kThreshold = 2.5f;

std::string Fixed4(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

// Any run of blanks separates words, so an empty cell or a title with a blank inside would shift
// the columns of a table line.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

bool IsNumber(const std::string& word) {
    if (word.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    // The whole word must be consumed, so "1.2x" fails. strtod also accepts "inf" and "nan" and
    // returns infinity on overflow, which the finite check rejects.
    return end == word.c_str() + word.size() && std::isfinite(value);
}

// Blank lines stay in the result, so index + 1 is the line number that the skip reports give.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

// A level of exactly 2.5 changes nothing in either state. Levels 5, 1, 1, 5 from count 0 write
// edges[1] = 1 and edges[2] = 3 and raise count to 1. A record that starts below the threshold
// counts as blocked from sample 0.
void FindPhotogateEdges(const AcquisitionState& acquisition, std::span<const int16_t> codes, int sampleCount,
                        int& count, int channel, std::array<int, 7>& edges) {
    const int n = std::min(std::max(sampleCount, 0), static_cast<int>(codes.size()));
    bool blocked = false;
    // Stopping at three pairs keeps the highest index at 6, the last slot of the array. The count
    // passed in must not be negative.
    for (int i = 0; i < n && count < 3; ++i) {
        const auto v = static_cast<float>(RawToPhysical(acquisition, codes[static_cast<size_t>(i)], channel));
        if (!blocked && v < kThreshold) {
            edges[static_cast<size_t>(1 + 2 * count)] = i;
            blocked = true;
        } else if (blocked && v > kThreshold) {
            edges[static_cast<size_t>(2 + 2 * count)] = i;
            ++count;
            blocked = false;
        }
    }
}

int EvaluatePhotogateCapture(const AcquisitionState& acquisition, std::span<const int16_t> channel1,
                             std::span<const int16_t> channel2, bool channel2IsGate, int sampleCount, int& gateCount,
                             std::array<int, 7>& edges) {
    int state = 1;
    int count = 0;
    FindPhotogateEdges(acquisition, channel1, sampleCount, count, 1, edges);
    // Exactly one pair is needed before channel 2 is scanned, because its pair must land in slots
    // 3 and 4, where ComputePhotogateRunRow looks for gate 2.
    if (count != 1) return 2;
    if (gateCount == 2) {
        if (channel2IsGate) {
            FindPhotogateEdges(acquisition, channel2, sampleCount, count, 2, edges);
            if (count != 2) state = 2;
        } else {
            // Changes the caller's gate count, so the row computed afterwards has only the gate 1
            // cells. The run itself still counts as good.
            gateCount = 1;
        }
    }
    return state;
}

// The edge table must come from a good capture. A completed pair always ends after it starts, so
// the blocked lengths are above zero. With 10 s, 1000 samples, 20 blocked samples and length 0.1,
// t1 is 0.2 and v1 is 0.5.
PhotogateRow ComputePhotogateRunRow(double length, int duration, int sampleCount, const std::array<int, 7>& edges,
                                    int gateCount) {
    PhotogateRow row;
    const double n = sampleCount;
    const auto timeOf = [&](int samples) {
        // The product is formed in 64 bits because samples times duration can exceed an int.
        return static_cast<double>(static_cast<long long>(samples) * duration) / n;
    };
    const int blocked1 = edges[2] - edges[1];
    const double t1 = timeOf(blocked1);
    const double v1 = length * n / static_cast<double>(static_cast<long long>(blocked1) * duration);
    row.cells[0] = Fixed4(v1);
    row.cells[1] = Fixed4(t1);
    if (gateCount >= 2) {
        const int blocked2 = edges[4] - edges[3];
        const double t2 = timeOf(blocked2);
        const double v2 = length / t2;
        // The time between the gates runs from the start of one blocking to the start of the
        // other, not from the end of the first.
        const double t = timeOf(edges[3] - edges[1]);
        const double a = (v2 - v1) / t;
        // Filling this cell is what makes TwoGates() true, and with it the "***" marker and six
        // cells when the list is written.
        row.cells[2] = Fixed4(v2);
        row.cells[3] = Fixed4(t2);
        row.cells[4] = Fixed4(a);
        row.cells[5] = Fixed4(t);
    }
    return row;
}

// Titles share one line separated by blanks in the list file, so a blank inside a title would read
// back as two titles.
std::string CleanPhotogateTitle(const std::string& title) {
    std::string clean;
    for (char c : title) {
        if (c != ' ' && c != '\t') clean += c;
    }
    if (clean.size() > kPhotogateTitleLimit) clean.resize(kPhotogateTitleLimit);
    return clean;
}

std::string PhotogateColumnHeader(const std::array<std::string, 6>& titles, int column) {
    // A column outside 1 to 6 takes the nearest one: 0 gives the first header and 9 the sixth.
    const auto c = static_cast<size_t>(std::clamp(column, 1, 6) - 1);
    return titles[c] + " " + kPhotogateUnits[c];
}

std::string TableReadReport::Message(const std::string& fileName) const {
    if (skippedLines.empty()) return {};
    std::string text = "Some rows of " + fileName + " could not be read and were left out (line";
    text += skippedLines.size() == 1 ? " " : "s ";
    for (size_t i = 0; i < skippedLines.size(); ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(skippedLines[i]);
    }
    return text + ").";
}

std::array<std::string, 6> ParsePhotogateTitles(const std::string& text) {
    std::array<std::string, 6> titles{};
    const std::vector<std::string> lines = Lines(text);
    if (!lines.empty()) {
        const std::vector<std::string> words = Words(lines[0]);
        for (size_t c = 0; c < 6 && c < words.size(); ++c) titles[c] = CleanPhotogateTitle(words[c]);
    }
    // Also covers a missing titles line or one with fewer than six words, so no title comes back
    // empty.
    for (size_t c = 0; c < 6; ++c) {
        if (titles[c].empty()) titles[c] = kPhotogateDefaultTitles[c];
    }
    return titles;
}

PhotogateList ParsePhotogateList(const std::string& text, TableReadReport* report) {
    PhotogateList list;
    list.titles = ParsePhotogateTitles(text);
    const std::vector<std::string> lines = Lines(text);
    // The first line holds the titles and is never tried as a row.
    for (size_t l = 1; l < lines.size(); ++l) {
        const std::vector<std::string> words = Words(lines[l]);
        if (words.empty()) continue;
        const bool two = words[0] == "***";
        const bool one = words[0] == "@@@";
        // The marker counts as a word: 1 + 6 for two gates, 1 + 2 for one. Any other marker fails
        // whatever its length.
        const size_t wanted = two ? 7 : 3;
        const bool good =
            (two || one) && words.size() == wanted && std::all_of(words.begin() + 1, words.end(), IsNumber);
        if (!good) {
            if (report) report->skippedLines.push_back(static_cast<int>(l) + 1);
            continue;
        }
        PhotogateRow row;
        // Cells keep the text as read, so writing the list again does not round the numbers. A
        // "@@@" row leaves cells[2] empty and is therefore written as "@@@" again.
        for (size_t w = 1; w < words.size(); ++w) row.cells[w - 1] = words[w];
        list.rows.push_back(row);
    }
    return list;
}

std::string FormatPhotogateList(const PhotogateList& list, bool csv) {
    const char* gap = csv ? "," : " ";
    std::string text;
    for (size_t c = 0; c < 6; ++c) text += list.titles[c] + (c < 5 ? gap : "\n");
    for (const PhotogateRow& row : list.rows) {
        const size_t cells = row.TwoGates() ? 6 : 2;
        // The export has no markers, so ParsePhotogateList would skip its rows.
        if (!csv) text += row.TwoGates() ? "*** " : "@@@ ";
        for (size_t c = 0; c < cells; ++c) text += row.cells[c] + (c + 1 < cells ? gap : "\n");
    }
    return text;
}

PhotogateTimes ComputePhotogateVelocities(const AcquisitionState& acquisition, std::span<const int16_t> channel1,
                                          bool channel1IsGate, std::span<const int16_t> channel2, bool channel2IsGate,
                                          int sampleCount, double duration, std::array<int, 7>& edges) {
    // Clears what an earlier capture left, so slots without a found edge read 0.
    edges.fill(0);
    PhotogateTimes times;
    int count = 0;
    if (channel1IsGate) FindPhotogateEdges(acquisition, channel1, sampleCount, count, 1, edges);
    // Gate 2's pair must come from channel 2: a second blocking of gate 1 is no reading of gate 2.
    if (count != 1 || !channel2IsGate) return times;
    FindPhotogateEdges(acquisition, channel2, sampleCount, count, 2, edges);
    if (count != 2 || sampleCount <= 0) return times;
    const double n = sampleCount;
    times.t1 = (edges[2] - edges[1]) * duration / n;
    times.t2 = (edges[4] - edges[3]) * duration / n;
    // The absolute value allows gate 2 to be reached first. Starts at 100 and 300 in 1000 samples
    // over 10 s give 2 s.
    times.t = std::abs(edges[3] - edges[1]) * duration / n;
    // One zero time makes the product zero. ComputeVelocityRow divides by all three times, so it
    // needs times that are valid.
    times.valid = times.t1 * times.t2 * times.t != 0;
    return times;
}

VelocityRow ComputeVelocityRow(double flagLength, double distance, const PhotogateTimes& times) {
    VelocityRow row;
    row.cells = {Fixed4(distance), Fixed4(flagLength / times.t1), Fixed4(times.t1), Fixed4(flagLength / times.t2),
                 Fixed4(times.t2), Fixed4(distance / times.t),    Fixed4(times.t)};
    return row;
}

std::vector<VelocityRow> ParseVelocityTable(const std::string& text, TableReadReport* report) {
    std::vector<VelocityRow> rows;
    const std::vector<std::string> lines = Lines(text);
    // The first line holds the row count that FormatVelocityTable writes. It is not read: the rows
    // themselves decide how many there are.
    for (size_t l = 1; l < lines.size(); ++l) {
        const std::vector<std::string> words = Words(lines[l]);
        if (words.empty()) continue;
        if (words.size() != 8 || words[0] != "***" || !std::all_of(words.begin() + 1, words.end(), IsNumber)) {
            if (report) report->skippedLines.push_back(static_cast<int>(l) + 1);
            continue;
        }
        VelocityRow row;
        for (size_t w = 1; w < 8; ++w) row.cells[w - 1] = words[w];
        rows.push_back(row);
    }
    return rows;
}

std::string FormatVelocityTable(const std::vector<VelocityRow>& rows) {
    std::string text = std::to_string(rows.size()) + " \n";
    for (const VelocityRow& row : rows) {
        text += "***";
        for (const std::string& cell : row.cells) text += " " + cell;
        text += "\n";
    }
    return text;
}

VelocityPlot VelocityPlotOf(const std::vector<VelocityRow>& rows, size_t capacity) {
    VelocityPlot plot;
    // Rows beyond the capacity are cut from the end, so the earliest rows stay in the plot.
    const size_t taken = std::min(rows.size(), capacity);
    plot.dropped = static_cast<int>(rows.size() - taken);
    for (size_t r = 0; r < taken; ++r) {
        // The file keeps single-precision values.
        plot.deltaX.push_back(static_cast<float>(std::strtod(rows[r].cells[0].c_str(), nullptr)));
        plot.time.push_back(static_cast<float>(std::strtod(rows[r].cells[6].c_str(), nullptr)));
    }
    return plot;
}

// Recomputes the newest w samples on each call, so the resting values written after the last edge
// are replaced by ramps once the next edge arrives. State must be handed back unchanged between
// calls, and blockFill must match the samples added since the last one.
void ComputePhotogateMotion(const AcquisitionState& acquisition, std::span<const int16_t> channel1,
                            std::span<int16_t> distance, std::span<int16_t> velocity, int sampleCount, int blockFill,
                            double spacing, double sampleRate, PhotogateMotionState& state) {
    const int n = std::min({sampleCount, static_cast<int>(channel1.size()), static_cast<int>(distance.size()),
                            static_cast<int>(velocity.size())});
    if (n <= 0) return;
    int w = std::max(state.samplesSinceEdge, 0) + std::max(blockFill, 0);
    if (w >= n) w = n;
    const size_t first = static_cast<size_t>(n - w);
    const auto level = [&](int k) {
        return static_cast<float>(RawToPhysical(acquisition, channel1[first + static_cast<size_t>(k)], 1));
    };

    // The falling edges of the window.
    std::vector<int> edges;
    // An empty window has no sample to read, so level(0) must not be called then.
    float previous = w > 0 ? level(0) : 0.0f;
    for (int i = 0; i + 1 < w; ++i) {
        const float next = level(i + 1);
        // The stored index is the last sample at or above the threshold, not the first one below
        // it.
        if (next < kThreshold && previous >= kThreshold) edges.push_back(i);
        previous = next;
    }

    const auto write = [&](int k, double dist, double vel) {
        const size_t at = first + static_cast<size_t>(k);
        distance[at] = static_cast<int16_t>(ValueToSampleCode(acquisition, dist, 2));
        velocity[at] = static_cast<int16_t>(ValueToSampleCode(acquisition, vel, 3));
    };
    double d = state.distance;
    double v = state.velocity;
    // Samples before the window's first edge keep the values of the last edge.
    const int written = edges.empty() ? 0 : edges.back();
    for (int k = 0; k < (edges.empty() ? 0 : edges.front()); ++k) write(k, d, v);
    // The first edge is only a starting point and adds no distance. After a call that found an
    // edge, the next window normally begins on it and finds it again at index 0, so starting at 1
    // avoids counting it twice.
    for (size_t j = 1; j < edges.size(); ++j) {
        const int e = edges[j - 1];
        const int i = edges[j];
        const float interval = static_cast<float>(i + 1 - e) / static_cast<float>(sampleRate);
        const double d2 = d + spacing;
        const double v2 = spacing / interval;
        // The ramp stops before i, where the next interval starts with the new values. Distance
        // 0.10 to 0.15 between edges 20 and 30 puts 0.125 at sample 25. Two falling edges are at
        // least two samples apart, so i - e is never zero.
        for (int k = e; k < i; ++k) {
            write(k, d + (k - e) * (d2 - d) / (i - e), v + (k - e) * (v2 - v) / (i - e));
        }
        d = d2;
        v = v2;
    }
    // Saved so that the next call's first ramp starts from these values, even though the samples
    // after the newest edge show velocity 0.
    state.distance = d;
    state.velocity = v;
    // Without an edge the whole window waits for one: it is counted again with the next block.
    state.samplesSinceEdge = edges.empty() ? w : w - edges.back();
    const int16_t restDistance = static_cast<int16_t>(ValueToSampleCode(acquisition, d, 2));
    const int16_t restVelocity = static_cast<int16_t>(ValueToSampleCode(acquisition, 0.0, 3));
    // Starts on the newest edge itself, or at the window's start when no edge was found.
    for (int k = written; k < w; ++k) {
        distance[first + static_cast<size_t>(k)] = restDistance;
        velocity[first + static_cast<size_t>(k)] = restVelocity;
    }
}
