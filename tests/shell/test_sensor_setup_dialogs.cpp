// The channel set-up dialogs run for real on the shipped program folder: their lists, the help on Escape
// and the mixed-sensor question.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/testing.h>

#include "sensor_dialog_test_support.h"
#include "sensors/sensor_help_texts.h"
#include "shell/dialogs/help_index_dialogs.h"
#include "shell/dialogs/sensor_setup_dialogs.h"
#include "support/modal_dialog_answerer.h"

namespace {

using namespace sensor_dialog_tests;

// Adds nothing of its own to SensorDialogTest, but gives these tests a suite name. The tests build
// their dialogs on the inherited m_Files and look for message boxes in m_boxes.
class SetupDialogTest : public SensorDialogTest {};

TEST_F(SetupDialogTest, ListsAreIndexedByLineAndByPosition) {
    CqlinkerKS dialog(nullptr, m_Files);
    // Both arrays start at 0 while GroupCombo and SensorCombo count channels from 1, so
    // m_Groups[0] = 2 is what GroupCombo(1) shows. They are filled before TransferDataToWindow,
    // which carries them into the lists.
    dialog.m_Groups = {2, 1, 0, 0, 0};
    dialog.m_Positions = {2, 0, 0, 0, 0};
    dialog.m_bTemperatureAllowed = false;
    dialog.TransferDataToWindow();
    wxChoice* groups = dialog.GroupCombo(1);
    // The prompt takes index 0, so a group's index equals its number: Group 2 sits at 2 and Group
    // 10 at 10. The prompt and 12 groups make 13.
    ASSERT_EQ(groups->GetCount(), 13u);
    EXPECT_EQ(groups->GetString(0), "Please select one");
    EXPECT_EQ(groups->GetString(2), "Group 2 (Voltage and Current)");
    EXPECT_EQ(groups->GetString(10), "Group 10 (Group 10)");
    EXPECT_EQ(groups->GetSelection(), 2);
    EXPECT_EQ(dialog.SensorCombo(1)->GetString(0), "None Selected");
    EXPECT_EQ(dialog.SensorCombo(1)->GetStringSelection(), "Voltage (-1 to 1 V)");
    EXPECT_EQ(dialog.SensorCombo(2)->GetStringSelection(), "None Selected");
    // "None Selected" takes index 0 here too, so three sensors give four entries and a sensor's
    // position in m_Positions is its index in the list.
    EXPECT_EQ(dialog.SensorCombo(2)->GetCount(), 4u) << "group 1 has three sensors";
    EXPECT_TRUE(dialog.GroupCombo(4)->IsShown());
    EXPECT_FALSE(dialog.GroupCombo(5)->IsShown());
    wxCheckBox* temperature = dialog.OptionBox(CqlinkerKS::IDC_TEMPERATURE);
    // The literal is split after \xB0 because C is also a hexadecimal digit: written together, the
    // escape would run on and swallow the letter.
    EXPECT_EQ(temperature->GetLabel(), wxString::FromUTF8("Temperature (-40 - 125 \xC2\xB0"
                                                          "C)"));
    EXPECT_FALSE(temperature->IsEnabled()) << "a type-99 logger has no internal temperature";
    EXPECT_FALSE(dialog.OptionBox(CqlinkerKS::IDC_LIGHT)->IsShown());
    EXPECT_EQ(m_boxes->Boxes().size(), 0u);
}

TEST_F(SetupDialogTest, AnotherGroupRefillsItsSensorsFromNoneSelected) {
    CqlinkerKS dialog(nullptr, m_Files);
    dialog.m_Groups = {2, 0, 0, 0, 0};
    dialog.m_Positions = {3, 0, 0, 0, 0};
    dialog.TransferDataToWindow();
    // SetSelection on a wxChoice sends no event, so the handler ChooseGroup has to be called by
    // hand for the dialog to notice the new group.
    dialog.GroupCombo(1)->SetSelection(6);
    dialog.ChooseGroup(1, 6);
    EXPECT_EQ(dialog.m_Groups[0], 6);
    // Position 3 belonged to group 2. Kept across the change, it would point at a sensor of group
    // 6 that nobody chose, so it goes back to 0.
    EXPECT_EQ(dialog.m_Positions[0], 0);
    EXPECT_EQ(dialog.SensorCombo(1)->GetSelection(), 0);
    EXPECT_EQ(dialog.SensorCombo(1)->GetString(5), wxString::FromUTF8("Acceleration (-50 to 50 m/s\xC2\xB2)"));
}

TEST_F(SetupDialogTest, EscapeShowsTheGroupHelpAndTheDialogStays) {
    std::string helpShown;
    // Copies the help text while the help dialog still exists. The cast tells it from other modal
    // dialogs, which get wxID_NONE in place of an OK.
    testing_support::ModalDialogAnswerer answerer([&](wxDialog* shown) {
        auto* help = dynamic_cast<Chelpdlg*>(shown);
        if (!help) return static_cast<int>(wxID_NONE);
        helpShown = help->m_strHelpText;
        return static_cast<int>(wxID_OK);
    });
    for (int digital : {0, 1}) {
        // Cleared for each dialog, so that the text seen in the first round cannot satisfy the
        // check in the second.
        helpShown.clear();
        std::unique_ptr<CSensorSetupDialog> dialog;
        if (digital)
            dialog = std::make_unique<Cqlinker>(nullptr, m_Files);
        else
            dialog = std::make_unique<CqlinkerKS>(nullptr, m_Files);
        bool stillOpen = false;
        // IsModal is read inside the action, straight after Escape, because the modal run is over
        // once RunModal returns. kStillOpen then confirms that the action itself did not close the
        // dialog.
        const int result = RunModal(*dialog, [&](wxDialog& d) {
            PressEscape(d);
            stillOpen = d.IsModal();
        });
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(result, kStillOpen);
        EXPECT_EQ(helpShown, SensorGroupHelpText(true));
    }
}

TEST_F(SetupDialogTest, CancelLeavesWithoutTakingTheChoices) {
    CqlinkerKS dialog(nullptr, m_Files);
    dialog.m_Groups = {2, 0, 0, 0, 0};
    dialog.m_Positions = {1, 0, 0, 0, 0};
    const int result = RunModal(dialog, [](wxDialog& d) {
        auto& setup = static_cast<CqlinkerKS&>(d);
        // As above, the selection alone sends no event. ChooseSensor hands the new position to the
        // dialog, so a changed choice is pending when Cancel is clicked.
        setup.SensorCombo(1)->SetSelection(2);
        setup.ChooseSensor(1, 2);
        Click(d, CSensorSetupDialog::IDC_CANCEL_BUTTON);
    });
    EXPECT_EQ(result, wxID_CANCEL);
}

TEST_F(SetupDialogTest, TheMixedSensorQuestionKeepsTheDialogOpenUnlessAnsweredYes) {
    // Two group-2 sensors at positions 15 (weight 20, one that warns) and 24 (weight 25).
    std::string list = Read("KPX50/sensors.txt");
    // Tab-separated lines in the form of the list, starting with group and position. The leading
    // line end keeps the first from running into the last line already in the file.
    list += "\n2\t15\t80\tV\t2\t0\t5\tHeavy Sensor\n2\t24\t81\tV\t2\t0\t5\tHeavier Sensor";
    Write("KPX50/sensors.txt", list);
    for (const int answer : {platform::IDNO, platform::IDCANCEL, platform::IDYES}) {
        m_boxes->SetAnswer(answer);
        // The recorder keeps its boxes across the three rounds, so each round is measured against
        // the count it started with and must add exactly one.
        const size_t before = m_boxes->Boxes().size();
        CqlinkerKS dialog(nullptr, m_Files);
        dialog.m_Groups = {2, 2, 0, 0, 0};
        dialog.m_Positions = {15, 24, 0, 0, 0};
        const int result = RunModal(dialog, [](wxDialog& d) { Click(d, wxID_OK); });
        ASSERT_EQ(m_boxes->Boxes().size(), before + 1);
        const platform::MessageBoxRequest& box = m_boxes->Boxes().back();
        EXPECT_EQ(box.caption, "WARNING");
        EXPECT_EQ(box.text,
                  "You are not recommended to use \n\"Heavy Sensor\"  \"Heavier Sensor\"  together.\nWould "
                  "you like to continue?");
        // Only Yes lets the OK click through; No and Cancel both count as a refusal and leave the
        // dialog open for another choice.
        EXPECT_EQ(result, answer == platform::IDYES ? wxID_OK : kStillOpen) << answer;
    }
}

TEST_F(SetupDialogTest, TheBoxDialogKeepsItsDigitalChannelsHiddenAndDisabled) {
    Cqlinker dialog(nullptr, m_Files);
    // The last two entries belong to channels 4 and 5. They are given group 11 to show that hidden
    // lists are still filled and selected like the visible ones.
    dialog.m_Groups = {1, 2, 0, 11, 11};
    dialog.TransferDataToWindow();
    for (int channel : {4, 5}) {
        EXPECT_FALSE(dialog.GroupCombo(channel)->IsShown()) << channel;
        EXPECT_FALSE(dialog.GroupCombo(channel)->IsEnabled()) << channel;
        EXPECT_EQ(dialog.GroupCombo(channel)->GetSelection(), 11) << channel;
        EXPECT_EQ(dialog.SensorCombo(channel)->GetStringSelection(), "None Selected") << channel;
    }
}

TEST_F(SetupDialogTest, MissingFilesAreNamedAndTheListsStayEmpty) {
    std::filesystem::remove(m_folder / "class.txt");
    std::filesystem::remove(m_folder / "KPX50" / "sensors.txt");
    CqlinkerKS dialog(nullptr, m_Files);
    dialog.TransferDataToWindow();
    ASSERT_EQ(m_boxes->Boxes().size(), 2u);
    EXPECT_EQ(m_boxes->Boxes()[0].caption, "class.txt");
    EXPECT_EQ(m_boxes->Boxes()[1].caption, "sensors.txt");
    EXPECT_EQ(m_boxes->Boxes()[1].text,
              "Vantiro failed to open the file, please ensure that the file is in the Vantiro Directory!");
    EXPECT_EQ(dialog.GroupCombo(1)->GetCount(), 0u);
    // One entry remains in the sensor list even without sensors.txt, whereas the group list loses
    // its prompt as well when class.txt is gone.
    EXPECT_EQ(dialog.SensorCombo(1)->GetCount(), 1u);
}

}  // namespace
