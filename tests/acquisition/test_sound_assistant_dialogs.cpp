// The assistant's window and its volume-control guide, with a fake mixer program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "acquisition/sound_assistant_dialogs.h"
#include "platform/mixer_program.h"
#include "platform/registry.h"
#include "platform/user_folders.h"
#include "support/file_pcm.h"
#include "support/modal_run.h"
#include "support/temp_folder.h"

namespace {

using testing_support::Click;

namespace fs = std::filesystem;

// The id must name a control inside this window, because the pointer found is dereferenced at
// once.
std::string Label(wxWindow& dialog, int id) { return dialog.FindWindow(id)->GetLabel().ToStdString(); }

// The guide that a page opens modally: `actions` run inside its loop.
void WhenTheGuideOpens(std::function<void(CInputSelectDlg&)> actions) {
    // The lambda waits for the event loop, so this has to be called before the click that opens
    // the guide: that click blocks in the guide's modal loop, which then runs the lambda. The
    // actions are captured by value because this function has returned by then.
    wxTheApp->CallAfter([actions] {
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* guide = dynamic_cast<CInputSelectDlg*>(window); guide && guide->IsModal()) {
                actions(*guide);
                // A guide left open by the actions would keep the opening click from returning, so
                // it is cancelled here and the test can go on to its checks.
                if (guide->IsModal()) guide->EndModal(wxID_CANCEL);
                return;
            }
        }
        ADD_FAILURE() << "no guide is open";
    });
}

// The program's mixer is a script that counts its starts and runs until "stop" appears.
class AssistantDialogsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_home = new testing_support::IsolatedHome;
        const fs::path script = s_home->Root() / "fake-mixer";
        // Each start appends one line to the file that Starts() counts. The loop keeps the process
        // alive, so the launcher sees a running mixer until the stop file is written.
        std::ofstream(script) << "#!/bin/sh\necho started >> '" << (s_home->Root() / "starts").string()
                              << "'\nwhile [ ! -e '" << (s_home->Root() / "stop").string()
                              << "' ]; do sleep 0.02; done\n";
        ::chmod(script.c_str(), 0755);
        platform::Registry::User().SetValue(platform::RegistryRoot::CurrentUser, platform::kSoundSettingsKey,
                                            platform::kMixerProgramValue, "\"" + script.string() + "\"");
    }
    static void TearDownTestSuite() {
        // The stop file ends the script's loop. The wait, at most 200 times 10 ms, comes before
        // the home is deleted because the script looks for the stop file inside it.
        std::ofstream(s_home->Root() / "stop") << "";
        for (int i = 0; i < 200 && platform::ProgramMixerLauncher().Running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        delete s_home;
    }
    // The total covers the whole suite, not one test: the script appends and nothing here clears
    // the file.
    static int Starts() {
        const std::string text = testing_support::ReadBytes(s_home->Root() / "starts");
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
    // Gives up after about 3 s without failing, so a caller that depends on the count has to check
    // it.
    static void WaitForStarts(int count) {
        for (int i = 0; i < 300 && Starts() < count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    static testing_support::IsolatedHome* s_home;
};
testing_support::IsolatedHome* AssistantDialogsTest::s_home = nullptr;

TEST_F(AssistantDialogsTest, NoSoundHeardEndsWithTheGuideAndFurtherAssistance) {
    auto* assistant = new CJWAssist(nullptr, 1);
    assistant->Show();
    EXPECT_EQ(assistant->GetTitle(), "Vantiro Assistant");
    EXPECT_EQ(Label(*assistant, CJWAssist::IDC_PROBLEM), "NO SOUND HEARD");
    EXPECT_EQ(Label(*assistant, CJWAssist::IDC_SOLUTION_CAPTION), "Solution 1");
    EXPECT_FALSE(assistant->FindWindow(CJWAssist::IDC_PREVIOUS)->IsEnabled());
    Click(*assistant, wxID_OK);
    EXPECT_TRUE(assistant->FindWindow(CJWAssist::IDC_PREVIOUS)->IsEnabled());
    Click(*assistant, CJWAssist::IDC_PREVIOUS);
    EXPECT_EQ(Label(*assistant, CJWAssist::IDC_SOLUTION_CAPTION), "Solution 1");
    EXPECT_FALSE(assistant->FindWindow(CJWAssist::IDC_PREVIOUS)->IsEnabled());
    // Five clicks lead from Solution 1 to Solution 6, the last page before the guide.
    for (int page = 2; page <= 6; ++page) Click(*assistant, wxID_OK);
    EXPECT_EQ(Label(*assistant, CJWAssist::IDC_SOLUTION_CAPTION), "Solution 6");

    // Queued now, but run inside the click on OK further down, which returns after the guide has
    // closed.
    WhenTheGuideOpens([](CInputSelectDlg& guide) {
        EXPECT_EQ(Label(guide, CInputSelectDlg::IDC_TITLE), "Steps for setting the Volume / Play Control");
        // Searching backwards from position 0 can match at the start alone, so this is a prefix
        // test.
        EXPECT_EQ(Label(guide, CInputSelectDlg::IDC_VOLUME_STEPS).rfind("1. Ensure that the <Wave Control>", 0), 0u);
        EXPECT_EQ(Label(guide, wxID_OK), "Finish");
        EXPECT_EQ(Label(guide, CInputSelectDlg::IDC_HINT), "Click Finish to exit");
        Click(guide, wxID_OK);
        EXPECT_FALSE(guide.IsModal());
    });
    Click(*assistant, wxID_OK);
    EXPECT_EQ(Label(*assistant, CJWAssist::IDC_SOLUTION_CAPTION), "Further Assistance");
    EXPECT_EQ(Label(*assistant, CJWAssist::IDC_SOLUTION_TEXT), kDefaultSupportContact);
    EXPECT_FALSE(assistant->FindWindow(wxID_OK)->IsEnabled());
    EXPECT_EQ(Label(*assistant, wxID_CANCEL), "CLOSE");
    // The script writes its line in its own process, some time after the launch, so the count is
    // read after a wait.
    WaitForStarts(1);
    EXPECT_EQ(Starts(), 1);
    assistant->Destroy();
}

TEST_F(AssistantDialogsTest, GuideWithBothStepsTurnsToTheRecordingPageWithoutASecondMixer) {
    platform::ProgramMixerLauncher().Start();
    ASSERT_TRUE(platform::ProgramMixerLauncher().Running());
    // The mixer may still run from an earlier test or may have just started. Waiting for a first
    // line keeps a late write from looking like a second start when the counts are compared.
    WaitForStarts(1);
    const int starts = Starts();
    CInputSelectDlg guide(nullptr, {"1. Volume up", "1. Microphone on", "Microphone"});
    // Capturing the guide by reference works because ShowModal() below runs the lambda while the
    // guide is still in scope.
    wxTheApp->CallAfter([&guide] {
        EXPECT_EQ(Label(guide, wxID_OK), "Next >>");
        Click(guide, wxID_OK);
        EXPECT_TRUE(guide.IsModal());
        EXPECT_EQ(Label(guide, CInputSelectDlg::IDC_TITLE), "Steps for setting the Recording Control");
        EXPECT_EQ(Label(guide, CInputSelectDlg::IDC_VOLUME_STEPS), "");
        EXPECT_EQ(Label(guide, CInputSelectDlg::IDC_RECORDING_STEPS), "1. Microphone on");
        EXPECT_EQ(Label(guide, wxID_OK), "Finish");
        Click(guide, wxID_OK);
    });
    EXPECT_EQ(guide.ShowModal(), wxID_OK);
    EXPECT_EQ(guide.Guide().PageState(), 1);
    // The guide asked for the mixer twice while it ran: it was not started again.
    EXPECT_TRUE(platform::ProgramMixerLauncher().Running());
    EXPECT_EQ(Starts(), starts);
}

TEST_F(AssistantDialogsTest, PicturesComeFromTheProgramFolder) {
    const fs::path before = fs::current_path();
    // The working directory belongs to the whole process, so it is put back at the end. The checks
    // between are EXPECT, not ASSERT, so that a missing picture does not skip that step.
    fs::current_path(platform::ShippedDataFolder());
    for (int number : {196, 198, 199, 200, 202, 211, 212, 251, 252})
        EXPECT_TRUE(AssistantPicture(number).IsOk()) << number;
    // The system's own mixer screenshots have no pictures here.
    for (int number : {0, 182, 188}) EXPECT_FALSE(AssistantPicture(number).IsOk()) << number;
    fs::current_path(before);
}

TEST_F(AssistantDialogsTest, GuideOfTheCommandWithNoTextsClosesAtItsFirstFinish) {
    CInputSelectDlg guide(nullptr, {});
    wxTheApp->CallAfter([&guide] {
        EXPECT_EQ(Label(guide, CInputSelectDlg::IDC_TITLE), "Steps for setting the Recording Control");
        Click(guide, wxID_OK);
        // If the first Finish did not close the guide, cancelling lets ShowModal() return and the
        // check below fail instead of hanging.
        if (guide.IsModal()) guide.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(guide.ShowModal(), wxID_OK);
}

}  // namespace
