// The transfer dialog's window: its controls follow the logic, and its buttons run it.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "file_transfer/carryall_dialog.h"
#include "file_transfer/transfer_texts.h"
#include "transfer_fixture.h"

namespace {
using transfer_testing::TransferTree;
namespace texts = file_transfer::texts;

class CarryallDialog : public TransferTree {
protected:
    template <typename Control>
    Control* Find(int id) {
        auto* control = dynamic_cast<Control*>(m_dialog->FindWindow(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    void Click(wxEventType type, int id) {
        wxWindow* control = m_dialog->FindWindow(id);
        wxCommandEvent event(type, id);
        event.SetEventObject(control);
        if (type == wxEVT_RADIOBUTTON) {
            static_cast<wxRadioButton*>(control)->SetValue(true);
            event.SetInt(1);
        }
        control->GetEventHandler()->ProcessEvent(event);
    }
    void TearDown() override {
        if (m_dialog) m_dialog->Destroy();
    }
    CCarryallDlg* m_dialog = nullptr;
};

TEST_F(CarryallDialog, StartsAsTeacherAndSwitchesToLoadingForAStudent) {
    PutExperiments(program, {{1, "Pendulum"}}, {1});
    PutExperiments(documents, {{2, "Lens"}, {3, "Spring"}}, {2, 3});
    m_dialog = new CCarryallDlg(nullptr, Folders());

    EXPECT_EQ(m_dialog->GetTitle(), texts::kDialogCaption);
    EXPECT_TRUE(Find<wxRadioButton>(IDC_TEACHER)->GetValue());
    EXPECT_EQ(Find<wxChoice>(IDC_MODE)->GetSelection(), 1);
    EXPECT_EQ(Find<wxTextCtrl>(IDC_FOLDER)->GetValue(), wxString::FromUTF8(documents.string()));
    EXPECT_FALSE(Find<wxCheckBox>(IDC_SYSTEM_FILES)->IsShown());
    EXPECT_FALSE(Find<wxRadioButton>(IDC_TECHNICIAN)->IsShown());
    auto* list = Find<wxListBox>(IDC_EXPERIMENT_LIST);
    ASSERT_EQ(list->GetCount(), 1u);
    EXPECT_EQ(list->GetString(0), "Pendulum");

    Click(wxEVT_RADIOBUTTON, IDC_STUDENT);
    EXPECT_EQ(Find<wxChoice>(IDC_MODE)->GetSelection(), 0);
    EXPECT_EQ(Find<wxStaticBox>(IDC_ITEMS_GROUP)->GetLabel(), texts::kItemsGroupLoad);
    EXPECT_EQ(Find<wxButton>(IDC_RUN)->GetLabel(), texts::kRunButtonLoad);
    EXPECT_EQ(Find<wxButton>(IDC_SAVE_DESTINATION)->GetLabel(), texts::kDestinationButtonLoad);
    ASSERT_EQ(list->GetCount(), 2u);
    EXPECT_EQ(list->GetString(1), "Spring");
    EXPECT_TRUE(list->IsSelected(0));
    EXPECT_TRUE(list->IsSelected(1));

    // Loading copies the two experiments into the program folder.
    list->Deselect(0);
    Click(wxEVT_BUTTON, IDC_RUN);
    EXPECT_FALSE(std::filesystem::exists(program / "udexp2.vq6"));
    EXPECT_EQ(Read(program / "udexp3.vq6"), "data of 3");
    file_transfer::ExperimentTitles titles;
    ASSERT_TRUE(file_transfer::ReadExperimentTitles(program, titles));
    EXPECT_EQ(titles[1], "Pendulum");
    EXPECT_EQ(titles[3], "Spring");
    EXPECT_EQ(titles[2], "");
}

TEST_F(CarryallDialog, UncheckingTheExperimentsDisablesTheirList) {
    m_dialog = new CCarryallDlg(nullptr, Folders());
    auto* check = Find<wxCheckBox>(IDC_USER_EXPERIMENTS);
    check->SetValue(false);
    Click(wxEVT_CHECKBOX, IDC_USER_EXPERIMENTS);
    EXPECT_FALSE(Find<wxListBox>(IDC_EXPERIMENT_LIST)->IsEnabled());
}

}  // namespace
