// The print preview's bar with the program's own button captions.
#pragma once

#include <string>
#include <wx/print.h>

// The caption of the one/two-page button: "&Two Page" while one page is shown, else "&One Page".
std::string PageModeCaption(int pagesShown);

class CLangPreviewView : public wxPreviewControlBar {
public:
    CLangPreviewView(wxPrintPreviewBase* preview, long buttons, wxWindow* parent);
    void CreateButtons() override;
    // Gives the bar's buttons their captions (as labels where a button shows text, else as tips).
    void OnActivateView();
};

// A preview frame whose bar is CLangPreviewView.
class CLangPreviewFrame : public wxPreviewFrame {
public:
    CLangPreviewFrame(wxPrintPreviewBase* preview, wxWindow* parent, const wxString& title);
    CLangPreviewView* Bar() const { return m_pBar; }

protected:
    void CreateControlBar() override;

private:
    CLangPreviewView* m_pBar = nullptr;
};
