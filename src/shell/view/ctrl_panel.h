// The control panel: a borderless side panel of bitmap buttons over the form's control column, with
// the read-outs of channels 1 to 3. The object lives as long as the program; its window only between
// CreatePanel and DestroyPanel. As delivered (g_ShowCtrlPanel 0) it is created hidden and the first
// placement destroys it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <wx/gdicmn.h>

class CFormTest;
class CtrlPanelWindow;
class ButtonAnimation;
class wxWindow;

class CCtrlPanel {
public:
    enum ButtonId {
        IDC_PICTURE = 1347,
        IDC_SCOPE = 1346,
        IDC_ON = 1022,
        IDC_OFF = 1023,
        IDC_CLEAR = 1099,
        IDC_IN = 1013,
        IDC_OUT = 1014,
        IDC_POS = 1017,
        IDC_INY = 1016,
        IDC_DURATION = 1015,
        IDC_GENERATOR = 1037,
        IDC_PLAYBACK = 1007,
        IDC_ALARM = 1009,
        IDC_PERIOD = 1008,
        IDC_ANALOG = 1270,
        IDC_READOUT1 = 1351,
        IDC_READOUT2 = 1352,
        IDC_READOUT3 = 1353,
    };
    static constexpr int kTimerId = 200;
    static constexpr int kTimerMs = 200;

    CCtrlPanel() = default;
    ~CCtrlPanel();

    void SetView(CFormTest* view) { m_pView = view; }
    CFormTest* View() const { return m_pView; }
    // The window, hidden; nothing when it exists.
    void CreatePanel(wxWindow* owner);
    void DestroyPanel();
    bool Created() const { return m_pWindow != nullptr; }
    // Over the view's client rectangle, as wide as the placeholder; shown and active.
    void PlaceBesideView(const wxRect& viewRect, const wxRect& placeholderRect);
    static wxRect PanelRect(const wxRect& viewRect, const wxRect& placeholderRect);
    void UpdateReadouts();
    // The button's action, as a click on it runs it.
    void OnButton(int id);
    // One tick of timer 200.
    void OnTimerTick();
    // The panel's window while it exists.
    wxWindow* Window() const;
    ButtonAnimation* Animation() const;
    bool AnimationRunning() const { return m_AnimationRunning != 0; }
    std::array<double, 3> m_Values{};
    int m_TickCount = 0;
    // Sounds played by the click of IN, OUT, POS, INY, Duration and PLAYBACK ("clicks.wav"); tests count them.
    int m_ClicksPlayed = 0;

private:
    friend class CtrlPanelWindow;
    void EnsureAnimation();
    void StartLooping();
    void StopAtFirstFrame();
    void PlayClick();
    void OnOn();
    void OnOff();
    void OnScope();
    void WindowGone();

    CFormTest* m_pView = nullptr;
    CtrlPanelWindow* m_pWindow = nullptr;
    int m_AnimationRunning = 0;
};

// The one panel of the program.
CCtrlPanel& GetCtrlPanel();
// The panel's window exists (visible or not).
bool IsCtrlPanelShown();
inline constexpr const char* kFailedToLoadBitmaps = "Failed to load Bitmaps for buttons";
