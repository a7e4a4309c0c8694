/*
 * Copies what one paint worked out into the program's globals, so that code outside the painter
 * can read it. Nearly all the fields are optional: a field that holds nothing leaves its global
 * with the value of an earlier paint. The exceptions are the flag that ends a pending XY clear and
 * the alarm marks, which go on to ClearShownAlarms each time.
 */
#include "shell/paint_result.h"

#include "acquisition/alarm_monitor.h"
#include "state/globals_display.h"
#include "state/globals_mouse.h"
#include "state/globals_painters.h"
#include "state/globals_texts.h"

void KeepPaintResult(const ScopePaintResult& result) {
    if (result.axisLeftTime) g_AxisLeftTime = *result.axisLeftTime;
    if (result.axisRightTime) g_AxisRightTime = *result.axisRightTime;
    // The index runs over the result's channels and is used unchecked on the globals, so those
    // arrays need at least as many entries.
    for (size_t c = 0; c < result.visibleRange.size(); ++c) {
        // A channel without a range keeps both old limits; minimum and maximum change together or
        // not at all.
        if (!result.visibleRange[c]) continue;
        g_ChannelVisibleMin[c] = result.visibleRange[c]->first;
        g_ChannelVisibleMax[c] = result.visibleRange[c]->second;
    }
    if (result.peakToPeak) g_StatsPeakToPeak = *result.peakToPeak;
    for (size_t c = 0; c < result.average.size(); ++c)
        if (result.average[c]) g_StatsAverage[c] = *result.average[c];
    if (result.frequency) g_FrequencyEstimate = *result.frequency;
    if (result.meterValues) g_MeterDisplayValue = *result.meterValues;
    if (result.deviceTitle) g_DeviceTitle = *result.deviceTitle;
    if (result.channelGroupIndex) g_ChannelGroupIndex = *result.channelGroupIndex;
    if (result.observationScreenColour) g_ScopeColors[kColorObservationScreen] = *result.observationScreenColour;
    if (result.meterPanelColour) g_MeterPanelColor = *result.meterPanelColour;
    // The flag can only take the request back: a paint that did not clear the plot leaves it
    // pending for a later one.
    if (result.clearedXYPlot) g_ClearXYPending = 0;
    LastReadouts& readouts = g_LastReadouts;
    if (result.timeDifference) readouts.timeDifference = *result.timeDifference;
    if (result.valueDifference) readouts.valueDifference = *result.valueDifference;
    if (result.horizontalDifference) readouts.horizontalDifference = *result.horizontalDifference;
    // The four numbers lie flat as x1, y1, x2, y2, and are replaced as one set so that points of
    // two paints never mix.
    if (result.twoPoints) {
        readouts.pointX1 = (*result.twoPoints)[0];
        readouts.pointY1 = (*result.twoPoints)[1];
        readouts.pointX2 = (*result.twoPoints)[2];
        readouts.pointY2 = (*result.twoPoints)[3];
    }
    if (result.timeSpanTexts) {
        StatisticsLine(6) = result.timeSpanTexts->first;
        StatisticsLine(7) = result.timeSpanTexts->second;
    }
    if (result.activeChannel) g_ActiveChannel = *result.activeChannel;
    if (result.textMetrics) g_TextMetrics = *result.textMetrics;
    if (result.unitText) g_UnitDisplayText = *result.unitText;
    if (result.averagedChannel) g_AveragedChannel = *result.averagedChannel;
    // The first test asks whether the paint decided at all, the second what it decided: a present
    // false writes 0, an absent value keeps the old state.
    if (result.triggerTrace) g_TriggerTrace = *result.triggerTrace ? 1 : 0;
    ClearShownAlarms(result.highAlarmShown, result.lowAlarmShown);
}
