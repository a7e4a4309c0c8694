// The transfer dialog's window: its controls follow the logic, and its buttons run it.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "file_transfer/carryall_dialog.h"
#include "file_transfer/transfer_texts.h"
#include "platform/wx_services.h"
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
    // Lets the window system deliver what it has queued for a while.
    static void Settle(int milliseconds = 300) {
        for (int waited = 0; waited < milliseconds; waited += 10) {
            wxYield();
            wxMilliSleep(10);
        }
    }
    // The dialog on screen, so that real clicks and its drawing reach it.
    void ShowOnScreen() {
        m_dialog->Move(0, 0);
        m_dialog->Show();
        m_dialog->Raise();
        Settle();
    }
    // A plain left click with the pointer in the middle of the list's entry.
    void ClickEntry(wxListBox* list, int entry) {
        int y = 0;
        while (y < list->GetClientSize().y && list->HitTest(wxPoint(10, y)) != entry) ++y;
        ASSERT_LT(y, list->GetClientSize().y) << "entry " << entry << " is not visible";
        int bottom = y;
        while (list->HitTest(wxPoint(10, bottom + 1)) == entry) ++bottom;
        wxUIActionSimulator mouse;
        mouse.MouseMove(list->ClientToScreen(wxPoint(list->GetClientSize().x / 2, (y + bottom) / 2)));
        Settle(100);
        const bool before = list->IsSelected(entry);
        mouse.MouseClick();
        // A click always changes the entry it lands on; on a busy machine it may take a while to arrive.
        for (int i = 0; i < 30 && list->IsSelected(entry) == before; ++i) Settle(100);
        Settle(100);
    }
    // The colour three quarters along the middle of a control, from a screenshot taken by another
    // program while this one runs on untouched: reading the screen from inside, or disabling the
    // windows meanwhile, would make the toolkit lay out and repaint first.
    wxColour ScreenColourOf(wxWindow* control) {
        const std::string file = (m_tree.Path() / "screen.png").string();
        const char* const command[] = {"import", "-window", "root", file.c_str(), nullptr};
        EXPECT_EQ(wxExecute(command, wxEXEC_SYNC | wxEXEC_NODISABLE), 0) << "no screenshot";
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
        const wxImage image(wxString::FromUTF8(file), wxBITMAP_TYPE_PNG);
        const wxRect rect = control->GetScreenRect();
        const int x = rect.x + rect.width * 3 / 4, y = rect.y + rect.height / 2;
        if (!image.IsOk() || x >= image.GetWidth() || y >= image.GetHeight()) return wxColour();
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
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

TEST_F(CarryallDialog, APlainClickTogglesOneExperiment) {
    PutExperiments(program, {{1, "Pendulum"}, {2, "Lens"}, {3, "Spring"}}, {1, 2, 3});
    m_dialog = new CCarryallDlg(nullptr, Folders());
    ShowOnScreen();
    auto* list = Find<wxListBox>(IDC_EXPERIMENT_LIST);
    ASSERT_EQ(list->GetCount(), 3u);
    for (int i = 0; i < 3; ++i) list->Deselect(i);

    ClickEntry(list, 0);
    ClickEntry(list, 2);
    EXPECT_TRUE(list->IsSelected(0));
    EXPECT_FALSE(list->IsSelected(1));
    EXPECT_TRUE(list->IsSelected(2));
    ClickEntry(list, 0);
    EXPECT_FALSE(list->IsSelected(0));
    EXPECT_TRUE(list->IsSelected(2));
}

TEST_F(CarryallDialog, AFinishedSaveShowsAFullProgressBar) {
    Write(program / "sensors.txt", "sensors");
    Write(program / "class.txt", "groups");
    m_dialog = new CCarryallDlg(nullptr, Folders());
    m_dialog->Move(0, 0);
    Find<wxCheckBox>(IDC_SENSORS)->SetValue(true);
    auto* gauge = Find<wxGauge>(IDC_PROGRESS);
    // As a user does it: the dialog runs, Enter presses its default button, the notice before the copy
    // is the real box and is answered with Enter, and once the copy is done the screen is looked at.
    const platform::MessageBoxHandler recorder = platform::SetMessageBoxHandler(platform::ShowWxMessageBox);
    wxTimer answer;
    answer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // The box stands while the progress is still 0; once the copy runs it is gone.
        if (m_dialog->Logic().State().progress != 0) {
            answer.Stop();
            return;
        }
        // Without a window manager the keys go where the pointer is: on the box, centred on the dialog.
        wxUIActionSimulator user;
        user.MouseMove(m_dialog->GetScreenRect().GetPosition() + m_dialog->GetSize() / 2);
        wxMilliSleep(200);
        user.Char(WXK_RETURN);
    });
    wxColour empty, after;
    m_dialog->CallAfter([&] {
        Settle();
        empty = ScreenColourOf(gauge);
        wxUIActionSimulator user;
        user.MouseMove(m_dialog->GetScreenRect().GetPosition() + m_dialog->GetSize() / 2);
        Settle(100);
        answer.Start(1000);
        user.Char(WXK_RETURN);
        for (int i = 0; i < 50 && gauge->GetValue() != 100; ++i) Settle(100);
        Settle(500);
        after = ScreenColourOf(gauge);
        answer.Stop();
        m_dialog->EndModal(wxID_CANCEL);
    });
    m_dialog->ShowModal();
    platform::SetMessageBoxHandler(recorder);

    EXPECT_EQ(Read(documents / "sensors.txt"), "sensors");
    EXPECT_EQ(gauge->GetValue(), 100);
    EXPECT_NE(after, empty) << "the bar is drawn empty";
}

}  // namespace
