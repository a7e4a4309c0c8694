// The main window: fills the screen, holds the form view, and ends the program when closed.
#include "shell/main_frame.h"

#include <wx/accel.h>
#include <wx/display.h>
#include <wx/event.h>

#include "shell/form_test.h"
#include "shell/main_menu.h"

CMainFrame::CMainFrame(wxDocManager* manager, const wxString& title)
    : wxDocParentFrame(manager, nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(1024, 768)) {
    SetMenuBar(CreateMainMenuBar());
    // Ctrl+N has no menu item: it reaches the application's new-document command by accelerator only.
    wxAcceleratorEntry entries[1];
    entries[0].Set(wxACCEL_CTRL, 'N', ID_FILE_NEW);
    SetAcceleratorTable(wxAcceleratorTable(1, entries));
    const wxRect screen = wxDisplay(0u).GetClientArea();
    SetSize(screen);
    Maximize(true);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_MENU, &CMainFrame::OnExit, this, ID_APP_EXIT);
}

void CMainFrame::DestroyWithView() {
    if (m_pView) m_pView->OnDestroy();
    if (wxDocManager* manager = GetDocumentManager()) manager->Clear(true);
    m_pView = nullptr;
    Destroy();
}

void CMainFrame::OnClose(wxCloseEvent&) { DestroyWithView(); }

void CMainFrame::OnExit(wxCommandEvent&) { Close(); }
