// The group-name, own-sensor, conversion and language dialogs run for real: what they write into
// class.txt, sensors.txt and kpx.ini, and what they refuse.
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "sensor_dialog_test_support.h"
#include "sensors/sensor_files.h"
#include "sensors/system_file.h"
#include "shell/dialogs/help_index_dialogs.h"
#include "shell/dialogs/input_edit_dialog.h"
#include "shell/dialogs/own_sensor_dialogs.h"
#include "shell/dialogs/sensor_conversion_dialogs.h"
#include "state/channel_calibration_state.h"
#include "state/own_sensors.h"
#include "state/sensor_file_state.h"
#include "state/sensor_catalogue.h"
#include "support/modal_dialog_answerer.h"
#include "shell/app/program.h"

namespace {

using namespace sensor_dialog_tests;
using testing_support::ModalDialogAnswerer;

// The index dialog answered with an index typed in.
int TypeIndex(wxDialog* shown, int index) {
    // A dialog of another type is answered with wxID_NONE, so the index is typed into no other
    // dialog.
    auto* dialog = dynamic_cast<Cindexedit*>(shown);
    if (!dialog) return wxID_NONE;
    // Must come before SetValue, since filling the controls from the members would overwrite the
    // typed index.
    dialog->TransferDataToWindow();
    dialog->IndexEdit()->SetValue(wxString::Format("%d", index));
    // If the dialog refuses the text, the answer becomes Cancel, as if the user had given up after
    // the message.
    return dialog->TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
}

// Fills the sensor dialog's edits and chooses its group as the user would.
void FillSensor(Ceditsensor& edit, int group, const char* name, const char* unit, const char* minimum,
                const char* maximum, const char* decimals) {
    // The members go into the controls first; done later, this would wipe out what is typed below.
    edit.TransferDataToWindow();
    edit.GroupCombo()->SetSelection(group);
    // SetSelection changes the control without sending an event, so the choice event is sent by
    // hand. The dialog acts on the group at this moment, which the test of the cancelled edit
    // depends on.
    wxCommandEvent choice(wxEVT_CHOICE, Ceditsensor::IDC_GROUP_COMBO);
    choice.SetInt(group);
    edit.GroupCombo()->GetEventHandler()->ProcessEvent(choice);
    edit.NameEdit()->SetValue(wxString::FromUTF8(name));
    edit.UnitEdit()->SetValue(wxString::FromUTF8(unit));
    // The numbers are passed as text so that a test can type something that is not a number, such
    // as "1e".
    edit.MinimumEdit()->SetValue(minimum);
    edit.MaximumEdit()->SetValue(maximum);
    edit.DecimalsEdit()->SetValue(decimals);
}

// Adds lookups to the sensor dialog fixture. The tests change a dialog, let it write its files,
// then read those files back, so they check what is on disk and not just the dialog's memory.
class OwnSensorDialogTest : public SensorDialogTest {
protected:
    // The row of a code in the program folder's sensors.txt.
    SensorRecord RowOf(int code) {
        // Parses the file anew on each call, so a test must let the dialog write before asking for
        // a row.
        for (const SensorRecord& r : ParseSensorList(Read("KPX50/sensors.txt")).records) {
            if (r.code == code) return r;
        }
        // Marks the test as failed but does not stop it; the empty record returned next then makes
        // the caller's own checks fail as well.
        ADD_FAILURE() << "no row of code " << code;
        return {};
    }
    // Gives an empty string when no box has been shown, since back() must not be called on an
    // empty list.
    std::string LastBoxText() const { return m_boxes->Boxes().empty() ? "" : m_boxes->Boxes().back().text; }
};

TEST_F(OwnSensorDialogTest, GroupTwoAndAboveCanBeRenamedAndDoneWritesClassTxt) {
    Ccustomclass dialog(nullptr);
    dialog.TransferDataToWindow();
    ASSERT_EQ(dialog.GroupList()->GetCount(), 12u);
    EXPECT_EQ(dialog.GroupList()->GetString(0), "Group 1 (Kelvary Sensors)");

    dialog.RenameLine(0);
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text, "You can only change the name of Group 2 and above.");
    EXPECT_EQ(m_boxes->Boxes()[0].caption, "Change Group Name");

    std::string offered;
    wxString typed = "My Voltmeters";
    // The lambda holds "offered" and "typed" by reference, so the test can change the typed name
    // between calls and see which name the dialog started with.
    ModalDialogAnswerer answerer([&](wxDialog* shown) {
        auto* edit = dynamic_cast<Cinputedit*>(shown);
        if (!edit) return static_cast<int>(wxID_NONE);
        offered = edit->m_strText;
        edit->TransferDataToWindow();
        edit->Edit()->SetValue(typed);
        edit->TransferDataFromWindow();
        return static_cast<int>(wxID_OK);
    });
    dialog.RenameLine(1);
    EXPECT_EQ(offered, "Voltage and Current");
    EXPECT_EQ(dialog.GroupList()->GetString(1), "Group 2 (My Voltmeters)");
    // A TAB separates the fields of class.txt, so a name holding one would break its line. The
    // message must come and the old name must stay.
    typed = "Tab\there";
    dialog.RenameLine(2);
    EXPECT_EQ(LastBoxText(), "The group name may not hold a TAB or a line break.");
    EXPECT_EQ(dialog.GroupList()->GetString(2), "Group 3 (Light and Sound)");

    // Stands for the Done button: the renames so far are in the list, and this call writes them to
    // the file.
    dialog.TransferDataFromWindow();
    const std::string written = Read("class.txt");
    EXPECT_EQ(written.rfind("0\tPlease select one\n1\tKelvary Sensors\n2\tMy Voltmeters\n3\tLight and Sound\n", 0), 0u);
    EXPECT_EQ(written.back(), 's') << "no line end after the last line";
    EXPECT_NE(written.find("\n10\tGroup 10\n"), std::string::npos);
}

TEST_F(OwnSensorDialogTest, AClassTxtWithALineBeyondTheTableIsNotRewritten) {
    Write("class.txt", "0\tPlease select one\n1\tTemperature\n2\tVoltage\n16\tToo far");
    Ccustomclass dialog(nullptr);
    dialog.TransferDataToWindow();
    dialog.TransferDataFromWindow();
    EXPECT_EQ(Read("class.txt"), "0\tPlease select one\n1\tTemperature\n2\tVoltage\n16\tToo far");
    EXPECT_NE(LastBoxText().find("line 4"), std::string::npos) << LastBoxText();
}

TEST_F(OwnSensorDialogTest, DefiningAnOwnSensorPlacesItAfterItsGroupsLastSensor) {
    // Counted beforehand to show that defining a sensor fills one of the existing undefined rows
    // and adds none.
    const size_t rows = ParseSensorList(Read("KPX50/sensors.txt")).records.size();
    Ccustomsensor dialog(nullptr, m_Files);
    dialog.TransferDataToWindow();
    ASSERT_EQ(dialog.SensorList()->GetItemCount(), 20);
    EXPECT_EQ(dialog.SensorList()->GetItemText(0, 0), "  1  ");
    EXPECT_EQ(dialog.SensorList()->GetItemText(0, 2), "Undefined Sensor");
    EXPECT_EQ(dialog.SensorList()->GetItemText(0, 5), "5.00");

    // Defining a sensor opens two dialogs, one for the index and one for the sensor itself. The
    // answerer tells them apart by type, so it does not depend on which comes first.
    ModalDialogAnswerer answerer([](wxDialog* shown) {
        if (auto* edit = dynamic_cast<Ceditsensor*>(shown)) {
            FillSensor(*edit, 4, "My Manometer", "mmHg", "0", "800", "0");
            return edit->TransferDataFromWindow() ? static_cast<int>(wxID_OK) : static_cast<int>(wxID_CANCEL);
        }
        return TypeIndex(shown, 3);
    });
    dialog.OnDefineSensor();
    EXPECT_EQ(LastBoxText().rfind("Please calibrate this sensor before use.", 0), 0u);
    // Index 3 is row 2 of the list, which counts from 0.
    EXPECT_EQ(dialog.SensorList()->GetItemText(2, 2), "My Manometer");
    dialog.TransferDataFromWindow();
    const SensorRecord row = RowOf(3);
    EXPECT_EQ(row.group, 4);
    EXPECT_EQ(row.position, 5) << "group 4 ends at position 4";
    EXPECT_EQ(row.name, "My Manometer");
    EXPECT_EQ(row.unit, "mmHg");
    EXPECT_EQ(row.maximum, 800);
    EXPECT_EQ(row.decimals, 0);
    // The neighbouring code must stay undefined, which would show a definition written one row
    // off.
    EXPECT_EQ(RowOf(4).name, "Undefined Sensor");
    EXPECT_EQ(ParseSensorList(Read("KPX50/sensors.txt")).records.size(), rows);
}

TEST_F(OwnSensorDialogTest, ACancelledEditStillKeepsTheGroupChosen) {
    Ccustomsensor dialog(nullptr, m_Files);
    dialog.TransferDataToWindow();
    ModalDialogAnswerer answerer([](wxDialog* shown) {
        auto* edit = dynamic_cast<Ceditsensor*>(shown);
        if (!edit) return static_cast<int>(wxID_NONE);
        FillSensor(*edit, 6, "Typed but cancelled", "N", "0", "1", "1");
        return static_cast<int>(wxID_CANCEL);
    });
    // Row 0 is own sensor 1, so the result is read from element 1. The group was taken when its
    // choice event arrived and survives the Cancel; the name would be taken on transfer, which the
    // answerer does not call.
    dialog.EditRow(0);
    EXPECT_EQ(dialog.OwnSensors()[1].group, 6);
    EXPECT_EQ(dialog.OwnSensors()[1].name, "Undefined Sensor");
}

TEST_F(OwnSensorDialogTest, TheSensorDialogRefusesWhatTheFilesCannotHold) {
    // Each row has one bad field among good ones, so the box that appears can be traced to that
    // field.
    const struct {
        int group;
        const char* name;
        const char* minimum;
        const char* expectedBox;
    } cases[] = {
        {0, "Thermometer", "0", "You have not selected a Sensor Group for this sensor!"},
        {2, "Tab\tin the name", "0", "The name may not hold a TAB or a line break."},
        {2, "Thermometer", "1e", "Please enter a number."},
        {2, "\xE6\xB8\xA9", "0", "The name holds a character that Vantiro cannot store in its sensor files."},
    };
    for (const auto& c : cases) {
        // A new dialog for every row, so that no earlier input carries over.
        Ceditsensor edit(nullptr);
        FillSensor(edit, c.group, c.name, "C", c.minimum, "100", "1");
        EXPECT_FALSE(edit.TransferDataFromWindow()) << c.expectedBox;
        EXPECT_EQ(LastBoxText(), c.expectedBox);
    }
}

TEST_F(OwnSensorDialogTest, DeletingAnOwnSensorResetsItsCalibrationInKpx) {
    Ccustomsensor dialog(nullptr, m_Files);
    dialog.TransferDataToWindow();
    int index = 1;
    // Holds the index by reference, so each later call to OnDeleteSensor uses the value set just
    // before it.
    ModalDialogAnswerer answerer([&](wxDialog* shown) { return TypeIndex(shown, index); });
    // Sensor 1 is still undefined, so the user is told so and is not asked to confirm anything.
    dialog.OnDeleteSensor();
    EXPECT_EQ(LastBoxText(), "This sensor is undefined!");

    // Sensor 2 is defined directly in memory, with a gain of its own, so there is something for
    // the deletion to reset.
    dialog.OwnSensors()[2].group = 3;
    dialog.OwnSensors()[2].name = "Mine";
    Program().channelCalibration.channelCalibration[2].gain = 7;
    m_Files.maxSensorCode = 700;
    index = 2;
    // Must be set before the call, because the deletion goes ahead only after a Yes to the
    // question.
    m_boxes->SetAnswer(platform::IDYES);
    dialog.OnDeleteSensor();
    EXPECT_EQ(LastBoxText(), "Are you sure you want to delete this sensor from Group 3?");
    EXPECT_EQ(dialog.SensorList()->GetItemText(1, 2), "Undefined Sensor");
    EXPECT_EQ(dialog.OwnSensors()[2].group, 0);
    // No kpx.ini was read in this test: the calibrations go to the program folder's.
    EXPECT_NE(Read("kpx.ini").find("SS   2 0 0 98 1\t0.000000\t"), std::string::npos);

    // One past the last of the 20 own sensors, to test the upper limit.
    index = 21;
    dialog.OnDeleteSensor();
    EXPECT_EQ(LastBoxText(), "Please enter an index from 1 to 20.");
}

TEST_F(OwnSensorDialogTest, ConvertWritesTheNewSensorsLineAndRow) {
    // The conversion needs both: the list to find the source by group and position, and the system
    // file for the calibration it multiplies.
    ASSERT_TRUE(LoadSensorList(Program(), m_Files, 50));
    ASSERT_TRUE(LoadSystemFile(Program(), m_Files, 50));
    Csensortransformation dialog(nullptr, m_Files);
    dialog.m_nGroup = 2;
    dialog.m_nPosition = 1;  // Voltage (-10 to 10 V), code 61
    dialog.TransferDataToWindow();
    // The new sensor takes the first free own code, which is 1 here because no own sensor is
    // defined yet.
    EXPECT_EQ(dialog.CodeText()->GetLabel(), "1");
    EXPECT_EQ(dialog.OriginalText()->GetLabel(), "Group 2 (Voltage and Current) - Voltage (-10 to 10 V)");
    // A factor of 0 would turn every reading into the same value, so it is refused.
    dialog.MultiplierEdit()->SetValue("0");
    EXPECT_FALSE(dialog.TransferDataFromWindow());
    EXPECT_EQ(LastBoxText(), "Please key in a non-zero value to multiply!");

    dialog.MultiplierEdit()->SetValue("1000");
    dialog.OffsetEdit()->SetValue("0");
    dialog.NameEdit()->SetValue("Voltage in mV");
    dialog.UnitEdit()->SetValue("mV");
    ASSERT_TRUE(dialog.TransferDataFromWindow());
    EXPECT_EQ(dialog.m_nNewCode, 1);
    const SensorRecord row = RowOf(1);
    EXPECT_EQ(row.group, 2);
    // Placed after the last sensor that group 2 already had, just as a sensor defined by hand
    // would be.
    EXPECT_EQ(row.position, 5);
    EXPECT_EQ(row.name, "Voltage in mV");
    const ChannelCalibration& source = Program().channelCalibration.channelCalibration[61];
    const ChannelCalibration& made = Program().channelCalibration.channelCalibration[1];
    // The factor is applied to the source's calibration and stored under the new code: turning
    // volts into millivolts multiplies both gains by 1000.
    EXPECT_DOUBLE_EQ(made.gain, source.gain * 1000);
    EXPECT_DOUBLE_EQ(made.baseGain, source.baseGain * 1000);
    EXPECT_NE(Read("KPX50/kpx.ini").find("SS   1 "), std::string::npos);

    // Every own code taken: no conversion overwrites sensor 0.
    std::string list = Read("KPX50/sensors.txt");
    // A row starts with its group and position, so "0\t0\t" marks a free own row; group 12 in its
    // place makes it taken. Each replacement removes the text searched for, so the loop ends when
    // no free row is left.
    for (size_t at = 0; (at = list.find("0\t0\t", at)) != std::string::npos;) list.replace(at, 4, "12\t0\t");
    Write("KPX50/sensors.txt", list);
    Csensortransformation full(nullptr, m_Files);
    full.m_nGroup = 2;
    full.m_nPosition = 1;
    full.TransferDataToWindow();
    EXPECT_FALSE(full.TransferDataFromWindow());
    EXPECT_EQ(LastBoxText().rfind("There is no free place for a sensor of your own", 0), 0u);
    EXPECT_EQ(Program().channelCalibration.channelCalibration[0].gain, 0);
}

TEST_F(OwnSensorDialogTest, TheThermometerConvertsAsItOpensAndKeepsItsFirstCode) {
    ASSERT_TRUE(LoadSensorList(Program(), m_Files, 50));
    ASSERT_TRUE(LoadSystemFile(Program(), m_Files, 50));
    // Lives outside the loop, so the second run finds the code the first one took. With a fresh
    // memory each time, the second run could not know which sensor is its own.
    ThermometerCodeMemory codes;
    for (int run = 0; run < 2; ++run) {
        Csensortransformthermal dialog(nullptr, codes, m_Files);
        dialog.m_nGroup = 1;
        dialog.m_nPosition = 2;
        dialog.m_strName = "Resistance Thermometer";
        dialog.m_strUnit =
            "\xB0"
            "C";
        dialog.m_fMultiplier = -1;
        // No answerer is needed: the dialog converts as it opens and ends itself with OK.
        EXPECT_EQ(dialog.ShowModal(), wxID_OK);
        // Must be 1 in both runs; taking the next free code would give 2 in the second and leave
        // the first sensor behind.
        EXPECT_EQ(dialog.m_nNewCode, 1) << "run " << run;
        EXPECT_EQ(dialog.m_nDeleteAtExit, 1);
        EXPECT_EQ(RowOf(1).name, "Resistance Thermometer");
    }
    EXPECT_EQ(codes.thermometerSensorCode, 1);
}

TEST_F(OwnSensorDialogTest, TheEnglishListKeepsTheUsersOwnSensorsAndChineseIsNotShipped) {
    std::string list = Read("KPX50/sensors.txt");
    const std::string undefined = "0\t0\t2\tUnit\t2\t0.00000\t5.00000\tUndefined Sensor";
    // The own sensor is given position 9 on purpose, out of line with its group, so that the check
    // for position 5 shows it is placed anew.
    list.replace(list.find(undefined), undefined.size(), "4\t9\t2\tmmHg\t0\t0.00000\t800.00000\tMy Manometer");
    Write("KPX50/sensors.txt", list);
    OS_TYPE dialog(nullptr);
    // The first call fails because the file is absent. It must return false with a message, and
    // the English list must still load afterwards.
    EXPECT_FALSE(dialog.SelectLanguage("sensors_c.txt", "Selected Chinese!"));
    EXPECT_EQ(LastBoxText(),
              "Vantiro failed to open the file <sensors_c.txt>, please ensure that the file is in the Vantiro "
              "Directory!");
    ASSERT_TRUE(dialog.SelectLanguage("sensors_e.txt", "Selected English!"));
    EXPECT_EQ(LastBoxText(), "Selected English!");
    const SensorRecord own = RowOf(2);
    EXPECT_EQ(own.name, "My Manometer");
    EXPECT_EQ(own.position, 5);
    // A sensor supplied with the program must be present as well, so the new list is not made up
    // of the user's own rows alone.
    EXPECT_EQ(RowOf(61).name, "Voltage (-10 to 10 V)");
}

}  // namespace
