// What the printed page reads of the measurement on the graph, the graph comments and the statistics
// lines, gathered in one place so the page does not depend on how that state is kept.
#include <cstdint>

#include "display/printed_page.h"
#include "state/globals_painters.h"
#include "state/globals_texts.h"

PrintMeasurement CurrentPrintMeasurement() {
    PrintMeasurement m;
    m.readoutShown = g_MeasurementComplete != 0;
    // Without a complete measurement, a pending first point is the only point placed.
    m.nextIsFirst = m.readoutShown || g_MeasurementCleared != 0;
    m.armed = !m.readoutShown;
    m.points = g_MeasurementPoints;
    m.selectionShown = g_SelectionShown != 0;
    m.selectionLeft = g_SelectionLeft;
    m.selectionRight = g_SelectionRight;
    return m;
}

std::vector<PrintComment> CurrentPrintComments() {
    std::vector<PrintComment> comments;
    const int count = std::min<int>(std::max(g_GraphCommentCount, 0), static_cast<int>(g_GraphComments.size()));
    for (int i = 0; i < count; ++i) {
        const GraphComment& c = g_GraphComments[static_cast<size_t>(i)];
        // The box is kept as four little-endian 32-bit values: left, top, right, bottom.
        auto boxValue = [&](size_t k) {
            uint32_t v = 0;
            for (size_t b = 0; b < 4; ++b) v |= static_cast<uint32_t>(c.placement[k * 4 + b]) << (8 * b);
            return static_cast<int32_t>(v);
        };
        comments.push_back({c.x, c.y, boxValue(0), boxValue(3), c.text, c.flag != 0, c.value});
    }
    return comments;
}

std::string PrintedStatisticsLine(int k) {
    return k >= 1 && k <= 7 ? StatisticsLine(k - 1) : std::string();
}
