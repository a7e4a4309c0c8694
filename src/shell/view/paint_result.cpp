#include "shell/view/paint_result.h"

#include "acquisition/alarm_monitor.h"
#include "state/display_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/text_state.h"
#include "state/program_state.h"

void KeepPaintResult(const ScopePaintResult& result) {
    if (result.axisLeftTime) Program().painters.axisLeftTime = *result.axisLeftTime;
    if (result.axisRightTime) Program().painters.axisRightTime = *result.axisRightTime;
    for (size_t c = 0; c < result.visibleRange.size(); ++c) {
        if (!result.visibleRange[c]) continue;
        Program().painters.channelVisibleMin[c] = result.visibleRange[c]->first;
        Program().painters.channelVisibleMax[c] = result.visibleRange[c]->second;
    }
    if (result.peakToPeak) Program().painters.statsPeakToPeak = *result.peakToPeak;
    if (result.frequency) Program().painters.frequencyEstimate = *result.frequency;
    if (result.channelGroupIndex) Program().painters.channelGroupIndex = *result.channelGroupIndex;
    if (result.observationScreenColour)
        Program().display.scopeColors[kColorObservationScreen] = *result.observationScreenColour;
    if (result.meterPanelColour) Program().display.meterPanelColor = *result.meterPanelColour;
    if (result.clearedXYPlot) Program().painters.clearXYPending = 0;
    LastReadouts& readouts = Program().interaction.lastReadouts;
    if (result.timeDifference) readouts.timeDifference = *result.timeDifference;
    if (result.valueDifference) readouts.valueDifference = *result.valueDifference;
    if (result.horizontalDifference) readouts.horizontalDifference = *result.horizontalDifference;
    if (result.twoPoints) {
        readouts.pointX1 = (*result.twoPoints)[0];
        readouts.pointY1 = (*result.twoPoints)[1];
        readouts.pointX2 = (*result.twoPoints)[2];
        readouts.pointY2 = (*result.twoPoints)[3];
    }
    if (result.timeSpanTexts) {
        StatisticsLine(Program().texts, 6) = result.timeSpanTexts->first;
        StatisticsLine(Program().texts, 7) = result.timeSpanTexts->second;
    }
    if (result.activeChannel) Program().display.activeChannel = *result.activeChannel;
    if (result.textMetrics) Program().painters.textMetrics = *result.textMetrics;
    if (result.unitText) Program().painters.unitDisplayText = *result.unitText;
    if (result.averagedChannel) Program().painters.averagedChannel = *result.averagedChannel;
    if (result.triggerTrace) Program().painters.triggerTrace = *result.triggerTrace ? 1 : 0;
    if (result.fitSplitX) Program().painters.fitResult.splitX = *result.fitSplitX;
    if (result.fitEquationLine1) Program().painters.fitResult.equationLine1 = *result.fitEquationLine1;
    ClearShownAlarms(Program().painters, result.highAlarmShown, result.lowAlarmShown);
}
