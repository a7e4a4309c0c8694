// The file commands on real windows: Save As and Open through their dialogs, the replace and close
// questions, the silent saves and the settings loaders.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/docview.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "platform/user_folders.h"
#include "platform/wx_services.h"
#include "sensors/install_folder.h"
#include "shell/dialogs/about_dialog.h"
#include "shell/view/data_viewer.h"
#include "shell/view/form_controls.h"
#include "shell/app/modeless_windows.h"
#include "shell/dialogs/photogate_dialogs.h"
#include "shell/view/form_test.h"
#include "shell/app/main_frame.h"
#include "shell/menus/main_menu.h"
#include "shell/app/startup_sequence.h"
#include "shell/app/vantiro_app.h"
#include "shell/app/vantiro_doc.h"
#include "state/data_file_format.h"
#include "state/format_codes.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/gain_tuning_state.h"
#include "state/painter_state.h"
#include "support/message_box_recorder.h"
#include "support/recorded_document.h"
#include "support/resident_memory.h"
#include "support/temp_folder.h"
#include "support/view_fixture.h"
#include "shell/app/program.h"

namespace {

namespace fs = std::filesystem;

// VANTIRO_TESTS_DIR is a macro set by the build, so the recordings in this folder are found
// whatever the current folder is. That matters here because several tests change the current
// folder.
const fs::path kFixtures = fs::path(VANTIRO_TESTS_DIR) / "state" / "fixtures";

// A logger record as a remote-log replay saves it: rate 10, 30 s, 300 samples, the import flag set.
void WriteReplayFile(const fs::path& path) {
    // The numbers have to agree with one another: rate 10 times 30 s gives the 300 samples stored
    // in both counts and in each channel.
    DocumentData d;
    d.m_FormatCode = kFormatReplay;
    d.m_FormatParameter = 10;
    d.SetInputType(30);
    d.m_Duration = 30;
    d.m_DisplaySampleCount = 300;
    d.m_SampleCount = 300;
    d.m_LoggerState = {10, 0, 1, 1};
    d.m_ChannelSensor = {305, 0, 0, 0, 0, 0};
    for (auto& channel : d.m_ChannelData) channel.assign(300, 0);
    // The ramp climbs by 100 per sample from -15000 to 14900, which fits 16 bits. Each sample has
    // its own value, so a shifted or shortened channel shows up in a comparison.
    for (size_t i = 0; i < 300; ++i) d.m_ChannelData[0][i] = static_cast<int16_t>(100 * static_cast<int>(i) - 15000);
    std::string message;
    // ASSERT_TRUE leaves the function with a plain return on failure, which is why this helper has
    // to return void.
    ASSERT_TRUE(SaveDocumentFile(d, path, &message)) << message;
}

// Runs the event loop for a while, so that timers come due.
void RunEventsFor(int milliseconds) {
    // The loop is bounded by the clock and not by an event count. Yield(true) returns quietly if a
    // yield is already under way, and the 10 ms sleep keeps the wait from spinning while no timer
    // is due.
    const wxStopWatch watch;
    while (watch.Time() < milliseconds) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

// Shared ground for the tests. They set fields of the shared Program() state, run a command on
// m_view or m_frame, and then read back the state, the files in m_folder and the message boxes
// kept by m_boxes. File dialogs are answered by wxTEST_DIALOG, which also fails the test if the
// expected dialog does not appear. A test that closes the frame must set m_frame to null
// afterwards.
class FileCommandsTest : public testing_support::ViewFixture {
protected:
    void SetUp() override {
        // Message boxes get the answer Yes unless a test puts its own recorder in place, so a
        // replace question lets the save go on.
        SetUpView(platform::IDYES);
        // Soundcard input: no logger link in these tests unless a test asks for it.
        Program().acquisition.usbInput = 0;
        Program().acquisition.inputType = InputType::SoundSensor;
    }
    std::string PathOf(const std::string& name) const { return (m_folder.Path() / name).string(); }
    void Open(const std::string& path) {
        wxTEST_DIALOG(m_view->OnFileOpen(), wxExpectModal<wxFileDialog>(platform::ToWx(path)));
    }
    // Sends the command as a menu event through the frame, so the frame's own routing from id to
    // handler is tested too. Calling the view's method directly would skip that.
    void RunCommand(int id) {
        wxCommandEvent event(wxEVT_MENU, MenuItemId(id));
        m_frame->ProcessWindowEvent(event);
    }
    void SaveAs(const std::string& path) {
        wxTEST_DIALOG(m_view->OnFileSaveAs(), wxExpectModal<wxFileDialog>(platform::PathToWx(path)));
    }

    // gtest builds a new fixture object for each test, so files from one test are not there to
    // cause a replace question in the next.
    testing_support::TempFolder m_folder;
};

// A round trip through both dialogs. The values are changed between saving and opening, so the
// ones found at the end must have come from the file.
TEST_F(FileCommandsTest, SaveAsThenOpenBringsTheSettingsBack) {
    Program().display.displayMode = ToDisplayMode(14);
    Program().acquisition.generatorFrequency[0] = 523;
    Program().files.printTexts[0] = "Tuning fork";
    Program().acquisition.unsavedData = 1;
    const std::string path = PathOf("fork");  // typed without an extension
    SaveAs(path);
    // The path was given as "fork", so finding "fork.vq6" shows that Save As added the extension.
    ASSERT_TRUE(fs::exists(path + ".vq6"));
    EXPECT_EQ(Program().acquisition.unsavedData, 0);
    // The remembered folder ends with a slash. The same form is expected of lastOpenFolder after
    // the open.
    EXPECT_EQ(m_view->m_FileDialogs.lastSaveFolder, m_folder.Path().string() + "/");

    Program().display.displayMode = DisplayMode::Channel1;
    Program().acquisition.generatorFrequency[0] = 100;
    Program().files.printTexts[0].clear();
    wxTEST_DIALOG(m_view->OnFileOpen(), wxExpectModal<wxFileDialog>(platform::ToWx(path + ".vq6")));
    EXPECT_EQ(Program().display.displayMode, 14);
    EXPECT_EQ(Program().acquisition.generatorFrequency[0], 523);
    // The text goes into the file from files.printTexts[0] and is checked here in
    // painters.scopeTitle, where the open puts it.
    EXPECT_EQ(Program().painters.scopeTitle, "Tuning fork");
    EXPECT_EQ(m_view->m_FileDialogs.lastOpenFolder, m_folder.Path().string() + "/");
    // Neither command had anything to ask: the target did not exist before the save, and the open
    // found no unsaved data because the save had cleared the flag.
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

// A file name keeps the bytes the system gave on every way in and out: Save As, the command line
// (relative to the caller's folder, which start-up leaves before the file is opened), File > Open and a
// drop or the recent files. Names outside Windows-1252 must not collapse into one another.
TEST_F(FileCommandsTest, FileNamesKeepTheirBytesOnEveryRoute) {
    struct Case {
        std::string folder, name;
        bool utf8;  // the desktop's choosers carry only UTF-8 names
    };
    // The two names ending in "mega2" differ in one letter, and both would become "?mega2.vq6" in
    // Windows-1252. The name with a leading dash must be taken as a file and not as an option. The
    // last name holds a lone 0xE9 byte, which is not valid UTF-8, so it skips the dialogs.
    const Case cases[] = {
        {"\xc3\x84rzte", "caf\xc3\xa9.vq6", true}, {"lessons", "r\xc3\xa9sum\xc3\xa9.vq6", true},
        {"lessons", "\xce\xa9mega2.vq6", true},    {"lessons", "\xce\xa8mega2.vq6", true},
        {"my lessons", "pendulum one.vq6", true},  {"lessons", "-pendulum.vq6", true},
        {"latin", "caf\xe9.vq6", false},
    };
    // The current folder belongs to the whole process and changes twice in each round, so it is
    // kept here and put back after the loop.
    const fs::path caller = fs::current_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(m_folder.Path() / c.folder);
        const fs::path file = m_folder.Path() / c.folder / c.name;
        Program().display.displayMode = ToDisplayMode(14);
        if (c.utf8) {
            SaveAs(file.string());
        } else {
            ASSERT_TRUE(m_view->SaveDocumentToPath(file.string()));
        }
        ASSERT_TRUE(fs::is_regular_file(file));

        // The name is parsed while its own folder is the current one, as when a user types a bare
        // file name there. The parser has to return the full path at this point, because the
        // folder is left before the file is opened.
        fs::current_path(m_folder.Path() / c.folder);
        const CommandLineInfo info = ParseCommandLine({c.name});
        EXPECT_EQ(info.fileName, file.string());
        // From here a relative name would be looked up in the install folder, so the open below
        // works only with the full path.
        ChangeToInstallFolder(Program());
        // The mode is moved away from 14 before each route. Otherwise the value left by the save
        // or by the previous route would pass the check without any file being read.
        Program().display.displayMode = DisplayMode::Channel1;
        m_view->m_strStartupFile = info.fileName;
        EXPECT_TRUE(m_view->OpenStartupFile());
        EXPECT_EQ(Program().display.displayMode, 14);
        // The title shows the bare name without its folder, converted by the same function as the
        // paths, so the 0xE9 name is compared in the same form on both sides.
        EXPECT_EQ(m_frame->GetTitle(), platform::PathToWx(c.name) + " - Vantiro version 6.0");
        if (!c.utf8) continue;

        Program().display.displayMode = DisplayMode::Channel1;
        wxTEST_DIALOG(m_view->OnFileOpen(), wxExpectModal<wxFileDialog>(platform::PathToWx(file.string())));
        EXPECT_EQ(Program().display.displayMode, 14);
        Program().display.displayMode = DisplayMode::Channel1;
        EXPECT_NE(m_manager->CreateDocument(platform::PathToWx(file.string()), wxDOC_SILENT), nullptr);
        EXPECT_EQ(Program().display.displayMode, 14);
    }
    fs::current_path(caller);
    // This file would exist if the Greek letter had been replaced by a question mark on the way to
    // the disk.
    EXPECT_FALSE(fs::exists(m_folder.Path() / "lessons" / "?mega2.vq6"));
    // gtest evaluates the streamed text only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(m_boxes->Boxes().empty()) << m_boxes->Boxes().front().text;
}

// The scope title is a stored text in the data files' code page; as a proposed file name it is UTF-8.
TEST_F(FileCommandsTest, SaveAsProposesTheScopeTitleAsAUtf8Name) {
    Program().painters.scopeTitle = "r\xe9sum\xe9";
    wxString proposed;
    // An expectation that looks at the dialog instead of filling it in. OnInvoked runs in place of
    // the modal loop and is const, so the name it sees leaves through a reference to the test's
    // variable.
    class Proposed : public wxExpectModalBase<wxFileDialog> {
    public:
        explicit Proposed(wxString& seen) : m_seen(seen) {}

    protected:
        int OnInvoked(wxFileDialog* dialog) const override {
            m_seen = dialog->GetFilename();
            // Cancel ends the command without writing a file, as the proposal is the one thing
            // under test.
            return wxID_CANCEL;
        }

    private:
        wxString& m_seen;
    };
    wxTEST_DIALOG(m_view->OnFileSaveAs(), Proposed(proposed));
    EXPECT_EQ(proposed, wxString(L"r\u00e9sum\u00e9"));
}

// Open and Save As start in the program folder's Data sub-folder, which start-up makes.
TEST_F(FileCommandsTest, OpenAndSaveAsStartInTheProgramFoldersDataFolder) {
    const fs::path data = fs::path(InstallFolderPath(Program())) / "Data";
    ASSERT_TRUE(fs::is_directory(data));
    wxString folder;
    // The same device as for the proposed name, here reading the folder the dialog starts in. The
    // reference must outlive the dialog call, so the string is declared in the test itself.
    class StartFolder : public wxExpectModalBase<wxFileDialog> {
    public:
        explicit StartFolder(wxString& seen) : m_seen(seen) {}

    protected:
        int OnInvoked(wxFileDialog* dialog) const override {
            m_seen = dialog->GetDirectory();
            return wxID_CANCEL;
        }

    private:
        wxString& m_seen;
    };
    wxTEST_DIALOG(m_view->OnFileOpen(), StartFolder(folder));
    EXPECT_EQ(platform::PathFromWx(folder), data.string());
}

// The old file is far larger than a data file from this test. If the save wrote over its start
// without shortening it, the size would stay at 20,000,000 and a long run of x would remain at the
// end.
TEST_F(FileCommandsTest, ReplacingALargerFileLeavesNoOldBytes) {
    const std::string path = PathOf("old.vq6");
    { std::ofstream(path) << std::string(20'000'000, 'x'); }
    SaveAs(path);
    // One box in all: the replace question, answered Yes by the fixture. The count is asserted
    // first because the next lines index into the list.
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text, "Do you want to replace the existing " + path + "?");
    EXPECT_EQ(m_boxes->Boxes()[0].caption, "Vantiro");
    EXPECT_LT(fs::file_size(path), 20'000'000u);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Eight x in a row are searched for and not a single one, since one such byte may well occur
    // in a sound data file.
    EXPECT_EQ(bytes.find("xxxxxxxx"), std::string::npos);
}

// "plain" is an ordinary file, so a path that uses it as a folder cannot be created. This fails
// for any user, whereas a write-protected folder would not stop an administrator.
TEST_F(FileCommandsTest, SaveThatCannotWriteKeepsTheDataUnsaved) {
    { std::ofstream(PathOf("plain")) << "a file"; }
    Program().acquisition.unsavedData = 1;
    SaveAs(PathOf("plain") + "/inside.vq6");
    EXPECT_EQ(Program().acquisition.unsavedData, 1);
    ASSERT_FALSE(m_boxes->Boxes().empty());
    // The last box is checked and the exact count is left open, so a further message before it
    // does not break the test.
    EXPECT_NE(m_boxes->Boxes().back().text.find("could not be saved"), std::string::npos);
}

// With no unsaved data the result is No and nothing is asked. No drops the data and clears the
// flag, and Cancel keeps it. Yes depends on the Save As dialog that follows: a saved file gives
// Yes and clears the flag, while a cancelled dialog turns the whole answer into Cancel and keeps
// the data.
TEST_F(FileCommandsTest, SaveQuestionTruthTable) {
    struct Case {
        int unsaved;
        int answer;
        bool dialogSaves;  // the Save As dialog is answered with a path (else cancelled)
        int result;
        int unsavedAfter;
        size_t boxes;
    } cases[] = {
        {0, platform::IDYES, false, platform::IDNO, 0, 0},        {1, platform::IDNO, false, platform::IDNO, 0, 1},
        {1, platform::IDCANCEL, false, platform::IDCANCEL, 1, 1}, {1, platform::IDYES, false, platform::IDCANCEL, 1, 1},
        {1, platform::IDYES, true, platform::IDYES, 0, 1},
    };
    for (const Case& c : cases) {
        // A fresh recorder for each row gives the row's answer and starts with an empty list, so
        // the expected count is per row.
        testing_support::MessageBoxRecorder boxes(c.answer);
        Program().acquisition.unsavedData = c.unsaved;
        int result = 0;
        // The Save As dialog comes up only after a Yes to a question that was really asked. The
        // other rows run without wxTEST_DIALOG, which would fail them for a dialog that never
        // appears.
        if (c.answer == platform::IDYES && c.unsaved) {
            if (c.dialogSaves) {
                wxTEST_DIALOG(result = m_view->AskSaveBufferedDataOrCancel(),
                              wxExpectModal<wxFileDialog>(platform::ToWx(PathOf("answer.vq6"))));
            } else {
                wxTEST_DIALOG(result = m_view->AskSaveBufferedDataOrCancel(),
                              wxExpectDismissableModal<wxFileDialog>(wxID_CANCEL));
            }
        } else {
            result = m_view->AskSaveBufferedDataOrCancel();
        }
        EXPECT_EQ(result, c.result) << c.unsaved << " " << c.answer;
        EXPECT_EQ(Program().acquisition.unsavedData, c.unsavedAfter) << c.unsaved << " " << c.answer;
        ASSERT_EQ(boxes.Boxes().size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(boxes.Boxes()[0].text,
                      "Some data are detected in the buffer! Do you want to save the data first?");
            EXPECT_EQ(boxes.Boxes()[0].caption, "Save Data");
        }
    }
}

// The question is asked on closing, and Cancel must veto the close before anything is taken down.
// The second half closes the same window with No, which shows that the refused attempt left it in
// working order.
TEST_F(FileCommandsTest, ClosingWithUnsavedDataAndCancelKeepsTheWindow) {
    testing_support::MessageBoxRecorder boxes(platform::IDCANCEL);
    Program().acquisition.unsavedData = 1;
    EXPECT_FALSE(m_frame->Close());
    // Runs what the refused close might have queued, so that a delayed destruction would be seen
    // by the checks below.
    wxTheApp->ProcessPendingEvents();
    EXPECT_FALSE(m_frame->IsBeingDeleted());
    EXPECT_EQ(Program().acquisition.unsavedData, 1);
    EXPECT_FALSE(m_view->Destroyed());
    boxes.SetAnswer(platform::IDNO);
    // wxWidgets deletes a closed frame later, from the event loop. That is why m_frame can still
    // be asked for its view on the next line.
    EXPECT_TRUE(m_frame->Close());
    EXPECT_EQ(m_frame->View(), nullptr);  // the view is gone and the window goes
    EXPECT_EQ(Program().acquisition.unsavedData, 0);
    // The frame will be deleted when events next run, so the pointer is dropped before later code
    // can use it.
    m_frame = nullptr;
}

// SaveDocumentToPath shows no dialog, so its result and one box naming the file are how a failure
// is reported. The good save afterwards shows that the failure leaves nothing behind that blocks
// the next one.
TEST_F(FileCommandsTest, SilentSaveThatCannotWriteSaysSo) {
    { std::ofstream(PathOf("plain")) << "a file"; }
    EXPECT_FALSE(m_view->SaveDocumentToPath(PathOf("plain") + "/zt_autosave.vq6"));
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_NE(m_boxes->Boxes()[0].text.find("zt_autosave.vq6"), std::string::npos);
    EXPECT_TRUE(m_view->SaveDocumentToPath(PathOf("ok.vq6")));
    EXPECT_TRUE(fs::exists(PathOf("ok.vq6")));
}

TEST_F(FileCommandsTest, KyrsetIsWrittenOnlyBeforeTheFirstOpenInUsbInput) {
    ASSERT_TRUE(m_view->SaveDocumentToPath(PathOf("a.vq6")));
    // kyrset.vq6 is written to the current folder, so that is set to the temporary folder, where
    // the test can look for it and remove it.
    fs::current_path(m_folder.Path());
    Program().acquisition.usbInput = 1;
    Program().document.kyrsetSaved = 0;
    EXPECT_TRUE(m_view->OpenDataFile(PathOf("a.vq6")));
    EXPECT_TRUE(fs::exists(m_folder.Path() / "kyrset.vq6"));
    fs::remove(m_folder.Path() / "kyrset.vq6");
    // The input is set to USB again because the first open may have changed it. The file's absence
    // then shows that the first open was remembered, and not merely that the input was different.
    Program().acquisition.usbInput = 1;
    m_view->OpenDataFile(PathOf("a.vq6"));
    EXPECT_FALSE(fs::exists(m_folder.Path() / "kyrset.vq6"));
}

// A path that does not exist and a file of three bytes are both refused, but with different texts:
// the first has a fixed text and the path in its caption, the second names the file in its text.
TEST_F(FileCommandsTest, MissingAndDamagedFilesGetTheirOwnMessages) {
    EXPECT_FALSE(m_view->OpenDataFile(PathOf("none.vq6")));
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text, "File not found!");
    EXPECT_EQ(m_boxes->Boxes()[0].caption, "File Not Found - " + PathOf("none.vq6"));

    { std::ofstream(PathOf("short.vq6")) << "abc"; }
    Program().display.displayMode = DisplayMode::Channel1;
    EXPECT_FALSE(m_view->OpenDataFile(PathOf("short.vq6")));
    ASSERT_EQ(m_boxes->Boxes().size(), 2u);
    EXPECT_NE(m_boxes->Boxes()[1].text.find("short.vq6"), std::string::npos);
    EXPECT_NE(m_boxes->Boxes()[1].text, "File not found!");
    // The mode set just before the damaged open is still there, so the refusal came before any
    // settings were applied.
    EXPECT_EQ(Program().display.displayMode, DisplayMode::Channel1);
}

TEST_F(FileCommandsTest, SettingsLoadersSayWhenTheFileIsMissing) {
    Program().painters.scopeTitle = "before";
    // Marks an import as running. The loader then returns false without a message, which the
    // single box counted further down confirms: it belongs to the missing file.
    Program().acquisition.importRuns = 1;
    EXPECT_FALSE(m_view->LoadQuickSettingsFile("zt_da_00.vq6"));
    EXPECT_EQ(Program().painters.scopeTitle, "before");  // nothing at all during an import
    Program().acquisition.importRuns = 0;
    EXPECT_FALSE(m_view->LoadQuickSettingsFile("no_such_setup.vq6"));
    EXPECT_EQ(Program().painters.scopeTitle, "before");  // a file that is not there changes nothing
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_NE(m_boxes->Boxes()[0].text.find("no_such_setup.vq6"), std::string::npos);

    // The analysis backup comes back from the user's data folder, where analysis mode writes it.
    Program().display.displayMode = ToDisplayMode(14);
    ASSERT_TRUE(m_view->SaveDocumentToPath(Program().acquisition.dataFolder + "/zt_da_00.vq6"));
    Program().display.displayMode = ToDisplayMode(9);
    // A second backup with mode 9 is laid in the install folder as a decoy. Ending up with mode 14
    // proves that the copy in the data folder was read.
    ASSERT_TRUE(m_view->SaveDocumentToPath(InstallFolderPath(Program()) + "zt_da_00.vq6"));
    Program().display.displayMode = DisplayMode::Channel1;
    m_view->ReloadAnalysisBackup();
    EXPECT_EQ(Program().display.displayMode, 14);
}

TEST_F(FileCommandsTest, FrameFillsTheScreenAndRoutesTheHelpCommands) {
    // Starts from a small window, so that the screen size checked below must be the work of
    // PlaceFullScreen.
    m_frame->SetSize(10, 10, 300, 200);
    m_frame->PlaceFullScreen();
    const wxRect screen = wxDisplay(0u).GetGeometry();
    EXPECT_EQ(m_frame->GetSize(), screen.GetSize());
    // The first element names std::pair and thereby fixes the type of the list, so the others can
    // be plain braces.
    for (auto [id, topic] : {std::pair{ID_ASSIST_NO_SOUND, 1},
                             {ID_ASSIST_CLIPPED_WAVEFORM, 6},
                             {ID_ASSIST_BOX_NOISY, 8},
                             {ID_ASSIST_BOX_NO_USB, 9}}) {
        wxCommandEvent event(wxEVT_MENU, MenuItemId(id));
        m_frame->ProcessWindowEvent(event);
        EXPECT_EQ(m_view->m_Windows.assistantTopic, topic);
    }
    wxCommandEvent toggle(wxEVT_MENU, MenuItemId(ID_SAVE_WITH_SETTINGS));
    m_frame->ProcessWindowEvent(toggle);
    // One toggle has to leave 0, so the setting is on in a new document.
    EXPECT_EQ(m_view->GetDocument()->m_SaveWithSettings, 0);
}

// A dropped file reaches the program through the document manager's CreateDocument. wxDOC_SILENT
// with a path opens that path without a file chooser.
TEST_F(FileCommandsTest, DroppedFileOpensThroughTheDocument) {
    Program().display.displayMode = ToDisplayMode(14);
    ASSERT_TRUE(m_view->SaveDocumentToPath(PathOf("dropped.vq6")));
    Program().display.displayMode = DisplayMode::Channel1;
    ASSERT_NE(m_manager->CreateDocument(platform::ToWx(PathOf("dropped.vq6")), wxDOC_SILENT), nullptr);
    EXPECT_EQ(Program().display.displayMode, 14);
    EXPECT_EQ(m_manager->View(), m_view);  // the one view is kept
}

// The window's title names the opened file, however it was opened; a refused file leaves it as it was.
TEST_F(FileCommandsTest, TheWindowTitleNamesTheOpenedFile) {
    ASSERT_TRUE(m_view->SaveDocumentToPath(PathOf("good.vq6")));
    { std::ofstream(PathOf("refused.vq6"), std::ios::binary) << "not a data file"; }
    EXPECT_EQ(platform::FromWx(m_frame->GetTitle()), "Untitled - Vantiro version 6.0");
    m_view->OpenDataFile(PathOf("refused.vq6"));
    EXPECT_EQ(platform::FromWx(m_frame->GetTitle()), "Untitled - Vantiro version 6.0");

    // Each route is a label for the failure trace and a function that opens a path, so one loop
    // can put the same checks to all three ways in.
    struct Route {
        const char* how;
        std::function<void(const std::string&)> open;
    };
    const Route routes[] = {
        {"command line",
         [this](const std::string& path) {
             m_view->m_strStartupFile = path;
             m_view->OpenStartupFile();
         }},
        {"File > Open",
         [this](const std::string& path) {
             wxTEST_DIALOG(m_view->OnFileOpen(), wxExpectModal<wxFileDialog>(platform::ToWx(path)));
         }},
        {"dropped or from the recent files",
         [this](const std::string& path) { m_manager->CreateDocument(platform::ToWx(path), wxDOC_SILENT); }},
    };
    int n = 0;
    for (const Route& route : routes) {
        SCOPED_TRACE(route.how);
        // The routes open run1, run2 and run3 in turn. With a new name each time, a title left by
        // the previous route cannot pass for the new one.
        const std::string name = "run" + std::to_string(++n) + ".vq6";
        fs::copy_file(PathOf("good.vq6"), PathOf(name));
        route.open(PathOf(name));
        EXPECT_EQ(platform::FromWx(m_frame->GetTitle()), name + " - Vantiro version 6.0");
        // The refused file goes through the same route straight after the good one, so the title
        // must still carry the name of the good file.
        route.open(PathOf("refused.vq6"));
        EXPECT_EQ(platform::FromWx(m_frame->GetTitle()), name + " - Vantiro version 6.0");
    }
}

// Loads two prepared set-ups over unsaved data and a running capture. The first has no settings in
// it and is read with the option off, so the display mode stays; the second has them and brings
// mode 14.
TEST_F(FileCommandsTest, SettingsLoadStopsACaptureAndKeepsTheViewWithoutOpenSettings) {
    CVantiroDoc* doc = m_view->GetDocument();
    Program().display.displayMode = ToDisplayMode(14);
    ASSERT_TRUE(m_view->SaveDocumentToPath(PathOf("setup.vq6")));
    // A file saved without settings is read with "Open with Settings" off: the file does not say which.
    doc->m_SaveWithSettings = 0;
    ASSERT_TRUE(m_view->SaveDocumentToPath(PathOf("bare.vq6")));
    Program().display.displayMode = DisplayMode::Channel1;
    Program().acquisition.unsavedData = 1;
    doc->m_CaptureRunning = 1;
    doc->m_OpenWithSettings = 0;
    EXPECT_TRUE(m_view->LoadSettingsFromPath(PathOf("bare.vq6")));
    EXPECT_EQ(doc->m_CaptureRunning, 0);
    EXPECT_EQ(Program().display.displayMode, DisplayMode::Channel1);  // the view keeps its settings
    EXPECT_EQ(Program().acquisition.unsavedData, 0);  // a prepared set-up replaces the data without a question
    // The reading option must match how the file was written, so it is switched on again before
    // the set-up with settings is loaded.
    doc->m_OpenWithSettings = 1;
    EXPECT_TRUE(m_view->LoadSettingsFromPath(PathOf("setup.vq6")));
    EXPECT_EQ(Program().display.displayMode, 14);
    // The recorder would have kept a save question, so an empty list shows that the unsaved data
    // was replaced without asking.
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

TEST_F(FileCommandsTest, ExitSavesTheAutosaveFileInTheInstallFolder) {
    ChangeToInstallFolder(Program());
    const fs::path autosave = fs::current_path() / "zt_autosave.vq6";
    // Removes a file left by an earlier run, so that the one found later was written by this exit.
    // Removing a file that is not there is no error.
    fs::remove(autosave);
    Program().display.displayMode = ToDisplayMode(14);
    // Takes down the window and its view directly, without the close question, and the autosave is
    // written on the way.
    m_frame->DestroyWithView();
    m_frame = nullptr;
    ASSERT_TRUE(fs::exists(autosave));
    // The file is read into a separate DocumentData, since the view is gone. The program's own
    // mode is moved to Channel1 as well, so 14 can only be the saved value.
    DocumentData loaded;
    Program().display.displayMode = DisplayMode::Channel1;
    std::string message;
    ASSERT_TRUE(LoadDocumentFile(Program().document.samplingRateF, loaded, autosave, &message)) << message;
    EXPECT_EQ(loaded.m_DisplayMode, 14);
}

// Without a logger the view holds no logger rate: the replay takes its own, and opening it starts no
// import that would refuse the next File > Open.
TEST_F(FileCommandsTest, AReplayFileOpensWithoutALoggerAndTheNextFileOpensAfterIt) {
    ASSERT_TRUE(m_view->SaveDocumentToPath(PathOf("plain.vq6")));
    WriteReplayFile(PathOf("replay.vq6"));
    fs::current_path(m_folder.Path());
    Open(PathOf("replay.vq6"));
    // Each unexpected box becomes a failure carrying its own text, which tells more than a check
    // that the list is empty.
    for (const auto& box : m_boxes->Boxes()) ADD_FAILURE() << box.text;
    EXPECT_EQ(m_view->GetDocument()->m_FormatCode, kFormatReplay);
    EXPECT_EQ(Program().acquisition.sampleCount, 300);
    EXPECT_EQ(Program().acquisition.importRuns, 0);
    const CVantiroDoc* doc = m_view->GetDocument();
    ASSERT_EQ(doc->m_DisplaySampleCount, 300);
    // The last sample is 100 * 299 - 15000 = 14900, so the ramp arrived whole and in place. The
    // count is asserted above, before index 299 is used.
    EXPECT_EQ(doc->m_ChannelData[0][299], 100 * 299 - 15000);
    EXPECT_TRUE(m_view->SaveDocumentToPath(PathOf("replay saved.vq6")));

    // Had the replay left an import running, this open would be refused and the format would still
    // be the replay's.
    Open(PathOf("plain.vq6"));
    for (const auto& box : m_boxes->Boxes()) ADD_FAILURE() << box.text;
    EXPECT_EQ(m_view->GetDocument()->m_FormatCode, kFormatSoundcard);
}

// A soundcard recording of a whole second opens and saves again: its samples fill the display it opens in.
TEST_F(FileCommandsTest, AWholeSecondOfLineInputOpensAndSavesAgain) {
    // One second at 44100 samples per second gives exactly 44100 samples, the edge case where the
    // recording is as long as the display it opens in.
    DocumentData d = testing_support::RecordedDocument(kFormatSoundcard, 2009213, InputType::LineInput, 1, 44100);
    for (size_t i = 0; i < 44100; ++i) d.m_ChannelData[0][i] = static_cast<int16_t>(i % 2000);
    std::string message;
    ASSERT_TRUE(SaveDocumentFile(d, PathOf("second.vq6"), &message)) << message;
    Open(PathOf("second.vq6"));
    for (const auto& box : m_boxes->Boxes()) ADD_FAILURE() << box.text;
    EXPECT_EQ(m_view->GetDocument()->m_DisplaySampleCount, 44100);
    EXPECT_TRUE(m_view->SaveDocumentToPath(PathOf("second again.vq6")));
    for (const auto& box : m_boxes->Boxes()) ADD_FAILURE() << box.text;
}

// Every damaged file is refused with its own message, and the open recording stays as it was: its form,
// its buffers, the next File > Open and its Save.
TEST_F(FileCommandsTest, ARefusedFileChangesNothing) {
    // A good recording is opened first, because "unchanged" can be checked only against a state
    // with real content.
    Open((kFixtures / "line_input_2009213.vq6").string());
    ASSERT_TRUE(m_boxes->Boxes().empty());
    FormControls& c = m_view->Controls();
    const wxString timePerDiv = c.Edit(IDC_TIME_PER_DIV_EDIT)->GetValue();
    const wxString unit = c.Text(IDC_TIME_UNIT_CAPTION)->GetLabel();
    const auto steps = Program().display.timeBaseSteps;
    const auto spans = Program().display.channelTimeSpan;
    const int duration = Program().acquisition.monitorDuration, sampleCount = Program().acquisition.sampleCount;
    const InputType inputType = Program().acquisition.inputType;
    const int channelCount = Program().document.channelCount, blockSamples = Program().document.blockSamples;
    const float samplingRate = Program().document.samplingRateF;
    const CVantiroDoc* doc = m_view->GetDocument();
    // These are copies and not references. A reference to the live buffer would compare it with
    // itself and pass whatever the refused file had done to it.
    const SampleBuffer channel1 = doc->m_ChannelData[0];
    const size_t further = doc->m_ProcessedData[0].size();

    for (const char* name :
         {"sample_count_beyond_display.vq6", "negative_sample_count.vq6", "manual_points_beyond_buffer.vq6",
          "fit_terms_beyond_eight.vq6", "comments_beyond_ten.vq6", "logger_rate_times_duration_overflow.vq6",
          "negative_duration.vq6", "string_length_beyond_file.vq6", "truncated_in_samples.vq6"}) {
        SCOPED_TRACE(name);
        // The boxes pile up over the loop, so each file is measured against the count before it:
        // exactly one more, naming that file.
        const size_t before = m_boxes->Boxes().size();
        Open((kFixtures / name).string());
        ASSERT_EQ(m_boxes->Boxes().size(), before + 1);
        EXPECT_NE(m_boxes->Boxes().back().text.find(name), std::string::npos) << m_boxes->Boxes().back().text;
        EXPECT_EQ(c.Edit(IDC_TIME_PER_DIV_EDIT)->GetValue(), timePerDiv);
        EXPECT_EQ(c.Text(IDC_TIME_UNIT_CAPTION)->GetLabel(), unit);
        EXPECT_EQ(Program().display.timeBaseSteps, steps);
        EXPECT_EQ(Program().display.channelTimeSpan, spans);
        EXPECT_EQ(Program().acquisition.monitorDuration, duration);
        EXPECT_EQ(Program().acquisition.sampleCount, sampleCount);
        EXPECT_EQ(Program().acquisition.inputType, inputType);
        // An import left marked as running would make the next open fail, here the next file in
        // the list.
        EXPECT_EQ(Program().acquisition.importRuns, 0);
        EXPECT_EQ(Program().document.channelCount, channelCount);
        EXPECT_EQ(Program().document.blockSamples, blockSamples);
        EXPECT_EQ(Program().document.samplingRateF, samplingRate);
        EXPECT_EQ(doc->m_ChannelData[0], channel1);
        EXPECT_EQ(doc->m_ProcessedData[0].size(), further);
    }
    m_boxes->Clear();
    // The recording must still be usable and not just look the same: it is saved, opened again and
    // compared with the samples copied at the start.
    EXPECT_TRUE(m_view->SaveDocumentToPath(PathOf("still.vq6")));
    Open(PathOf("still.vq6"));
    EXPECT_TRUE(m_boxes->Boxes().empty());
    EXPECT_EQ(doc->m_ChannelData[0], channel1);
}

// An opened recording holds its samples once: the zeros of the channels and processed buffers that it
// does not fill hold no memory, also where the processed data of the file before stood.
TEST_F(FileCommandsTest, AnOpenedFileHoldsItsSamplesOnce) {
    // 30 s at 44100 samples per second is 1,323,000 samples per buffer, large enough for a second
    // copy to stand out clearly from the page allowance.
    constexpr int kSamples = 30 * 44100;
    // Writes a recording with patterned samples in two channels. With processed set, the further
    // buffers are filled with fives, so the file opened next has to replace real data and not
    // empty buffers.
    auto writeCapture = [&](const std::string& name, bool processed) {
        DocumentData d =
            testing_support::RecordedDocument(kFormatSoundcard, 2009213, InputType::LineInput, 30, kSamples);
        for (size_t c = 0; c < 2; ++c)
            for (size_t i = 0; i < d.m_ChannelData[c].size(); ++i)
                d.m_ChannelData[c][i] = static_cast<int16_t>((i * 37 + c * 11) & 0x7fff);
        d.m_ProcessedValid = processed ? 1 : 0;
        if (processed)
            for (SampleBuffer* buffer : d.FurtherBuffers()) buffer->assign(kSamples, 5);
        std::string message;
        ASSERT_TRUE(SaveDocumentFile(d, PathOf(name), &message)) << message;
    };
    writeCapture("processed.vq6", true);
    writeCapture("plain.vq6", false);
    CVantiroDoc* doc = m_view->GetDocument();
    Open(PathOf("processed.vq6"));
    ASSERT_TRUE(m_boxes->Boxes().empty());
    // Confirms that the processed data really was loaded. Without it, the memory check after the
    // second open would prove nothing about clearing.
    ASSERT_EQ(doc->m_ProcessedData[2].at(kSamples - 1), 5);

    Open(PathOf("plain.vq6"));
    ASSERT_TRUE(m_boxes->Boxes().empty());
    size_t held = 0, buffers = 0;
    // Memory actually resident is counted and not the size of the buffers, since those keep their
    // full length even where they hold just zeros.
    for (const auto& channel : doc->m_ChannelData) held += testing_support::ResidentBytes(channel), ++buffers;
    for (const auto& channel : doc->m_ExtraChannelData) held += testing_support::ResidentBytes(channel), ++buffers;
    for (const SampleBuffer* buffer : doc->FurtherBuffers()) held += testing_support::ResidentBytes(*buffer), ++buffers;
    // Two channels of 1,323,000 samples at 2 bytes each make 5,292,000 bytes. The limit below adds
    // 8192 bytes per buffer for partly used pages at its ends.
    const size_t samplesInFile = 2 * size_t{kSamples} * 2;
    EXPECT_LE(held, samplesInFile + buffers * 2 * 4096) << "the file holds " << samplesInFile << " bytes of samples";

    // Worked out, 12345 * 37 + 11 = 456776, and its low 15 bits are 30792. The term 11 belongs to
    // the second channel, so swapped channels would fail.
    EXPECT_EQ(doc->m_ChannelData[1][12345], static_cast<int16_t>((12345 * 37 + 11) & 0x7fff));
    // The unfilled buffers must still read as full-length zeros, with none of the fives left.
    // Reading touches their pages, so this comes after the memory has been measured.
    for (const SampleBuffer* buffer : doc->FurtherBuffers()) {
        ASSERT_EQ(buffer->size(), size_t{kSamples});
        EXPECT_EQ(std::count(buffer->begin(), buffer->end(), 0), kSamples);
    }
}

// A logger file whose logger block is cut short says so once per open, and opens.
TEST_F(FileCommandsTest, ALoggerBlockCutShortIsSaidOnce) {
    DocumentData d;
    d.m_FormatCode = kFormat200922;
    d.m_FormatParameter = 10;
    d.SetInputType(30);
    d.m_Duration = 10;
    d.m_DisplaySampleCount = 100;
    d.m_SampleCount = 100;
    d.m_LoggerState = {10, 0, 0, 1};
    d.m_ChannelSensor = {305, 0, 0, 0, 0, 0};
    for (auto& channel : d.m_ChannelData) channel.assign(100, 7);
    ASSERT_TRUE(SaveDocumentFile(d, PathOf("cut.vq6"), nullptr));
    // The file ends with the names and units of channels 4 and 5 (80 bytes) and the particulars (5 bytes).
    fs::resize_file(PathOf("cut.vq6"), fs::file_size(PathOf("cut.vq6")) - 5 - 40);
    EXPECT_TRUE(m_view->OpenDataFile(PathOf("cut.vq6")));
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text, "eof exception");
    EXPECT_EQ(m_view->GetDocument()->m_FormatCode, kFormat200922);
}

// File > Exit with every window open that reaches the view: none of their timers or buttons finds the
// view gone (the data viewer refreshes every 200 ms), and the photogate command keeps one panel.
TEST_F(FileCommandsTest, ExitWithTheViewsWindowsOpenReachesNoDestroyedView) {
    Open((kFixtures / "line_input_2009213.vq6").string());
    m_frame->Show();
    RunCommand(ID_VIEW_DATA_TABLE);
    ASSERT_NE(m_view->m_Windows.tableView, nullptr);
    EXPECT_TRUE(m_view->m_Windows.tableView->TimerRunning());
    RunCommand(ID_GAIN_CONTROL);
    EXPECT_NE(m_view->m_Windows.gainControl, nullptr);
    // Sent twice on purpose: the second command must not add a second panel, which the count over
    // the frame's children checks.
    RunCommand(ID_VELOCITY_EXPERIMENT);
    RunCommand(ID_VELOCITY_EXPERIMENT);
    int panels = 0;
    for (wxWindow* child : m_frame->GetChildren())
        if (dynamic_cast<CPhotogateParam*>(child)) ++panels;
    EXPECT_EQ(panels, 1);
    // Longer than the viewer's 200 ms period, so its timer fires at least once while the view is
    // still there.
    RunEventsFor(300);

    // The harmonics panel and the assistant, left open, go with the view and not after it.
    m_view->OnHarmonicsGenerator();
    m_view->OnAssistantTopic(1);
    EXPECT_NE(m_view->m_Windows.harmonic, nullptr);
    EXPECT_NE(m_view->m_Windows.assistant, nullptr);

    RunCommand(ID_APP_EXIT);
    // The exit command closes the frame, so the pointer must not be used while the events below
    // are run.
    m_frame = nullptr;
    EXPECT_EQ(Program().gainTuning.gainControlShown, 0);
    // Covers three refresh periods of the viewer after the exit. A timer still running, or a
    // window deleted late, would reach for the destroyed view in this time.
    RunEventsFor(600);
}

// A sensor code other than zero switches its channel on. The codes stand at positions 0, 1 and 4,
// which are channels 1, 2 and 5, while acqSettings is indexed by the channel number itself. So
// three channels are on and the highest is 5.
TEST_F(FileCommandsTest, LoggerChannelSetupFollowsTheSensors) {
    Program().acquisition.channelSensor = {305, 12, 0, 0, 40, 0};
    m_view->RestoreLoggerChannelSetup();
    EXPECT_EQ(Program().acquisition.acqSettings[1], 1);
    EXPECT_EQ(Program().acquisition.acqSettings[2], 1);
    EXPECT_EQ(Program().acquisition.acqSettings[3], 0);
    EXPECT_EQ(Program().acquisition.acqSettings[4], 0);
    EXPECT_EQ(Program().acquisition.acqSettings[5], 1);
    EXPECT_EQ(Program().files.loggerEnabledCount, 3);
    EXPECT_EQ(m_view->m_LoadedSettings.loggerHighestChannel, 5);
    const int mask = m_view->Link().m_LinkState.m_ChannelSetup.channelMask.load();
    // Channel n has bit n - 1. The filter 0x17 covers channels 1, 2, 3 and 5 and leaves out bit 3
    // for channel 4; 0x13 is then the bits of 1, 2 and 5, with channel 3 off.
    EXPECT_EQ(mask & 0x17, 0x13);  // channels 1, 2 and 5; channel 4 keeps its bit
}

TEST_F(FileCommandsTest, AboutBoxShowsTheProgramFolder) {
    // The dialog is built but not shown, so its label can be read without a modal loop.
    CAboutDlg about(m_frame);
    std::string folder = InstallFolderPath(Program());
    // The folder path can end with a slash, which the label leaves out. The check for an empty
    // string comes first because back() on one is undefined.
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
    EXPECT_EQ(platform::FromWx(about.FolderText()->GetLabel()), folder);
}

}  // namespace
