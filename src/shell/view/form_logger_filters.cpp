// The view's per-channel filters of logger blocks and its "Input data" dialog of manual sampling.
#include <wx/window.h>

#include "acquisition/generator_dialogs.h"
#include "acquisition/logger_smoothing.h"
#include "shell/view/form_test.h"
#include "state/buffer_cycle_state.h"
#include "state/logger_smoothing.h"
#include "shell/app/program.h"

// Connects the free filter functions to per-channel memory in m_Smoothing, and carries values into
// and out of the manual-sampling dialog. The filters keep state from block to block, so each
// channel has its own entry; a channel number out of range returns without filtering.
void CFormTest::RemoveEcgNoise(int channel, std::span<int16_t> screen, int blockLength) {
    if (channel < 1 || channel > 5) return;
    const auto c = static_cast<size_t>(channel - 1);
    ::RemoveEcgNoise(screen, blockLength, m_Smoothing.ecgFilter[c], m_Smoothing.ecgFirstBlock[c]);
}

void CFormTest::SmoothSlowSensor(int channel, std::span<int16_t> screen, int blockLength) {
    // Accepts four channels where the ECG filter accepts five; channel 4 uses entry 3.
    if (channel < 1 || channel > 4) return;
    ::SmoothSlowSensor(screen, blockLength, Program().bufferCycle.runBlockCount,
                       m_Smoothing.slowSensorWindows[static_cast<size_t>(channel - 1)]);
}

bool CFormTest::RunInputDataDialog(const std::array<double, 5>& measured, const std::array<std::string, 3>& units,
                                   std::array<double, 5>& values) {
    CInputData dialog(GetFrame());
    for (size_t c = 0; c < 3; ++c) {
        dialog.m_dValues[c] = measured[c];
        dialog.m_strUnits[c] = units[c];
    }
    if (dialog.ShowModal() != wxID_OK) return false;
    // Copying all five first leaves the last two at their measured values, since the dialog edits
    // three. On cancel, values is not written.
    values = measured;
    for (size_t c = 0; c < 3; ++c) values[c] = dialog.m_dValues[c];
    return true;
}
