// The dialogs of the transformations and the X-Y enlargement: Clineart, CReOrient, Cdatatransformation
// and Cenlargement.
#pragma once

#include <string>

#include <wx/dialog.h>

class wxChoice;
class wxTextCtrl;

// Two number fields A and B of "result = A x data + B"; a field that holds no finite number is refused
// with a message and the dialog stays open. The texts are kept as typed.
class LinearEquationDialog : public wxDialog {
public:
    enum { IDC_A_EDIT = 1101, IDC_B_EDIT = 1102 };
    std::string m_strA = "1", m_strB = "0";
    double m_dA = 1, m_dB = 0;
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    wxTextCtrl* AEdit() const { return m_pA; }
    wxTextCtrl* BEdit() const { return m_pB; }

protected:
    LinearEquationDialog(wxWindow* parent, const char* result, const char* data);

private:
    wxTextCtrl* m_pA = nullptr;
    wxTextCtrl* m_pB = nullptr;
};

// "Linear Transformation..." (template 238).
class Clineart : public LinearEquationDialog {
public:
    enum { IDD = 238 };
    explicit Clineart(wxWindow* parent);
};

// "Re-orientate Graph" (template 276).
class CReOrient : public LinearEquationDialog {
public:
    enum { IDD = 276 };
    explicit CReOrient(wxWindow* parent);
};

// "Data Transformation..." (template 264): result = A operator B, as 0-based selections.
class Cdatatransformation : public wxDialog {
public:
    enum { IDD = 264, IDC_A_COMBO = 1176, IDC_B_COMBO = 1177, IDC_OPERATOR_COMBO = 1178, IDC_RESULT_COMBO = 1179 };
    explicit Cdatatransformation(wxWindow* parent);
    int m_nA = 0, m_nB = 0, m_nResult = 0, m_nOperator = 0;
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    wxChoice* Combo(int id) const;

private:
    wxChoice* m_pA = nullptr;
    wxChoice* m_pB = nullptr;
    wxChoice* m_pOperator = nullptr;
    wxChoice* m_pResult = nullptr;
};

// "Enlargement..." (template 272): factor and centre, each a finite number.
class Cenlargement : public wxDialog {
public:
    enum { IDD = 272, IDC_CENTRE_Y_EDIT = 1103, IDC_CENTRE_X_EDIT = 1242, IDC_FACTOR_EDIT = 1243 };
    explicit Cenlargement(wxWindow* parent);
    double m_dFactor = 0, m_dCentreX = 0, m_dCentreY = 0;
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    wxTextCtrl* Edit(int id) const;

private:
    wxTextCtrl* m_pFactor = nullptr;
    wxTextCtrl* m_pCentreX = nullptr;
    wxTextCtrl* m_pCentreY = nullptr;
};
