// The application object: start-up in its fixed order, and the single-document manager.
#pragma once

#include <memory>
#include <string>
#include <wx/app.h>
#include <wx/docview.h>

#include "platform/driver_library.h"

class CFormTest;
class CMainFrame;
class CVantiroDoc;
class wxFileConfig;

// One document and one view for the whole run: a new or opened document reuses both, and the view's
// set-up runs again, as single-document programs always did.
class CVantiroDocManager : public wxDocManager {
public:
    CVantiroDocManager() : wxDocManager(0, true) {}
    wxDocument* CreateDocument(const wxString& path, long flags) override;
    wxFileHistory* OnCreateFileHistory() override;
    wxString MakeNewDocumentName() override { return "Untitled"; }
    CVantiroDoc* Document() const;
    CFormTest* View() const;
};

class CVantiroApp : public wxApp {
public:
    CVantiroApp();
    ~CVantiroApp() override;
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    int OnExit() override;
    // The main loop's status, or the status a start-up step chose (a print run that printed nothing).
    int OnRun() override;
    int m_exitStatus = 0;

    CVantiroDocManager* DocManager() const { return m_docManager; }
    CMainFrame* MainFrame() const { return m_frame; }
    // Opens a file through the document path (dropped files).
    void OpenDroppedFile(const std::string& path);

private:
    friend class AppStartupHost;
    void ReleaseApplicationObjects();
    CVantiroDocManager* m_docManager = nullptr;
    CMainFrame* m_frame = nullptr;
    platform::DriverLibrary m_driverCheck;
    std::unique_ptr<wxFileConfig> m_profile;
};
