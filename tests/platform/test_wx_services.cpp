// Handing work to the UI thread: posted and sent tasks, and a sender released at shut-down.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <wx/app.h>

#include "platform/ui_thread.h"
#include "platform/wx_services.h"

namespace {

using namespace std::chrono_literals;

// Runs the UI thread's queue until the condition holds or a second has passed.
template <typename Condition>
bool PumpUntil(Condition done) {
    for (int i = 0; i < 200 && !done(); ++i) {
        wxTheApp->ProcessPendingEvents();
        std::this_thread::sleep_for(5ms);
    }
    return done();
}

class UiThreadTest : public ::testing::Test {
protected:
    void SetUp() override { platform::InstallWxServices(); }
    void TearDown() override { platform::InstallWxServices(); }
};

TEST_F(UiThreadTest, PostedAndSentTasksRunOnTheUiThread) {
    platform::UiThread* ui = platform::CurrentUiThread();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->IsUiThread());
    std::atomic<bool> postedOnUi{false}, sentOnUi{false}, sendResult{false}, workerDone{false};
    std::atomic<bool> never{false};
    std::thread worker([&] {
        EXPECT_FALSE(ui->IsUiThread());
        ui->Post([&] { postedOnUi = ui->IsUiThread(); });
        sendResult = ui->Send([&] { sentOnUi = ui->IsUiThread(); }, never);
        workerDone = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return workerDone.load(); }));
    worker.join();
    EXPECT_TRUE(postedOnUi);
    EXPECT_TRUE(sentOnUi);
    EXPECT_TRUE(sendResult);
}

TEST_F(UiThreadTest, ASenderGivesUpWhenItsWayOutOpensOrTheServicesStop) {
    platform::UiThread* ui = platform::CurrentUiThread();
    std::atomic<bool> abandon{false}, ran{false};
    std::atomic<int> result{-1};
    std::thread first([&] { result = ui->Send([&] { ran = true; }, abandon) ? 1 : 0; });
    std::this_thread::sleep_for(50ms);  // the UI thread does not pump: the task waits
    abandon = true;
    first.join();
    EXPECT_EQ(result.load(), 0);

    std::atomic<bool> never{false};
    result = -1;
    std::thread second([&] { result = ui->Send([&] { ran = true; }, never) ? 1 : 0; });
    std::this_thread::sleep_for(50ms);
    platform::ShutDownWxServices();  // as the view's destroy handler does before it joins its workers
    second.join();
    EXPECT_EQ(result.load(), 0);

    // The tasks whose senders gave up are dropped when the queue runs at last.
    platform::InstallWxServices();
    PumpUntil([] { return false; });
    EXPECT_FALSE(ran);
}

TEST(PathTextTest, FileNamesKeepTheirBytesBetweenTheSystemAndTheGui) {
    // Names outside Windows-1252 must not collapse into one another on their way through the GUI.
    for (const std::string path : {"/home/u/\xc3\x84rzte/caf\xc3\xa9.vq6", "/home/u/\xce\xa9mega2.vq6",
                                   "/home/u/\xe2\x84\xa6mega2.vq6", "/home/u/r\xc3\xa9sum\xc3\xa9 1.vq6"}) {
        EXPECT_EQ(platform::PathFromWx(platform::PathToWx(path)), path);
    }
    EXPECT_EQ(platform::PathToWx("/home/u/\xce\xa9mega2.vq6"), wxString(L"/home/u/\u03a9mega2.vq6"));
    // A name that is not UTF-8 is still shown, byte for byte as Latin-1.
    EXPECT_EQ(platform::PathToWx("/tmp/caf\xe9.vq6"), wxString(L"/tmp/caf\u00e9.vq6"));
}

// A message naming a long file fits the screen: no run without a break chance is longer than asked,
// a name far down keeps its start and its file name, and other text reads the same.
TEST(PathTextTest, LongFileNamesInABoxAreFoldedAndShortened) {
    const auto plain = [](wxString shown) {
        shown.Replace(wxString(wxUniChar(0x200B)), "");
        return shown;
    };
    const auto longestRun = [](const wxString& shown) {
        size_t run = 0, longest = 0;
        for (const wxUniChar c : shown) {
            run = (c == ' ' || c == '\n' || c == 0x200B) ? 0 : run + 1;
            longest = std::max(longest, run);
        }
        return longest;
    };
    // A 255-byte file name in a short folder is shown whole.
    const wxString name = "/home/ann/" + wxString(L"caf\u00e9-") + wxString(246, 'b') + ".vq6";
    const wxString text = "The file " + name + " could not be saved.\nNo space left on device";
    const wxString shown = platform::FitForBox(text, 40, 300);
    EXPECT_EQ(plain(shown), text);
    EXPECT_LE(longestRun(shown), 40u);

    // A folder four thousand characters deep keeps its start and its end.
    wxString deep = "/tmp";
    while (deep.length() < 4200) deep += "/folder-of-a-network-home";
    deep += "/jw.ini";
    const wxString folded = plain(platform::FitForBox("Cannot read " + deep + ": File name too long", 40, 240));
    // The name with its colon is one run, cut to 240 characters.
    EXPECT_EQ(folded.length(), wxString("Cannot read  File name too long").length() + 240);
    EXPECT_TRUE(folded.StartsWith("Cannot read /tmp/folder-of-a-network-home/"));
    EXPECT_TRUE(folded.EndsWith("-network-home/jw.ini: File name too long"));
    EXPECT_NE(folded.Find(wxUniChar(0x2026)), wxNOT_FOUND);

    EXPECT_EQ(platform::FitForBox("Save the data?"), "Save the data?");
}
}  // namespace
