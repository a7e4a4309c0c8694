// The transfer utility's one dialog: a thin window over TransferDialogLogic.
#pragma once

#include <wx/dialog.h>

#include "file_transfer/transfer_dialog_logic.h"

// Forward declarations are enough because the class holds just pointers and references to these
// types; the source file includes their headers.
class wxButton;
class wxCheckBox;
class wxChoice;
class wxGauge;
class wxListBox;
class wxMouseEvent;
class wxRadioButton;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

// Control ids of the dialog.
enum CarryallControlId {
    IDC_RUN = 1,
    // Also the code given to EndModal, so ShowModal returns 2 after Close or Escape.
    IDC_CLOSE = 2,
    IDC_CALIBRATION = 1001,
    IDC_SENSORS = 1000,
    IDC_KEYED_IN_TABLE = 1004,
    IDC_USER_EXPERIMENTS = 1005,
    IDC_MODE = 1010,
    IDC_SET_AS_DEFAULT = 1012,
    IDC_ITEMS_GROUP = 1013,
    IDC_SYSTEM_FILES = 1015,
    IDC_FOLDER = 1016,
    IDC_SAVE_DESTINATION = 1017,
    IDC_PROGRESS = 1019,
    IDC_STATUS = 1020,
    IDC_EXPERIMENT_LIST = 1021,
    IDC_TEACHER = 1022,
    IDC_STUDENT = 1023,
    IDC_TECHNICIAN = 1024,
};

// User actions follow one path: ReadControls, one call into the logic, then ShowState. A handler
// that skips the first step loses the user's latest changes.
class CCarryallDlg : public wxDialog {
public:
    CCarryallDlg(wxWindow* parent, file_transfer::TransferFolders folders);

    // Nothing watches the state for changes, so a caller that alters it through this has to call
    // ShowState afterwards.
    file_transfer::TransferDialogLogic& Logic() { return m_logic; }
    // Reads the controls into the logic's state, and shows that state in the controls.
    void ReadControls();
    void ShowState();

private:
    void CreateControls();
    void OnInitDialog();
    void OnTeacher();
    void OnStudentOrTechnician();
    void OnSelchangeMode();
    void OnUserExperiments();
    void OnSaveDestination();
    void OnSetAsDefault();
    void OnOK();
    void OnExperimentListClick(wxMouseEvent& event);
    // The progress and status while an operation runs.
    void ShowProgress();

    // Holds the state that the controls mirror; it calls ShowProgress through the listener set in
    // the constructor.
    file_transfer::TransferDialogLogic m_logic;
    // The controls are null until CreateControls has run. wxWidgets deletes them with their parent
    // windows, so the dialog must not delete them.
    wxRadioButton* m_teacher = nullptr;
    wxRadioButton* m_student = nullptr;
    wxRadioButton* m_technician = nullptr;
    wxChoice* m_mode = nullptr;
    wxTextCtrl* m_folder = nullptr;
    wxButton* m_saveDestination = nullptr;
    wxStaticBox* m_itemsGroup = nullptr;
    wxCheckBox* m_userExperiments = nullptr;
    wxListBox* m_experimentList = nullptr;
    wxCheckBox* m_sensors = nullptr;
    wxCheckBox* m_keyedInTable = nullptr;
    wxCheckBox* m_systemFiles = nullptr;
    wxCheckBox* m_calibration = nullptr;
    wxGauge* m_progress = nullptr;
    wxStaticText* m_status = nullptr;
    wxButton* m_run = nullptr;
};
