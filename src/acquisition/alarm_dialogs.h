// The "Alarm Settings" dialog and the alarm's sound-sequence dialog.
#pragma once

#include <array>
#include <string>
#include <vector>
#include <wx/dialog.h>

struct ProgramState;

class wxButton;
class wxCheckBox;
class wxListBox;
class wxStaticText;
class wxTextCtrl;
namespace platform {
class WavPlayer;
}

// Template 164: the upper and lower alarm on channel 1.
class CSetalarm : public wxDialog {
public:
    enum {
        IDD = 164,
        IDC_HIGH_ENABLE = 1030,
        IDC_HIGH_THRESHOLD = 1026,
        IDC_HIGH_UNIT = 1102,
        IDC_HIGH_SOUNDS = 1046,
        IDC_HIGH_REPEAT = 1042,
        IDC_HIGH_DISPLAY_LABEL = 1058,
        IDC_HIGH_DISPLAY = 1032,
        IDC_LOW_ENABLE = 1031,
        IDC_LOW_THRESHOLD = 1028,
        IDC_LOW_UNIT = 1107,
        IDC_LOW_SOUNDS = 1047,
        IDC_LOW_REPEAT = 1043,
        IDC_LOW_DISPLAY_LABEL = 1059,
        IDC_LOW_DISPLAY = 1033,
    };
    static constexpr size_t kLongestDisplayText = 66;

    CSetalarm(wxWindow* parent, ProgramState& state);

    // Exchanged with the controls; texts in Windows-1252 bytes.
    std::string m_strUnit;
    int m_nHighEnabled = 0, m_nLowEnabled = 0;
    double m_dHighThreshold = 0, m_dLowThreshold = 0;
    int m_nHighRepeat = 0, m_nLowRepeat = 0;
    std::string m_strHighDisplay, m_strLowDisplay;

    int ShowModal() override;
    bool OnInitDialog();
    // Takes the values; a threshold that is not a number or a display text over 66 characters gets
    // the data exchange's message and the dialog stays open.
    void OnOK(wxCommandEvent& event);

private:
    ProgramState& m_State;
    void EnableGroup(bool upper, bool enable);
    void OnSounds(bool upper);

    wxCheckBox* m_pHighEnable = nullptr;
    wxCheckBox* m_pLowEnable = nullptr;
    wxCheckBox* m_pHighRepeat = nullptr;
    wxCheckBox* m_pLowRepeat = nullptr;
    wxTextCtrl* m_pHighThreshold = nullptr;
    wxTextCtrl* m_pLowThreshold = nullptr;
    wxTextCtrl* m_pHighDisplay = nullptr;
    wxTextCtrl* m_pLowDisplay = nullptr;
};

// Template 191: the sequence of sounds of one alarm, kept in "alarm1.sqs" (upper) or "alarm2.sqs".
class Csounds : public wxDialog {
public:
    enum {
        IDD = 191,
        IDC_AVAILABLE = 1043,
        IDC_SEQUENCE = 1044,
        IDC_ADD = 1047,
        IDC_REMOVE = 1045,
        IDC_CLEAR_ALL = 1046,
        IDC_SAVE_SEQUENCE = 1005,
        IDC_LOAD_SEQUENCE = 1004,
        IDC_OTHER_SOUNDS = 1051,
    };

    // which: 1 the upper alarm, 0 the lower one. Sounds are played by the program's player unless
    // another is given.
    Csounds(wxWindow* parent, ProgramState& state, int which, platform::WavPlayer* player = nullptr);

    int m_nWhich;
    int ShowModal() override;
    bool OnInitDialog();
    // "Done": writes the alarm's sequence file; one that cannot be written is reported and the dialog stays open.
    void OnOK(wxCommandEvent& event);

    wxListBox* Available() const { return m_pAvailable; }
    wxListBox* Sequence() const { return m_pSequence; }
    std::vector<std::string> SequenceNames() const;
    // The file of the alarm's sequence.
    const char* SequenceFileName() const { return m_nWhich ? "alarm1.sqs" : "alarm2.sqs"; }

    // The handlers, by control.
    void OnAvailableSelected();
    void OnAvailableDoubleClicked();
    void OnAdd();
    void OnSequenceSelected();
    void OnSequenceDoubleClicked();
    void OnRemove();
    void OnClearAll();
    void OnLoadSequence();
    void OnSaveSequence();
    void OnOtherSounds();

private:
    ProgramState& m_State;
    void AppendToSequence(const std::string& name);
    void PlayName(const std::string& name);

    platform::WavPlayer* m_pPlayer;
    wxListBox* m_pAvailable = nullptr;
    wxListBox* m_pSequence = nullptr;
};

// The data exchange's messages of the program's dialogs.
void ReportNotANumber();
void ReportTooLong(size_t longest);
void ReportIntegerRange(int lowest, int highest);
// Reads a number as the data exchange does: the whole text (blanks around it aside) must be one.
bool ParseDialogNumber(const std::string& text, double& value);
bool ParseDialogInteger(const std::string& text, int& value);
// How the data exchange shows a number: up to 15 significant digits, no trailing zeros.
std::string FormatDialogNumber(double value);
