// The Move To dialogs: a channel-1 or channel-2 reading in the X-Y views, and a time or a reading of
// channel 1 to 4 in the time views; each checks the value against the range on screen.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <wx/dialog.h>

#include "display/move_to_point.h"

class wxRadioButton;
class wxStaticText;
class wxTextCtrl;
class wxButton;

// The window range of channel 1..6 as the view computes it for the dialogs.
using WindowRangeOf = std::function<VisibleRange(int channel)>;

class CPosCh1VSCh2 : public wxDialog {
public:
    enum {
        IDD = 292,
        IDC_VALUE_EDIT = 1101,
        IDC_CH1_RADIO = 1296,
        IDC_CH2_RADIO = 1297,
        IDC_UNIT_LABEL = 1298,
        IDC_PROMPT_LABEL = 1299,
        IDC_RANGE_LABEL = 1300,
    };
    // The dialog reads the sensors and views of `state` and leaves the value and channel chosen in it.
    CPosCh1VSCh2(wxWindow* parent, ProgramState& state, WindowRangeOf rangeOf);

    float m_fValue = 0;
    std::string m_strUnit;

    // Shows channel m (0 CH1, 1 CH2): its unit, prompt and the range of its readings on screen.
    void ShowChannel(int m);
    bool TransferDataToWindow() override;
    wxTextCtrl* ValueEdit() const { return m_pValue; }

private:
    void OnOk(wxCommandEvent& event);
    ProgramState& m_state;
    WindowRangeOf m_rangeOf;
    // The shown channel's quantity name (g_QuantityText) and its readings' range on screen
    // (g_VisibleValueRange), minimum and maximum.
    std::string m_quantityText;
    std::array<float, 2> m_visibleValueRange{0, 0};
    wxTextCtrl* m_pValue = nullptr;
    wxRadioButton* m_pCh1 = nullptr;
    wxRadioButton* m_pCh2 = nullptr;
    wxStaticText* m_pUnit = nullptr;
    wxStaticText* m_pPrompt = nullptr;
    wxStaticText* m_pRange = nullptr;
};

class CPosDblClk : public wxDialog {
public:
    enum {
        IDD = 224,
        IDC_DEFAULT_BUTTON = 1003,
        IDC_TIME_RADIO = 1009,
        IDC_READING_RADIO = 1010,
        IDC_CH1_RADIO = 1101,
        IDC_CH2_RADIO = 1102,
        IDC_CH3_RADIO = 1103,
        IDC_CH4_RADIO = 1104,
        IDC_UNIT_LABEL = 1196,
        IDC_RANGE_LABEL = 1197,
        IDC_PROMPT_LABEL = 1201,
        IDC_VALUE_EDIT = 1345,
    };
    CPosDblClk(wxWindow* parent, ProgramState& state, WindowRangeOf rangeOf);

    float m_fValue = 0;
    int m_nMode = 0;     // 0 by time, 1 by reading
    int m_nChannel = 0;  // 0 to 3
    std::string m_strQuantity;
    std::string m_strUnit;
    float m_fRangeMin = 0, m_fRangeMax = 0;

    void EnableChannels();
    void SelectChannel(int k);
    void RefreshMode();
    void ShowPrompt();
    void OnTimeMode();
    void OnReadingMode();
    void OnDefault();
    void OnChannel(int k);
    wxTextCtrl* ValueEdit() const { return m_pValue; }

private:
    void OnOk(wxCommandEvent& event);
    void ShowMembers();
    ProgramState& m_state;
    WindowRangeOf m_rangeOf;
    // The chosen channel's quantity name (g_QuantityText) and its readings' range on screen
    // (g_VisibleValueRange), minimum and maximum.
    std::string m_quantityText;
    std::array<float, 2> m_visibleValueRange{0, 0};
    wxTextCtrl* m_pValue = nullptr;
    wxRadioButton* m_pTime = nullptr;
    wxRadioButton* m_pReading = nullptr;
    wxRadioButton* m_pChannels[4] = {};
    wxStaticText* m_pUnit = nullptr;
    wxStaticText* m_pPrompt = nullptr;
    wxStaticText* m_pRange = nullptr;
};

// The range label of the X-Y dialog: the minimum raised and the maximum cut to `decimals` places.
std::string XYRangeText(double minimum, double maximum, int decimals);
// The value of an edit as a number; false for text that is no number.
bool ParseMoveValue(const std::string& text, float& value);
