// "Convert Sensor": a new own sensor as multiplier x an existing sensor + offset, its thermometer variant,
// and the choice of the sensor list's language.
#pragma once

#include <string>
#include <wx/dialog.h>

#include "sensors/sensor_files.h"
#include "shell/app/view_settings.h"

class wxCheckBox;
class wxChoice;
class wxCommandEvent;
class wxStaticText;
class wxTextCtrl;

// What a conversion writes: the new code's calibration (kpx.ini) and its row (sensors.txt).
struct NewSensorRow {
    int group = 1;
    std::string name;
    std::string unit;
    int decimals = 2;
    double minimum = 0;
    double maximum = 5;
};
// Writes the new sensor's row into the default set's sensors.txt and its catalogue entries; the position
// it took goes to *position. False with the message to show when the list could not be rewritten.
bool WriteNewSensorRow(int code, const NewSensorRow& row, int* position, std::string& message);

class Csensortransformation : public wxDialog {
public:
    enum {
        IDD = 262,
        IDC_NAME_EDIT = 1101,
        IDC_UNIT_EDIT = 1102,
        IDC_DECIMALS_EDIT = 1103,
        IDC_MINIMUM_EDIT = 1104,
        IDC_MAXIMUM_EDIT = 1105,
        IDC_MINIMUM_UNIT = 1106,
        IDC_MAXIMUM_UNIT = 1107,
        IDC_CODE_TEXT = 1151,
        IDC_SENSOR_COMBO = 1157,
        IDC_GROUP_COMBO = 1176,
        IDC_NAME_ECHO = 1216,
        IDC_ORIGINAL_TEXT = 1217,
        IDC_MULTIPLIER_EDIT = 1218,
        IDC_OFFSET_EDIT = 1219,
        IDC_HELP_BUTTON = 1061,
    };

    // `files`: the opener's sensor files, which the new sensor's calibration is written to.
    Csensortransformation(wxWindow* parent, SensorFiles& files);
    // Set before it runs.
    int m_nGroup = 1;
    int m_nPosition = 0;
    std::string m_strName = "MY SENSOR";
    std::string m_strUnit = "Unit";
    int m_nDecimals = 2;
    double m_fMinimum = 0;
    double m_fMaximum = 5.0;
    double m_fMultiplier = 1;
    double m_fOffset = 0;
    // After "Convert": the new sensor's code and position.
    int m_nNewCode = 0;
    int m_nNewPosition = 0;

    bool TransferDataToWindow() override;
    // "Convert": derives and writes the new sensor; false keeps the dialog open.
    bool TransferDataFromWindow() override;

    wxChoice* GroupCombo() const { return m_pGroup; }
    wxChoice* SensorCombo() const { return m_pSensor; }
    wxTextCtrl* MultiplierEdit() const { return m_pMultiplier; }
    wxTextCtrl* OffsetEdit() const { return m_pOffset; }
    wxTextCtrl* NameEdit() const { return m_pName; }
    wxTextCtrl* UnitEdit() const { return m_pUnit; }
    wxStaticText* OriginalText() const { return m_pOriginal; }
    wxStaticText* CodeText() const { return m_pCode; }

private:
    void FillSensorCombo(int group);
    void ShowOriginal();
    void OnGroupChanged(wxCommandEvent& event);

    wxChoice* m_pGroup = nullptr;
    wxChoice* m_pSensor = nullptr;
    wxTextCtrl* m_pName = nullptr;
    wxTextCtrl* m_pUnit = nullptr;
    wxTextCtrl* m_pDecimals = nullptr;
    wxTextCtrl* m_pMinimum = nullptr;
    wxTextCtrl* m_pMaximum = nullptr;
    wxTextCtrl* m_pMultiplier = nullptr;
    wxTextCtrl* m_pOffset = nullptr;
    wxStaticText* m_pNameEcho = nullptr;
    wxStaticText* m_pMinimumUnit = nullptr;
    wxStaticText* m_pMaximumUnit = nullptr;
    wxStaticText* m_pCode = nullptr;
    wxStaticText* m_pOriginal = nullptr;
    SensorFiles& m_SensorFiles;
    SensorListText m_List;  // the dialog's own copy of the list it shows
    bool m_bListRead = false;
};

// The thermometer creator's conversion: the same work with the entries hidden, done as it opens. The
// code it finds first is kept in `codes`, the caller's, and serves every later conversion of the run.
class Csensortransformthermal : public wxDialog {
public:
    enum { IDD = 265, IDC_DELETE_AT_EXIT = 1183 };

    Csensortransformthermal(wxWindow* parent, ThermometerCodeMemory& codes, SensorFiles& files);
    int m_nGroup = 1;
    int m_nPosition = 0;
    std::string m_strName;
    std::string m_strUnit;
    int m_nDecimals = 1;
    double m_fMinimum = 0;
    double m_fMaximum = 0;
    double m_fMultiplier = 1;
    double m_fOffset = 0;
    int m_nNewCode = 0;
    int m_nNewPosition = 0;
    int m_nDeleteAtExit = 0;  // the state of "Delete this new sensor when Vantiro exits."

    // Checks the box and converts once the dialog shows.
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    wxCheckBox* DeleteAtExitBox() const { return m_pDelete; }

private:
    SensorFiles& m_SensorFiles;
    wxCheckBox* m_pDelete = nullptr;
    ThermometerCodeMemory& m_Codes;
};

// "OS Type": copies the English or Chinese edition of the sensor list over the default set's list.
class OS_TYPE : public wxDialog {
public:
    enum { IDD = 258, IDC_CHINESE = 1208, IDC_ENGLISH = 1209 };

    explicit OS_TYPE(wxWindow* parent);
    // The language edition by its file name ("sensors_e.txt"); true when the list was replaced.
    bool SelectLanguage(const std::string& fileName, const std::string& selectedText);
};
