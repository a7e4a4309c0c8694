// The "Export As Text File" dialog: which channels, how many points and which range, and the file.
#include "analysis/export_file_dialog.h"

#include <cstdint>
#include <filesystem>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "analysis/export_choices.h"
#include "platform/dialog_buttons.h"
#include "platform/message_box.h"
#include "platform/text_encoding.h"
#include "platform/wx_services.h"

namespace {

// Lays out the export dialog and moves its choices between controls and members; writing the data
// is left to the caller. The data mode, total, folder and first point must be set before the
// dialog is shown, because the first TransferDataToWindow derives the boxes, counts, last point
// and file name from them. On OK, OnOK settles overwriting and stores the channels and maximum
// count, then lets the event go on to wxDialog, which calls TransferDataFromWindow for the range
// and file name.
bool ParseInteger(const wxString& typed, int& value) {
    wxString text = typed;
    text.Trim(true).Trim(false);
    long parsed = 0;
    // ToLong rejects text with trailing characters, and long can be wider than int, hence the
    // explicit range test. On failure value is left alone, which OnBrowse relies on.
    if (text.empty() || !text.ToLong(&parsed) || parsed < INT32_MIN || parsed > INT32_MAX) return false;
    value = static_cast<int>(parsed);
    return true;
}

}  // namespace

Cexportfile::Cexportfile(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Export As Text File") {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxHORIZONTAL, this, "Which Channel(s) to export ?");
    const int ids[4] = {IDC_CHANNEL1, IDC_CHANNEL2, IDC_CHANNEL3, IDC_CHANNEL4};
    for (int c = 0; c < 4; ++c) {
        m_pChannels[static_cast<size_t>(c)] =
            new wxCheckBox(group->GetStaticBox(), ids[c], wxString::Format("Channel %d", c + 1));
        group->Add(m_pChannels[static_cast<size_t>(c)], 0, wxALL, 4);
    }
    column->Add(group, 0, wxEXPAND | wxALL, 8);

    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "Total number of data points per channel"), 0, wxALIGN_CENTER_VERTICAL);
    m_pTotal = new wxTextCtrl(this, IDC_TOTAL_EDIT, "", wxDefaultPosition, wxSize(110, -1), wxTE_READONLY);
    grid->Add(m_pTotal);
    grid->Add(new wxStaticText(this, wxID_ANY, "Maximum number of data points (per channel) to export"), 0,
              wxALIGN_CENTER_VERTICAL);
    m_pPoints = new wxComboBox(this, IDC_POINTS_COMBO, "", wxDefaultPosition, wxSize(110, -1), 0, nullptr,
                               wxCB_READONLY | wxCB_DROPDOWN);
    grid->Add(m_pPoints);
    grid->Add(new wxStaticText(this, wxID_ANY, "The Range of Data Points:"), 0, wxALIGN_CENTER_VERTICAL);
    auto* range = new wxBoxSizer(wxHORIZONTAL);
    m_pFirst = new wxTextCtrl(this, IDC_FIRST_EDIT, "", wxDefaultPosition, wxSize(90, -1));
    m_pLast = new wxTextCtrl(this, IDC_LAST_EDIT, "", wxDefaultPosition, wxSize(90, -1));
    range->Add(m_pFirst);
    range->Add(new wxStaticText(this, wxID_ANY, "----"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 6);
    range->Add(m_pLast);
    grid->Add(range);
    grid->Add(new wxStaticText(this, wxID_ANY, "Export Filename"), 0, wxALIGN_CENTER_VERTICAL);
    auto* file = new wxBoxSizer(wxHORIZONTAL);
    // The name is read-only, so the user can change it only through the chooser in OnBrowse.
    m_pFile = new wxTextCtrl(this, IDC_FILE_EDIT, "", wxDefaultPosition, wxSize(320, -1), wxTE_READONLY);
    file->Add(m_pFile, 1, wxEXPAND | wxRIGHT, 6);
    file->Add(new wxButton(this, IDC_BROWSE, "Browse..."));
    grid->Add(file, 1, wxEXPAND);
    column->Add(grid, 0, wxEXPAND | wxALL, 8);

    column->Add(platform::OkCancelButtons(this).row, 0, wxALIGN_RIGHT | wxALL, 8);
    SetSizerAndFit(column);

    Bind(wxEVT_BUTTON, &Cexportfile::OnBrowse, this, IDC_BROWSE);
    Bind(wxEVT_BUTTON, &Cexportfile::OnOK, this, wxID_OK);
}

bool Cexportfile::TransferDataToWindow() {
    // wxWidgets calls this when the dialog opens and OnBrowse calls it again. Without the flag,
    // browsing would reset the boxes, the count and the file name just chosen.
    if (!m_Opened) {
        // The opening's choices; later refreshes only show the members.
        m_Opened = true;
        const ExportChannelBoxes boxes = ExportChannelBoxesOfMode(m_DataMode);
        for (size_t c = 0; c < 4; ++c) {
            m_pChannels[c]->SetValue(boxes.checked[c]);
            m_pChannels[c]->Enable(boxes.enabled[c]);
        }
        const ExportPointChoices choices = ExportPointCountChoices(m_TotalPoints);
        m_PointCounts = choices.counts;
        m_pPoints->Clear();
        for (int count : m_PointCounts) m_pPoints->Append(wxString::Format("%d", count));
        m_pPoints->SetSelection(choices.selected);
        m_pPoints->Enable(choices.enabled);
        // Both ends of the range are included, hence the - 1: a first point of 1 with 500 points
        // ends at 500.
        m_LastPoint = m_PointCounts[static_cast<size_t>(choices.selected)] + m_FirstPoint - 1;
        m_FileName = DefaultExportFile(m_Folder);
    }
    // ChangeValue, unlike SetValue, sends no text event, so a refresh does not look like typing.
    m_pFile->ChangeValue(platform::PathToWx(m_FileName));
    m_pTotal->ChangeValue(wxString::Format("%d", m_TotalPoints));
    m_pFirst->ChangeValue(wxString::Format("%d", m_FirstPoint));
    m_pLast->ChangeValue(wxString::Format("%d", m_LastPoint));
    return true;
}

bool Cexportfile::TransferDataFromWindow() {
    int first = 0;
    int last = 0;
    // Both fields are parsed into locals first, so a bad second number cannot leave the members
    // with half a new range.
    for (auto [edit, value] : {std::pair<wxTextCtrl*, int*>{m_pFirst, &first}, {m_pLast, &last}}) {
        if (!ParseInteger(edit->GetValue(), *value)) {
            platform::MessageBox("Please enter an integer.", "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
            edit->SetFocus();
            // Returning false stops wxDialog from closing, and the focus waits in the field to
            // correct.
            return false;
        }
    }
    m_FirstPoint = first;
    m_LastPoint = last;
    m_FileName = platform::PathFromWx(m_pFile->GetValue());
    return true;
}

void Cexportfile::OnBrowse(wxCommandEvent&) {
    // Overwriting is asked once, by OK; the chooser itself does not ask.
    wxFileDialog chooser(this, "Save As", platform::PathToWx(m_Folder), "untitled.csv",
                         "Comma Delimited Data File (*.csv)|*.csv", wxFD_SAVE);
    if (chooser.ShowModal() != wxID_OK) return;
    std::string path = platform::PathFromWx(chooser.GetPath());
    // GTK's chooser may not have taken a name set before it was shown; its parts hold it.
    if (path.empty() && !chooser.GetFilename().empty())
        path = (std::filesystem::path(platform::PathFromWx(chooser.GetDirectory())) /
                platform::PathFromWx(chooser.GetFilename()))
                   .string();
    if (path.empty()) return;
    // The typed range is saved first because the refresh below rewrites both fields from the
    // members. Text that is not an integer falls back to the member's earlier value, without a
    // message.
    int first = m_FirstPoint;
    int last = m_LastPoint;
    ParseInteger(m_pFirst->GetValue(), first);
    ParseInteger(m_pLast->GetValue(), last);
    m_FirstPoint = first;
    m_LastPoint = last;
    m_FileName = path;
    TransferDataToWindow();
}

void Cexportfile::OnOK(wxCommandEvent& event) {
    const std::string name = platform::PathFromWx(m_pFile->GetValue());
    std::error_code ec;
    // With the error code, a failed lookup counts as no existing file instead of throwing out of
    // the event handler.
    if (std::filesystem::exists(name, ec)) {
        const int answer = platform::MessageBox(
            platform::PathForMessage("Are you sure you want to overwrite the file: " + name + " ?"),
            "File Exists! Overwrite?", platform::MB_YESNO | platform::MB_ICONQUESTION);
        // Leaving without Skip ends the handling of the click here: the dialog stays open and no
        // result has been stored.
        if (answer != platform::IDYES) return;
    }
    const int selected = m_pPoints->GetSelection();
    // With nothing selected GetSelection returns -1, and m_MaximumPoints keeps its value.
    if (selected >= 0 && selected < static_cast<int>(m_PointCounts.size()))
        m_MaximumPoints = m_PointCounts[static_cast<size_t>(selected)];
    // Boxes disabled at opening are also unchecked, so they come back false. If the range is then
    // refused, the dialog stays open and the next OK stores the channels afresh.
    for (size_t c = 0; c < 4; ++c) m_Channels[c] = m_pChannels[c]->GetValue();
    event.Skip();  // the framework's OK: the range must hold integers
}
