// The main window: fills the screen, holds the form view, and ends the program when closed.
#pragma once

#include <wx/docview.h>

class CFormTest;

class CMainFrame : public wxDocParentFrame {
public:
    CMainFrame(wxDocManager* manager, const wxString& title);
    void SetView(CFormTest* view) { m_pView = view; }
    CFormTest* View() const { return m_pView; }
    // Runs the view's destroy handler and destroys the window, without any question.
    void DestroyWithView();

private:
    void OnClose(wxCloseEvent& event);
    void OnExit(wxCommandEvent& event);
    CFormTest* m_pView = nullptr;
};
