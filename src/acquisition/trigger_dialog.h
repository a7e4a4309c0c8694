// The "Trigger Control" dialog: the level, slope and source of the logger's oscilloscope trigger.
#pragma once

#include <wx/dialog.h>

class wxCommandEvent;
class wxRadioButton;
class wxSlider;
class wxTextCtrl;

// The view's trigger settings, kept between dialogs.
struct TriggerSettings {
    int level = 50;  // percent of full scale, 0 to 100
    int slope = 1;   // 1 positive (rising), 0 negative (falling)
    int source = 0;  // 0, 1, 2: channel 1, 2, 3
};

class CDialogTrgCtrl : public wxDialog {
public:
    enum {
        IDD = 104,
        IDC_LEVEL_SLIDER = 1051,
        IDC_LEVEL_EDIT = 1055,
        IDC_SOURCE_CHANNEL1 = 1056,
        IDC_SOURCE_CHANNEL2 = 1057,
        IDC_SOURCE_CHANNEL3 = 1058,
        IDC_SLOPE_POSITIVE = 1059,
        IDC_SLOPE_NEGATIVE = 1060,
    };

    explicit CDialogTrgCtrl(wxWindow* parent);

    // Set before the dialog runs and read after it, whatever ended it.
    int m_Level = 50;
    int m_Slope = 1;
    int m_Source = 0;

    // The members into the controls, or (with validation) the controls into the members.
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    // The level must be a whole number from 0 to 100; a refusal says so and keeps the dialog open.
    bool Validate() override;

    wxSlider* Trackbar() const { return m_pTrackbar; }
    wxTextCtrl* LevelEdit() const { return m_pLevel; }

private:
    void OnScroll(wxCommandEvent& event);
    void OnSlope(wxCommandEvent& event);
    void OnSource(wxCommandEvent& event);

    wxSlider* m_pTrackbar = nullptr;
    wxTextCtrl* m_pLevel = nullptr;
    wxRadioButton* m_pSources[3] = {};
    wxRadioButton* m_pPositive = nullptr;
    wxRadioButton* m_pNegative = nullptr;
};

// Runs the dialog on the settings and copies its values back whatever ended it; true with "DONE".
bool EditTriggerSettings(wxWindow* parent, TriggerSettings& settings);
