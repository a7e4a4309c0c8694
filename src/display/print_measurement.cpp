// What the printed page reads of the measurement on the graph, the graph comments and the statistics
// lines, gathered in one place so the page does not depend on how that state is kept.
#include <algorithm>

#include "display/printed_page.h"
#include "state/globals_mouse.h"
#include "state/globals_painters.h"
#include "state/globals_texts.h"
#include "state/program_state.h"

PrintMeasurement CurrentPrintMeasurement() {
    PrintMeasurement m;
    m.readoutShown = MeasurementComplete();
    m.nextIsFirst = Program().interaction.mouseState.nextIsFirst != 0;
    m.armed = Program().interaction.mouseState.armed != 0;
    m.lastStrip = Program().interaction.mouseState.lastStrip;
    m.points = Program().painters.measurementPoints;
    m.timeDifference = Program().interaction.lastReadouts.timeDifference;
    m.valueDifference = Program().interaction.lastReadouts.valueDifference;
    m.horizontalDifference = Program().interaction.lastReadouts.horizontalDifference;
    m.pointX1 = Program().interaction.lastReadouts.pointX1;
    m.pointY1 = Program().interaction.lastReadouts.pointY1;
    m.pointX2 = Program().interaction.lastReadouts.pointX2;
    m.pointY2 = Program().interaction.lastReadouts.pointY2;
    m.selectionShown = Program().interaction.mouseState.selectionSet != 0;
    m.selectionLeft = Program().interaction.mouseState.selectionLeft;
    m.selectionRight = Program().interaction.mouseState.selectionRight;
    return m;
}

std::vector<PrintComment> CurrentPrintComments() {
    std::vector<PrintComment> comments;
    const int count = std::min<int>(std::max(Program().texts.graphCommentCount, 0),
                                    static_cast<int>(Program().texts.graphComments.size()));
    for (int i = 0; i < count; ++i) {
        const GraphComment& c = Program().texts.graphComments[static_cast<size_t>(i)];
        comments.push_back({c.anchorX, c.anchorY, c.box[0], c.box[3], c.text, c.visible != 0, c.displayMode});
    }
    return comments;
}

std::string PrintedStatisticsLine(int k) { return k >= 1 && k <= 7 ? StatisticsLine(k) : std::string(); }
