// The sensor-group and own-sensor dialogs: group names, the choice of how to define a sensor, the list of
// own sensors and the fields of one.
#include "shell/dialogs/own_sensor_dialogs.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "platform/atomic_file.h"
#include "platform/dialog_buttons.h"
#include "platform/message_box.h"
#include "platform/wx_services.h"
#include "sensors/install_folder.h"
#include "sensors/sensor_calibration_edits.h"
#include "sensors/sensor_choice_lists.h"
#include "sensors/sensor_file_paths.h"
#include "sensors/sensor_file_text.h"
#include "sensors/sensor_help_texts.h"
#include "sensors/system_file.h"
#include "shell/dialogs/help_index_dialogs.h"
#include "shell/dialogs/input_edit_dialog.h"
#include "state/own_sensors.h"
#include "shell/app/program.h"

namespace {

// Edits the sensor-group names in class.txt and the user's own sensors in sensors.txt. Both list
// dialogs read their file when they open, change a copy in memory and write it back when closed
// with their OK button; a flag set by the read keeps an unread file from being overwritten, and
// lines the parser skipped stop the write as well. The sensor list opens a field dialog for one
// row and takes its values back when that closes. The field checks warn, return the focus to the
// field and let the field dialog stay open.
void Warn(const std::string& text, const std::string& caption) {
    platform::MessageBox(text, caption, platform::MB_OK | platform::MB_ICONWARNING);
}

// Focus and selection come after the message box has closed, so the next key typed replaces the
// refused text.
void Refuse(wxTextCtrl* edit, const std::string& text) {
    Warn(text, "Vantiro");
    edit->SetFocus();
    edit->SelectAll();
}

std::string FormatReal(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

wxButton* AddButton(wxWindow* parent, wxSizer* sizer, int id, const char* label) {
    auto* button = new wxButton(parent, id, label);
    sizer->Add(button, 0, wxALL, 5);
    return button;
}

}  // namespace

bool ReadSensorDialogFile(const std::string& path, const std::string& caption, std::string& text) {
    if (platform::ReadWholeFile(path, text)) return true;
    Warn(kMissingSensorFileText, caption);
    return false;
}

// The check runs on the UTF-8 form, before FromWx converts the text to the program's own bytes, so
// a character that the conversion would lose can still be refused. On refusal `bytes` is left as
// it was.
bool TakeSensorText(wxTextCtrl* edit, const char* what, std::string& bytes) {
    // The buffer points into the string's own conversion: the string must outlive it.
    const wxString value = edit->GetValue();
    const wxScopedCharBuffer utf8 = value.utf8_str();
    const std::string problem = SensorTextProblem(std::string_view(utf8.data(), utf8.length()), what);
    if (!problem.empty()) {
        Refuse(edit, problem);
        return false;
    }
    bytes = platform::FromWx(edit->GetValue());
    return true;
}

// Blanks at either end are ignored, but all the rest must be a number: "12.5" passes, while "12x"
// stops strtod at the 'x' and is refused. isfinite also turns away "inf", "nan" and overflows such
// as "1e999". `value` changes only on success.
bool TakeNumber(wxTextCtrl* edit, double& value) {
    const std::string typed = platform::FromWx(edit->GetValue().Strip(wxString::both));
    char* end = nullptr;
    const double parsed = typed.empty() ? 0 : std::strtod(typed.c_str(), &end);
    // The empty test must come first: strtod was not called then and `end` is still null.
    if (typed.empty() || *end != '\0' || !std::isfinite(parsed)) {
        Refuse(edit, "Please enter a number.");
        return false;
    }
    value = parsed;
    return true;
}

bool TakeInteger(wxTextCtrl* edit, int& value) {
    const std::string typed = platform::FromWx(edit->GetValue().Strip(wxString::both));
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    const long parsed = typed.empty() ? 0 : std::strtol(typed.c_str(), &end, 10);
    // Where long has 32 bits, "3000000000" is caught by ERANGE; where it has 64, strtol returns it
    // whole and the INT_MAX test catches it.
    if (typed.empty() || *end != '\0' || errno == ERANGE || parsed > INT_MAX || parsed < INT_MIN) {
        Refuse(edit, "Please enter a whole number.");
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

// --- Ccustomclass ---

Ccustomclass::Ccustomclass(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Change Group Name") {
    FindSensorFilePaths(Program());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Choose a group to give it a name of your own:"), 0, wxALL, 8);
    m_pList = new wxListBox(this, IDC_GROUP_LIST, wxDefaultPosition, wxSize(320, 220));
    sizer->Add(m_pList, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    AddButton(this, buttons, IDC_HELP_BUTTON, "HELP");
    AddButton(this, buttons, wxID_OK, "DONE")->SetDefault();
    sizer->Add(buttons, 0, wxALIGN_CENTER | wxALL, 5);
    SetSizerAndFit(sizer);
    m_pList->Bind(wxEVT_LISTBOX, &Ccustomclass::OnSelect, this);
    m_pList->Bind(wxEVT_LISTBOX_DCLICK, &Ccustomclass::OnSelect, this);
    Bind(wxEVT_BUTTON, &Ccustomclass::OnHelp, this, IDC_HELP_BUTTON);
}

// Returns true even if class.txt could not be read: the list is then empty, and m_bRead stops
// TransferDataFromWindow from writing.
bool Ccustomclass::TransferDataToWindow() {
    ChangeToInstallFolder(Program());
    m_pList->Clear();
    std::string text;
    m_bRead = ReadSensorDialogFile(Program().sensorFiles.classFilePath, "class.txt", text);
    if (!m_bRead) return true;
    m_GroupNames = ReadGroupNameTable(text);
    // Groups count from 1 and list items from 0, so item n is group n + 1. RenameLine relies on
    // this, so no group may be left out of the list.
    for (int line = 1; line <= m_GroupNames.lastLine; ++line) {
        m_pList->Append(platform::ToWx(GroupItemText(line, m_GroupNames.names[static_cast<size_t>(line)])));
    }
    return true;
}

// Runs on DONE. Every path returns true, so the dialog closes even when the file is left alone or
// the write fails; the warnings do not hold it open.
bool Ccustomclass::TransferDataFromWindow() {
    if (!m_bRead) return true;
    if (!m_GroupNames.skippedLines.empty()) {
        Warn(
            "Vantiro did not change class.txt: these lines hold no group number from 0 to 12, and rewriting "
            "the file would lose them:\n" +
                sensor_text::LineList(m_GroupNames.skippedLines),
            "class.txt");
        return true;
    }
    std::string message;
    if (!WriteGroupNames(Program().sensorFiles.classFilePath, m_GroupNames, message)) Warn(message, "class.txt");
    return true;
}

void Ccustomclass::RenameLine(int line) {
    if (line < 1 || line >= static_cast<int>(m_pList->GetCount())) {
        platform::MessageBox("You can only change the name of Group 2 and above.", "Change Group Name",
                             platform::MB_OK | platform::MB_ICONINFORMATION);
        return;
    }
    const int group = line + 1;
    Cinputedit edit(this);
    edit.m_strText = m_GroupNames.names[static_cast<size_t>(group)];
    if (edit.ShowModal() != wxID_OK) return;
    // The edit's own text: a character outside Windows-1252 must be refused, not turned into '?'.
    const wxString value = edit.Edit()->GetValue();
    const wxScopedCharBuffer utf8 = value.utf8_str();
    const std::string problem = SensorTextProblem(std::string_view(utf8.data(), utf8.length()), "group name");
    if (!problem.empty()) {
        Warn(problem, "Change Group Name");
        return;
    }
    // Only memory and the list change here; class.txt is written on DONE.
    m_GroupNames.names[static_cast<size_t>(group)] = edit.m_strText;
    m_pList->SetString(static_cast<unsigned>(line), platform::ToWx(GroupItemText(group, edit.m_strText)));
}

void Ccustomclass::OnSelect(wxCommandEvent& event) { RenameLine(event.GetSelection()); }

void Ccustomclass::OnHelp(wxCommandEvent&) { ShowHelpText(this, SensorGroupHelpText(false)); }

// --- Cdefsensor_opt ---

Cdefsensor_opt::Cdefsensor_opt(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Define My Own Sensors...") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pOwn = new wxRadioButton(this, IDC_OWN_RADIO, "define/edit/delete my own sensor.", wxDefaultPosition,
                               wxDefaultSize, wxRB_GROUP);
    m_pFromExisting =
        new wxRadioButton(this, IDC_FROM_EXISTING_RADIO, "define a new sensor based on an existing sensor.");
    sizer->Add(new wxStaticText(this, wxID_ANY, "I want to"), 0, wxALL, 8);
    sizer->Add(m_pOwn, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    sizer->Add(m_pFromExisting, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    sizer->Add(platform::OkCancelButtons(this).row, 0, wxALIGN_CENTER | wxALL, 8);
    SetSizerAndFit(sizer);
}

bool Cdefsensor_opt::TransferDataToWindow() {
    m_pOwn->SetValue(true);
    return true;
}

bool Cdefsensor_opt::TransferDataFromWindow() {
    // 0 is an own sensor, 1 a sensor based on an existing one. It is set only on OK, so after
    // Cancel m_nOption keeps its earlier value.
    m_nOption = m_pFromExisting->GetValue() ? 1 : 0;
    return true;
}

// --- Ceditsensor ---

Ceditsensor::Ceditsensor(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Define Sensor") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(3, 6, 8);
    grid->AddGrowableCol(1);
    auto label = [&](const char* text) {
        grid->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL);
    };
    const wxSize wide(260, -1), narrow(100, -1);

    label("Sensor Group:");
    m_pGroup = new wxChoice(this, IDC_GROUP_COMBO, wxDefaultPosition, wide);
    grid->Add(m_pGroup, 1, wxEXPAND);
    grid->AddSpacer(0);
    label("User-defined Sensor #");
    m_pCode = new wxStaticText(this, IDC_CODE_TEXT, "");
    grid->Add(m_pCode, 0, wxALIGN_CENTER_VERTICAL);
    grid->AddSpacer(0);
    label("Sensor Name:");
    m_pName = new wxTextCtrl(this, IDC_NAME_EDIT, "", wxDefaultPosition, wide);
    grid->Add(m_pName, 1, wxEXPAND);
    grid->AddSpacer(0);
    label("Unit:");
    m_pUnit = new wxTextCtrl(this, IDC_UNIT_EDIT, "", wxDefaultPosition, narrow);
    grid->Add(m_pUnit, 0);
    grid->AddSpacer(0);
    label("Minimum:");
    // The validators only limit which characters can be typed: "1-2" gets past the numeric filter,
    // and TakeNumber then refuses it.
    m_pMinimum =
        new wxTextCtrl(this, IDC_MINIMUM_EDIT, "", wxDefaultPosition, narrow, 0, wxTextValidator(wxFILTER_NUMERIC));
    grid->Add(m_pMinimum, 0);
    m_pMinimumUnit = new wxStaticText(this, IDC_MINIMUM_UNIT, "");
    grid->Add(m_pMinimumUnit, 0, wxALIGN_CENTER_VERTICAL);
    label("Maximum:");
    m_pMaximum =
        new wxTextCtrl(this, IDC_MAXIMUM_EDIT, "", wxDefaultPosition, narrow, 0, wxTextValidator(wxFILTER_NUMERIC));
    grid->Add(m_pMaximum, 0);
    m_pMaximumUnit = new wxStaticText(this, IDC_MAXIMUM_UNIT, "");
    grid->Add(m_pMaximumUnit, 0, wxALIGN_CENTER_VERTICAL);
    label("Decimal Places:");
    m_pDecimals =
        new wxTextCtrl(this, IDC_DECIMALS_EDIT, "", wxDefaultPosition, narrow, 0, wxTextValidator(wxFILTER_DIGITS));
    grid->Add(m_pDecimals, 0);
    grid->AddSpacer(0);
    sizer->Add(grid, 1, wxEXPAND | wxALL, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    AddButton(this, buttons, IDC_HELP_BUTTON, "HELP");
    buttons->Add(platform::OkCancelButtons(this).row, 0, wxALL, 5);
    sizer->Add(buttons, 0, wxALIGN_CENTER | wxALL, 5);
    SetSizerAndFit(sizer);

    m_pGroup->Bind(wxEVT_CHOICE, &Ceditsensor::OnGroupChanged, this);
    m_pUnit->Bind(wxEVT_TEXT, &Ceditsensor::OnUnitChanged, this);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ShowHelpText(this, DefineSensorHelpText()); }, IDC_HELP_BUTTON);
}

// The caller must set the members before showing the dialog. ChangeValue sends no text event, so
// OnUnitChanged does not run here and the two unit labels have to be set as well.
bool Ceditsensor::TransferDataToWindow() {
    ChangeToInstallFolder(Program());
    FindSensorFilePaths(Program());
    m_pGroup->Clear();
    std::string text;
    if (ReadSensorDialogFile(Program().sensorFiles.classFilePath, "class.txt", text)) {
        for (const std::string& item : GroupComboItems(ReadGroupNameTable(text)))
            m_pGroup->Append(platform::ToWx(item));
    }
    // The item number is the group number: a sensor in group 3 selects item 3. A number outside
    // the list selects nothing.
    if (m_nGroupLine >= 0 && m_nGroupLine < static_cast<int>(m_pGroup->GetCount()))
        m_pGroup->SetSelection(m_nGroupLine);
    m_pCode->SetLabel(wxString::Format("%d", m_nCode));
    m_pName->ChangeValue(platform::ToWx(m_strName));
    m_pUnit->ChangeValue(platform::ToWx(m_strUnit));
    m_pMinimumUnit->SetLabel(platform::ToWx(m_strUnit));
    m_pMaximumUnit->SetLabel(platform::ToWx(m_strUnit));
    m_pMinimum->ChangeValue(FormatReal("%g", m_fMinimum));
    m_pMaximum->ChangeValue(FormatReal("%g", m_fMaximum));
    m_pDecimals->ChangeValue(wxString::Format("%d", m_nDecimals));
    return true;
}

bool Ceditsensor::TransferDataFromWindow() {
    // Item 0 stands for no group and -1 for no selection, which is also the case when class.txt
    // could not be read and the combo is empty.
    if (m_pGroup->GetSelection() <= 0) {
        Warn("You have not selected a Sensor Group for this sensor!", "Define Sensor");
        return false;
    }
    std::string name, unit;
    double minimum = 0, maximum = 0;
    int decimals = 0;
    // The chain stops at the first refused field, so the user gets one message at a time. The
    // members below are set only after all five fields have passed, so a refusal leaves them
    // untouched.
    if (!TakeSensorText(m_pName, "name", name) || !TakeSensorText(m_pUnit, "unit", unit) ||
        !TakeNumber(m_pMinimum, minimum) || !TakeNumber(m_pMaximum, maximum) || !TakeInteger(m_pDecimals, decimals)) {
        return false;
    }
    m_strName = name;
    m_strUnit = unit;
    m_fMinimum = minimum;
    m_fMaximum = maximum;
    m_nDecimals = decimals;
    Warn(
        "Please calibrate this sensor before use.\n\n(To calibrate this sensor, go to <Options>|<Calibration - "
        "qLinker and Sensors> and follow the instructions.)",
        "Define Sensor");
    return true;
}

// Unlike the other fields, the group is stored as soon as it changes, so EditRow gets the new
// group even after Cancel.
void Ceditsensor::OnGroupChanged(wxCommandEvent&) { m_nGroupLine = m_pGroup->GetSelection(); }

void Ceditsensor::OnUnitChanged(wxCommandEvent&) {
    m_pMinimumUnit->SetLabel(m_pUnit->GetValue());
    m_pMaximumUnit->SetLabel(m_pUnit->GetValue());
}

// --- Ccustomsensor ---

Ccustomsensor::Ccustomsensor(wxWindow* parent, SensorFiles& files)
    : wxDialog(parent, wxID_ANY, "My Own Sensors"), m_SensorFiles(files) {
    FindSensorFilePaths(Program());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pList = new wxListCtrl(this, IDC_SENSOR_LIST, wxDefaultPosition, wxSize(640, 300),
                             wxLC_REPORT | wxLC_HRULES | wxLC_VRULES | wxLC_SINGLE_SEL);
    const std::pair<const char*, double> columns[] = {{"Index", 1.5},  {"Group", 1.4},    {"Sensor Name      ", 2},
                                                      {"Unit", 2},     {"Unit Min", 1.5}, {"Unit Max", 1.5},
                                                      {"Decimal", 1.4}};
    int total = 0;
    for (const auto& [heading, factor] : columns) {
        // The factor widens the measured heading to make room for the cells: 40 pixels at 1.5 give
        // 72 with the margin of 12. The blanks after "Sensor Name" count in this width and are
        // trimmed before the heading is shown.
        const int width = static_cast<int>(m_pList->GetTextExtent(heading).GetWidth() * factor) + 12;
        wxString shown(heading);
        m_pList->AppendColumn(shown.Trim(), wxLIST_FORMAT_LEFT, width);
        total += width;
    }
    // Every column in view, with room for the scroll bar.
    m_pList->SetMinSize(wxSize(total + 30, 300));
    sizer->Add(m_pList, 1, wxEXPAND | wxALL, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    AddButton(this, buttons, IDC_DEFINE_BUTTON, "DEFINE SENSOR...");
    AddButton(this, buttons, IDC_DELETE_BUTTON, "DELETE...");
    AddButton(this, buttons, wxID_OK, "CLOSE")->SetDefault();
    sizer->Add(buttons, 0, wxALIGN_CENTER | wxALL, 5);
    SetSizerAndFit(sizer);

    m_pList->Bind(wxEVT_LIST_ITEM_SELECTED, &Ccustomsensor::OnItemSelected, this);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefineSensor(); }, IDC_DEFINE_BUTTON);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeleteSensor(); }, IDC_DELETE_BUTTON);
}

// Rebuilds the list rows and m_RowCodes together, since the two must match row by row. If
// sensors.txt cannot be read, both stay empty and m_bRead blocks the write on closing.
bool Ccustomsensor::TransferDataToWindow() {
    ChangeToInstallFolder(Program());
    m_pList->DeleteAllItems();
    m_RowCodes.clear();
    std::string text;
    m_bRead = ReadSensorDialogFile(Program().sensorFiles.sensorsFilePath, "sensors.txt", text);
    if (!m_bRead) return true;
    m_List = ParseSensorList(text);
    // The problem is only noted here, and the readable sensors are still listed;
    // TransferDataFromWindow shows it on CLOSE and writes nothing.
    if (!m_List.skippedLines.empty()) {
        m_strProblem =
            "Vantiro will not change sensors.txt: these lines hold a number out of range or no "
            "readable numbers, and rewriting the file would lose them:\n" +
            sensor_text::LineList(m_List.skippedLines);
    }
    m_RowCodes = FillOwnSensorTable(m_List, m_OwnSensors);
    for (size_t row = 0; row < m_RowCodes.size(); ++row) {
        m_pList->InsertItem(static_cast<long>(row), "");
        ShowRow(static_cast<int>(row));
    }
    return true;
}

// A row leads to its sensor in two steps: m_RowCodes gives the sensor's code, and the code indexes
// m_OwnSensors.
void Ccustomsensor::ShowRow(int row) {
    const OwnSensor& own = m_OwnSensors[static_cast<size_t>(m_RowCodes[static_cast<size_t>(row)])];
    const std::string cells[] = {"  " + std::to_string(own.code) + "  ",
                                 std::to_string(own.group),
                                 own.name,
                                 own.unit,
                                 FormatReal("%.2f", own.minimum),
                                 FormatReal("%.2f", own.maximum),
                                 std::to_string(own.decimals)};
    // The 7 must match both `cells` and the columns added in the constructor.
    for (int column = 0; column < 7; ++column) m_pList->SetItem(row, column, platform::ToWx(cells[column]));
}

void Ccustomsensor::EditRow(int row) {
    if (row < 0 || row >= static_cast<int>(m_RowCodes.size())) return;
    OwnSensor& own = m_OwnSensors[static_cast<size_t>(m_RowCodes[static_cast<size_t>(row)])];
    Ceditsensor edit(this);
    edit.m_nGroupLine = own.group;
    edit.m_strName = own.name;
    edit.m_nCode = own.code;
    edit.m_strUnit = own.unit;
    edit.m_fMinimum = own.minimum;
    edit.m_fMaximum = own.maximum;
    edit.m_nDecimals = own.decimals;
    // The result is not needed: after Cancel the members still hold what was put in above, apart
    // from the group, so copying them back changes nothing else.
    edit.ShowModal();
    // Whatever closed it, the dialog's values are kept (its group follows the combo at once).
    own.group = edit.m_nGroupLine;
    own.name = edit.m_strName;
    own.unit = edit.m_strUnit;
    own.minimum = edit.m_fMinimum;
    own.maximum = edit.m_fMaximum;
    own.decimals = edit.m_nDecimals;
    ShowRow(row);
    // The list reports a selection only when a row becomes selected, so the row is deselected to
    // let the next click on it open the editor again.
    for (long item = -1; (item = m_pList->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1;) {
        m_pList->SetItemState(item, 0, wxLIST_STATE_SELECTED);
    }
}

// m_bEditing drops selections that arrive while the editor is open, which would otherwise open a
// second one. The row is copied out because the event is gone by the time the delayed call runs.
void Ccustomsensor::OnItemSelected(wxListEvent& event) {
    if (m_bEditing) return;
    const int row = static_cast<int>(event.GetIndex());
    // The edit opens once the click has been handled.
    CallAfter([this, row] {
        m_bEditing = true;
        EditRow(row);
        m_bEditing = false;
    });
}

// Turns the 1-based index the user types into a 0-based row: 3 gives row 2. A cancelled or
// out-of-range entry gives -1, and with an empty table every index is refused.
int Ccustomsensor::AskRow(const std::string& prompt) {
    int index = 1;
    if (!AskIndex(this, prompt, 1, index)) return -1;
    if (index < 1 || index > static_cast<int>(m_RowCodes.size())) {
        Warn("Please enter an index from 1 to " + std::to_string(m_RowCodes.size()) + ".", prompt);
        return -1;
    }
    return index - 1;
}

void Ccustomsensor::OnDefineSensor() {
    const int row = AskRow("Define Sensor");
    if (row >= 0) EditRow(row);
}

// Deleting acts at once on the table in memory and on the system file; sensors.txt follows on
// CLOSE. A sensor in group 0 counts as undefined, so there is nothing to delete.
void Ccustomsensor::OnDeleteSensor() {
    const int row = AskRow("Delete Sensor");
    if (row < 0) return;
    const int code = m_RowCodes[static_cast<size_t>(row)];
    OwnSensor& own = m_OwnSensors[static_cast<size_t>(code)];
    if (own.group == 0) {
        Warn("This sensor is undefined!", "Delete Sensor");
        return;
    }
    const int answer = platform::MessageBox("Are you sure you want to delete this sensor from Group " +
                                                std::to_string(own.group) + "?",
                                            "Delete Sensor", platform::MB_YESNOCANCEL | platform::MB_ICONWARNING);
    if (answer != platform::IDYES) return;
    // The row stays in the list as an undefined sensor, so the rows after it keep their index.
    own = UndefinedOwnSensor(code);
    ShowRow(row);
    // The mark comes before the save, so that the system file is written from the updated program
    // state.
    MarkOwnSensorDeleted(Program(), code);
    SaveSystemFile(Program(), m_SensorFiles);
}

// Runs on CLOSE and returns true on every path, so a warning does not keep the dialog open.
// Changes that could not be written are then not in sensors.txt.
bool Ccustomsensor::TransferDataFromWindow() {
    if (!m_bRead) return true;
    if (!m_strProblem.empty()) {
        Warn(m_strProblem, "sensors.txt");
        return true;
    }
    // Works on a copy, so m_List still holds the list as read if a group has no free position.
    SensorListText list = m_List;
    std::string message;
    if (!ApplyOwnSensorTable(list.records, m_OwnSensors)) {
        Warn("Vantiro did not change sensors.txt: a group has no free position left for your own sensors.",
             "sensors.txt");
        return true;
    }
    if (!WriteSensorList(Program().sensorFiles.sensorsFilePath, list, message)) Warn(message, "sensors.txt");
    return true;
}
