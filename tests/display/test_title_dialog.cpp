// The printout particulars dialog run for real, and the Save for Printing command around it.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <filesystem>
#include <functional>
#include <string>

#include "display/title_dialog.h"
#include "platform/message_box.h"
#include "platform/wx_services.h"
#include "state/data_file_format.h"
#include "state/document_data.h"
#include "state/acquisition_state.h"
#include "state/file_state.h"
#include "state/painter_state.h"
#include "support/message_box_recorder.h"
#include "support/modal_run.h"
#include "support/temp_folder.h"
#include "support/view_fixture.h"
#include "shell/app/program.h"

namespace {

using testing_support::kStillOpen;
using testing_support::RunModal;

namespace fs = std::filesystem;

// Sends the OK button's own event through its handler, so it travels up to the dialog as a real
// click would, without a mouse. ProcessEvent runs the handlers before it returns, so the caller
// can check the dialog's state straight afterwards. A failed ASSERT_NE leaves only this helper,
// not the test that called it.
void ClickOk(CTitleDlg& dialog) {
    wxWindow* ok = dialog.FindWindow(wxID_OK);
    ASSERT_NE(ok, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(ok);
    ok->GetEventHandler()->ProcessEvent(click);
}

// The form has no Cancel button to click, so Escape is sent as the char hook event that wxWidgets
// passes from the focused control up to its dialog. Starting at the title edit mimics a user who
// is typing there.
void PressEscape(CTitleDlg& dialog) {
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(dialog.TitleEdit());
    dialog.TitleEdit()->GetEventHandler()->ProcessEvent(key);
}

// Inserts text at the caret as typing or pasting does.
void Type(wxTextCtrl* edit, const wxString& text) {
    // The caret goes to the end first, so the text is added to the preset. WriteText inserts at
    // the caret and so meets the length limit as an insertion, where SetValue would replace the
    // whole content.
    edit->SetInsertionPointEnd();
    edit->WriteText(text);
}

class TitleDialogTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the recorded boxes counted by a test are
    // its own.
    testing_support::MessageBoxRecorder m_boxes;
};

TEST_F(TitleDialogTest, IsTheParticularsFormWithOnlyOk) {
    CTitleDlg dialog(nullptr);
    EXPECT_EQ(dialog.GetTitle(), "Vantiro Printout");
    EXPECT_FALSE(dialog.HasFlag(wxSYSTEM_MENU));
    EXPECT_FALSE(dialog.HasFlag(wxCLOSE_BOX));
    EXPECT_NE(dialog.FindWindow(wxID_OK), nullptr);
    EXPECT_EQ(dialog.FindWindow(wxID_CANCEL), nullptr);
    // Pairs each control ID with the accessor meant to return the same control; comparing pointers
    // catches two edits that were swapped or given the wrong ID.
    const std::pair<int, wxTextCtrl*> edits[] = {{CTitleDlg::IDC_TITLE_EDIT, dialog.TitleEdit()},
                                                 {CTitleDlg::IDC_NAME_EDIT, dialog.NameEdit()},
                                                 {CTitleDlg::IDC_CLASS_EDIT, dialog.ClassEdit()},
                                                 {CTitleDlg::IDC_COMMENTS_EDIT, dialog.CommentsEdit()}};
    for (const auto& [id, edit] : edits) EXPECT_EQ(dialog.FindWindow(id), edit) << id;
    EXPECT_TRUE(dialog.CommentsEdit()->IsMultiLine());
    bool headingFound = false;
    // GetChildren lists direct children only, so the heading has to sit on the dialog itself and
    // not inside a nested panel.
    for (wxWindow* child : dialog.GetChildren())
        headingFound |= child->GetLabel() == "ENTER YOUR PARTICULARS AND COMMENTS";
    EXPECT_TRUE(headingFound);
}

// Follows the texts both ways: members set before the run fill the edits, and OK copies the edits
// back. The class is left unedited, so its value shows that an untouched field survives the round
// trip.
TEST_F(TitleDialogTest, OkTakesTheEditedTexts) {
    CTitleDlg dialog(nullptr);
    dialog.m_strTitle = "Pendulum";
    dialog.m_strName = "Ann";
    dialog.m_strClass = "7B";
    dialog.m_strComments = "first\r\nsecond";
    const int result = RunModal(dialog, [](CTitleDlg& d) {
        // The edits show what the caller set, the comments line by line.
        EXPECT_EQ(d.TitleEdit()->GetValue(), "Pendulum");
        EXPECT_EQ(d.NameEdit()->GetValue(), "Ann");
        EXPECT_EQ(d.ClassEdit()->GetValue(), "7B");
        EXPECT_EQ(d.CommentsEdit()->GetNumberOfLines(), 2);
        // The literal is split before the C because a hex escape takes in every hex digit that
        // follows, and C is one.
        d.TitleEdit()->SetValue(
            wxString::FromUTF8("Pendel 20 \xC2\xB0"
                               "C"));
        d.NameEdit()->SetValue("Ben");
        d.CommentsEdit()->SetValue("one\ntwo\nthree");
        ClickOk(d);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.m_strTitle,
              "Pendel 20 \xB0"
              "C");  // the degree sign as its Windows-1252 byte
    EXPECT_EQ(dialog.m_strName, "Ben");
    EXPECT_EQ(dialog.m_strClass, "7B");
    // The edit holds bare line feeds, while the member uses CR LF on the way in and on the way
    // out.
    EXPECT_EQ(dialog.m_strComments, "one\r\ntwo\r\nthree");
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// The edits change but the members don't, so the caller can go on using its own texts after
// wxID_CANCEL.
TEST_F(TitleDialogTest, EscapeKeepsWhatTheCallerSet) {
    CTitleDlg dialog(nullptr);
    dialog.m_strTitle = "Experiment Title";
    dialog.m_strName = "Ann";
    const int result = RunModal(dialog, [](CTitleDlg& d) {
        d.TitleEdit()->SetValue("Typed but not taken");
        d.NameEdit()->SetValue("Ben");
        PressEscape(d);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(dialog.m_strTitle, "Experiment Title");
    EXPECT_EQ(dialog.m_strName, "Ann");
}

// The limit applies to the length the insertion would give: 39 + 1 = 40 is taken, 40 + 1 is not,
// and 39 + 3 = 42 is dropped whole instead of being cut to 40.
TEST_F(TitleDialogTest, TitleStopsAtFortyCharacters) {
    const std::string thirtyNine(39, 'x');
    struct Case {
        const char* what;
        std::string preset;
        wxString typed;
        std::string expected;
    } cases[] = {
        {"the 40th character is taken", thirtyNine, "a", thirtyNine + "a"},
        {"the 41st character is not", thirtyNine + "a", "b", thirtyNine + "a"},
        {"a paste that would pass the limit is refused whole", thirtyNine, "abc", thirtyNine},
        {"an empty title takes forty at once", "", wxString(40, 'y'), std::string(40, 'y')},
    };
    for (const Case& c : cases) {
        CTitleDlg dialog(nullptr);
        dialog.m_strTitle = c.preset;
        RunModal(dialog, [&c](CTitleDlg& d) {
            Type(d.TitleEdit(), c.typed);
            ClickOk(d);
        });
        EXPECT_EQ(dialog.m_strTitle, c.expected) << c.what;
    }
    // Refusing an insertion is silent; no message box may come up for it.
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// Each key is an insertion of its own, unlike a paste: from 38 characters, a and b bring the title
// to 40, then c and d are refused, which leaves "ab" at the end.
TEST_F(TitleDialogTest, KeystrokesStopAtTheFortiethCharacter) {
    CTitleDlg dialog(nullptr);
    dialog.m_strTitle = std::string(38, 'x');
    RunModal(dialog, [](CTitleDlg& d) {
        d.TitleEdit()->SetFocus();
        d.TitleEdit()->SetInsertionPointEnd();
        // Lets the focus change take effect first, because the simulator's keys go to whichever
        // window has the focus.
        wxYield();
        wxUIActionSimulator keys;
        keys.Text("abcd");
        // Waits for the keys to arrive, then a little longer for any that would pass the limit.
        for (int i = 0; i < 200 && d.TitleEdit()->GetValue().length() < 40; ++i) {
            // Sleeping alone would handle no events, so each pause is followed by a yield. The
            // wait is bounded at 200 rounds of 10 ms, about two seconds, so lost keys fail the
            // comparison instead of hanging the test.
            wxMilliSleep(10);
            wxYield();
        }
        for (int i = 0; i < 10; ++i) {
            wxMilliSleep(10);
            wxYield();
        }
        ClickOk(d);
    });
    EXPECT_EQ(dialog.m_strTitle, std::string(38, 'x') + "ab");
}

// A preset over the limit isn't truncated on opening. It blocks further insertions, and OK refuses
// it until the text is short enough.
TEST_F(TitleDialogTest, LongerPresetIsShownWholeAndRefusedAtOk) {
    const std::string longTitle(45, 'z');
    CTitleDlg dialog(nullptr);
    dialog.m_strTitle = longTitle;
    const int result = RunModal(dialog, [&](CTitleDlg& d) {
        EXPECT_EQ(d.TitleEdit()->GetValue().length(), 45u);
        Type(d.TitleEdit(), "more");  // it can only get shorter
        EXPECT_EQ(d.TitleEdit()->GetValue().length(), 45u);
        ClickOk(d);
        // The click has been fully handled by now, so a dialog that is still modal means that OK
        // was refused.
        EXPECT_TRUE(d.IsModal()) << "the overlong title was accepted";
        d.TitleEdit()->SetValue(wxString(40, 'z'));
        ClickOk(d);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.m_strTitle, std::string(40, 'z'));
    // Two clicks but one box: the refused 45 characters raise it, the accepted 40 don't.
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "Please enter no more than 40 characters.");
}

// An empty string counts as not set and passes the choice on to the next source.
TEST(PrintTitlePresetTest, PrintTitleThenScopeTitleThenDefault) {
    EXPECT_EQ(PrintTitlePreset("Lens", "Scope"), "Lens");
    EXPECT_EQ(PrintTitlePreset("", "Scope"), "Scope");
    EXPECT_EQ(PrintTitlePreset("", ""), "Experiment Title");
}

// What the particulars dialog was opened with, and the answer a test gives in its place.
struct ParticularsAnswer {
    // With the default result and no edit, the answer stands for a user who accepts the presets
    // unchanged.
    int result = wxID_OK;
    std::function<void(CTitleDlg&)> edit;
    std::string presetTitle, presetName, presetClass, presetComments;
    // Tells a dialog that never opened from one that opened with empty texts.
    bool shown = false;
};

// Stands in for the user inside wxTEST_DIALOG: the dialog's ShowModal is intercepted, OnInvoked
// runs in its place, and the value it returns becomes the modal result.
class ExpectParticulars : public wxExpectModalBase<CTitleDlg, ExpectParticulars> {
public:
    explicit ExpectParticulars(ParticularsAnswer& answer) : m_answer(&answer) {}

protected:
    int OnInvoked(CTitleDlg* dialog) const override {
        m_answer->shown = true;
        // The presets are copied before the edit runs, otherwise they would show the test's own
        // changes.
        m_answer->presetTitle = dialog->m_strTitle;
        m_answer->presetName = dialog->m_strName;
        m_answer->presetClass = dialog->m_strClass;
        m_answer->presetComments = dialog->m_strComments;
        if (m_answer->edit) m_answer->edit(*dialog);
        return m_answer->result;
    }

private:
    // OnInvoked is const, so what it finds is written through this pointer. The answer belongs to
    // the test and must outlive the expectation.
    ParticularsAnswer* m_answer;
};

class SaveForPrintingTest : public testing_support::ViewFixture {
protected:
    void SetUp() override {
        SetUpView(platform::IDYES);
        Program().acquisition.usbInput = 0;
        Program().acquisition.inputType = InputType::SoundSensor;
    }
    // The print texts of the file written.
    std::array<std::string, 4> SavedPrintTexts(const std::string& path) {
        DocumentData saved;
        std::string message;
        // EXPECT is used because ASSERT can't return from a function with a value; after a failed
        // load the texts returned are whatever the document then holds, and the message explains
        // the failure.
        EXPECT_TRUE(LoadDocumentFile(Program().document.samplingRateF, saved, path, &message)) << message;
        return saved.m_PrintTexts;
    }
    std::string PathOf(const std::string& name) const { return (m_folder.Path() / name).string(); }

    testing_support::TempFolder m_folder;
};

// With both titles empty the preset falls through to "Experiment Title". Cancelling the
// particulars neither stops the command nor discards that preset: it reaches the program's texts
// and the file.
TEST_F(SaveForPrintingTest, ClosedWithoutOkStillSavesTheProposedTitle) {
    Program().files.printTexts = {"", "Ann", "7B", "one\r\ntwo"};
    Program().painters.scopeTitle.clear();
    ParticularsAnswer answer;
    answer.result = wxID_CANCEL;
    const std::string path = PathOf("printed.vq6");
    // Expectations are met in the order given, so this also fixes the sequence: particulars first,
    // file dialog second.
    wxTEST_DIALOG(m_view->OnSaveForPrinting(), ExpectParticulars(answer),
                  wxExpectModal<wxFileDialog>(platform::ToWx(path)));
    ASSERT_TRUE(answer.shown);
    EXPECT_EQ(answer.presetTitle, "Experiment Title");
    EXPECT_EQ(answer.presetName, "Ann");
    EXPECT_EQ(answer.presetClass, "7B");
    EXPECT_EQ(answer.presetComments, "one\r\ntwo");
    const std::array<std::string, 4> expected = {"Experiment Title", "Ann", "7B", "one\r\ntwo"};
    EXPECT_EQ(Program().files.printTexts, expected);
    ASSERT_TRUE(fs::exists(path));
    // Reading the file back checks what was written, apart from the texts held in memory.
    EXPECT_EQ(SavedPrintTexts(path), expected);
}

TEST_F(SaveForPrintingTest, TitlePresetPrefersThePrintTitleThenTheScopeTitle) {
    struct Case {
        const char* printTitle;
        const char* scopeTitle;
        const char* preset;
    } cases[] = {{"Lens", "Optics", "Lens"}, {"", "Optics", "Optics"}};
    for (const Case& c : cases) {
        Program().files.printTexts[0] = c.printTitle;
        Program().painters.scopeTitle = c.scopeTitle;
        ParticularsAnswer answer;
        // Cancelling the file dialog ends the command after the texts are stored.
        wxTEST_DIALOG(m_view->OnSaveForPrinting(), ExpectParticulars(answer),
                      wxExpectModal<wxFileDialog>("", wxID_CANCEL));
        EXPECT_EQ(answer.presetTitle, c.preset);
        // The preset is stored as the print title, so in the second case "Optics" moves from the
        // scope title into the print texts.
        EXPECT_EQ(Program().files.printTexts[0], c.preset);
    }
}

TEST_F(SaveForPrintingTest, EditedParticularsGoIntoTheSavedFile) {
    Program().files.printTexts = {"Old", "Ann", "7B", ""};
    ParticularsAnswer answer;
    // Sets the members and not the edits, since the intercepted dialog never runs its own OK
    // handling. The name isn't touched and has to come through as "Ann".
    answer.edit = [](CTitleDlg& dialog) {
        dialog.m_strTitle = "Cooling curve";
        dialog.m_strClass = "8C";
        dialog.m_strComments =
            "Room at 21 \xB0"
            "C";
    };
    // Set beforehand so that the 0 checked at the end can only come from the command having saved.
    Program().acquisition.unsavedData = 1;
    const std::string path = PathOf("cooling.vq6");
    wxTEST_DIALOG(m_view->OnSaveForPrinting(), ExpectParticulars(answer),
                  wxExpectModal<wxFileDialog>(platform::ToWx(path)));
    const std::array<std::string, 4> expected = {"Cooling curve", "Ann", "8C",
                                                 "Room at 21 \xB0"
                                                 "C"};
    EXPECT_EQ(Program().files.printTexts, expected);
    EXPECT_EQ(SavedPrintTexts(path), expected);
    EXPECT_EQ(Program().acquisition.unsavedData, 0);
}

}  // namespace
