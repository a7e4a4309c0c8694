// The preview bar's one/two-page button, on previews of small printouts whose pages are told apart
// by colour.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/print.h>

#include <memory>

#include "shell/view/preview_frame.h"

namespace {

// Each page is filled with its own colour: page 1 red, page 2 blue, page 3 green.
class ColouredPages : public wxPrintout {
public:
    explicit ColouredPages(int pages) : wxPrintout("pages"), m_pages(pages) {}
    bool OnPrintPage(int page) override {
        wxDC* dc = GetDC();
        // Maps 100 x 100 units onto the page with its proportions kept, so the rectangle below
        // covers a portrait page's full width at whatever resolution the DC has; the strip under
        // the square stays unpainted.
        FitThisSizeToPage(wxSize(100, 100));
        static const wxColour colours[] = {*wxRED, *wxBLUE, *wxGREEN};
        dc->SetPen(*wxTRANSPARENT_PEN);
        // Pages count from 1 and the array from 0: page 3 takes index 2, green, and page 4 would
        // start again at red.
        dc->SetBrush(wxBrush(colours[(page - 1) % 3]));
        dc->DrawRectangle(0, 0, 100, 100);
        return true;
    }
    bool HasPage(int page) override { return page >= 1 && page <= m_pages; }
    void GetPageInfo(int* minPage, int* maxPage, int* from, int* to) override {
        *minPage = *from = 1;
        *maxPage = *to = m_pages;
    }

private:
    int m_pages;
};

// Which page colours a painted preview shows in its left and right halves.
struct Halves {
    // Green has no left flag because the tests only expect page 3 as the right half of the pair 2
    // and 3.
    bool redLeft = false, blueLeft = false, redRight = false, blueRight = false, greenRight = false;
};

// Open must have returned true before the other helpers run, because they dereference m_frame and
// m_preview unchecked. TearDown also serves a skipped test, where only m_parent is set.
class PreviewPagesTest : public ::testing::Test {
protected:
    // Builds a preview frame on a printout of `pages` pages and lets it render its first page.
    bool Open(int pages) {
        m_parent = new wxFrame(nullptr, wxID_ANY, "parent");
        m_preview = new CLangPrintPreview(new ColouredPages(pages), new ColouredPages(pages));
        if (!m_preview->IsOk()) {
            // No frame has taken the preview yet, so it is deleted here; m_parent is left for
            // TearDown.
            delete m_preview;
            m_preview = nullptr;
            return false;
        }
        m_frame = new CLangPreviewFrame(m_preview, m_parent, "Preview");
        m_frame->Initialize();
        m_frame->SetSize(900, 700);
        m_frame->Show();
        wxTheApp->ProcessPendingEvents();
        // Renders now what would otherwise wait for idle time, which the test does not reach by
        // itself.
        m_preview->UpdatePageRendering();
        return true;
    }
    void TearDown() override {
        // Closing (not just destroying) lets the preview frame release what it made for its modality.
        if (m_frame) m_frame->Close(true);
        if (m_parent) m_parent->Destroy();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
    wxButton* PageButton() const { return wxDynamicCast(m_frame->Bar()->FindWindow(ID_PREVIEW_NUMPAGE), wxButton); }
    void Click() const {
        // ProcessEvent runs the handlers before it returns, so a test can check PagesShown()
        // straight after Click().
        wxCommandEvent click(wxEVT_BUTTON, ID_PREVIEW_NUMPAGE);
        click.SetEventObject(PageButton());
        PageButton()->GetEventHandler()->ProcessEvent(click);
    }
    // The button's caption and state after the bar's update handlers ran.
    wxButton* UpdatedButton() const {
        // The recursion reaches the bar's child controls; without it the button would keep an
        // outdated caption and state.
        m_frame->Bar()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return PageButton();
    }
    // Paints the preview as its canvas does after its idle-time rendering.
    Halves Paint() const {
        m_preview->UpdatePageRendering();
        wxPreviewCanvas* canvas = m_preview->GetCanvas();
        const wxSize size = canvas->GetClientSize();
        wxBitmap bitmap(size);
        {
            // The inner block ends the DC's life before the conversion, since a bitmap must not be
            // read while it is selected into a DC.
            wxMemoryDC dc(bitmap);
            // Grey has three equal channels, so it can never pass a test below that wants one
            // above 200 and the others under 60.
            dc.SetBackground(*wxLIGHT_GREY_BRUSH);
            dc.Clear();
            m_preview->PaintPage(canvas, dc);
        }
        const wxImage image = bitmap.ConvertToImage();
        Halves found;
        for (int y = 0; y < size.y; y += 2) {
            for (int x = 0; x < size.x; x += 2) {
                const bool left = x < size.x / 2;
                const unsigned char r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
                // The margins allow for colours blended in scaling; white paper fails too, as its
                // green and blue are 255.
                const bool red =
                    r > 200 && g < 60 && b<60, blue = b> 200 && r < 60 && g<60, green = g> 200 && r < 60 && b < 60;
                (left ? found.redLeft : found.redRight) |= red;
                (left ? found.blueLeft : found.blueRight) |= blue;
                if (!left) found.greenRight |= green;
            }
        }
        return found;
    }

    wxFrame* m_parent = nullptr;
    CLangPrintPreview* m_preview = nullptr;
    CLangPreviewFrame* m_frame = nullptr;
};

TEST_F(PreviewPagesTest, ButtonSwitchesBetweenOneAndTwoPages) {
    if (!Open(3)) GTEST_SKIP() << "no print preview in this environment";
    ASSERT_NE(PageButton(), nullptr);
    EXPECT_EQ(UpdatedButton()->GetLabel(), "&Two Page");
    EXPECT_TRUE(UpdatedButton()->IsEnabled());
    Halves one = Paint();
    // A single page may sit across the middle of the canvas, so red in either half counts.
    EXPECT_TRUE(one.redLeft || one.redRight);
    EXPECT_FALSE(one.blueLeft || one.blueRight);

    Click();
    EXPECT_EQ(m_preview->PagesShown(), 2);
    EXPECT_EQ(UpdatedButton()->GetLabel(), "&One Page");
    Halves two = Paint();
    EXPECT_TRUE(two.redLeft);
    EXPECT_FALSE(two.redRight);
    EXPECT_TRUE(two.blueRight);
    EXPECT_FALSE(two.blueLeft);

    // Paging on shows the next pair.
    m_preview->SetCurrentPage(2);
    Halves next = Paint();
    EXPECT_TRUE(next.blueLeft);
    EXPECT_TRUE(next.greenRight);
    EXPECT_FALSE(next.redLeft || next.redRight);
    m_preview->SetCurrentPage(1);

    Click();
    EXPECT_EQ(m_preview->PagesShown(), 1);
    EXPECT_EQ(UpdatedButton()->GetLabel(), "&Two Page");
    Halves back = Paint();
    EXPECT_TRUE(back.redLeft || back.redRight);
    EXPECT_FALSE(back.blueLeft || back.blueRight);
}

// From page 2 of 2 there is no partner, so the right half must keep the plain background.
TEST_F(PreviewPagesTest, LastPageShowsAloneOnTheLeft) {
    if (!Open(2)) GTEST_SKIP() << "no print preview in this environment";
    Click();
    m_preview->SetCurrentPage(2);
    Halves last = Paint();
    EXPECT_TRUE(last.blueLeft);
    EXPECT_FALSE(last.blueRight || last.redLeft || last.redRight || last.greenRight);
}

TEST_F(PreviewPagesTest, OnePagePrintoutCannotShowTwo) {
    if (!Open(1)) GTEST_SKIP() << "no print preview in this environment";
    EXPECT_EQ(m_preview->GetMaxPage(), 1);
    EXPECT_FALSE(UpdatedButton()->IsEnabled());
    EXPECT_EQ(UpdatedButton()->GetLabel(), "&Two Page");
}

// Three pages rule out a short printout as the reason: here the preview is a plain wxPrintPreview
// and not a CLangPrintPreview, and that alone disables the button.
TEST(PreviewPagesPlainTest, PlainPreviewLeavesTheButtonDisabled) {
    auto* parent = new wxFrame(nullptr, wxID_ANY, "parent");
    auto* preview = new wxPrintPreview(new ColouredPages(3), new ColouredPages(3));
    if (!preview->IsOk()) {
        delete preview;
        parent->Destroy();
        GTEST_SKIP() << "no print preview in this environment";
    }
    auto* frame = new CLangPreviewFrame(preview, parent, "Preview");
    frame->Initialize();
    wxButton* button = wxDynamicCast(frame->Bar()->FindWindow(ID_PREVIEW_NUMPAGE), wxButton);
    ASSERT_NE(button, nullptr);
    frame->Bar()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(button->IsEnabled());
    frame->Close(true);
    parent->Destroy();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

}  // namespace
