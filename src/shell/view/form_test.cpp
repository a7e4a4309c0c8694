// The program's one view: construction, its window, painting, and the destroy handler.
#include "shell/view/form_test.h"
#include "shell/view/button_animation.h"
#include "shell/view/ctrl_panel.h"
#include "state/control_panel_option.h"

#include <thread>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/event.h>
#include <wx/filefn.h>
#include <wx/sizer.h>

#include "acquisition/mixer_control.h"
#include "acquisition/serial_box_probe.h"
#include "display/graph_mouse.h"
#include "display/mem_dc.h"
#include "sensors/system_file.h"
#include "display/printed_page.h"
#include "shell/view/form_controls.h"
#include "shell/app/main_frame.h"
#include "shell/app/modeless_windows.h"
#include "shell/app/vantiro_doc.h"
#include "shell/view/view_logger_wiring.h"
#include "shell/view/view_sound_io.h"
#include "state/interaction_state.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "shell/app/program.h"

wxIMPLEMENT_DYNAMIC_CLASS(CFormTest, wxView);

WaveFormat StereoPcmFormat(int rate) {
    WaveFormat format;
    format.samplesPerSecond = rate;
    format.averageBytesPerSecond = 4 * rate;
    return format;
}

namespace {

// The form's window: the control column on the left, the plot area (painted by the view) beside it.
class FormPanel : public wxPanel {
public:
    FormPanel(wxWindow* parent, CFormTest& view) : wxPanel(parent, wxID_ANY), m_view(view) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &FormPanel::OnPaint, this);
        Bind(wxEVT_SIZE, &FormPanel::OnSizeEvent, this);
        Bind(wxEVT_MOUSEWHEEL, [](wxMouseEvent&) {});  // the view does not scroll by the wheel
    }
    void SetOnSize(std::function<void()> onSize) { m_onSize = std::move(onSize); }

private:
    void OnPaint(wxPaintEvent&) {
        wxPaintDC dc(this);
        dc.SetBackground(GetBackgroundColour());
        m_view.OnDraw(&dc);
    }
    void OnSizeEvent(wxSizeEvent& event) {
        event.Skip();
        if (m_onSize) m_onSize();
    }
    CFormTest& m_view;
    std::function<void()> m_onSize;
};

}  // namespace

CFormTest::CFormTest()
    : m_Timers([this](int id) { OnTimer(id); }),
      m_pSound(
          std::make_unique<ViewSoundIo>([this](int buffer, uint32_t bytes) { OnCaptureBufferFilled(buffer, bytes); },
                                        [this](int buffer, uint32_t) { OnOutputBufferPlayed(buffer); })) {
    m_WaveOutFormat = StereoPcmFormat(44100);
    m_WaveInFormat = StereoPcmFormat(44100);
}

CFormTest::~CFormTest() {
    DestroyDataViewer();
    // The destructor closes the link objects whatever branch the destroy handler took; a reader
    // waiting for this thread gives up first.
    if (m_pLoggerWiring) m_pLoggerWiring->Abandon();
    m_Link.StopReader();
    if (m_pLoggerWiring) m_pLoggerWiring->Replay().Join();
    m_Link.m_HidLink.Close();
    m_Link.m_RunState.Reset();
}

bool CFormTest::OnCreate(wxDocument* doc, long flags) {
    if (!wxView::OnCreate(doc, flags)) return false;
    auto* frame = wxDynamicCast(wxTheApp->GetTopWindow(), CMainFrame);
    if (!frame) return false;
    SetFrame(frame);
    frame->SetView(this);
    auto* panel = new FormPanel(frame, *this);
    m_pForm = panel;
    m_pControls = new FormControls(panel);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_pControls, wxSizerFlags().Expand());
    sizer->AddStretchSpacer(1);
    panel->SetSizer(sizer);
    panel->SetOnSize([this] { OnSize(); });
    BindSwitches();
    BindScaleControls();
    BindGraphMouse();
    BindViewControls();
    // Through the frame: the frame outlives the view, and forgets it when the view goes.
    frame->Bind(wxEVT_MOVE, [frame](wxMoveEvent& event) {
        event.Skip();
        if (CFormTest* view = frame->View()) view->OnMove();
    });
    frame->Layout();
    return true;
}

void CFormTest::BindSwitches() {
    m_pForm->Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnScopeOnOff(); }, IDC_SCOPE_BUTTON);
    m_pForm->Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnGeneratorOnOff(); }, IDC_GENERATOR_BUTTON);
    m_pForm->Bind(
        wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnManual(); }, IDC_MANUAL_RADIO);
    m_pForm->Bind(
        wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnSamplingAuto(); }, IDC_AUTO_RADIO);
    m_pForm->Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnOsc(); }, IDC_OSC_CHECK);
    m_pForm->Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSetTrigger(); }, IDC_SET_TRIGGER_BUTTON);
    m_pForm->Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnImport(); }, IDC_IMPORT_BUTTON);
    m_pForm->Bind(
        wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnRemoteFileNumber(); }, IDC_FILE_COMBO);
    m_pForm->Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnPreferenceDuration(); }, IDC_PREFERENCE_BUTTON);
    // The caption texts under the two big buttons act as the buttons.
    for (const auto& [id, handler] :
         {std::pair<int, void (CFormTest::*)()>{IDC_SCOPE_CAPTION, &CFormTest::OnScopeOnOffText},
          {IDC_GENERATOR_CAPTION, &CFormTest::OnGeneratorOnOffText}}) {
        if (wxWindow* caption = m_pForm->FindWindow(id)) {
            caption->Bind(wxEVT_LEFT_UP, [this, handler = handler](wxMouseEvent&) { (this->*handler)(); });
        }
    }
}

bool CFormTest::OnClose(bool) {
    // The window belongs to the main frame, which goes with it.
    return true;
}

void CFormTest::OnChangeFilename() {
    wxWindow* frame = GetFrame();
    wxDocument* doc = wxView::GetDocument();
    if (!frame || !doc) return;
    const wxString file = doc->GetFilename();
    const wxString name = file.empty() ? wxString("Untitled") : wxFileNameFromPath(file);
    frame->SetLabel(name + " - Vantiro version 6.0");
}

CVantiroDoc* CFormTest::GetDocument() const { return wxDynamicCast(wxView::GetDocument(), CVantiroDoc); }

void CFormTest::OnDraw(wxDC* dc) {
    if (m_pBackBuffer) m_pBackBuffer->CopyTo(*dc);
}

void CFormTest::Repaint() {
    if (!m_pBackBuffer) return;
    // The installation left a backup of the sensor-set files: read the system file again first.
    if (Program().interaction.reloadSystemFilePending) {
        Program().interaction.reloadSystemFilePending = 0;
        LoadSystemFile(Program(), m_SensorFiles, m_nSensorSet);
    }
    m_pBackBuffer->Clear(Program().display.scopeColors[kColorBackground]);
    DrawScopeIntoBackBuffer();
    if (m_pForm) m_pForm->Refresh(false);
}

void CFormTest::OnSize() {
    if (!m_bSetUpDone || m_bDestroyed) return;
    if (IsCtrlPanelShown()) ShowCtrlPanel(m_Buttons.showCtrlPanel != 0);
    SetUpGeometry();
    Repaint();
}

void CFormTest::OnMove() {
    if (IsCtrlPanelShown()) ShowCtrlPanel(m_Buttons.showCtrlPanel != 0);
}

void CFormTest::Sleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

void CFormTest::OnDestroy() {
    if (m_bDestroyed) return;
    m_bDestroyed = true;
    DestroyDataViewer();
    ReleaseViewWindows(m_Windows, ToolParentWindow());
    // The panel and the animated faces go before the windows they draw on.
    if (GetCtrlPanel().View() == this) {
        GetCtrlPanel().DestroyPanel();
        GetCtrlPanel().SetView(nullptr);
    }
    m_pScopeAnimation.reset();
    m_pGeneratorAnimation.reset();
    // A worker waiting for the UI thread must not hold up the joins below.
    platform::ShutDownWxServices();
    if (m_pLoggerWiring) m_pLoggerWiring->Abandon();
    if (Program().acquisition.usbInput == 0) {
        SaveDocumentToPath(Program().acquisition.loggerVariant == 5 ? "zt_autosave.vq6" : "zt_autosave.vq3");
        if (m_TemporarySensorFlag) {
            ResetChannelCalibration(m_TemporarySensorCode);
            m_TemporarySensorFlag = 0;
            m_TemporarySensorCode = 0;
        }
        m_Timers.KillAll();
        RestoreMixerAtExit();
        if (Program().serialBox.serialBoxFound)
            RestoreSerialBoxLines();
        else
            CloseSerialBoxPort(m_SerialBoxPortHandle);
        return;
    }
    m_Link.ShutDown(*this, Program().acquisition.loggerVariant, Program().acquisition.loggerOscMode);
    // The reader has stopped, so no new replay starts; a running one has given up its waits.
    if (m_pLoggerWiring) m_pLoggerWiring->Replay().Join();
    m_Timers.KillAll();
    // Set-up saved the mixer and switched the [AdvCtl] switch off in every input, so a logger user's
    // mixer is put back too.
    RestoreMixerAtExit();
}

void CFormTest::RestoreMixerAtExit() {
    RestoreMixerSourceSelection(m_MixerStartupCopy);
    RestoreMixerMutes(m_MixerStartupCopy);
    RestoreMixerVolumes(m_MixerStartupCopy);
    ApplyAdvancedMixerControls(Program(), m_MixerSwitchState, 1);
}
