// "Input My Own Data": the keyed-in table dialog and its row entry, row editor and column-name dialogs.
#include "shell/dialogs/keyed_table_dialogs.h"

#include <charconv>
#include <cmath>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/atomic_file.h"
#include "platform/dialog_buttons.h"
#include "platform/message_box.h"
#include "platform/text_encoding.h"
#include "platform/wx_services.h"
#include "shell/dialogs/help_index_dialogs.h"
#include "state/buffer_cycle_state.h"
#include "shell/app/program.h"

namespace {

// Lets the user build a table of three value columns by hand, from live channel readings or from a
// text file, and hands it on for plotting. Ctabledata holds the rows as text in m_table, and its
// list control is a copy rebuilt after changes. The row dialogs work on floats: Ctabledata fills
// their members, runs them modally and formats the results back into text. Opening reads the table
// file, while PLOT and CLEAR ALL write it, so other edits live in memory until then.
constexpr const char* kTableFilter = "Tab Delimited File (*.txt)|*.txt";
// These names label the option boxes until the dialog opens, and later fill in for column names
// that are empty.
constexpr const char* kDefaultNames[3] = {"CH1", "CH2", "CH3"};

// A value as the number fields show it: the shortest text that reads back as the same float.
wxString ShowValue(float value) {
    // The buffer has ample room for the shortest form of a float. A value of 0.1 shows as 0.1, not
    // as 0.100000001, and the decimal point does not depend on the locale.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero, so the length comes from the end pointer. On an error
    // the text is empty.
    return wxString(text, result.ec == std::errc() ? static_cast<size_t>(result.ptr - text) : 0);
}

std::string ChosenPath(const wxFileDialog& dialog) { return platform::PathFromWx(dialog.GetPath()); }

}  // namespace

// --- The row entry and the row editor ---

KeyedRowDialog::KeyedRowDialog(wxWindow* parent, const wxString& title) : wxDialog(parent, wxID_ANY, title) {}

// Lays out the part both row dialogs share. The derived constructors make their buttons first and
// then call this; until it has run the field pointers are null, and the transfer methods and
// SelectFirstValue would fail.
void KeyedRowDialog::Build(wxSizer* buttons) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* indexRow = new wxBoxSizer(wxHORIZONTAL);
    indexRow->Add(new wxStaticText(this, wxID_ANY, "Index:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_pIndex = new wxTextCtrl(this, IDC_INDEX, "", wxDefaultPosition, wxSize(60, -1), wxTE_READONLY);
    indexRow->Add(m_pIndex);
    sizer->Add(indexRow, 0, wxALL, 8);
    // The grid fills row by row, so the first loop gives the line of names and the second the line
    // of values beneath it. The control ids are counted up from IDC_NAME1 and IDC_VALUE1, so each
    // group of three must stay consecutive.
    auto* grid = new wxFlexGridSizer(2, 3, 4, 8);
    for (size_t k = 0; k < 3; ++k) {
        m_pNames[k] = new wxTextCtrl(this, IDC_NAME1 + static_cast<int>(k), "", wxDefaultPosition, wxSize(140, -1),
                                     wxTE_READONLY);
        grid->Add(m_pNames[k], 0, wxEXPAND);
    }
    for (size_t k = 0; k < 3; ++k) {
        m_pValues[k] = new wxTextCtrl(this, IDC_VALUE1 + static_cast<int>(k), "", wxDefaultPosition, wxSize(140, -1));
        grid->Add(m_pValues[k], 0, wxEXPAND);
    }
    sizer->Add(grid, 0, wxLEFT | wxRIGHT, 8);
    sizer->Add(buttons, 0, wxALIGN_CENTER | wxALL, 10);
    SetSizerAndFit(sizer);
}

bool KeyedRowDialog::TransferDataToWindow() {
    m_pIndex->ChangeValue(wxString::Format("%d", m_nIndex));
    for (size_t k = 0; k < 3; ++k) {
        m_pNames[k]->ChangeValue(platform::ToWx(m_names[k]));
        m_pValues[k]->ChangeValue(ShowValue(m_values[k]));
    }
    return true;
}

bool KeyedRowDialog::TransferDataFromWindow() {
    // The numbers are collected here and stored together at the end, so a bad third field leaves
    // all of m_values unchanged.
    std::array<float, 3> values{};
    for (size_t k = 0; k < 3; ++k) {
        double value = 0;
        const std::string text = platform::FromWx(m_pValues[k]->GetValue().Strip(wxString::both));
        // The test is made on the float, not the double: 1e39 is a valid double but too large for
        // a float, and is refused.
        if (!ParseTableNumber(text, value) || !std::isfinite(static_cast<float>(value))) {
            platform::MessageBox("Please enter a number.", "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
            m_pValues[k]->SetFocus();
            m_pValues[k]->SelectAll();
            return false;
        }
        values[k] = static_cast<float>(value);
    }
    m_values = values;
    return true;
}

void KeyedRowDialog::SelectFirstValue() {
    m_pValues[0]->SetFocus();
    m_pValues[0]->SelectAll();
}

Cdataentry::Cdataentry(wxWindow* parent) : KeyedRowDialog(parent, "") {
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* insert = new wxButton(this, wxID_OK, "INSERT");
    insert->SetDefault();
    buttons->Add(insert, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, IDC_GET_NEXT, "GET NEXT"), 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Close"));
    Build(buttons);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnGetNext(); }, IDC_GET_NEXT);
    // Skip lets the standard handler fill the fields. CallAfter puts off the rest until that is
    // done, because filling a field afterwards would lose the selection made in it.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        event.Skip();
        CallAfter([this] { OnInitDialog(); });
    });
}

// GET NEXT has something to fetch when at least one channel is ticked, and is greyed out
// otherwise.
void Cdataentry::OnInitDialog() {
    FindWindow(IDC_GET_NEXT)->Enable(m_liveFlags[0] || m_liveFlags[1] || m_liveFlags[2]);
    SelectFirstValue();
}

// Fetches the current readings of the ticked channels into the fields. The table itself does not
// change until INSERT closes the entry.
void Cdataentry::OnGetNext() {
    for (size_t k = 0; k < 3; ++k)
        if (m_liveFlags[k]) m_values[k] = static_cast<float>(Program().bufferCycle.channelReading[k]);
    TransferDataToWindow();
}

cdataedit::cdataedit(wxWindow* parent) : KeyedRowDialog(parent, "Edit Data") {
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* change = new wxButton(this, wxID_OK, "CHANGE");
    change->SetDefault();
    buttons->Add(change, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, IDC_DELETE, "DELETE"), 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    Build(buttons);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); }, IDC_DELETE);
    // The delete flag is cleared at each opening. The selection waits for CallAfter, as in
    // Cdataentry, so that the fields are filled first.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        m_bDelete = 0;
        event.Skip();
        CallAfter([this] { SelectFirstValue(); });
    });
}

void cdataedit::OnDelete() {
    m_bDelete = 1;
    if (!Validate() || !TransferDataFromWindow()) return;
    // DELETE ends with wxID_OK just as CHANGE does. EditCurrentRow looks at m_bDelete to choose
    // between DeleteRow and ReplaceRow.
    if (IsModal()) EndModal(wxID_OK);
}

// --- Names and units ---

Cchangechname::Cchangechname(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Change Name") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(4, 3, 4, 8);
    // Fills the empty corner above the channel labels, so that the two headings land over their
    // own columns.
    grid->AddSpacer(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "Name"));
    grid->Add(new wxStaticText(this, wxID_ANY, "Unit"));
    for (size_t k = 0; k < 3; ++k) {
        grid->Add(new wxStaticText(this, wxID_ANY, wxString::Format("Channel %d", static_cast<int>(k) + 1)), 0,
                  wxALIGN_CENTER_VERTICAL);
        m_pNames[k] = new wxTextCtrl(this, IDC_NAME1 + static_cast<int>(k), "", wxDefaultPosition, wxSize(220, -1));
        m_pUnits[k] = new wxTextCtrl(this, IDC_UNIT1 + static_cast<int>(k), "", wxDefaultPosition, wxSize(90, -1));
        grid->Add(m_pNames[k], 0, wxEXPAND);
        grid->Add(m_pUnits[k], 0, wxEXPAND);
    }
    sizer->Add(grid, 0, wxALL, 10);
    sizer->Add(platform::OkCancelButtons(this, "CHANGE").row, 0, wxALIGN_CENTER | wxBOTTOM, 10);
    SetSizerAndFit(sizer);
}

bool Cchangechname::TransferDataToWindow() {
    for (size_t k = 0; k < 3; ++k) {
        m_pNames[k]->ChangeValue(platform::ToWx(m_names[k]));
        m_pUnits[k]->ChangeValue(platform::ToWx(m_units[k]));
    }
    return true;
}

// Stores the names and units in normalized form and writes them back, so that the fields show what
// was stored. No input is refused here.
bool Cchangechname::TransferDataFromWindow() {
    for (size_t k = 0; k < 3; ++k) {
        m_names[k] = NormalizeColumnName(platform::FromWx(m_pNames[k]->GetValue()));
        m_units[k] = NormalizeColumnUnit(platform::FromWx(m_pUnits[k]->GetValue()));
    }
    TransferDataToWindow();
    return true;
}

// --- The table ---

Ctabledata::Ctabledata(wxWindow* parent, std::string tableFolder)
    : wxDialog(parent, wxID_ANY, "Input My Own Data", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_folder(std::move(tableFolder)) {
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    m_pList = new wxListCtrl(this, IDC_LIST, wxDefaultPosition, wxSize(520, 360),
                             wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES | wxLC_NO_SORT_HEADER);
    sizer->Add(m_pList, 1, wxEXPAND | wxALL, 8);

    auto* side = new wxBoxSizer(wxVERTICAL);
    auto* options = new wxStaticBoxSizer(wxVERTICAL, this, "Options to Get Scope Data");
    for (size_t k = 0; k < 3; ++k) {
        m_pOptions[k] = new wxCheckBox(options->GetStaticBox(), IDC_OPTION1 + static_cast<int>(k), kDefaultNames[k]);
        options->Add(m_pOptions[k], 0, wxALL, 3);
        // OnChannelOption counts channels from 1, while the arrays count from 0.
        const int channel = static_cast<int>(k) + 1;
        m_pOptions[k]->Bind(wxEVT_CHECKBOX, [this, channel](wxCommandEvent&) { OnChannelOption(channel); });
    }
    // The box is as wide as its caption; the channel names it shows come at opening.
    options->SetMinSize(wxSize(GetTextExtent("Options to Get Scope Data").GetWidth() + 24, -1));
    side->Add(options, 0, wxEXPAND | wxBOTTOM, 8);
    // Ties each button's id and caption to its handler, so a new command of this kind needs one
    // more entry in the table below.
    struct Action {
        int id;
        const char* caption;
        void (Ctabledata::*handler)();
    };
    const Action actions[] = {{IDC_ADD_NEW, "ADD NEW", &Ctabledata::OnAddNew},
                              {IDC_EDIT_DELETE, "EDIT / DELETE", &Ctabledata::OnEditDelete},
                              {IDC_CHANGE_NAME, "CHANGE NAME", &Ctabledata::OnChangeName},
                              {IDC_CLEAR_ALL, "CLEAR ALL", &Ctabledata::OnClearAll},
                              {IDC_IMPORT, "IMPORT...", &Ctabledata::OnImport},
                              {IDC_EXPORT, "EXPORT...", &Ctabledata::OnExport}};
    for (const Action& action : actions) {
        side->Add(new wxButton(this, action.id, action.caption), 0, wxEXPAND | wxBOTTOM, 4);
        // The pointer is copied so that the lambda can hold it by value; the table of actions is
        // gone once the constructor returns.
        auto handler = action.handler;
        Bind(
            wxEVT_BUTTON, [this, handler](wxCommandEvent&) { (this->*handler)(); }, action.id);
    }
    auto* plotBox = new wxStaticBoxSizer(wxHORIZONTAL, this, "Plot");
    m_pPoint = new wxCheckBox(plotBox->GetStaticBox(), IDC_POINT, "POINT");
    m_pLine = new wxCheckBox(plotBox->GetStaticBox(), IDC_LINE, "LINE");
    plotBox->Add(m_pPoint, 0, wxALL, 3);
    plotBox->Add(m_pLine, 0, wxALL, 3);
    side->Add(plotBox, 0, wxEXPAND | wxTOP | wxBOTTOM, 4);
    m_pPoint->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnPoint(); });
    m_pLine->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnLine(); });
    auto* plot = new wxButton(this, IDC_PLOT, "PLOT");
    side->Add(plot, 0, wxEXPAND | wxBOTTOM, 4);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnPlot(); }, IDC_PLOT);
    // CLOSE has no handler here. wxDialog's standard treatment of wxID_CANCEL ends the dialog
    // without writing the table file.
    side->Add(new wxButton(this, wxID_CANCEL, "CLOSE"), 0, wxEXPAND);
    sizer->Add(side, 0, wxALL, 8);
    SetSizerAndFit(sizer);

    // The row editor is modal and its result rebuilds the list, so it is opened after the list has
    // finished with its own event. The row number is copied out because the event does not outlive
    // this handler.
    m_pList->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
        const long row = event.GetIndex();
        CallAfter([this, row] { OnClickList(static_cast<int>(row)); });
    });
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        // The table is loaded before Skip passes the event on to the standard handler, which then
        // sets the check boxes through TransferDataToWindow.
        OnInitDialog();
        event.Skip();
    });
}

std::string Ctabledata::TablePath() const { return (std::filesystem::path(m_folder) / kKeyedTableFileName).string(); }

// Measures in the list's own font, so that the column widths follow it.
int Ctabledata::TextWidth(const std::string& text) const {
    return m_pList->GetTextExtent(platform::ToWx(text)).GetWidth();
}

void Ctabledata::OnInitDialog() {
    for (size_t k = 0; k < 3; ++k) {
        m_pOptions[k]->SetLabel(platform::ToWx(m_channelNames[k]));
        m_pOptions[k]->SetMinSize(m_pOptions[k]->GetBestSize());
    }
    // Room for the channel names; the layout is made again, since the dialog keeps its size when the
    // names are no wider than the box's caption.
    GetSizer()->SetSizeHints(this);
    Layout();
    KeyedDataTable read;
    std::string message;
    // A missing file gives an empty table without a message; a damaged one gives a warning first.
    // In both cases nothing is written here, so a damaged file stays on disk until PLOT or CLEAR
    // ALL replaces it.
    switch (ReadKeyedTableFile(TablePath(), read, &message)) {
        case TableRead::Read: m_table = read; break;
        case TableRead::Damaged:
            platform::MessageBox("The table file cannot be read:\n" + message, "Input My Own Data",
                                 platform::MB_OK | platform::MB_ICONWARNING);
            [[fallthrough]];
        case TableRead::Missing: m_table = KeyedDataTable{}; break;
    }
    RebuildHeads(false);
    RebuildRows();
}

// Replaces all the columns, so the rows have to be filled in afterwards: OnInitDialog calls
// RebuildRows next, and OnClearAll has already emptied the list.
void Ctabledata::RebuildHeads(bool compact) {
    m_pList->DeleteAllColumns();
    m_pList->InsertColumn(0, "Index");
    for (size_t k = 0; k < 3; ++k) {
        const std::string head = compact ? m_table.names[k] + "(" + m_table.units[k] + ")"
                                         : m_table.names[k] + " (" + m_table.units[k] + ")";
        m_pList->InsertColumn(static_cast<long>(k) + 1, platform::ToWx(head));
        // Multiplying before dividing keeps the extra width in whole numbers: a heading of 60
        // pixels gets 60 * 13 / 10 = 78, whereas 13 / 10 alone would be 1.
        m_pList->SetColumnWidth(static_cast<int>(k) + 1,
                                compact ? 2 * TextWidth("Channel1") : TextWidth(head) * 13 / 10);
    }
    m_pList->SetColumnWidth(0, TextWidth("Index") * 3 / 2);
}

// The index shown is the row's position from 0 and is not stored in the table. After row 1 is
// deleted, the old row 2 is shown as row 1.
void Ctabledata::RebuildRows() {
    m_pList->DeleteAllItems();
    for (size_t n = 0; n < m_table.rows.size(); ++n) {
        const long item = m_pList->InsertItem(static_cast<long>(n), wxString::Format("%d", static_cast<int>(n)));
        for (size_t k = 0; k < 3; ++k)
            m_pList->SetItem(item, static_cast<int>(k) + 1, platform::ToWx(m_table.rows[n][k]));
    }
}

// Reads the row as the list shows it: text 0 is the index, and 1 to 3 are the values. The row must
// exist in the list.
std::array<std::string, 4> Ctabledata::RowTexts(int row) const {
    std::array<std::string, 4> texts;
    for (int k = 0; k < 4; ++k) texts[static_cast<size_t>(k)] = platform::FromWx(m_pList->GetItemText(row, k));
    return texts;
}

bool Ctabledata::TransferDataToWindow() {
    for (size_t k = 0; k < 3; ++k) m_pOptions[k]->SetValue(m_channelOptions[k] != 0);
    m_pPoint->SetValue(m_point != 0);
    m_pLine->SetValue(m_line != 0);
    return true;
}

bool Ctabledata::TransferDataFromWindow() {
    for (size_t k = 0; k < 3; ++k) m_channelOptions[k] = m_pOptions[k]->GetValue() ? 1 : 0;
    m_point = m_pPoint->GetValue() ? 1 : 0;
    m_line = m_pLine->GetValue() ? 1 : 0;
    return true;
}

// Unticking a box, or ticking one while a capture runs, stores the new state and asks nothing. The
// request flag is cleared first, so an earlier yes does not linger.
void Ctabledata::OnChannelOption(int channel) {
    m_scopeRequest = false;
    TransferDataFromWindow();
    if (!m_channelOptions[static_cast<size_t>(channel - 1)] || m_captureRunning) return;
    const int answer = platform::MessageBox(
        "To get realtime data from the sensor/sensors, you need to turn on the scope! Do you want to turn on the "
        "scope now?",
        "Vantiro", platform::MB_YESNO | platform::MB_ICONQUESTION);
    if (answer != platform::IDYES) return;
    m_scopeRequest = true;
    // This ends with the same code as CLOSE; m_scopeRequest is what tells the two apart. After a
    // no the box stays ticked and the dialog stays open.
    if (IsModal()) EndModal(wxID_CANCEL);
}

// INSERT stores a row and opens the entry again for the next one, until the user closes it. With
// three rows the first entry shows index 3, and after INSERT the next shows 4.
void Ctabledata::OnAddNew() {
    m_currentRow = static_cast<int>(m_table.rows.size());
    // Brings the channel options up to date, since the loop reads them to decide which values
    // start from live readings.
    TransferDataFromWindow();
    for (;;) {
        // A new dialog for each row starts with the readings of that moment; channels that are not
        // ticked start at 0.
        Cdataentry entry(this);
        entry.m_nIndex = m_currentRow;
        entry.m_names = m_table.names;
        for (size_t k = 0; k < 3; ++k) {
            entry.m_liveFlags[k] = m_channelOptions[k];
            entry.m_values[k] =
                m_channelOptions[k] ? static_cast<float>(Program().bufferCycle.channelReading[k]) : 0.0f;
        }
        if (entry.ShowModal() != wxID_OK) return;
        m_values = entry.m_values;
        KeyedRow row{FormatKeyedValue(m_values[0]), FormatKeyedValue(m_values[1]), FormatKeyedValue(m_values[2])};
        const size_t at = static_cast<size_t>(m_currentRow);
        if (at < m_table.rows.size())
            m_table.rows[at] = row;
        else
            m_table.rows.push_back(row);
        RebuildRows();
        m_currentRow = static_cast<int>(m_table.rows.size());
    }
}

void Ctabledata::OnEditDelete() {
    int index = 0;
    if (!AskIndex(this, "Edit/Delete Data", 0, index)) return;
    const int count = static_cast<int>(m_table.rows.size());
    // AskIndex accepts whole numbers beyond the table, so the range is checked here. An empty
    // table has its own text, because the general one would speak of rows 0 to -1.
    if (index < 0 || index >= count) {
        const std::string text = count == 0 ? "The table has no rows."
                                            : "There is no row " + std::to_string(index) +
                                                  ". The rows are numbered 0 to " + std::to_string(count - 1) + ".";
        platform::MessageBox(text, "Edit/Delete Data", platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    m_currentRow = index;
    EditCurrentRow();
}

void Ctabledata::OnClickList(int row) {
    // The call was put off by CallAfter, so the row is checked against the table as it is now.
    if (row < 0 || row >= static_cast<int>(m_table.rows.size())) return;
    m_currentRow = row;
    EditCurrentRow();
}

// Edits the row m_currentRow points to; both callers check the range before setting it, and the
// indexing here relies on that. ReplaceRow and DeleteRow use the same member.
void Ctabledata::EditCurrentRow() {
    cdataedit editor(this);
    editor.m_nIndex = m_currentRow;
    editor.m_names = m_table.names;
    // This reference goes stale once the table changes, so it is used to fill the editor and not
    // after the dialog has run.
    const KeyedRow& row = m_table.rows[static_cast<size_t>(m_currentRow)];
    for (size_t k = 0; k < 3; ++k) {
        double value = 0;
        ParseTableNumber(row[k], value);
        editor.m_values[k] = static_cast<float>(value);
    }
    if (editor.ShowModal() == wxID_OK) {
        m_values = editor.m_values;
        if (editor.m_bDelete)
            DeleteRow();
        else
            ReplaceRow(m_values);
    }
    // A click on a row that is still selected sends no new selection event. Clearing the selection
    // lets the same row be opened again, for instance after Cancel.
    for (long item = -1; (item = m_pList->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1;)
        m_pList->SetItemState(item, 0, wxLIST_STATE_SELECTED);
}

void Ctabledata::ReplaceRow(const std::array<float, 3>& values) {
    m_table.rows[static_cast<size_t>(m_currentRow)] = {FormatKeyedValue(values[0]), FormatKeyedValue(values[1]),
                                                       FormatKeyedValue(values[2])};
    RebuildRows();
}

// Deletes after a second question; a no leaves the row as it was. The later rows move up, and
// rebuilding the list gives them their new numbers.
void Ctabledata::DeleteRow() {
    const std::string question = "Are you sure you want to delete row " + std::to_string(m_currentRow) + " ?";
    if (platform::MessageBox(question, "Confirm Delete", platform::MB_YESNO | platform::MB_ICONQUESTION) !=
        platform::IDYES)
        return;
    m_table.rows.erase(m_table.rows.begin() + m_currentRow);
    RebuildRows();
}

void Ctabledata::OnChangeName() {
    TransferDataFromWindow();
    Cchangechname editor(this);
    // A ticked channel offers its own current name and unit, the others what the table already
    // holds. The table takes them over when the user confirms with CHANGE.
    for (size_t k = 0; k < 3; ++k) {
        editor.m_names[k] = m_channelOptions[k] ? m_channelNames[k] : m_table.names[k];
        editor.m_units[k] = m_channelOptions[k] ? m_channelUnits[k] : m_table.units[k];
    }
    if (editor.ShowModal() != wxID_OK) return;
    m_table.names = editor.m_names;
    m_table.units = editor.m_units;
    // The headings are changed in place, so the rows in the list need no refilling. The mask
    // limits the change to the text, and the width is set separately.
    for (size_t k = 0; k < 3; ++k) {
        wxListItem head;
        head.SetMask(wxLIST_MASK_TEXT);
        head.SetText(platform::ToWx(m_table.names[k] + "(" + m_table.units[k] + ")"));
        m_pList->SetColumn(static_cast<int>(k) + 1, head);
        m_pList->SetColumnWidth(static_cast<int>(k) + 1, 2 * TextWidth("Channel1"));
    }
}

void Ctabledata::OnClearAll() {
    if (platform::MessageBox("Are you sure you want to delete all items?", "Confirm Delete",
                             platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return;
    // The rows are gone before the question about names is asked, so a no there keeps the names
    // but does not bring the rows back.
    m_table.rows.clear();
    RebuildRows();
    m_currentRow = 0;
    m_values = {};
    const bool reset = platform::MessageBox("Do you want to reset all channel names?", "Confirm Reset Channel Names",
                                            platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES;
    for (size_t k = 0; k < 3; ++k) {
        if (reset) {
            m_table.names[k] = kDefaultNames[k];
            m_table.units[k] = "V";
        } else if (m_table.names[k].empty()) {
            m_table.names[k] = kDefaultNames[k];
        }
    }
    std::string error;
    // The cleared table goes to disk at once. If that fails the user is told, and the table in
    // memory stays cleared.
    if (!platform::WriteFileAtomically(TablePath(), FormatClearedKeyedTableFile(m_table), &error))
        platform::MessageBox("The table file " + TablePath() + " could not be written.\n" + error, "Input My Own Data",
                             platform::MB_OK | platform::MB_ICONWARNING);
    if (reset) RebuildHeads(false);
}

void Ctabledata::OnImport() {
    wxFileDialog dialog(this, "Open", "", "", kTableFilter, wxFD_OPEN);
    if (dialog.ShowModal() != wxID_OK) return;
    const std::string path = ChosenPath(dialog);
    std::string bytes;
    if (!platform::ReadWholeFile(path, bytes)) {
        platform::MessageBox(platform::PathForMessage("The file " + path + " cannot be opened."), "IMPORT",
                             platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    // The file is parsed into a separate list, so one that cannot be read or parsed leaves the
    // present table as it was. A good file replaces all rows and keeps the names and units.
    std::vector<KeyedRow> rows;
    std::string message;
    if (ParseKeyedImport(bytes, rows, &message) != TableRead::Read) {
        platform::MessageBox(platform::PathForMessage("The file " + path) + " cannot be imported:\n" + message,
                             "IMPORT", platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    m_table.rows = std::move(rows);
    RebuildRows();
    m_pList->SetColumnWidth(0, 2 * TextWidth("Index"));
    for (int k = 1; k <= 3; ++k) m_pList->SetColumnWidth(k, 2 * TextWidth("Channel1"));
}

void Ctabledata::OnExport() {
    wxFileDialog dialog(this, "Save As", "", "", kTableFilter, wxFD_SAVE);
    if (dialog.ShowModal() != wxID_OK) return;
    const std::string path = ChosenPath(dialog);
    std::string error;
    // Exports the rows alone; the column names and units are not handed to the formatter.
    if (!platform::WriteFileAtomically(path, FormatKeyedExport(m_table.rows), &error))
        platform::MessageBox(platform::PathForMessage("The table could not be written to " + path + ".\n" + error),
                             "EXPORT", platform::MB_OK | platform::MB_ICONWARNING);
}

void Ctabledata::OnPoint() {
    TransferDataFromWindow();
    // The first argument says which box was clicked: true for POINT, false for LINE. The flags are
    // read from the boxes before the call and shown again after it, so that the boxes match the
    // outcome.
    KeepPointOrLine(true, m_point, m_line);
    TransferDataToWindow();
}

void Ctabledata::OnLine() {
    TransferDataFromWindow();
    KeepPointOrLine(false, m_point, m_line);
    TransferDataToWindow();
}

void Ctabledata::OnPlot() {
    // Stores the options first, so that the caller finds the ticked channels and the POINT and
    // LINE choice in the members after the dialog ends.
    TransferDataFromWindow();
    if (!m_table.rows.empty()) {
        // Empty names get their defaults before the table is written, so the file holds a name for
        // each column.
        for (size_t k = 0; k < 3; ++k)
            if (m_table.names[k].empty()) m_table.names[k] = kDefaultNames[k];
        std::string error;
        if (!platform::WriteFileAtomically(TablePath(), FormatKeyedTableFile(m_table), &error)) {
            platform::MessageBox("The table file " + TablePath() +
                                     " could not be written, so the table cannot be "
                                     "plotted.\n" +
                                     error,
                                 "Input My Own Data", platform::MB_OK | platform::MB_ICONWARNING);
            // A failed write keeps the dialog open with the table intact, so the user can try
            // again. An empty table skips the writing and goes straight to the end.
            return;
        }
    }
    if (IsModal()) EndModal(wxID_OK);
}
