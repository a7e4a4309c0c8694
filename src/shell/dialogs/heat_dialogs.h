// The heat and temperature dialogs: the two heat-capacity calculators and their percentage error, the
// thermometer creator's two points, the modeless temperature calculator and the mass of the energy graphs.
#pragma once

#include <array>
#include <string>
#include <wx/dialog.h>

class wxChoice;
class wxStaticText;
class wxTextCtrl;

// The full (template 259) and the reduced (template 268, power in place of voltage and current) calculators.
class Cshc : public wxDialog {
public:
    enum {
        IDD = 259,
        IDD_REDUCED = 268,
        IDC_DT = 1103,
        IDC_DTHETA = 1106,
        IDC_CURRENT = 1210,
        IDC_MASS = 1105,
        IDC_RESULT = 1108,
        IDC_VOLTAGE = 1211,
        IDC_POWER = 1229,
        IDC_PERCENTAGE_ERROR = 1228,
    };
    Cshc(wxWindow* parent, bool reduced);
    bool Reduced() const { return m_bReduced; }
    double m_fDt = 0, m_fDtheta = 0, m_fCurrent = 0, m_fMass = 0, m_fResult = 0, m_fVoltage = 0, m_fPower = 0;
    // Rounds the shown values as the dialog opens.
    void OnInitDialog();
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    // "Compute": the result as a whole number; the dialog stays open.
    void OnCompute();
    void OnPercentageError();
    wxTextCtrl* Edit(int id) const;

private:
    bool m_bReduced;
    std::array<wxTextCtrl*, 7> m_pEdits{};
};
// The reduced calculator has the same members and handlers.
class Cshc2 : public Cshc {
public:
    explicit Cshc2(wxWindow* parent) : Cshc(parent, true) {}
};

// "Percentage Error" (template 267).
class Cpercenterror : public wxDialog {
public:
    enum {
        IDD = 267,
        IDC_LIQUID = 1176,
        IDC_EXPERIMENTAL = 1227,
        IDC_THEORETICAL = 1226,
        IDC_ERROR = 1103,
        IDC_NOTE = 1236
    };
    Cpercenterror(wxWindow* parent, double experimental);
    double m_fExperimental = 0;
    double m_fTheoretical = 0;
    std::string m_strError;
    std::string m_strNote;
    void OnSelChangeLiquid(int selection);
    wxChoice* Liquid() const { return m_pLiquid; }

private:
    // The three values, the error and the note into their controls.
    void ShowValues();
    wxChoice* m_pLiquid = nullptr;
    wxTextCtrl* m_pExperimental = nullptr;
    wxTextCtrl* m_pTheoretical = nullptr;
    wxTextCtrl* m_pError = nullptr;
    wxStaticText* m_pNote = nullptr;
};

// The two points of the resistance thermometer (template 263, "Create the Resistance Thermometer" and "Exit"),
// and the modeless "Empirical Temperature Calculator" (template 266) that applies the law to one resistance.
class Cthermometer : public wxDialog {
public:
    enum {
        IDD = 263,
        IDD_CALCULATOR = 266,
        IDC_T2 = 1103,
        IDC_T1 = 1104,
        IDC_R2 = 1220,
        IDC_R1 = 1221,
        IDC_R = 1224,
        IDC_T = 1225,
        IDC_COMPUTE = 1222,
    };
    Cthermometer(wxWindow* parent, bool calculator);
    double m_fT2 = 100.0, m_fT1 = 0, m_fR2 = 100.0, m_fR1 = 0, m_fA = 0, m_fB = 0, m_fR = 0, m_fT = 0;
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    // The creator's OK: refuses equal resistances, else takes the law and closes.
    void OnCreate();
    // The calculator's "Compute": warns on equal resistances, else shows T; the window stays open.
    void OnCompute();
    wxTextCtrl* Edit(int id) const;

private:
    // Reads the edits and takes the law through the two points; false after a warning.
    bool TakeTwoPointLaw();

    std::array<wxTextCtrl*, 6> m_pEdits{};
};
class CTempEmp : public Cthermometer {
public:
    explicit CTempEmp(wxWindow* parent) : Cthermometer(parent, true) {
        m_fT2 = 0;
        m_fR2 = 0;
        TransferDataToWindow();
    }
};

// "Mass of Object" (template 271).
class CInputmass : public wxDialog {
public:
    enum { IDD = 271, IDC_MASS = 1101 };
    explicit CInputmass(wxWindow* parent);
    double m_fMass = 1.0;
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    wxTextCtrl* Edit() const { return m_pEdit; }

private:
    wxTextCtrl* m_pEdit = nullptr;
};
