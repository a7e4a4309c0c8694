// The scope preference dialogs: "Auto Scope Preference" (duration, rate, auto stop) and "Manual Scope Preference" (plot options, own data).
#pragma once

#include <array>
#include <string>
#include <wx/dialog.h>

class wxCheckBox;
class wxComboBox;
class wxCommandEvent;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

class CScopeOptions : public wxDialog {
public:
    enum {
        IDD = 212,
        IDC_STOP_AFTER_EDIT = 1101,
        IDC_DURATION_COMBO = 1123,
        IDC_STOP_MYSELF_RADIO = 1161,
        IDC_STOP_FOR_ME_RADIO = 1162,
        IDC_RATE_COMBO = 1176,
        IDC_RATE_LABEL = 1260,
        IDC_CANCEL_BUTTON = 1061,
    };

    explicit CScopeOptions(wxWindow* parent);

    // Set by the caller and read back after OK.
    int m_DurationIndex = 0;
    int m_RatePosition = 0;
    int m_LastDurationIndex = 18;
    bool m_AutoStop = false;
    bool m_LoggerList = false;      // USB input: the logger's durations and rates
    bool m_DurationLocked = false;  // the logger's Osc mode
    std::string m_StopAfterText;
    std::string m_DurationText;
    // What the lists depend on, set by the caller.
    int m_LoggerVariant = 5;
    bool m_HighRateLogger = false;          // the logger-kind flag
    std::array<int, 4> m_ChannelSensors{};  // sensors of channels 1-4
    bool m_MotionSensor = false;            // a motion sensor on one of channels 1-4
    bool m_HighRateRestriction = false;     // the view restricts the high rates (variants other than 5)

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxComboBox* DurationCombo() const { return m_pDuration; }
    wxComboBox* RateCombo() const { return m_pRate; }

private:
    void BuildRateList();
    void ShowStopAfter();
    void OnDurationChanged(wxCommandEvent& event);
    void OnRateChanged(wxCommandEvent& event);
    void OnStopRadio(wxCommandEvent& event);

    wxComboBox* m_pDuration = nullptr;
    wxComboBox* m_pRate = nullptr;
    wxStaticText* m_pRateLabel = nullptr;
    wxRadioButton* m_pStopMyself = nullptr;
    wxRadioButton* m_pStopForMe = nullptr;
    wxTextCtrl* m_pStopAfter = nullptr;
};

// What own data a channel of the manual preference takes.
struct ManualChannelOptions {
    bool ownData = false;
    double rangeFrom = 0;
    double rangeTo = 0;
    std::string unit;  // Windows-1252
    std::string name;  // at most 31 characters
};

class Cscopeoptions_m : public wxDialog {
public:
    enum {
        IDD = 217,
        IDC_OWN_DATA1 = 1101,
        IDC_OWN_DATA2 = 1102,
        IDC_OWN_DATA3 = 1103,
        IDC_POINT_CHECK = 1105,
        IDC_LINE_CHECK = 1106,
    };
    static constexpr size_t kMaxNameLength = 31;
    static constexpr std::array<int, 3> kRangeFromIds = {1244, 1246, 1248};
    static constexpr std::array<int, 3> kRangeToIds = {1108, 1109, 1110};
    static constexpr std::array<int, 3> kUnitIds = {1245, 1247, 1249};
    static constexpr std::array<int, 3> kNameIds = {1250, 1251, 1252};

    explicit Cscopeoptions_m(wxWindow* parent);

    bool m_PlotPoints = true;
    bool m_PlotLines = true;
    std::array<ManualChannelOptions, 3> m_Channels;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    // Names within 31 characters and ranges that are numbers; a refusal keeps the dialog open.
    bool Validate() override;

private:
    void OnOwnData(wxCommandEvent& event);

    wxCheckBox* m_pPoints = nullptr;
    wxCheckBox* m_pLines = nullptr;
    std::array<wxCheckBox*, 3> m_pOwnData{};
    std::array<wxTextCtrl*, 3> m_pFrom{};
    std::array<wxTextCtrl*, 3> m_pTo{};
    std::array<wxTextCtrl*, 3> m_pUnit{};
    std::array<wxTextCtrl*, 3> m_pName{};
};

// The name a channel with a sensor shows; its own-data controls are disabled.
inline constexpr const char* kNoSensorName = "None Selected";
