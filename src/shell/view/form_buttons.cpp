// The SCOPE and GENERO buttons' faces and the generator's two indicators.
#include <wx/button.h>

#include "display/mem_dc.h"
#include "sensors/install_folder.h"
#include "shell/view/button_animation.h"
#include "shell/view/ctrl_panel.h"
#include "shell/view/form_controls.h"
#include "shell/view/form_test.h"
#include "state/control_panel_option.h"
#include "shell/app/program.h"

// Manages the faces of the two buttons, their indicators and the control panel. The view owns one
// animation per button, made on request by StartButtonAnimation. AnimationOf returns null for an
// unknown clip and for an animation not yet made, and the drawing code then repaints the plain
// button. The panel is one shared object that is told its view before its window is created.
ButtonAnimation* CFormTest::AnimationOf(int clip) const {
    if (clip == kScopeAnimationClip) return m_pScopeAnimation.get();
    if (clip == kGeneratorAnimationClip) return m_pGeneratorAnimation.get();
    return nullptr;
}

void CFormTest::StartButtonAnimation(int clip) {
    // Unknown clips must stop here, because the choices below would treat any other number as the
    // generator's.
    if (!m_pControls || (clip != kScopeAnimationClip && clip != kGeneratorAnimationClip)) return;
    std::unique_ptr<ButtonAnimation>& animation =
        clip == kScopeAnimationClip ? m_pScopeAnimation : m_pGeneratorAnimation;
    // The reference names the member itself, so the assignment below fills it; a second call keeps
    // the existing animation.
    if (animation) return;
    auto* button = dynamic_cast<wxAnyButton*>(
        m_pControls->FindWindow(clip == kScopeAnimationClip ? IDC_SCOPE_BUTTON : IDC_GENERATOR_BUTTON));
    // The cast gives null both for a missing window and for one that is not a button.
    if (!button) return;
    // The face rests on its first frame until a switch plays it; a missing clip keeps the word.
    animation = std::make_unique<ButtonAnimation>(button, std::filesystem::path(InstallFolderPath(Program())) /
                                                              ("clip" + std::to_string(clip) + ".gif"));
}

void CFormTest::DrawScopeButtonState() {
    for (int clip : {kScopeAnimationClip, kGeneratorAnimationClip}) {
        if (ButtonAnimation* animation = AnimationOf(clip)) {
            // A clip in play is left to run; only a resting one is told to stop.
            if (!animation->Playing()) animation->Stop();
            continue;
        }
        if (wxWindow* button = m_pControls ? m_pControls->FindWindow(clip == kScopeAnimationClip ? IDC_SCOPE_BUTTON
                                                                                                 : IDC_GENERATOR_BUTTON)
                                           : nullptr)
            button->Refresh();
    }
}

void CFormTest::DrawGeneratorIndicators(bool channel1On, bool channel2On) {
    if (!m_pBackBuffer || !m_pControls || !m_pForm) return;
    // The indicators stand in the control column, left of the back buffer: the fills are clipped away
    // and never reach the window.
    auto fill = [this](int id, bool on, gfx::Colour colour) {
        wxWindow* indicator = m_pControls->FindWindow(id);
        if (!indicator) return;
        // Goes through screen coordinates because the indicator's own position is relative to its
        // parent, which need not be the form.
        const wxRect r(m_pForm->ScreenToClient(indicator->GetScreenPosition()), indicator->GetSize());
        // wxRect's right and bottom edges lie inside the rectangle, hence the + 1: left 10 and
        // width 20 give GetRight() 29, and 30 is passed.
        m_pBackBuffer->Dc().FillSolidRect(gfx::Rect{r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1},
                                          on ? colour : m_FaceColour);
    };
    fill(IDC_GENERATOR_INDICATOR1, channel1On, gfx::Rgb(0, 255, 0));
    fill(IDC_GENERATOR_INDICATOR2, channel2On, gfx::Rgb(255, 0, 0));
}

// --- The control panel ---

bool CFormTest::IsCtrlPanelShown() const { return ::IsCtrlPanelShown(); }

void CFormTest::CreateCtrlPanel() {
    CCtrlPanel& panel = GetCtrlPanel();
    panel.SetView(this);
    panel.CreatePanel(GetFrame());
}

void CFormTest::ShowCtrlPanel(bool wanted) {
    if (!m_pForm || !m_pControls) return;
    CCtrlPanel& panel = GetCtrlPanel();
    if (!wanted) {
        // Hiding destroys the panel's window, so showing it again has to create and place it anew.
        panel.DestroyPanel();
        return;
    }
    panel.SetView(this);
    panel.CreatePanel(GetFrame());
    // Both rectangles are in screen coordinates, so the panel can be placed against them whatever
    // their parents are.
    const wxRect view(m_pForm->ClientToScreen(wxPoint(0, 0)), m_pForm->GetClientSize());
    panel.PlaceBesideView(view, m_pControls->GetScreenRect());
}
