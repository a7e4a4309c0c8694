// The application object: start-up in its fixed order, and the single-document manager.
#include "shell/app/vantiro_app.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <wx/dnd.h>
#include <wx/fileconf.h>
#include <wx/filehistory.h>
#include <wx/utils.h>

#include "acquisition/usb_driver_library.h"
#include "platform/message_box.h"
#include "platform/text_encoding.h"
#include "platform/user_folders.h"
#include "platform/wx_services.h"
#include "shell/app/file_type_registration.h"
#include "shell/view/form_test.h"
#include "shell/app/main_frame.h"
#include "shell/menus/main_menu.h"
#include "shell/app/startup_sequence.h"
#include "shell/app/vantiro_doc.h"
#include "state/acquisition_state.h"
#include "shell/app/program.h"

wxDocument* CVantiroDocManager::CreateDocument(const wxString& path, long flags) {
    CVantiroDoc* document = Document();
    if (!document) {
        wxDocument* created = wxDocManager::CreateDocument(path, flags);
        if (CFormTest* view = created ? View() : nullptr) view->OnInitialUpdate();
        return created;
    }
    // The one document is reused; the view's set-up runs again.
    const bool ok = path.empty() || (flags & wxDOC_NEW) ? document->OnNewDocument() : document->OnOpenDocument(path);
    if (!ok) return nullptr;
    if (CFormTest* view = View()) view->OnInitialUpdate();
    return document;
}

wxFileHistory* CVantiroDocManager::OnCreateFileHistory() { return new wxFileHistory(4); }

CVantiroDoc* CVantiroDocManager::Document() const {
    return GetDocumentsVector().empty() ? nullptr : wxDynamicCast(GetDocumentsVector().front(), CVantiroDoc);
}

CFormTest* CVantiroDocManager::View() const {
    CVantiroDoc* document = Document();
    return document ? wxDynamicCast(document->GetFirstView(), CFormTest) : nullptr;
}

namespace {

class DroppedFiles : public wxFileDropTarget {
public:
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override {
        auto* app = dynamic_cast<CVantiroApp*>(wxTheApp);
        if (!app) return false;
        for (const wxString& file : files) app->OpenDroppedFile(platform::PathFromWx(file));
        return true;
    }
};

std::string RunningProgramPath() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("vantiro") : exe.string();
}

// The process's own arguments after the program name, byte for byte.
std::vector<std::string> RawArguments() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    size_t start = 0;
    while (start < all.size()) {
        const size_t end = all.find('\0', start);
        arguments.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (!arguments.empty()) arguments.erase(arguments.begin());
    return arguments;
}

}  // namespace

// Carries out the start-up steps on the real framework objects.
class AppStartupHost : public StartupHost {
public:
    explicit AppStartupHost(CVantiroApp& app) : m_app(app) {}

    std::string ProgramPath() override { return RunningProgramPath(); }
    void RegisterFileType(const std::string& extension, const std::string& programPath) override {
        ::RegisterFileType(extension, programPath);
    }
    void LoadProfileSettings(int /*recentFiles*/) override {
        const std::filesystem::path file = platform::ConfigFolder() / "profile";
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        m_app.m_profile = std::make_unique<wxFileConfig>("Vantiro", "", platform::PathToWx(file.string()), "",
                                                         wxCONFIG_USE_LOCAL_FILE);
        m_app.m_docManager = new CVantiroDocManager;
        m_app.m_docManager->FileHistoryLoad(*m_app.m_profile);
    }
    bool LoadDriverLibrary(const std::string& name) override { return m_app.m_driverCheck.Load(name); }
    void ShowMessage(const std::string& text, const std::string& caption) override {
        platform::MessageBox(text, caption, platform::MB_OK);
    }
    void CreateDocumentTemplate() override {
        new wxDocTemplate(m_app.m_docManager, "Vantiro version 6.0",
                          "*" + DataFileExtension(Program().acquisition.loggerVariant), "",
                          DataFileExtension(Program().acquisition.loggerVariant).substr(1), "CVantiroDoc", "CFormTest",
                          CLASSINFO(CVantiroDoc), CLASSINFO(CFormTest), wxTEMPLATE_VISIBLE);
    }
    bool ProcessShellCommand(ShellCommand) override {
        // Every command left after the start-up plan makes the new empty document with its window.
        m_app.m_frame = new CMainFrame(m_app.m_docManager, "Vantiro");
        m_app.SetTopWindow(m_app.m_frame);
        return m_app.m_docManager->CreateNewDocument() != nullptr;
    }
    void ShowMainWindow() override {
        m_app.m_frame->Show();
        m_app.m_frame->Update();
    }
    bool OpenStartupFile(const std::string& fileName) override {
        CFormTest* view = m_app.m_docManager->View();
        if (!view) return false;
        view->m_strStartupFile = fileName;
        return view->OpenStartupFile();
    }
    bool PrintToDefaultPrinter() override {
        CFormTest* view = m_app.m_docManager->View();
        return view && view->PrintToDefaultPrinter();
    }
    void SetExitStatus(int status) override { m_app.m_exitStatus = status; }
    void SayOnConsole(const std::string& line) override { std::fprintf(stderr, "%s\n", line.c_str()); }
    void Sleep(int milliseconds) override { wxMilliSleep(milliseconds); }
    void AcceptDroppedFiles() override { m_app.m_frame->SetDropTarget(new DroppedFiles); }

private:
    CVantiroApp& m_app;
};

CVantiroApp::CVantiroApp() = default;
CVantiroApp::~CVantiroApp() = default;

bool CVantiroApp::Initialize(int& argc, wxChar** argv) {
    // GTK opens OpenGL when it connects to the display and so maps a whole GL driver (with a software
    // renderer LLVM too, some 50 MB) into a program that never draws with GL. The programs it starts
    // keep the user's own setting.
    const bool chosen = wxGetenv("GDK_GL") != nullptr;
    if (!chosen) wxSetEnv("GDK_GL", "disable");
    const bool ok = wxApp::Initialize(argc, argv);
    if (!chosen) wxUnsetEnv("GDK_GL");
    return ok;
}

bool CVantiroApp::OnInit() {
    SetAppName("Vantiro");
    platform::InstallWxServices();
    if (platform::HomeFolder().empty()) {
        // Settings and the program folder must not land in a folder other users can make first.
        const std::string text =
            "Vantiro cannot start: HOME is not set and the password database names no home "
            "folder for this user.";
        std::fprintf(stderr, "%s\n", text.c_str());
        platform::MessageBox(text, "Vantiro", platform::MB_OK | platform::MB_ICONERROR);
        ReleaseApplicationObjects();
        return false;
    }
    // The per-user program folder takes the place of the install folder; the first start fills it.
    const platform::ProgramFolderSetup setup = platform::EnsureProgramFolder(Program().acquisition.loggerVariant);
    if (const std::string replaced = platform::ProgramFolderReplacedText(setup); !replaced.empty()) {
        std::fprintf(stderr, "%s\n", replaced.c_str());
        platform::MessageBox(platform::PathForMessage(replaced), "Vantiro",
                             platform::MB_OK | platform::MB_ICONINFORMATION);
    }
    if (const std::string problem = platform::ProgramFolderProblemText(setup); !problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        platform::MessageBox(platform::PathForMessage(problem), "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
    }

    AppStartupHost host(*this);
    RunInitApplication(host, Program().acquisition.loggerVariant);
    // wx drops an argument that is not UTF-8; file names keep the bytes the system gave.
    std::vector<std::string> kept;
    for (int i = 1; i < argc; ++i) kept.push_back(platform::PathFromWx(argv[i]));
    const std::vector<std::string> args = ArgumentBytes(RawArguments(), kept);
    const bool run = RunInitInstance(host, Program().acquisition.loggerVariant,
                                     UsbDriverLibraryName(Program().acquisition.loggerVariant), args);
    if (run) return true;
    if (m_frame) {
        // A print run (or a failed framework command) ends once the window has gone; the view's
        // destroy handler still runs.
        m_frame->DestroyWithView();
        m_frame = nullptr;
        return true;
    }
    if (m_exitStatus != 0) {
        // A run refused before any window (a print run without a file) ends with its own status, which
        // only the main loop's end can hand back.
        CallAfter([this] { ExitMainLoop(); });
        return true;
    }
    ReleaseApplicationObjects();
    return false;
}

void CVantiroApp::ReleaseApplicationObjects() {
    platform::ShutDownWxServices();
    if (m_docManager && m_profile) {
        m_docManager->FileHistorySave(*m_profile);
        m_profile->Flush();
    }
    delete m_docManager;
    m_docManager = nullptr;
    m_profile.reset();
    m_driverCheck.Unload();
}

int CVantiroApp::OnRun() {
    const int status = wxApp::OnRun();
    return m_exitStatus != 0 ? m_exitStatus : status;
}

int CVantiroApp::OnExit() {
    ReleaseApplicationObjects();
    return wxApp::OnExit();
}

void CVantiroApp::OpenDroppedFile(const std::string& path) {
    if (m_docManager) m_docManager->CreateDocument(platform::PathToWx(path), wxDOC_SILENT);
}
