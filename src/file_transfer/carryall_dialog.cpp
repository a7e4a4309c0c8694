// The transfer utility's one dialog: a thin window over TransferDialogLogic.
#include "file_transfer/carryall_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "file_transfer/transfer_texts.h"
#include "platform/wx_services.h"

namespace texts = file_transfer::texts;
using file_transfer::ItemCheck;
using platform::ToWx;

namespace {

// Folders keep the file system's bytes (UTF-8), not the Windows-1252 of the program's texts.
wxString FolderToWx(const std::string& folder) { return wxString::FromUTF8(folder.c_str()); }
// The bytes go back out as UTF-8, so a folder name in valid UTF-8 that FolderToWx put in the text
// field still names the same directory once ReadControls has read it.
std::string FolderFromWx(const wxString& folder) { return std::string(folder.utf8_str()); }

// Tick and availability are set separately because they can differ: Examine changes just the
// enabled flag of the calibration check, so a greyed box may still show its tick.
void ShowCheck(wxCheckBox* box, const ItemCheck& check) {
    box->SetValue(check.checked);
    box->Enable(check.enabled);
}

}  // namespace

// The order matters: OnInitDialog ends in ShowState, which writes through the control pointers, so
// CreateControls has to run first. The folders are moved into the logic, which decides by itself
// what they are used for.
CCarryallDlg::CCarryallDlg(wxWindow* parent, file_transfer::TransferFolders folders)
    : wxDialog(parent, wxID_ANY, texts::kDialogCaption), m_logic(std::move(folders)) {
    CreateControls();
    // SetProgress and SetStatus call this in the middle of a copy. The lambda holds the dialog's
    // own pointer, which stays valid because the logic is a member of the dialog.
    m_logic.SetProgressListener([this] { ShowProgress(); });
    OnInitDialog();
}

// Builds the rows from top to bottom into one vertical sizer, fits the window to them and then
// binds the handlers. Controls inside a group box take that box as parent, while the others hang
// on the dialog itself.
void CCarryallDlg::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* roleBox = new wxStaticBoxSizer(wxHORIZONTAL, this, texts::kRoleGroup);
    // wxRB_GROUP starts the group, and the two buttons created after it join it, so choosing one
    // role clears the others.
    m_teacher = new wxRadioButton(roleBox->GetStaticBox(), IDC_TEACHER, texts::kRoleTeacher, wxDefaultPosition,
                                  wxDefaultSize, wxRB_GROUP);
    m_student = new wxRadioButton(roleBox->GetStaticBox(), IDC_STUDENT, texts::kRoleStudent);
    m_technician = new wxRadioButton(roleBox->GetStaticBox(), IDC_TECHNICIAN, texts::kRoleTechnician);
    // Hidden but still part of the group: a defaults file with role 2 selects it through
    // ShowState, and ReadControls reads it back.
    m_technician->Hide();
    roleBox->Add(m_teacher, 0, wxALL, 4);
    roleBox->Add(m_student, 0, wxALL, 4);
    roleBox->Add(m_technician, 0, wxALL, 4);
    top->Add(roleBox, 0, wxEXPAND | wxALL, 6);

    auto* modeRow = new wxBoxSizer(wxHORIZONTAL);
    modeRow->Add(new wxStaticText(this, wxID_ANY, texts::kModeLabel), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_mode = new wxChoice(this, IDC_MODE);
    // The order gives the indices that the logic and the defaults file use: 0 for load, 1 for
    // save. Swapping the two lines would reverse the direction of the copy.
    m_mode->Append(texts::kModeLoadItem);
    m_mode->Append(texts::kModeSaveItem);
    modeRow->Add(m_mode, 1, wxEXPAND);
    top->Add(modeRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);

    auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
    m_saveDestination = new wxButton(this, IDC_SAVE_DESTINATION, texts::kDestinationButtonTemplate);
    // Read-only, so a new folder has to come through the chooser, which offers existing
    // directories.
    m_folder = new wxTextCtrl(this, IDC_FOLDER, wxEmptyString, wxDefaultPosition, wxSize(360, -1), wxTE_READONLY);
    folderRow->Add(m_saveDestination, 0, wxRIGHT, 6);
    folderRow->Add(m_folder, 1, wxALIGN_CENTER_VERTICAL);
    folderRow->Add(new wxButton(this, IDC_SET_AS_DEFAULT, texts::kSetAsDefault), 0, wxLEFT, 6);
    top->Add(folderRow, 0, wxEXPAND | wxALL, 6);

    m_itemsGroup = new wxStaticBox(this, IDC_ITEMS_GROUP, texts::kItemsGroupTemplate);
    auto* items = new wxStaticBoxSizer(m_itemsGroup, wxVERTICAL);
    m_userExperiments = new wxCheckBox(m_itemsGroup, IDC_USER_EXPERIMENTS, texts::kUserExperiments);
    m_experimentList =
        new wxListBox(m_itemsGroup, IDC_EXPERIMENT_LIST, wxDefaultPosition, wxSize(-1, 140), 0, nullptr, wxLB_MULTIPLE);
    m_sensors = new wxCheckBox(m_itemsGroup, IDC_SENSORS, texts::kSensors);
    m_keyedInTable = new wxCheckBox(m_itemsGroup, IDC_KEYED_IN_TABLE, texts::kKeyedInTable);
    m_systemFiles = new wxCheckBox(m_itemsGroup, IDC_SYSTEM_FILES, texts::kSystemFiles);
    m_calibration = new wxCheckBox(m_itemsGroup, IDC_CALIBRATION, texts::kCalibration);
    // The hidden boxes still carry state: ReadControls and ShowState pass their ticks back and
    // forth, and OnOK copies the system files when their tick is on.
    m_systemFiles->Hide();
    m_calibration->Hide();
    items->Add(m_userExperiments, 0, wxALL, 4);
    items->Add(m_experimentList, 1, wxEXPAND | wxLEFT | wxRIGHT, 20);
    items->Add(m_sensors, 0, wxALL, 4);
    items->Add(m_keyedInTable, 0, wxALL, 4);
    items->Add(m_systemFiles, 0, wxALL, 4);
    items->Add(m_calibration, 0, wxALL, 4);
    top->Add(items, 1, wxEXPAND | wxALL, 6);

    auto* statusBox = new wxStaticBoxSizer(wxVERTICAL, this, texts::kStatusGroup);
    // The range of 100 matches the values the copy passes to SetProgress, which run from 0 to 100.
    m_progress = new wxGauge(statusBox->GetStaticBox(), IDC_PROGRESS, 100);
    // The final status of a save contains the folder. A long one is shortened in the middle, and
    // the line does not resize itself to the text.
    m_status = new wxStaticText(statusBox->GetStaticBox(), IDC_STATUS, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_MIDDLE);
    // Empty until the first copy, but the line keeps its room.
    m_status->SetMinSize(wxSize(-1, m_status->GetCharHeight() + 4));
    statusBox->Add(m_progress, 0, wxEXPAND | wxALL, 4);
    statusBox->Add(m_status, 0, wxEXPAND | wxALL, 4);
    top->Add(statusBox, 0, wxEXPAND | wxALL, 6);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_run = new wxButton(this, IDC_RUN, texts::kRunButtonSave);
    m_run->SetDefault();
    buttons->Add(m_run, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, IDC_CLOSE, texts::kClose));
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 6);
    // The Escape key acts as the Close button, so both ways out reach the handler that calls
    // EndModal.
    SetEscapeId(IDC_CLOSE);

    // Comes after the last row is added, since the window's size is computed from what the sizer
    // holds by then.
    SetSizerAndFit(top);

    Bind(
        wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnTeacher(); }, IDC_TEACHER);
    Bind(
        wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnStudentOrTechnician(); }, IDC_STUDENT);
    Bind(
        wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnStudentOrTechnician(); }, IDC_TECHNICIAN);
    Bind(
        wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelchangeMode(); }, IDC_MODE);
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnUserExperiments(); }, IDC_USER_EXPERIMENTS);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSaveDestination(); }, IDC_SAVE_DESTINATION);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSetAsDefault(); }, IDC_SET_AS_DEFAULT);
    // OnOK does not end the dialog, so the result stays on view and another transfer can follow.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, IDC_RUN);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(IDC_CLOSE); }, IDC_CLOSE);
    // GTK's multiple-selection list replaces the selection on a plain click; this list toggles the entry.
    m_experimentList->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) { OnExperimentListClick(event); });
    // The second press of a quick pair arrives as a double click and not as another button press.
    // Without this binding two fast clicks would toggle an entry once instead of twice.
    m_experimentList->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) { OnExperimentListClick(event); });
}

// Toggles the entry under the pointer and leaves out Skip, so the list's own click handling does
// not change the selection as well. The logic learns of the new selection at the next
// ReadControls.
void CCarryallDlg::OnExperimentListClick(wxMouseEvent& event) {
    const int entry = m_experimentList->HitTest(event.GetPosition());
    if (entry == wxNOT_FOUND) {
        // A click below the last entry toggles nothing and goes on to the list's normal handling.
        event.Skip();
        return;
    }
    // The native handler that would have taken the focus does not see this click, so the focus is
    // set by hand.
    m_experimentList->SetFocus();
    if (m_experimentList->IsSelected(entry))
        m_experimentList->Deselect(entry);
    else
        m_experimentList->SetSelection(entry);
}

// Runs before the logic is called from a user action. Without it ShowState would put the older
// state back over what the user has just changed. It takes ticks but not enabled flags, because
// those are decided by the logic alone.
void CCarryallDlg::ReadControls() {
    file_transfer::TransferDialogState& state = m_logic.State();
    state.role = m_teacher->GetValue()      ? file_transfer::kRoleTeacher
                 : m_student->GetValue()    ? file_transfer::kRoleStudent
                 : m_technician->GetValue() ? file_transfer::kRoleTechnician
                                            : -1;
    state.modeIndex = m_mode->GetSelection();
    state.folderText = FolderFromWx(m_folder->GetValue());
    state.userExperiments.checked = m_userExperiments->GetValue();
    state.sensors.checked = m_sensors->GetValue();
    state.keyedInTable.checked = m_keyedInTable->GetValue();
    state.systemFiles.checked = m_systemFiles->GetValue();
    state.calibration.checked = m_calibration->GetValue();
    // Rows and experiments are matched by position, as ShowState filled the list in the same
    // order: row 0 is the first experiment found, which need not be number 1. The double bound
    // covers a list and a state of different lengths.
    for (size_t i = 0; i < state.experiments.size() && i < m_experimentList->GetCount(); ++i) {
        state.experiments[i].selected = m_experimentList->IsSelected(static_cast<int>(i));
    }
}

// Writes the whole state to the controls after each logic call. Setting values from code raises no
// radio, choice or checkbox events, so this does not lead back into the handlers.
void CCarryallDlg::ShowState() {
    const file_transfer::TransferDialogState& state = m_logic.State();
    m_teacher->SetValue(state.role == file_transfer::kRoleTeacher);
    m_student->SetValue(state.role == file_transfer::kRoleStudent);
    m_technician->SetValue(state.role == file_transfer::kRoleTechnician);
    m_mode->SetSelection(state.modeIndex);
    // ChangeValue, unlike SetValue, sends no text event.
    m_folder->ChangeValue(FolderToWx(state.folderText));
    m_saveDestination->SetLabel(state.destinationButtonText);
    m_itemsGroup->SetLabel(state.itemsGroupText);
    m_run->SetLabel(state.runButtonText);
    ShowCheck(m_userExperiments, state.userExperiments);
    ShowCheck(m_sensors, state.sensors);
    ShowCheck(m_keyedInTable, state.keyedInTable);
    ShowCheck(m_systemFiles, state.systemFiles);
    ShowCheck(m_calibration, state.calibration);

    wxArrayString titles;
    for (const file_transfer::ExperimentEntry& entry : state.experiments) titles.Add(ToWx(entry.title));
    // Set replaces the rows and loses their selection and scroll position, so it runs just when
    // the titles differ. The loop after it restores the selection in either case.
    if (titles != m_experimentList->GetStrings()) m_experimentList->Set(titles);
    for (size_t i = 0; i < state.experiments.size(); ++i) {
        if (state.experiments[i].selected) {
            m_experimentList->SetSelection(static_cast<int>(i));
        } else {
            m_experimentList->Deselect(static_cast<int>(i));
        }
    }
    m_experimentList->Enable(state.experimentListEnabled);
    m_progress->SetValue(state.progress);
    m_status->SetLabel(ToWx(state.status));
    // The button and group texts change length with the mode, so the sizers have to place the
    // controls anew.
    Layout();
}

// Called by the logic during a copy, possibly many times. It touches two controls, since the copy
// changes nothing else in the state; ShowState follows when the operation is over.
void CCarryallDlg::ShowProgress() {
    const file_transfer::TransferDialogState& state = m_logic.State();
    m_progress->SetValue(state.progress);
    m_status->SetLabel(ToWx(state.status));
    // The copy runs inside a handler: the window system draws meanwhile but takes no input. (A forced
    // repaint with Update() leaves GTK drawing the bar at a stale length for good.)
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_UI);
}

// There is no ReadControls here: the new controls hold no user input yet, and the logic fills the
// state from the defaults.
void CCarryallDlg::OnInitDialog() {
    m_logic.OnInitDialog();
    ShowState();
}

void CCarryallDlg::OnTeacher() {
    ReadControls();
    m_logic.OnTeacher();
    ShowState();
}

// Serves both roles. The logic can still tell them apart because ReadControls has just stored the
// chosen role.
void CCarryallDlg::OnStudentOrTechnician() {
    ReadControls();
    m_logic.OnStudentOrTechnician();
    ShowState();
}

// ReadControls has to come first, as the logic takes the new mode from the state and gets no
// argument.
void CCarryallDlg::OnSelchangeMode() {
    ReadControls();
    m_logic.OnSelchangeMode();
    ShowState();
}

void CCarryallDlg::OnUserExperiments() {
    ReadControls();
    m_logic.OnUserExperiments();
    ShowState();
}

// The chooser opens at the current folder and borrows the button's label, which follows the mode,
// as its title. A cancelled chooser returns before state or controls are touched.
void CCarryallDlg::OnSaveDestination() {
    wxDirDialog chooser(this, m_saveDestination->GetLabel(), m_folder->GetValue(),
                        wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (chooser.ShowModal() != wxID_OK) return;
    ReadControls();
    m_logic.OnSaveDestination(FolderFromWx(chooser.GetPath()));
    ShowState();
}

void CCarryallDlg::OnSetAsDefault() {
    ReadControls();
    m_logic.OnSetAsDefault();
    ShowState();
}

// The copy runs to its end inside the logic call. ShowState then shows what it left behind, for
// instance a progress of 0 after a failure.
void CCarryallDlg::OnOK() {
    ReadControls();
    m_logic.OnOK();
    ShowState();
}
