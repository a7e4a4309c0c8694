// View operations whose own features come later: each keeps the state the view's set-up and
// shut-down rely on, and nothing more.
#include <thread>
#include <wx/window.h>

#include "platform/message_box.h"
#include "shell/form_test.h"
#include "shell/globals_acquisition.h"
#include "shell/globals_display.h"
#include "shell/install_folder.h"
#include "shell/modeless_windows.h"

// The modeless "View Data" window object; its window is made when first shown.
class Ctableview {
public:
    explicit Ctableview(wxWindow* parent) : m_pParent(parent) {}

private:
    wxWindow* m_pParent;
};

// --- Application shell: opening, saving, printing, the reset ---
void CFormTest::PrintToDefaultPrinter() {}

// --- Acquisition: timers, the logger link, the soundcard ---
void CFormTest::OnTimer(int) {}
void CFormTest::OnInitUsbInterface() {}
void CFormTest::LoggerReceiveThreadProc() {
    while (m_Link.m_ReaderRunning.load(std::memory_order_acquire)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
void CFormTest::EndLoggerStream() { m_Link.m_StreamRunning.store(false, std::memory_order_release); }
void CFormTest::FreeLoggerBuffers() {}
void CFormTest::SendLoggerCloseCommand() {}
void CFormTest::CheckFullDuplex() {}
void CFormTest::LoadGainTuningSettings() {}
void CFormTest::SaveAutoGainParameters() {}
int CFormTest::CountWaveInputDevices() { return 0; }

// --- Sensors ---
void CFormTest::ResetChannelCalibration(int) {}
void CFormTest::RestoreSerialBoxLines() {}
void CFormTest::CloseSerialBoxPort(int) {}
void CFormTest::OnQlinkerKslMini() {}

// --- Data tables ---
void CFormTest::CreateDataViewer() {
    if (!g_pTableView) g_pTableView = new Ctableview(GetFrame());
}
