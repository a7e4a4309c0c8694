// The "Alarm Settings" and sound-sequence dialogs run for real.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "state/program_state.h"
#include "acquisition/alarm_dialogs.h"
#include "platform/registry.h"
#include "platform/user_folders.h"
#include "platform/wav_player.h"
#include "platform/wx_services.h"
#include "support/file_pcm.h"
#include "support/message_box_recorder.h"
#include "support/modal_run.h"
#include "support/temp_folder.h"

namespace {

using testing_support::Click;
using testing_support::kStillOpen;
using testing_support::RunModal;

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Drives the alarm settings and sound-sequence dialogs through their real controls. Most tests
// fill a dialog's fields, run it with RunModal, act on it from a function called while it is open,
// then compare the fields or the written sequence file. The fixture gives each test its own home
// with a program folder, whose path the registry holds and where the sounds and lists lie. Tests
// that open a file dialog skip the modal run: they call OnInitDialog themselves and answer the
// file dialog through wxTEST_DIALOG. Message boxes are recorded, so a refusal is checked by its
// text.
void Check(wxWindow& dialog, int id, bool value) {
    auto* box = dynamic_cast<wxCheckBox*>(dialog.FindWindow(id));
    // A missing id and a control of another type both end up null here. The assertion leaves this
    // helper alone, so the calling test carries on after the failure.
    ASSERT_NE(box, nullptr) << id;
    box->SetValue(value);
    // SetValue on a wxCheckBox sends no event, so the click is built and sent by hand. Without it
    // the dialog's handler would not run and the dependent controls would keep their old state.
    wxCommandEvent click(wxEVT_CHECKBOX, id);
    click.SetEventObject(box);
    click.SetInt(value ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(click);
}

void SetText(wxWindow& dialog, int id, const std::string& text) {
    auto* edit = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->SetValue(platform::ToWx(text));
}

// Every test starts from the same program folder: the sounds siren, bell and beep, an upper list
// naming two of them, and no lower list.
class AlarmDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program folder holds three sounds and the upper alarm's list.
        m_program = m_home.Root() / "program";
        fs::create_directories(m_program);
        for (const char* name : {"siren", "bell", "beep"}) {
            // Each sound is a short real WAV file: 0.05 s at 8000 samples a second makes 400 mono
            // samples of 16 bits. The option -D turns dithering off.
            platform::RunAndCapture({"sox", "-D", "-n", "-r", "8000", "-c", "1", "-b", "16",
                                     (m_program / (std::string(name) + ".wav")).string(), "synth", "0.05", "sine",
                                     "500"});
        }
        // The line end after the last name is deliberate, as the tests below depend on how it is
        // read. The temporary stream closes at the end of the statement, so the content is on disk
        // before a dialog reads it.
        std::ofstream(m_program / "alarm1.sqs") << "siren\nbell\n";
        // The path is stored with a slash at its end. This is an assertion because the dialogs'
        // lists and sounds are looked for in this folder.
        ASSERT_TRUE(platform::Registry::User().SetValue(platform::RegistryRoot::ClassesRoot, "NRQ\\Dir6.0", "",
                                                        m_program.string() + "/"));
    }

    // The isolated home is declared first, so it is in place before the other members are built
    // and outlives them.
    testing_support::IsolatedHome m_home;
    testing_support::MessageBoxRecorder m_boxes;
    fs::path m_program;
    // The player's output goes to /dev/null, so the tests need no sound device.
    platform::WavPlayer m_player{testing_support::FilePcm({}, "/dev/null")};
    ProgramState m_state{};
};

TEST_F(AlarmDialogsTest, SettingsDialogKeepsItsControlsAndEnablesByTheChecks) {
    CSetalarm dialog(nullptr, m_state);
    // Octal 260 is the byte 0xB0, the degree sign in Latin-1. The labels are compared through the
    // same ToWx conversion, since the raw byte is not valid UTF-8 by itself.
    dialog.m_strUnit = "\260C";
    dialog.m_nHighEnabled = 1;
    dialog.m_dHighThreshold = 812.5;
    dialog.m_nHighRepeat = 1;
    dialog.m_strHighDisplay = "TOO HOT";
    const int result = RunModal<CSetalarm>(dialog, [](CSetalarm& d) {
        EXPECT_EQ(d.GetTitle(), "Alarm Settings");
        EXPECT_EQ(d.FindWindow(CSetalarm::IDC_HIGH_UNIT)->GetLabel(), platform::ToWx("\260C"));
        EXPECT_EQ(d.FindWindow(CSetalarm::IDC_LOW_UNIT)->GetLabel(), platform::ToWx("\260C"));
        EXPECT_EQ(dynamic_cast<wxTextCtrl*>(d.FindWindow(CSetalarm::IDC_HIGH_THRESHOLD))->GetValue(), "812.5");
        EXPECT_EQ(d.FindWindow(CSetalarm::IDC_HIGH_SOUNDS)->GetLabel(), "Alarm settings...");
        for (int id : {CSetalarm::IDC_HIGH_THRESHOLD, CSetalarm::IDC_HIGH_REPEAT, CSetalarm::IDC_HIGH_SOUNDS,
                       CSetalarm::IDC_HIGH_DISPLAY_LABEL, CSetalarm::IDC_HIGH_DISPLAY})
            EXPECT_TRUE(d.FindWindow(id)->IsEnabled()) << id;
        // The low alarm was not enabled before the run, so its five dependent controls start
        // disabled while those of the high alarm are open.
        for (int id : {CSetalarm::IDC_LOW_THRESHOLD, CSetalarm::IDC_LOW_REPEAT, CSetalarm::IDC_LOW_SOUNDS,
                       CSetalarm::IDC_LOW_DISPLAY_LABEL, CSetalarm::IDC_LOW_DISPLAY})
            EXPECT_FALSE(d.FindWindow(id)->IsEnabled()) << id;
        Check(d, CSetalarm::IDC_LOW_ENABLE, true);
        EXPECT_TRUE(d.FindWindow(CSetalarm::IDC_LOW_THRESHOLD)->IsEnabled());
        // Blanks around the number are accepted. Both -3.25 and 812.5 are exact in binary, which
        // allows the plain comparison of doubles after the run.
        SetText(d, CSetalarm::IDC_LOW_THRESHOLD, " -3.25 ");
        Check(d, CSetalarm::IDC_LOW_REPEAT, true);
        Click(d, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.m_nLowEnabled, 1);
    EXPECT_EQ(dialog.m_dLowThreshold, -3.25);
    EXPECT_EQ(dialog.m_nLowRepeat, 1);
    EXPECT_EQ(dialog.m_strHighDisplay, "TOO HOT");
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(AlarmDialogsTest, SettingsDialogRefusesABadThresholdOrALongText) {
    // The text "12abc" starts with a number but is refused as a whole. The empty threshold is
    // refused although the low alarm is not enabled in a fresh dialog, so the check does not
    // depend on the enabling box.
    const struct {
        const char* name;
        int edit;
        std::string text;
        const char* message;
    } cases[] = {
        {"threshold", CSetalarm::IDC_HIGH_THRESHOLD, "12abc", "Please enter a number."},
        {"empty threshold", CSetalarm::IDC_LOW_THRESHOLD, "", "Please enter a number."},
        {"display text", CSetalarm::IDC_LOW_DISPLAY, std::string(67, 'x'), "Please enter no more than 66 characters."},
    };
    for (const auto& c : cases) {
        // A recorder for each case makes the count of one box below apply to this case alone.
        testing_support::MessageBoxRecorder boxes;
        CSetalarm dialog(nullptr, m_state);
        const int result = RunModal<CSetalarm>(dialog, [&](CSetalarm& d) {
            SetText(d, c.edit, c.text);
            Click(d, wxID_OK);
            EXPECT_TRUE(d.IsModal()) << c.name << ": the dialog stays open";
        });
        // The refused OK did not end the dialog, so RunModal reports it as still open and not as a
        // button's result.
        EXPECT_EQ(result, kStillOpen) << c.name;
        ASSERT_EQ(boxes.Boxes().size(), 1u) << c.name;
        EXPECT_EQ(boxes.Boxes()[0].text, c.message) << c.name;
    }
    // Exactly 66 characters are taken.
    CSetalarm dialog(nullptr, m_state);
    RunModal<CSetalarm>(dialog, [](CSetalarm& d) {
        SetText(d, CSetalarm::IDC_HIGH_DISPLAY, std::string(66, 'y'));
        Click(d, wxID_OK);
    });
    EXPECT_EQ(dialog.m_strHighDisplay, std::string(66, 'y'));
}

// The argument 1 selects the upper alarm, kept in alarm1.sqs; 0 selects the lower one, kept in
// alarm2.sqs.
TEST_F(AlarmDialogsTest, SoundsDialogListsTheFolderAndEditsTheSequence) {
    Csounds dialog(nullptr, m_state, 1, &m_player);
    const int result = RunModal<Csounds>(dialog, [](Csounds& d) {
        EXPECT_EQ(d.GetTitle(), "Alarm Settings...");
        wxListBox* available = d.Available();
        ASSERT_EQ(available->GetCount(), 3u);
        EXPECT_EQ(available->GetString(0), "beep");  // the list sorts itself
        // The start-up reading drops the empty name after the final line end.
        EXPECT_EQ(d.SequenceNames(), (Names{"siren", "bell"}));
        // Row 0 is "beep". Adding it twice appends it twice, since a sequence may repeat a sound,
        // and the selection follows to the newest entry: two names become four, so index 3.
        available->SetSelection(0);
        d.OnAdd();
        d.OnAdd();
        EXPECT_EQ(d.SequenceNames(), (Names{"siren", "bell", "beep", "beep"}));
        EXPECT_EQ(d.Sequence()->GetSelection(), 3);
        // Removing row 0 takes "siren" away. The second call, with nothing selected, must leave
        // the other three names alone.
        d.Sequence()->SetSelection(0);
        d.OnRemove();
        d.Sequence()->SetSelection(wxNOT_FOUND);
        d.OnRemove();
        EXPECT_EQ(d.SequenceNames(), (Names{"bell", "beep", "beep"}));
        Click(d, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    // The saved file ends without a line end, although the file it replaces had one.
    EXPECT_EQ(testing_support::ReadBytes(m_program / "alarm1.sqs"), "bell\nbeep\nbeep");
}

TEST_F(AlarmDialogsTest, SoundsDialogCancelLeavesTheFileAndClearAllSavesEmpty) {
    Csounds cancelled(nullptr, m_state, 1, &m_player);
    EXPECT_EQ(RunModal<Csounds>(cancelled,
                                [](Csounds& d) {
                                    d.OnClearAll();
                                    Click(d, wxID_CANCEL);
                                }),
              wxID_CANCEL);
    // The final line end is still there, which shows that the file was not rewritten with the same
    // names.
    EXPECT_EQ(testing_support::ReadBytes(m_program / "alarm1.sqs"), "siren\nbell\n");
    Csounds lower(nullptr, m_state, 0, &m_player);
    RunModal<Csounds>(lower, [](Csounds& d) {
        EXPECT_TRUE(d.SequenceNames().empty()) << "no alarm2.sqs yet";
        Click(d, wxID_OK);
    });
    // A cleared or empty sequence is saved as an existing file of zero length, not by leaving the
    // file out.
    EXPECT_EQ(testing_support::ReadBytes(m_program / "alarm2.sqs"), "");
}

// The file dialogs are answered outside the sound dialog's own modal loop.
TEST_F(AlarmDialogsTest, SaveAndLoadSequenceGoThroughTheirFileDialogs) {
    const fs::path saved = m_home.Root() / "mine.sqs";
    Csounds dialog(nullptr, m_state, 1, &m_player);
    // Without a modal run nothing calls OnInitDialog, and it is this call that reads alarm1.sqs
    // into the sequence.
    dialog.OnInitDialog();
    wxTEST_DIALOG(dialog.OnSaveSequence(), wxExpectModal<wxFileDialog>(platform::ToWx(saved.string())));
    EXPECT_EQ(testing_support::ReadBytes(saved), "siren\nbell");
    dialog.OnClearAll();
    // A file whose last name ends with a line end loads an empty last entry.
    wxTEST_DIALOG(dialog.OnLoadSequence(),
                  wxExpectModal<wxFileDialog>(platform::ToWx((m_program / "alarm1.sqs").string())));
    // The list was cleared first, so these entries come from the load. The same file gave two
    // names at start-up and gives three here.
    EXPECT_EQ(dialog.SequenceNames(), (Names{"siren", "bell", ""}));
    // Every unexpected box is reported with its text, which tells more than a wrong count.
    for (const auto& box : m_boxes.Boxes()) ADD_FAILURE() << box.caption << ": " << box.text;
}

TEST_F(AlarmDialogsTest, SoundsDialogSaysWhenItCannotWriteAndStaysOpen) {
    // A path through a regular file cannot be written (ENOTDIR), whoever runs the test.
    std::ofstream(m_home.Root() / "plain") << "x";
    {
        Csounds dialog(nullptr, m_state, 1, &m_player);
        dialog.OnInitDialog();
        wxTEST_DIALOG(dialog.OnSaveSequence(),
                      wxExpectModal<wxFileDialog>(platform::ToWx((m_home.Root() / "plain" / "x.sqs").string())));
        ASSERT_EQ(m_boxes.Boxes().size(), 1u);
        EXPECT_EQ(m_boxes.Boxes()[0].caption, "Save Sequence");
    }
    Csounds dialog(nullptr, m_state, 1, &m_player);
    const int result = RunModal<Csounds>(dialog, [&](Csounds& d) {
        // Done where the sequence file's name is taken by a folder.
        fs::remove(m_program / "alarm1.sqs");
        fs::create_directory(m_program / "alarm1.sqs");
        Click(d, wxID_OK);
        EXPECT_TRUE(d.IsModal());
    });
    EXPECT_EQ(result, kStillOpen);
    // The recorder is shared with the first half of the test, which left one box, so the failed OK
    // must bring the count to two or more.
    ASSERT_GE(m_boxes.Boxes().size(), 2u);
    EXPECT_NE(m_boxes.Boxes().back().text.find("alarm1.sqs"), std::string::npos) << m_boxes.Boxes().back().text;
}

TEST_F(AlarmDialogsTest, OtherSoundsCopiesTheFileOrSaysWhyNot) {
    const fs::path gong = m_home.Root() / "elsewhere" / "gong.wav";
    fs::create_directories(gong.parent_path());
    fs::copy_file(m_program / "bell.wav", gong);
    // A title of 61 characters is one over the limit. The content is a copy of bell.wav, so the
    // name is the sole reason for the refusal.
    const fs::path longName = m_home.Root() / "elsewhere" / (std::string(61, 'g') + ".wav");
    fs::copy_file(m_program / "bell.wav", longName);
    Csounds dialog(nullptr, m_state, 1, &m_player);
    dialog.OnInitDialog();
    wxTEST_DIALOG(dialog.OnOtherSounds(), wxExpectModal<wxFileDialog>(platform::ToWx(gong.string())));
    EXPECT_NE(dialog.Available()->FindString("gong"), wxNOT_FOUND);
    EXPECT_TRUE(fs::exists(m_program / "gong.wav"));
    wxTEST_DIALOG(dialog.OnOtherSounds(), wxExpectModal<wxFileDialog>(platform::ToWx(longName.string())));
    EXPECT_EQ(dialog.SequenceNames(), (Names{"siren", "bell", "gong"})) << "the refused sound is not added";
    // The accepted import of "gong" raised no box; this one belongs to the long name.
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].caption, "Other Sounds");
}

}  // namespace
