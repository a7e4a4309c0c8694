// What the printed page reads of the measurement on the graph, the graph comments and the statistics
// lines, gathered in one place so the page does not depend on how that state is kept.
#include <algorithm>

#include "display/printed_page.h"
#include "state/globals_mouse.h"
#include "state/globals_painters.h"
#include "state/globals_texts.h"

PrintMeasurement CurrentPrintMeasurement() {
    PrintMeasurement m;
    m.readoutShown = MeasurementComplete();
    m.nextIsFirst = g_MouseState.nextIsFirst != 0;
    m.armed = g_MouseState.armed != 0;
    m.lastStrip = g_MouseState.lastStrip;
    m.points = g_MeasurementPoints;
    m.timeDifference = g_LastReadouts.timeDifference;
    m.valueDifference = g_LastReadouts.valueDifference;
    m.horizontalDifference = g_LastReadouts.horizontalDifference;
    m.pointX1 = g_LastReadouts.pointX1;
    m.pointY1 = g_LastReadouts.pointY1;
    m.pointX2 = g_LastReadouts.pointX2;
    m.pointY2 = g_LastReadouts.pointY2;
    m.selectionShown = g_MouseState.selectionSet != 0;
    m.selectionLeft = g_MouseState.selectionLeft;
    m.selectionRight = g_MouseState.selectionRight;
    return m;
}

std::vector<PrintComment> CurrentPrintComments() {
    std::vector<PrintComment> comments;
    const int count = std::min<int>(std::max(g_GraphCommentCount, 0), static_cast<int>(g_GraphComments.size()));
    for (int i = 0; i < count; ++i) {
        const GraphComment& c = g_GraphComments[static_cast<size_t>(i)];
        comments.push_back({c.anchorX, c.anchorY, c.box[0], c.box[3], c.text, c.visible != 0, c.displayMode});
    }
    return comments;
}

std::string PrintedStatisticsLine(int k) { return k >= 1 && k <= 7 ? StatisticsLine(k) : std::string(); }
