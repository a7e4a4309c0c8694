// The print preview: its bar with the program's button captions and the one/two-page button, and a
// preview that shows one page or two side by side.
#include "shell/view/preview_frame.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/window.h>

std::string PageModeCaption(int pagesShown) { return pagesShown == 1 ? "&Two Page" : "&One Page"; }

namespace {

constexpr int kPageGap = 10;  // pixels around and between the two pages
constexpr size_t kRenderedPagesKept = 4;

// Where the two sheets and their printable areas go in a window of the given size.
struct TwoPageLayout {
    wxRect paper[2];
    wxRect printable[2];
};

// Both sheets side by side, scaled alike to fit; false when the window or the page has no size.
bool LayOutTwoPages(const wxSize& window, const wxRect& devicePaper, const wxSize& devicePrintable,
                    TwoPageLayout* layout) {
    if (devicePaper.width <= 0 || devicePaper.height <= 0) return false;
    const double scale = std::min(double(window.x - 3 * kPageGap) / (2.0 * devicePaper.width),
                                  double(window.y - 2 * kPageGap) / devicePaper.height);
    if (scale <= 0) return false;
    const int paperWidth = int(devicePaper.width * scale);
    const int paperHeight = int(devicePaper.height * scale);
    const int left = (window.x - (2 * paperWidth + kPageGap)) / 2;
    const int top = (window.y - paperHeight) / 2;
    for (int k = 0; k < 2; ++k) {
        const wxRect paper(left + k * (paperWidth + kPageGap), top, paperWidth, paperHeight);
        layout->paper[k] = paper;
        // The device paper rectangle is given relative to the printable area's origin.
        layout->printable[k] =
            wxRect(paper.x - int(devicePaper.x * scale), paper.y - int(devicePaper.y * scale),
                   std::max(1, int(devicePrintable.x * scale)), std::max(1, int(devicePrintable.y * scale)));
    }
    return true;
}

// A white sheet with a black outline and a shadow, as the framework draws its single page.
void DrawSheet(wxDC& dc, const wxRect& paper) {
    constexpr int shadow = 4;
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawRectangle(paper.x + shadow, paper.y + paper.height + 1, paper.width, shadow);
    dc.DrawRectangle(paper.x + paper.width, paper.y + shadow, shadow, paper.height);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(paper.x - 2, paper.y - 1, paper.width + 3, paper.height + 2);
}

}  // namespace

void CLangPrintPreview::SetPagesShown(int pages) {
    m_nPages = pages == 2 ? 2 : 1;
    if (wxPreviewCanvas* canvas = GetCanvas()) {
        canvas->Scroll(0, 0);
        AdjustScrollbars(canvas);
        canvas->Refresh();
    }
}

bool CLangPrintPreview::PaintPage(wxPreviewCanvas* canvas, wxDC& dc) {
    if (m_nPages == 1 || !canvas) return wxPrintPreview::PaintPage(canvas, dc);
    // The first rendering prepares the printout: its page range and its page and paper sizes.
    UpdatePageRendering();
    wxPrintout* printout = GetPrintout();
    if (!printout) return false;
    wxRect devicePaper = printout->GetPaperRectPixels();
    wxSize devicePrintable;
    printout->GetPageSizePixels(&devicePrintable.x, &devicePrintable.y);
    if (devicePaper.IsEmpty()) devicePaper = wxRect(wxPoint(0, 0), devicePrintable);
    TwoPageLayout layout;
    if (!LayOutTwoPages(canvas->GetClientSize(), devicePaper, devicePrintable, &layout)) return false;
    // Both pages fit the window, so the canvas is not scrolled.
    dc.SetDeviceOrigin(0, 0);
    for (int k = 0; k < 2; ++k) {
        const int page = GetCurrentPage() + k;
        if (k == 1 && (page > GetMaxPage() || !printout->HasPage(page))) break;
        DrawSheet(dc, layout.paper[k]);
        const wxBitmap& bitmap = PageBitmap(page, layout.printable[k].GetSize());
        if (!bitmap.IsOk()) continue;
        wxMemoryDC source;
        source.SelectObjectAsSource(bitmap);
        dc.Blit(layout.printable[k].GetPosition(), bitmap.GetSize(), &source, wxPoint(0, 0));
    }
    return true;
}

const wxBitmap& CLangPrintPreview::PageBitmap(int page, const wxSize& size) {
    for (const RenderedPage& rendered : m_rendered)
        if (rendered.page == page && rendered.bitmap.GetSize() == size) return rendered.bitmap;
    // A new size (the window changed) makes the kept pages useless.
    const bool resized = std::any_of(m_rendered.begin(), m_rendered.end(),
                                     [&](const RenderedPage& r) { return r.bitmap.GetSize() != size; });
    if (resized || m_rendered.size() >= kRenderedPagesKept) m_rendered.clear();
    RenderedPage rendered{page, wxBitmap(size)};
    wxPrintout* printout = GetPrintout();
    if (rendered.bitmap.IsOk() && printout) {
        wxMemoryDC dc(rendered.bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        printout->SetDC(&dc);
        printout->OnBeginPrinting();
        wxPrintDialogData& data = GetPrintDialogData();
        if (printout->OnBeginDocument(data.GetFromPage(), data.GetToPage())) {
            printout->OnPrintPage(page);
            printout->OnEndDocument();
        }
        printout->OnEndPrinting();
        printout->SetDC(nullptr);
    }
    m_rendered.push_back(std::move(rendered));
    return m_rendered.back().bitmap;
}

void CLangPrintPreview::AdjustScrollbars(wxPreviewCanvas* canvas) {
    if (m_nPages == 1 || !canvas) {
        wxPrintPreview::AdjustScrollbars(canvas);
        return;
    }
    canvas->SetScrollbars(0, 0, 0, 0);
}

bool CLangPrintPreview::SetCurrentPage(int page) {
    const bool done = wxPrintPreview::SetCurrentPage(page);
    // The framework sizes the scrolled area for one page whenever the page changes.
    if (m_nPages == 2) AdjustScrollbars(GetCanvas());
    return done;
}

void CLangPrintPreview::SetZoom(int percent) {
    wxPrintPreview::SetZoom(percent);
    if (m_nPages == 2) AdjustScrollbars(GetCanvas());
}

CLangPreviewView::CLangPreviewView(wxPrintPreviewBase* preview, long buttons, wxWindow* parent)
    : wxPreviewControlBar(preview, buttons, parent) {}

void CLangPreviewView::CreateButtons() {
    wxPreviewControlBar::CreateButtons();
    // The page-mode button goes before the stretch that keeps Close at the right end.
    auto* pages = new wxButton(this, ID_PREVIEW_NUMPAGE, PageModeCaption(1));
    if (wxSizer* sizer = GetSizer()) {
        const size_t count = sizer->GetItemCount();
        sizer->Insert(count >= 2 ? count - 2 : count, pages, wxSizerFlags().Border(wxLEFT | wxTOP | wxBOTTOM).Center());
        sizer->Fit(this);
    }
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnNumPageChange(); }, ID_PREVIEW_NUMPAGE);
    Bind(wxEVT_UPDATE_UI, &CLangPreviewView::OnUpdateNumPageChange, this, ID_PREVIEW_NUMPAGE);
    OnActivateView();
}

void CLangPreviewView::OnActivateView() {
    static const struct {
        int id;
        const char* caption;
    } kCaptions[] = {
        {wxID_PREVIEW_PRINT, "&Print..."},  {wxID_PREVIEW_NEXT, "&Next Page"},    {wxID_PREVIEW_PREVIOUS, "Pre&v Page"},
        {wxID_PREVIEW_ZOOM_IN, "Zoom &In"}, {wxID_PREVIEW_ZOOM_OUT, "Zoom &Out"}, {wxID_PREVIEW_CLOSE, "&Close"},
    };
    for (const auto& c : kCaptions) {
        wxWindow* button = FindWindow(c.id);
        if (!button) continue;
        // The bar draws most of its buttons as pictures: the caption becomes their tip.
        if (auto* text = wxDynamicCast(button, wxButton); text && !text->GetLabel().empty()) text->SetLabel(c.caption);
        wxString tip(c.caption);
        tip.Replace("&", "");
        button->SetToolTip(tip);
    }
}

CLangPrintPreview* CLangPreviewView::TwoPagePreview() const { return dynamic_cast<CLangPrintPreview*>(m_printPreview); }

void CLangPreviewView::OnUpdateNumPageChange(wxUpdateUIEvent& event) {
    const CLangPrintPreview* preview = TwoPagePreview();
    const int pages = preview ? preview->PagesShown() : 1;
    // Two pages need a second page to show; once shown, going back to one is always possible.
    event.Enable(preview && (pages > 1 || preview->GetMaxPage() > 1));
    event.SetText(PageModeCaption(pages));
}

void CLangPreviewView::OnNumPageChange() {
    CLangPrintPreview* preview = TwoPagePreview();
    if (!preview) return;
    preview->SetPagesShown(preview->PagesShown() == 1 ? 2 : 1);
    if (wxWindow* button = FindWindow(ID_PREVIEW_NUMPAGE)) button->UpdateWindowUI();
}

CLangPreviewFrame::CLangPreviewFrame(wxPrintPreviewBase* preview, wxWindow* parent, const wxString& title)
    : wxPreviewFrame(preview, parent, title) {}

void CLangPreviewFrame::CreateControlBar() {
    long buttons = wxPREVIEW_DEFAULT;
    if (m_printPreview->GetPrintoutForPrinting()) buttons |= wxPREVIEW_PRINT;
    m_pBar = new CLangPreviewView(m_printPreview, buttons, this);
    m_controlBar = m_pBar;
    m_controlBar->CreateButtons();
}
