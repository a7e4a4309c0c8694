// "Convert Sensor": a new own sensor as multiplier x an existing sensor + offset, its thermometer variant,
// and the choice of the sensor list's language.
#include "shell/dialogs/sensor_conversion_dialogs.h"

#include <cstdio>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "platform/atomic_file.h"
#include "platform/dialog_buttons.h"
#include "platform/message_box.h"
#include "platform/wx_services.h"
#include "sensors/install_folder.h"
#include "sensors/own_sensor_files.h"
#include "sensors/sensor_calibration_edits.h"
#include "sensors/sensor_choice_lists.h"
#include "sensors/sensor_file_paths.h"
#include "sensors/sensor_file_text.h"
#include "sensors/system_file.h"
#include "shell/dialogs/own_sensor_dialogs.h"
#include "state/acquisition_state.h"
#include "state/own_sensors.h"
#include "state/sensor_catalogue.h"
#include "shell/app/program.h"

namespace {

// Both conversion dialogs show this text when the search for a free code returns 0. The "20" is
// fixed in the text, so it has to follow the number of own sensors by hand.
constexpr const char* kNoFreeCodeText =
    "There is no free place for a sensor of your own: all 20 of them are defined.\n\nPlease delete one of your "
    "own sensors (Define My Own Sensors...) and convert again.";

void Warn(const std::string& text, const std::string& caption = "Vantiro") {
    platform::MessageBox(text, caption, platform::MB_OK | platform::MB_ICONWARNING);
}

// The %g format keeps six significant digits and drops trailing zeros: 0.10 becomes "0.1" and
// 1234567 becomes "1.23457e+06".
std::string FormatReal(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// The list the conversion rewrites: read whole, or a message and false.
bool ReadListForConversion(SensorListText& list) {
    // Both dialogs call this before ConvertInto, so an unreadable list stops the conversion while
    // the program's state and its files are still unchanged. WriteNewSensorRow later reads the
    // list again for the actual rewrite.
    std::string message;
    if (ReadSensorListForRewrite(Program().sensorFiles.sensorsFilePath, list, message)) return true;
    Warn(message, "sensors.txt");
    return false;
}

// Derives the new sensor, saves kpx.ini and writes its row; false (after a box) when the row could not
// be written.
bool ConvertInto(SensorFiles& files, const SensorConversion& conversion, const NewSensorRow& row, int& position) {
    // The order matters: the new sensor must exist in the program's state before the system file
    // is saved from it, and the row in sensors.txt comes last. The position is filled in only when
    // that row was written.
    DeriveConvertedSensor(Program(), conversion);
    SaveSystemFile(Program(), files);
    std::string message;
    if (WriteNewSensorRow(conversion.target, row, &position, message)) return true;
    Warn(message, "sensors.txt");
    return false;
}

}  // namespace

// Rewrites the record that already carries this code and adds none. All changes are made on a copy
// of the list in memory, so a failure before the write leaves sensors.txt as it was and puts the
// reason in message. The code is also used as an index into the sensor tables, so it must lie
// within them. The position may be null when the caller does not need it.
bool WriteNewSensorRow(int code, const NewSensorRow& row, int* position, std::string& message) {
    SensorListText list;
    if (!ReadSensorListForRewrite(Program().sensorFiles.sensorsFilePath, list, message)) return false;
    // There is no break after a match, so if several records carry the code, each of them gets the
    // new values.
    for (SensorRecord& r : list.records) {
        if (r.code != code) continue;
        r.group = row.group;
        r.name = row.name;
        r.unit = row.unit;
        r.decimals = row.decimals;
        r.minimum = row.minimum;
        r.maximum = row.maximum;
    }
    // Placement has to follow the loop above, because a record needs its new group before a
    // position in that group can be found for it.
    if (!PlaceOwnSensors(list.records)) {
        message = "Vantiro did not change sensors.txt: the group has no free position left.";
        return false;
    }
    if (!WriteSensorList(Program().sensorFiles.sensorsFilePath, list, message)) return false;
    // The position is read back from the list because PlaceOwnSensors may have changed it; the
    // caller cannot know it beforehand.
    for (const SensorRecord& r : list.records) {
        if (r.code == code && position) *position = r.position;
    }
    // The tables in memory follow only after the file was written, so a failed write does not
    // leave them showing a unit, range or decimals that sensors.txt lacks.
    Program().sensors.sensorUnit[static_cast<size_t>(code)] = row.unit;
    Program().sensors.sensorDecimals[static_cast<size_t>(code)] = row.decimals;
    Program().sensors.sensorMin[static_cast<size_t>(code)] = row.minimum;
    Program().sensors.sensorMax[static_cast<size_t>(code)] = row.maximum;
    return true;
}

// --- Csensortransformation ---

Csensortransformation::Csensortransformation(wxWindow* parent, SensorFiles& files)
    : wxDialog(parent, wxID_ANY, "Convert Sensor"), m_SensorFiles(files) {
    FindSensorFilePaths(Program());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* source = new wxFlexGridSizer(2, 6, 8);
    source->AddGrowableCol(1);
    m_pGroup = new wxChoice(this, IDC_GROUP_COMBO, wxDefaultPosition, wxSize(300, -1));
    m_pSensor = new wxChoice(this, IDC_SENSOR_COMBO, wxDefaultPosition, wxSize(300, -1));
    source->Add(new wxStaticText(this, wxID_ANY, "Define this Sensor from Group"), 0, wxALIGN_CENTER_VERTICAL);
    source->Add(m_pGroup, 1, wxEXPAND);
    source->Add(new wxStaticText(this, wxID_ANY, "Sensor"), 0, wxALIGN_CENTER_VERTICAL);
    source->Add(m_pSensor, 1, wxEXPAND);
    sizer->Add(source, 0, wxEXPAND | wxALL, 10);

    auto* law = new wxBoxSizer(wxHORIZONTAL);
    m_pNameEcho = new wxStaticText(this, IDC_NAME_ECHO, "New Sensor ");
    // The numeric validators have no variable attached, so they only filter typed characters.
    // Moving values between the members and the controls is left to the two Transfer methods.
    m_pMultiplier = new wxTextCtrl(this, IDC_MULTIPLIER_EDIT, "", wxDefaultPosition, wxSize(80, -1), 0,
                                   wxTextValidator(wxFILTER_NUMERIC));
    m_pOffset = new wxTextCtrl(this, IDC_OFFSET_EDIT, "", wxDefaultPosition, wxSize(80, -1), 0,
                               wxTextValidator(wxFILTER_NUMERIC));
    law->Add(m_pNameEcho, 0, wxALIGN_CENTER_VERTICAL);
    law->Add(new wxStaticText(this, wxID_ANY, " = "), 0, wxALIGN_CENTER_VERTICAL);
    law->Add(m_pMultiplier, 0);
    law->Add(new wxStaticText(this, wxID_ANY, " x  Original Sensor  + "), 0, wxALIGN_CENTER_VERTICAL);
    law->Add(m_pOffset, 0);
    sizer->Add(law, 0, wxLEFT | wxRIGHT, 10);
    m_pOriginal = new wxStaticText(this, IDC_ORIGINAL_TEXT, "");
    sizer->Add(m_pOriginal, 0, wxALL, 10);

    // The grid has three columns: label, field and unit. Rows without a unit need the empty spacer
    // as their third cell, otherwise the next label would move up into it.
    auto* fields = new wxFlexGridSizer(3, 6, 8);
    auto label = [&](const char* text) {
        fields->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL);
    };
    label("User-defined Sensor #");
    m_pCode = new wxStaticText(this, IDC_CODE_TEXT, "");
    fields->Add(m_pCode, 0, wxALIGN_CENTER_VERTICAL);
    fields->AddSpacer(0);
    label("New Sensor Name:");
    m_pName = new wxTextCtrl(this, IDC_NAME_EDIT, "", wxDefaultPosition, wxSize(260, -1));
    fields->Add(m_pName, 1, wxEXPAND);
    fields->AddSpacer(0);
    label("Unit:");
    m_pUnit = new wxTextCtrl(this, IDC_UNIT_EDIT, "", wxDefaultPosition, wxSize(100, -1));
    fields->Add(m_pUnit);
    fields->AddSpacer(0);
    label("Minimum:");
    m_pMinimum = new wxTextCtrl(this, IDC_MINIMUM_EDIT, "", wxDefaultPosition, wxSize(100, -1), 0,
                                wxTextValidator(wxFILTER_NUMERIC));
    fields->Add(m_pMinimum);
    m_pMinimumUnit = new wxStaticText(this, IDC_MINIMUM_UNIT, "");
    fields->Add(m_pMinimumUnit, 0, wxALIGN_CENTER_VERTICAL);
    label("Maximum:");
    m_pMaximum = new wxTextCtrl(this, IDC_MAXIMUM_EDIT, "", wxDefaultPosition, wxSize(100, -1), 0,
                                wxTextValidator(wxFILTER_NUMERIC));
    fields->Add(m_pMaximum);
    m_pMaximumUnit = new wxStaticText(this, IDC_MAXIMUM_UNIT, "");
    fields->Add(m_pMaximumUnit, 0, wxALIGN_CENTER_VERTICAL);
    label("Decimal Places:");
    m_pDecimals = new wxTextCtrl(this, IDC_DECIMALS_EDIT, "", wxDefaultPosition, wxSize(100, -1), 0,
                                 wxTextValidator(wxFILTER_DIGITS));
    fields->Add(m_pDecimals);
    fields->AddSpacer(0);
    sizer->Add(fields, 0, wxALL, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(platform::OkCancelButtons(this, "Convert").row, 0, wxALL, 5);
    buttons->Add(new wxButton(this, IDC_HELP_BUTTON, "HELP"), 0, wxALL, 5);
    sizer->Add(buttons, 0, wxALIGN_CENTER | wxALL, 5);
    SetSizerAndFit(sizer);

    m_pGroup->Bind(wxEVT_CHOICE, &Csensortransformation::OnGroupChanged, this);
    m_pSensor->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ShowOriginal(); });
    // These handlers answer typing only. ChangeValue sends no text event, so TransferDataToWindow
    // has to set the name echo and the unit labels itself.
    m_pName->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_pNameEcho->SetLabel(m_pName->GetValue()); });
    m_pUnit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        m_pMinimumUnit->SetLabel(m_pUnit->GetValue());
        m_pMaximumUnit->SetLabel(m_pUnit->GetValue());
    });
    // The help button has no text of its own.
    Bind(
        wxEVT_BUTTON, [](wxCommandEvent&) {}, IDC_HELP_BUTTON);
}

// The order of steps counts: the groups are loaded before one is selected, the list is parsed
// before the sensor combo is filled from it, and ShowOriginal runs last because it reads both
// selections. A file that cannot be read leaves its combo empty, but the dialog still opens.
bool Csensortransformation::TransferDataToWindow() {
    ChangeToInstallFolder(Program());
    m_pGroup->Clear();
    std::string text;
    if (ReadSensorDialogFile(Program().sensorFiles.classFilePath, "class.txt", text)) {
        for (const std::string& item : GroupComboItems(ReadGroupNameTable(text)))
            m_pGroup->Append(platform::ToWx(item));
    }
    m_bListRead = ReadSensorDialogFile(Program().sensorFiles.sensorsFilePath, "sensors.txt", text);
    m_List = m_bListRead ? ParseSensorList(text) : SensorListText{};
    // This check needs the raw text and not the parsed list. It only warns; the list stays in use.
    if (m_bListRead && HasOverfullPosition(text)) Warn(kOverfullSensorListText, "WARNING!");
    // The code is chosen once at opening and kept for the conversion. 0 means that none is free,
    // and it is then also the number shown in the dialog.
    m_nNewCode = FindFreeOwnSensorCode(m_List.records);
    // The remembered group may lie outside the combo, for example when class.txt could not be
    // read. wxChoice does not accept an index past its end, so the selection is then left alone;
    // the sensor below is treated the same way.
    if (m_nGroup >= 0 && m_nGroup < static_cast<int>(m_pGroup->GetCount())) m_pGroup->SetSelection(m_nGroup);
    FillSensorCombo(m_nGroup);
    if (m_nPosition >= 0 && m_nPosition < static_cast<int>(m_pSensor->GetCount())) m_pSensor->SetSelection(m_nPosition);
    m_pName->ChangeValue(platform::ToWx(m_strName));
    m_pNameEcho->SetLabel(platform::ToWx(m_strName));
    m_pUnit->ChangeValue(platform::ToWx(m_strUnit));
    m_pMinimumUnit->SetLabel(platform::ToWx(m_strUnit));
    m_pMaximumUnit->SetLabel(platform::ToWx(m_strUnit));
    m_pMinimum->ChangeValue(FormatReal(m_fMinimum));
    m_pMaximum->ChangeValue(FormatReal(m_fMaximum));
    m_pDecimals->ChangeValue(wxString::Format("%d", m_nDecimals));
    m_pMultiplier->ChangeValue(FormatReal(m_fMultiplier));
    m_pOffset->ChangeValue(FormatReal(m_fOffset));
    m_pCode->SetLabel(wxString::Format("%d", m_nNewCode));
    ShowOriginal();
    return true;
}

void Csensortransformation::FillSensorCombo(int group) {
    m_pSensor->Clear();
    for (const std::string& item : SensorComboItems(m_List, group).items) m_pSensor->Append(platform::ToWx(item));
}

// With nothing selected both strings are empty, and the text is just " - ".
void Csensortransformation::ShowOriginal() {
    m_pOriginal->SetLabel(m_pGroup->GetStringSelection() + " - " + m_pSensor->GetStringSelection());
}

// Selecting item 0 by code sends no choice event, so ShowOriginal is called directly. Item 0 does
// not count as a sensor on "Convert", so after a change of group the user has to pick one again.
void Csensortransformation::OnGroupChanged(wxCommandEvent&) {
    FillSensorCombo(m_pGroup->GetSelection());
    m_pSensor->SetSelection(0);
    ShowOriginal();
}

// Everything is read into local variables first, and the members change only after every check has
// passed. Refused input therefore leaves the previous values in place, and returning false keeps
// the dialog open.
bool Csensortransformation::TransferDataFromWindow() {
    std::string name, unit;
    double multiplier = 0, offset = 0, minimum = 0, maximum = 0;
    int decimals = 0;
    if (!TakeNumber(m_pMultiplier, multiplier) || !TakeNumber(m_pOffset, offset)) return false;
    // With a factor of 0 the new sensor would show the offset whatever the original measures. With
    // 1.8 and 32, an original reading of 25 gives 1.8 x 25 + 32 = 77.
    if (multiplier == 0) {
        Warn("Please key in a non-zero value to multiply!");
        return false;
    }
    if (!TakeSensorText(m_pName, "name", name) || !TakeSensorText(m_pUnit, "unit", unit) ||
        !TakeNumber(m_pMinimum, minimum) || !TakeNumber(m_pMaximum, maximum) || !TakeInteger(m_pDecimals, decimals)) {
        return false;
    }
    const int group = m_pGroup->GetSelection();
    const int position = m_pSensor->GetSelection();
    // wxChoice returns -1 with no selection, and item 0 is not accepted in either combo, so both
    // indexes must be at least 1.
    if (group < 1 || position < 1) {
        Warn("You have not selected a sensor to convert.", "Convert Sensor");
        return false;
    }
    // Without a free code the conversion would overwrite sensor 0, which scales the soundcard inputs.
    if (m_nNewCode == 0) {
        Warn(kNoFreeCodeText, "Convert Sensor");
        return false;
    }
    // The parsed list is not used further; the read only proves that sensors.txt can be rewritten
    // before anything is changed.
    SensorListText check;
    if (!ReadListForConversion(check)) return false;

    m_fMultiplier = multiplier;
    m_fOffset = offset;
    m_strName = name;
    m_strUnit = unit;
    m_fMinimum = minimum;
    m_fMaximum = maximum;
    m_nDecimals = decimals;
    m_nGroup = group;
    m_nPosition = position;
    SensorConversion conversion;
    // The combo indexes serve directly as group and position in a table with 300 places per group:
    // group 2, position 5 is slot 2 x 300 + 5 = 605. The order of the combo items must therefore
    // match the table.
    conversion.source = Program().sensors.sensorCodeBySlot[static_cast<size_t>(group * 300 + position)];
    conversion.target = m_nNewCode;
    conversion.multiplier = multiplier;
    conversion.offset = offset;
    ConvertInto(m_SensorFiles, conversion, {group, name, unit, decimals, minimum, maximum}, m_nNewPosition);
    return true;
}

// --- Csensortransformthermal ---

Csensortransformthermal::Csensortransformthermal(wxWindow* parent, ThermometerCodeMemory& codes, SensorFiles& files)
    : wxDialog(parent, wxID_ANY, "Convert Sensor"), m_SensorFiles(files), m_Codes(codes) {
    FindSensorFilePaths(Program());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY,
                                "Click <Convert> to convert the Resistance Sensor  to a new Resistance-Based "
                                "Thermometer!\n\nTo select this new thermometer, simply click <DONE> after this "
                                "screen."),
               0, wxALL, 10);
    m_pDelete = new wxCheckBox(this, IDC_DELETE_AT_EXIT, "Delete this new sensor when Vantiro exits.");
    sizer->Add(m_pDelete, 0, wxALL, 10);
    sizer->Add(platform::OkCancelButtons(this, "Convert").row, 0, wxALIGN_CENTER | wxALL, 10);
    SetSizerAndFit(sizer);
}

bool Csensortransformthermal::TransferDataToWindow() {
    m_pDelete->SetValue(true);
    // The conversion runs as soon as the dialog shows, as a click on "Convert" would.
    CallAfter([this] {
        if (IsModal() && Validate() && TransferDataFromWindow()) EndModal(wxID_OK);
    });
    return true;
}

// The dialog has no fields for the source, law, name, unit or range, so the caller must set those
// members before showing it. Only the check box is read from the window.
bool Csensortransformthermal::TransferDataFromWindow() {
    ChangeToInstallFolder(Program());
    SensorListText list;
    if (!ReadListForConversion(list)) return false;
    // The search runs only until it succeeds. If it finds code 7, later conversions with the same
    // memory write to 7 again and do not use up another own sensor. A result of 0 leaves the flag
    // false, so the next attempt searches again.
    if (!m_Codes.thermometerCodeFound) {
        m_Codes.thermometerSensorCode = FindFreeOwnSensorCode(list.records);
        m_Codes.thermometerCodeFound = m_Codes.thermometerSensorCode != 0;
    }
    if (m_Codes.thermometerSensorCode == 0) {
        Warn(kNoFreeCodeText, "Convert Sensor");
        return false;
    }
    m_nNewCode = m_Codes.thermometerSensorCode;
    SensorConversion conversion;
    // Both indexes are checked because the members come from the caller. Without the limit of 300,
    // group 1 with position 300 would give slot 600, which is group 2, position 0. Out of range,
    // the source is code 0.
    conversion.source = m_nGroup >= 0 && m_nGroup < kSensorGroupCount && m_nPosition >= 0 && m_nPosition < 300
                            ? Program().sensors.sensorCodeBySlot[static_cast<size_t>(m_nGroup * 300 + m_nPosition)]
                            : 0;
    conversion.target = m_nNewCode;
    conversion.multiplier = m_fMultiplier;
    conversion.offset = m_fOffset;
    conversion.thermometer = true;
    // The braces fill the row by order: group, name, unit, decimals, minimum, maximum. Swapping
    // the last two would still compile.
    if (!ConvertInto(m_SensorFiles, conversion, {m_nGroup, m_strName, m_strUnit, m_nDecimals, m_fMinimum, m_fMaximum},
                     m_nNewPosition)) {
        return false;
    }
    // Set only after the row was written, so a failed conversion does not change the earlier
    // choice.
    m_nDeleteAtExit = m_pDelete->GetValue() ? 1 : 0;
    return true;
}

// --- OS_TYPE ---

OS_TYPE::OS_TYPE(wxWindow* parent) : wxDialog(parent, wxID_ANY, "OS Type") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Choose the language of the sensor list:"), 0, wxALL, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, IDC_ENGLISH, "English"), 0, wxALL, 5);
    buttons->Add(new wxButton(this, IDC_CHINESE, "Chinese"), 0, wxALL, 5);
    sizer->Add(buttons, 0, wxALIGN_CENTER | wxALL, 5);
    SetSizerAndFit(sizer);
    // The dialog closes only when the list was replaced. After a failure it stays open, so the
    // other language can be tried.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (SelectLanguage("sensors_e.txt", "Selected English!")) EndModal(wxID_OK);
        },
        IDC_ENGLISH);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (SelectLanguage("sensors_c.txt", "Selected Chinese!")) EndModal(wxID_OK);
        },
        IDC_CHINESE);
}

// Replaces sensors.txt with the chosen edition merged with the user's own sensors. Both files are
// read and the edition is checked before the single write, so each earlier failure leaves the
// current list untouched. The edition file itself is only read.
bool OS_TYPE::SelectLanguage(const std::string& fileName, const std::string& selectedText) {
    ChangeToInstallFolder(Program());
    FindSensorFilePaths(Program());
    auto missing = [](const std::string& name) {
        Warn("Vantiro failed to open the file <" + name +
             ">, please ensure that the file is in the Vantiro Directory!");
    };
    std::string languageText, currentText;
    if (!platform::ReadWholeFile(FindFileInFolder(Program().acquisition.installFolder, fileName), languageText)) {
        missing(fileName);
        return false;
    }
    if (!platform::ReadWholeFile(Program().sensorFiles.sensorsFilePath, currentText)) {
        missing("sensors.txt");
        return false;
    }
    const SensorListText language = ParseSensorList(languageText);
    // Skipped lines are not among the parsed records, so writing the merged list would silently
    // lose those sensors. One bad line is enough to refuse the whole edition, and the message
    // lists the lines concerned.
    if (!language.skippedLines.empty()) {
        Warn("Vantiro did not change the sensor list: these lines of " + fileName +
             " hold a number out of range or no readable numbers:\n" + sensor_text::LineList(language.skippedLines));
        return false;
    }
    // The user's own sensors stay: the edition only brings the built-in ones.
    const SensorListText merged = CarryOwnSensorsOver(language, ParseSensorList(currentText));
    std::string message;
    if (!WriteSensorList(Program().sensorFiles.sensorsFilePath, merged, message)) {
        Warn(message, "sensors.txt");
        return false;
    }
    platform::MessageBox(selectedText, "Vantiro", platform::MB_OK | platform::MB_ICONINFORMATION);
    return true;
}
