// The "Export As Text File" dialog: which channels, how many points and which range, and the file.
#pragma once

#include <array>
#include <string>
#include <vector>
#include <wx/dialog.h>

class wxCheckBox;
class wxComboBox;
class wxCommandEvent;
class wxTextCtrl;

class Cexportfile : public wxDialog {
public:
    enum {
        IDD = 232,
        IDC_BROWSE = 1061,
        IDC_TOTAL_EDIT = 1102,
        IDC_CHANNEL1 = 1105,
        IDC_CHANNEL2 = 1165,
        IDC_CHANNEL3 = 1166,
        IDC_POINTS_COMBO = 1167,
        IDC_FILE_EDIT = 1168,
        IDC_CHANNEL4 = 1256,
        IDC_FIRST_EDIT = 1279,
        IDC_LAST_EDIT = 1280,
    };

    explicit Cexportfile(wxWindow* parent);

    // Set by the caller.
    int m_DataMode = 1;  // 1 one channel, 2 two channels, other: four
    int m_TotalPoints = 0;
    std::string m_Folder;  // the default file goes here
    // Results after OK.
    int m_MaximumPoints = 0;
    std::array<bool, 4> m_Channels{};
    std::string m_FileName;
    int m_FirstPoint = 0;
    int m_LastPoint = 0;
    // The offered counts in list order (g_ExportPointCounts).
    std::vector<int> m_PointCounts;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxComboBox* PointsCombo() const { return m_pPoints; }

private:
    void OnBrowse(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    std::array<wxCheckBox*, 4> m_pChannels{};
    wxComboBox* m_pPoints = nullptr;
    wxTextCtrl* m_pFile = nullptr;
    wxTextCtrl* m_pTotal = nullptr;
    wxTextCtrl* m_pFirst = nullptr;
    wxTextCtrl* m_pLast = nullptr;
    bool m_Opened = false;
};
