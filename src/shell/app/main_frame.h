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
    // Places the window at 0,0 with the screen's full size.
    void PlaceFullScreen();

protected:
    // The view's file and help commands come before the document manager's own.
    bool TryBefore(wxEvent& event) override;

private:
    void OnClose(wxCloseEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnMoveFrame(wxMoveEvent& event);
    // The framework's help commands, through wx's help events and its context-help mode.
    void OnHelpCommand(wxCommandEvent& event);
    bool RunViewCommand(int id);
    bool UpdateViewCommand(wxUpdateUIEvent& event);
    CFormTest* m_pView = nullptr;
};
