// The control column at the left of the form: generator, scope and channel controls with their ids.
#pragma once

#include <wx/panel.h>
#include <wx/scrolwin.h>

class wxButton;
class wxCheckBox;
class wxComboBox;
class wxRadioButton;
class wxScrollBar;
class wxSlider;
class wxSpinButton;
class wxStaticText;
class wxTextCtrl;

// Control ids of the form; the commands and notifications of other parts of the program use them.
enum FormControlId {
    IDC_GENERATOR_GROUP = 1011,
    IDC_AMPLITUDE_SCROLL = 1013,
    IDC_GENERATOR_CHANNEL_COMBO = 1016,
    IDC_FREQUENCY_SCROLL = 1018,
    IDC_CHANNEL_COMBO = 1021,
    IDC_TIME_UNIT_CAPTION = 1023,
    IDC_TIME_PRESET_COMBO = 1022,
    IDC_AMP_PRESET_COMBO = 1024,
    IDC_UNIT_CAPTION = 1025,
    IDC_WAVEFORM_COMBO = 1028,
    IDC_POSITION_SCROLL = 1032,
    IDC_SCOPE_BUTTON = 1034,
    IDC_GENERATOR_BUTTON = 1035,
    IDC_GENERATOR_RADIO1 = 1079,
    IDC_GENERATOR_RADIO2 = 1080,
    IDC_CHANNEL_RADIO1 = 1081,
    IDC_CHANNEL_RADIO2 = 1082,
    IDC_CHANNEL_RADIO3 = 1083,
    IDC_FREQUENCY_EDIT = 1091,
    IDC_TIME_PER_DIV_EDIT = 1092,
    IDC_TIME_SPIN = 1093,
    IDC_AMP_PER_DIV_EDIT = 1094,
    IDC_AMP_SPIN = 1095,
    IDC_PLACEHOLDER = 1096,
    IDC_GENERATOR_INDICATOR1 = 1097,
    IDC_GENERATOR_INDICATOR2 = 1098,
    IDC_AMPLITUDE_TEXT = 1101,
    IDC_PREFERENCE_BUTTON = 1061,
    IDC_MANUAL_SCOPE_CHECK = 1105,
    IDC_FREQUENCY_LIMIT_TEXT = 1121,
    IDC_AUTO_RADIO = 1132,
    IDC_GENERATOR_CAPTION = 1144,
    IDC_SCOPE_CAPTION = 1145,
    IDC_MANUAL_RADIO = 1133,
    IDC_POSITION_SLIDER = 1173,
    IDC_FILE_COMBO = 1176,
    IDC_IMPORT_BUTTON = 1223,
    IDC_FILE_NUMBER_TEXT = 1258,
    IDC_FILE_NUMBER_GROUP = 1259,
    IDC_OSC_CHECK = 1261,
    IDC_DIGITAL_TEXT = 1271,
    IDC_CHANNEL_RADIO4 = 1272,
    IDC_CHANNEL_RADIO5 = 1273,
    IDC_SET_TRIGGER_BUTTON = 1274,
    IDC_CHANNEL_RADIO6 = 1301,
};

// The scroll code (0 to 7, 8 for any other) of a wx scroll event type.
int ScrollCodeOf(wxEventType type);

// A scroll bar that runs over [minimum, maximum] like the form's scroll bars always did.
struct ScrollRange {
    int minimum = 0;
    int maximum = 100;
};

// The column scrolls up and down when the window is too low for all of it.
class FormControls : public wxScrolled<wxPanel> {
public:
    explicit FormControls(wxWindow* parent);

    // The column's width: the placeholder control marks it.
    int ColumnWidth() const;

    // Lays the column out again, its scrolled height with it: after a control is shown or hidden or a
    // text changes its width.
    bool Layout() override;
    // A caption whose new text may be wider than the old: its row makes room for it.
    void SetCaption(int id, const wxString& text);
    // A read-only box made wide enough to show its widest item whole.
    void ShowComboItemsWhole(int id);

    wxTextCtrl* Edit(int id) const;
    wxComboBox* Combo(int id) const;
    wxRadioButton* Radio(int id) const;
    wxCheckBox* Check(int id) const;
    wxButton* Button(int id) const;
    wxSpinButton* Spin(int id) const;
    wxSlider* Slider(int id) const;
    wxStaticText* Text(int id) const;

    // Scroll bars 1013, 1018 and 1032 with their program ranges.
    void SetProgramScrollRange(int id, int minimum, int maximum);
    void SetProgramScrollPos(int id, int position);
    int ProgramScrollPos(int id) const;
    ScrollRange ProgramScrollRange(int id) const;
    // The position the program last gave the bar: GTK moves a bar before it reports a line or page
    // step, and the step counts from where the bar was.
    int LastProgramScrollPos(int id) const;
    void EnableProgramScroll(int id, bool enable);
    bool ProgramScrollEnabled(int id) const;

    // Spins 1093 and 1095 step a table index whose step 0 is the coarsest: the up arrow goes to the
    // coarser step, so the spin's own value runs the other way.
    void SetSpinStep(int id, int step);
    int SpinStepOfValue(int id, int value) const;

private:
    // A wheel turn over a control without the focus scrolls the column and changes no value: a turn
    // meant to scroll must not move whatever spin, box or bar comes under the pointer.
    void TakeTheWheelFrom(wxWindow* parent);
    void FitComboToItems(int id);
    void OnControlWheel(wxMouseEvent& event);
    wxScrollBar* ScrollBarOf(int id) const;
    int m_wheelRest = 0;  // wheel rotation short of a notch
    ScrollRange m_ranges[3];
    int m_positions[3] = {0, 0, 0};
    bool m_bLayingOut = false;
};
