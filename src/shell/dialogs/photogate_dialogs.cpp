// The photogate dialogs.
#include "shell/dialogs/photogate_dialogs.h"

#include <algorithm>
#include <filesystem>
#include <vector>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "display/float_edit.h"
#include "platform/atomic_file.h"
#include "platform/desktop_open.h"
#include "platform/dialog_buttons.h"
#include "platform/message_box.h"
#include "platform/text_encoding.h"
#include "platform/wx_services.h"
#include "sensors/install_folder.h"
#include "shell/view/form_test.h"
#include "shell/dialogs/tool_dialog_support.h"
#include "shell/app/program.h"

// Keeps two tables of photogate runs in text files of the install folder and shows them in dialogs
// where rows can be added, deleted, cleared, exported or plotted. CDlgPhotogate and
// CDlgPhotogateVelocity both hold their rows in memory, use the list control as a view that
// FillRows rebuilds, load the file in OnInitDialog and write it back when they end. OnInitDialog
// adds the new run, so the opener must set the run's data before calling it. CPhotogateParam is a
// lasting panel that collects the lengths, gets the times from the view and opens the velocity
// table. If the user asked for a plot, it tells the view to load the results once the table has
// closed.
std::string ToolTablePath(const std::string& name) {
    return (std::filesystem::path(InstallFolderPath(Program())) / name).string();
}

// The error text is added below a blank line when there is one, so the box still reads well
// without it. The user has been told by the time false comes back; callers need no second message.
bool WriteToolTable(const std::string& path, const std::string& text) {
    std::string error;
    if (platform::WriteFileAtomically(path, text, &error)) return true;
    platform::MessageBox("The file " + path + " could not be written." + (error.empty() ? "" : "\n\n" + error),
                         "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
    return false;
}

bool ReadToolTable(const std::string& path, std::string& text) { return platform::ReadWholeFile(path, text); }

namespace {

// An empty message means the parser has nothing to report, and then no box appears. The message
// gets the bare file name, not the full path.
void ReportSkipped(const TableReadReport& report, const std::string& path) {
    const std::string message = report.Message(std::filesystem::path(path).filename().string());
    if (!message.empty()) platform::MessageBox(message, "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
}

// Measures in the window's current font, so column widths derived from it follow the font and the
// display scaling.
int TextWidth(wxWindow* window, const std::string& text) {
    return window->GetTextExtent(platform::ToWx(text)).GetWidth();
}

}  // namespace

// --- CDlgPhotogate ---

CDlgPhotogate::CDlgPhotogate(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Velocity & Acceleration Experiments", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_ListPath(ToolTablePath("zt_id_66.tmp")), m_OpenExportedFile([](const std::string& path) {
          // SaveList calls this after an export when the user agrees to open the file. A failure
          // here only shows a box; the export itself is already written.
          std::string error;
          if (!platform::OpenWithDefaultProgram(path, &error)) {
              platform::MessageBox("The file " + path + " could not be opened." + (error.empty() ? "" : "\n\n" + error),
                                   "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
          }
      }) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticText(this, wxID_ANY, "Length of Object:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_pLength = new wxTextCtrl(this, IDC_LENGTH, "", wxDefaultPosition, wxSize(90, -1));
    top->Add(m_pLength, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, "m"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    auto* gates = new wxStaticBoxSizer(wxHORIZONTAL, this, "No. of Photogate");
    // wxRB_GROUP starts a new group and the second button joins it, so choosing one clears the
    // other. A radio button placed between them without the flag would join the same group.
    m_pOne = new wxRadioButton(gates->GetStaticBox(), IDC_ONE_GATE, "1", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_pTwo = new wxRadioButton(gates->GetStaticBox(), IDC_TWO_GATES, "2");
    gates->Add(m_pOne, 0, wxALL, 4);
    gates->Add(m_pTwo, 0, wxALL, 4);
    gates->SetMinSize(wxSize(150, -1));  // room for the group's title
    top->Add(gates, 0, wxLEFT, 20);
    sizer->Add(top, 0, wxALL, 8);

    m_pList = new wxListCtrl(this, IDC_LIST, wxDefaultPosition, wxSize(620, 220),
                             wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    sizer->Add(m_pList, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    const auto add = [&](int id, const char* text) {
        auto* button = new wxButton(this, id, text);
        buttons->Add(button, 0, wxRIGHT, 6);
        return button;
    };
    // The standard ids tie Enter to CAPTURE NEW DATA and Escape to EXIT. Both ids are bound below
    // to handlers that do not skip the event, so wxDialog's own OK and Cancel handling does not
    // close the dialog before the list is saved.
    add(wxID_OK, "CAPTURE NEW DATA")->SetDefault();
    add(IDC_CLEAR_ALL, "Clear All");
    add(IDC_DELETE, "Delete");
    add(IDC_CHANGE_NAME, "Change Name");
    add(IDC_IMPORT, "IMPORT...")->Enable(false);
    add(IDC_EXPORT, "EXPORT...");
    add(wxID_CANCEL, "EXIT");
    sizer->Add(buttons, 0, wxALL, 8);
    SetSizerAndFit(sizer);

    // The gate count follows the click at once, while the typed length reaches m_fLength through
    // TransferDataFromWindow.
    m_pOne->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { m_nGateCount = 1; });
    m_pTwo->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { m_nGateCount = 2; });
    m_pList->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) { OnListClick(static_cast<int>(e.GetIndex())); });
    m_pList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) { OnListDblClk(static_cast<int>(e.GetIndex())); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClearAll(); }, IDC_CLEAR_ALL);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); }, IDC_DELETE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnChangeName(); }, IDC_CHANGE_NAME);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnExport(); }, IDC_EXPORT);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCapture(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnExit(); }, wxID_CANCEL);
    // The close box takes the same way out as EXIT, so the list is saved there too.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnExit(); });
}

// ClearAll removes the rows along with the columns, so FillRows has to run after this or the list
// stays empty while m_List still has its rows.
void CDlgPhotogate::CreateColumns() {
    m_pList->ClearAll();
    // Widths are scaled from sample headers. If "Index" measures 33 pixels, 1.4 * 33 = 46.2 is cut
    // to 46 and the column gets 56; if "v1 (m/s)" measures 40, 1.76 * 40 = 70.4 is cut to 70 and
    // the others get 90.
    const int index = static_cast<int>(1.4 * TextWidth(m_pList, "Index"));
    const int width = static_cast<int>(1.76 * TextWidth(m_pList, "v1 (m/s)")) + 20;
    m_pList->AppendColumn("Index", wxLIST_FORMAT_LEFT, index + 10);
    // Column 0 holds the row number, so headers count from 1 to 6 while the cells of a row count
    // from 0 to 5: column 5 shows cells[4].
    for (int c = 1; c <= 6; ++c) {
        m_pList->AppendColumn(platform::ToWx(PhotogateColumnHeader(m_List.titles, c)), wxLIST_FORMAT_LEFT, width);
    }
}

// The number shown is the row's present position from 0, so numbers close up after a deletion:
// removing row 1 of 0, 1, 2 leaves 0, 1.
void CDlgPhotogate::FillRows() {
    m_pList->DeleteAllItems();
    for (size_t r = 0; r < m_List.rows.size(); ++r) {
        const long item = m_pList->InsertItem(static_cast<long>(r), wxString::Format("%d", static_cast<int>(r)));
        for (int c = 0; c < 6; ++c) {
            m_pList->SetItem(item, c + 1, platform::ToWx(m_List.rows[r].cells[static_cast<size_t>(c)]));
        }
    }
    // The range check covers -1, which means no selection, and an index kept while the list is
    // empty, such as the 0 left by OnClearAll.
    if (m_nSelectedRow >= 0 && m_nSelectedRow < static_cast<int>(m_List.rows.size())) {
        m_pList->SetItemState(m_nSelectedRow, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        m_pList->EnsureVisible(m_nSelectedRow);
    }
}

// A file that cannot be read gives an empty list with default titles and no message, so the dialog
// also opens when nothing has been saved yet.
void CDlgPhotogate::OnInitDialog() {
    std::string text;
    if (ReadToolTable(m_ListPath, text)) {
        TableReadReport report;
        m_List = ParsePhotogateList(text, &report);
        ReportSkipped(report, m_ListPath);
    } else {
        m_List = PhotogateList{};
    }
    CreateColumns();
    TransferDataToWindow();
    // This has to come after TransferDataToWindow: AddCurrentRun reads the length back from the
    // edit, which must already show m_fLength. The saved rows are loaded by then too, so the new
    // run lands after them.
    if (m_nNewRun != 0) AddCurrentRun();
}

// A gate count other than 1 is shown as two gates, which matches TransferDataFromWindow, where the
// result is either 1 or 2.
bool CDlgPhotogate::TransferDataToWindow() {
    ShowNumber(m_pLength, m_fLength);
    m_pOne->SetValue(m_nGateCount == 1);
    m_pTwo->SetValue(m_nGateCount != 1);
    FillRows();
    return true;
}

// The length is read first, so when it is refused the gate count stays as it was.
bool CDlgPhotogate::TransferDataFromWindow() {
    if (!ReadNumberOrComplain(m_pLength, m_fLength)) return false;
    m_nGateCount = m_pTwo->GetValue() ? 2 : 1;
    return true;
}

void CDlgPhotogate::AddCurrentRun() {
    if (m_fLength <= 0) {
        platform::MessageBox("Invalid length!", "Vantiro", platform::MB_OK);
        return;
    }
    if (!TransferDataFromWindow()) return;
    // The row is computed once from the length and gate count in force now and stored as text
    // cells. Changing either later does not alter rows already in the list.
    m_List.rows.push_back(ComputePhotogateRunRow(m_fLength, m_nDuration, m_nSampleCount, m_Edges, m_nGateCount));
    // The new run is selected: with three saved rows it becomes row 3, and FillRows then scrolls
    // to it.
    m_nSelectedRow = static_cast<int>(m_List.rows.size()) - 1;
    TransferDataToWindow();
}

// A negative index leaves the earlier selection in place.
void CDlgPhotogate::OnListClick(int row) {
    if (row >= 0) m_nSelectedRow = row;
}

void CDlgPhotogate::OnListDblClk(int row) {
    if (row < 0 || row >= static_cast<int>(m_List.rows.size())) return;
    m_nSelectedRow = row;
    const PhotogateRow& r = m_List.rows[static_cast<size_t>(row)];
    const std::string first = "Velocity\n" + r.cells[0] + " m/s";
    // A run with one gate has no acceleration to show from its cells, so a fixed zero stands in;
    // with two gates the value comes from cells[4].
    const std::string second = r.TwoGates() ? "Acceleration\n" + r.cells[4] + " m/s2" : "Acceleration\n0.0000 m/s2";
    CDlgShowBigfont big(this, first, second);
    big.ShowModal();
}

void CDlgPhotogate::OnDelete() {
    if (m_nSelectedRow < 0 || m_nSelectedRow >= static_cast<int>(m_List.rows.size())) {
        platform::MessageBox("Please select a row first!", "Vantiro", platform::MB_OK);
        return;
    }
    const std::string question = "Are you sure you want to delete the row: " + std::to_string(m_nSelectedRow);
    if (platform::MessageBox(question, "Confirm Delete", platform::MB_YESNO) != platform::IDYES) return;
    // The typed length is taken over first, because TransferDataToWindow below rewrites the edit
    // from m_fLength and would otherwise put back the old value.
    TransferDataFromWindow();
    m_List.rows.erase(m_List.rows.begin() + m_nSelectedRow);
    // With no row selected, a second press of Delete asks for a selection instead of removing the
    // row that moved up.
    m_nSelectedRow = -1;
    TransferDataToWindow();
}

void CDlgPhotogate::OnClearAll() {
    if (platform::MessageBox("Are you sure you want to delete all items?", "Confirm Delete", platform::MB_YESNO) !=
        platform::IDYES) {
        return;
    }
    // The column titles survive; they belong to m_List as well but are not part of its rows.
    // Calling FillRows alone also leaves a length being typed untouched.
    m_List.rows.clear();
    m_nSelectedRow = 0;
    FillRows();
}

void CDlgPhotogate::OnChangeName() {
    CPtgtChgName names(this);
    // The name dialog works on a copy, so cancelling leaves the titles in m_List as they were.
    names.m_Titles = m_List.titles;
    if (names.ShowModal() != wxID_OK) return;
    m_List.titles = names.m_Titles;
    // The rows stay as the list holds them, saved or not.
    CreateColumns();
    FillRows();
}

void CDlgPhotogate::OnExport() {
    wxFileDialog dialog(this, "Export", "", "", "Comma Delimited Data File (*.csv)|*.csv",
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    SaveList(platform::PathFromWx(dialog.GetPath()), true);
}

// The comma flag picks the format and also what follows. The dialog's own table is written with
// false and ends silently, while an export is written with true and then offers to open the file.
// A failed write returns before that question.
bool CDlgPhotogate::SaveList(const std::string& path, bool comma) {
    if (!WriteToolTable(path, FormatPhotogateList(m_List, comma))) return false;
    if (comma) {
        const std::string question = "Data is exported to <" + platform::PathForMessage(path) +
                                     ">.\n\nWould you like to open the exported file now?";
        if (platform::MessageBox(question, "Successful!", platform::MB_YESNO | platform::MB_ICONQUESTION) ==
            platform::IDYES) {
            m_OpenExportedFile(path);
        }
    }
    return true;
}

void CDlgPhotogate::OnCapture() {
    if (!TransferDataFromWindow()) return;
    // A capture without a length would be lost when its row is computed.
    if (m_fLength <= 0) {
        platform::MessageBox("Invalid length!", "Vantiro", platform::MB_OK);
        return;
    }
    // The list must be written before the dialog ends, since the next OnInitDialog takes its rows
    // from this file and the new run is added to those.
    SaveList(m_ListPath, false);
    EndModal(wxID_OK);
}

// The length is not checked here, so an empty or unreadable edit does not keep the user from
// leaving.
void CDlgPhotogate::OnExit() {
    SaveList(m_ListPath, false);
    EndModal(wxID_CANCEL);
}

// --- CPtgtChgName ---

CPtgtChgName::CPtgtChgName(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Change Column Title") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    for (size_t c = 0; c < 6; ++c) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, wxID_ANY, wxString::Format("Column %d:", static_cast<int>(c + 1)),
                                  wxDefaultPosition, wxSize(80, -1)),
                 0, wxALIGN_CENTER_VERTICAL);
        m_pEdits[c] = new wxTextCtrl(this, kEditIds[c], "", wxDefaultPosition, wxSize(160, -1));
        // The limit stops over-long titles while typing; TransferDataFromWindow cleans the text
        // afterwards.
        m_pEdits[c]->SetMaxLength(kPhotogateTitleLimit);
        row->Add(m_pEdits[c], 0);
        sizer->Add(row, 0, wxLEFT | wxRIGHT | wxTOP, 8);
    }
    sizer->Add(platform::OkCancelButtons(this).row, 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizerAndFit(sizer);
}

bool CPtgtChgName::TransferDataToWindow() {
    // ChangeValue sets the text without sending a text event, unlike SetValue.
    for (size_t c = 0; c < 6; ++c) m_pEdits[c]->ChangeValue(platform::ToWx(m_Titles[c]));
    return true;
}

bool CPtgtChgName::TransferDataFromWindow() {
    // Titles are gathered in a local array and copied over when all six pass. If five are good and
    // one is empty after cleaning, m_Titles stays unchanged and returning false keeps the dialog
    // open.
    std::array<std::string, 6> titles;
    for (size_t c = 0; c < 6; ++c) titles[c] = CleanPhotogateTitle(platform::FromWx(m_pEdits[c]->GetValue()));
    if (std::any_of(titles.begin(), titles.end(), [](const std::string& t) { return t.empty(); })) {
        platform::MessageBox("Illegal Title!", "Vantiro", platform::MB_OK);
        return false;
    }
    m_Titles = titles;
    return true;
}

// --- CDlgShowBigfont ---

CDlgShowBigfont::CDlgShowBigfont(wxWindow* parent, const std::string& first, const std::string& second)
    : wxDialog(parent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxBORDER_RAISED), m_strFirst(first),
      m_strSecond(second) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const wxFont font(wxFontInfo(72).FaceName("Arial"));
    // The two texts are themselves the buttons. With the ids OK and Cancel, wxDialog closes on a
    // click on either and on Enter or Escape, with no handler needed here.
    for (auto [id, text] : {std::pair{wxID_OK, first}, std::pair{wxID_CANCEL, second}}) {
        auto* button = new wxButton(this, id, platform::ToWx(text));
        button->SetFont(font);
        sizer->Add(button, 1, wxEXPAND | wxALL, 4);
    }
    SetSizerAndFit(sizer);
    CentreOnParent();
}

// --- CDlgPicketFenceSpacing ---

CDlgPicketFenceSpacing::CDlgPicketFenceSpacing(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Picket Fence") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pEdit = AddNumberRow(this, sizer, IDC_SPACING, "Spacing of the picket fence:", "m");
    sizer->Add(platform::OkCancelButtons(this).row, 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizerAndFit(sizer);
}

bool CDlgPicketFenceSpacing::TransferDataToWindow() {
    ShowNumber(m_pEdit, m_fSpacing);
    return true;
}

bool CDlgPicketFenceSpacing::TransferDataFromWindow() {
    // A local value keeps m_fSpacing at its last accepted number when the input is refused. Zero
    // is refused along with negative numbers.
    double spacing = 0;
    if (!ReadNumberOrComplain(m_pEdit, spacing)) return false;
    if (spacing <= 0) {
        platform::MessageBox("The spacing must be greater than 0.", "Vantiro",
                             platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
    m_fSpacing = spacing;
    return true;
}

// --- CDlgPhotogateVelocity ---

CDlgPhotogateVelocity::CDlgPhotogateVelocity(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Dialog", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_TablePath(ToolTablePath("zt_id_77.tmp")) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, IDC_CLEAR_ALL, "Clear All"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, IDC_DELETE, "Delete"), 0, wxRIGHT, 6);
    // The doubled ampersand shows as one; a single one would mark a keyboard shortcut.
    buttons->Add(new wxButton(this, IDC_PLOT_EXIT, "Plot && Exit"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_OK, "Exit"), 0);
    sizer->Add(buttons, 0, wxALL, 8);
    m_pList = new wxListCtrl(this, IDC_LIST, wxDefaultPosition, wxSize(660, 240),
                             wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    const int index = static_cast<int>(1.4 * TextWidth(m_pList, "Index"));
    const int width = static_cast<int>(1.76 * TextWidth(m_pList, "v1 (m/s)"));
    for (size_t c = 0; c < kVelocityColumns.size(); ++c) {
        m_pList->AppendColumn(kVelocityColumns[c], wxLIST_FORMAT_LEFT, c == 0 ? index + 10 : width + 10);
    }
    sizer->Add(m_pList, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(sizer);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClearAll(); }, IDC_CLEAR_ALL);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // GetNextItem returns -1 when no row is selected, and OnDelete ignores that.
            OnDelete(static_cast<int>(m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)));
        },
        IDC_DELETE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnPlotAndExit(); }, IDC_PLOT_EXIT);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnExit(); }, wxID_OK);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnClose(); });
}

// m_Rows and m_Index must have the same length and order, because row r takes its number from
// m_Index[r]. Numbers therefore stay with their rows after a deletion: removing row 1 of 0, 1, 2
// leaves 0, 2.
void CDlgPhotogateVelocity::FillRows() {
    m_pList->DeleteAllItems();
    for (size_t r = 0; r < m_Rows.size(); ++r) {
        const long item = m_pList->InsertItem(static_cast<long>(r), wxString::Format("%d", m_Index[r]));
        for (int c = 0; c < 7; ++c)
            m_pList->SetItem(item, c + 1, platform::ToWx(m_Rows[r].cells[static_cast<size_t>(c)]));
    }
}

void CDlgPhotogateVelocity::OnInitDialog() {
    std::string text;
    if (ReadToolTable(m_TablePath, text)) {
        TableReadReport report;
        m_Rows = ParseVelocityTable(text, &report);
        ReportSkipped(report, m_TablePath);
    }
    // The file holds no row numbers, since SaveTable formats m_Rows alone. Loaded rows are
    // numbered afresh from 0.
    m_Index.resize(m_Rows.size());
    for (size_t r = 0; r < m_Index.size(); ++r) m_Index[r] = static_cast<int>(r);
    // AddCurrentRow does not redraw the list, so it has to run before FillRows.
    if (m_nNewRow) AddCurrentRow();
    FillRows();
    // Beside the main window, but on its display.
    if (wxWindow* parent = GetParent()) {
        const wxRect main = wxGetTopLevelParent(parent)->GetScreenRect();
        const int display = wxDisplay::GetFromWindow(parent);
        const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
        const wxSize size = GetSize();
        // The dialog starts at the main window's right edge but is pulled back to fit. With a
        // display area from 0 to 1919 and a dialog 700 wide the limit is 1219: an edge at 800
        // gives 800, one at 1500 gives 1219. The inner max keeps the upper bound from falling
        // below the lower one for a dialog wider than the display, which std::clamp requires.
        const int x = std::clamp(main.GetRight(), area.GetLeft(), std::max(area.GetLeft(), area.GetRight() - size.x));
        Move(x, area.GetTop() + 50);
    }
}

void CDlgPhotogateVelocity::AddCurrentRow() {
    if (m_fFlagLength <= 0) {
        platform::MessageBox("Invalid length!", "Vantiro", platform::MB_OK);
        return;
    }
    m_Rows.push_back(ComputeVelocityRow(m_fFlagLength, m_fDistance, m_Times));
    m_Index.push_back(static_cast<int>(m_Index.size()));
    m_nSelectedRow = static_cast<int>(m_Rows.size());
}

void CDlgPhotogateVelocity::OnDelete(int row) {
    if (row < 0 || row >= static_cast<int>(m_Rows.size())) return;
    m_Rows.erase(m_Rows.begin() + row);
    m_Index.erase(m_Index.begin() + row);
    FillRows();
}

void CDlgPhotogateVelocity::OnClearAll() {
    if (platform::MessageBox("Are you sure you want to delete all items?", "Confirm Delete", platform::MB_YESNO) !=
        platform::IDYES) {
        return;
    }
    m_Rows.clear();
    m_Index.clear();
    m_nSelectedRow = 0;
    FillRows();
}

bool CDlgPhotogateVelocity::SaveTable(const std::string& path) {
    return WriteToolTable(path, FormatVelocityTable(m_Rows));
}

void CDlgPhotogateVelocity::OnPlotAndExit() {
    // The flag is set before the dialog ends, because the opener reads it after ShowModal returns.
    m_bPlotRequested = true;
    OnExit();
}

void CDlgPhotogateVelocity::OnExit() {
    SaveTable(m_TablePath);
    EndModal(wxID_OK);
}

// The table is saved as on Exit, but the result is wxID_CANCEL, so OnViewData can tell the close
// box from the buttons.
void CDlgPhotogateVelocity::OnClose() {
    SaveTable(m_TablePath);
    EndModal(wxID_CANCEL);
}

// --- CPhotogateParam ---

CPhotogateParam::CPhotogateParam(wxWindow* parent, CFormTest& view)
    : wxDialog(parent, wxID_ANY, "Photogate Experiment Parameters"), m_View(view) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const wxString delta = wxString::FromUTF8("\xCE\x94");
    const auto addRow = [&](int id, const wxString& label, bool readOnly) {
        auto* edit = new CFloatEdit(this, id);
        edit->SetEditable(!readOnly);
        AddEditRow(this, sizer, edit, label, "m");
        return edit;
    };
    // The positions in m_pEdits are fixed: S1, S2, X1, X2, DX. The transfer methods and
    // ShowDerivedLengths index by them, so a new row must not shift them. The two read-only edits
    // hold computed values.
    m_pEdits[0] = addRow(IDC_S1, delta + "S1 (flag length):", false);
    m_pEdits[1] = addRow(IDC_S2, delta + "S2 = " + delta + "S1:", true);
    m_pEdits[2] = addRow(IDC_X1, "X1:", false);
    m_pEdits[3] = addRow(IDC_X2, "X2:", false);
    m_pEdits[4] = addRow(IDC_DX, delta + "X = X2-X1:", true);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, IDC_CALCULATE, "Calculate"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, IDC_VIEW_DATA, "View Data"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, IDC_SHIFT_MODE, "Shift Mode"), 0);
    sizer->Add(buttons, 0, wxALL, 8);
    SetSizerAndFit(sizer);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCalculate(); }, IDC_CALCULATE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnViewData(); }, IDC_VIEW_DATA);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnShiftMode(); }, IDC_SHIFT_MODE);
    // A closed panel goes with its window.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });
    // The two read-only lengths follow the typed ones from the start, not only after Calculate.
    for (int id : {IDC_S1, IDC_X1, IDC_X2})
        Bind(
            wxEVT_TEXT, [this](wxCommandEvent&) { ShowDerivedLengths(); }, id);
    // The computed lengths are set before the first transfer, so the five edits agree when the
    // panel appears.
    m_fS2 = m_fS1;
    m_fDX = m_fX2 - m_fX1;
    TransferDataToWindow();
}

void CPhotogateParam::ShowDerivedLengths() {
    m_fS2 = m_pEdits[0]->GetNumber();
    m_fDX = m_pEdits[3]->GetNumber() - m_pEdits[2]->GetNumber();
    m_pEdits[1]->SetNumber(m_fS2);
    m_pEdits[4]->SetNumber(m_fDX);
}

namespace {

// Looks at direct children only and gives an empty result for a null parent. Destroy on a
// top-level window deletes it later, so a closed panel can still be among the children; leaving it
// out keeps Open from handing back a dying one.
std::vector<CPhotogateParam*> PanelsOf(wxWindow* parent) {
    std::vector<CPhotogateParam*> panels;
    if (!parent) return panels;
    for (wxWindow* child : parent->GetChildren())
        if (auto* panel = dynamic_cast<CPhotogateParam*>(child); panel && !panel->IsBeingDeleted())
            panels.push_back(panel);
    return panels;
}

}  // namespace

// One panel per parent: an open one is returned as it is, and `view` is then not used. A new panel
// belongs to wxWidgets, which deletes it through Destroy or with its parent, so the caller must
// not delete it. Neither path calls Show.
CPhotogateParam* CPhotogateParam::Open(wxWindow* parent, CFormTest& view) {
    const std::vector<CPhotogateParam*> open = PanelsOf(parent);
    if (!open.empty()) return open.front();
    return new CPhotogateParam(parent, view);
}

void CPhotogateParam::CloseAll(wxWindow* parent) {
    for (CPhotogateParam* panel : PanelsOf(parent)) panel->Destroy();
}

// Gives nullptr for an id that is not one of the five edits.
CFloatEdit* CPhotogateParam::Edit(int id) const {
    for (CFloatEdit* edit : m_pEdits) {
        if (edit->GetId() == id) return edit;
    }
    return nullptr;
}

bool CPhotogateParam::TransferDataToWindow() {
    const std::array<double, 5> values{m_fS1, m_fS2, m_fX1, m_fX2, m_fDX};
    for (size_t i = 0; i < 5; ++i) m_pEdits[i]->SetNumber(values[i]);
    return true;
}

// Takes the three typed lengths alone; whoever calls this must work out m_fS2 and m_fDX again, as
// OnCalculate does.
bool CPhotogateParam::TransferDataFromWindow() {
    m_fS1 = m_pEdits[0]->GetNumber();
    m_fX1 = m_pEdits[2]->GetNumber();
    m_fX2 = m_pEdits[3]->GetNumber();
    return true;
}

void CPhotogateParam::OnCalculate() {
    if (m_View.CaptureRunning()) {
        platform::MessageBox("Please turn off the Scope", "Vantiro", platform::MB_OK);
        return;
    }
    if (!TransferDataFromWindow()) return;
    m_fS2 = m_fS1;
    m_fDX = m_fX2 - m_fX1;
    TransferDataToWindow();
    // Both lengths must be positive, so X2 has to be greater than X1: X1 = 0.75 and X2 = 0.25 give
    // -0.5, and the method ends without a message.
    if (m_fS1 <= 0 || m_fDX <= 0) return;
    CDlgPhotogateVelocity table(this);
    table.m_nNewRow = 1;
    table.m_fFlagLength = m_fS1;
    table.m_fDistance = m_fDX;
    table.m_Times = m_View.ComputePhotogateVelocities();
    // Checked before OnInitDialog, so unusable times add no row and the table does not open.
    if (!table.m_Times.valid) {
        platform::MessageBox("Illegal data", "Vantiro", platform::MB_OK);
        return;
    }
    // Called by hand after the fields above are set, because it is what loads the saved rows and
    // appends the new one from them.
    table.OnInitDialog();
    table.ShowModal();
    // The table has already been written by OnExit when the view is asked to load the results.
    if (table.m_bPlotRequested) m_View.LoadPhotogateResults();
}

void CPhotogateParam::OnViewData() {
    CDlgPhotogateVelocity table(this);
    // Zero makes OnInitDialog show the saved rows without adding one, so no lengths or times are
    // needed.
    table.m_nNewRow = 0;
    table.OnInitDialog();
    if (table.ShowModal() == wxID_OK && table.m_bPlotRequested) m_View.LoadPhotogateResults();
}

void CPhotogateParam::OnShiftMode() { m_View.SetupPhotogateChannels(kPhotogateSensorCode); }
