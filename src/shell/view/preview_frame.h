// The print preview: its bar with the program's button captions and the one/two-page button, and a
// preview that shows one page or two side by side.
#pragma once

#include <string>
#include <vector>
#include <wx/bitmap.h>
#include <wx/print.h>

class wxUpdateUIEvent;

// The caption of the one/two-page button: "&Two Page" while one page is shown, else "&One Page".
std::string PageModeCaption(int pagesShown);

// The one/two-page button of the bar (58113 on the old system; window ids stay below 32768).
inline constexpr int ID_PREVIEW_NUMPAGE = wxID_PREVIEW_ZOOM_OUT + 1;

// A print preview that shows the current page alone, or the current page and the next side by
// side, both scaled to fit the window.
class CLangPrintPreview : public wxPrintPreview {
public:
    using wxPrintPreview::wxPrintPreview;

    int PagesShown() const { return m_nPages; }
    // 1 or 2; repaints the preview.
    void SetPagesShown(int pages);

    bool PaintPage(wxPreviewCanvas* canvas, wxDC& dc) override;
    void AdjustScrollbars(wxPreviewCanvas* canvas) override;
    bool SetCurrentPage(int page) override;
    void SetZoom(int percent) override;

private:
    struct RenderedPage {
        int page = 0;
        wxBitmap bitmap;
    };
    // The page drawn by the printout into a bitmap of the given size, kept for later paints.
    const wxBitmap& PageBitmap(int page, const wxSize& size);

    int m_nPages = 1;
    std::vector<RenderedPage> m_rendered;
};

class CLangPreviewView : public wxPreviewControlBar {
public:
    CLangPreviewView(wxPrintPreviewBase* preview, long buttons, wxWindow* parent);
    void CreateButtons() override;
    // Gives the bar's buttons their captions (as labels where a button shows text, else as tips).
    void OnActivateView();
    // The one/two-page button: enabled when another page can be shown, captioned for the other mode.
    void OnUpdateNumPageChange(wxUpdateUIEvent& event);
    // Switches the preview between one and two pages.
    void OnNumPageChange();

private:
    CLangPrintPreview* TwoPagePreview() const;
};

// A preview frame whose bar is CLangPreviewView. A CLangPrintPreview can also show two pages.
class CLangPreviewFrame : public wxPreviewFrame {
public:
    CLangPreviewFrame(wxPrintPreviewBase* preview, wxWindow* parent, const wxString& title);
    CLangPreviewView* Bar() const { return m_pBar; }

protected:
    void CreateControlBar() override;

private:
    CLangPreviewView* m_pBar = nullptr;
};
