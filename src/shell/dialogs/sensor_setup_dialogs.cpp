// The two channel set-up dialogs: a sensor group and a sensor for each channel of the sensor box on the
// soundcard (Cqlinker) or of the USB logger (CqlinkerKS, with the logger's internal sensors).
#include "shell/dialogs/sensor_setup_dialogs.h"

#include <algorithm>
#include <vector>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "platform/message_box.h"
#include "platform/wx_services.h"
#include "sensors/install_folder.h"
#include "sensors/sensor_choice_lists.h"
#include "sensors/sensor_file_paths.h"
#include "sensors/sensor_help_texts.h"
#include "sensors/sensor_setup_rules.h"
#include "shell/dialogs/help_index_dialogs.h"
#include "shell/dialogs/own_sensor_dialogs.h"
#include "shell/dialogs/sensor_conversion_dialogs.h"
#include "shell/app/program.h"

namespace {

// Runs the channel set-up dialogs: a shared base with a group combo and a sensor combo for each of
// five channels, and two subclasses that pick the sensors.txt to read and add or hide controls. On
// opening, ReadLists loads the files and SelectStored fills the combos from m_Groups and
// m_Positions. A choice in a combo goes into those arrays at once, and DONE reads the combos again
// before it accepts. A position counts within its group's list, so the group has to be known
// before the sensor combo is filled. Channels are numbered from 1, the arrays from 0.
void SelectIfPresent(wxChoice* combo, int line) {
    // An index beyond the list, such as one stored when the list was longer, leaves the combo
    // without a selection instead of reaching wxChoice, which asserts on it.
    if (line >= 0 && line < static_cast<int>(combo->GetCount())) combo->SetSelection(line);
}

}  // namespace

// The subclass passes the control ids because channels 4 and 5 have different ones in each dialog.
// The lists are not filled here: that needs the virtual SensorsPath, which cannot reach the
// subclass during base construction.
CSensorSetupDialog::CSensorSetupDialog(wxWindow* parent, SensorFiles& files, const wxString& title, bool loggerDialog,
                                       const std::array<int, 5>& groupIds, const std::array<int, 5>& sensorIds)
    : wxDialog(parent, wxID_ANY, title), m_SensorFiles(files), m_bLoggerDialog(loggerDialog) {
    FindSensorFilePaths(Program());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(3, 6, 10);
    // Columns count from 0, so the sensor column takes the spare width.
    grid->AddGrowableCol(2);
    grid->Add(new wxStaticText(this, wxID_ANY, ""));
    grid->Add(new wxStaticText(this, wxID_ANY, "Sensor Group"));
    grid->Add(new wxStaticText(this, wxID_ANY, "Sensor"));
    for (size_t c = 0; c < m_pGroup.size(); ++c) {
        // The handlers below capture this number by value, so each combo keeps its own channel
        // after the loop has ended.
        const int channel = static_cast<int>(c) + 1;
        m_pLabel[c] = new wxStaticText(this, wxID_ANY, wxString::Format("Channel %d", channel));
        grid->Add(m_pLabel[c], 0, wxALIGN_CENTER_VERTICAL);
        m_pGroup[c] = new wxChoice(this, groupIds[c], wxDefaultPosition, wxSize(240, -1));
        m_pSensor[c] = new wxChoice(this, sensorIds[c], wxDefaultPosition, wxSize(320, -1));
        grid->Add(m_pGroup[c], 0);
        grid->Add(m_pSensor[c], 1, wxEXPAND);
        m_pGroup[c]->Bind(wxEVT_CHOICE,
                          [this, channel](wxCommandEvent& event) { ChooseGroup(channel, event.GetSelection()); });
        m_pSensor[c]->Bind(wxEVT_CHOICE,
                           [this, channel](wxCommandEvent& event) { ChooseSensor(channel, event.GetSelection()); });
    }
    sizer->Add(grid, 0, wxEXPAND | wxALL, 10);
    // Kept for subclasses: the grid is item 0 and the button row becomes item 1, so a box inserted
    // at 1 lands between them.
    m_pChannels = sizer;

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, IDC_CHANGE_GROUP_NAME, "Change Group &Name ..."), 0, wxALL, 5);
    buttons->Add(new wxButton(this, IDC_DEFINE_OWN_SENSORS, "Define My &Own Sensors..."), 0, wxALL, 5);
    buttons->AddStretchSpacer();
    // With wxID_OK, wxDialog itself calls TransferDataFromWindow and closes only when that returns
    // true.
    auto* done = new wxButton(this, wxID_OK, "&DONE");
    done->SetDefault();
    buttons->Add(done, 0, wxALL, 5);
    buttons->Add(new wxButton(this, IDC_CANCEL_BUTTON, "&CANCEL"), 0, wxALL, 5);
    buttons->Add(new wxButton(this, IDC_HELP_BUTTON, "&HELP"), 0, wxALL, 5);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    SetSizer(sizer);

    SetEscapeId(IDC_HELP_BUTTON);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnHelp(); }, IDC_HELP_BUTTON);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, IDC_CANCEL_BUTTON);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnChangeGroupName(); }, IDC_CHANGE_GROUP_NAME);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefineOwnSensors(); }, IDC_DEFINE_OWN_SENSORS);
    // The title bar's close box leaves without changes, as CANCEL does.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndModal(wxID_CANCEL); });
}

// Clears the group combos and with them their selections, so SelectStored has to follow each call.
void CSensorSetupDialog::ReadLists() {
    ChangeToInstallFolder(Program());
    std::string text;
    const bool classRead = ReadSensorDialogFile(Program().sensorFiles.classFilePath, "class.txt", text);
    m_GroupTable = classRead ? ReadGroupNameTable(text) : GroupNameTable{};
    text.clear();
    if (ReadSensorDialogFile(SensorsPath(), "sensors.txt", text)) {
        m_List = ParseSensorList(text);
        if (HasOverfullPosition(text)) {
            platform::MessageBox(kOverfullSensorListText, "WARNING!", platform::MB_OK | platform::MB_ICONWARNING);
        }
    } else {
        // Drops the list of an earlier reading, so a failed rereading does not leave old sensors
        // on show.
        m_List = {};
    }
    const std::vector<std::string> groups = classRead ? GroupComboItems(m_GroupTable) : std::vector<std::string>{};
    for (wxChoice* combo : m_pGroup) {
        combo->Clear();
        for (const std::string& item : groups) combo->Append(platform::ToWx(item));
    }
}

// Takes the group from m_Groups, not from the group combo, and leaves nothing selected; the caller
// sets the group first and selects a line afterwards.
void CSensorSetupDialog::FillSensorCombo(int channel) {
    wxChoice* combo = SensorCombo(channel);
    combo->Clear();
    const SensorComboList list = SensorComboItems(m_List, m_Groups[static_cast<size_t>(channel - 1)]);
    for (const std::string& item : list.items) combo->Append(platform::ToWx(item));
}

void CSensorSetupDialog::SelectStored() {
    for (int channel = 1; channel <= 5; ++channel) {
        SelectIfPresent(GroupCombo(channel), m_Groups[static_cast<size_t>(channel - 1)]);
        FillSensorCombo(channel);
        SelectIfPresent(SensorCombo(channel), m_Positions[static_cast<size_t>(channel - 1)]);
    }
}

bool CSensorSetupDialog::TransferDataToWindow() {
    ReadLists();
    SelectStored();
    ShowOwnControls();
    // Comes after ShowOwnControls so that the window is fitted to the controls left visible.
    GetSizer()->SetSizeHints(this);
    return true;
}

void CSensorSetupDialog::ChooseGroup(int channel, int group) {
    const auto c = static_cast<size_t>(channel - 1);
    // Stored before the refill, which reads it. As this happens ahead of DONE, the caller should
    // use the arrays only when the dialog ended with wxID_OK.
    m_Groups[c] = std::max(group, 0);
    FillSensorCombo(channel);
    SensorCombo(channel)->SetSelection(0);
    // SetSelection sends no event, so ChooseSensor does not run and the position has to be reset
    // by hand; the old one belonged to the previous group's list.
    m_Positions[c] = 0;
}

void CSensorSetupDialog::ChooseSensor(int channel, int position) {
    // wxNOT_FOUND is -1 and is stored as 0.
    m_Positions[static_cast<size_t>(channel - 1)] = std::max(position, 0);
}

bool CSensorSetupDialog::TransferDataFromWindow() {
    // Works on copies so that an answer other than Yes leaves the members as they were. A combo
    // without a selection keeps its stored value.
    std::array<int, 5> groups = m_Groups, positions = m_Positions;
    std::vector<std::string> names;
    for (int channel = 1; channel <= 5; ++channel) {
        const auto c = static_cast<size_t>(channel - 1);
        if (GroupCombo(channel)->GetSelection() >= 0) groups[c] = GroupCombo(channel)->GetSelection();
        if (SensorCombo(channel)->GetSelection() >= 0) positions[c] = SensorCombo(channel)->GetSelection();
        if (positions[c] != 0) names.push_back(platform::FromWx(SensorCombo(channel)->GetStringSelection()));
    }
    if (MixedSensorsNeedWarning(groups, positions, m_bLoggerDialog)) {
        const int answer = platform::MessageBox(MixedSensorWarningText(names), "WARNING",
                                                platform::MB_YESNOCANCEL | platform::MB_ICONWARNING);
        // No and Cancel both return to the dialog; only Yes accepts the mixture.
        if (answer != platform::IDYES) return false;
    }
    m_Groups = groups;
    m_Positions = positions;
    return true;
}

void CSensorSetupDialog::OnChangeGroupName() {
    Ccustomclass dialog(this);
    dialog.ShowModal();
    TransferDataToWindow();
}

void CSensorSetupDialog::OnDefineOwnSensors() {
    Cdefsensor_opt option(this);
    if (option.ShowModal() == wxID_OK && option.m_nOption == 1) {
        Csensortransformation convert(this, m_SensorFiles);
        convert.m_strName = "MY SENSOR";
        // Starts from channel 1's choice, with the group raised to at least 1: a stored group 0
        // opens the conversion at group 1.
        convert.m_nGroup = std::max(m_Groups[0], 1);
        convert.m_nPosition = m_Positions[0];
        convert.m_strUnit = "Unit";
        convert.m_nDecimals = 2;
        convert.m_fMinimum = 0;
        convert.m_fMaximum = 5.0;
        convert.ShowModal();
    } else {
        Ccustomsensor own(this, m_SensorFiles);
        own.ShowModal();
    }
    // The own-sensor dialogs may have changed the files. The choices made so far are in m_Groups
    // and m_Positions, so they are selected again after the refill.
    ReadLists();
    SelectStored();
}

// Affects visibility only: a hidden channel is still filled by SelectStored and still read on
// DONE.
void CSensorSetupDialog::ShowChannel(int channel, bool shown) {
    const auto c = static_cast<size_t>(channel - 1);
    m_pLabel[c]->Show(shown);
    m_pGroup[c]->Show(shown);
    m_pSensor[c]->Show(shown);
}

void CSensorSetupDialog::OnHelp() { ShowHelpText(this, SensorGroupHelpText(true)); }

// --- Cqlinker ---

Cqlinker::Cqlinker(wxWindow* parent, SensorFiles& files)
    : CSensorSetupDialog(parent, files, "qLinker", false,
                         {IDC_GROUP1, IDC_GROUP2, IDC_GROUP3, IDC_DIGITAL_GROUP1, IDC_DIGITAL_GROUP2},
                         {IDC_SENSOR1, IDC_SENSOR2, IDC_SENSOR3, IDC_DIGITAL_SENSOR1, IDC_DIGITAL_SENSOR2}) {}

std::string Cqlinker::SensorsPath() const { return Program().sensorFiles.sensorsFilePath; }

// The flag only enables or disables the combos of channels 4 and 5; both channels are hidden
// whatever its value.
void Cqlinker::ShowOwnControls() {
    const bool digital = m_nDigitalEnabled != 0;
    for (int channel = 4; channel <= 5; ++channel) {
        GroupCombo(channel)->Enable(digital);
        SensorCombo(channel)->Enable(digital);
        ShowChannel(channel, false);
    }
}

// --- CqlinkerKS ---

CqlinkerKS::CqlinkerKS(wxWindow* parent, SensorFiles& files)
    : CSensorSetupDialog(parent, files, "qLinker KSL/mini", true,
                         {IDC_GROUP1, IDC_GROUP2, IDC_GROUP3, IDC_GROUP4, IDC_GROUP5},
                         {IDC_SENSOR1, IDC_SENSOR2, IDC_SENSOR3, IDC_SENSOR4, IDC_SENSOR5}) {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Internal Sensors");
    // The order must match m_Options, since boxes and values are paired by index: temperature is
    // index 2 in both. The degree sign's literal is split because the C after it would otherwise
    // be read as a further hex digit of the escape.
    const std::pair<int, const char*> options[] = {
        {IDC_SOUND_LEVEL, "Sound Level (40 - 100 dBA)"},
        {IDC_LIGHT, "Light (0 - 130 klux)"},
        {IDC_TEMPERATURE,
         "Temperature (-40 - 125 \xB0"
         "C)"},
        {IDC_HUMIDITY, "Relative Humidity (0 - 100 %)"},
    };
    for (size_t k = 0; k < m_pOptions.size(); ++k) {
        m_pOptions[k] = new wxCheckBox(box->GetStaticBox(), options[k].first, platform::ToWx(options[k].second));
        box->Add(m_pOptions[k], 0, wxALL, 4);
        // The hidden boxes still carry their m_Options values in and out unchanged.
        m_pOptions[k]->Show(options[k].first == IDC_TEMPERATURE);
    }
    ChannelSizer()->Insert(1, box, 0, wxLEFT | wxRIGHT, 10);
    ShowChannel(5, false);
}

// Set 0 or below means the default set's file. It is evaluated at each ReadLists, so m_nSensorSet
// must be set before the dialog runs.
std::string CqlinkerKS::SensorsPath() const {
    return m_nSensorSet > 0 ? SensorSetFilePath(Program(), m_nSensorSet, "sensors.txt")
                            : Program().sensorFiles.sensorsFilePath;
}

// Gives null for an id that is not one of the four internal sensors.
wxCheckBox* CqlinkerKS::OptionBox(int controlId) const {
    for (wxCheckBox* box : m_pOptions) {
        if (box->GetId() == controlId) return box;
    }
    return nullptr;
}

bool CqlinkerKS::TransferDataToWindow() {
    CSensorSetupDialog::TransferDataToWindow();
    for (size_t k = 0; k < m_pOptions.size(); ++k) m_pOptions[k]->SetValue(m_Options[k] != 0);
    // Disabling does not untick the box, so a stored 1 stays 1 after DONE.
    OptionBox(IDC_TEMPERATURE)->Enable(m_bTemperatureAllowed);
    return true;
}

bool CqlinkerKS::TransferDataFromWindow() {
    // The options are taken only once the base has accepted, so a refused warning leaves m_Options
    // alone.
    if (!CSensorSetupDialog::TransferDataFromWindow()) return false;
    for (size_t k = 0; k < m_pOptions.size(); ++k) m_Options[k] = m_pOptions[k]->GetValue() ? 1 : 0;
    return true;
}
