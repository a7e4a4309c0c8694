// The calibration dialogs: the sensor choice of "Calibration - Sensors...", one calibration point, its
// help, the channel choices of zeroing and inversion, the range of an identified sensor, and the set-up and
// progress dialog of the gain tunings and the box and E.M.F. calibrations.
#include "shell/dialogs/calibration_dialogs.h"

#include <cstdio>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "platform/atomic_file.h"
#include "platform/dialog_buttons.h"
#include "platform/message_box.h"
#include "platform/wx_services.h"
#include "sensors/install_folder.h"
#include "sensors/sensor_choice_lists.h"
#include "sensors/sensor_file_paths.h"
#include "sensors/sensor_help_texts.h"
#include "sensors/setup_pictures.h"
#include "shell/dialogs/own_sensor_dialogs.h"
#include "shell/view/setup_picture_ctrl.h"
#include "state/buffer_cycle_state.h"
#include "state/calibration_state.h"
#include "state/sensor_catalogue.h"
#include "shell/dialogs/tool_dialog_support.h"
#include "shell/app/program.h"

namespace {

// Builds the modal calibration dialogs, which work on public members or a caller's structure that
// must be filled before the dialog is shown. The constructors create the controls, and
// TransferDataToWindow loads them when the dialog opens. OK then passes through
// TransferDataFromWindow where a dialog defines it, and a false return keeps the dialog open.
// RESET and the set-up dialog's DONE and CANCEL end the dialog themselves, so they store their
// result in a member first. In the sensor choice, a class line fills the sensor combo, and the
// sensor line is then turned into a sensor code through m_LineCodes.
void SelectIfPresent(wxChoice* combo, int line) {
    if (line >= 0 && line < static_cast<int>(combo->GetCount())) combo->SetSelection(line);
}

}  // namespace

// --- Cqlinkercal ---

Cqlinkercal::Cqlinkercal(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Mixer and Sensor Calibration") {
    FindSensorFilePaths(Program());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pBoxOnly = new wxRadioButton(this, IDC_BOX_ONLY, "qLinker Only", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_pBoxAndSensors = new wxRadioButton(this, IDC_BOX_AND_SENSORS, "qLinker and Sensors");
    auto* automatic = new wxRadioButton(this, IDC_AUTOMATIC, "Automatic Calibration");
    // These radios are not added to a sizer and stay out of sight. The first two only carry the
    // box-only state that ApplyBoxOnlyState sets.
    for (wxRadioButton* hidden : {m_pBoxOnly, m_pBoxAndSensors, automatic}) hidden->Hide();

    auto* choice = new wxStaticBoxSizer(wxVERTICAL, this, "Sensor");
    m_pClass = new wxChoice(choice->GetStaticBox(), IDC_CLASS_COMBO, wxDefaultPosition, wxSize(300, -1));
    m_pSensor = new wxChoice(choice->GetStaticBox(), IDC_SENSOR_COMBO, wxDefaultPosition, wxSize(300, -1));
    choice->Add(m_pClass, 0, wxEXPAND | wxALL, 5);
    choice->Add(m_pSensor, 0, wxEXPAND | wxALL, 5);
    sizer->Add(choice, 0, wxEXPAND | wxALL, 10);

    // wxRB_GROUP starts a second radio group here. Without it the procedure radios would join the
    // hidden ones, and checking One-Point would clear the box-only state.
    m_pOnePoint =
        new wxRadioButton(this, IDC_ONE_POINT, "One-Point Calibration", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_pMultiPoint = new wxRadioButton(this, IDC_MULTI_POINT, "Two or Three-Point Calibration");
    sizer->Add(m_pOnePoint, 0, wxLEFT | wxRIGHT, 14);
    sizer->Add(m_pMultiPoint, 0, wxLEFT | wxRIGHT | wxTOP, 14);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* calibrate = new wxButton(this, wxID_OK, "CALIBRATE");
    calibrate->SetDefault();
    buttons->Add(calibrate, 0, wxALL, 5);
    m_pReset = new wxButton(this, IDC_RESET_BUTTON, "RESET");
    buttons->Add(m_pReset, 0, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, "CANCEL"), 0, wxALL, 5);
    sizer->Add(buttons, 0, wxALIGN_CENTER | wxALL, 8);
    SetSizerAndFit(sizer);

    // wxEVT_CHOICE comes from the user's choice only, not from SetSelection. Code that moves a
    // combo's selection therefore has to update m_nClassLine or m_nSensorLine itself.
    m_pClass->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) { ChooseClass(event.GetSelection()); });
    m_pSensor->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) { ChooseSensor(event.GetSelection()); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnReset(); }, IDC_RESET_BUTTON);
}

void Cqlinkercal::ApplyBoxOnlyState(bool boxOnly) {
    m_bBoxOnly = boxOnly;
    (boxOnly ? m_pBoxOnly : m_pBoxAndSensors)->SetValue(true);
    if (boxOnly) {
        SelectIfPresent(m_pSensor, 0);
        m_nSensorLine = 0;
    }
    m_pClass->Enable(!boxOnly);
    m_pSensor->Enable(!boxOnly);
    m_pMultiPoint->Enable(!boxOnly);
    m_pReset->Enable(!boxOnly);
}

// Reloads both lists at each opening, so changes to the files show up the next time. The dialog is
// held in the box-only state while the combos are filled and ends in the sensor state with no
// sensor chosen.
bool Cqlinkercal::TransferDataToWindow() {
    ChangeToInstallFolder(Program());
    m_pOnePoint->SetValue(true);
    ApplyBoxOnlyState(true);
    m_pClass->Clear();
    std::string text;
    // If the class file can't be read, the class combo stays empty, but the sensor combo is still
    // filled for group 1 below.
    if (ReadSensorDialogFile(Program().sensorFiles.classFilePath, "class.txt", text)) {
        for (const std::string& item : GroupComboItems(ReadGroupNameTable(text)))
            m_pClass->Append(platform::ToWx(item));
    }
    text.clear();
    // Emptied first, so that a failed read leaves an empty list instead of the sensors of an
    // earlier opening.
    m_List = {};
    if (platform::ReadWholeFile(Program().sensorFiles.sensorsFilePath, text)) {
        m_List = ParseSensorList(text);
        // The warning does not stop the dialog: the list parsed above is used either way.
        if (HasOverfullPosition(text)) {
            platform::MessageBox(kOverfullSensorListText, "WARNING!", platform::MB_OK | platform::MB_ICONWARNING);
        }
    }
    m_nClassLine = 1;
    SelectIfPresent(m_pClass, 1);
    FillSensorCombo(1);
    m_bReset = false;
    ApplyBoxOnlyState(false);
    return true;
}

// Fills the combo and m_LineCodes from the same list, so that one index serves both. With the
// third sensor line (index 3) selected, the code is m_LineCodes[3]; index 0 counts as no sensor
// chosen.
void Cqlinkercal::FillSensorCombo(int group) {
    m_pSensor->Clear();
    const SensorComboList list = SensorComboItems(m_List, group);
    for (const std::string& item : list.items) m_pSensor->Append(platform::ToWx(item));
    m_LineCodes = list.codes;
    m_pSensor->SetSelection(0);
    m_nSensorLine = 0;
}

void Cqlinkercal::ChooseClass(int line) {
    m_nClassLine = line;
    FillSensorCombo(line);
}

// A new sensor puts the procedure back to one-point. A user who picks Two or Three-Point and then
// another sensor has to pick the procedure again.
void Cqlinkercal::ChooseSensor(int line) {
    m_nSensorLine = line;
    m_pOnePoint->SetValue(true);
    m_pMultiPoint->SetValue(false);
}

bool Cqlinkercal::TransferDataFromWindow() {
    if (!m_bBoxOnly) {
        if (m_nSensorLine <= 0 || m_nSensorLine >= static_cast<int>(m_LineCodes.size())) {
            platform::MessageBox("You have not selected a sensor to calibrate.", "Mixer and Sensor Calibration",
                                 platform::MB_OK | platform::MB_ICONWARNING);
            return false;
        }
        m_nSensorCode = m_LineCodes[static_cast<size_t>(m_nSensorLine)];
    }
    m_nProcedure = m_pOnePoint->GetValue() ? 1 : 2;
    return true;
}

// Ends the dialog with wxID_OK as CALIBRATE does, so the caller must look at m_bReset to tell the
// two apart. EndModal bypasses TransferDataFromWindow, which is why the sensor check and the code
// lookup are repeated here; m_nProcedure keeps its earlier value.
void Cqlinkercal::OnReset() {
    if (m_nSensorLine <= 0 || m_nSensorLine >= static_cast<int>(m_LineCodes.size())) {
        platform::MessageBox("You have not selected a sensor to reset.", "Reset Sensor",
                             platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    m_bReset = true;
    if (!m_bBoxOnly) m_nSensorCode = m_LineCodes[static_cast<size_t>(m_nSensorLine)];
    EndModal(wxID_OK);
}

// --- Csensorcal ---

Csensorcal::Csensorcal(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Calibration") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pTitle = new wxStaticText(this, IDC_TITLE_TEXT, "1 POINT CALIBRATION", wxDefaultPosition, wxDefaultSize,
                                wxALIGN_CENTRE_HORIZONTAL);
    sizer->Add(m_pTitle, 0, wxEXPAND | wxALL, 10);
    auto* instructions = new wxStaticBoxSizer(wxVERTICAL, this, "Instructions");
    m_pInstructions = new wxStaticText(instructions->GetStaticBox(), IDC_INSTRUCTIONS, "");
    instructions->Add(m_pInstructions, 0, wxALL, 6);
    sizer->Add(instructions, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);

    auto* value = new wxBoxSizer(wxHORIZONTAL);
    value->Add(new wxStaticText(this, wxID_ANY, "Calibration\nValue"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    // The validator has no variable attached and only filters the characters typed. The number
    // itself is read by TakeNumber on OK.
    m_pValue = new wxTextCtrl(this, IDC_VALUE_EDIT, "", wxDefaultPosition, wxSize(100, -1), 0,
                              wxTextValidator(wxFILTER_NUMERIC));
    value->Add(m_pValue, 0, wxALIGN_CENTER_VERTICAL);
    m_pUnit = new wxTextCtrl(this, IDC_UNIT_TEXT, "", wxDefaultPosition, wxSize(80, -1), wxTE_READONLY);
    value->Add(m_pUnit, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
    sizer->Add(value, 0, wxALL, 10);

    auto* setup = new wxStaticBoxSizer(wxVERTICAL, this, "Setup");
    m_pPicture = CreateSetupPicture(setup->GetStaticBox(), IDC_PICTURE, kPictureBoxChannel1);
    setup->Add(m_pPicture, 0, wxALIGN_CENTER | wxALL, 4);
    sizer->Add(setup, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(platform::OkCancelButtons(this).row, 0, wxALL, 5);
    buttons->Add(new wxButton(this, IDC_INFORMATION_BUTTON, "Calibration Information"), 0, wxALL, 5);
    sizer->Add(buttons, 0, wxALIGN_CENTER | wxALL, 8);
    // The dialog is not fitted yet, because its texts and picture are only known in
    // TransferDataToWindow, which sets the size.
    SetSizer(sizer);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnInformation(); }, IDC_INFORMATION_BUTTON);
}

bool Csensorcal::TransferDataToWindow() {
    // Channels 2 and 3 have their own picture; any other number, 4 for example, gets the picture
    // of channel 1.
    m_nPicture = m_nChannel == 2 ? kPictureBoxChannel2 : m_nChannel == 3 ? kPictureBoxChannel3 : kPictureBoxChannel1;
    m_pPicture->SetBitmap(SetupPictureBitmap(m_nPicture));
    // With an empty m_strTitle the window keeps the title "Calibration", while the heading inside
    // falls back to "1 POINT CALIBRATION".
    if (!m_strTitle.empty()) SetTitle(platform::ToWx(m_strTitle));
    m_pTitle->SetLabel(platform::ToWx(m_strTitle.empty() ? std::string("1 POINT CALIBRATION") : m_strTitle));
    m_pInstructions->SetLabel(platform::ToWx(m_strInstructions));
    // Wrap breaks the label's present text into lines of at most 440 pixels, so it has to follow
    // SetLabel and come before the sizing below.
    m_pInstructions->Wrap(440);
    m_pUnit->ChangeValue(platform::ToWx(m_strUnit));
    char buffer[64];
    // %g keeps six significant digits and drops trailing zeros: 25.0 is shown as "25" and 1013.257
    // as "1013.26".
    std::snprintf(buffer, sizeof buffer, "%g", m_fValue);
    m_pValue->ChangeValue(buffer);
    GetSizer()->SetSizeHints(this);
    return true;
}

bool Csensorcal::TransferDataFromWindow() { return TakeNumber(m_pValue, m_fValue); }

// The text must be set before ShowModal, since Csp_info copies it into its label while opening.
// The calibration dialog stays open underneath with its entries untouched.
void Csensorcal::OnInformation() {
    Csp_info info(this);
    info.m_strText = CalibrationHelpText(m_nCategory, m_nMode);
    info.ShowModal();
}

// --- Csp_info ---

Csp_info::Csp_info(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Calibration Information") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(CreateSetupPicture(this, wxID_ANY, IDB_BANNER), 0, wxALIGN_CENTER | wxALL, 8);
    m_pText = new wxStaticText(this, IDC_TEXT, "");
    sizer->Add(m_pText, 1, wxEXPAND | wxLEFT | wxRIGHT, 12);
    auto* close = new wxButton(this, wxID_OK, "CLOSE");
    close->SetDefault();
    sizer->Add(close, 0, wxALIGN_CENTER | wxALL, 10);
    SetSizer(sizer);
}

bool Csp_info::TransferDataToWindow() {
    m_pText->SetLabel(platform::ToWx(m_strText));
    m_pText->Wrap(440);
    GetSizer()->SetSizeHints(this);
    return true;
}

// --- The channel choices ---

CChannelChoiceDialog::CChannelChoiceDialog(wxWindow* parent, const wxString& title,
                                           const std::array<int, 5>& slotChoice)
    : wxDialog(parent, wxID_ANY, title), m_SlotChoice(slotChoice) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Select Channels");
    // The ids do not run on from one another (1299, then 1230), so they are listed instead of
    // being counted up from the first.
    const std::array<int, 4> ids = {IDC_CHANNEL1, IDC_CHANNEL2, IDC_CHANNEL3, IDC_CHANNEL4};
    for (size_t c = 0; c < m_pBoxes.size(); ++c) {
        m_pBoxes[c] =
            new wxCheckBox(group->GetStaticBox(), ids[c], wxString::Format("   Channel %d", static_cast<int>(c) + 1));
        group->Add(m_pBoxes[c], 0, wxALL, 5);
    }
    sizer->Add(group, 0, wxEXPAND | wxALL, 10);
    sizer->Add(platform::OkCancelButtons(this).row, 0, wxALIGN_CENTER | wxBOTTOM, 10);
    SetSizerAndFit(sizer);
}

// A channel without a sensor is greyed but keeps its tick. With m_Flags {0,1,0,0} and
// m_SlotChoice[1] at 0, box 2 is ticked and disabled, and OK writes the 1 back. m_SlotChoice
// refers to the caller's array, which must outlive the dialog.
bool CChannelChoiceDialog::TransferDataToWindow() {
    for (size_t c = 0; c < m_pBoxes.size(); ++c) {
        m_pBoxes[c]->SetValue(m_Flags[c] != 0);
        m_pBoxes[c]->Enable(m_SlotChoice[c] != 0);
    }
    return true;
}

bool CChannelChoiceDialog::TransferDataFromWindow() {
    for (size_t c = 0; c < m_pBoxes.size(); ++c) m_Flags[c] = m_pBoxes[c]->GetValue() ? 1 : 0;
    return true;
}

// The dialog works on a copy of the flags, so Cancel leaves the inversion in use as it was.
int RunInvertSensorsReadings(wxWindow* parent, const std::array<int, 5>& slotChoice) {
    CInvertSensorsReadings dialog(parent, slotChoice);
    dialog.m_Flags = Program().bufferCycle.invertChannel;
    const int result = dialog.ShowModal();
    if (result == wxID_OK) Program().bufferCycle.invertChannel = dialog.m_Flags;
    return result;
}

// --- CAutoSensorID ---

CAutoSensorID::CAutoSensorID(wxWindow* parent, SensorRangeChoice& choice)
    : wxDialog(parent, wxID_ANY, "Auto Sensor ID"), m_Choice(choice) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Please choose the range of the sensor on this channel:"), 0, wxALL,
               10);
    for (size_t k = 0; k < m_pBoxes.size(); ++k) {
        m_pBoxes[k] = new wxCheckBox(this, kBoxIds[k], "");
        sizer->Add(m_pBoxes[k], 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
        // Captured by value, so that each handler keeps the number of its own box after the loop
        // has moved on.
        const int box = static_cast<int>(k);
        m_pBoxes[k]->Bind(wxEVT_CHECKBOX, [this, box](wxCommandEvent&) { Toggle(box); });
    }
    sizer->Add(platform::OkCancelButtons(this).row, 0, wxALIGN_CENTER | wxALL, 10);
    SetSizer(sizer);
}

bool CAutoSensorID::TransferDataToWindow() {
    SetTitle(platform::ToWx(m_Choice.autoSensorIdTitle));
    // Clicks change this copy only. The caller's flags are replaced on OK and survive a Cancel.
    m_Values = m_Choice.autoSensorIdFlags;
    for (size_t k = 0; k < m_pBoxes.size(); ++k) {
        const int code = m_Choice.autoSensorIdCandidates[k];
        // Code 0 marks an unused candidate. The upper bound keeps the index into sensorName in
        // range, and boxes failing the test are hidden.
        const bool shown = code > 0 && code < kSensorCodeCount;
        m_pBoxes[k]->SetLabel(shown ? platform::ToWx(Program().sensors.sensorName[static_cast<size_t>(code)])
                                    : wxString());
        m_pBoxes[k]->Show(shown);
        m_pBoxes[k]->SetValue(m_Values[k] != 0);
    }
    GetSizer()->SetSizeHints(this);
    // The focus the dialog gave a box that is now hidden is lost, and the keys with it.
    if (wxWindow* ok = FindWindow(wxID_OK)) ok->SetFocus();
    return true;
}

// m_Values is the record, and the box is set to match it after the click. From {1,0,0,...}, a
// click on box 2 sets entry 2 and clears entry 0; a second click on box 2 leaves all entries 0, so
// OK can also report no range. SetValue raises no event, so clearing the others does not call
// Toggle again.
void CAutoSensorID::Toggle(int box) {
    const auto k = static_cast<size_t>(box);
    m_Values[k] = m_Values[k] ? 0 : 1;
    m_pBoxes[k]->SetValue(m_Values[k] != 0);
    if (!m_Values[k]) return;
    for (size_t other = 0; other < m_pBoxes.size(); ++other) {
        if (other == k) continue;
        m_Values[other] = 0;
        m_pBoxes[other]->SetValue(false);
    }
}

bool CAutoSensorID::TransferDataFromWindow() {
    m_Choice.autoSensorIdFlags = m_Values;
    return true;
}

// --- CGaintuning ---

GainTuningScreen GainTuningScreenOf(int mode) {
    if (mode >= 1 && mode <= 6) {
        return {
            "1. Please connect the Microphone to <Mic-In> of your PC, and the Loudspeaker to <Speaker-Out> or "
            "<Line-Out> of your PC.\n\n2. Place the Microphone 2 cm from the loudspeaker as shown.\n\n3. Click "
            "<DONE> when you finish the setup.",
            kPictureToneTuning, kPictureTuningHeader};
    }
    // Mode 14 lies outside the run of 1 to 9 but shares the voice screen of mode 7.
    if (mode == 7 || mode == 14) {
        return {
            "1. Please ensure that you have connected the Microphone to <Mic-In> of your PC.\n\n2. Place the "
            "Microphone about 2 cm from your mouth as shown.\n\n3.Click <DONE> when you finish the setup.",
            kPictureVoiceTuning, kPictureTuningHeader};
    }
    if (mode == 8) {
        return {"Please connect the Induced E.M.F. Sensor as shown in the diagram below and click <START>.",
                kPictureEmfSetup, kPictureEmfHeader};
    }
    if (mode == 9) {
        return {
            "1. Please connect the qLinker to the computer as shown in the diagram below\n\n2. Ensure that there "
            "is no sensor connected to the qLinker.\n\n3. Click <START> to start qLinker calibration.",
            kPictureBoxOnly, kPictureBoxHeader};
    }
    // Other modes, such as the default 0, give no text and picture numbers of 0, which the dialog
    // takes as "keep the picture from the constructor".
    return {};
}

CGaintuning::CGaintuning(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Vantiro") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pHeader = CreateSetupPicture(this, wxID_ANY, kPictureTuningHeader);
    sizer->Add(m_pHeader, 0, wxALIGN_CENTER | wxALL, 8);
    auto* instructions = new wxStaticBoxSizer(wxVERTICAL, this, "Instructions");
    m_pInstructions = new wxStaticText(instructions->GetStaticBox(), IDC_INSTRUCTIONS, "");
    instructions->Add(m_pInstructions, 0, wxALL, 6);
    sizer->Add(instructions, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    auto* setup = new wxStaticBoxSizer(wxVERTICAL, this, "Setup");
    m_pPicture = CreateSetupPicture(setup->GetStaticBox(), IDC_PICTURE, kPictureToneTuning);
    setup->Add(m_pPicture, 0, wxALIGN_CENTER | wxALL, 4);
    sizer->Add(setup, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_pDone = new wxButton(this, wxID_OK, "DONE");
    m_pDone->SetDefault();
    // The button has its own id instead of wxID_CANCEL, so its handler below must both store the
    // result and end the dialog.
    m_pCancel = new wxButton(this, IDC_CANCEL_BUTTON, "CANCEL");
    m_pManual = new wxButton(this, IDC_MANUAL_BUTTON, "MANUAL");
    m_pManual->Hide();
    buttons->Add(m_pDone, 0, wxALL, 5);
    buttons->Add(m_pCancel, 0, wxALL, 5);
    buttons->Add(m_pManual, 0, wxALL, 5);
    sizer->Add(buttons, 0, wxALIGN_CENTER | wxALL, 8);
    SetSizer(sizer);

    // Escape is the hidden button's command: it is noted, and the dialog stays.
    SetEscapeId(wxID_NONE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_nResult = kResultManual; }, IDC_MANUAL_BUTTON);
    // The hook gets keys before the focused control. Escape is consumed here, while other keys
    // need Skip, or Enter and Tab would stop working in the dialog.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE) {
            m_nResult = kResultManual;
            return;
        }
        event.Skip();
    });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // Replaces whatever an earlier Escape stored: Escape sets 256, and DONE afterwards
            // still reports 0.
            m_nResult = kResultConfirmed;
            EndModal(wxID_OK);
        },
        wxID_OK);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_nResult = kResultCancelled;
            EndModal(wxID_CANCEL);
        },
        IDC_CANCEL_BUTTON);
    // The title bar's close box is the way out that CANCEL is.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
        m_nResult = kResultCancelled;
        EndModal(wxID_CANCEL);
    });
}

// m_nMode must be set before the dialog is shown, since the texts, pictures and captions are
// chosen here once per opening.
bool CGaintuning::TransferDataToWindow() {
    const GainTuningScreen screen = GainTuningScreenOf(m_nMode);
    m_pInstructions->SetLabel(platform::ToWx(screen.instructions));
    m_pInstructions->Wrap(440);
    m_nPicture = screen.picture;
    m_nHeader = screen.header;
    if (screen.picture) m_pPicture->SetBitmap(SetupPictureBitmap(screen.picture));
    if (screen.header) m_pHeader->SetBitmap(SetupPictureBitmap(screen.header));
    // The instructions of modes 8 and 9 tell the user to click <START>, so the caption has to
    // agree with them; the other texts say <DONE>.
    if (m_nMode == 8 || m_nMode == 9) m_pDone->SetLabel("START");
    if (m_nMode == 8) m_pManual->Disable();
    if (m_nMode == 9) {
        m_pCancel->SetLabel("CANCEL");
        m_pCancel->Enable();
    }
    GetSizer()->SetSizeHints(this);
    return true;
}
