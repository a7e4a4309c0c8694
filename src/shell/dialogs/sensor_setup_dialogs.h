// The two channel set-up dialogs: a sensor group and a sensor for each channel of the sensor box on the
// soundcard (Cqlinker) or of the USB logger (CqlinkerKS, with the logger's internal sensors).
#pragma once

#include <array>
#include <string>
#include <wx/dialog.h>

#include "sensors/sensor_files.h"
#include "state/own_sensors.h"

class wxCheckBox;
class wxChoice;
class wxCommandEvent;

class CSensorSetupDialog : public wxDialog {
public:
    enum {
        IDC_GROUP1 = 1134,
        IDC_SENSOR1 = 1135,
        IDC_GROUP2 = 1136,
        IDC_SENSOR2 = 1137,
        IDC_GROUP3 = 1138,
        IDC_SENSOR3 = 1139,
        IDC_CHANGE_GROUP_NAME = 1061,
        IDC_DEFINE_OWN_SENSORS = 1062,
        // "&HELP" is the dialog's cancel identifier: Escape shows the help.
        IDC_HELP_BUTTON = 2,
        IDC_CANCEL_BUTTON = 3,
    };

    // The stored choices of channels 1 to 5, set before the dialog runs and read after DONE.
    std::array<int, 5> m_Groups{};
    std::array<int, 5> m_Positions{};

    // Fills every list from class.txt and sensors.txt and selects the stored choices.
    bool TransferDataToWindow() override;
    // DONE: takes the ten selections and asks about sensors that should not be mixed; false keeps it open.
    bool TransferDataFromWindow() override;

    wxChoice* GroupCombo(int channel) const { return m_pGroup[static_cast<size_t>(channel - 1)]; }
    wxChoice* SensorCombo(int channel) const { return m_pSensor[static_cast<size_t>(channel - 1)]; }
    // A group chosen in channel 1 to 5's combo, as the combo's notification handles it.
    void ChooseGroup(int channel, int group);
    void ChooseSensor(int channel, int position);
    void OnChangeGroupName();
    void OnDefineOwnSensors();
    void OnHelp();

protected:
    // `files`: the opener's sensor files, which the own-sensor dialogs opened from here write back.
    CSensorSetupDialog(wxWindow* parent, SensorFiles& files, const wxString& title, bool loggerDialog,
                       const std::array<int, 5>& groupIds, const std::array<int, 5>& sensorIds);
    // The sensors.txt the dialog reads.
    virtual std::string SensorsPath() const = 0;
    // What a subclass adds after the lists are filled.
    virtual void ShowOwnControls() {}
    wxSizer* ChannelSizer() const { return m_pChannels; }

    // Hides (or shows) a channel's label and combos.
    void ShowChannel(int channel, bool shown);

    std::array<wxChoice*, 5> m_pGroup{};
    std::array<wxChoice*, 5> m_pSensor{};

private:
    void ReadLists();
    void FillSensorCombo(int channel);
    void SelectStored();

    SensorFiles& m_SensorFiles;
    bool m_bLoggerDialog;
    wxSizer* m_pChannels = nullptr;
    std::array<wxWindow*, 5> m_pLabel{};
    GroupNameTable m_GroupTable;
    SensorListText m_List;
};

// The sensor box on the soundcard: channels 1 to 3 (two digital channels exist but stay disabled).
class Cqlinker : public CSensorSetupDialog {
public:
    enum {
        IDD = 218,
        IDC_DIGITAL_GROUP1 = 1176,
        IDC_DIGITAL_GROUP2 = 1177,
        IDC_DIGITAL_SENSOR1 = 1178,
        IDC_DIGITAL_SENSOR2 = 1179
    };

    Cqlinker(wxWindow* parent, SensorFiles& files);
    int m_nDigitalEnabled = 0;

protected:
    std::string SensorsPath() const override;
    void ShowOwnControls() override;
};

// The USB logger: channels 1 to 4 (channel 5's controls are hidden) and the internal sensors.
class CqlinkerKS : public CSensorSetupDialog {
public:
    enum {
        IDD = 298,
        IDC_GROUP4 = 1140,
        IDC_SENSOR4 = 1141,
        IDC_GROUP5 = 1142,
        IDC_SENSOR5 = 1143,
        IDC_SOUND_LEVEL = 1106,
        IDC_TEMPERATURE = 1107,
        IDC_HUMIDITY = 1108,
        IDC_LIGHT = 1283,
    };

    CqlinkerKS(wxWindow* parent, SensorFiles& files);
    int m_nSensorSet = 0;
    bool m_bTemperatureAllowed = true;  // only a logger without type 99 has the internal temperature
    std::array<int, 4> m_Options{};     // sound level, light, temperature, relative humidity

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    wxCheckBox* OptionBox(int controlId) const;

protected:
    std::string SensorsPath() const override;

private:
    std::array<wxCheckBox*, 4> m_pOptions{};
};
