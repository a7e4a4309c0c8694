// The "View Data" window: the stored samples of channels 1 to 4 as a table, refreshed every 200 ms
// through zt_id_99.tmp, and its setting dialog.
#include "shell/view/data_viewer.h"

#include <algorithm>
#include <climits>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/wrapsizer.h>

#include "analysis/keyed_data_table.h"
#include "platform/atomic_file.h"
#include "platform/dialog_buttons.h"
#include "platform/message_box.h"
#include "platform/wx_services.h"
#include "sensors/install_folder.h"
#include "shell/view/form_test.h"
#include "state/acquisition_state.h"
#include "shell/dialogs/tool_dialog_support.h"
#include "shell/app/program.h"

namespace {

constexpr int kOpeningToken = 199;
constexpr int kRefreshToken = 149;
constexpr int kMargin = 4;

}  // namespace

// Only stores the view; the window and its controls do not exist until CreateWindow has run.
Ctableview::Ctableview(CFormTest* view) : m_pView(view) {}

Ctableview::~Ctableview() { m_Timer.Stop(); }

// Cuts the link to the view while the window may stay open. The last rows remain, and the refresh
// and the Refresh/Freeze button do nothing from then on because both test the pointer.
void Ctableview::DetachFromView() {
    m_Timer.Stop();
    m_bRunning = 0;
    m_pView = nullptr;
}

// Returns true at once when the window exists, so it can be called each time the table is wanted
// without binding the events twice.
bool Ctableview::CreateWindow(wxWindow* parent) {
    if (m_bCreated) return true;
    if (!Create(parent, wxID_ANY, "View Data", wxDefaultPosition, wxSize(420, 300),
                wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER))
        return false;
    m_bCreated = true;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The controls go on as many lines as the box's width needs, each at its own size.
    auto* row = new wxWrapSizer(wxHORIZONTAL);
    m_pCount = new wxChoice(this, IDC_COUNT_COMBO);
    for (const char* item : {"5", "10", "50", "100", "500"}) m_pCount->Append(item);
    row->Add(m_pCount, 0, wxRIGHT | wxBOTTOM, 6);
    row->Add(new wxButton(this, IDC_SETTING, "Setting"), 0, wxRIGHT | wxBOTTOM, 6);
    row->Add(new wxButton(this, IDC_REFRESH_FREEZE, "Refresh/Freeze"), 0, wxBOTTOM, 6);
    sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kMargin);
    m_pList = new wxListCtrl(this, IDC_LIST, wxDefaultPosition, wxDefaultSize,
                             wxLC_REPORT | wxLC_HRULES | wxLC_VRULES | wxLC_NO_SORT_HEADER);
    sizer->Add(m_pList, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kMargin);
    SetSizer(sizer);

    m_Timer.SetOwner(this, kRefreshTimer);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { RefreshTable(); }, kRefreshTimer);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnRefreshFreeze(); }, IDC_REFRESH_FREEZE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSetting(); }, IDC_SETTING);
    // Closing only hides the window; the refresh goes on.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Hide(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Hide(); }, wxID_CANCEL);
    // Comes last, since it fills the list and starts the timer and so needs the controls and
    // bindings above. It also uses the view without a test, so the view must be attached by now.
    OnInitDialog();
    return true;
}

// Built at each call from the current data folder, so the path is not held over from an earlier
// folder setting.
std::string Ctableview::TablePath() const {
    return (TableFolder(Program().acquisition.dataFolder, InstallFolderPath(Program())) / kViewedTableFileName)
        .string();
}

int Ctableview::TextWidth(const char* text) const { return m_pList->GetTextExtent(text).GetWidth(); }

// Selects the first item that begins with the number, which works because the items are in rising
// order: 5 finds "5" before "50", and 10 finds "10" before "100". A count such as 20 matches none
// and leaves the selection alone.
void Ctableview::SelectCountItem(int count) {
    const std::string wanted = std::to_string(count);
    for (unsigned i = 0; i < m_pCount->GetCount(); ++i) {
        if (platform::FromWx(m_pCount->GetString(i)).rfind(wanted, 0) == 0) {
            m_pCount->SetSelection(static_cast<int>(i));
            return;
        }
    }
}

// Expects an empty list, because rows are inserted from index 0 and would push older ones down.
// Cell k goes to column k + 1, as column 0 holds the row number.
void Ctableview::FillRows(const ViewedTable& table) {
    for (size_t i = 0; i < table.rows.size(); ++i) {
        const long item = m_pList->InsertItem(static_cast<long>(i), wxString::Format("%d", static_cast<int>(i)));
        for (size_t k = 0; k < 5; ++k)
            m_pList->SetItem(item, static_cast<int>(k) + 1, platform::ToWx(table.rows[i][k]));
    }
}

// Reads whatever table file is already there, without asking the view to write one. A missing file
// is passed over in silence, while one that does not parse brings a message; both then get the
// built-in headings and no rows.
void Ctableview::OnInitDialog() {
    m_SensorChoice = m_pView->GetChannelSensorIndexes();
    std::string bytes;
    ViewedTable table;
    std::string message;
    bool read = platform::ReadWholeFile(TablePath(), bytes);
    if (read && ParseViewedTable(bytes, kOpeningToken, LLONG_MAX, table, &message) != ViewedTableRead::Read) {
        platform::MessageBox("The table file " + TablePath() + " cannot be read:\n" + message, "View Data",
                             platform::MB_OK | platform::MB_ICONWARNING);
        read = false;
    }
    const int wide = 2 * TextWidth("Channel1");
    if (read) {
        m_pList->InsertColumn(0, "Index");
        m_pList->InsertColumn(1, platform::ToWx(table.timeHead));
        for (size_t c = 0; c < 4; ++c)
            m_pList->InsertColumn(static_cast<long>(c) + 2, platform::ToWx(table.names[c] + " " + table.units[c]));
        m_pList->SetColumnWidth(0, 0);
        // The choices are indexed by channel number, and channel n is in column n + 1. Column 3 is
        // thus channel 2 and looks at element 2; element 0 belongs to no column.
        for (int c = 3; c <= 5; ++c) m_pList->SetColumnWidth(c, m_SensorChoice[static_cast<size_t>(c - 1)] ? wide : 0);
        FillRows(table);
        SelectCountItem(table.count);
    } else {
        const char* heads[6] = {"Index", "Time(s)", "Channel1 (V)", "Channel2 (V)", "Channel3 (V)", "Channel4 (V)"};
        for (long c = 0; c < 6; ++c) m_pList->InsertColumn(c, heads[c]);
        m_pList->SetColumnWidth(0, 2);
        for (int c = 3; c <= 5; ++c) m_pList->SetColumnWidth(c, m_SensorChoice[static_cast<size_t>(c - 1)] ? wide : 2);
    }
    m_pList->SetColumnWidth(1, 2 * TextWidth("time(s)"));
    m_pList->SetColumnWidth(2, wide);
    // OnRefreshFreeze is a toggle, so the flag has to be 0 here for the call to start the refresh.
    m_bRunning = 0;
    OnRefreshFreeze();
}

void Ctableview::OnRefreshFreeze() {
    if (!m_pView) return;
    m_bRunning = m_bRunning ? 0 : 1;
    if (m_bRunning)
        m_Timer.Start(kRefreshMs);
    else
        m_Timer.Stop();
}

void Ctableview::RefreshTable() {
    if (!m_bCreated || !m_pView) return;
    // The old rows go first, so an early return below leaves an empty table and not outdated
    // samples. The view must write the file before it is read, and UpdateColumns reads that same
    // file again for its headings.
    m_pList->DeleteAllItems();
    m_pView->WriteDataTableFile();
    std::string bytes;
    if (!platform::ReadWholeFile(TablePath(), bytes)) return;
    UpdateColumns();
    ViewedTable table;
    // The file was written just now; a table that does not read stays empty until the next refresh.
    if (ParseViewedTable(bytes, kRefreshToken, std::max(Program().acquisition.sampleCount, 0), table, nullptr) !=
        ViewedTableRead::Read)
        return;
    FillRows(table);
    SelectCountItem(table.count);
}

// Rebuilds the headings, widths and window size when the sensor choice has changed; on other
// refreshes it returns early, which leaves column widths and a window size set by the user as they
// are.
void Ctableview::UpdateColumns() {
    if (!m_pView) return;
    const std::array<int, 5> choice = m_pView->GetChannelSensorIndexes();
    if (choice == m_SensorChoice) return;
    const wxRect group = m_pView->GetGeneratorGroupRect();
    std::string bytes;
    ViewedTable header;
    if (!platform::ReadWholeFile(TablePath(), bytes) ||
        ParseViewedTable(bytes, kRefreshToken, 0, header, nullptr) != ViewedTableRead::Read)
        return;
    // Stored only once the headings have been read. After a failed read the old choice still
    // differs, so the next refresh tries again.
    m_SensorChoice = choice;
    // The new columns go in front of the old ones, which move to index 6 and up and are deleted at
    // the end. The list therefore has columns throughout.
    m_pList->InsertColumn(0, "Index");
    m_pList->InsertColumn(1, platform::ToWx(header.timeHead));
    for (size_t c = 0; c < 4; ++c)
        m_pList->InsertColumn(static_cast<long>(c) + 2, platform::ToWx(header.names[c] + " (" + header.units[c] + ")"));
    const int wide = 2 * TextWidth("Channel1");
    const bool noSensor = std::all_of(choice.begin(), choice.end(), [](int v) { return v == 0; });
    m_pList->SetColumnWidth(0, 0);
    m_pList->SetColumnWidth(1, 2 * TextWidth("time(s)"));
    // Channel 1 stays visible when no sensor is chosen at all, so the table still shows one
    // channel.
    m_pList->SetColumnWidth(2, choice[1] != 0 || noSensor ? wide : 0);
    for (int c = 3; c <= 5; ++c) m_pList->SetColumnWidth(c, choice[static_cast<size_t>(c - 1)] ? wide : 0);
    const long inUse = std::count_if(choice.begin(), choice.end(), [](int v) { return v != 0; });
    int width = group.width;
    // With more than one sensor the window grows to fit its columns: a time column of 80 and two
    // channels of 120 give 14 + 80 + 240 = 334. Otherwise it takes the width of the generator
    // group.
    if (inUse > 1) {
        width = 14;
        for (int c = 1; c <= 5; ++c) width += m_pList->GetColumnWidth(c);
    }
    PlaceOver(group, width);
    while (m_pList->GetColumnCount() > 6) m_pList->DeleteColumn(6);
}

// Takes the box's position and height but keeps the window wide enough for its widest control.
// With a control of 110, margins of 4 and a frame of 16 the least width is 134, so a request for
// 100 gives 134. The frame is added because SetSize sets the outer size.
void Ctableview::PlaceOver(const wxRect& box, int width) {
    int widest = 0;
    for (int id : {IDC_COUNT_COMBO, IDC_SETTING, IDC_REFRESH_FREEZE})
        if (const wxWindow* control = FindWindow(id)) widest = std::max(widest, control->GetBestSize().GetWidth());
    const int frame = GetSize().GetWidth() - GetClientSize().GetWidth();
    SetSize(box.x, box.y, std::max(width, widest + 2 * kMargin + frame), box.height);
    Layout();
}

void Ctableview::OnSetting() {
    // The refresh has to rest while the dialog is open, as both write to the same file.
    m_bRunning = 0;
    m_Timer.Stop();
    CDlgTableViewSetting setting(this, TablePath());
    // With the flag at 0 the toggle starts the refresh, even if the table was frozen before. After
    // any other result it stays stopped until Refresh/Freeze is clicked.
    if (setting.ShowModal() == wxID_OK) OnRefreshFreeze();
}

// No item is selected at the start, so OK needs a choice first. The list differs from the one in
// the table window: it has 20 and lacks 100.
CDlgTableViewSetting::CDlgTableViewSetting(wxWindow* parent, std::string path)
    : wxDialog(parent, wxID_ANY, "View Table Setting"), m_path(std::move(path)) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Select number of samples:"), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    m_pCount = new wxChoice(this, IDC_COUNT_COMBO);
    for (const char* item : {"5", "10", "20", "50", "500"}) m_pCount->Append(item);
    sizer->Add(m_pCount, 0, wxALL, 10);
    auto* note = new wxStaticText(this, wxID_ANY,
                                  "This table shows only up to 500 samples for each channel. To see all the samples "
                                  "please select 'File | Export as text file...' and follow the instructions.");
    note->Wrap(320);
    sizer->Add(note, 0, wxLEFT | wxRIGHT, 10);
    sizer->Add(platform::OkCancelButtons(this).row, 0, wxALIGN_CENTER | wxALL, 10);
    SetSizerAndFit(sizer);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

// Replaces the whole table file with just the chosen number, such as 50. Without a choice the
// dialog stays open; a failed write ends it as cancelled, so the caller does not restart the
// refresh.
void CDlgTableViewSetting::OnOK() {
    const int chosen = m_pCount->GetSelection();
    if (chosen == wxNOT_FOUND) {
        platform::MessageBox("Please select an item!", "Vantiro", platform::MB_OK);
        return;
    }
    std::string error;
    if (!platform::WriteFileAtomically(m_path, platform::FromWx(m_pCount->GetString(static_cast<unsigned>(chosen))),
                                       &error)) {
        platform::MessageBox("The table file " + m_path + " could not be written.\n" + error, "View Table Setting",
                             platform::MB_OK | platform::MB_ICONWARNING);
        if (IsModal()) EndModal(wxID_CANCEL);
        return;
    }
    // EndModal is valid only while the dialog runs modally, hence the test.
    if (IsModal()) EndModal(wxID_OK);
}
