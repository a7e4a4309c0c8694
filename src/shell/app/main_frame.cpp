// The main window: fills the screen, holds the form view, and ends the program when closed.
#include "shell/app/main_frame.h"

#include <wx/accel.h>
#include <wx/cshelp.h>
#include <wx/display.h>
#include <wx/event.h>

#include "platform/message_box.h"
#include "shell/menus/command_rows.h"
#include "shell/view/form_test.h"
#include "shell/menus/main_menu.h"
#include "shell/app/vantiro_doc.h"
#include "state/control_panel_option.h"

CMainFrame::CMainFrame(wxDocManager* manager, const wxString& title)
    : wxDocParentFrame(manager, nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(1024, 768)) {
    SetMenuBar(CreateMainMenuBar());
    // Ctrl+N has no menu item: it reaches the application's new-document command by accelerator only.
    // Ctrl+P prints without a menu item of its own.
    wxAcceleratorEntry entries[2];
    entries[0].Set(wxACCEL_CTRL, 'N', ID_FILE_NEW);
    entries[1].Set(wxACCEL_CTRL, 'P', ID_FILE_PRINT);
    SetAcceleratorTable(wxAcceleratorTable(2, entries));
    PlaceFullScreen();
    Maximize(true);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_MENU, &CMainFrame::OnExit, this, ID_APP_EXIT);
    Bind(wxEVT_MOVE, &CMainFrame::OnMoveFrame, this);
    for (int id : {ID_HELP_FINDER, ID_HELP, ID_CONTEXT_HELP, ID_DEFAULT_HELP})
        Bind(wxEVT_MENU, &CMainFrame::OnHelpCommand, this, id);
    Bind(
        wxEVT_MENU, [](wxCommandEvent&) {}, ID_EMPTY_COMMAND);
}

void CMainFrame::PlaceFullScreen() {
    const wxRect screen = wxDisplay(0u).GetGeometry();
    SetSize(0, 0, screen.width, screen.height);
}

void CMainFrame::DestroyWithView() {
    CFormTest* view = m_pView;
    if (view) view->OnDestroy();
    m_pView = nullptr;
    // The form's window goes before the view, so no late paint or size event reaches a deleted view.
    if (view && view->FormWindow()) view->FormWindow()->Destroy();
    if (wxDocManager* manager = GetDocumentManager()) manager->Clear(true);
    Destroy();
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    // Cancel, or a save that did not complete, keeps the window and the data.
    if (m_pView && m_pView->AskSaveBufferedDataOrCancel() == platform::IDCANCEL && event.CanVeto()) {
        event.Veto();
        return;
    }
    DestroyWithView();
}

void CMainFrame::OnExit(wxCommandEvent&) { Close(); }

void CMainFrame::OnMoveFrame(wxMoveEvent& event) {
    event.Skip();
    if (m_pView && m_pView->IsCtrlPanelShown()) m_pView->ShowCtrlPanel(m_pView->m_Buttons.showCtrlPanel != 0);
}

void CMainFrame::OnHelpCommand(wxCommandEvent& event) {
    if (event.GetId() == ID_CONTEXT_HELP) {
        // Waits for a click and asks the clicked window for its help.
        wxContextHelp contextHelp(this);
        return;
    }
    // Help asks the window with the focus; the finder and the default help ask the main window.
    wxWindow* window = this;
    if (event.GetId() == ID_HELP) {
        if (wxWindow* focus = wxWindow::FindFocus()) window = focus;
    }
    wxHelpEvent help(wxEVT_HELP, window->GetId(), wxDefaultPosition, wxHelpEvent::Origin_Keyboard);
    help.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(help);
}

bool CMainFrame::RunViewCommand(int id) { return m_pView && RunCommand(*m_pView, CommandOfMenuItem(id)); }

bool CMainFrame::UpdateViewCommand(wxUpdateUIEvent& event) {
    CVantiroDoc* doc = m_pView ? m_pView->GetDocument() : nullptr;
    if (!doc) return false;
    const DocumentCommandFlags flags{doc->m_OpenWithSettings != 0, doc->m_SaveWithSettings != 0};
    return UpdateCommandItem(event, CommandOfMenuItem(event.GetId()), flags);
}

bool CMainFrame::TryBefore(wxEvent& event) {
    if (event.GetEventType() == wxEVT_MENU && RunViewCommand(event.GetId())) return true;
    if (event.GetEventType() == wxEVT_UPDATE_UI && UpdateViewCommand(static_cast<wxUpdateUIEvent&>(event))) return true;
    return wxDocParentFrame::TryBefore(event);
}
