// The view's data-in and data-out commands and the preference: Export as text file, Open KSL File, Preference (Duration).
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/testing.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "acquisition/preference_limits.h"
#include "acquisition/sound_assistant_dialogs.h"
#include "analysis/export_file_dialog.h"
#include "display/scope_options_dialog.h"
#include "sensors/channel_codes.h"
#include "sensors/install_folder.h"
#include "shell/dialogs/calibration_dialogs.h"
#include "shell/menus/main_menu.h"
#include "shell/view/view_logger_wiring.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/logger_service_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/logger_control_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "support/ksl_bytes.h"
#include "support/modal_dialog_answerer.h"
#include "support/recording_program_starter.h"
#include "support/view_fixture.h"
#include "shell/app/program.h"

namespace {

namespace fs = std::filesystem;

// Runs the view's export, KSL import, preference and option commands with their dialogs answered
// in code, then checks the program state, files and message boxes left behind. A fixture builds
// the view and can fill channel 1 with a known ramp of codes. Choosing stands in for the user: it
// sets fields on the dialog a command opens and returns the result that ends it. Message boxes and
// program starts are recorded, so the tests read them back after the command. Program() is the
// state shared by the tests' setup, the commands and the checks.
constexpr int kVoltage = 61;  // -10 to 10 V, two decimals

// Splits at CR LF only and drops whatever follows the last pair. A row without its line ending, or
// a file with bare LF endings, therefore shows up as a wrong line count in the tests.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        if (end == std::string::npos) break;
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Binary mode keeps the CR LF pairs as they are on disk. A file that cannot be opened reads as an
// empty string, not as an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A dialog expectation that runs its own choice on the dialog and ends it with the given result.
template <class Dialog>
class Choosing : public wxExpectModalBase<Dialog> {
public:
    // The result becomes the return value of the dialog's ShowModal: wxID_OK makes the command use
    // the fields that choose has set, wxID_CANCEL makes it drop them.
    Choosing(std::function<void(Dialog&)> choose, int result) : m_Choose(std::move(choose)), m_Result(result) {}

protected:
    // Runs in place of the modal loop, so nothing is clicked and the choice has to write the
    // dialog's members directly. Expectations inside the choice see the values the command put
    // there beforehand.
    int OnInvoked(Dialog* dialog) const override {
        m_Choose(*dialog);
        return m_Result;
    }

private:
    std::function<void(Dialog&)> m_Choose;
    int m_Result;
};

class FileExchangeCommands : public testing_support::ViewFixture {
protected:
    void SetUp() override {
        // Message boxes are answered with Yes, which is what lets the export test reach the
        // opening of the exported file.
        SetUpView(platform::IDYES);
        Program().acquisition.unsavedData = 0;
    }

    // Ten seconds of channel 1 at 100 Hz on the logger: a ramp of codes over the whole screen.
    void CaptureARamp() {
        // Channel 1 gets the voltage sensor and channel 2 none, so an export of both covers a
        // measured column and an empty one.
        Program().acquisition.inputType = InputType::UsbLogger;
        Program().acquisition.usbInput = 1;
        Program().acquisition.channelSensor[0] = kVoltage;
        Program().acquisition.channelSensor[1] = 0;
        Program().acquisition.acqSettings[9] = 100;
        Program().acquisition.acqSettings[10] = 3;
        // The rate settings above have to be in place before the buffers are allocated, and the
        // scales are updated before samples go in. A failed ASSERT here leaves only this helper;
        // the calling test still runs on.
        ASSERT_TRUE(m_view->AllocateAcquisitionBuffers(MaxDurationIndex(InputType::UsbLogger), 3));
        m_view->UpdateChannelScales();
        SampleBuffer& channel1 = m_view->GetDocument()->m_ChannelData[0];
        ASSERT_EQ(m_view->GetDisplaySampleCount(), 1000);
        ASSERT_GE(channel1.size(), 1000u);
        // Sample i holds 30 * i - 15000, so the codes run from -15000 to 14970 and stay inside 16
        // bits. Each sample differs from its neighbours, so a shifted row would show.
        for (size_t i = 0; i < 1000; ++i) channel1[i] = static_cast<int16_t>(30 * static_cast<int>(i) - 15000);
        // Set last, once the samples are there: the export dialog is then expected to offer these
        // 1000 points.
        Program().acquisition.sampleCount = 1000;
    }

    // Needs CaptureARamp first, since the choice expects 1000 points on offer. Both ends of the
    // range count: points 0 to 999 are 1000 rows.
    void Export(const std::string& file, std::array<bool, 4> channels) {
        auto choose = [file, channels](Cexportfile& dialog) {
            EXPECT_EQ(dialog.m_DataMode, 3);
            EXPECT_EQ(dialog.m_TotalPoints, 1000);
            dialog.m_FileName = file;
            dialog.m_Channels = channels;
            dialog.m_MaximumPoints = 1000;
            dialog.m_FirstPoint = 0;
            dialog.m_LastPoint = 999;
        };
        wxTEST_DIALOG(m_view->OnExportAsTextFile(), Choosing<Cexportfile>(choose, wxID_OK));
    }

    testing_support::TempFolder m_folder;
};

TEST_F(FileExchangeCommands, ExportWritesTheChosenChannelsAndOpensTheFileOnYes) {
    CaptureARamp();
    // Created before the export so that the start of the viewer is recorded in it.
    testing_support::RecordingProgramStarter starter;
    const std::string file = (m_folder.Path() / "ramp.csv").string();
    Export(file, {true, true, false, false});

    const std::vector<std::string> lines = Lines(ReadFile(file));
    // One header row and 1000 sample rows. Two commas in the header mean three columns: the time
    // and the two chosen channels.
    ASSERT_EQ(lines.size(), 1001u);
    EXPECT_EQ(lines[0].substr(0, lines[0].find(',')), "Time(s)");
    EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), ','), 2);
    // Time, channel 1's physical value with three decimals, "0.0" for the channel without a sensor.
    char expected[64];
    // Row 2 is sample 1, because row 0 is the header: its code is 30 * 1 - 15000 = -14970 and its
    // time is 1 / 100 Hz = 0.01 s.
    std::snprintf(expected, sizeof expected, "0.01,%.3f,0.0", RawToPhysical(Program().acquisition, -14970, 1));
    EXPECT_EQ(lines[2], expected);
    EXPECT_EQ(lines[1].substr(0, 5), "0.00,");

    ASSERT_FALSE(m_boxes->Boxes().empty());
    EXPECT_EQ(m_boxes->Boxes().back().caption, "Successful!");
    EXPECT_EQ(m_boxes->Boxes().back().text,
              "Data is exported to <" + file + ">.\n\nWould you like to open the exported file now?");
    ASSERT_EQ(starter.Started().size(), 1u);
    EXPECT_EQ(starter.Started()[0], (std::vector<std::string>{"xdg-open", file}));

    // The readouts show three decimals from now on.
    EXPECT_EQ(Program().sensors.sensorDecimals[kVoltage], 3);
    // A repaint must not put the sensor's former number of decimals back.
    m_view->Repaint();
    EXPECT_EQ(Program().sensors.sensorDecimals[kVoltage], 3);
}

TEST_F(FileExchangeCommands, AnExportThatCannotBeWrittenSaysErrorAndOpensNothing) {
    CaptureARamp();
    testing_support::RecordingProgramStarter starter;
    // A regular file used as a folder makes the open fail for any user, even one whom file
    // permissions would not stop.
    const fs::path blocker = m_folder.Write("blocker", "a file, not a folder");
    Export((blocker / "untitled.csv").string(), {true, false, false, false});
    ASSERT_FALSE(m_boxes->Boxes().empty());
    EXPECT_EQ(m_boxes->Boxes().back().caption, "ERROR");
    // The usual text, then the reason the system gave.
    const std::string text = m_boxes->Boxes().back().text;
    const std::string usual =
        "ERROR! Please ensure that the file <" + (blocker / "untitled.csv").string() + "> is not currently in used!\n";
    EXPECT_EQ(text.substr(0, usual.size()), usual);
    // The search starts behind the usual text, so the system's reason has to come after it.
    EXPECT_NE(text.find("Not a directory", usual.size()), std::string::npos) << text;
    EXPECT_TRUE(starter.Started().empty());
    EXPECT_EQ(ReadFile(blocker), "a file, not a folder");
}

TEST_F(FileExchangeCommands, TheExportProposesTheInstallFolder) {
    CaptureARamp();
    std::string folder;
    // Cancel ends the command once the proposed folder has been read, so no file is written.
    wxTEST_DIALOG(m_view->OnExportAsTextFile(),
                  Choosing<Cexportfile>([&folder](Cexportfile& dialog) { folder = dialog.m_Folder; }, wxID_CANCEL));
    // Compared as paths, so doubled separators make no difference.
    EXPECT_EQ(fs::path(folder), fs::path(InstallFolderPath(Program())));
    EXPECT_NE(folder, Program().acquisition.dataFolder);
}

// A recording of channel 3 at 10 Hz for 2 s with 5 stored readings.
std::string KslFile(const std::string& magic) {
    // The first 2 is the channel's index counted from zero, which is why the test below looks at
    // channelSensor[2] and m_ChannelData[2].
    return testing_support::KslBytes(magic, 2, kVoltage, 10, 2, {0, 1024, 2048, 3072, 4095});
}

TEST_F(FileExchangeCommands, OpenKslFileShowsTheRecordingAtTheEndOfItsChannel) {
    const fs::path file = m_folder.Write("field-trip.ksl", KslFile("QZRTFJ"));
    wxTEST_DIALOG(m_view->OnOpenKslFile(), wxExpectModal<wxFileDialog>(file.string()));
    const DocumentData& d = *m_view->GetDocument();
    EXPECT_EQ(Program().acquisition.inputType, InputType::UsbLogger);
    EXPECT_EQ(Program().acquisition.channelSensor[2], kVoltage);
    EXPECT_EQ(Program().display.displayMode, DisplayMode::Channel3);
    EXPECT_EQ(d.m_Duration, 2);
    EXPECT_EQ(m_view->m_ScopeStatusText, "field-trip");
    // The screen spans the whole recording.
    EXPECT_EQ(m_view->GetDisplaySampleCount(), 20);
    EXPECT_EQ(Program().display.channelTimeSpan[2], static_cast<float>(Program().display.timeBaseSteps[0]));
    EXPECT_EQ(Program().painters.channelStartSample[2], 0.0f);
    ASSERT_GE(d.m_ChannelData[2].size(), 20u);
    // Before the recording the channel holds its oldest reading, as any file shorter than the screen does.
    EXPECT_EQ(d.m_ChannelData[2][14], d.m_ChannelData[2][15]);
    EXPECT_EQ(d.m_ChannelData[2][0], d.m_ChannelData[2][15]);
    // Full scale of 0 to 4095 over the sensor's -10 to 10 V: the first reading is the bottom, the last the top.
    EXPECT_LT(d.m_ChannelData[2][15], -32000);
    EXPECT_GT(d.m_ChannelData[2][19], 32000);
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

TEST_F(FileExchangeCommands, AKslFileWithABadMagicKeepsTheDocument) {
    CaptureARamp();
    const SampleBuffer before = m_view->GetDocument()->m_ChannelData[0];
    const int mode = Program().display.displayMode;
    // Only the last letter of the magic differs, so the whole of it has to be compared for this
    // file to be refused.
    const fs::path file = m_folder.Write("other.ksl", KslFile("QZRTFX"));
    wxTEST_DIALOG(m_view->OnOpenKslFile(), wxExpectModal<wxFileDialog>(file.string()));
    ASSERT_FALSE(m_boxes->Boxes().empty());
    EXPECT_EQ(m_boxes->Boxes().back().text, "QZRTFJ header error");
    EXPECT_EQ(m_view->GetDocument()->m_ChannelData[0], before);
    EXPECT_EQ(Program().display.displayMode, mode);
    // A file that does not exist gives false and a message with its name.
    EXPECT_FALSE(m_view->ReadKslFile((m_folder.Path() / "gone.ksl").string()));
    EXPECT_NE(m_boxes->Boxes().back().text.find("gone.ksl"), std::string::npos);
}

TEST_F(FileExchangeCommands, PreferenceLimitsThePairAndSizesTheUploadRing) {
    Program().acquisition.inputType = InputType::UsbLogger;
    Program().acquisition.usbInput = 1;
    Program().acquisition.channelSensor[2] = 83;  // a high-rate sensor: fifteen rates
    m_view->m_ActiveChannelCount = 1;
    bool sawHighRates = false;
    auto choose = [&](CScopeOptions& dialog) {
        // Noted in a variable and checked after the command. The logger list must be on, the
        // sensor passed along and the duration free to choose.
        sawHighRates = dialog.m_LoggerList && dialog.m_ChannelSensors[2] == 83 && !dialog.m_DurationLocked;
        dialog.m_DurationIndex = 5;  // 1 min
        dialog.m_RatePosition = 11;  // 24 kHz
        dialog.m_AutoStop = true;
    };
    wxTEST_DIALOG(m_view->OnPreferenceDuration(), Choosing<CScopeOptions>(choose, wxID_OK));
    EXPECT_TRUE(sawHighRates);
    ASSERT_FALSE(m_boxes->Boxes().empty());
    EXPECT_EQ(m_boxes->Boxes()[0].text, kTooLargePairText);
    // One minute at 24 kHz would be 1,440,000 samples. The duration gives way and the rate stays,
    // so the index drops from 5 to 4 and the ring holds 24000 * 30 = 720,000.
    EXPECT_EQ(Program().acquisition.timeBaseIndex, 4);  // the longest duration of position 11: 30 s
    EXPECT_EQ(Program().acquisition.monitorDuration, 30);
    EXPECT_EQ(Program().acquisition.acqSettings[10], 10);
    EXPECT_EQ(Program().acquisition.acqSettings[9], 24000);
    EXPECT_EQ(m_view->m_LoadedSettings.autoStop, 1);
    EXPECT_EQ(Program().loggerControl.timedRunActive, 1);
    EXPECT_EQ(m_view->Link().m_ChannelBuffers.m_RingCapacity, static_cast<size_t>(24000 * 30));
}

TEST_F(FileExchangeCommands, PreferenceInOscModeRefusesAutoStopAndFourChannelsRunAt10Kilohertz) {
    Program().acquisition.inputType = InputType::UsbLogger;
    Program().acquisition.usbInput = 1;
    Program().acquisition.loggerOscMode = 1;
    m_view->m_ActiveChannelCount = 4;
    bool locked = false;
    // Both runs below make the same choice, so their different results come from loggerOscMode
    // alone.
    auto choose = [&locked](CScopeOptions& dialog) {
        locked = dialog.m_DurationLocked;
        dialog.m_DurationIndex = 0;
        dialog.m_RatePosition = 9;  // 16 kHz
        dialog.m_AutoStop = true;
    };
    wxTEST_DIALOG(m_view->OnPreferenceDuration(), Choosing<CScopeOptions>(choose, wxID_OK));
    // Has to be checked before the second run, which overwrites it.
    EXPECT_TRUE(locked);
    EXPECT_EQ(m_boxes->Boxes().back().text, kAutoStopInOscModeText);
    EXPECT_EQ(m_view->m_LoadedSettings.autoStop, 0);
    EXPECT_EQ(Program().acquisition.acqSettings[9], 16000);  // oscilloscope mode keeps its rate

    Program().acquisition.loggerOscMode = 0;
    wxTEST_DIALOG(m_view->OnPreferenceDuration(), Choosing<CScopeOptions>(choose, wxID_OK));
    // Outside oscilloscope mode the four active channels bring the chosen 16 kHz down to 10 kHz,
    // and the stored rate position follows.
    EXPECT_EQ(Program().acquisition.acqSettings[9], 10000);
    EXPECT_EQ(Program().acquisition.acqSettings[10], 7);
}

TEST_F(FileExchangeCommands, ManualPreferenceGivesAChannelWithoutASensorOwnData) {
    Program().acquisition.inputType = InputType::UsbLogger;
    Program().acquisition.usbInput = 1;
    // This flag makes the same command open the other dialog class, Cscopeoptions_m.
    Program().document.manualSampling = 1;
    Program().acquisition.channelSensor[0] = kVoltage;
    Program().acquisition.channelSensor[1] = 0;
    auto choose = [](Cscopeoptions_m& dialog) {
        EXPECT_EQ(dialog.m_Channels[0].name, Program().sensors.sensorName[kVoltage]);
        dialog.m_Channels[1] = {true, 0.0, 5.0, "N", "DATA2"};
        dialog.m_PlotLines = false;
    };
    wxTEST_DIALOG(m_view->OnPreferenceDuration(), Choosing<Cscopeoptions_m>(choose, wxID_OK));
    // The channel had no sensor, so it receives a sensor code of its own, whose catalogue entry
    // takes the typed name, unit and range.
    EXPECT_EQ(Program().acquisition.channelSensor[1], 652);
    EXPECT_EQ(Program().sensors.sensorName[652], "DATA2");
    EXPECT_EQ(Program().sensors.sensorUnit[652], "N");
    EXPECT_EQ(Program().sensors.sensorDecimals[652], 2);
    // The range made symmetric about its centre cut to an eighth of the span: 2 - 3 to 2 + 3.
    EXPECT_EQ(Program().sensors.sensorMin[652], -1.0);
    EXPECT_EQ(Program().sensors.sensorMax[652], 5.0);
    EXPECT_EQ(Program().display.plotWithLines, 0);
    EXPECT_EQ(Program().acquisition.channelSensor[0], kVoltage);
}

// The option commands, sent as the menu bar sends them.
TEST_F(FileExchangeCommands, TheOptionCommandsToggleEcgRemovalZeroChannelOneAndStartTheUpdater) {
    // Returns whether a handler took the event, so each ASSERT_TRUE on it also proves that the
    // command is connected.
    auto send = [this](int command) {
        wxCommandEvent event(wxEVT_MENU, MenuItemId(command));
        return m_frame->ProcessWindowEvent(event);
    };
    Program().bufferCycle.ecgNoiseRemoval = 0;
    ASSERT_TRUE(send(ID_NOISE_REMOVAL_ECG));
    EXPECT_EQ(Program().bufferCycle.ecgNoiseRemoval, 1);
    wxMenuItem* item = m_frame->GetMenuBar()->FindItem(MenuItemId(ID_NOISE_REMOVAL_ECG));
    ASSERT_NE(item, nullptr);
    // Forces the update pass that wxWidgets otherwise makes on its own, so the check mark is
    // current when it is read.
    m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    m_frame->GetMenuBar()->UpdateMenus();
    EXPECT_TRUE(item->IsChecked());
    ASSERT_TRUE(send(ID_NOISE_REMOVAL_ECG));
    EXPECT_EQ(Program().bufferCycle.ecgNoiseRemoval, 0);

    // 32795: the recording-input guide.
    wxTEST_DIALOG(send(ID_INPUT_SELECT_HELP), wxExpectDismissableModal<CInputSelectDlg>(wxID_OK));

    // 33338: the inversion dialog; what it chooses becomes the channels' inversion flags.
    m_view->m_ChannelChoice.channelSlotChoice = {1, 1, 0, 0, 0};
    Program().bufferCycle.invertChannel = {0, 0, 0, 0};
    {
        // Lives only in this block, so it answers no later dialog. Any other dialog type gets
        // wxID_NONE.
        testing_support::ModalDialogAnswerer answerer([](wxDialog* shown) {
            auto* invert = dynamic_cast<CInvertSensorsReadings*>(shown);
            if (!invert) return static_cast<int>(wxID_NONE);
            // The transfers are called by hand, as no modal loop does it. The order matters:
            // filling the window after the tick would overwrite it.
            invert->TransferDataToWindow();
            invert->ChannelBox(2)->SetValue(true);
            invert->TransferDataFromWindow();
            return static_cast<int>(wxID_OK);
        });
        ASSERT_TRUE(send(ID_INVERT_SENSOR_READINGS));
    }
    // ChannelBox counts from 1 and the flags from 0, so box 2 sets flag 1.
    EXPECT_EQ(Program().bufferCycle.invertChannel, (std::array<int, 4>{0, 1, 0, 0}));

    Program().loggerServices.zeroArmed[0] = 1;
    ASSERT_TRUE(send(ID_ZERO_CHANNEL1));  // a second press disarms
    EXPECT_EQ(Program().loggerServices.zeroArmed[0], 0);

    // The updater: a missing program is reported; an installed one starts by its path alone.
    testing_support::RecordingProgramStarter starter;
    const fs::path updater = fs::path(InstallFolderPath(Program())) / "update";
    // Removing a file that is not there is no error, so this works whether or not the folder
    // already has one.
    fs::remove(updater);
    ASSERT_TRUE(send(ID_UPDATE_SENSORS_LIST));
    EXPECT_NE(m_boxes->Boxes().back().text.find("is not installed"), std::string::npos);
    EXPECT_TRUE(starter.Started().empty());
    { std::ofstream(updater) << "#!/bin/sh\n"; }
    fs::permissions(updater, fs::perms::owner_all);
    ASSERT_TRUE(send(ID_UPDATE_SENSORS_LIST));
    // One start over both commands: the first, without the program, added none.
    ASSERT_EQ(starter.Started().size(), 1u);
    EXPECT_EQ(starter.Started()[0], std::vector<std::string>{updater.string()});
}

}  // namespace
