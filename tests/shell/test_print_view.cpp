// Printing on the view: the particulars before a preview, the preview and its end, Ctrl+P's print dialog,
// and the direct print of a start-up file through cairo to a stand-in print system.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/dialog.h>
#include <wx/print.h>
#include <wx/printdlg.h>
#include <wx/toplevel.h>

#include "display/title_dialog.h"
#include "shell/view/form_printout.h"
#include "shell/menus/main_menu.h"
#include "shell/view/preview_frame.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/file_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "support/modal_dialog_answerer.h"
#include "support/view_fixture.h"
#include "shell/app/program.h"

namespace {

namespace fs = std::filesystem;
using testing_support::AnswerDialog;
using testing_support::ModalDialogAnswerer;

// Runs the command in a shell and collects what it writes to standard output. The exit status is
// dropped and a pipe that cannot be opened gives "", so a failed tool shows up as a text that does
// not match.
std::string RunCommand(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

class PrintViewTest : public testing_support::ViewFixture {
protected:
    void SendCommand(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        m_frame->ProcessWindowEvent(event);
    }
    // A closed frame stays in wxTopLevelWindows until an idle pass deletes it, hence the test for
    // IsBeingDeleted.
    CLangPreviewFrame* OpenPreview() {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* preview = dynamic_cast<CLangPreviewFrame*>(window); preview && !preview->IsBeingDeleted())
                return preview;
        return nullptr;
    }
    // PATH holds only a stand-in lp made of this script (none when empty).
    void FakeLp(const std::string& script) {
        const fs::path bin = m_home.Root() / "bin";
        fs::create_directories(bin);
        // Removes the script of an earlier call, so that an empty script really leaves no lp
        // behind.
        fs::remove(bin / "lp");
        if (!script.empty()) {
            std::ofstream(bin / "lp") << "#!/bin/sh\n" << script;
            fs::permissions(bin / "lp", fs::perms::owner_all);
        }
        // Only the first call saves PATH; a later one would save the changed value and TearDown
        // would restore that.
        if (m_savedPath.empty()) m_savedPath = std::getenv("PATH");
        // The system folders let the script find cp and sleep, and they serve RunCommand too, so
        // pdfinfo and the other tools must lie in one of them.
        setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
        // Without the system folders an lp installed in /usr/bin cannot be found either.
        if (script.empty()) setenv("PATH", bin.c_str(), 1);
    }
    void TearDown() override {
        if (!m_savedPath.empty()) setenv("PATH", m_savedPath.c_str(), 1);
        ViewFixture::TearDown();
    }
    std::string m_savedPath;
};

}  // namespace

TEST_F(PrintViewTest, PreviewOffersTheScopeTitleKeepsItAndItsCloseEndsThePreview) {
    // Only the first text, the title, is empty: it takes the scope title, and the other three must
    // come through unchanged.
    Program().files.printTexts = {"", "Ann", "7B", "Warm water"};
    Program().painters.scopeTitle = "Cooling.vq6";
    int titleDialogs = 0;
    {
        // Closing the dialog without OK still keeps what it showed.
        ModalDialogAnswerer answerer([&](wxDialog* dialog) {
            if (!dynamic_cast<CTitleDlg*>(dialog)) return static_cast<int>(wxID_NONE);
            ++titleDialogs;
            return static_cast<int>(wxID_CANCEL);
        });
        SendCommand(ID_FILE_PRINT_PREVIEW);
    }
    EXPECT_EQ(titleDialogs, 1);
    EXPECT_EQ(Program().files.printTexts, (std::array<std::string, 4>{"Cooling.vq6", "Ann", "7B", "Warm water"}));
    CLangPreviewFrame* preview = OpenPreview();
    ASSERT_NE(preview, nullptr) << "the preview shows after the particulars";
    EXPECT_EQ(m_view->m_nPreviewsEnded, 0);
    preview->Close(true);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    EXPECT_EQ(m_view->m_nPreviewsEnded, 1);
    EXPECT_FALSE(m_view->PrintFontsLive()) << "the fonts live only while a page is drawn";
}

TEST_F(PrintViewTest, APreviewSurfaceSmallerThanThePageShowsTheWholePageScaled) {
    Program().display.displayMode = DisplayMode::Channel1;
    Program().files.printTexts = {"WWWWWWWW", "", "", ""};
    const std::unique_ptr<wxPrintout> printout = MakeFormPrintout(m_view);
    wxBitmap bitmap(600, 850);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // A4 at 600 dpi drawn into a sheet of 600 x 850 pixels, as the preview does.
    printout->SetDC(&dc);
    printout->SetPPIPrinter(600, 600);
    // This is 210 x 297 mm at 600 dpi, about 8.27 times the sheet's width. Drawn unscaled, the
    // title's centre would fall at about (2480, 1543), far outside the sheet.
    printout->SetPageSizePixels(4961, 7016);
    printout->OnBeginPrinting();
    EXPECT_TRUE(printout->OnPrintPage(1));
    printout->OnEndPrinting();
    printout->SetDC(nullptr);
    dc.SelectObject(wxNullBitmap);
    // The title, centred at (W/2, 0.22 H) of the page, lands at about (300, 187) of the sheet.
    const wxImage image = bitmap.ConvertToImage();
    // The window is 200 x 35 pixels round the expected centre, so the check asks for the title's
    // place and not for its exact shape.
    int dark = 0;
    for (int y = 180; y < 215; ++y)
        for (int x = 200; x < 400; ++x) dark += image.GetRed(x, y) < 128;
    EXPECT_GT(dark, 50);
}

// The paper turned to landscape in "Print Setup..." lays out the next preview's page.
TEST_F(PrintViewTest, ThePrintSetupChoiceServesTheNextPreview) {
    int setups = 0;
    {
        // One answerer serves both commands: it puts landscape into the setup dialog's own data
        // before answering OK, and cancels the others, such as the particulars before the preview.
        ModalDialogAnswerer answerer([&](wxDialog* dialog) {
            auto* setup = dynamic_cast<wxPageSetupDialogBase*>(dialog);
            if (!setup) return static_cast<int>(wxID_CANCEL);
            ++setups;
            setup->GetPageSetupDialogData().GetPrintData().SetOrientation(wxLANDSCAPE);
            return static_cast<int>(wxID_OK);
        });
        SendCommand(ID_FILE_PRINT_SETUP);
        SendCommand(ID_FILE_PRINT_PREVIEW);
    }
    EXPECT_EQ(setups, 1);
    CLangPreviewFrame* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    wxPrintPreviewBase* shown = preview->Bar()->GetPrintPreview();
    EXPECT_EQ(shown->GetPrintDialogData().GetPrintData().GetOrientation(), wxLANDSCAPE);
    int width = 0, height = 0;
    // The orientation flag could be set without effect on the layout; a page wider than high shows
    // that the printout got it.
    shown->GetPrintout()->GetPageSizePixels(&width, &height);
    EXPECT_GT(width, height);
    preview->Close(true);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

TEST_F(PrintViewTest, CtrlPShowsThePrintDialogButNoParticularsAndACancelChangesNothing) {
    Program().files.printTexts = {"Kept", "Ann", "7B", ""};
    int titleDialogs = 0, otherDialogs = 0;
    ModalDialogAnswerer answerer([&](wxDialog* dialog) {
        if (dynamic_cast<CTitleDlg*>(dialog))
            ++titleDialogs;
        else
            ++otherDialogs;
        return static_cast<int>(wxID_CANCEL);
    });
    SendCommand(ID_FILE_PRINT);
    EXPECT_EQ(titleDialogs, 0);
    EXPECT_EQ(otherDialogs, 1) << "the print dialog";
    EXPECT_EQ(Program().files.printTexts, (std::array<std::string, 4>{"Kept", "Ann", "7B", ""}));
    EXPECT_EQ(OpenPreview(), nullptr);
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

TEST_F(PrintViewTest, DirectPrintHandsOnePdfPageWithTheParticularsToTheDefaultPrinter) {
    const fs::path jobs = m_home.Root() / "jobs";
    fs::create_directories(jobs);
    // The fake lp writes its arguments one per line to jobs/args. The empty loop then leaves the
    // last argument, the file to print, in $last, which is copied so that it can be examined after
    // the print job is over.
    FakeLp("printf '%s\\n' \"$@\" > '" + (jobs / "args").string() +
           "'\n"
           "for last; do :; done\ncp \"$last\" '" +
           (jobs / "job.pdf").string() + "'\n");
    Program().display.displayMode = DisplayMode::Channel1;
    Program().acquisition.inputType = InputType::LineInput;
    Program().sensors.sensorUnit[40] = "<W";  // Omega, a Symbol unit
    Program().acquisition.channelSensor[0] = 40;
    // The literal is split after \xB0 because a following C would be read as another hex digit. It
    // is a Latin-1 byte; the text taken from the PDF is UTF-8, where the degree sign is C2 B0.
    Program().files.printTexts = {
        "Cooling at 20 \xB0"
        "C",
        "Ann", "7B", "The water cooled slowly at first and then faster once the lid was taken off.\r\nSecond line"};
    m_view->m_strStartupFile = "/tmp/run.vq6";
    ASSERT_TRUE(m_view->PrintToDefaultPrinter());
    EXPECT_TRUE(m_boxes->Boxes().empty());
    std::stringstream args;
    args << std::ifstream(jobs / "args").rdbuf();
    EXPECT_EQ(args.str().substr(0, 20), "-t\nVantiro LQ v3.0\n-") << "one job named for the program";
    const std::string pdf = (jobs / "job.pdf").string();
    EXPECT_EQ(RunCommand("pdfinfo '" + pdf + "' | awk '/^Pages:/ {print $2}'"), "1\n");
    const std::string text = RunCommand("pdftotext -layout '" + pdf + "' -");
    for (const char* expected :
         {"Cooling at 20 \xC2\xB0"
          "C",
          "Name: Ann", "Class: 7B", "Comments: The water", "Second line", "CH1: Line Input", "Time(", "\xCE\xA9"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    // The frame's top left corner at (PL, PT) of A4 at 600 dpi: at 50 dpi, pixel (61, 175).
    const std::string pixels =
        RunCommand("pdftoppm -r 50 -gray -x 55 -y 170 -W 12 -H 12 '" + pdf + "' | tail -c 144 | od -An -tu1 -v");
    // The crop of 12 x 12 pixels starts at (55, 170) and so holds pixel (61, 175). Its 144 grey
    // bytes come last in the output, so tail drops the header, and od turns them into decimal
    // numbers.
    std::istringstream values(pixels);
    int dark = 0, value;
    while (values >> value) dark += value < 128;
    EXPECT_GT(dark, 5) << "the frame's corner is drawn where the geometry puts it";
}

TEST_F(PrintViewTest, DirectPrintWithoutADestinationSaysWhyOnceAndPrintsNothing) {
    struct Case {
        const char* what;
        std::string script;
        std::string reason;
    };
    // Each script makes lp fail in its own way: an error text with status 1, no program at all,
    // and one still running when the time is up. The exec puts sleep in the shell's place, so the
    // process waited for is sleep itself.
    const Case cases[] = {
        {"no default destination", "echo 'lp: Error - no default destination available.' >&2\nexit 1\n",
         "lp: Error - no default destination available."},
        {"no print system", "", "no print system is installed (the program lp was not found)"},
        {"an lp that never returns", "exec sleep 30\n", "the print system did not answer within 0.5 seconds"},
    };
    m_view->m_strStartupFile = "/tmp/run.vq6";
    // Half a second against the 30 of the sleeping script keeps the test short; the message quotes
    // it as 0.5 seconds.
    m_view->m_nPrintJobTimeoutMs = 500;
    for (const Case& c : cases) {
        FakeLp(c.script);
        // A new recorder for each case, so that the count of 1 holds for this case alone.
        testing_support::MessageBoxRecorder boxes;
        EXPECT_FALSE(m_view->PrintToDefaultPrinter()) << c.what;
        ASSERT_EQ(boxes.Boxes().size(), 1u) << c.what;
        EXPECT_EQ(boxes.Boxes()[0].text, "\"/tmp/run.vq6\" was not printed: " + c.reason) << c.what;
    }
}
