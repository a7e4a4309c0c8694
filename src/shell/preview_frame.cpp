// The print preview's bar with the program's own button captions.
#include "shell/preview_frame.h"

#include <wx/button.h>
#include <wx/window.h>

// The caption names what a click will do, not what is shown now; a count other than 1 gives "&One
// Page".
std::string PageModeCaption(int pagesShown) { return pagesShown == 1 ? "&Two Page" : "&One Page"; }

CLangPreviewView::CLangPreviewView(wxPrintPreviewBase* preview, long buttons, wxWindow* parent)
    : wxPreviewControlBar(preview, buttons, parent) {}

// The base class has to make the buttons first, because OnActivateView looks them up by id and
// skips those it does not find.
void CLangPreviewView::CreateButtons() {
    wxPreviewControlBar::CreateButtons();
    OnActivateView();
}

void CLangPreviewView::OnActivateView() {
    static const struct {
        int id;
        const char* caption;
    } kCaptions[] = {
        {wxID_PREVIEW_PRINT, "&Print..."},     {wxID_PREVIEW_NEXT, "&Next Page"},
        {wxID_PREVIEW_PREVIOUS, "Pre&v Page"}, {wxID_PREVIEW_ZOOM_IN, "Zoom &In"},
        {wxID_PREVIEW_ZOOM_OUT, "Zoom &Out"},  {wxID_PREVIEW_CLOSE, "&Close"},
    };
    for (const auto& c : kCaptions) {
        wxWindow* button = FindWindow(c.id);
        // Which buttons exist depends on the flags given to the bar; without wxPREVIEW_PRINT, for
        // example, there is no print button to caption.
        if (!button) continue;
        // The bar draws most of its buttons as pictures: the caption becomes their tip.
        if (auto* text = wxDynamicCast(button, wxButton); text && !text->GetLabel().empty()) text->SetLabel(c.caption);
        wxString tip(c.caption);
        // A tip has no keyboard mnemonic, so the mark is taken out: "Pre&v Page" becomes "Prev
        // Page".
        tip.Replace("&", "");
        button->SetToolTip(tip);
    }
}

CLangPreviewFrame::CLangPreviewFrame(wxPrintPreviewBase* preview, wxWindow* parent, const wxString& title)
    : wxPreviewFrame(preview, parent, title) {}

void CLangPreviewFrame::CreateControlBar() {
    long buttons = wxPREVIEW_DEFAULT;
    // The print button is offered only when the preview was given a second printout meant for the
    // printer.
    if (m_printPreview->GetPrintoutForPrinting()) buttons |= wxPREVIEW_PRINT;
    // Both pointers name the same bar: m_controlBar serves the base class, m_pBar gives Bar() the
    // derived type. The frame is the bar's parent window and destroys it, so neither pointer may
    // be deleted here.
    m_pBar = new CLangPreviewView(m_printPreview, buttons, this);
    m_controlBar = m_pBar;
    m_controlBar->CreateButtons();
}
