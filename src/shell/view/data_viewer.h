// The "View Data" window: the stored samples of channels 1 to 4 as a table, refreshed every 200 ms
// through zt_id_99.tmp, and its setting dialog.
#pragma once

#include <array>
#include <string>
#include <wx/dialog.h>
#include <wx/timer.h>

#include "analysis/viewed_data_table.h"

class CFormTest;
class wxChoice;
class wxListCtrl;
class wxRect;

class Ctableview : public wxDialog {
public:
    // "Refresh/Freeze" is command 33260; wx takes window ids below 32767, so its button carries it less 16384
    // as the menu items do.
    enum { IDD = 269, IDC_COUNT_COMBO = 1176, IDC_LIST = 1131, IDC_REFRESH_FREEZE = 33260 - 16384, IDC_SETTING = 1254 };
    static constexpr int kRefreshTimer = 1031;
    static constexpr int kRefreshMs = 200;

    // The object exists from the view's set-up; its window is made by CreateWindow on first use.
    explicit Ctableview(CFormTest* view);
    ~Ctableview() override;
    bool CreateWindow(wxWindow* parent);
    bool WindowCreated() const { return m_bCreated; }
    // Stops the refresh and forgets the view, which is going; the window then shows what it last had.
    void DetachFromView();

    int m_bRunning = 0;                   // 1 while the refresh timer runs
    std::array<int, 5> m_SensorChoice{};  // the sensor indexes the column heads were made for

    void OnRefreshFreeze();
    void OnSetting();
    void RefreshTable();
    void UpdateColumns();
    // Places the window over `box` (the generator's group box), widened only when its widest control
    // would not fit in the box's width.
    void PlaceOver(const wxRect& box, int width);

    wxListCtrl* List() const { return m_pList; }
    wxChoice* CountCombo() const { return m_pCount; }
    bool TimerRunning() const { return m_Timer.IsRunning(); }
    std::string TablePath() const;

private:
    void OnInitDialog();
    // Fills the rows from the file's tokens: row i gets index "%d" of i and the five tokens.
    void FillRows(const ViewedTable& table);
    void SelectCountItem(int count);
    int TextWidth(const char* text) const;

    CFormTest* m_pView;
    bool m_bCreated = false;
    wxChoice* m_pCount = nullptr;
    wxListCtrl* m_pList = nullptr;
    wxTimer m_Timer;
};

// "View Table Setting": how many samples per channel the table shows.
class CDlgTableViewSetting : public wxDialog {
public:
    enum { IDD = 305, IDC_COUNT_COMBO = 1176 };
    // path: the table file that takes the chosen count.
    CDlgTableViewSetting(wxWindow* parent, std::string path);
    void OnOK();
    wxChoice* CountCombo() const { return m_pCount; }

private:
    std::string m_path;
    wxChoice* m_pCount = nullptr;
};
