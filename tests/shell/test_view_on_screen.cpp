// What the user sees after the commands that change the set-up: the window redrawn, the back buffer
// current, the titles, legends and traces the state says.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/radiobut.h>
#include <wx/testing.h>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "acquisition/input_sources.h"
#include "display/scope_dialogs.h"
#include "sensors/install_folder.h"
#include "shell/dialogs/calibration_dialogs.h"
#include "shell/view/ctrl_panel.h"
#include "shell/view/form_controls.h"
#include "shell/dialogs/open_special_dialog.h"
#include "shell/app/quick_settings_catalogue.h"
#include "shell/menus/main_menu.h"
#include "shell/dialogs/sensor_setup_dialogs.h"
#include "shell/app/vantiro_doc.h"
#include "shell/view/view_sound_io.h"
#include "state/acquisition_setup.h"
#include "state/data_file_format.h"
#include "state/format_codes.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/calibration_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/logger_service_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/quick_settings_state.h"
#include "state/sensor_file_state.h"
#include "state/sensor_catalogue.h"
#include "support/modal_dialog_answerer.h"
#include "support/recorded_document.h"
#include "support/temp_folder.h"
#include "window_checks.h"
#include "shell/app/program.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ModalDialogAnswerer;

constexpr int kVoltage = 61;  // group 2, position 1
constexpr int kDefaultSoundExperiment = 32919;

platform::SoundDevice NullSoundDevice() { return {"vantiro_null", "pcm.vantiro_null { type null }"}; }

class ViewOnScreenTest : public testing_support::RealWindowFixture {
protected:
    void SetUp() override {
        RealWindowFixture::SetUp();
        m_view->SoundIo().m_Device = NullSoundDevice();
    }
    void Open(DocumentData& file, const std::string& name) {
        const std::string path = (m_folder.Path() / name).string();
        ASSERT_TRUE(SaveDocumentFile(file, path, nullptr));
        ASSERT_TRUE(m_view->OpenDataFile(path));
        for (const auto& box : m_boxes->Boxes()) ADD_FAILURE() << box.text;
    }
    static const PlotRect& Plot() { return Program().display.plotRect; }
    testing_support::TempFolder m_folder;
};

// A logger recording of channel 1 on `sensor`, 40 Hz over 10 s, its first half high and second half low.
DocumentData LoggerStepFile(int sensor) {
    DocumentData d = testing_support::RecordedDocument(kFormatLogger, 40, InputType::UsbLogger, 10, 400);
    testing_support::ShowCentred(d);
    d.m_ChannelSensor = {sensor, 0, 0, 0, 0, 0};
    d.m_ChannelMin = {-10, 0, 0, 0, 0, 0};
    d.m_ChannelMax = {10, 0, 0, 0, 0, 0};
    d.m_LoggerState = {40, 0, 0, 1};
    for (size_t i = 0; i < 400; ++i) d.m_ChannelData[0][i] = i < 200 ? 16000 : -16000;
    return d;
}

// Every run of the quick-settings runner clears the scope title, typed or brought by a file: the
// Quick Settings menu and a change of input alike.
TEST_F(ViewOnScreenTest, QuickSettingsAndInputChangesClearEvenATypedScopeTitle) {
    ModalDialogAnswerer typed([](wxDialog* shown) {
        auto* title = dynamic_cast<CTitle*>(shown);
        if (!title) return static_cast<int>(wxID_NONE);
        title->m_strTitle = "Pendulum, group B";
        return static_cast<int>(wxID_OK);
    });
    for (int command : {kDefaultSoundExperiment, kCommandLineInput}) {
        SCOPED_TRACE(command);
        RunMenuCommand(ID_EDIT_SCOPE_TITLE);
        ASSERT_EQ(Program().painters.scopeTitle, "Pendulum, group B");
        RunMenuCommand(command);
        EXPECT_EQ(Program().painters.scopeTitle, "");
        EXPECT_FALSE(Painted("Pendulum, group B")) << AllPaintedTexts();
    }
    Program().painters.scopeTitle = "ramp.vq6";  // what an opened file leaves
    RunMenuCommand(kDefaultSoundExperiment);
    EXPECT_EQ(Program().painters.scopeTitle, "");
}

// In logger input the legend names each channel's own group, looked up from its slot.
TEST_F(ViewOnScreenTest, ALoggerFileShowsEachChannelsOwnSensorGroup) {
    DocumentData file = LoggerStepFile(kVoltage);
    Open(file, "voltage.vq6");
    EXPECT_EQ(Program().painters.channelGroupIndex[0], 2);
    const std::string group = "[" + Program().sensors.sensorGroupName[2] + "]";
    EXPECT_TRUE(Painted("CH1: " + group)) << AllPaintedTexts();
    EXPECT_FALSE(Painted("CH1: [" + Program().sensors.sensorGroupName[1] + "]")) << AllPaintedTexts();
}

// Group 1, the legend's group of every soundcard channel and of a logger channel without a slot, names
// no quantity: a fresh start, a soundcard input and a processed logger channel read the same.
TEST_F(ViewOnScreenTest, TheLegendsNeutralGroupNamesNoQuantity) {
    const std::string neutral = "[Kelvary Sensors]";
    EXPECT_EQ("[" + Program().sensors.sensorGroupName[1] + "]", neutral);
    struct Case {
        const char* what;
        std::function<void()> reach;
        const char* legend;
    };
    const std::vector<Case> cases = {
        {"a fresh start", [] {}, "CH1: [Kelvary Sensors] - None Selected"},
        {"the sound sensor", [this] { RunMenuCommand(kCommandSoundSensor); }, "CH1: [Kelvary Sensors] - Sound Sensor"},
        {"a logger channel whose code no slot holds, after a voltage file",
         [this] {
             DocumentData voltage = LoggerStepFile(kVoltage);
             voltage.m_ChannelSensor = {kVoltage, kVoltage, 0, 0, 0, 0};
             Open(voltage, "voltage.vq6");
             ASSERT_EQ(Program().painters.channelGroupIndex[1], 2);
             DocumentData energy = LoggerStepFile(kVoltage);
             energy.m_ChannelSensor = {kVoltage, 659, 0, 0, 0, 0};  // kinetic energy, computed
             Open(energy, "energy.vq6");
         },
         "CH2: [Kelvary Sensors]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.reach();
        EXPECT_TRUE(Painted(c.legend)) << AllPaintedTexts();
        EXPECT_FALSE(Painted("[Temperature]")) << AllPaintedTexts();
    }
}

// A saved logger-oscilloscope capture shows its sweep on screen and on the printed page, with no
// logger to enable the Osc box.
TEST_F(ViewOnScreenTest, ASavedOscilloscopeCaptureIsDrawnOnScreenAndOnThePage) {
    DocumentData d = testing_support::RecordedDocument(kFormatLoggerOsc, 50, InputType::UsbLogger, 1, 50);
    testing_support::ShowCentred(d);
    d.m_ChannelSensor = {kVoltage, kVoltage, 0, 0, 0, 0};
    d.m_ChannelMin = {-10, -10, 0, 0, 0, 0};
    d.m_ChannelMax = {10, 10, 0, 0, 0, 0};
    d.m_LoggerState = {50, 1, 0, 1};
    for (size_t i = 0; i < 50; ++i) {
        d.m_ChannelData[0][i] = i < 25 ? 16000 : -16000;
        d.m_ChannelData[1][i] = 8000;
    }
    m_view->Link().m_Handover.sweepBlockCount.store(0);
    // As start-up leaves it when no logger answers; opening the capture must not enable it.
    m_view->Controls().Check(IDC_OSC_CHECK)->Enable(false);
    Open(d, "osc.vq6");
    ASSERT_EQ(Program().acquisition.loggerOscMode, 1);
    EXPECT_FALSE(m_view->Controls().Check(IDC_OSC_CHECK)->IsEnabled());

    m_view->Repaint();
    const wxImage image = BackBufferImage();
    const PlotRect& p = Plot();
    const std::vector<int> left = TraceRowsAt(image, p.left + p.width / 4);
    const std::vector<int> right = TraceRowsAt(image, p.left + 3 * p.width / 4);
    ASSERT_FALSE(left.empty()) << "no trace on screen";
    ASSERT_FALSE(right.empty()) << "no trace on screen";
    EXPECT_LT(left.back(), p.top + p.height / 2);
    EXPECT_GT(right.front(), p.top + p.height / 2);

    // The printed page (the same for the /p PDF) shows the sweep in the middle of the next one too.
    auto pageLines = [&](int sweepCount) {
        m_view->Link().m_Handover.sweepBlockCount.store(sweepCount);
        testing_support::RecordingDc page;
        m_view->OnPrint(page, 2480, 3508, 300);
        EXPECT_EQ(m_view->Link().m_Handover.sweepBlockCount.load(), sweepCount) << "printing leaves the sweep count";
        int lines = 0;
        for (const std::string& call : page.Calls())
            lines += call.rfind("lineto", 0) == 0 || call.rfind("polyline", 0) == 0;
        return lines;
    };
    const int complete = pageLines(kSweepBlocks[static_cast<size_t>(Program().acquisition.acqSettings[10])]);
    EXPECT_EQ(pageLines(2), complete);
}

// The dotted grid of an opened recording lies on whole pixels: every dot in the grid's own colour, nothing
// half-drawn between the dots and the plot's ground.
TEST_F(ViewOnScreenTest, TheGridOfAnOpenedRecordingIsDrawnInWholePixels) {
    DocumentData d = LoggerStepFile(kVoltage);
    d.m_DisplayOptions[0] = 1;  // "Grid"
    Open(d, "grid.vq6");
    m_view->Repaint();
    const wxImage image = BackBufferImage();
    const gfx::Rect& r = m_view->BackBuffer()->Rect();
    const PlotRect& p = Plot();
    const int gx = p.left + 4 * (p.width / 20);
    const int gy = p.top + 13 * (p.height / 16);
    // The plot's ground, between two grid lines; the grid of the two-trace view is a fixed grey.
    const int bx = gx + 3 - r.left, by = gy - 3 - r.top;
    const gfx::Colour ground = gfx::Rgb(image.GetRed(bx, by), image.GetGreen(bx, by), image.GetBlue(bx, by));
    const gfx::Colour grey = gfx::Rgb(108, 108, 108);
    auto near = [&](int x, int y, gfx::Colour c) {
        const int bx = x - r.left, by = y - r.top;
        return std::abs(image.GetRed(bx, by) - gfx::RedOf(c)) <= 4 &&
               std::abs(image.GetGreen(bx, by) - gfx::GreenOf(c)) <= 4 &&
               std::abs(image.GetBlue(bx, by) - gfx::BlueOf(c)) <= 4;
    };
    // Along a vertical grid line in the lower half, clear of the step's high first half, and along a
    // horizontal one in the left quarter under it.
    struct Pixel {
        int x, y;
    };
    std::vector<Pixel> line;
    for (int y = p.top + p.height / 2 + 2; y < p.top + p.height - 2; ++y) line.push_back({gx, y});
    for (int x = p.left + p.width / 20 + 2; x < p.left + p.width / 4; ++x) line.push_back({x, gy});
    const std::vector<int> traceRows = TraceRowsAt(image, gx);
    ASSERT_FALSE(traceRows.empty()) << "no trace on screen";
    ASSERT_LT(traceRows.back(), p.top + p.height / 2) << "the trace crosses the checked lines";
    int dots = 0;
    for (const Pixel& at : line) {
        const bool dot = near(at.x, at.y, grey);
        dots += dot;
        EXPECT_TRUE(dot || near(at.x, at.y, ground)) << "a half-drawn grid pixel at " << at.x << "," << at.y;
    }
    EXPECT_GT(dots, static_cast<int>(line.size()) / 5) << "no grid on screen";
}

// "Show Graph's Coordinates": a move over the plot writes the readout below the time axis's labels,
// over none of what the picture shows there.
TEST_F(ViewOnScreenTest, TheCoordinatesReadoutCoversNoTimeLabel) {
    std::ofstream(fs::path(InstallFolderPath(Program())) / "recordread") << "1";  // the readme was offered
    DocumentData d = LoggerStepFile(kVoltage);
    Open(d, "step.vq6");
    RunMenuCommand(ID_SHOW_GRAPH_COORDINATES);
    ASSERT_EQ(Program().interaction.mouseState.showCoordinates, 1);
    m_view->Repaint();
    Settle();
    const wxImage fresh = BackBufferImage();
    const PlotRect& p = Plot();
    wxMouseEvent move(wxEVT_MOTION);
    move.SetPosition(wxPoint(p.left + p.width / 3, p.top + p.height / 4));
    move.SetEventObject(m_view->FormWindow());
    m_view->FormWindow()->GetEventHandler()->ProcessEvent(move);
    Settle();
    const wxImage shown = BackBufferImage();
    ASSERT_EQ(fresh.GetSize(), shown.GetSize());
    const gfx::Rect& r = m_view->BackBuffer()->Rect();
    const gfx::Colour ground = Program().display.scopeColors[kColorBackground];
    const auto same = [](const wxImage& a, const wxImage& b, int x, int y) {
        return a.GetRed(x, y) == b.GetRed(x, y) && a.GetGreen(x, y) == b.GetGreen(x, y) &&
               a.GetBlue(x, y) == b.GetBlue(x, y);
    };
    const auto isGround = [&](int x, int y) {
        return std::abs(fresh.GetRed(x, y) - gfx::RedOf(ground)) <= 4 &&
               std::abs(fresh.GetGreen(x, y) - gfx::GreenOf(ground)) <= 4 &&
               std::abs(fresh.GetBlue(x, y) - gfx::BlueOf(ground)) <= 4;
    };
    int written = 0, covered = 0, firstCovered = -1;
    // Below the plot's frame and its corners: the labels, the axis title and the legend block.
    for (int y = p.top + p.height + 4 - r.top; y < shown.GetHeight(); ++y) {
        for (int x = 0; x < shown.GetWidth(); ++x) {
            if (same(fresh, shown, x, y)) continue;
            ++written;
            if (!isGround(x, y)) {
                if (covered++ == 0) firstCovered = y + r.top;
            }
        }
    }
    EXPECT_GT(written, 0) << "no readout below the plot";
    EXPECT_EQ(covered, 0) << "the readout covers the picture from row " << firstCovered << " (the plot ends at "
                          << p.top + p.height << ")";
}

// Zeroing channel 2 after channel 1 names only channel 2 when it ends.
TEST_F(ViewOnScreenTest, TheZeroingMessageNamesTheChannelOfTheCommand) {
    Program().acquisition.inputType = InputType::UsbLogger;
    Program().acquisition.usbInput = 0;
    Program().acquisition.channelSensor = {kVoltage, kVoltage, 0, 0, 0, 0};
    m_view->ZeroChannel(1);
    m_view->OnTimer(22);
    ASSERT_FALSE(m_boxes->Boxes().empty());
    EXPECT_EQ(m_boxes->Boxes().back().text, "Channel 1 is zeroed.");
    m_view->ZeroChannel(2);
    m_view->OnTimer(22);
    EXPECT_EQ(m_boxes->Boxes().back().text, "Channel 2 is zeroed.");
    m_view->ZeroChannels({1, 0, 1, 0});
    m_view->OnTimer(22);
    EXPECT_EQ(m_boxes->Boxes().back().text, "Channel 1 is zeroed.") << "channel 3 has no sensor";
}

// A recording shorter than the screen starts with its oldest sample, not with code 0.
TEST_F(ViewOnScreenTest, AShortRecordingIsPaddedWithItsOldestSample) {
    DocumentData file = LoggerStepFile(kVoltage);
    file.m_SampleCount = 100;
    for (size_t i = 0; i < 400; ++i) file.m_ChannelData[0][i] = i < 300 ? 0 : static_cast<int16_t>(12000 - 10 * i);
    Open(file, "short.vq6");
    const SampleBuffer& channel = m_view->GetDocument()->m_ChannelData[0];
    ASSERT_GE(channel.size(), 400u);
    ASSERT_EQ(Program().acquisition.sampleCount, 100);
    const size_t display = static_cast<size_t>(m_view->GetDisplaySampleCount());
    const int16_t oldest = channel[display - 100];
    EXPECT_EQ(oldest, 12000 - 3000);
    EXPECT_EQ(channel[0], oldest);
    EXPECT_EQ(channel[display - 101], oldest);
}

// Clear All Data takes the readings off the meters and the control panel.
TEST_F(ViewOnScreenTest, ClearAllDataClearsTheReadouts) {
    Program().bufferCycle.channelReading = {1.5, 2.5, 3.5, 4.5, 5.5};
    Program().files.meterValues[0] = {1, 2, 3, 0, 0};
    Program().files.meterValues[1] = {1, 2, 3, 0, 0};
    m_view->OnClearAllData();
    for (size_t c = 0; c < 5; ++c) EXPECT_EQ(Program().bufferCycle.channelReading[c], 0.0) << c;
    for (size_t c = 0; c < 3; ++c) {
        EXPECT_EQ(Program().files.meterValues[0][c], 0.0) << c;
        EXPECT_EQ(Program().files.meterValues[1][c], 0.0) << c;
    }
}

// The box set-up's DONE shows the chosen sensor in the legend at once.
TEST_F(ViewOnScreenTest, TheBoxSetupsDoneRedrawsTheLegend) {
    Program().acquisition.usbInput = 0;
    Program().acquisition.inputType = InputType::UsbLogger;
    Program().quickSettings.referenceCheckDone = 1;
    m_view->m_ChannelChoice.channelGroupChoice = {2, 0, 0, 11, 11};
    m_view->m_ChannelChoice.channelSlotChoice = {1, 0, 0, 0, 0};
    m_view->Repaint();
    Settle();
    m_spy.Forget();
    ModalDialogAnswerer answerer(testing_support::AnswerDialog<Cqlinker>(wxID_OK));
    RunMenuCommand(ID_QLINKER);
    ASSERT_EQ(answerer.Answered(), 1);
    ASSERT_EQ(Program().acquisition.channelSensor[0], kVoltage);
    EXPECT_TRUE(BackBufferIsCurrent());
    EXPECT_TRUE(WholeFormPainted());
}

// A calibration that stops for lack of a reading takes its "in progress" caption with it.
TEST_F(ViewOnScreenTest, ACalibrationStoppedForLackOfAReadingLeavesNoCaption) {
    m_view->m_ChannelChoice.channelGroupChoice = {2, 0, 0, 0, 0};
    m_view->m_ChannelChoice.channelSlotChoice = {1, 0, 0, 0, 0};
    Program().acquisition.channelSensor = {kVoltage, 0, 0, 0, 0, 0};
    ModalDialogAnswerer answerer([](wxDialog* shown) {
        if (auto* choice = dynamic_cast<Cqlinkercal*>(shown)) {
            choice->TransferDataToWindow();
            choice->ClassCombo()->SetSelection(2);
            choice->ChooseClass(2);
            choice->SensorCombo()->SetSelection(1);
            choice->ChooseSensor(1);
            if (!choice->TransferDataFromWindow()) return static_cast<int>(wxID_CANCEL);
            return static_cast<int>(wxID_OK);
        }
        if (dynamic_cast<Csensorcal*>(shown)) return static_cast<int>(wxID_OK);
        return static_cast<int>(wxID_NONE);
    });
    RunMenuCommand(ID_CALIBRATION_SENSORS);
    ASSERT_NE(m_view->m_LastCaption.find("in progress"), std::string::npos) << m_view->m_LastCaption;
    int timer = 0;
    for (int id : {12, 13, 14})
        if (m_view->TimerPeriod(id) != 0) timer = id;
    ASSERT_NE(timer, 0);
    Settle();
    m_spy.Forget();
    Program().bufferCycle.calibrationRequest = 2;  // no block brings the point
    for (int tick = 0; tick < 1000 && m_view->TimerPeriod(timer) != 0; ++tick) m_view->OnTimer(timer);
    ASSERT_EQ(m_view->TimerPeriod(timer), 0);
    EXPECT_NE(m_boxes->Boxes().back().text.find("No reading came from the sensor"), std::string::npos);
    EXPECT_TRUE(BackBufferIsCurrent());
    EXPECT_TRUE(WholeFormPainted());
}

// Open Special of a soundcard recording after a logger set-up: the buffers, the sound rate and the time
// axis are the recording's, as File > Open makes them.
TEST_F(ViewOnScreenTest, OpenSpecialAfterALoggerSetUpTakesTheRecordingsInput) {
    // Five seconds of the sound sensor, high for half a second, then low.
    DocumentData file;
    file.m_FormatCode = kFormatSoundcard;
    file.m_FormatParameter = 2009213;
    file.SetInputType(0);
    file.m_Duration = 5;
    file.m_DisplayMode = DisplayMode::Channel1;
    file.m_DisplaySampleCount = file.m_SampleCount = 220500;
    file.m_ChannelMin = {-1, -1, -1, -1, -1, -1};
    file.m_ChannelMax = {1, 1, 1, 1, 1, 1};
    file.m_YScope1 = file.m_YScope2 = file.m_YScope3 = 1600;
    file.m_XScope1 = file.m_XScope2 = file.m_XScope3 = 1000;
    file.m_DisplayOptions[8] = 1;
    for (size_t c = 0; c < 6; ++c) {
        const std::string name = c == 0 ? "Sound Sensor" : "None Selected";
        std::copy(name.begin(), name.end(), file.m_ChannelName[c].begin());
    }
    for (auto& channel : file.m_ChannelData) channel.assign(220500, 0);
    for (size_t i = 0; i < 220500; ++i) file.m_ChannelData[0][i] = i < 22050 ? 16000 : -16000;  // the step at 0.5 s
    const fs::path path = m_folder.Path() / "sound_5s.vq6";
    ASSERT_TRUE(SaveDocumentFile(file, path, nullptr));
    // What a logger set-up at 50 Hz leaves.
    Program().acquisition.inputType = InputType::UsbLogger;
    Program().acquisition.usbInput = 1;
    Program().acquisition.acqSettings[9] = 50;
    Program().acquisition.acqSettings[10] = 4;
    Program().acquisition.soundRate = 100;
    class ChooseGraph1 : public wxExpectModalBase<Copensp> {
    protected:
        int OnInvoked(Copensp* dialog) const override {
            wxCommandEvent click(wxEVT_BUTTON, dialog->Browse(1)->GetId());
            click.SetEventObject(dialog->Browse(1));
            dialog->Browse(1)->GetEventHandler()->ProcessEvent(click);
            return wxID_OK;
        }
    };
    wxTEST_DIALOG(m_view->OnOpenSpecial(), ChooseGraph1(), wxExpectModal<wxFileDialog>(path.string()));
    for (const auto& box : m_boxes->Boxes()) ADD_FAILURE() << box.text;
    EXPECT_EQ(Program().acquisition.inputType, ToInputType(file.InputType()));
    EXPECT_EQ(Program().acquisition.usbInput, 0);
    EXPECT_EQ(Program().acquisition.soundRate, 44100);
    m_view->Repaint();
    EXPECT_GE(Program().painters.axisLeftTime, 0);
    EXPECT_LE(Program().painters.axisRightTime, 5000) << "the time axis of a 5 s recording";
    const wxImage image = BackBufferImage();
    const PlotRect& p = Program().display.plotRect;
    // The first second on screen: high up to its middle, low after it.
    const std::vector<int> before = TraceRowsAt(image, p.left + p.width / 4);
    const std::vector<int> after = TraceRowsAt(image, p.left + 3 * p.width / 4);
    ASSERT_FALSE(before.empty()) << "no trace";
    ASSERT_FALSE(after.empty()) << "no trace";
    EXPECT_LT(before.back(), p.top + p.height / 2);
    EXPECT_GT(after.front(), p.top + p.height / 2);
}

long MinorFaults() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Memory the program holds before a window is made, in small pages that are each written once first.
class HeldMemory {
public:
    HeldMemory() : m_page(static_cast<size_t>(::sysconf(_SC_PAGESIZE))), m_bytes(1024 * m_page) {
        m_data = ::mmap(nullptr, m_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m_data == MAP_FAILED) m_data = nullptr;
        if (!m_data) return;
        ::madvise(m_data, m_bytes, MADV_NOHUGEPAGE);
        WriteEveryPage(1);
    }
    ~HeldMemory() {
        if (m_data) ::munmap(m_data, m_bytes);
    }
    HeldMemory(const HeldMemory&) = delete;
    HeldMemory& operator=(const HeldMemory&) = delete;
    bool Ok() const { return m_data != nullptr; }
    size_t Pages() const { return m_bytes / m_page; }
    // The page faults a write to every page costs now.
    long FaultsToWriteEveryPage(unsigned char value) {
        const long before = MinorFaults();
        WriteEveryPage(value);
        return MinorFaults() - before;
    }

private:
    void WriteEveryPage(unsigned char value) {
        auto* bytes = static_cast<volatile unsigned char*>(m_data);
        for (size_t i = 0; i < m_bytes; i += m_page) bytes[i] = value;
    }
    size_t m_page;
    size_t m_bytes;
    void* m_data = nullptr;
};

// The memory is held before the fixture makes the window.
class NewWindowTest : public ViewOnScreenTest {
protected:
    HeldMemory m_held;
};

// A new window leaves the program's memory writable as it was: its set-up looks up the Documents folder
// with a helper program, and a fork for it made every page copy-on-write, so that the first repaint paid a
// page fault for each page of the back buffer (tens of milliseconds). File > Open then draws the file's trace.
// (The file chooser is not in the count: without a session bus GLib forks to look for one.)
TEST_F(NewWindowTest, ANewWindowLeavesMemoryWritableAndFileOpenDrawsTheTrace) {
    ASSERT_TRUE(m_held.Ok());
    EXPECT_LT(m_held.FaultsToWriteEveryPage(2), 64) << "of " << m_held.Pages() << " pages written";

    DocumentData file = LoggerStepFile(kVoltage);
    const std::string path = (m_folder.Path() / "step.vq6").string();
    ASSERT_TRUE(SaveDocumentFile(file, path, nullptr));
    wxTEST_DIALOG(m_view->OnFileOpen(), wxExpectModal<wxFileDialog>(path));
    for (const auto& box : m_boxes->Boxes()) ADD_FAILURE() << box.text;
    Settle();

    const wxImage image = BackBufferImage();
    const PlotRect& p = Plot();
    const std::vector<int> high = TraceRowsAt(image, p.left + p.width / 4);
    const std::vector<int> low = TraceRowsAt(image, p.left + 3 * p.width / 4);
    ASSERT_FALSE(high.empty()) << "no trace";
    ASSERT_FALSE(low.empty()) << "no trace";
    EXPECT_LT(high.back(), p.top + p.height / 2);
    EXPECT_GT(low.front(), p.top + p.height / 2);
}

}  // namespace

namespace {

class AlarmBannerTest : public testing_support::RealWindowFixture {
protected:
    // Pixels of the alarm red in the band across the plot where the banner is written.
    int BannerPixels() {
        const wxImage image = BackBufferImage();
        const gfx::Rect& r = m_view->BackBuffer()->Rect();
        const PlotRect& p = Program().display.plotRect;
        const int row = static_cast<int>(0.2 * Program().display.drawingArea.height) - r.top;
        int red = 0;
        for (int y = std::max(row - 5, 0); y < std::min(row + 30, image.GetHeight()); ++y)
            for (int x = std::max(p.left - r.left, 0); x < std::min(p.left + p.width - r.left, image.GetWidth()); ++x)
                red += image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60;
        return red;
    }
    // A repaint of the whole area, which leaves nothing of an earlier banner.
    void Repaint() { m_view->DrawScopeIntoBackBuffer(); }
};

TEST_F(AlarmBannerTest, AnAlarmWithoutRepeatIsShownOnceAndReturnsWhenRaisedAgain) {
    Repaint();
    ASSERT_EQ(BannerPixels(), 0);
    Program().painters.alarmHighActive = Program().painters.alarmLowActive = 1;
    m_view->PaintScope(true);
    EXPECT_GT(BannerPixels(), 50) << "the combined banner";
    EXPECT_EQ(Program().painters.alarmHighActive + Program().painters.alarmLowActive, 0)
        << "both flags cleared right after the paint";
    Repaint();
    EXPECT_EQ(BannerPixels(), 0) << "the next paint has no banner";
    Program().painters.alarmHighActive = Program().painters.alarmLowActive = 1;
    m_view->PaintScope(true);
    EXPECT_GT(BannerPixels(), 50) << "raised again before the paint, the banner returns";
    // A repeating alarm keeps its flag and its banner.
    Program().painters.alarmHighRepeat = 1;
    Program().painters.alarmHighDisplayText = "HIGH ALARM";
    Program().painters.alarmHighActive = 1;
    Repaint();
    Repaint();
    EXPECT_EQ(Program().painters.alarmHighActive, 1);
    EXPECT_GT(BannerPixels(), 10);
}

}  // namespace
