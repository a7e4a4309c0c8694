// The view's file commands: Open, Save, Save for Printing, the silent save, the save questions and the
// settings loaders.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/radiobut.h>
#include <wx/window.h>

#include "acquisition/logger_services.h"
#include "analysis/analysis_mode.h"
#include "display/title_dialog.h"
#include "platform/message_box.h"
#include "platform/text_encoding.h"
#include "platform/wx_services.h"
#include "sensors/install_folder.h"
#include "shell/app/data_file_loading.h"
#include "shell/view/form_controls.h"
#include "shell/view/form_test.h"
#include "shell/app/vantiro_doc.h"
#include "shell/app/view_state_capture.h"
#include "state/data_file_format.h"
#include "state/settings_block.h"
#include "state/acquisition_state.h"
#include "state/control_panel_option.h"
#include "state/gain_tuning_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "shell/app/program.h"

namespace fs = std::filesystem;

namespace {

// Carries out the view's commands for opening data files, saving them and loading settings. A save
// copies the view into the document through StoreViewInDocument and then writes that document. An
// open settles unsaved data, refuses or reads the file, and then applies the document to the
// globals and the form through ApplyDocumentToView. The channels' two-decimal flags and, in build
// variant 5, the logger's channel set-up are derived afterwards, because both read the sensor
// codes just loaded. The steps share the state behind Program(), above all the unsavedData flag,
// and the document's "Open with Settings" option.
constexpr int kPollTimer = 24;

// The extension comes without its dot, so callers add it: SilentName("kyrset") gives "kyrset.vq6"
// in build variant 5 and "kyrset.vq3" in the others.
std::string Extension() { return Program().acquisition.loggerVariant == 5 ? "vq6" : "vq3"; }
std::string SilentName(const std::string& stem) { return stem + "." + Extension(); }

// The folder keeps a closing slash: "/data/run.vq3" gives "/data/". A bare file name has no parent
// and gives an empty text, to which no slash is added.
std::string FolderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    std::string text = folder.string();
    if (!text.empty() && text.back() != '/') text += '/';
    return text;
}

// What loading and saving ask of the view, over the form's controls and the view's commands. Before
// the view's set-up the generator commands only keep the modes the file carries.
class FormFileStateHost : public FileStateHost {
public:
    explicit FormFileStateHost(CFormTest& view) : m_view(view) {}

    int DisplayedChannelCount() override { return Program().document.channelCount; }
    int DisplaySampleCount() override { return m_view.GetDisplaySampleCount(); }
    int ViewLoggerRate() override { return m_view.m_LoggerViewRate; }
    void SetSweepBlockCount(int blocks) override {
        // Stored with release order, so that a thread reading the count with acquire order also
        // sees what this thread wrote before it.
        m_view.Link().m_Handover.sweepBlockCount.store(blocks, std::memory_order_release);
    }
    // Before the set-up the radio button is not consulted; the loaded sampling mode answers in its
    // place, 0 standing for automatic.
    bool AutoRadioSelected() override {
        return m_view.SetUpDone() ? m_view.Controls().Radio(IDC_AUTO_RADIO)->GetValue()
                                  : Program().document.manualSampling == 0;
    }
    void SelectSamplingRadio(bool autoSelected) override {
        if (!m_view.SetUpDone()) return;
        m_view.Controls().Radio(IDC_AUTO_RADIO)->SetValue(autoSelected);
        m_view.Controls().Radio(IDC_MANUAL_RADIO)->SetValue(!autoSelected);
    }
    void SetOscCheck(bool checked) override {
        // The variable is set even before the set-up; only the check box has to wait for it.
        m_view.m_nOscCheck = checked ? 1 : 0;
        if (m_view.SetUpDone()) m_view.Controls().Check(IDC_OSC_CHECK)->SetValue(checked);
    }
    void ControlsFromVariables() override {
        if (m_view.SetUpDone()) m_view.DoDataExchange(false);
    }
    void OnWaveformGenerator() override {
        if (m_view.SetUpDone())
            m_view.OnWaveformGenerator();
        else
            Program().acquisition.waveformMode = 1;
    }
    // Before the set-up only the mode is recorded: 0 here, against 1 for the waveform generator.
    void OnHarmonicsGenerator() override {
        if (m_view.SetUpDone())
            m_view.OnHarmonicsGenerator();
        else
            Program().acquisition.waveformMode = 0;
    }
    // The third mode records the same waveformMode 0 as the harmonics generator. What tells the
    // two apart is generatorThirdMode in the loaded settings, which the free ApplyDocumentToView
    // sets before it calls this.
    void OnGeneratorThirdMode() override {
        if (m_view.SetUpDone())
            m_view.OnGeneratorThirdMode();
        else
            Program().acquisition.waveformMode = 0;
    }
    void OnPlotPenThick() override { Program().painters.thickTraces = 1; }
    void UpdateChannelScales() override { m_view.UpdateChannelScales(); }
    void SetChannelCountForInput() override { m_view.SetChannelCountForInput(); }
    // The leading :: picks the free function; without it the name would find this method, which
    // takes no arguments. With no document there are no buffers to pad and nothing happens.
    void PadChannelBufferStarts() override {
        if (CVantiroDoc* doc = m_view.GetDocument())
            ::PadChannelBufferStarts(Program().acquisition, *doc, m_view.GetDisplaySampleCount(),
                                     Program().acquisition.sampleCount, Program().document.channelCount);
    }
    void RefreshGeneratorControls(int pointerOption) override {
        if (m_view.SetUpDone()) m_view.RefreshGeneratorControls(pointerOption);
    }
    void LoadTimeBasePresets(int durationIndex) override { m_view.LoadTimeBasePresets(durationIndex); }
    void UpdateScaleControls() override {
        if (m_view.SetUpDone()) m_view.UpdateScaleControls();
    }
    void SyncChannelRadios() override {
        if (m_view.SetUpDone()) m_view.SyncChannelRadios();
    }
    void ReloadSensorCatalogue(int sensorSet) override { m_view.LoadAutoIdTable(sensorSet); }
    // As the quick-settings runner does: the box counts as present unless the probe is switched on.
    int DetectSerialBox() override { return m_view.SerialBoxProbeOn() ? (m_view.DetectSerialBox() ? 1 : 0) : 1; }
    void RedrawFitOverlay() override { m_view.RefitFitOverlays(); }
    void SaveCalcSettings() override { m_view.SaveCalcSettings(); }
    void DrawView() override {
        if (m_view.SetUpDone()) m_view.Repaint();
    }
    int SensorSet() override { return m_view.m_nSensorSet; }
    LoadedViewSettings& LoadedSettings() override { return m_view.m_LoadedSettings; }
    CalculatorState& Calculator() override { return m_view.m_Calculator; }

private:
    CFormTest& m_view;
};

// "2", "4 and 5", "2, 3 and 4".
std::string GraphList(const std::vector<int>& graphs) {
    std::string text;
    for (size_t i = 0; i < graphs.size(); ++i) {
        // The separator goes in front of each number but the first. For {2, 3, 4} the comma comes
        // at i = 1 and " and " at i = 2, where i + 1 equals the size; two numbers get " and "
        // alone.
        if (i > 0) text += i + 1 == graphs.size() ? " and " : ", ";
        text += std::to_string(graphs[i]);
    }
    return text;
}

// The graphs on screen (numbered from 1) that hold a recorded sample and come after the channels the
// file's layout stores. A graph of zeros only is what an unused channel holds: saving loses nothing.
std::vector<int> GraphsNotStored(const DocumentData& doc, int display) {
    // The channel count is held to the number of buffers, since the loop below indexes
    // m_ChannelData by graph number.
    const int graphs = std::clamp(Program().document.channelCount, 0, static_cast<int>(doc.m_ChannelData.size()));
    const bool manual = Program().document.manualSampling != 0;
    // Automatic recordings end at the right edge of the display: with 1000 display samples and 300
    // recorded, samples 700 to 999 are searched. Manual points start at 0 instead. The subtraction
    // is done in 64 bits and may turn negative, which the loop's start corrects to 0.
    const int64_t from = manual ? 0 : int64_t{display} - Program().acquisition.sampleCount;
    const int64_t to = manual ? Program().document.manualPointCount : display;
    std::vector<int> lost;
    // k is a graph number counted from 1, so its buffer is k - 1. When the file stores as many
    // channels as are shown, the loop does not run and the list stays empty.
    for (int k = StoredSampleChannels(doc) + 1; k <= graphs; ++k) {
        const SampleBuffer& buffer = doc.m_ChannelData[static_cast<size_t>(k - 1)];
        // A buffer shorter than the window ends the search early; an empty one is never reported
        // as lost.
        const int64_t end = std::min<int64_t>(to, static_cast<int64_t>(buffer.size()));
        for (int64_t i = std::max<int64_t>(from, 0); i < end; ++i) {
            if (buffer[static_cast<size_t>(i)] != 0) {
                // One non-zero sample is enough, and leaving the loop here lists each graph only
                // once.
                lost.push_back(k);
                break;
            }
        }
    }
    return lost;
}

// Before the user's own saves: a graph the file cannot hold is named, and the user may go back.
bool UserAcceptsLostGraphs(const DocumentData& doc, int display) {
    const std::vector<int> lost = GraphsNotStored(doc, display);
    if (lost.empty()) return true;
    const int stored = StoredSampleChannels(doc);
    // The wording starts in lower case because it is used again in mid-sentence below; only the
    // copy that opens the message gets its capital.
    const std::string named = (lost.size() == 1 ? "graph " : "graphs ") + GraphList(lost);
    const std::string kept = stored == 1   ? "graph 1"
                             : stored == 2 ? "graphs 1 and 2"
                                           : "graphs 1 to " + std::to_string(stored);
    std::string text = named;
    text[0] = 'G';
    text += " cannot be stored in this data file: a file of this input holds " + kept + " only, so " + named +
            " will be missing when the file is opened again.\n\n" + "Choose OK to save without " + named +
            ", or Cancel to go back without saving.";
    // Whatever the box returns other than OK counts as going back, so closing it does not save.
    return platform::MessageBox(text, "Vantiro", platform::MB_OKCANCEL | platform::MB_ICONWARNING) == platform::IDOK;
}

// Read without its settings block, a file that has one would show that block as samples: with "Open with
// Settings" off such a file is refused before anything changes.
bool RefusedForOpenWithSettings(const CVantiroDoc& doc, const std::string& path) {
    // The file is examined only while the option is off. True means that the user has been told
    // and the caller must stop.
    if (doc.m_OpenWithSettings || !DataFileHoldsSettingsBlock(path)) return false;
    platform::MessageBox(platform::PathForMessage(SettingsBlockRefusal(path)), "Vantiro",
                         platform::MB_OK | platform::MB_ICONWARNING);
    return true;
}

// Sets "Open with Settings" by what a file holds for as long as it is loaded; the user's choice comes back.
class ReadAsWritten {
public:
    // The old option is copied in the initializer list, before the body overwrites it. The
    // destructor puts it back on each way out of the scope, early returns and exceptions included,
    // so the document must outlive this object.
    ReadAsWritten(CVantiroDoc& doc, bool holdsSettings) : m_doc(doc), m_option(doc.m_OpenWithSettings) {
        doc.m_OpenWithSettings = holdsSettings ? 1 : 0;
    }
    ~ReadAsWritten() { m_doc.m_OpenWithSettings = m_option; }
    // Copying is ruled out because the copy's destructor would also write the option back,
    // possibly while the original still needs the changed value.
    ReadAsWritten(const ReadAsWritten&) = delete;
    ReadAsWritten& operator=(const ReadAsWritten&) = delete;

private:
    CVantiroDoc& m_doc;
    int m_option;
};

}  // namespace

// Has to run before a save and before the check for graphs that cannot be stored, because both
// read the document and not the form. The host is a short-lived adapter that lets the free
// function of the same name reach the controls.
void CFormTest::StoreViewInDocument() {
    CVantiroDoc* doc = GetDocument();
    if (!doc) return;
    FormFileStateHost host(*this);
    ::StoreViewInDocument(*doc, host);
}

// Expects a document that has just been read successfully; it reads no file itself. The free
// function of the same name does the work through a host that lives for this call only.
void CFormTest::ApplyDocumentToView() {
    CVantiroDoc* doc = GetDocument();
    if (!doc) return;
    // The file decides the channels' own data anew; nothing of it is typed in until asked for again.
    m_ManualKeyedChannel.fill(0);
    FormFileStateHost host(*this);
    ::ApplyDocumentToView(*doc, host, Program().acquisition.loggerVariant == 5);
}

// The save without questions: it asks neither about an existing file nor about graphs that cannot
// be stored, and it leaves unsavedData as it is. False means no document or a failed write, and
// only the failed write shows a message.
bool CFormTest::SaveDocumentToPath(const std::string& path) {
    CVantiroDoc* doc = GetDocument();
    if (!doc) return false;
    StoreViewInDocument();
    std::string message;
    if (SaveDocumentFile(*doc, path, &message)) return true;
    // Nothing else tells the user that this file is missing.
    platform::MessageBox(platform::PathForMessage("The data could not be saved to " + path + ".\n" + message),
                         "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
    return false;
}

int CFormTest::AskSaveBufferedData() { return AskSaveQuestion(false); }
int CFormTest::AskSaveBufferedDataOrCancel() { return AskSaveQuestion(true); }

// Returns IDNO when the caller may go on without a save, which includes having nothing unsaved,
// IDYES when the data were saved, and IDCANCEL when the caller must stop.
int CFormTest::AskSaveQuestion(bool withCancel) {
    if (Program().acquisition.unsavedData != 1) return platform::IDNO;
    const int answer =
        platform::MessageBox("Some data are detected in the buffer! Do you want to save the data first?", "Save Data",
                             (withCancel ? platform::MB_YESNOCANCEL : platform::MB_YESNO) | platform::MB_ICONQUESTION);
    // Tested before the capture is stopped, so that Cancel leaves a running recording untouched.
    if (answer == platform::IDCANCEL) return platform::IDCANCEL;
    StopCaptureAndGenerator();
    if (answer == platform::IDYES) {
        OnFileSaveAs();
        // OnFileSaveAs returns no result, so the flag tells: it is cleared only after a successful
        // write. If the user leaves the file dialog or the write fails, it is still set and the
        // answer becomes IDCANCEL, even where the box offered no Cancel.
        return Program().acquisition.unsavedData ? platform::IDCANCEL : platform::IDYES;
    }
    // No gives the data up; with the flag cleared, the question is not asked again for them.
    Program().acquisition.unsavedData = 0;
    return platform::IDNO;
}

// OnScopeOnOff is called only while a capture runs. The flag is then set to 0 here, whatever that
// command leaves in it.
void CFormTest::StopCaptureAndGenerator() {
    CVantiroDoc* doc = GetDocument();
    if (!doc) return;
    if (doc->m_CaptureRunning) {
        OnScopeOnOff();
        doc->m_CaptureRunning = 0;
    }
    doc->m_GeneratorRunning = false;
}

// Returns an empty text when the user cancels or no name can be had. It neither checks whether a
// file to be saved exists nor asks about replacing it; OnFileSaveAs does that with the finished
// name.
std::string CFormTest::AskFileName(bool forSaving, const std::string& proposed) {
    // A reference, so that clearing it further down marks the first use of the right dialog. It
    // stays set when the user cancels, and the next call proposes the default folder again.
    int& firstUse = forSaving ? m_FileDialogs.saveDialogFirstUse : m_FileDialogs.openDialogFirstUse;
    std::string folder = forSaving ? m_FileDialogs.lastSaveFolder : m_FileDialogs.lastOpenFolder;
    if (firstUse || folder.empty()) {
        // The working folder is changed first because the default folder is built from
        // current_path(): "Data" below the install folder.
        ChangeToInstallFolder(Program());
        folder = (fs::current_path() / "Data").string();
    }
    const std::string ext = Extension();
    // Labels and patterns alternate between the bars: "Vantiro Data File (*.vq3)|*.vq3". The entry
    // for all files is added only when opening.
    const std::string filter =
        "Vantiro Data File (*." + ext + ")|*." + ext + (forSaving ? std::string() : "|All Files (*.*)|*.*");
    // The proposed name is a stored text (the scope title); the folder and the answer are file names.
    wxFileDialog dialog(GetFrame(), forSaving ? "Save As" : "Open", platform::PathToWx(folder),
                        platform::ToWx(proposed), platform::ToWx(filter),
                        forSaving ? wxFD_SAVE : (wxFD_OPEN | wxFD_FILE_MUST_EXIST));
    if (dialog.ShowModal() != wxID_OK) return {};
    std::string path = platform::PathFromWx(dialog.GetPath());
    // GTK's chooser may not have taken a name set before it was shown; its parts hold it.
    if (path.empty() && !dialog.GetFilename().empty())
        path = (fs::path(platform::PathFromWx(dialog.GetDirectory())) / platform::PathFromWx(dialog.GetFilename()))
                   .string();
    if (path.empty()) return {};
    // A name typed without an extension gets the data-file extension.
    if (forSaving && fs::path(path).extension().empty()) path += "." + ext;
    firstUse = 0;
    const std::string chosen = FolderOf(path);
    // A folder text of 260 or more characters is not remembered; the dialog then starts in the one
    // remembered before.
    if (chosen.size() < 260) (forSaving ? m_FileDialogs.lastSaveFolder : m_FileDialogs.lastOpenFolder) = chosen;
    return path;
}

// The view is stored first because both the question about lost graphs and the written file are
// based on the document. Each early return leaves unsavedData set, which AskSaveQuestion reads as
// a save that did not happen.
void CFormTest::OnFileSaveAs() {
    CVantiroDoc* doc = GetDocument();
    if (!doc) return;
    StoreViewInDocument();
    if (!UserAcceptsLostGraphs(*doc, GetDisplaySampleCount())) return;
    std::string path;
    // Declining to replace a file leads back to the name dialog; only an empty answer from that
    // dialog abandons the save.
    for (;;) {
        path = AskFileName(true, Program().painters.scopeTitle);
        if (path.empty()) return;
        std::error_code ec;
        // The check comes after AskFileName has added the extension, so typing "run1" asks about
        // "run1.vq3". An error while checking counts as no such file, and the write that follows
        // reports any real trouble.
        if (!fs::exists(path, ec)) break;
        const int answer =
            platform::MessageBox(platform::PathForMessage("Do you want to replace the existing " + path + "?"),
                                 "Vantiro", platform::MB_YESNO | platform::MB_ICONWARNING);
        if (answer == platform::IDYES) break;
    }
    std::string message;
    if (!SaveDocumentFile(*doc, path, &message)) {
        platform::MessageBox(platform::PathForMessage("The file " + path + " could not be saved.\n" + message),
                             "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    Program().acquisition.unsavedData = 0;
}

// The texts are edited before the save so that they go into the file and the title can be proposed
// as its name. The form's fields are refreshed in between, as the title may have changed.
void CFormTest::OnSaveForPrinting() {
    EditPrintParticulars(GetFrame(), Program().files.printTexts, Program().painters.scopeTitle);
    if (SetUpDone()) DoDataExchange(false);
    OnFileSaveAs();
}

// The option counts from the next load on: while it is off, the open commands refuse a file with a
// settings block, and applying a document leaves the settings part out.
void CFormTest::OnOpenWithSettings() {
    if (CVantiroDoc* doc = GetDocument()) doc->m_OpenWithSettings = !doc->m_OpenWithSettings;
}
void CFormTest::OnSaveWithSettings() {
    if (CVantiroDoc* doc = GetDocument()) doc->m_SaveWithSettings = !doc->m_SaveWithSettings;
}
void CFormTest::OnSaveWithAllSoundcardSettings() {
    Program().files.saveAllSoundcard = !Program().files.saveAllSoundcard;
}

// False means that nothing may be opened now: an import runs, the user cancelled, or there is no
// document. The question about unsaved data comes before the capture is stopped, so that a
// cancelled opening does not end a recording.
bool CFormTest::PrepareForOpening() {
    if (Program().acquisition.importRuns) {
        platform::MessageBox("Please stop importing file before opening any files.", "Vantiro", platform::MB_OK);
        return false;
    }
    Program().painters.logicScopeOn = 0;
    if (AskSaveBufferedDataOrCancel() == platform::IDCANCEL) return false;
    CVantiroDoc* doc = GetDocument();
    if (!doc) return false;
    doc->m_ChannelCount = Program().document.channelCount;
    // Called only while the gain control is shown, so that it does not stay open over the loaded
    // file.
    if (Program().gainTuning.gainControlShown) OnGainControl();
    // The capture can still be running here: without unsaved data, AskSaveQuestion returns before
    // it stops anything.
    if (doc->m_CaptureRunning) {
        OnScopeOnOff();
        doc->m_CaptureRunning = 0;
    }
    return true;
}

// Keeps the current logger set-up in a file before an opened file replaces it. This happens only
// with USB input, and not when an import has replaced the set-up, the data were transformed or a
// set-up is already parked.
void CFormTest::ParkLoggerSetup() {
    if (Program().acquisition.usbInput && !Program().document.importReplacedSetup && !Program().files.dataTransformed &&
        !Program().document.kyrsetSaved) {
        // Set before the save, so that one attempt is made whatever its result; the flag stays
        // until other code, such as applying a loaded file's settings, changes it.
        Program().document.kyrsetSaved = 1;
        SaveDocumentToPath(SilentName("kyrset"));
    }
}

// True means that the document holds the new file; the caller must still apply it to the view.
// reportMissing silences only the message for a missing file, while damaged and refused files are
// always reported.
bool CFormTest::ReadDataFile(const std::string& path, bool reportMissing) {
    CVantiroDoc* doc = GetDocument();
    if (!doc) return false;
    const LoadReport report = LoadDataFile(*doc, *this, path);
    if (report.outcome == LoadOutcome::Missing) {
        if (reportMissing)
            platform::MessageBox("File not found!", "File Not Found - " + platform::PathForMessage(path),
                                 platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
    if (report.outcome != LoadOutcome::Loaded) {
        std::string message = report.message;
        // A file misread for want of a settings block: the other choice of the option may read it.
        if (report.outcome == LoadOutcome::Damaged && doc->m_OpenWithSettings && !DataFileHoldsSettingsBlock(path))
            message += NoSettingsBlockHint();
        platform::MessageBox(message, "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
    // The opened file names the document, and the window's title with it.
    std::error_code ec;
    // If no absolute path can be formed, the path is used as it was given.
    const fs::path full = fs::absolute(path, ec);
    const wxString name = platform::PathToWx(ec ? path : full.string());
    doc->SetTitle(wxFileNameFromPath(name));
    doc->SetFilename(name, true);
    return true;
}

// Blocks the calling thread for at most 200 steps of 10 ms, two seconds in all, and ends early
// once no reply is pending. The flag must therefore be cleared by another thread. The poll timer
// stays off until RestoreLoggerChannelSetup starts it again.
void CFormTest::WaitForLoggerReply() {
    KillTimer(kPollTimer);
    for (int step = 0; step < 200 && m_Link.m_LinkState.m_ReplyPending.load(std::memory_order_acquire); ++step)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Must follow ApplyDocumentToView, because the channels' sensor codes pick the table entries to
// change. A set flag gives that sensor two decimals; a clear one leaves its entry alone. Without a
// document the loop does not run.
void CFormTest::RestoreTwoDecimals() {
    CVantiroDoc* doc = GetDocument();
    for (size_t c = 0; c < 3 && doc; ++c) {
        m_LoadedSettings.twoDecimals[c] = doc->m_TwoDecimals[c];
        if (m_LoadedSettings.twoDecimals[c]) {
            // The clamp keeps a sensor code from the file inside the decimals table.
            const int sensor = std::clamp(Program().acquisition.channelSensor[c], 0, kSensorCodeCount - 1);
            Program().sensors.sensorDecimals[static_cast<size_t>(sensor)] = 2;
        }
    }
}

// The order matters: unsaved data are settled before a name is asked for, and a file that will be
// refused is turned away before ParkLoggerSetup writes anything. In the logger variant a pending
// reply is awaited before the globals change, and the channel set-up is rebuilt afterwards from
// the loaded sensors.
void CFormTest::OnFileOpen() {
    if (!PrepareForOpening()) return;
    const std::string path = AskFileName(false, "");
    if (path.empty()) return;
    if (RefusedForOpenWithSettings(*GetDocument(), path)) return;
    ParkLoggerSetup();
    if (!ReadDataFile(path, true)) return;
    const bool logger = Program().acquisition.loggerVariant == 5;
    if (logger) WaitForLoggerReply();
    ApplyDocumentToView();
    if (logger) RestoreLoggerChannelSetup();
    RestoreTwoDecimals();
}

bool CFormTest::OpenStartupFile() { return OpenDataFile(m_strStartupFile); }

// Opens a known path without the dialog. Unlike OnFileOpen it neither waits for a logger reply nor
// rebuilds the logger's channel set-up. The result tells whether the file was loaded.
bool CFormTest::OpenDataFile(const std::string& path) {
    if (!PrepareForOpening()) return false;
    if (RefusedForOpenWithSettings(*GetDocument(), path)) return false;
    ParkLoggerSetup();
    // The title is a stored text: the file's name in the data files' code page (a name that is not
    // UTF-8 is kept as it is, most likely it is in that code page already).
    const std::string name = fs::path(path).filename().string();
    const std::string shownTitle = Program().painters.scopeTitle;
    Program().painters.scopeTitle = platform::IsUtf8(name) ? platform::Utf8ToWindows1252(name) : name;
    if (!ReadDataFile(path, true)) {
        // A file that is not opened leaves the graph's title as it was.
        Program().painters.scopeTitle = shownTitle;
        return false;
    }
    ApplyDocumentToView();
    RestoreTwoDecimals();
    return true;
}

// Derives the logger's flags, count, channel mask and sensor codes from the loaded channel
// sensors, then marks the set-up as unacknowledged and restarts the poll timer. It must run after
// the document has been applied and after WaitForLoggerReply.
void CFormTest::RestoreLoggerChannelSetup() {
    Program().files.loggerEnabledCount = 0;
    for (size_t c = 0; c < 4; ++c)
        Program().files.loggerChannelInUse[c] = Program().acquisition.channelSensor[c] > 0 ? 1 : 0;
    // k counts channels from 1 and indexes acqSettings directly, while the sensor arrays start at
    // 0.
    for (int k = 1; k <= 5; ++k) {
        const int sensor = Program().acquisition.channelSensor[static_cast<size_t>(k - 1)];
        Program().acquisition.acqSettings[static_cast<size_t>(k)] = sensor != 0 ? 1 : 0;
        m_ChannelSensorCode[static_cast<size_t>(k - 1)] = sensor;
        if (sensor != 0) {
            ++Program().files.loggerEnabledCount;
            // The last channel with a sensor wins: sensors on channels 1 and 3 give a count of 2
            // and a highest channel of 3. Without sensors the field keeps its former value.
            m_LoadedSettings.loggerHighestChannel = k;
        }
    }
    LoggerLinkState& link = m_Link.m_LinkState;
    // Starting from the present mask keeps the bits this loop does not decide. With mask 10
    // (channels 2 and 4), sensors on 1 and 3 only and the internal temperature off, channels 1 and
    // 3 are added, 2 is removed and 4 stays: 13.
    int mask = link.m_ChannelSetup.channelMask.load(std::memory_order_acquire);
    for (int k = 1; k <= 5; ++k) {
        const size_t c = static_cast<size_t>(k - 1);
        const bool enabled = Program().acquisition.acqSettings[static_cast<size_t>(k)] != 0;
        const int bit = 1 << c;
        if (k == 4) {
            // Channel 4 keeps its bit when it has no sensor; the box's own sensor reserves it.
            if (!enabled) continue;
            if (link.m_InternalTemperatureOn.load(std::memory_order_acquire)) {
                mask &= ~bit;
                continue;
            }
        }
        if (enabled) {
            mask |= bit;
            // The codes are stored before the mask, so that a thread which reads the new mask with
            // acquire order also finds the codes belonging to it.
            link.m_ChannelSetup.codes[c].store(SensorIdToGroupCode(Program().acquisition.channelSensor[c]),
                                               std::memory_order_release);
        } else {
            mask &= ~bit;
        }
    }
    link.m_ChannelSetup.channelMask.store(mask, std::memory_order_release);
    m_LoadedSettings.infoReplyPending = 1;
    link.m_AwaitingInfo.store(true, std::memory_order_release);
    link.m_SetupUnacknowledged.store(true, std::memory_order_release);
    SetTimer(kPollTimer, 1000);
}

// Loads a set-up or backup without asking about unsaved data or parking the logger set-up.
// startedByView must be true for the logger's reply to be awaited and its channels to be rebuilt.
bool CFormTest::LoadSettingsFile(const std::string& path, bool startedByView) {
    if (Program().acquisition.importRuns) return false;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        // The caller's banner would name a file that was never loaded.
        platform::MessageBox(
            platform::PathForMessage("The settings file " + path + " was not found; the current settings stay."),
            "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
    Program().painters.logicScopeOn = 0;
    Program().painters.scopeTitle.clear();
    // With both flags at 0, ParkLoggerSetup may save a logger set-up again, provided that none is
    // parked.
    Program().document.importReplacedSetup = 0;
    Program().files.dataTransformed = 0;
    CVantiroDoc* doc = GetDocument();
    if (!doc) return false;
    // The program's own set-ups and backups are read as they were written, whatever "Open with
    // Settings" says; the option is the user's again afterwards.
    const ReadAsWritten asWritten(*doc, DataFileHoldsSettingsBlock(path));
    // The callback runs only once the file has passed its checks, so a file that fails them does
    // not stop a running capture.
    const LoadReport report = LoadDataFile(*doc, *this, path, [this, doc] {
        if (doc->m_CaptureRunning) {
            doc->m_CaptureRunning = 0;
            if (m_Buttons.animatedButtons) {
                StartButtonAnimation(171);
                if (wxWindow* captured = wxWindow::GetCapture()) captured->ReleaseMouse();
            }
        }
    });
    if (report.outcome != LoadOutcome::Loaded) {
        platform::MessageBox(report.message, "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
    const bool logger = Program().acquisition.loggerVariant == 5 && startedByView;
    if (logger) WaitForLoggerReply();
    // The option set by asWritten is still in force here, and it has to be: applying the document
    // reads it to decide whether the settings block counts.
    ApplyDocumentToView();
    if (logger) RestoreLoggerChannelSetup();
    RestoreTwoDecimals();
    return true;
}

// The name is appended directly to the install folder's path, which must therefore end in a
// separator. During the view's set-up m_bSetUpDone is false, and the load then skips the logger
// steps.
bool CFormTest::LoadQuickSettingsFile(const std::string& name) {
    if (Program().acquisition.importRuns) return false;
    ChangeToInstallFolder(Program());
    return LoadSettingsFile(InstallFolderPath(Program()) + name, m_bSetUpDone);
}

bool CFormTest::LoadSettingsFromPath(const std::string& path) { return LoadSettingsFile(path, true); }

// Does nothing while the USB input is in use or when there is no backup path. Otherwise the backup
// is loaded like any settings file and replaces the data and settings at hand.
void CFormTest::ReloadAnalysisBackup() {
    if (Program().acquisition.usbInput) return;
    ChangeToInstallFolder(Program());
    // The backup lies in the user's data folder, where analysis mode wrote it.
    const std::string backup = AnalysisBackupPath(Program().acquisition);
    if (!backup.empty()) LoadSettingsFromPath(backup);
}
