// The "KSL Firmware Upgrade" dialog: its controls, start-up, and downloads whose outcome reaches it on the UI thread.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "firmware_download/burnpad_dialog.h"
#include "firmware_download/firmware_scrambling.h"
#include "firmware_test_support.h"
#include "support/simulated_logger.h"
#include "support/temp_folder.h"

namespace {

using namespace firmware_download;
using firmware_testing::IndependentRows;
using firmware_testing::SimulatedFirmwareLoader;
using testing_support::SimulatedLogger;
using testing_support::SimulatedUsbPipeDriver;

// Runs the firmware dialog against a simulated logger box and USB driver, so no hardware is
// needed. After OnInitDialog a test calls the timer handler, starts a download or sends keys, and
// then reads the controls, the recorded message boxes and the timer period. A download's outcome
// arises on the receive thread and reaches the dialog as queued work, so such tests pump events
// until it shows. The timer period tells the phase: 1000 while polling, 0 during a download or
// after shut-down, 2000 after a completed download. The wx application object must already exist.
const std::filesystem::path kFixtures = FIRMWARE_FIXTURES_DIR;

// The fixture owns the dialog through a plain pointer, while the driver belongs to the dialog's
// USB object and pipes merely points at it. box is declared before loader, so loader is destroyed
// first and its destructor can still reach the box.
struct BurnpadDialogTest : ::testing::Test {
    SimulatedLogger box;
    SimulatedUsbPipeDriver* pipes = nullptr;
    // Outlives the dialog, whose receive thread may still be talking to it.
    std::optional<SimulatedFirmwareLoader> loader;
    CBurnpadDlg* dialog = nullptr;
    // Message boxes with the thread that showed them.
    std::vector<std::pair<std::string, bool>> boxes;
    platform::MessageBoxHandler previous;

    void SetUp() override {
        previous = platform::SetMessageBoxHandler([this](const platform::MessageBoxRequest& request) {
            boxes.emplace_back(request.text, wxIsMainThread());
            return platform::IDOK;
        });
        auto driver = std::make_unique<SimulatedUsbPipeDriver>(box);
        pipes = driver.get();
        dialog = new CBurnpadDlg(nullptr, std::make_unique<CFTDIUSBIF>(kLoggerUsbDescription, BurnpadUsbOptions(),
                                                                       std::move(driver), nullptr));
    }
    void TearDown() override {
        // The receive thread ends before the box it reads from goes away.
        dialog->ShutDown();
        // Work that the receive thread queued before it ended runs now, while the dialog and the
        // message box handler still exist.
        wxTheApp->ProcessPendingEvents();
        delete dialog;
        platform::SetMessageBoxHandler(std::move(previous));
    }

    wxButton* DownloadButton() { return dynamic_cast<wxButton*>(dialog->FindWindow(IDC_DOWNLOAD)); }
    wxTextCtrl* StatusEdit() { return dynamic_cast<wxTextCtrl*>(dialog->FindWindow(IDC_LINK_STATUS)); }

    // Runs the UI thread's queued work until the condition holds.
    bool PumpUntil(const std::function<bool()>& condition, int seconds = 10) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            // Events run before the condition is tested, so a handler that makes it true has
            // finished by the time this returns.
            wxTheApp->ProcessPendingEvents();
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
};

TEST_F(BurnpadDialogTest, ControlsAndStartUp) {
    EXPECT_EQ(dialog->GetTitle(), "KSL Firmware Upgrade");
    ASSERT_NE(StatusEdit(), nullptr);
    ASSERT_NE(DownloadButton(), nullptr);
    EXPECT_FALSE(StatusEdit()->IsEditable());
    EXPECT_EQ(DownloadButton()->GetLabel(), "Download");

    ASSERT_TRUE(dialog->OnInitDialog(std::chrono::milliseconds(0)));
    EXPECT_EQ(StatusEdit()->GetValue(), "KSL is connected");
    EXPECT_TRUE(DownloadButton()->IsEnabled());
    EXPECT_EQ(dialog->StatusTimerPeriod(), 1000);

    box.Unplug();
    // The timer handler is called directly, which spares waiting for the one-second tick.
    dialog->OnTimer(kStatusTimer);
    EXPECT_EQ(StatusEdit()->GetValue(), "KSL is not connected !!");
    EXPECT_FALSE(DownloadButton()->IsEnabled());
}

TEST_F(BurnpadDialogTest, MissingDriverLibraryIsReported) {
    pipes->loadFails = true;
    EXPECT_FALSE(dialog->OnInitDialog(std::chrono::milliseconds(0)));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "Library File not Found !!");
}

TEST_F(BurnpadDialogTest, DownloadEndsWithPollingEveryTwoSeconds) {
    const std::string clear = firmware_testing::ReadFile(kFixtures / "two_rows.bin");
    // The expected rows come from the plain image, the download from the firmware file.
    // IndependentRows cuts every 256 bytes, so 257 to 512 bytes make two rows.
    loader.emplace(box, IndependentRows({clear.begin(), clear.end()}));
    ASSERT_TRUE(dialog->OnInitDialog(std::chrono::milliseconds(0)));
    dialog->DownloadFile(kFixtures / "two_rows.fw");
    // No events have been processed since the download began, so its outcome cannot have restarted
    // the timer yet.
    EXPECT_EQ(dialog->StatusTimerPeriod(), 0);  // no polling while the rows go out

    ASSERT_TRUE(PumpUntil([&] { return dialog->StatusTimerPeriod() == 2000; }));
    EXPECT_TRUE(PumpUntil([&] { return DownloadButton()->GetLabel() == "Download"; }));
    EXPECT_EQ(loader->Result().rowsMatching, 2);
    EXPECT_TRUE(loader->Result().stopped);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BurnpadDialogTest, RefusedFileSendsNothingAndPollingResumes) {
    testing_support::TempFolder folder;
    // This is HEX text that has not been scrambled, so the format check must refuse it before a
    // start command goes out.
    const auto notScrambled = folder.Write("plain.hex", firmware_testing::ReadFile(kFixtures / "two_rows.hex"));
    ASSERT_TRUE(dialog->OnInitDialog(std::chrono::milliseconds(0)));
    dialog->DownloadFile(notScrambled);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "File Format Error!!\nDownload Aborted!!");
    EXPECT_EQ(dialog->StatusTimerPeriod(), 1000);
    EXPECT_EQ(box.CountOf(kCommandFirmwareStart), 0);
    EXPECT_FALSE(dialog->Link().DownloadInProgress());
}

// The receive thread finds the silent box; the message and the timer change happen on the UI thread.
TEST_F(BurnpadDialogTest, SilentBoxIsReportedOnTheUiThread) {
    const std::string clear = firmware_testing::ReadFile(kFixtures / "two_rows.bin");
    loader.emplace(box, IndependentRows({clear.begin(), clear.end()}));
    // The fifth packet is taken but not answered, so the download waits for a reply that does not
    // come.
    loader->SetSilentAfterPackets(5);
    ASSERT_TRUE(dialog->OnInitDialog(std::chrono::milliseconds(0)));
    // Shortened to 200 ms so that the stall shows well within PumpUntil's ten seconds.
    dialog->Link().SetStallLimit(std::chrono::milliseconds(200));
    dialog->DownloadFile(kFixtures / "two_rows.fw");

    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));
    EXPECT_EQ(boxes[0].first, "KSL stopped answering!!\nDownload Aborted!!");
    EXPECT_TRUE(boxes[0].second);
    // An aborted download goes back to the one-second period, not to the 2000 used after a
    // completed one.
    EXPECT_EQ(dialog->StatusTimerPeriod(), 1000);
    EXPECT_TRUE(PumpUntil([&] { return DownloadButton()->GetLabel() == "Download"; }));
}

// Escape and Enter give Cancel and OK, and each ends the dialog only after its shut-down.
TEST_F(BurnpadDialogTest, EscapeAndEnterEndTheDialogThroughItsShutDown) {
    const std::pair<int, int> cases[] = {{WXK_ESCAPE, wxID_CANCEL}, {WXK_RETURN, wxID_OK}};
    for (const auto& [key, result] : cases) {
        SCOPED_TRACE(key);
        // The first pass uses the dialog from SetUp. That one is shut down once it has ended, so
        // the next key gets a new dialog, and pipes must move on to the new driver.
        if (key != WXK_ESCAPE) {
            dialog->ShutDown();
            delete dialog;
            auto driver = std::make_unique<SimulatedUsbPipeDriver>(box);
            pipes = driver.get();
            dialog = new CBurnpadDlg(nullptr, std::make_unique<CFTDIUSBIF>(kLoggerUsbDescription, BurnpadUsbOptions(),
                                                                           std::move(driver), nullptr));
        }
        ASSERT_TRUE(dialog->OnInitDialog(std::chrono::milliseconds(0)));
        // ShowModal blocks, so the key press is queued first and runs inside the modal loop.
        // Writing key = key copies the structured binding into a variable of the lambda's own.
        dialog->CallAfter([this, key = key] {
            StatusEdit()->SetFocus();
            // A char hook event travels from the control up through its parents, so the dialog
            // sees the key although it is sent to the edit.
            wxKeyEvent press(wxEVT_CHAR_HOOK);
            press.m_keyCode = key;
            press.SetEventObject(StatusEdit());
            StatusEdit()->GetEventHandler()->ProcessEvent(press);
            // A key that did nothing leaves the dialog open: close it so that the test goes on.
            if (dialog->IsModal()) dialog->EndModal(wxID_ABORT);
        });
        EXPECT_EQ(dialog->ShowModal(), result);
        EXPECT_FALSE(pipes->IsLoaded()) << "the driver library is still loaded";
        EXPECT_EQ(dialog->StatusTimerPeriod(), 0);
    }
}

// An unplugged box disables the focused Download button; real keys still end the dialog.
TEST_F(BurnpadDialogTest, RealKeysEndTheDialogAfterTheBoxIsUnplugged) {
    const std::pair<int, int> cases[] = {{WXK_ESCAPE, wxID_CANCEL}, {WXK_RETURN, wxID_OK}};
    for (const auto& [key, result] : cases) {
        SCOPED_TRACE(key);
        if (key != WXK_ESCAPE) {
            dialog->ShutDown();
            delete dialog;
            // The previous pass left the box unplugged; the new dialog has to start connected.
            box.Replug();
            auto driver = std::make_unique<SimulatedUsbPipeDriver>(box);
            pipes = driver.get();
            dialog = new CBurnpadDlg(nullptr, std::make_unique<CFTDIUSBIF>(kLoggerUsbDescription, BurnpadUsbOptions(),
                                                                           std::move(driver), nullptr));
        }
        ASSERT_TRUE(dialog->OnInitDialog(std::chrono::milliseconds(0)));
        dialog->Move(0, 0);
        dialog->CallAfter([this, key = key] {
            // Real input has to come in through the toolkit's event loop, so this yields every 10
            // ms instead of just running the queued work.
            auto settle = [](int milliseconds) {
                for (int waited = 0; waited < milliseconds; waited += 10) {
                    wxYield();
                    wxMilliSleep(10);
                }
            };
            settle(200);
            // The button takes the focus first, so that the unplugging disables the very control
            // that holds it.
            DownloadButton()->SetFocus();
            settle(100);
            box.Unplug();
            dialog->OnTimer(kStatusTimer);
            EXPECT_FALSE(DownloadButton()->IsEnabled());
            // Without a window manager the keys go where the pointer is.
            wxUIActionSimulator user;
            user.MouseMove(dialog->GetScreenRect().GetPosition() + dialog->GetSize() / 2);
            settle(100);
            user.Char(key);
            // Waits up to 30 times 50 ms, about 1.5 s, and then ends the dialog with wxID_ABORT,
            // so a key without effect fails the test instead of hanging it.
            for (int i = 0; i < 30 && dialog->IsModal(); ++i) settle(50);
            if (dialog->IsModal()) dialog->EndModal(wxID_ABORT);
        });
        EXPECT_EQ(dialog->ShowModal(), result);
    }
}

}  // namespace
