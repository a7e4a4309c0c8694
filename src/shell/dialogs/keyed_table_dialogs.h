// "Input My Own Data": the keyed-in table dialog and its row entry, row editor and column-name dialogs.
#pragma once

#include <array>
#include <string>
#include <vector>
#include <wx/dialog.h>

#include "analysis/keyed_data_table.h"

class wxButton;
class wxCheckBox;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

// The fields the row entry and the row editor share: the row's index, the three column names above
// three value fields, and which channels give live values.
class KeyedRowDialog : public wxDialog {
public:
    enum { IDC_INDEX = 1104, IDC_VALUE1 = 1101, IDC_NAME1 = 1180 };

    std::array<float, 3> m_values{};
    std::array<std::string, 3> m_names;
    int m_nIndex = 0;
    std::array<int, 3> m_liveFlags{};

    bool TransferDataToWindow() override;
    // Takes finite numbers only; anything else gets a message and keeps the dialog open.
    bool TransferDataFromWindow() override;
    wxTextCtrl* ValueEdit(int column) const { return m_pValues[static_cast<size_t>(column)]; }

protected:
    KeyedRowDialog(wxWindow* parent, const wxString& title);
    // The fields, then the dialog's own buttons.
    void Build(wxSizer* buttons);
    void SelectFirstValue();

private:
    std::array<wxTextCtrl*, 3> m_pValues{};
    std::array<wxTextCtrl*, 3> m_pNames{};
    wxTextCtrl* m_pIndex = nullptr;
};

// A new row: INSERT (OK), GET NEXT (the live values again) and Close.
class Cdataentry : public KeyedRowDialog {
public:
    enum { IDD = 239, IDC_GET_NEXT = 1239 };
    explicit Cdataentry(wxWindow* parent);
    void OnGetNext();

private:
    void OnInitDialog();
};

// An existing row: CHANGE (OK), DELETE (marks it for deletion and closes as OK) and Cancel.
class cdataedit : public KeyedRowDialog {
public:
    enum { IDD = 240, IDC_DELETE = 1183 };
    explicit cdataedit(wxWindow* parent);
    int m_bDelete = 0;
    void OnDelete();
};

// Names and units of the three columns.
class Cchangechname : public wxDialog {
public:
    enum { IDD = 241, IDC_NAME1 = 1101, IDC_UNIT1 = 1199 };
    explicit Cchangechname(wxWindow* parent);
    std::array<std::string, 3> m_names, m_units;

    bool TransferDataToWindow() override;
    // Blanks become '_'; names keep 49 characters, units 9.
    bool TransferDataFromWindow() override;

private:
    std::array<wxTextCtrl*, 3> m_pNames{}, m_pUnits{};
};

// The keyed-in table itself.
class Ctabledata : public wxDialog {
public:
    enum {
        IDD = 216,
        IDC_LIST = 1131,
        IDC_OPTION1 = 1238,  // 1238 to 1240: "Options to Get Scope Data"
        IDC_ADD_NEW = 1181,
        IDC_EDIT_DELETE = 1182,
        IDC_CHANGE_NAME = 1065,
        IDC_CLEAR_ALL = 1061,
        IDC_IMPORT = 1223,
        IDC_EXPORT = 1224,
        IDC_POINT = 1105,
        IDC_LINE = 1106,
        IDC_PLOT = 1099,
    };

    // tableFolder: where zt_id_00.tmp lies.
    Ctabledata(wxWindow* parent, std::string tableFolder);

    // Filled by the command before it runs the dialog.
    std::array<std::string, 3> m_channelNames;
    std::array<std::string, 3> m_channelUnits;
    bool m_captureRunning = false;
    std::array<int, 3> m_channelOptions{};
    int m_line = 1;
    int m_point = 1;
    // Read back after it closes.
    bool m_scopeRequest = false;
    KeyedDataTable m_table;  // the rows shown, with the keyed names and units
    int m_currentRow = 0;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // The buttons' and the list's actions, also for tests.
    void OnChannelOption(int channel);
    void OnAddNew();
    void OnEditDelete();
    void OnClickList(int row);
    void OnChangeName();
    void OnClearAll();
    void OnImport();
    void OnExport();
    void OnPoint();
    void OnLine();
    void OnPlot();

    wxListCtrl* List() const { return m_pList; }
    std::string TablePath() const;
    // The texts of a list row: its index and its three values.
    std::array<std::string, 4> RowTexts(int row) const;

private:
    void OnInitDialog();
    // Edits the current row; OK replaces it or (with the delete mark) deletes it.
    void EditCurrentRow();
    void ReplaceRow(const std::array<float, 3>& values);
    void DeleteRow();
    // The list from m_table: heads "%s (%s)" (or "%s(%s)" after CHANGE NAME) and rows.
    void RebuildHeads(bool compact);
    void RebuildRows();
    int TextWidth(const std::string& text) const;

    std::string m_folder;
    wxListCtrl* m_pList = nullptr;
    std::array<wxCheckBox*, 3> m_pOptions{};
    wxCheckBox* m_pPoint = nullptr;
    wxCheckBox* m_pLine = nullptr;
    std::array<float, 3> m_values{};  // the current row's values
};
