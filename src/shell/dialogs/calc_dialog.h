// The "Function Calculator" dialog: calculator buttons build an equation over CH1 to CH3, and each
// Apply evaluates it into CH5 or CH6.
#pragma once

#include <array>
#include <string>
#include <wx/dialog.h>

#include "analysis/calc_evaluator.h"

class CVantiroDoc;
class wxButton;
class wxChoice;
class wxTextCtrl;

class CDlgCalcData : public wxDialog {
public:
    enum {
        IDD = 289,
        IDC_TARGET_COMBO = 1176,
        IDC_EQUATION = 1101,
        IDC_EQUATION_CH4 = 1180,
        IDC_EQUATION_CH5 = 1181,
        IDC_EQUATION_CH6 = 1182,
        IDC_CH1 = 1277,
        IDC_CH2 = 1278,
        IDC_CH3 = 1279,
        IDC_DIFFERENTIATION = 1280,  // 1280 to 1295: the function buttons
        IDC_ARCTANGENT = 1295,
        IDC_BACKSPACE = 1296,
        IDC_CE = 1099,
        IDC_C = 1100,
        IDC_EQUALS = 1117,
        IDC_POINT = 1118,
        IDC_PLUS = 1119,
        IDC_MINUS = 1115,
        IDC_TIMES = 1111,
        IDC_DIVIDE = 1107,
        IDC_OPEN = 1102,
        IDC_CLOSE = 1103,
    };
    // The digit buttons "0" to "9".
    static constexpr std::array<int, 10> kDigitIds{1116, 1112, 1113, 1114, 1108, 1109, 1110, 1104, 1105, 1106};

    CDlgCalcData(CVantiroDoc* doc, wxWindow* parent);

    // What the command fills before running it and reads after IDOK.
    int m_viewSource = 8;                       // 8, or the one logged channel (1 to 3) chosen for the A and B view
    int m_channelCount = 0;                     // channel buffers in use
    int m_applied = 0;                          // an Apply has stored a result since the dialog opened
    CalcEvaluator m_calc;                       // ranges, scalings, result flags and the evaluation over the buffers
    std::string m_equation;                     // the equation edit
    std::array<std::string, 3> m_equationCH{};  // the stored equations of CH4, CH5, CH6

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // The buttons' actions, also for tests.
    void OnChannelButton(int channel);
    void InsertToken(const std::string& word);
    void OnKeyButton(const std::string& text);
    void OnBackspace();
    void OnClear();
    // "Apply" and "=": the syntax check, then the evaluation; the dialog stays open.
    void OnOK();
    // "Exit and View Processed Data", Escape and the close box: IDOK after a successful Apply.
    void OnCancel();

    wxTextCtrl* EquationEdit() const { return m_pEquation; }
    wxChoice* TargetCombo() const { return m_pTarget; }
    wxButton* ChannelButton(int channel) const;

private:
    void OnInitDialog();
    void OnSelchangeTarget();
    // The combo's item as a target: CH4 is never offered in the delivered build variant.
    int TargetOfComboIndex(int index) const;
    // Replaces the edit's selection by text and leaves the caret `back` characters before its end.
    void ReplaceSelection(const std::string& text, int back);
    std::array<bool, 3> OfferedChannels() const;

    CVantiroDoc* m_pDoc;
    wxChoice* m_pTarget = nullptr;
    wxTextCtrl* m_pEquation = nullptr;
    std::array<wxTextCtrl*, 3> m_pEquationCH{};
};
