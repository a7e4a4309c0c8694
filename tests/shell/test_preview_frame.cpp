// The print preview's bar captions, on a preview of a trivial printout.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/print.h>

#include "shell/view/preview_frame.h"

namespace {

// The smallest printout a preview can be built on: HasPage and GetPageInfo agree on a single page
// 1, and OnPrintPage reports success without drawing, since the test looks at the bar and not at
// the page.
class OnePage : public wxPrintout {
public:
    OnePage() : wxPrintout("test") {}
    bool OnPrintPage(int) override { return true; }
    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* from, int* to) override { *minPage = *maxPage = *from = *to = 1; }
};

TEST(PreviewFrameTest, BarButtonsCarryTheCaptions) {
    auto* parent = new wxFrame(nullptr, wxID_ANY, "parent");
    // The preview owns both printouts, the first to show and the second to print from the preview,
    // so deleting the preview frees them too.
    auto* preview = new wxPrintPreview(new OnePage, new OnePage);
    if (!preview->IsOk()) {
        delete preview;
        parent->Destroy();
        GTEST_SKIP() << "no print preview in this environment";
    }
    auto* frame = new CLangPreviewFrame(preview, parent, "Preview");
    frame->Initialize();
    ASSERT_NE(frame->Bar(), nullptr);
    const struct {
        int id;
        const char* tip;
    } expected[] = {{wxID_PREVIEW_PRINT, "Print..."},
                    {wxID_PREVIEW_NEXT, "Next Page"},
                    {wxID_PREVIEW_PREVIOUS, "Prev Page"},
                    {wxID_PREVIEW_CLOSE, "Close"}};
    for (const auto& e : expected) {
        wxWindow* button = frame->Bar()->FindWindow(e.id);
        ASSERT_NE(button, nullptr) << e.id;
        EXPECT_EQ(button->GetToolTipText(), e.tip);
    }
    auto* close = wxDynamicCast(frame->Bar()->FindWindow(wxID_PREVIEW_CLOSE), wxButton);
    ASSERT_NE(close, nullptr);
    // GetLabel keeps the mnemonic's ampersand, so the literal needs it.
    EXPECT_EQ(close->GetLabel(), "&Close");
    // Closing (not just destroying) lets the preview frame release what it made for its modality.
    frame->Close(true);
    // Destroy() only queues a top-level window; the idle pass below deletes it.
    parent->Destroy();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

// The argument is the number of pages shown now.
TEST(PreviewFrameTest, PageModeCaptionNamesTheOtherMode) {
    EXPECT_EQ(PageModeCaption(1), "&Two Page");
    EXPECT_EQ(PageModeCaption(2), "&One Page");
}

}  // namespace
