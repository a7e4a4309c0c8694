// The sensor-group and own-sensor dialogs: group names, the choice of how to define a sensor, the list of
// own sensors and the fields of one.
#pragma once

#include <string>
#include <vector>
#include <wx/dialog.h>

#include "sensors/own_sensor_files.h"
#include "sensors/sensor_set_files.h"

class wxChoice;
class wxCommandEvent;
class wxListBox;
class wxListCtrl;
class wxListEvent;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

// Reads a text file the dialogs show; false (after the missing-file box titled with `caption`) when
// it cannot be read.
bool ReadSensorDialogFile(const std::string& path, const std::string& caption, std::string& text);
// A name or unit edit as Windows-1252 bytes; false (after a box, with the edit focused) when it cannot be
// stored in the sensor files.
bool TakeSensorText(wxTextCtrl* edit, const char* what, std::string& bytes);
// A number edit; false (after a box) when it holds no whole number (integer) or no number.
bool TakeNumber(wxTextCtrl* edit, double& value);
bool TakeInteger(wxTextCtrl* edit, int& value);

// The group names of class.txt: group 2 and above can be renamed.
class Ccustomclass : public wxDialog {
public:
    enum { IDD = 220, IDC_GROUP_LIST = 1149, IDC_HELP_BUTTON = 1061 };

    explicit Ccustomclass(wxWindow* parent);
    // Reads class.txt into the group names and the list.
    bool TransferDataToWindow() override;
    // DONE: writes class.txt when it was read whole.
    bool TransferDataFromWindow() override;
    // Renames the group of list line `line` (0 is group 1).
    void RenameLine(int line);
    wxListBox* GroupList() const { return m_pList; }

private:
    void OnSelect(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);

    wxListBox* m_pList = nullptr;
    bool m_bRead = false;
    // The group names as read from class.txt and renamed here (was g_GroupNames).
    GroupNameTable m_GroupNames;
};

// "Define My Own Sensors...": edit the own sensors (0) or define one from an existing sensor (1).
class Cdefsensor_opt : public wxDialog {
public:
    enum { IDD = 261, IDC_OWN_RADIO = 1214, IDC_FROM_EXISTING_RADIO = 1215 };

    explicit Cdefsensor_opt(wxWindow* parent);
    int m_nOption = -1;
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    wxRadioButton* OwnRadio() const { return m_pOwn; }
    wxRadioButton* FromExistingRadio() const { return m_pFromExisting; }

private:
    wxRadioButton* m_pOwn = nullptr;
    wxRadioButton* m_pFromExisting = nullptr;
};

// The fields of one own sensor.
class Ceditsensor : public wxDialog {
public:
    enum {
        IDD = 223,
        IDC_NAME_EDIT = 1101,
        IDC_UNIT_EDIT = 1102,
        IDC_DECIMALS_EDIT = 1103,
        IDC_MINIMUM_EDIT = 1104,
        IDC_MAXIMUM_EDIT = 1105,
        IDC_MINIMUM_UNIT = 1106,
        IDC_MAXIMUM_UNIT = 1107,
        IDC_CODE_TEXT = 1151,
        IDC_GROUP_COMBO = 1176,
        IDC_HELP_BUTTON = 1061,
    };

    explicit Ceditsensor(wxWindow* parent);
    int m_nGroupLine = 0;  // follows the combo at once, also when the dialog is cancelled
    int m_nDecimals = 0;
    std::string m_strName;
    int m_nCode = 0;
    std::string m_strUnit;
    double m_fMaximum = 0;
    double m_fMinimum = 0;

    bool TransferDataToWindow() override;
    // OK: refuses a missing group, names and units that cannot be stored and edits that are not
    // numbers; then reminds to calibrate.
    bool TransferDataFromWindow() override;

    wxChoice* GroupCombo() const { return m_pGroup; }
    wxTextCtrl* NameEdit() const { return m_pName; }
    wxTextCtrl* UnitEdit() const { return m_pUnit; }
    wxTextCtrl* DecimalsEdit() const { return m_pDecimals; }
    wxTextCtrl* MinimumEdit() const { return m_pMinimum; }
    wxTextCtrl* MaximumEdit() const { return m_pMaximum; }
    wxStaticText* MinimumUnit() const { return m_pMinimumUnit; }

private:
    void OnGroupChanged(wxCommandEvent& event);
    void OnUnitChanged(wxCommandEvent& event);

    wxChoice* m_pGroup = nullptr;
    wxTextCtrl* m_pName = nullptr;
    wxTextCtrl* m_pUnit = nullptr;
    wxTextCtrl* m_pDecimals = nullptr;
    wxTextCtrl* m_pMinimum = nullptr;
    wxTextCtrl* m_pMaximum = nullptr;
    wxStaticText* m_pCode = nullptr;
    wxStaticText* m_pMinimumUnit = nullptr;
    wxStaticText* m_pMaximumUnit = nullptr;
};

// The list of own sensors with "DEFINE SENSOR..." and "DELETE...".
class Ccustomsensor : public wxDialog {
public:
    enum { IDD = 222, IDC_SENSOR_LIST = 1130, IDC_DEFINE_BUTTON = 1195, IDC_DELETE_BUTTON = 1062 };

    // `files`: the opener's sensor files, written back when a sensor is deleted.
    Ccustomsensor(wxWindow* parent, SensorFiles& files);
    // Reads sensors.txt into the own-sensor table and the list.
    bool TransferDataToWindow() override;
    // CLOSE: rewrites sensors.txt with the own sensors.
    bool TransferDataFromWindow() override;

    // Edits list row `row` (from 0) with Ceditsensor and stores what it holds.
    void EditRow(int row);
    void OnDefineSensor();
    void OnDeleteSensor();
    wxListCtrl* SensorList() const { return m_pList; }
    const std::vector<int>& RowCodes() const { return m_RowCodes; }
    OwnSensorTable& OwnSensors() { return m_OwnSensors; }

private:
    void ShowRow(int row);
    void OnItemSelected(wxListEvent& event);
    // The list row typed into the index dialog titled `prompt`; -1 when cancelled or outside the list.
    int AskRow(const std::string& prompt);

    wxListCtrl* m_pList = nullptr;
    SensorFiles& m_SensorFiles;
    std::vector<int> m_RowCodes;
    // The own sensors as read from sensors.txt and edited here, by code (was g_OwnSensors).
    OwnSensorTable m_OwnSensors{};
    SensorListText m_List;
    bool m_bRead = false;
    std::string m_strProblem;  // why sensors.txt may not be rewritten
    bool m_bEditing = false;
};
