/*
 * Builds the side panel's window from artwork on disk and turns its clicks into calls on the
 * attached view or changes to the program's zoom flags. CCtrlPanel keeps the view pointer, the
 * tick count and the animation flag; CtrlPanelWindow owns the controls and the timer and hands
 * clicks and ticks back to it. The view should be set before CreatePanel, because the on and off
 * steps that match the animation to the capture return at once without one. Either side can end
 * the window, and both clear the panel's pointer to it.
 */
#include "shell/view/ctrl_panel.h"

#include <algorithm>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "display/panel_readouts.h"
#include "platform/message_box.h"
#include "platform/wav_player.h"
#include "platform/wx_services.h"
#include "sensors/install_folder.h"
#include "shell/view/button_animation.h"
#include "shell/view/form_test.h"
#include "state/buffer_cycle_state.h"
#include "state/interaction_state.h"
#include "shell/app/program.h"

namespace {

std::filesystem::path ArtworkPath(const std::string& name) {
    return std::filesystem::path(InstallFolderPath(Program())) / name;
}

// A missing or undecodable file gives a null bitmap, which callers test with IsOk. wxImage cannot
// load a PNG until its handler is registered, so that is done on first need; wxImage then owns the
// handler.
wxBitmap LoadArtwork(const std::string& name) {
    std::error_code error;
    const auto path = ArtworkPath(name);
    if (!std::filesystem::is_regular_file(path, error)) return wxNullBitmap;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    if (!image.LoadFile(platform::PathToWx(path.string()), wxBITMAP_TYPE_PNG)) return wxNullBitmap;
    return wxBitmap(image);
}

// One row of the button table. x and y place the button in both of its forms, but w and h size
// only the captioned fallback, since a bitmap button takes the size of its picture.
struct ButtonPlace {
    int id;
    const char* caption;
    const char* bitmap;  // panel_<bitmap>U/D/F.png; nullptr for the Scope button
    bool focusFace;
    int x, y, w, h;  // dialog units
};

// In the order the bitmaps are loaded.
constexpr ButtonPlace kButtons[] = {
    {CCtrlPanel::IDC_ON, "ON", "ON", true, 0, 131, 18, 17},
    {CCtrlPanel::IDC_GENERATOR, "Generator", "GEN", false, 52, 236, 39, 29},
    {CCtrlPanel::IDC_PLAYBACK, "PLAYBACK", "PLAYBACK", false, 52, 281, 39, 29},
    {CCtrlPanel::IDC_PERIOD, "PERIOD", "PERIOD", false, 1, 281, 39, 29},
    {CCtrlPanel::IDC_ALARM, "ALARM", "ALARM", false, 1, 330, 39, 29},
    {CCtrlPanel::IDC_INY, "INY", "INY", true, 77, 110, 18, 17},
    {CCtrlPanel::IDC_IN, "IN", "IN", true, 77, 132, 18, 17},
    {CCtrlPanel::IDC_OUT, "OUT", "OUT", true, 77, 156, 18, 17},
    {CCtrlPanel::IDC_POS, "POS", "POS", true, 77, 178, 18, 17},
    {CCtrlPanel::IDC_DURATION, "Duration", "DURATION", false, 52, 330, 39, 29},
    {CCtrlPanel::IDC_ANALOG, "ANALOG", "ANALOG", false, 1, 236, 39, 29},
    {CCtrlPanel::IDC_OFF, "OFF", "OFF", true, 0, 154, 19, 17},
    {CCtrlPanel::IDC_CLEAR, "CLEAR", "CLEAR", true, 0, 177, 29, 17},
};
constexpr int kDialogUnit = 2;  // pixels per dialog unit

// Uses the fixed factor instead of the font's real dialog units: the ON button's 0, 131, 18, 17
// becomes 0, 262, 36, 34.
wxRect Pixels(int x, int y, int w, int h) {
    return {x * kDialogUnit, y * kDialogUnit, w * kDialogUnit, h * kDialogUnit};
}

}  // namespace

// The panel's window: template 130's controls, timer 200 and the animation over the Scope button.
class CtrlPanelWindow : public wxDialog {
public:
    // Only builds and binds. Whatever calls back into the panel waits for Initialise, because the
    // panel's m_pWindow is not set until this constructor has returned. The size here, 190 by 1040
    // pixels, lasts until PlaceBesideView sets the real one.
    CtrlPanelWindow(wxWindow* owner, CCtrlPanel& panel)
        : wxDialog(owner, wxID_ANY, wxString(), wxDefaultPosition, wxSize(95 * kDialogUnit, 520 * kDialogUnit),
                   wxBORDER_SIMPLE | wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR),
          m_panel(panel), m_timer(this, CCtrlPanel::kTimerId) {
        m_pPicture = new wxStaticBitmap(this, CCtrlPanel::IDC_PICTURE, wxNullBitmap, wxPoint(0, 0), GetClientSize());
        m_pScope = new wxButton(this, CCtrlPanel::IDC_SCOPE, "Scope", Pixels(23, 135, 29, 31).GetPosition(),
                                Pixels(23, 135, 29, 31).GetSize());
        m_pScope->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_panel.OnButton(CCtrlPanel::IDC_SCOPE); });
        static constexpr int kReadouts[3] = {CCtrlPanel::IDC_READOUT1, CCtrlPanel::IDC_READOUT2,
                                             CCtrlPanel::IDC_READOUT3};
        static constexpr int kReadoutY[3] = {13, 50, 77};
        wxFont font(wxFontInfo(wxSize(0, 16)).FaceName("Liberation Sans").Weight(wxFONTWEIGHT_SEMIBOLD));
        for (size_t c = 0; c < 3; ++c) {
            const wxRect r = Pixels(4, kReadoutY[c], 85, 18);
            m_pReadout[c] = new wxTextCtrl(this, kReadouts[c], "", r.GetPosition(), r.GetSize(),
                                           wxTE_READONLY | wxTE_CENTRE | wxBORDER_NONE);
            m_pReadout[c]->SetBackgroundColour(*wxBLACK);
            m_pReadout[c]->SetFont(font);
        }
        Bind(
            wxEVT_TIMER, [this](wxTimerEvent&) { m_panel.OnTimerTick(); }, CCtrlPanel::kTimerId);
    }

    ~CtrlPanelWindow() override {
        m_timer.Stop();
        // Gone with its owner: the panel object no longer has a window.
        if (m_panel.m_pWindow == this) m_panel.m_pWindow = nullptr;
    }

    void StopTimer() { m_timer.Stop(); }

    // OnInitDialog's steps: the timer, the button faces, the animation in line with the capture, the read-outs.
    void Initialise() {
        m_timer.Start(CCtrlPanel::kTimerMs);
        LoadButtonBitmaps();
        CFormTest* view = m_panel.View();
        // OnOn and OnOff call the view's switch only when the capture is in the opposite state.
        // Choosing by the present state therefore sets the animation without starting or stopping
        // a capture.
        if (view && view->CaptureRunning())
            m_panel.OnOn();
        else
            m_panel.OnOff();
        m_panel.UpdateReadouts();
    }

    void LoadButtonBitmaps() {
        for (const ButtonPlace& place : kButtons) {
            const wxRect r = Pixels(place.x, place.y, place.w, place.h);
            const std::string base = std::string("panel_") + place.bitmap;
            const wxBitmap up = LoadArtwork(base + "U.png");
            const wxBitmap down = LoadArtwork(base + "D.png");
            const wxBitmap focused = place.focusFace ? LoadArtwork(base + "F.png") : wxNullBitmap;
            wxAnyButton* button = nullptr;
            // A partial set counts as a failure: buttons with a focus face need the U, D and F
            // pictures, the others U and D.
            if (up.IsOk() && down.IsOk() && (!place.focusFace || focused.IsOk())) {
                auto* bitmapButton =
                    new wxBitmapButton(this, place.id, up, r.GetPosition(), wxDefaultSize, wxBORDER_NONE);
                bitmapButton->SetBitmapPressed(down);
                if (focused.IsOk()) bitmapButton->SetBitmapFocus(focused);
                bitmapButton->SetSize(up.GetSize());
                button = bitmapButton;
            } else {
                // Once for this button; it still works, with its caption.
                platform::MessageBox(kFailedToLoadBitmaps, "", platform::MB_OK);
                button = new wxButton(this, place.id, place.caption, r.GetPosition(), r.GetSize());
            }
            const int id = place.id;
            // PERIOD and ANALOG take no click.
            if (id != CCtrlPanel::IDC_PERIOD && id != CCtrlPanel::IDC_ANALOG)
                button->Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) { m_panel.OnButton(id); });
        }
    }

    void LoadBackground(const wxSize& size) {
        // Unscaled, so its wells stay behind the read-outs; a larger panel shows the dialog's face around it.
        const wxBitmap background = LoadArtwork("panel307.png");
        if (background.IsOk()) m_pPicture->SetBitmap(background);
        const wxSize picture = background.IsOk() ? background.GetSize() : size;
        // Each side takes the smaller of picture and panel, so a picture of 190 by 900 in a panel
        // of 200 by 800 would get 190 by 800.
        m_pPicture->SetSize(wxRect(wxPoint(0, 0), wxSize(std::min(picture.GetWidth(), size.GetWidth()),
                                                         std::min(picture.GetHeight(), size.GetHeight()))));
        // The picture is a sibling of the buttons and read-outs, so it has to be at the bottom of
        // the stacking order or it could cover them.
        m_pPicture->Lower();
    }

    void ShowReadouts(const std::array<PanelReadout, 3>& readouts) {
        for (size_t c = 0; c < 3; ++c) {
            const ColorRef colour = readouts[c].colour;
            // Red is in the lowest byte and blue in the third, so 0x0000FF is red and 0xFF0000 is
            // blue.
            m_pReadout[c]->SetForegroundColour(wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
            // ChangeValue, unlike SetValue, sends no text event, so the regular refresh does not
            // look like an edit.
            m_pReadout[c]->ChangeValue(readouts[c].text);
        }
    }

    // Channels count from 1. The index is not checked, so the caller must pass 1 to 3.
    wxTextCtrl* Readout(int channel) const { return m_pReadout[static_cast<size_t>(channel - 1)]; }
    wxButton* ScopeButton() const { return m_pScope; }
    bool TimerRunning() const { return m_timer.IsRunning(); }
    // Points at the Scope button. As a member it is destroyed before the base class deletes the
    // child controls, so its timer cannot tick on a deleted button.
    std::unique_ptr<ButtonAnimation> m_pAnimation;

private:
    CCtrlPanel& m_panel;
    wxTimer m_timer;
    wxStaticBitmap* m_pPicture = nullptr;
    wxButton* m_pScope = nullptr;
    std::array<wxTextCtrl*, 3> m_pReadout{};
};

CCtrlPanel& GetCtrlPanel() {
    static CCtrlPanel* panel = new CCtrlPanel;  // kept for the program's life
    return *panel;
}

bool IsCtrlPanelShown() { return GetCtrlPanel().Created(); }

CCtrlPanel::~CCtrlPanel() { DestroyPanel(); }

wxWindow* CCtrlPanel::Window() const { return m_pWindow; }

// Null without a window, and also until EnsureAnimation has run for the present one.
ButtonAnimation* CCtrlPanel::Animation() const { return m_pWindow ? m_pWindow->m_pAnimation.get() : nullptr; }

// While a window exists a further call does nothing, even with another owner. The pointer is
// stored before Initialise runs, because the steps in there find the window through it.
void CCtrlPanel::CreatePanel(wxWindow* owner) {
    if (m_pWindow) return;
    m_pWindow = new CtrlPanelWindow(owner, *this);
    for (size_t c = 0; c < 3; ++c) m_Values[c] = Program().bufferCycle.channelReading[c];
    m_pWindow->Initialise();
}

// The pointer is cleared first, so that calls arriving during the teardown find no window. Destroy
// may delete a top-level window only later, in idle time; the timer and the animation are stopped
// by hand so that neither ticks in between.
void CCtrlPanel::DestroyPanel() {
    if (!m_pWindow) return;
    CtrlPanelWindow* window = m_pWindow;
    m_pWindow = nullptr;
    window->StopTimer();
    window->m_pAnimation.reset();
    window->Destroy();
}

// A view at 10, 20 of 800 by 600 with a placeholder 190 wide gives 10, 20, 190, 600; the
// placeholder's position and height play no part.
wxRect CCtrlPanel::PanelRect(const wxRect& viewRect, const wxRect& placeholderRect) {
    return {viewRect.GetLeft(), viewRect.GetTop(), placeholderRect.GetWidth(), viewRect.GetHeight()};
}

void CCtrlPanel::PlaceBesideView(const wxRect& viewRect, const wxRect& placeholderRect) {
    if (!m_pWindow) return;
    const wxRect rect = PanelRect(viewRect, placeholderRect);
    // Reads the picture from disk again at each placement, since the part that shows depends on
    // the new size.
    m_pWindow->LoadBackground(rect.GetSize());
    m_pWindow->SetSize(rect);
    m_pWindow->Show();
    m_pWindow->Raise();
}

// m_Values follows the readings even without a window. The text on screen does not come from it:
// PanelReadouts works from the program state directly.
void CCtrlPanel::UpdateReadouts() {
    for (size_t c = 0; c < 3; ++c) m_Values[c] = Program().bufferCycle.channelReading[c];
    if (m_pWindow) m_pWindow->ShowReadouts(PanelReadouts(Program()));
}

void CCtrlPanel::OnTimerTick() {
    ++m_TickCount;
    UpdateReadouts();
    // Five ticks of 200 ms make a second, so the owner gets the keyboard focus back within about a
    // second of a click on the panel. The count starts again even when the panel is hidden.
    if (m_TickCount >= 5) {
        m_TickCount = 0;
        // A hidden panel leaves the focus where it is.
        if (m_pWindow && m_pWindow->IsShown())
            if (wxWindow* owner = m_pWindow->GetParent()) owner->SetFocus();
    }
}

void CCtrlPanel::EnsureAnimation() {
    if (!m_pWindow || m_pWindow->m_pAnimation) return;
    m_pWindow->m_pAnimation = std::make_unique<ButtonAnimation>(m_pWindow->ScopeButton(), ArtworkPath("clip308.gif"));
    // The flag outlives the window, so a new animation can find it still at 1 and then starts at
    // rest. That is provisional: each caller goes on to StartLooping or StopAtFirstFrame, which
    // settles both the flag and the picture.
    if (m_AnimationRunning == 1) {
        m_pWindow->m_pAnimation->Stop();
        m_AnimationRunning = 0;
    } else {
        m_AnimationRunning = 1;
        m_pWindow->m_pAnimation->Play();
    }
}

// Sets the flag even when there is no animation to play, so it records the wanted state rather
// than a running timer.
void CCtrlPanel::StartLooping() {
    if (ButtonAnimation* animation = Animation()) animation->Play();
    m_AnimationRunning = 1;
}

void CCtrlPanel::StopAtFirstFrame() {
    if (ButtonAnimation* animation = Animation()) animation->Stop();
    m_AnimationRunning = 0;
    // GetCapture is static: this releases whichever of the program's windows holds the mouse, not
    // just one on this panel.
    if (wxWindow* captured = wxWindow::GetCapture()) captured->ReleaseMouse();
}

void CCtrlPanel::PlayClick() {
    // Counts the request before playing, so the number rises even when nothing is heard.
    ++m_ClicksPlayed;
    // A missing file or no sound card is silent.
    platform::ProgramSoundPlayer().Play(ArtworkPath("clicks.wav").string());
}

void CCtrlPanel::OnOn() {
    if (!m_pView) return;
    EnsureAnimation();
    StartLooping();
    // OnOff makes the same call to stop, so this check keeps a second click on ON from switching a
    // running capture off.
    if (!m_pView->CaptureRunning()) m_pView->OnScopeOnOff();
}

void CCtrlPanel::OnOff() {
    if (!m_pView) return;
    EnsureAnimation();
    StopAtFirstFrame();
    if (m_pView->CaptureRunning()) m_pView->OnScopeOnOff();
}

void CCtrlPanel::OnScope() {
    EnsureAnimation();
    // The state is read before OnScopeOnOff runs, so the animation shows what the click asks for:
    // looping when the capture was stopped, at rest when it was running.
    if (!m_pView || !m_pView->CaptureRunning())
        StartLooping();
    else
        StopAtFirstFrame();
    if (m_pView) m_pView->OnScopeOnOff();
}

void CCtrlPanel::OnButton(int id) {
    switch (id) {
        case IDC_ON: OnOn(); return;
        case IDC_OFF: OnOff(); return;
        case IDC_SCOPE: OnScope(); return;
        case IDC_CLEAR:
            if (m_pView) m_pView->OnClearAllData();
            return;
        case IDC_IN:
            PlayClick();
            // At most one zoom flag is set by these buttons: IN and OUT each clear the other's,
            // and POS clears both. Clicking the chosen tool again leaves it chosen, and POS needs
            // no view.
            if (m_pView && !Program().interaction.mouseState.zoomInTool) {
                Program().interaction.mouseState.zoomInTool = 1;
                Program().interaction.mouseState.zoomOutTool = 0;
            }
            return;
        case IDC_OUT:
            PlayClick();
            if (m_pView && !Program().interaction.mouseState.zoomOutTool) {
                Program().interaction.mouseState.zoomOutTool = 1;
                Program().interaction.mouseState.zoomInTool = 0;
            }
            return;
        case IDC_POS:
            PlayClick();
            Program().interaction.mouseState.zoomInTool = 0;
            Program().interaction.mouseState.zoomOutTool = 0;
            return;
        case IDC_INY:
            PlayClick();
            if (m_pView) m_pView->OnBestYScale();
            return;
        case IDC_DURATION:
            PlayClick();
            if (m_pView) m_pView->OnPreferenceDuration();
            return;
        case IDC_GENERATOR:
            if (m_pView) m_pView->RunGeneratorSetup();
            return;
        case IDC_PLAYBACK:
            PlayClick();
            if (m_pView) m_pView->OnPlayback();
            return;
        case IDC_ALARM:
            if (m_pView) m_pView->OnAlarmSettings();
            return;
        default: return;
    }
}
