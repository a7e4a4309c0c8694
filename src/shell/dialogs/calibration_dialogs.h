// The calibration dialogs: the sensor choice of "Calibration - Sensors...", one calibration point, its
// help, the channel choices of zeroing and inversion, the range of an identified sensor, and the set-up and
// progress dialog of the gain tunings and the box and E.M.F. calibrations.
#pragma once

#include <array>
#include <string>
#include <vector>
#include <wx/dialog.h>

#include "sensors/sensor_files.h"

class wxCheckBox;
class wxChoice;
class wxCommandEvent;
class wxRadioButton;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;
class wxButton;

// "Calibration - Sensors...": the sensor to reset or calibrate, and the procedure.
class Cqlinkercal : public wxDialog {
public:
    enum {
        IDD = 227,
        IDC_BOX_ONLY = 1036,
        IDC_BOX_AND_SENSORS = 1082,
        IDC_AUTOMATIC = 1083,
        IDC_CLASS_COMBO = 1111,
        IDC_SENSOR_COMBO = 1157,
        IDC_ONE_POINT = 1158,
        IDC_MULTI_POINT = 1159,
        IDC_RESET_BUTTON = 3,
    };

    explicit Cqlinkercal(wxWindow* parent);
    bool m_bBoxOnly = false;
    int m_nSensorCode = 0;
    int m_nProcedure = 1;  // 1 one-point, 2 two- or three-point
    bool m_bReset = false;

    bool TransferDataToWindow() override;
    // CALIBRATE: a sensor must be chosen.
    bool TransferDataFromWindow() override;
    void ChooseClass(int line);
    void ChooseSensor(int line);
    void OnReset();
    // The box-only state of the hidden radios.
    void ApplyBoxOnlyState(bool boxOnly);

    wxChoice* ClassCombo() const { return m_pClass; }
    wxChoice* SensorCombo() const { return m_pSensor; }
    wxRadioButton* OnePointRadio() const { return m_pOnePoint; }
    wxRadioButton* MultiPointRadio() const { return m_pMultiPoint; }
    wxButton* ResetButton() const { return m_pReset; }

private:
    void FillSensorCombo(int group);

    wxChoice* m_pClass = nullptr;
    wxChoice* m_pSensor = nullptr;
    wxRadioButton* m_pOnePoint = nullptr;
    wxRadioButton* m_pMultiPoint = nullptr;
    wxRadioButton* m_pBoxOnly = nullptr;
    wxRadioButton* m_pBoxAndSensors = nullptr;
    wxButton* m_pReset = nullptr;
    int m_nClassLine = 1;
    int m_nSensorLine = 0;
    std::vector<int> m_LineCodes;  // sensor combo line to sensor code
    SensorListText m_List;
};

// One calibration point: connect the sensor, key in the reference value.
class Csensorcal : public wxDialog {
public:
    enum {
        IDD = 244,
        IDC_UNIT_TEXT = 1102,
        IDC_TITLE_TEXT = 1103,
        IDC_INSTRUCTIONS = 1196,
        IDC_PICTURE = 1197,
        IDC_VALUE_EDIT = 1198,
        IDC_INFORMATION_BUTTON = 4,
    };

    explicit Csensorcal(wxWindow* parent);
    int m_nChannel = 1;
    int m_nCategory = 0;
    int m_nMode = 2;
    std::string m_strInstructions;
    std::string m_strUnit;
    double m_fValue = 0;
    std::string m_strTitle;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    void OnInformation();
    wxTextCtrl* ValueEdit() const { return m_pValue; }
    wxStaticText* TitleText() const { return m_pTitle; }
    wxStaticText* InstructionText() const { return m_pInstructions; }
    int PictureShown() const { return m_nPicture; }

private:
    wxStaticText* m_pTitle = nullptr;
    wxStaticText* m_pInstructions = nullptr;
    wxTextCtrl* m_pValue = nullptr;
    wxTextCtrl* m_pUnit = nullptr;
    wxStaticBitmap* m_pPicture = nullptr;
    int m_nPicture = 0;
};

// "Calibration Information": a help text under a banner.
class Csp_info : public wxDialog {
public:
    enum { IDD = 257, IDC_TEXT = 1196, IDB_BANNER = 257 };

    explicit Csp_info(wxWindow* parent);
    std::string m_strText;
    bool TransferDataToWindow() override;
    wxStaticText* Text() const { return m_pText; }

private:
    wxStaticText* m_pText = nullptr;
};

// Four channel boxes, each enabled only when its channel has a sensor chosen.
class CChannelChoiceDialog : public wxDialog {
public:
    enum { IDC_CHANNEL1 = 1299, IDC_CHANNEL2 = 1230, IDC_CHANNEL3 = 1331, IDC_CHANNEL4 = 1332 };

    std::array<int, 4> m_Flags{};
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    wxCheckBox* ChannelBox(int channel) const { return m_pBoxes[static_cast<size_t>(channel - 1)]; }

protected:
    // slotChoice: the view's sensor position of channels 1 to 5 (0: no sensor chosen).
    CChannelChoiceDialog(wxWindow* parent, const wxString& title, const std::array<int, 5>& slotChoice);

private:
    std::array<wxCheckBox*, 4> m_pBoxes{};
    const std::array<int, 5>& m_SlotChoice;
};

class CZeroMultiChDlg : public CChannelChoiceDialog {
public:
    enum { IDD = 299 };
    CZeroMultiChDlg(wxWindow* parent, const std::array<int, 5>& slotChoice)
        : CChannelChoiceDialog(parent, "Zeroing", slotChoice) {}
};

class CInvertSensorsReadings : public CChannelChoiceDialog {
public:
    enum { IDD = 307 };
    CInvertSensorsReadings(wxWindow* parent, const std::array<int, 5>& slotChoice)
        : CChannelChoiceDialog(parent, "Invert Sensors' Readings", slotChoice) {}
};

// "Invert Sensors' Readings" on g_InvertChannel: the channels chosen are inverted from the next block.
// Returns the dialog's result.
int RunInvertSensorsReadings(wxWindow* parent, const std::array<int, 5>& slotChoice);

// The range question of an identified sensor: the dialog's title, the sensor codes of the ranges and
// the boxes' flags (the first is 1 when the dialog opens).
// Replaces g_AutoSensorIdFlags, g_AutoSensorIdCandidates, g_AutoSensorIdTitle.
struct SensorRangeChoice {
    std::array<int, 8> autoSensorIdFlags{1, 0, 0, 0, 0, 0, 0, 0};
    std::array<int, 8> autoSensorIdCandidates{};
    std::string autoSensorIdTitle = "Auto Sensor ID";
};

// The range of an identified sensor with several ranges: at most one of eight boxes.
class CAutoSensorID : public wxDialog {
public:
    enum { IDD = 285 };
    static constexpr std::array<int, 8> kBoxIds = {1284, 1108, 1106, 1109, 1107, 1110, 1111, 1112};

    CAutoSensorID(wxWindow* parent, SensorRangeChoice& choice);
    std::array<int, 8> m_Values{};

    // Takes the title, the candidates' names and the flags from the question.
    bool TransferDataToWindow() override;
    // OK: the values become the question's flags.
    bool TransferDataFromWindow() override;
    // A click on box 0 to 7: a box that becomes set clears the others.
    void Toggle(int box);
    wxCheckBox* Box(int box) const { return m_pBoxes[static_cast<size_t>(box)]; }

private:
    std::array<wxCheckBox*, 8> m_pBoxes{};
    SensorRangeChoice& m_Choice;
};

// The set-up and progress dialog of the gain tunings (modes 1 to 7 and 14), the E.M.F. sensor calibration
// (mode 8) and the box calibration (mode 9).
class CGaintuning : public wxDialog {
public:
    enum {
        IDD = 204,
        IDC_INSTRUCTIONS = 1063,
        IDC_PICTURE = 1115,
        IDC_CANCEL_BUTTON = 1061,
        IDC_MANUAL_BUTTON = 2,
    };
    static constexpr int kResultConfirmed = 0;
    static constexpr int kResultCancelled = 1;
    static constexpr int kResultManual = 256;

    explicit CGaintuning(wxWindow* parent);
    int m_nMode = 0;
    int m_nResult = kResultConfirmed;

    bool TransferDataToWindow() override;
    wxStaticText* Instructions() const { return m_pInstructions; }
    wxButton* DoneButton() const { return m_pDone; }
    wxButton* CancelButton() const { return m_pCancel; }
    wxButton* ManualButton() const { return m_pManual; }
    int PictureShown() const { return m_nPicture; }
    int HeaderShown() const { return m_nHeader; }

private:
    wxStaticText* m_pInstructions = nullptr;
    wxStaticBitmap* m_pHeader = nullptr;
    wxStaticBitmap* m_pPicture = nullptr;
    wxButton* m_pDone = nullptr;
    wxButton* m_pCancel = nullptr;
    wxButton* m_pManual = nullptr;
    int m_nPicture = 0;
    int m_nHeader = 0;
};

// The instruction text and the two pictures (set-up, header) of CGaintuning's mode; empty for other modes.
struct GainTuningScreen {
    std::string instructions;
    int picture = 0;
    int header = 0;
};
GainTuningScreen GainTuningScreenOf(int mode);
