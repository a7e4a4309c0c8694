// The photogate dialogs: the results list of "Velocity && Acceleration Experiments", its title and big-font
// dialogs, the "Photogate Experiment Parameters" panel with its velocity table, and the fence spacing.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>
#include <wx/dialog.h>

#include "tools/photogate.h"

class CFloatEdit;
class CFormTest;
class wxButton;
class wxListCtrl;
class wxListEvent;
class wxRadioButton;
class wxTextCtrl;

// Where the tools keep their table files (the install folder).
std::string ToolTablePath(const std::string& name);
// Writes a table file whole or not at all; a failure is reported naming the file. True when written.
bool WriteToolTable(const std::string& path, const std::string& text);
// Reads a table file; false when there is none. Rows it skipped are reported in one message.
bool ReadToolTable(const std::string& path, std::string& text);

// "Velocity & Acceleration Experiments" (template 290).
class CDlgPhotogate : public wxDialog {
public:
    enum {
        IDD = 290,
        IDC_LENGTH = 1297,
        IDC_ONE_GATE = 1079,
        IDC_TWO_GATES = 1080,
        IDC_LIST = 1131,
        IDC_CLEAR_ALL = 1061,
        IDC_DELETE = 1182,
        IDC_CHANGE_NAME = 1065,
        IDC_EXPORT = 1224,
        IDC_IMPORT = 1223,
    };
    explicit CDlgPhotogate(wxWindow* parent);

    double m_fLength = 0.1;
    int m_nGateCount = 1;
    int m_nNewRun = 0;
    int m_nDuration = 5;
    int m_nSampleCount = 0;
    std::array<int, 7> m_Edges{};
    int m_nSelectedRow = -1;
    PhotogateList m_List;
    std::string m_ListPath;  // zt_id_66.tmp of the install folder
    // Opens an exported file with the desktop's default program, saying so when it cannot; tests replace it.
    // Replaces g_OpenWithDefaultProgram.
    std::function<void(const std::string& path)> m_OpenExportedFile;

    // Loads titles and rows, and appends the current run when asked (the dialog's opening).
    void OnInitDialog();
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    void AddCurrentRun();
    void OnListClick(int row);
    void OnListDblClk(int row);
    void OnDelete();
    void OnClearAll();
    void OnChangeName();
    void OnExport();
    // Writes the list form (false) or the export (true); true when the whole file was written.
    bool SaveList(const std::string& path, bool comma);
    // "CAPTURE NEW DATA" (refused with a length of 0 or less) and "EXIT": both save the list and close.
    void OnCapture();
    void OnExit();

    wxListCtrl* List() const { return m_pList; }
    wxTextCtrl* LengthEdit() const { return m_pLength; }
    wxRadioButton* OneGateRadio() const { return m_pOne; }
    wxRadioButton* TwoGatesRadio() const { return m_pTwo; }

private:
    void CreateColumns();
    void FillRows();
    wxListCtrl* m_pList = nullptr;
    wxTextCtrl* m_pLength = nullptr;
    wxRadioButton* m_pOne = nullptr;
    wxRadioButton* m_pTwo = nullptr;
};

// "Change Column Title" (template 295).
class CPtgtChgName : public wxDialog {
public:
    enum { IDD = 295 };
    static constexpr std::array<int, 6> kEditIds{1101, 1102, 1180, 1181, 1182, 1106};
    explicit CPtgtChgName(wxWindow* parent);
    std::array<std::string, 6> m_Titles;
    bool TransferDataToWindow() override;
    // Removes blanks; refuses with "Illegal Title!" while a title is empty.
    bool TransferDataFromWindow() override;
    wxTextCtrl* Edit(int column) const { return m_pEdits[static_cast<size_t>(column)]; }

private:
    std::array<wxTextCtrl*, 6> m_pEdits{};
};

// Two texts in a 72-point font on two buttons; either closes it (template 296).
class CDlgShowBigfont : public wxDialog {
public:
    enum { IDD = 296 };
    CDlgShowBigfont(wxWindow* parent, const std::string& first, const std::string& second);
    std::string m_strFirst, m_strSecond;
};

// The spacing of the picket fence (template 284).
class CDlgPicketFenceSpacing : public wxDialog {
public:
    enum { IDD = 284, IDC_SPACING = 1281 };
    explicit CDlgPicketFenceSpacing(wxWindow* parent);
    double m_fSpacing = 0.01;
    bool TransferDataToWindow() override;
    // A spacing of 0 or less is refused.
    bool TransferDataFromWindow() override;
    wxTextCtrl* Edit() const { return m_pEdit; }

private:
    wxTextCtrl* m_pEdit = nullptr;
};

// The velocity table (template 291).
class CDlgPhotogateVelocity : public wxDialog {
public:
    enum { IDD = 291, IDC_LIST = 1130, IDC_CLEAR_ALL = 1099, IDC_DELETE = 1292, IDC_PLOT_EXIT = 1290 };
    explicit CDlgPhotogateVelocity(wxWindow* parent);
    int m_nNewRow = 1;
    double m_fFlagLength = 0;
    double m_fDistance = 0;
    PhotogateTimes m_Times;
    std::vector<VelocityRow> m_Rows;
    std::vector<int> m_Index;  // the Index column's numbers (a deletion leaves a gap until reopened)
    int m_nSelectedRow = 0;
    std::string m_TablePath;
    bool m_bPlotRequested = false;  // "Plot && Exit" was chosen (g_PhotogatePlotRequested)

    void OnInitDialog();
    void AddCurrentRow();
    void OnDelete(int row);
    void OnClearAll();
    void OnPlotAndExit();
    // "Exit" and the close box both save the table in the install folder; only "Exit" returns IDOK.
    void OnExit();
    void OnClose();
    bool SaveTable(const std::string& path);
    wxListCtrl* List() const { return m_pList; }

private:
    void FillRows();
    wxListCtrl* m_pList = nullptr;
};

// "Photogate Experiment Parameters" (template 287): modeless, a child of the main window.
class CPhotogateParam : public wxDialog {
public:
    enum {
        IDD = 287,
        IDC_S1 = 1283,
        IDC_S2 = 1284,
        IDC_X1 = 1285,
        IDC_X2 = 1286,
        IDC_DX = 1287,
        IDC_CALCULATE = 1282,
        IDC_VIEW_DATA = 1293,
        IDC_SHIFT_MODE = 1294,
    };
    CPhotogateParam(wxWindow* parent, CFormTest& view);
    // The panel of parent that is open, raised, or a new one: the command keeps one panel.
    static CPhotogateParam* Open(wxWindow* parent, CFormTest& view);
    // Lets every panel of parent go (they reach the view, which is going).
    static void CloseAll(wxWindow* parent);
    double m_fS1 = 0.1, m_fS2 = 0, m_fX1 = 0.5, m_fX2 = 1.0, m_fDX = 0;
    bool TransferDataToWindow() override;
    // The edits take only number characters, so every text reads as a number.
    bool TransferDataFromWindow() override;
    void OnCalculate();
    void OnViewData();
    void OnShiftMode();
    // ΔS2 = ΔS1 and ΔX = X2 - X1 of the typed values.
    void ShowDerivedLengths();
    CFloatEdit* Edit(int id) const;

private:
    CFormTest& m_View;
    std::array<CFloatEdit*, 5> m_pEdits{};
};
