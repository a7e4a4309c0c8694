// The view's side of the logger link: set-up, timers, reader thread, window messages, zeroing and link texts.
#include <algorithm>
#include <chrono>
#include <thread>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/window.h>

#include "acquisition/logger_services.h"
#include "display/mem_dc.h"
#include "display/scope_painter.h"
#include "sensors/auto_id_files.h"
#include "sensors/sensor_file_paths.h"
#include "sensors/sensor_files.h"
#include "sensors/system_file.h"
#include "shell/view/form_controls.h"
#include "shell/view/form_test.h"
#include "shell/view/paint_result.h"
#include "shell/app/vantiro_doc.h"
#include "shell/view/view_logger_wiring.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/logger_control_state.h"
#include "state/logger_service_state.h"
#include "state/sensor_catalogue.h"
#include "shell/app/program.h"

// Ties the view to a ViewLoggerWiring, through which its methods reach the logger's control,
// stream and heartbeat. While the wiring is null, that forwarding is skipped. Methods that may
// change stream settings call SyncStreamSwitches afterwards so that the stream picks them up.
// State shared with the reader thread is kept in atomics and written with release order.
// Short-lived host classes pass requests from the zeroing, sensor-set and packet functions back to
// the view, while lasting state stays in the view or Program().
void CFormTest::OnInitUsbInterface() {
    // A second call keeps the existing wiring, because a reader thread may be inside its
    // RunReaderLoop.
    if (m_pLoggerWiring) return;
    m_pLoggerWiring = std::make_unique<ViewLoggerWiring>(*this, Program().acquisition.loggerVariant);
    // The pointer is assigned before this call, so anything in the set-up that calls back into the
    // view already finds the wiring.
    m_pLoggerWiring->Control().OnInitUsbInterface();
    m_pLoggerWiring->SyncStreamSwitches();
    ShowRecordedFileControls();
}

void CFormTest::OnTimer(int id) {
    if (m_bDestroyed || !m_pLoggerWiring) return;
    m_pLoggerWiring->Heartbeat().OnTimer(id);
    // The heartbeat may have switched to the HID link or changed the stream's settings.
    if (m_pLoggerWiring) m_pLoggerWiring->SyncStreamSwitches();
}

// The choice is made once, when the thread starts. With a wiring, RunReaderLoop decides when to
// return; without one the thread naps 10 ms at a time until m_ReaderRunning is false, and does not
// pick up a wiring created later.
void CFormTest::LoggerReceiveThreadProc() {
    if (m_pLoggerWiring) {
        m_pLoggerWiring->RunReaderLoop();
        return;
    }
    while (m_Link.m_ReaderRunning.load(std::memory_order_acquire)) Sleep(10);
}

void CFormTest::EndLoggerStream() {
    if (m_pLoggerWiring) m_pLoggerWiring->Control().EndLoggerStream();
    // Cleared after the control has ended the stream, and also when there is no wiring, so the
    // flag is false on return either way.
    m_Link.m_StreamRunning.store(false, std::memory_order_release);
}

void CFormTest::FreeLoggerBuffers() {
    if (m_pLoggerWiring) m_pLoggerWiring->Stream().FreeLoggerBuffers();
}

void CFormTest::SendLoggerCloseCommand() {
    if (m_pLoggerWiring) m_pLoggerWiring->Control().Sender().SendLoggerCloseCommand();
}

void CFormTest::ToggleLoggerScopeManual() {
    if (m_pLoggerWiring) m_pLoggerWiring->Control().ToggleLoggerScopeManual();
}

void CFormTest::ToggleLoggerStream() {
    if (!m_pLoggerWiring) return;
    // The first sync hands over settings changed since the last one before the toggle acts; the
    // second passes on what the toggle changed.
    m_pLoggerWiring->SyncStreamSwitches();
    m_pLoggerWiring->Control().ToggleLoggerStream();
    m_pLoggerWiring->SyncStreamSwitches();
}

void CFormTest::SendStatusRequest() {
    if (m_pLoggerWiring) m_pLoggerWiring->Control().SendStatusRequest();
}

void CFormTest::OnManual() {
    if (m_pLoggerWiring) m_pLoggerWiring->Control().OnManual();
}

void CFormTest::OnOsc() {
    if (!m_pLoggerWiring) return;
    m_pLoggerWiring->Control().OnOsc();
    m_pLoggerWiring->SyncStreamSwitches();
}

void CFormTest::ResetDrawnHalf() {
    // Only while no stream runs: the reader starts on the first half and the view has drawn the second.
    m_Link.m_Handover.loggerHalf.store(0, std::memory_order_release);
    m_Link.m_Handover.drawnHalf.store(2, std::memory_order_release);
    // Requested last, so that a reset acting on it finds both half markers at their start values.
    if (m_pLoggerWiring) m_pLoggerWiring->Stream().RequestRunReset();
}

void CFormTest::ResetStorePassCounter(bool slowRate) {
    m_Link.m_Handover.sweepBlockCount.store(0, std::memory_order_release);
    // Set ahead of the sync so that the new value goes out with it; at other rates blocksPerSample
    // keeps its value.
    if (slowRate) Program().document.blocksPerSample = 1;
    if (m_pLoggerWiring) m_pLoggerWiring->SyncStreamSwitches();
}

void CFormTest::OnBlockReadyMessage() {
    if (m_pLoggerWiring) m_pLoggerWiring->OnBlockReady();
}

void CFormTest::OnLoggerSetupMessage() {
    if (m_pLoggerWiring) m_pLoggerWiring->OnLoggerSetupRequested();
}

namespace {

// The Zero commands' requests of the view.
class ViewZeroingHost : public ZeroingHost {
public:
    // The two references point at view members, so what the zeroing reports outlives this host.
    ViewZeroingHost(CFormTest& view, bool& switchedToAuto, int& zeroingChannel)
        : m_View(view), m_SwitchedToAuto(switchedToAuto), m_ZeroingChannel(zeroingChannel) {}
    bool CaptureRunning() override { return m_View.CaptureRunning(); }
    void LeaveManualSampling() override {
        m_View.OnSamplingAuto();
        m_SwitchedToAuto = true;
    }
    void OnScopeOnOff() override { m_View.OnScopeOnOff(); }
    void SetTimer(int id, int milliseconds) override { m_View.SetTimer(id, milliseconds); }
    void KillTimer(int id) override { m_View.KillTimer(id); }
    void SetZeroingChannel(int channel) override { m_ZeroingChannel = channel; }

private:
    CFormTest& m_View;
    bool& m_SwitchedToAuto;
    int& m_ZeroingChannel;
};

}  // namespace

void CFormTest::ZeroChannel(int channel) {
    ViewZeroingHost host(*this, m_ZeroingSwitchedToAuto, m_ZeroingChannel);
    ::ZeroChannel(Program(), host, channel);
}

void CFormTest::ZeroChannels(const std::array<int, 4>& choices) {
    // Zero means no single channel: ZeroingChosenChannels then considers all four. A number left
    // from an earlier ZeroChannel would limit it to that one.
    m_ZeroingChannel = 0;
    ViewZeroingHost host(*this, m_ZeroingSwitchedToAuto, m_ZeroingChannel);
    ::ZeroChannels(Program(), host, choices);
}

// Reads and clears in one step, so a switch to automatic sampling is reported once: the first call
// gives true, the next false.
bool CFormTest::TakeZeroingSwitchedToAuto() { return std::exchange(m_ZeroingSwitchedToAuto, false); }

std::vector<int> CFormTest::ZeroingChosenChannels() const {
    std::vector<int> chosen;
    for (int ch = 1; ch <= 4; ++ch) {
        if (m_ZeroingChannel != 0 && ch != m_ZeroingChannel) continue;
        const auto i = static_cast<size_t>(ch - 1);
        // A channel needs both an armed zero and a sensor. With channels 1 and 3 armed and sensors
        // on 1 and 2, the result is channel 1 alone.
        if (Program().loggerServices.zeroArmed[i] && Program().acquisition.channelSensor[i] != 0) chosen.push_back(ch);
    }
    return chosen;
}

namespace {

// The sensor-set report's requests of the view.
class ViewSensorSetHost : public SensorSetVersionHost {
public:
    explicit ViewSensorSetHost(CFormTest& view) : m_View(view) {}
    int ViewSensorSet() override { return m_View.m_nSensorSet; }
    void SetViewSensorSet(int sensorSet) override {
        m_View.m_nSensorSet = sensorSet;
        // The atomic copy lets another thread read the set number without touching the plain
        // member, so both must be written together.
        m_View.Link().m_LinkState.m_nSensorSet.store(sensorSet, std::memory_order_release);
    }
    void FindSensorFilePaths() override { ::FindSensorFilePaths(Program()); }
    void LoadSensorList(int sensorSet) override { ::LoadSensorList(Program(), m_View.m_SensorFiles, sensorSet); }
    void LoadSystemFile(int sensorSet) override { ::LoadSystemFile(Program(), m_View.m_SensorFiles, sensorSet); }
    void LoadAutoIdTable(int sensorSet) override { m_View.LoadAutoIdTable(sensorSet); }
    // Window message 0x468: the identification list goes to the logger once the report is done.
    void PostSensorSetMessage() override {
        if (ViewLoggerWiring* wiring = m_View.LoggerWiring()) {
            // The lambda holds the view's address and not this host, which lives on the stack of
            // ReportSensorSetVersion and may be gone when the posted call runs. The view itself
            // must still exist then.
            wiring->PostToUiThread([view = &m_View] { view->OnPushAutoIdList(); });
        } else {
            m_View.OnPushAutoIdList();
        }
    }
    void SendAutoIdSelect() override { m_View.SendAutoIdSelect(); }

private:
    CFormTest& m_View;
};

}  // namespace

bool CFormTest::ReportSensorSetVersion(int loggerType, int atConnection, int sensorSet) {
    ViewSensorSetHost host(*this);
    // The last two arguments are view members, so their state carries over from one report to the
    // next although the host is new each time.
    return ::OnSensorSetVersion(Program().sensorFiles, m_LoggerSensorSet, host, loggerType, atConnection, sensorSet,
                                m_SensorSetReloaded, m_SensorSetDone);
}

void CFormTest::SetLoggerChannelChoice(int channel, int group, int index, int sensorCode, bool vanished) {
    if (channel < 1 || channel > 4) return;
    // Callers count channels from 1 and the arrays from 0, so channel 4 goes to index 3; 0 and 5
    // have already been turned away.
    const int ch = channel - 1;
    m_ChannelChoice.channelGroupChoice[ch] = group;
    m_ChannelChoice.channelSlotChoice[ch] = index;
    Program().acquisition.channelSensor[ch] = sensorCode;
    m_ChannelSensorCode[ch] = sensorCode;
    // Stored last with release order: a thread that loads this flag with acquire and sees the new
    // value also sees the choices written above.
    m_ChannelVanished[ch].store(vanished, std::memory_order_release);
}

void CFormTest::FillRecordedFileList(int count) {
    if (!m_pControls) return;
    wxComboBox* combo = m_pControls->Combo(IDC_FILE_COMBO);
    combo->Clear();
    // This entry takes index 0, which makes each later index equal its file number. A count of 3
    // gives None, 1, 2, 3; a count of 0 leaves None alone.
    combo->Append("None");
    for (int i = 1; i <= count; ++i) combo->Append(wxString::Format("%d", i));
    combo->SetSelection(0);
    m_pControls->ShowComboItemsWhole(IDC_FILE_COMBO);
}

namespace {

// The sensor-list packets go out on the link that carries the other frames.
class ViewOutputPacketHost : public OutputPacketHost {
public:
    explicit ViewOutputPacketHost(CFormTest& view) : m_View(view) {}
    bool WriteFrame(const LoggerCommandFrame& frame, int timeoutMs) override {
        ViewLoggerWiring* wiring = m_View.LoggerWiring();
        if (!wiring) return false;
        // The link is chosen anew for each frame, so a change of link takes effect with the next
        // one. The HID write is given no timeout; timeoutMs counts only for the other transport.
        if (wiring->Control().m_HidLinkActive)
            return m_View.Link().m_HidLink.Write(frame.bytes.data(), frame.bytes.size());
        CFTDIUSBIF* transport = wiring->Control().Transport();
        // Only a return of 1 counts as sent, and a null transport is reported as a failed write.
        return transport && transport->MpusbWrite(frame.bytes.data(), frame.bytes.size(), timeoutMs) == 1;
    }
    void ClearLoadListFlags() override {
        m_View.Link().m_LinkState.m_SensorListLoadRunning = false;
        m_View.m_OutputPackets.active = false;
    }
    void Sleep(int milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

private:
    CFormTest& m_View;
};

}  // namespace

void CFormTest::SendAutoIdSelect() {
    if (!m_pLoggerWiring) return;
    // The sender calls this lambda to get the list, and the lambda works on the view through this,
    // so the view must outlive the call.
    m_pLoggerWiring->Control().Sender().SendAutoIdSelect([this]() -> std::optional<AutoIdLoadListInfo> {
        // Starts from a fresh state so that nothing of an earlier transfer mixes with the new
        // list.
        m_OutputPackets = OutputPacketState{};
        int sensorSet = m_nSensorSet;
        // The list is accepted only with a result of 1 and at least one entry; otherwise the
        // sender receives nullopt and active is not set here.
        if (::LoadAutoIdLoadList(Program(), m_SensorFiles, sensorSet, m_OutputPackets.list) != 1 ||
            m_OutputPackets.list.count <= 0) {
            return std::nullopt;
        }
        m_OutputPackets.active = true;
        return AutoIdLoadListInfo{m_nSensorSet, m_OutputPackets.list.count};
    });
}

void CFormTest::SendOutputPacket() {
    // The host is rebuilt for each call, while m_OutputPackets stays in the view and keeps the
    // list that SendAutoIdSelect loaded.
    ViewOutputPacketHost host(*this);
    ::SendOutputPacket(m_OutputPackets, host);
}

void CFormTest::DrawLinkText(const std::string& text, bool banner) {
    // Without a back buffer the text is dropped, not kept for later. With one it is only drawn
    // there; ShowBackBuffer asks for the repaint.
    if (!m_pBackBuffer) return;
    ScopeFonts fonts;
    std::copy(m_Fonts.begin(), m_Fonts.end(), fonts.begin());
    // Link texts show no samples, so an empty ScopeData satisfies the painter. It is declared
    // first and therefore outlives the painter.
    const ScopeData noData;
    ScopePainter painter(Program(), m_pBackBuffer->Dc(), fonts, noData);
    if (banner)
        painter.DrawLinkBanner(text);
    else
        painter.DrawLinkStatusLine(text);
    KeepPaintResult(Program(), painter.Result());
}

void CFormTest::ShowBackBuffer() {
    // Passing false skips erasing the background, which would flicker. Refresh only queues a
    // repaint, so the new picture appears when the paint event is handled.
    if (m_pForm) m_pForm->Refresh(false);
}
