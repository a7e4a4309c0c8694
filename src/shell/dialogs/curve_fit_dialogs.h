// The dialogs of the curve fits: the degree ("Curve Fitting") and the known constant C of A exp(BX) + C.
#pragma once

#include <optional>
#include <string>

#include <wx/dialog.h>

class wxRadioButton;
class wxTextCtrl;

// A number typed into a field: nothing for text, NaN, infinity or a value that overflows a double.
std::optional<double> ParseFiniteNumber(const std::string& typed);

// "Curve Fitting" (template 286): the degree 1 to 10; any other value shows "Illegal value!" and the
// dialog stays open.
class CCurveFitting : public wxDialog {
public:
    enum { IDD = 286, IDC_DEGREE_EDIT = 1101 };
    explicit CCurveFitting(wxWindow* parent);
    int m_nDegree = 1;
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    wxTextCtrl* DegreeEdit() const { return m_pDegree; }

private:
    wxTextCtrl* m_pDegree = nullptr;
};

// "Formula: A * exp (B * x ) + C" (template 304): whether C is known ("Yes" 1341, "No" 1340) and C (1342).
class CCurveFittingCoefC : public wxDialog {
public:
    enum { IDD = 304, IDC_NO = 1340, IDC_YES = 1341, IDC_C_EDIT = 1342 };
    explicit CCurveFittingCoefC(wxWindow* parent);
    bool m_bKnown = false;
    double m_dC = 0.0;
    int m_nRadio = 0;  // 0 "No", 1 "Yes"
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    wxRadioButton* YesButton() const { return m_pYes; }
    wxRadioButton* NoButton() const { return m_pNo; }
    wxTextCtrl* CEdit() const { return m_pC; }

private:
    void OnYes();
    void OnNo();
    wxRadioButton* m_pNo = nullptr;
    wxRadioButton* m_pYes = nullptr;
    wxTextCtrl* m_pC = nullptr;
};
