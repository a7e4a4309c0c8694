// What the printed page reads of the measurement on the graph, the graph comments and the statistics
// lines, gathered in one place so the page does not depend on how that state is kept.
#include <algorithm>

#include "display/printed_page.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/text_state.h"
#include "state/program_state.h"

// Copies the values into one object, so PrintPage works from a fixed set of numbers for the whole
// page. Nothing in the state is changed.
PrintMeasurement CurrentPrintMeasurement(const ProgramState& state) {
    PrintMeasurement m;
    m.readoutShown = MeasurementComplete(state.interaction.mouseState);
    m.nextIsFirst = state.interaction.mouseState.nextIsFirst != 0;
    m.armed = state.interaction.mouseState.armed != 0;
    m.lastStrip = state.interaction.mouseState.lastStrip;
    // Screen positions in the order x1, y1, x2, y2; PrintPage maps them to paper by these indexes.
    m.points = state.painters.measurementPoints;
    m.timeDifference = state.interaction.lastReadouts.timeDifference;
    m.valueDifference = state.interaction.lastReadouts.valueDifference;
    m.horizontalDifference = state.interaction.lastReadouts.horizontalDifference;
    m.pointX1 = state.interaction.lastReadouts.pointX1;
    m.pointY1 = state.interaction.lastReadouts.pointY1;
    m.pointX2 = state.interaction.lastReadouts.pointX2;
    m.pointY2 = state.interaction.lastReadouts.pointY2;
    m.selectionShown = state.interaction.mouseState.selectionSet != 0;
    m.selectionLeft = state.interaction.mouseState.selectionLeft;
    m.selectionRight = state.interaction.mouseState.selectionRight;
    return m;
}

std::vector<PrintComment> CurrentPrintComments(const ProgramState& state) {
    std::vector<PrintComment> comments;
    // The stored count is held between 0 and the size of the array, so a negative or too large
    // count cannot lead past its end.
    const int count =
        std::min<int>(std::max(state.texts.graphCommentCount, 0), static_cast<int>(state.texts.graphComments.size()));
    for (int i = 0; i < count; ++i) {
        const GraphComment& c = state.texts.graphComments[static_cast<size_t>(i)];
        // Comments with hidden text are passed on too, because the page still marks their anchor.
        // Those of other display modes are left for PrintGraphComments to skip.
        comments.push_back({c.anchorX, c.anchorY, c.box[0], c.box[3], c.text, c.visible != 0, c.displayMode});
    }
    return comments;
}

std::string PrintedStatisticsLine(const ProgramState& state, int k) {
    // PrintPage asks for 1 to 7; other numbers give an empty line instead of reaching
    // StatisticsLine.
    return k >= 1 && k <= 7 ? StatisticsLine(state.texts, k) : std::string();
}
