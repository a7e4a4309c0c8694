// The main frame's Save for Printing item, its help commands and command 1000, and the SCOPE button
// reset of the settings loaders.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/cshelp.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/testing.h>

#include <string>
#include <vector>

#include "acquisition/input_sources.h"
#include "display/title_dialog.h"
#include "shell/view/form_controls.h"
#include "shell/menus/main_menu.h"
#include "state/acquisition_state.h"
#include "state/control_panel_option.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/painter_state.h"
#include "support/temp_folder.h"
#include "support/view_fixture.h"
#include "shell/app/program.h"

namespace {

// Records which window each help request was for.
class RecordingHelpProvider : public wxHelpProvider {
public:
    // Returns no text, since the tests only look at which window was asked about; the base class
    // leaves this method pure virtual, so it has to be defined.
    wxString GetHelp(const wxWindowBase*) override { return {}; }
    // Notes the window and reports the help as shown, so the caller gets success while nothing
    // appears on screen.
    bool ShowHelpAtPoint(wxWindowBase* window, const wxPoint&, wxHelpEvent::Origin) override {
        asked.push_back(window);
        return true;
    }
    // Windows in the order they were asked about. The pointers are borrowed and only compared.
    std::vector<wxWindowBase*> asked;
};

class MainFrameCommandsTest : public testing_support::ViewFixture {
protected:
    // Starts from Sound Sensor with the USB input off, which the sensor test relies on, and shows
    // the frame because the focus and IsShown checks need a visible window.
    void SetUp() override {
        SetUpView(platform::IDYES);
        Program().acquisition.usbInput = 0;
        Program().acquisition.inputType = InputType::SoundSensor;
        m_frame->Show();
    }
    void TearDown() override {
        // Set returns the provider it replaces, so this frees the one a test installed; with none
        // installed, delete gets null and does nothing.
        delete wxHelpProvider::Set(nullptr);
        // A test that stops at a failed assertion can leave the mouse captured, and wxWidgets
        // objects when a window is destroyed while it holds the capture.
        if (wxWindow* captured = wxWindow::GetCapture()) captured->ReleaseMouse();
        // The capture test may stop while this is 0, so it is set back to 1 for later tests.
        m_view->m_Buttons.animatedButtons = 1;
        TearDownView();
    }
    // Runs the handlers before returning and tells whether one took the event. The id is used as
    // it stands, so a command number is first turned into an item id with MenuItemId where the two
    // differ.
    bool Send(int menuItemId) {
        wxCommandEvent event(wxEVT_MENU, menuItemId);
        return m_frame->ProcessWindowEvent(event);
    }

    testing_support::TempFolder m_folder;
};

TEST_F(MainFrameCommandsTest, SaveForPrintingFollowsSaveInTheFileMenu) {
    wxMenu* file = m_frame->GetMenuBar()->GetMenu(0);
    // The position is looked up, not fixed, so the check survives items added higher up. Were the
    // item not found, IndexOf would give -1 and the sum 0, and the label check would fail on the
    // menu's first item.
    const int saveAt = file->GetMenuItems().IndexOf(file->FindItem(ID_FILE_SAVE_AS));
    wxMenuItem* item = file->FindItemByPosition(static_cast<size_t>(saveAt) + 1);
    EXPECT_EQ(item->GetItemLabel(), "Save for Printing");
    EXPECT_EQ(CommandOfMenuItem(item->GetId()), ID_SAVE_FOR_PRINTING);

    // The item opens the particulars, refreshes the form from the view's values and asks for a file.
    m_view->m_nOscCheck = 1;
    // The box is set against m_nOscCheck on purpose: it can only end up checked if the command
    // copies the view's value into the form.
    m_view->Controls().Check(IDC_OSC_CHECK)->SetValue(false);
    Program().files.printTexts = {};
    Program().painters.scopeTitle = "Spring";
    // The expected dialogs are answered in this order: the title dialog with OK, then the file
    // dialog with Cancel, so no file is chosen.
    wxTEST_DIALOG(Send(item->GetId()), wxExpectDismissableModal<CTitleDlg>(wxID_OK),
                  wxExpectModal<wxFileDialog>("", wxID_CANCEL));
    EXPECT_EQ(Program().files.printTexts[0], "Spring");
    EXPECT_TRUE(m_view->Controls().Check(IDC_OSC_CHECK)->GetValue());
}

TEST_F(MainFrameCommandsTest, HelpCommandsAskTheHelpProvider) {
    auto* provider = new RecordingHelpProvider;
    // The global slot holds the new provider until TearDown deletes it, so the local pointer stays
    // valid for the whole test. The provider it replaces is freed here.
    delete wxHelpProvider::Set(provider);
    wxWindow* focused = m_view->Controls().Check(IDC_OSC_CHECK);
    focused->SetFocus();
    // Lets queued focus events run first, because the ID_HELP case depends on the check box really
    // having the focus.
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(wxWindow::FindFocus(), focused);
    struct Case {
        int id;
        wxWindowBase* asked;
    } cases[] = {{ID_HELP, focused}, {ID_HELP_FINDER, m_frame}, {ID_DEFAULT_HELP, m_frame}};
    // ID_HELP must ask about the focused control, the other two about the frame although the focus
    // is elsewhere. Clearing the list each round makes the count of 1 belong to that command
    // alone.
    for (const Case& c : cases) {
        provider->asked.clear();
        EXPECT_TRUE(Send(c.id)) << c.id;
        ASSERT_EQ(provider->asked.size(), 1u) << c.id;
        EXPECT_EQ(provider->asked[0], c.asked) << c.id;
    }
}

TEST_F(MainFrameCommandsTest, CommandThousandIsTakenAndDoesNothing) {
    // Set to 1 beforehand so that a handler that cleared the flag would be noticed.
    Program().acquisition.unsavedData = 1;
    EXPECT_TRUE(Send(ID_EMPTY_COMMAND));
    EXPECT_EQ(Program().acquisition.unsavedData, 1);
    EXPECT_TRUE(m_boxes->Boxes().empty());
    EXPECT_TRUE(m_frame->IsShown());
}

TEST_F(MainFrameCommandsTest, SettingsLoadDuringCaptureReleasesTheMouseOnlyWithAnimatedButtons) {
    const std::string path = (m_folder.Path() / "setup.vq6").string();
    ASSERT_TRUE(m_view->SaveDocumentToPath(path));
    wxWindow* form = m_view->FormWindow();
    ASSERT_NE(form, nullptr);
    // Both passes load the same file while a capture is marked as running. The load must end the
    // capture in both, but free the mouse only when animated is 1.
    for (int animated : {0, 1}) {
        m_view->m_Buttons.animatedButtons = animated;
        m_view->GetDocument()->m_CaptureRunning = 1;
        form->CaptureMouse();
        ASSERT_EQ(wxWindow::GetCapture(), form);
        EXPECT_TRUE(m_view->LoadSettingsFromPath(path));
        EXPECT_EQ(m_view->GetDocument()->m_CaptureRunning, 0);
        EXPECT_EQ(wxWindow::GetCapture() == form, animated == 0) << "animated " << animated;
        // After the pass with 0 the form still holds the mouse; it is released so the next pass
        // starts without a capture.
        if (wxWindow::GetCapture()) form->ReleaseMouse();
    }
}

}  // namespace

namespace {

TEST_F(MainFrameCommandsTest, SensorMenuSwitchesBetweenTheSoundcardInputs) {
    wxMenu* sensor = m_frame->GetMenuBar()->GetMenu(static_cast<size_t>(m_frame->GetMenuBar()->FindMenu("Sensor")));
    ASSERT_NE(sensor, nullptr);
    struct Case {
        int command;
        const char* label;
        InputType inputType;
        int channelCount;
    };
    // Each row differs from the input before it, starting from the Sound Sensor of SetUp, so every
    // command has to make a real change.
    const Case cases[] = {
        {kCommandLineInput, "Line Input", InputType::LineInput, 2},
        {kCommandGeneratorDirect, "Generator Direct", InputType::GeneratorDirect, 2},
        {kCommandStethoscope, "Stethoscope", InputType::Stethoscope, 1},
        {kCommandInducedEmfSensor, "Induced E.M.F. Sensor", InputType::InducedEmfSensor, 1},
        {kCommandSoundSensor, "Sound Sensor", InputType::SoundSensor, 1},
    };
    Program().acquisition.unsavedData = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        wxMenuItem* item = sensor->FindItem(MenuItemId(c.command));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetItemLabelText(), c.label);
        ASSERT_TRUE(Send(item->GetId()));
        EXPECT_EQ(Program().acquisition.inputType, c.inputType);
        EXPECT_EQ(Program().document.channelCount, c.channelCount);
        EXPECT_EQ(Program().acquisition.usbInput, 0);
        // The item of the chosen input is the checked one.
        for (const Case& other : cases) {
            // A new update event reports unchecked until a handler checks it, so the chosen input
            // needs a handler that sets the mark and the other four must stay without one.
            wxUpdateUIEvent update(MenuItemId(other.command));
            m_frame->ProcessWindowEvent(update);
            EXPECT_EQ(update.GetChecked(), other.command == c.command) << other.label;
        }
    }
    // "Switch from Soundcard to USB Input" has no item; the frame still dispatches it.
    EXPECT_EQ(sensor->FindItem(MenuItemId(kCommandSwitchToUsbInput)), nullptr);
    // The loop leaves usbInput at 0, so the 1 expected below can only come from this command.
    ASSERT_TRUE(Send(MenuItemId(kCommandSwitchToUsbInput)));
    EXPECT_EQ(Program().acquisition.inputType, InputType::UsbLogger);
    EXPECT_EQ(Program().acquisition.usbInput, 1);
}

}  // namespace
