// A new user's journeys through the real window: every kind of data file opened, every Quick Settings
// row that runs a section, every input of the Sensor menu after a set-up of another kind. Each checks
// what the window shows: title, legend, axis captions, the traces' pixels and a full redraw.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/listbox.h>
#include <wx/testing.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/keyed_data_table.h"
#include "platform/archive.h"
#include "platform/atomic_file.h"
#include "sensors/install_folder.h"
#include "platform/wx_services.h"
#include "platform/user_folders.h"
#include "shell/app/quick_settings_catalogue.h"
#include "analysis/analysis_mode.h"
#include "shell/dialogs/channel_pair_dialog.h"
#include "shell/dialogs/open_special_dialog.h"
#include "shell/dialogs/sensor_setup_dialogs.h"
#include "shell/app/modeless_windows.h"
#include "shell/app/vantiro_doc.h"
#include "shell/dialogs/keyed_table_dialogs.h"
#include "shell/view/data_viewer.h"
#include "shell/view/view_sound_io.h"
#include "shell/dialogs/drop_counter_dialogs.h"
#include "shell/dialogs/photogate_dialogs.h"
#include "shell/dialogs/user_experiments_dialog.h"
#include "acquisition/input_sources.h"
#include "state/command_ids.h"
#include "state/data_file_format.h"
#include "state/format_codes.h"
#include "state/acquisition_state.h"
#include "state/document_state.h"
#include "state/painter_state.h"
#include "state/quick_settings_state.h"
#include "state/sensor_catalogue.h"
#include "support/ksl_bytes.h"
#include "support/modal_dialog_answerer.h"
#include "support/modal_run.h"
#include "support/recorded_document.h"
#include "support/temp_folder.h"
#include "window_checks.h"
#include "shell/app/program.h"

namespace {

namespace fs = std::filesystem;

// The Sensor menu test picks group 2, position 1 in the logger dialog and expects this code back.
// The expected legends take their group name from entry 2 of the same catalogue, so code, dialog
// choice and legend have to change together.
constexpr int kVoltage = 61;  // group 2, position 1
// Equally far from zero on both sides, so on a centred trace one level lies above the plot's
// middle and the other below it, which is what TraceAt tells apart. Both fit in an int16_t sample.
constexpr int kHigh = 16000, kLow = -16000;

// An ALSA PCM of type null takes any playback and needs no hardware, so the tests run on a machine
// without a sound card and make no noise.
platform::SoundDevice NullSoundDevice() { return {"vantiro_null", "pcm.vantiro_null { type null }"}; }

// A recording whose channel 1 is high over its first half and low over its second.
DocumentData Recording(float code, int parameter, InputType inputType, int duration, int samples, int sensor) {
    DocumentData d = testing_support::RecordedDocument(code, parameter, inputType, duration, samples);
    testing_support::ShowCentred(d);
    // Channel 1 alone gets a sensor; 0 stands for no sensor. The range set below goes with it: -10
    // to 10 with a sensor, -1 to 1 without one.
    d.m_ChannelSensor = {sensor, 0, 0, 0, 0, 0};
    d.m_ChannelMin = {sensor ? -10.0 : -1.0, 0, 0, 0, 0, 0};
    d.m_ChannelMax = {sensor ? 10.0 : 1.0, 0, 0, 0, 0, 0};
    d.m_DisplayOptions[11] = 1;  // manual points joined by lines
    // The names and units the program writes with its sensors.
    for (size_t c = 0; c < 6; ++c) {
        const std::string name = c == 0 && sensor ? "Voltage (-10 to 10 V)" : "None Selected";
        const std::string unit = "V";
        // Copies the characters without a terminator; whatever follows them in the fixed-size
        // field stays as RecordedDocument left it.
        std::copy(name.begin(), name.end(), d.m_ChannelName[c].begin());
        std::copy(unit.begin(), unit.end(), d.m_ChannelUnit[c].begin());
    }
    // The step sits at samples / 2: with 400 samples, 0 to 199 are high and 200 to 399 low.
    // RecordingJourneyTest counts 200 of each in its saved file, so a change here needs a change
    // there.
    for (int i = 0; i < samples; ++i)
        d.m_ChannelData[0][static_cast<size_t>(i)] = static_cast<int16_t>(i < samples / 2 ? kHigh : kLow);
    return d;
}

// A file of the oldest format: one second of 22050 sample pairs, channel 1 first in each pair.
std::string OldFormatBytes() {
    // The archive holds bare values without names or tags, so the order and the width of these
    // writes are the format itself. One value too many or of the wrong width shifts everything
    // behind it.
    platform::ArchiveWriter ar;
    ar.WriteFloat(65535);
    ar.WriteFloat(65535);
    for (int i = 0; i < 17; ++i) ar.WriteInt32(i == 7 ? 2 : 0);
    ar.WriteInt32(1638);
    ar.WriteFloat(1638);
    for (int v : {0, 0, 0, 0, 0}) ar.WriteInt32(v);  // SINC_INT .. input type 0 (sound sensor)
    for (int i = 0; i < 8; ++i) ar.WriteInt32(0);
    for (int i = 0; i < 4; ++i) ar.WriteInt32(50);
    // Even positions are channel 1, odd ones the silent channel 2. The 44100 values make 22050
    // pairs, and i < 22050 covers the first 11025 of them, so the step falls after half a second.
    for (int i = 0; i < 44100; ++i) ar.WriteInt16(static_cast<int16_t>(i % 2 ? 0 : (i < 22050 ? kHigh : kLow)));
    ar.WriteUInt8(0);
    for (int i = 0; i < 4; ++i) ar.WriteString("");
    return ar.Bytes();
}

// The common ground of these tests: the base class brings up the real window, and this one swaps
// in the silent sound device, restarts the program within a test and classifies where channel 1's
// trace lies. Google Test makes a new object for each test, so the temp folder is not shared
// between them.
class UserJourneyTest : public testing_support::RealWindowFixture {
protected:
    void SetUp() override {
        // The base has to go first, because m_view exists only once it has run. RestartProgram
        // calls this method again, so the new view gets the null device too.
        RealWindowFixture::SetUp();
        m_view->SoundIo().m_Device = NullSoundDevice();
    }
    std::string FrameTitle() const { return m_frame->GetTitle().utf8_string(); }
    // Closes the window and starts afresh in the same home.
    void RestartProgram() {
        // wxWidgets wants a pushed event handler taken off its window before that window is
        // destroyed. RemoveEventHandler unlinks the spy without deleting it, which matters because
        // it is a member of the fixture and is used again after the restart.
        m_view->FormWindow()->RemoveEventHandler(&m_spy);
        TearDownView();
        SetUp();
    }
    // Where channel 1's trace lies in a column of the plot: above the middle, below it, or nowhere.
    enum class Trace { Above, Below, None };
    // Rows grow downwards, so the last row above the middle means the whole column is above it,
    // and the first row below the middle means it is all below. With a middle of 110, rows 40 to
    // 45 give Above, while rows 40 to 160 give None. None therefore also covers a vertical step or
    // a flat line through the middle, not just an empty column.
    Trace TraceAt(const wxImage& image, double fraction) {
        const PlotRect& p = Program().display.plotRect;
        const std::vector<int> rows = TraceRowsAt(image, p.left + static_cast<int>(fraction * p.width));
        if (rows.empty()) return Trace::None;
        const int middle = p.top + p.height / 2;
        if (rows.back() < middle) return Trace::Above;
        if (rows.front() > middle) return Trace::Below;
        return Trace::None;
    }

    // Survives RestartProgram, which rebuilds the window but not the fixture, so a file saved
    // before the restart can be opened after it.
    testing_support::TempFolder m_folder;
};

// One row of the table that drives FileJourneyTest. The writer is a function, so nothing touches
// the disk until the row's own test calls it with a path in its temp folder.
struct FileJourney {
    const char* kind;
    const char* name;
    std::function<std::string(const fs::path&)> write;  // writes the file, returns its path
    bool withSettings;                                  // the document opens with the settings block
    // Left empty in the rows with otherChoice, because their test returns before any text is
    // looked at.
    std::vector<std::string> texts;                     // legend and captions the window shows
    bool traceStep;                                     // the high half left of the low one; else no trace
    const char* needs;                                  // a fix this row waits for, or nullptr
    // Opened with the other "Open with Settings" choice than it was saved with: every way of opening it
    // refuses it with a box naming the option, and the window keeps what it showed.
    bool otherChoice = false;
};

std::string Saved(DocumentData d, const fs::path& path) {
    SaveDocumentFile(d, path, nullptr);
    return path.string();
}

std::string Copied(const std::string& shipped, const fs::path& path) {
    // Works on a copy, so that the shipped file stays untouched. The name is appended as it
    // stands, so the folder path must end with its separator.
    fs::copy_file(InstallFolderPath(Program()) + shipped, path, fs::copy_options::overwrite_existing);
    return path.string();
}

// Tests pick a row by its index, so the range in INSTANTIATE_TEST_SUITE_P must match the number of
// rows. The name generator there calls this function outside a test and uses just the kind; the
// texts count only when a test calls it with the program running.
std::vector<FileJourney> FileJourneys() {
    const std::string voltageGroup = "CH1: [" + Program().sensors.sensorGroupName[2] + "]";
    return {
        {"soundcard",
         "sound.vq6",
         [](const fs::path& p) {
             // One second at 44100 samples and no sensor, so the time axis is in milliseconds and
             // there is no sensor legend to look for.
             return Saved(Recording(kFormatSoundcard, 2009213, InputType::LineInput, 1, 44100, 0), p);
         },
         true,
         {"Time (ms)"},
         true,
         nullptr},
        {"logger",
         "logger.vq6",
         [](const fs::path& p) {
             // A rate of 40 over 10 seconds gives the 400 samples. The first value of
             // m_LoggerState repeats that rate, as it does with 50 in the oscilloscope row and 10
             // in the replay row; keep the two equal.
             DocumentData d = Recording(kFormatLogger, 40, InputType::UsbLogger, 10, 400, kVoltage);
             d.m_LoggerState = {40, 0, 0, 1};
             return Saved(d, p);
         },
         true,
         {voltageGroup + " - Voltage (-10 to 10 V)", "Time (s)"},
         true,
         nullptr},
        {"logger oscilloscope",
         "osc.vq6",
         [](const fs::path& p) {
             DocumentData d = Recording(kFormatLoggerOsc, 50, InputType::UsbLogger, 1, 50, kVoltage);
             // A second channel carries the same sensor and name, so the file has two channels in
             // use. The step is in channel 1 alone, and that is the trace and legend the row
             // checks.
             d.m_ChannelSensor[1] = kVoltage;
             d.m_ChannelName[1] = d.m_ChannelName[0];
             d.m_LoggerState = {50, 1, 0, 1};
             return Saved(d, p);
         },
         true,
         {voltageGroup + " - Voltage (-10 to 10 V)"},
         true,
         nullptr},
        {"manual sampling",
         "manual.vq6",
         [](const fs::path& p) {
             DocumentData d = Recording(kFormatLogger, 40, InputType::UsbLogger, 10, 400, kVoltage);
             d.m_LoggerState = {40, 0, 0, 1};
             d.m_ManualSampling = {1, 30};
             d.m_SampleCount = 30;
             // Recording put its step at sample 200, far outside the 30 points taken by hand. The
             // refill moves it to point 15, so that both halves lie within the points shown.
             for (size_t i = 0; i < 400; ++i) d.m_ChannelData[0][i] = static_cast<int16_t>(i < 15 ? kHigh : kLow);
             return Saved(d, p);
         },
         true,
         {voltageGroup + " - Voltage (-10 to 10 V)", "Index"},
         true,
         nullptr},
        {"replay",
         "replay.vq6",
         [](const fs::path& p) {
             DocumentData d = Recording(kFormatReplay, 10, InputType::UsbLogger, 30, 300, kVoltage);
             d.m_LoggerState = {10, 0, 1, 1};
             return Saved(d, p);
         },
         true,
         {voltageGroup + " - Voltage (-10 to 10 V)", "Time (s)"},
         true,
         nullptr},
        {"old format",
         "old.vq6",
         [](const fs::path& p) {
             // Written as raw bytes, since the other rows' route through SaveDocumentFile starts
             // from a DocumentData and not from this layout. Binary mode keeps the bytes from
             // being translated.
             std::ofstream out(p, std::ios::binary);
             const std::string bytes = OldFormatBytes();
             out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
             return p.string();
         },
         true,
         {"Time (ms)"},
         true,
         nullptr},
        {"saved without settings",
         "logger_bare.vq6",
         [](const fs::path& p) {
             // The file written here still has its settings block. Because withSettings is false,
             // the test opens it, saves it again without the block and goes on with that second
             // file.
             DocumentData d = Recording(kFormatLogger, 40, InputType::UsbLogger, 10, 400, kVoltage);
             d.m_LoggerState = {40, 0, 0, 1};
             return Saved(d, p);
         },
         false,
         {voltageGroup + " - Voltage (-10 to 10 V)", "Time (s)"},
         true,
         nullptr},
        {"prepared set-up without a recording",
         "setup.vq6",
         [](const fs::path& p) {
             DocumentData d = Recording(kFormatLogger, 40, InputType::UsbLogger, 10, 400, kVoltage);
             d.m_LoggerState = {40, 0, 0, 1};
             // The high and low samples stay in the buffer and just the count is zero. A trace in
             // the picture would show that the samples were drawn in spite of the count.
             d.m_SampleCount = 0;
             return Saved(d, p);
         },
         true,
         {voltageGroup + " - Voltage (-10 to 10 V)"},
         false,
         nullptr},
        {"with settings opened without",
         "logger_full.vq6",
         [](const fs::path& p) {
             // The same file as in the logger row, which opens well with the option on. Here the
             // option is off, so the option is the single reason for the refusal.
             DocumentData d = Recording(kFormatLogger, 40, InputType::UsbLogger, 10, 400, kVoltage);
             d.m_LoggerState = {40, 0, 0, 1};
             return Saved(d, p);
         },
         true,
         {},
         false,
         nullptr,
         true},
        {"shipped soundcard set-up opened without settings",
         "Sound12.vq6",
         [](const fs::path& p) { return Copied("Sound12.vq6", p); },
         true,
         {},
         false,
         nullptr,
         true},
        {"shipped logger set-up opened without settings",
         "Mech_Ger1.vq6",
         [](const fs::path& p) { return Copied("Mech_Ger1.vq6", p); },
         true,
         {},
         false,
         nullptr,
         true},
        {"without settings opened with",
         "logger_short.vq6",
         [](const fs::path& p) {
             // The bare file needs the option off. The test makes that file first, then turns the
             // option on and expects each way of opening to refuse it.
             DocumentData d = Recording(kFormatLogger, 40, InputType::UsbLogger, 10, 400, kVoltage);
             d.m_LoggerState = {40, 0, 0, 1};
             return Saved(d, p);
         },
         false,
         {},
         false,
         nullptr,
         true},
    };
}

// Clicks graph 1's Browse button of "Open Special..." and then cancels the dialog.
class BrowseGraphOneAndCancel : public wxExpectModalBase<Copensp> {
protected:
    // ProcessEvent runs the button's handler at once, so the file dialog that Browse brings up
    // opens and closes inside this call. That is why the caller lists this expectation first and
    // the one for wxFileDialog second. Cancelling afterwards leaves the outer dialog without an OK
    // that could load anything.
    int OnInvoked(Copensp* dialog) const override {
        wxButton* browse = dialog->Browse(1);
        wxCommandEvent click(wxEVT_BUTTON, browse->GetId());
        click.SetEventObject(browse);
        browse->GetEventHandler()->ProcessEvent(click);
        return wxID_CANCEL;
    }
};

// Runs one row of FileJourneys per test. Rows with otherChoice go through ExpectRefusedEveryWay;
// the others are opened once and compared with their expected picture.
class FileJourneyTest : public UserJourneyTest, public ::testing::WithParamInterface<size_t> {
protected:
    // The start-up file, File > Open and Open Special each refuse the file, name the option and change
    // nothing on screen or in the document.
    void ExpectRefusedEveryWay(const std::string& path) {
        const int option = m_view->GetDocument()->m_OpenWithSettings;
        struct Route {
            const char* how;
            std::function<void()> open;
        };
        // The lambdas capture path and this by reference and are called within this function, so
        // nothing they refer to can go out of scope.
        const Route routes[] = {
            {"start-up file",
             [&] {
                 m_view->m_strStartupFile = path;
                 EXPECT_FALSE(m_view->OpenStartupFile());
             }},
            {"File > Open", [&] { wxTEST_DIALOG(RunMenuCommand(ID_FILE_OPEN), wxExpectModal<wxFileDialog>(path)); }},
            {"Open Special",
             [&] {
                 wxTEST_DIALOG(RunMenuCommand(ID_OPEN_SPECIAL), BrowseGraphOneAndCancel(),
                               wxExpectModal<wxFileDialog>(path));
             }},
        };
        const PlotRect& p = Program().display.plotRect;
        // Compares the exact pixel rows at two columns, which is stricter than TraceAt: a trace
        // that stays above the middle but moves by one pixel is noticed. An empty column compares
        // as well, so this also works when the window shows no trace.
        auto traceRows = [&] {
            const wxImage image = BackBufferImage();
            std::vector<std::vector<int>> rows;
            for (double at : {0.25, 0.65}) rows.push_back(TraceRowsAt(image, p.left + static_cast<int>(at * p.width)));
            return rows;
        };
        for (const Route& route : routes) {
            SCOPED_TRACE(route.how);
            // A fresh repaint gives the snapshot a defined starting point; leftovers of the route
            // before could otherwise count as a difference.
            m_view->Repaint();
            Settle();
            const std::string title = FrameTitle();
            const auto shown = traceRows();
            // A reference to the live document, read again after the attempt, whereas samples,
            // code and display are copies taken before it. Copying the document here or referring
            // to the buffer would make the later comparisons compare a value with itself.
            const DocumentData& doc = *m_view->GetDocument();
            const SampleBuffer samples = doc.m_ChannelData[0];
            const int code = static_cast<int>(doc.m_FormatCode);
            const int display = static_cast<int>(Program().display.displayMode);
            // The box of the previous route must go, or the count of exactly one box below would
            // fail from the second route on.
            m_boxes->Clear();

            route.open();
            // Has to stop the test on failure, because the next line reads the first box.
            ASSERT_EQ(m_boxes->Boxes().size(), 1u);
            const std::string& text = m_boxes->Boxes()[0].text;
            EXPECT_NE(text.find(fs::path(path).filename().string()), std::string::npos) << text;
            EXPECT_NE(text.find("Options > Advanced > File Options > \"Open with Settings\""), std::string::npos)
                << text;
            EXPECT_EQ(FrameTitle(), title);
            EXPECT_EQ(doc.m_ChannelData[0], samples);
            EXPECT_EQ(static_cast<int>(doc.m_FormatCode), code);
            EXPECT_EQ(static_cast<int>(Program().display.displayMode), display);
            EXPECT_EQ(doc.m_OpenWithSettings, option);
            Settle();
            // Checked twice on purpose: first the picture as the refused attempt left it, then
            // again after a full repaint. The second catches state that was changed but not yet
            // drawn.
            EXPECT_EQ(traceRows(), shown);
            m_view->Repaint();
            EXPECT_EQ(traceRows(), shown);
        }
    }
};

TEST_P(FileJourneyTest, OpensAsItWasSaved) {
    // Fetched anew inside the test, with the program running, so the legend texts hold the sensor
    // group name the window will use.
    const FileJourney j = FileJourneys()[GetParam()];
    SCOPED_TRACE(j.kind);
    if (j.needs) GTEST_SKIP() << "waits for the loading fix: " << j.needs;
    std::string path = j.write(m_folder.Path() / j.name);
    if (!j.withSettings) {
        // The user saves the open recording without its settings and opens that file the same way.
        ASSERT_TRUE(m_view->OpenDataFile(path));
        // The full file is open at this point, and the bare one is made from it by the program's
        // own save. The prefix bare_ keeps the two files apart.
        CVantiroDoc& doc = *m_view->GetDocument();
        path = (m_folder.Path() / ("bare_" + std::string(j.name))).string();
        // Switched off for this one save and put back right after it, so that the flag cannot
        // influence the open under test.
        doc.m_SaveWithSettings = 0;
        ASSERT_TRUE(m_view->SaveDocumentToPath(path)) << (m_boxes->Boxes().empty() ? "" : m_boxes->Boxes()[0].text);
        doc.m_SaveWithSettings = 1;
        doc.m_OpenWithSettings = 0;
        // Only the file can bring the step back.
        std::fill(doc.m_ChannelData[0].begin(), doc.m_ChannelData[0].end(), int16_t{0});
    }
    if (j.otherChoice) {
        // The opposite of what the file needs: off for a file with settings, on for one without.
        // In the second case it undoes the off setting made for the bare file above.
        m_view->GetDocument()->m_OpenWithSettings = j.withSettings ? 0 : 1;
        ExpectRefusedEveryWay(path);
        return;
    }
    Settle();
    // Texts painted before this point are dropped after pending paints have been handled, so
    // Painted below can match just what opening the file draws.
    m_spy.Forget();
    const bool opened = m_view->OpenDataFile(path);
    // Reported before the assertion, so that a refused file shows the program's own message and
    // not merely a false result.
    for (const auto& box : m_boxes->Boxes()) ADD_FAILURE() << box.text;
    ASSERT_TRUE(opened);

    m_view->GetDocument()->m_OpenWithSettings = 1;
    // rfind with position 0 looks at the start of the string alone, so this says that the title
    // begins with the file's name.
    EXPECT_EQ(FrameTitle().rfind(fs::path(path).filename().string(), 0), 0u) << FrameTitle();
    for (const std::string& text : j.texts) EXPECT_TRUE(Painted(text)) << text << " in" << AllPaintedTexts();
    EXPECT_TRUE(BackBufferIsCurrent());
    EXPECT_TRUE(WholeFormPainted());
    const wxImage image = BackBufferImage();
    if (j.traceStep) {
        // The two columns lie on either side of the step, so a trace that is mirrored, inverted or
        // flat fails at least one of them.
        EXPECT_EQ(TraceAt(image, 0.25), Trace::Above);
        EXPECT_EQ(TraceAt(image, 0.65), Trace::Below);
    } else {
        EXPECT_EQ(TraceAt(image, 0.25), Trace::None);
        EXPECT_EQ(TraceAt(image, 0.65), Trace::None);
    }
}

// The end of the range is excluded, so 0 to 12 covers the twelve rows of FileJourneys. A
// thirteenth row is not run until this number grows.
INSTANTIATE_TEST_SUITE_P(EveryKind, FileJourneyTest, ::testing::Range<size_t>(0, 12),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             // Google Test takes letters, digits and underscores in a test name
                             // and needs each name to be unique. Blanks are dropped, so "logger
                             // oscilloscope" becomes "loggeroscilloscope"; two kinds that differ
                             // just in blanks would clash.
                             std::string name;
                             for (char c : std::string(FileJourneys()[info.param].kind))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

// A KSL recording of channel 1 (the voltage sensor, 0 to 4095 over -10 to 10 V) at 10 Hz: its first half
// of readings high, its second low.
std::string KslRecordingBytes(int32_t duration, int32_t readings) {
    std::vector<int> values;
    // On the scale of 0 to 4095 for -10 to 10 V, 3072 is about +5 V and 1024 about -5 V. With 70
    // readings, 0 to 34 are high and 35 to 69 low.
    for (int i = 0; i < readings; ++i) values.push_back(i < readings / 2 ? 3072 : 1024);
    return testing_support::KslBytes("QZRTFJ", 0, kVoltage, 10, duration, values);
}

TEST_F(UserJourneyTest, AKslRecordingBetweenTheDurationsShowsOnceAndWholeAndSavesSo) {
    // Both files have a rate of 10, so 7 seconds make 70 readings and 10 seconds make 100. The
    // short one goes between the durations the record can have and is shown in a record of 10
    // seconds.
    const fs::path seven = m_folder.Write("seven.ksl", KslRecordingBytes(7, 70));
    const fs::path ten = m_folder.Write("ten.ksl", KslRecordingBytes(10, 100));
    // The 7 s recording in a 10 s record: samples 30 to 99, the step after reading 35.
    auto check = [this](const char* when) {
        SCOPED_TRACE(when);
        for (const auto& box : m_boxes->Boxes()) ADD_FAILURE() << box.text;
        const CVantiroDoc& doc = *m_view->GetDocument();
        EXPECT_EQ(doc.m_Duration, 10);
        EXPECT_EQ(m_view->GetDisplaySampleCount(), 100);
        EXPECT_EQ(Program().acquisition.sampleCount, 70);
        const SampleBuffer& ch1 = doc.m_ChannelData[0];
        ASSERT_GE(ch1.size(), 100u);
        EXPECT_GT(ch1[30], 10000);
        // Reading 35, the first low one, lands on sample 30 + 35 = 65. Samples 64 and 65 are thus
        // the two sides of the step, and a shift by one sample in either direction fails here.
        EXPECT_EQ(ch1[64], ch1[30]);
        EXPECT_LT(ch1[65], -10000);
        EXPECT_EQ(ch1[99], ch1[65]);
        Settle();
        // The readings from the left edge as the logger draws a recording, once: nothing after its 7 s.
        const wxImage image = BackBufferImage();
        // The 70 readings fill the first 70 % of the plot's width, with the step at 35 %. So 20 %
        // is high, 50 % low and 80 % empty; a recording drawn from its place in the buffer, or
        // drawn twice, would leave a trace at 80 %.
        EXPECT_EQ(TraceAt(image, 0.2), Trace::Above);
        EXPECT_EQ(TraceAt(image, 0.5), Trace::Below);
        EXPECT_EQ(TraceAt(image, 0.8), Trace::None);
        EXPECT_TRUE(Painted("Time (s)")) << AllPaintedTexts();
    };
    auto openKsl = [this](const fs::path& path) {
        wxTEST_DIALOG(RunMenuCommand(ID_OPEN_KSL_FILE), wxExpectModal<wxFileDialog>(path.string()));
    };

    openKsl(seven);
    check("after start-up");
    // Fills the whole record with 100 readings, so anything the short recording fails to replace
    // on its second opening would show up in the checks.
    openKsl(ten);
    ASSERT_EQ(m_view->GetDisplaySampleCount(), 100);
    openKsl(seven);
    check("after a 10 s recording");

    const fs::path saved = m_folder.Path() / "seven saved.vq6";
    wxTEST_DIALOG(RunMenuCommand(ID_FILE_SAVE_AS), wxExpectModal<wxFileDialog>(saved.string()));
    // A copy, because opening the 10 second recording next overwrites the buffer. That opening
    // also makes sure the saved file itself has to bring the samples back.
    const std::vector<int16_t> shown(m_view->GetDocument()->m_ChannelData[0].begin(),
                                     m_view->GetDocument()->m_ChannelData[0].begin() + 100);
    openKsl(ten);
    wxTEST_DIALOG(RunMenuCommand(ID_FILE_OPEN), wxExpectModal<wxFileDialog>(saved.string()));
    check("saved and opened again");
    const SampleBuffer& reopened = m_view->GetDocument()->m_ChannelData[0];
    ASSERT_GE(reopened.size(), 100u);
    EXPECT_EQ(std::vector<int16_t>(reopened.begin(), reopened.begin() + 100), shown);
}

TEST_F(UserJourneyTest, TheProgramsOwnFilesAreReadAsWrittenWhateverOpenWithSettingsSays) {
    CVantiroDoc& doc = *m_view->GetDocument();
    // A Quick Settings row that loads a shipped set-up ("Session 12: Electromagnetic Induction").
    constexpr int kSession12 = 32850;
    // A snapshot of what loading a set-up changes, compared member by member. The float is
    // compared exactly, which is right here because both values come from loading the same file.
    struct Shown {
        int displayMode, inputType, duration, sampleCount;
        float code;
        SampleBuffer channel1;
        bool operator==(const Shown&) const = default;
    };
    auto shown = [&] {
        return Shown{Program().display.displayMode,
                     static_cast<int>(Program().acquisition.inputType),
                     static_cast<int>(Program().acquisition.monitorDuration),
                     Program().acquisition.sampleCount,
                     doc.m_FormatCode,
                     doc.m_ChannelData[0]};
    };
    RunMenuCommand(kSession12);
    const Shown withOption = shown();
    // The menu command toggles the option, and the assertion after it makes sure that it is now
    // off and not on.
    RunMenuCommand(ID_OPEN_WITH_SETTINGS);
    ASSERT_EQ(doc.m_OpenWithSettings, 0);
    // A different set-up in between, with an assertion that it really differs. Without it, a
    // second load that did nothing would still match the first snapshot.
    m_view->LoadQuickSettingsSection(40);
    ASSERT_FALSE(shown() == withOption);
    RunMenuCommand(kSession12);
    for (const auto& box : m_boxes->Boxes()) ADD_FAILURE() << box.text;
    EXPECT_TRUE(shown() == withOption);
    EXPECT_EQ(doc.m_OpenWithSettings, 0);  // the user's choice stays

    // The analysis backup, written with settings and read back with the option off.
    Program().display.displayMode = ToDisplayMode(14);
    ASSERT_TRUE(m_view->SaveDocumentToPath(AnalysisBackupPath(Program().acquisition)));
    // Moves the mode away from the 14 just saved. Getting 14 back then proves that the settings
    // block of the backup was read although the user's option is off.
    Program().display.displayMode = DisplayMode::Channel1;
    m_view->ReloadAnalysisBackup();
    EXPECT_EQ(Program().display.displayMode, 14);
    // Written without settings, it is read so with the option on.
    RunMenuCommand(ID_OPEN_WITH_SETTINGS);
    doc.m_SaveWithSettings = 0;
    const SampleBuffer samples = doc.m_ChannelData[0];
    ASSERT_TRUE(m_view->SaveDocumentToPath(AnalysisBackupPath(Program().acquisition)));
    doc.m_SaveWithSettings = 1;
    // Overwrites the samples with a value the saved ones must replace, so the comparison below
    // holds only if the reload read them from the file.
    std::fill(doc.m_ChannelData[0].begin(), doc.m_ChannelData[0].end(), int16_t{1});
    m_view->ReloadAnalysisBackup();
    for (const auto& box : m_boxes->Boxes()) ADD_FAILURE() << box.text;
    EXPECT_EQ(doc.m_ChannelData[0], samples);
    EXPECT_EQ(doc.m_OpenWithSettings, 1);
}

// A file that the data-file tool writes from the dump of a saved recording, with some of its lines changed.
std::string WrittenByTheTool(DocumentData d, const fs::path& path, const std::map<std::string, std::string>& changed) {
    // Turns a saved document into text with the tool, replaces the named lines and lets the tool
    // write a data file from the result. This puts values into a file that the program's own save
    // might not write.
    const std::string saved = Saved(std::move(d), path.string() + ".saved");
    std::istringstream dump(platform::RunAndCapture({VANTIRO_DATAFILE_TOOL, "dump", saved}));
    std::string text, line;
    size_t replaced = 0;
    while (std::getline(dump, line)) {
        // The dump has lines of the form "name = value", and the name ends at the first blank. A
        // line without a blank is taken whole, since substr accepts npos as a length.
        const std::string name = line.substr(0, line.find(' '));
        if (const auto found = changed.find(name); found != changed.end()) {
            line = name + " = " + found->second;
            ++replaced;
        }
        text += line + "\n";
    }
    // A misspelled or renamed field would leave the file unchanged and the test would pass for the
    // wrong reason. With two changes asked for, two lines must have been replaced.
    EXPECT_EQ(replaced, changed.size()) << text;
    const std::string textPath = path.string() + ".txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file. The tool started below needs the complete text.
    std::ofstream(textPath, std::ios::binary) << text;
    // Removes the output of an earlier call, since both cases of the test below use the same path.
    // The check for a regular file then speaks for this run of the tool.
    fs::remove(path);
    platform::RunAndCapture({VANTIRO_DATAFILE_TOOL, "write", textPath, path.string()});
    EXPECT_TRUE(fs::is_regular_file(path));
    return path.string();
}

// Answers "View Data" with OK as it opened, keeping the choices it was given.
class KeepChannelPair : public wxExpectModalBase<DlgTestData> {
public:
    // Mutable because OnInvoked is const in the wxWidgets base class, yet has to hand the choices
    // back to the test. They stay at -1 if the dialog never came up.
    mutable int m_channelA = -1, m_channelB = -1;

protected:
    int OnInvoked(DlgTestData* dialog) const override {
        m_channelA = dialog->m_nChannelA;
        m_channelB = dialog->m_nChannelB;
        return wxID_OK;
    }
};

TEST_F(UserJourneyTest, ChannelAAndBAfterAFileWithoutAPairOfItsOwn) {
    struct Case {
        const char* kind;
        float code;
        std::array<int, 2> pair;  // what the file holds as channels A and B
        int archiveFlagInFile;
        int archiveFlagBefore;  // the program's flag before the open
    };
    // Neither 0 and 0 nor 9 and -1 names a usable pair, so both must fall back to the same
    // default. The two flags are opposite in each case, so whichever one a wrong load kept, the
    // file's or the program's, one of the cases would end with 1.
    const Case cases[] = {
        {"written by the file tool", kFormatLogger, {0, 0}, 1, 0},
        {"out of range, after a calculator archive", kFormat2009222, {9, -1}, 0, 1},
    };
    const fs::path archive = fs::path(InstallFolderPath(Program())) / "zt_calc.dat";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Starts without the archive, so the check at the end of the loop shows that neither
        // opening the file nor viewing the pair has made one. Removing a file that is not there is
        // no error.
        fs::remove(archive);
        DocumentData d = Recording(c.code, 40, InputType::UsbLogger, 10, 400, kVoltage);
        d.m_LoggerState = {40, 0, 0, 1};
        const std::string path = WrittenByTheTool(
            d, m_folder.Path() / "pair.vq6",
            {{"m_ViewGeometry.abChannels", std::to_string(c.pair[0]) + " " + std::to_string(c.pair[1])},
             {"m_CalcState.archiveSaved", std::to_string(c.archiveFlagInFile)}});
        m_view->m_Calculator.calcArchiveSaved = c.archiveFlagBefore;
        wxTEST_DIALOG(RunMenuCommand(ID_FILE_OPEN), wxExpectModal<wxFileDialog>(path));
        EXPECT_EQ(m_view->m_Calculator.calcArchiveSaved, 0);
        EXPECT_EQ(m_view->GetDocument()->m_CalcState.archiveSaved, 0);

        KeepChannelPair pair;
        wxTEST_DIALOG(RunMenuCommand(ID_VIEW_CHANNELS_A_AND_B_OVERLAP), pair);
        for (const auto& box : m_boxes->Boxes()) ADD_FAILURE() << box.text;
        m_boxes->Clear();
        // The dialog must offer channel 2 as A and channel 1 as B, in place of the unusable pair
        // in the file.
        EXPECT_EQ(pair.m_channelA, 2);
        EXPECT_EQ(pair.m_channelB, 1);
        EXPECT_EQ(Program().display.displayMode, DisplayMode::ChannelsAAndBOverlap);
        Settle();
        // Channel B is channel 1: its step over the whole plot.
        const wxImage image = BackBufferImage();
        EXPECT_EQ(TraceAt(image, 0.25), Trace::Above);
        EXPECT_EQ(TraceAt(image, 0.65), Trace::Below);
        EXPECT_TRUE(Painted("Time (s)")) << AllPaintedTexts();
        EXPECT_FALSE(fs::exists(archive));
    }
}

TEST_F(UserJourneyTest, EveryQuickSettingsSectionRowRedrawsTheWholeWindow) {
    // Some rows may bring up this modal dialog, which would wait for a user for ever. The answerer
    // cancels it and stays in force until the test ends.
    testing_support::ModalDialogAnswerer dropCounter(testing_support::AnswerDialog<CDipCountCalibrate>(wxID_CANCEL));
    int rows = 0;
    for (const QuickSettingsRow& row : QuickSettingsCatalogue()) {
        // The rows that run a section and load no file of their own.
        if (row.handler != QuickSettingsRow::Handler::Row || !row.item || !(row.steps & kStepS) || (row.steps & kStepF))
            continue;
        SCOPED_TRACE(row.item);
        ++rows;
        // Another set-up first: the row must replace its picture.
        m_view->LoadQuickSettingsSection(40);
        m_view->Repaint();
        Settle();
        m_spy.Forget();
        // Emptied so that the banner compared below can come only from this row's command.
        m_view->m_strSettingsBanner.clear();

        RunMenuCommand(row.command);
        for (const auto& box : m_boxes->Boxes()) ADD_FAILURE() << box.text;
        // A fresh recorder for each row, so that a box is reported once, under the row that caused
        // it.
        m_boxes = std::make_unique<testing_support::MessageBoxRecorder>();
        EXPECT_EQ(m_view->m_strSettingsBanner, "Quick settings loaded from  < " + std::string(row.title) + " >");
        EXPECT_EQ(Program().painters.scopeTitle, "");
        EXPECT_NE(Program().acquisition.inputType, InputType::UsbLogger) << "the sound module's inputs";
        // Stops at the bracket because the unit differs between set-ups: both "Time (s)" and "Time
        // (ms)" match.
        EXPECT_TRUE(Painted("Time (")) << AllPaintedTexts();
        EXPECT_FALSE(Painted("Temperature ")) << AllPaintedTexts();
        EXPECT_TRUE(WholeFormPainted());
        // The banner stays in the back buffer until the next repaint.
        EXPECT_FALSE(BackBufferIsCurrent());
    }
    // Keeps the test from passing with an empty loop when the filter above stops matching. Adding
    // or removing such a row in the catalogue means changing this number.
    EXPECT_EQ(rows, 19);
}

struct InputJourney {
    const char* item;
    int command;
    int before;  // the section of the set-up made first
    InputType inputType;
    std::string quantity;  // the word channel 1's axis shows
};

TEST_F(UserJourneyTest, EveryInputOfTheSensorMenuAfterASetUpOfAnotherKind) {
    // The sound inputs start from section 40, the logger from section 80, so that each command has
    // to replace an input of another kind and not just confirm the one in use.
    const InputJourney journeys[] = {
        {"Sound Sensor", kCommandSoundSensor, 40, InputType::SoundSensor, "Sound Signal"},
        {"Induced E.M.F. Sensor", kCommandInducedEmfSensor, 40, InputType::InducedEmfSensor, "Voltage"},
        {"Stethoscope", kCommandStethoscope, 40, InputType::Stethoscope, "Heart Beat Signal"},
        {"Line Input", kCommandLineInput, 40, InputType::LineInput, "CH2: [Kelvary Sensors] - Line Input"},
        {"Generator Direct", kCommandGeneratorDirect, 40, InputType::GeneratorDirect,
         "CH2: [Kelvary Sensors] - Generator Direct"},
        {"qLinker KSL/mini...", ID_QLINKER_KSL_MINI, 80, InputType::UsbLogger, "Voltage"},
    };
    // Fills in the logger dialog with the voltage sensor on the first channel and no sensor
    // elsewhere, then answers OK. Returning wxID_NONE lets a dialog of another class run as usual.
    testing_support::ModalDialogAnswerer setup([](wxDialog* shown) {
        auto* logger = dynamic_cast<CqlinkerKS*>(shown);
        if (!logger) return static_cast<int>(wxID_NONE);
        logger->m_Groups = {2, 0, 0, 0, 0};
        logger->m_Positions = {1, 0, 0, 0, 0};
        return static_cast<int>(wxID_OK);
    });
    for (const InputJourney& j : journeys) {
        SCOPED_TRACE(j.item);
        m_view->LoadQuickSettingsSection(j.before);
        m_view->Repaint();
        Settle();
        m_spy.Forget();
        RunMenuCommand(j.command);
        for (const auto& box : m_boxes->Boxes()) ADD_FAILURE() << box.text;
        m_boxes = std::make_unique<testing_support::MessageBoxRecorder>();
        EXPECT_EQ(Program().acquisition.inputType, j.inputType);
        if (j.inputType == InputType::UsbLogger) {
            EXPECT_EQ(Program().acquisition.channelSensor[0], kVoltage);
        } else {
            // A sound input has no logger sensors, so codes left by the set-up before must be
            // cleared; otherwise the old sensor would still describe the channel.
            for (size_t c = 0; c < 3; ++c) EXPECT_EQ(Program().acquisition.channelSensor[c], 0) << "channel " << c + 1;
        }
        EXPECT_TRUE(Painted(j.quantity)) << AllPaintedTexts();
        EXPECT_FALSE(Painted("Temperature ")) << AllPaintedTexts();
        EXPECT_TRUE(BackBufferIsCurrent());
        EXPECT_TRUE(WholeFormPainted());
    }
}


// Rows typed in with two decimals, plotted, saved and opened again: the file keeps the channels'
// two-decimals flags, and the data viewer and the plot show what was typed.
TEST_F(UserJourneyTest, TypedInRowsKeepTheirTwoDecimalsThroughSaveAndOpen) {
    KeyedDataTable table;
    table.names = {"Force", "Length", "Mass"};
    table.units = {"N", "cm", "g"};
    // Each column has at least one value with two decimals, but Force begins with 1.5 and 2.5 and
    // has its first at 5.25. Judging a column by its first row would thus miss the flag expected
    // below.
    table.rows = {{"1.5", "0.25", "7.75"}, {"2.5", "0.5", "8.25"}, {"5.25", "1.75", "9.5"}};
    // The table file has to be in place before the menu command runs, because the dialog is only
    // told to plot and no rows are entered in it here.
    ASSERT_TRUE(platform::WriteFileAtomically(
        TableFolder(Program().acquisition.dataFolder, InstallFolderPath(Program())) / kKeyedTableFileName,
        FormatKeyedTableFile(table)));
    {
        // The hook runs before the dialog is shown, so the click is queued with CallAfter and
        // handled by the dialog's own event loop. wxID_NONE lets the dialog really open; the
        // surrounding block ends the answerer before the next dialog.
        testing_support::ModalDialogAnswerer plot([](wxDialog* shown) {
            if (auto* dialog = dynamic_cast<Ctabledata*>(shown))
                wxTheApp->CallAfter([dialog] { testing_support::Click(*dialog, Ctabledata::IDC_PLOT); });
            return static_cast<int>(wxID_NONE);
        });
        RunMenuCommand(ID_INPUT_MY_OWN_DATA);
    }
    ASSERT_EQ(Program().acquisition.sampleCount, 3);
    // Kept for the comparison after the restart: the reopened file must paint the same texts in
    // the same order as the table just plotted.
    const std::vector<std::string> plotted = PaintedTexts();
    const std::string path = (m_folder.Path() / "typed.vq6").string();
    wxTEST_DIALOG(RunMenuCommand(ID_FILE_SAVE_AS), wxExpectModal<wxFileDialog>(platform::PathToWx(path)));
    Settle();

    DocumentData saved;
    std::string message;
    ASSERT_TRUE(LoadDocumentFile(Program().document.samplingRateF, saved, path, &message)) << message;
    // Reads the file directly, without the window, so a lost flag is found in the file itself and
    // not blamed on the opening. The three typed channels have the flag, the two others do not.
    EXPECT_EQ(saved.m_TwoDecimals, (std::array<int, 5>{1, 1, 1, 0, 0}));

    // The program started again: only the file can bring the decimals back.
    RestartProgram();
    wxTEST_DIALOG(RunMenuCommand(ID_FILE_OPEN), wxExpectModal<wxFileDialog>(platform::PathToWx(path)));
    for (const auto& box : m_boxes->Boxes()) ADD_FAILURE() << box.text;
    // Codes 651 to 653 belong to the three typed channels. Their decimals live in the program's
    // sensor table, which the restart has set up anew, so the 2 must come from the file's flags.
    for (int code : {651, 652, 653}) EXPECT_EQ(Program().sensors.sensorDecimals[static_cast<size_t>(code)], 2) << code;
    EXPECT_EQ(PaintedTexts(), plotted) << AllPaintedTexts();

    RunMenuCommand(ID_VIEW_DATA_TABLE);
    ASSERT_NE(m_view->m_Windows.tableView, nullptr);
    const wxListCtrl& list = *m_view->m_Windows.tableView->List();
    ASSERT_EQ(list.GetItemCount(), 3);
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c) {
            const std::string typed = table.rows[static_cast<size_t>(row)][static_cast<size_t>(c)];
            // Compared as numbers, because the viewer may pad what was typed: "1.5" and "1.50" are
            // equal. The channels begin at column 2 of the list, hence 2 + c.
            EXPECT_DOUBLE_EQ(std::stod(list.GetItemText(row, 2 + c).ToStdString()), std::stod(typed))
                << "row " << row << " channel " << c + 1 << ": " << list.GetItemText(row, 2 + c);
        }
    m_view->m_Windows.tableView->OnRefreshFreeze();
}

// A logger recording opened from a file, then a command that changes the input or the set-up, or that
// only promises a view or a tool.
struct RecordingJourney {
    const char* what;
    int command;
    bool unsaved;                    // the recording is not saved yet, as a capture leaves it
    int answer;                      // the user's answer to every box
    std::vector<std::string> boxes;  // a part of the text of each box shown, in order
    bool panelOpens;                 // the photogate velocity panel is open afterwards
    bool kept;                       // the recording is drawn and saved as before; else nothing is
};

const char* const kSaveFirst = "Some data are detected in the buffer! Do you want to save the data first?";

// Rows with a saved recording expect no question and lose it. With an unsaved one the program asks
// first: Cancel keeps the recording, No gives it up. Loading an empty slot reports the missing
// set-up and keeps the recording without asking.
std::vector<RecordingJourney> RecordingJourneys() {
    return {
        {"Sensor > Induced E.M.F. Sensor", kCommandInducedEmfSensor, false, platform::IDNO, {}, false, false},
        {"Quick Settings > Default (Sound Experiment)", 32919, false, platform::IDNO, {}, false, false},
        {"Quick Settings > User Defined Experiments, LOAD of an empty slot",
         33077,
         true,
         platform::IDOK,
         {"was not found; the current settings stay."},
         false,
         true},
        {"Scope > View Channel 4 Only, Cancel",
         ID_VIEW_CHANNEL4_ONLY,
         true,
         platform::IDCANCEL,
         {kSaveFirst},
         false,
         true},
        {"Scope > View Channel 4 Only, No", ID_VIEW_CHANNEL4_ONLY, true, platform::IDNO, {kSaveFirst}, false, false},
        {"Tools > Velocity Experiment (Photogate), Cancel",
         ID_VELOCITY_EXPERIMENT,
         true,
         platform::IDCANCEL,
         {kSaveFirst},
         false,
         true},
        {"Tools > Velocity Experiment (Photogate), No",
         ID_VELOCITY_EXPERIMENT,
         true,
         platform::IDNO,
         {kSaveFirst},
         true,
         false},
    };
}

class RecordingJourneyTest : public UserJourneyTest, public ::testing::WithParamInterface<size_t> {
protected:
    // wxWidgets deletes a destroyed top-level window later, so a closed panel can still be among
    // the frame's children. Leaving out those being deleted counts just the panels that are really
    // open.
    int OpenPanels() const {
        int panels = 0;
        for (wxWindow* child : m_frame->GetChildren())
            if (dynamic_cast<CPhotogateParam*>(child) && !child->IsBeingDeleted()) ++panels;
        return panels;
    }
};

TEST_P(RecordingJourneyTest, TheRecordingStaysWholeOrGoesWhole) {
    const RecordingJourney j = RecordingJourneys()[GetParam()];
    SCOPED_TRACE(j.what);
    DocumentData recording = Recording(kFormatLogger, 40, InputType::UsbLogger, 10, 400, kVoltage);
    recording.m_LoggerState = {40, 0, 0, 1};
    const std::string path = Saved(recording, m_folder.Path() / "logger.vq6");
    wxTEST_DIALOG(RunMenuCommand(ID_FILE_OPEN), wxExpectModal<wxFileDialog>(platform::PathToWx(path)));
    for (const auto& box : m_boxes->Boxes()) ADD_FAILURE() << box.text;
    // Makes sure the recording is on screen before the command runs; without this, the rows that
    // expect it to vanish could pass on a window that was never filled.
    ASSERT_EQ(TraceAt(BackBufferImage(), 0.25), Trace::Above);
    const DisplayMode mode = Program().display.displayMode;
    const InputType input = Program().acquisition.inputType;
    // A file just opened is not an unsaved capture, so the flag is set by hand to bring about the
    // question that the command would ask after a real one.
    Program().acquisition.unsavedData = j.unsaved ? 1 : 0;

    m_boxes->Clear();
    m_boxes->SetAnswer(j.answer);
    // LOAD of the last slot of the user experiments, which the shipped list leaves empty.
    testing_support::ModalDialogAnswerer lastSlot([](wxDialog* shown) {
        if (auto* slots = dynamic_cast<Cudexp*>(shown)) {
            // The list is filled and the button clicked once the dialog's own loop is running, as
            // the hook itself is called before the dialog appears. The last slot is count - 1,
            // since positions start at 0.
            wxTheApp->CallAfter([slots] {
                slots->List()->SetSelection(static_cast<int>(slots->List()->GetCount()) - 1);
                testing_support::Click(*slots, wxID_OK);
            });
        }
        return static_cast<int>(wxID_NONE);
    });
    RunMenuCommand(j.command);
    Settle();
    // Stops on a different number of boxes, as the loop below reads one recorded box for each
    // expected text.
    ASSERT_EQ(m_boxes->Boxes().size(), j.boxes.size());
    for (size_t b = 0; b < j.boxes.size(); ++b)
        EXPECT_NE(m_boxes->Boxes()[b].text.find(j.boxes[b]), std::string::npos) << m_boxes->Boxes()[b].text;
    EXPECT_EQ(OpenPanels(), j.panelOpens ? 1 : 0);
    // Closed after the count, so that an open panel does not stay around for the repaint and the
    // save that follow.
    CPhotogateParam::CloseAll(m_frame);

    m_view->Repaint();
    const wxImage image = BackBufferImage();
    if (j.kept) {
        EXPECT_EQ(Program().display.displayMode, mode);
        EXPECT_EQ(Program().acquisition.inputType, input);
        EXPECT_EQ(TraceAt(image, 0.25), Trace::Above);
        EXPECT_EQ(TraceAt(image, 0.65), Trace::Below);
    } else {
        // Not even a flat line of the old samples.
        const PlotRect& p = Program().display.plotRect;
        // Asks for no trace rows at all and not for Trace::None, because TraceAt also returns None
        // for a flat line across the middle.
        for (double at : {0.25, 0.65})
            EXPECT_TRUE(TraceRowsAt(image, p.left + static_cast<int>(at * p.width)).empty()) << at;
    }

    m_boxes->Clear();
    // Set anew because the row's own answer, such as Cancel, could otherwise stop the save below.
    m_boxes->SetAnswer(platform::IDNO);
    const std::string savedPath = (m_folder.Path() / "saved.vq6").string();
    wxTEST_DIALOG(RunMenuCommand(ID_FILE_SAVE_AS), wxExpectModal<wxFileDialog>(platform::PathToWx(savedPath)));
    for (const auto& box : m_boxes->Boxes()) ADD_FAILURE() << box.text;
    DocumentData saved;
    std::string message;
    ASSERT_TRUE(LoadDocumentFile(Program().document.samplingRateF, saved, savedPath, &message)) << message;
    if (j.kept) {
        // The count alone would also fit a buffer of zeros, so the two levels are counted too: 200
        // high and 200 low samples make up the whole recording of 400.
        ASSERT_EQ(saved.m_SampleCount, 400);
        const SampleBuffer& channel1 = saved.m_ChannelData[0];
        EXPECT_EQ(std::count(channel1.begin(), channel1.end(), int16_t{kHigh}), 200);
        EXPECT_EQ(std::count(channel1.begin(), channel1.end(), int16_t{kLow}), 200);
    } else {
        // A file is still written when the recording is gone, but it must hold no samples; the old
        // ones may not return through the save.
        EXPECT_EQ(saved.m_SampleCount, 0);
    }
}

// Covers the seven rows of RecordingJourneys, the end being excluded; a new row needs a larger
// number. The names are built as in the suite above, so the texts in what must still differ once
// blanks and punctuation are gone.
INSTANTIATE_TEST_SUITE_P(Commands, RecordingJourneyTest, ::testing::Range<size_t>(0, 7),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string name;
                             for (char c : std::string(RecordingJourneys()[info.param].what))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

}  // namespace
