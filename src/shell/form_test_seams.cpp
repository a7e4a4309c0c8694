// View operations whose own features come later: each keeps the state the view's set-up and
// shut-down rely on, and nothing more.
#include <wx/window.h>

#include <cmath>

#include "display/number_format.h"
#include "platform/message_box.h"
#include "sensors/install_folder.h"
#include "shell/form_test.h"
#include "state/globals_acquisition.h"
#include "state/globals_display.h"
#include "state/globals_painters.h"
#include "state/globals_texts.h"
#include "state/scale_state.h"

// --- Application shell: opening, saving, printing, the reset ---
void CFormTest::PrintToDefaultPrinter() {}

// --- Acquisition: timers, the logger link, the soundcard ---
void CFormTest::LoadGainTuningSettings() {}
void CFormTest::SaveAutoGainParameters() {}

// --- What the scope and generator switches start ---
void CFormTest::StartCameraTimer() { SetTimer(2, 100); }
int CFormTest::FindPhotogateEdges(int) { return 0; }
void CFormTest::OnVelocityAccelerationExperiments() {}

// --- Steps of the timers and the link whose features come with their own subsystems ---
void CFormTest::RunDropCounterSetup(int) {}

// --- What the analysis needs of the graph's measurements and of the scope menu ---
// The mouse selection of the time axis; the measurement commands keep its edges.
std::pair<int, int> CFormTest::SelectionEdges() {
    const PlotRect& p = g_PlotRect;
    if (g_SelectionShown && g_SelectionLeft < g_SelectionRight && g_SelectionLeft >= p.left &&
        g_SelectionRight <= p.left + p.width)
        return {g_SelectionLeft, g_SelectionRight};
    return {p.left, p.left + p.width};
}

// The two texts of the time-span box; the painter draws them with the statistics lines. The measurement
// readouts draw the box itself at once and keep the time difference.
void CFormTest::DrawTimeSpanReadout(float span, int left, int right, int) {
    const int width = g_PlotRect.width > 0 ? g_PlotRect.width : 1;
    const float dt = static_cast<float>(std::abs(left - right)) * (span / static_cast<float>(width));
    std::string value;
    FormatToResolution(span / width, dt, value);
    StatisticsLine(5) = g_ViewCaptions[kCaptionTime] + " " + g_ViewCaptions[kCaptionDifference] + " (t) = " + value +
                        DurationUnitName(g_TimeBaseIndex);
    if (dt != 0) {
        std::string rate;
        FormatWithSignificantDecimals(3, 1000 / (DurationUnitMs(g_TimeBaseIndex) * dt), rate);
        StatisticsLine(6) = g_ViewCaptions[kCaptionTimeReciprocal] + " (1/t) = " + rate + "Hz";
    } else {
        StatisticsLine(6).clear();
    }
}

void CFormTest::OnBestYScaleForDataComparison() {}
