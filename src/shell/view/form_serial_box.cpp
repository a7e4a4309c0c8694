// The view's serial sensor box: the search over the serial ports, its release, and the two [qLinker] commands.
#include <wx/window.h>

#include "acquisition/serial_box_probe.h"
#include "platform/deferred_termination.h"
#include "shell/view/form_test.h"
#include "state/display_state.h"
#include "state/gain_tuning_state.h"
#include "shell/app/program.h"

namespace {

ModemLineInterface& BoxLines(std::unique_ptr<ModemLineInterface>& lines) {
    if (!lines) lines = MakeTtyModemLines();
    return *lines;
}

}  // namespace

bool CFormTest::SerialBoxProbeOn() { return Program().gainTuning.serialBoxProbe > 0; }

bool CFormTest::DetectSerialBox() {
    ModemLineInterface& lines = BoxLines(m_pSerialBoxLines);
    bool found = false;
    {
        // The search blocks for up to ten seconds: a request to end the program ends it at once.
        platform::DeferredTermination held(&InterruptSerialBoxWaits);
        ResetSerialBoxWaits();
        found = ::DetectSerialBox(Program().serialBox, m_SerialBoxPort, lines);
    }
    m_SerialBoxPortHandle = found ? lines.Handle() : -1;
    return found;
}

void CFormTest::RestoreSerialBoxLines() {
    ::RestoreSerialBoxLines(Program().serialBox, m_SerialBoxPort, BoxLines(m_pSerialBoxLines));
    m_SerialBoxPortHandle = -1;
}

void CFormTest::CloseSerialBoxPort(int portHandle) {
    ::CloseSerialBoxPort(Program().serialBox, BoxLines(m_pSerialBoxLines), portHandle);
    if (portHandle == m_SerialBoxPortHandle) m_SerialBoxPortHandle = -1;
}

void CFormTest::OnReapplyQlinkerSettings() { LoadQuickSettingsSection(30); }

void CFormTest::OnReapplyQlinkerView() {
    LoadQuickSettingsSection(30);
    UpdateScaleControls();
    Repaint();
}
