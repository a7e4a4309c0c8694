/*
 * Copies what a finished paint worked out into the program state, so that later code can read it
 * there. Nearly every part of the result is optional: one that is absent leaves the earlier value
 * standing, so a paint that did not compute a number does not wipe it. The values go to the
 * painter, display, interaction and text states.
 */
#include "shell/view/paint_result.h"

#include "acquisition/alarm_monitor.h"
#include "state/display_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/text_state.h"
#include "state/program_state.h"

void KeepPaintResult(ProgramState& state, const ScopePaintResult& result) {
    if (result.axisLeftTime) state.painters.axisLeftTime = *result.axisLeftTime;
    if (result.axisRightTime) state.painters.axisRightTime = *result.axisRightTime;
    // The result's own size sets the loop, so the minimum and maximum arrays must have at least
    // that many entries.
    for (size_t c = 0; c < result.visibleRange.size(); ++c) {
        if (!result.visibleRange[c]) continue;
        state.painters.channelVisibleMin[c] = result.visibleRange[c]->first;
        state.painters.channelVisibleMax[c] = result.visibleRange[c]->second;
    }
    if (result.peakToPeak) state.painters.statsPeakToPeak = *result.peakToPeak;
    if (result.frequency) state.painters.frequencyEstimate = *result.frequency;
    if (result.channelGroupIndex) state.painters.channelGroupIndex = *result.channelGroupIndex;
    // CFormTest::ClearPlotArea fills with this same entry, so a colour kept here also shows there.
    if (result.observationScreenColour)
        state.display.scopeColors[kColorObservationScreen] = *result.observationScreenColour;
    if (result.meterPanelColour) state.display.meterPanelColor = *result.meterPanelColour;
    // This is a plain flag: false leaves the request pending for a later paint.
    if (result.clearedXYPlot) state.painters.clearXYPending = 0;
    LastReadouts& readouts = state.interaction.lastReadouts;
    if (result.timeDifference) readouts.timeDifference = *result.timeDifference;
    if (result.valueDifference) readouts.valueDifference = *result.valueDifference;
    if (result.horizontalDifference) readouts.horizontalDifference = *result.horizontalDifference;
    // The four numbers come as X1, Y1, X2, Y2 and are replaced together, so the two points belong
    // to the same paint.
    if (result.twoPoints) {
        readouts.pointX1 = (*result.twoPoints)[0];
        readouts.pointY1 = (*result.twoPoints)[1];
        readouts.pointX2 = (*result.twoPoints)[2];
        readouts.pointY2 = (*result.twoPoints)[3];
    }
    if (result.timeSpanTexts) {
        StatisticsLine(state.texts, 6) = result.timeSpanTexts->first;
        StatisticsLine(state.texts, 7) = result.timeSpanTexts->second;
    }
    if (result.activeChannel) state.display.activeChannel = *result.activeChannel;
    if (result.textMetrics) state.painters.textMetrics = *result.textMetrics;
    if (result.unitText) state.painters.unitDisplayText = *result.unitText;
    if (result.averagedChannel) state.painters.averagedChannel = *result.averagedChannel;
    // The optional itself holds a bool: present and false writes 0, while absent keeps the old
    // setting.
    if (result.triggerTrace) state.painters.triggerTrace = *result.triggerTrace ? 1 : 0;
    if (result.fitSplitX) state.painters.fitResult.splitX = *result.fitSplitX;
    if (result.fitEquationLine1) state.painters.fitResult.equationLine1 = *result.fitEquationLine1;
    ClearShownAlarms(state.painters, result.highAlarmShown, result.lowAlarmShown);
}
