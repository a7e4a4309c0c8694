// The view with the simulated logger on a pseudo-terminal: link, logging, blocks in the document, stop, unplug and replug.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <thread>
#include <wx/app.h>
#include <wx/thread.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/testing.h>

#include "acquisition/generator_dialogs.h"
#include "acquisition/logger_frames.h"
#include "acquisition/logger_heartbeat.h"
#include "acquisition/sensor_conversion.h"
#include "acquisition/serial_port.h"
#include "acquisition/trigger_dialog.h"
#include "acquisition/upload_replay.h"
#include "display/scope_options_dialog.h"
#include "shell/menus/main_menu.h"
#include "shell/view/form_controls.h"
#include "shell/app/vantiro_doc.h"
#include "shell/view/view_logger_wiring.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/logger_control_state.h"
#include "state/logger_service_state.h"
#include "state/sensor_catalogue.h"
#include "state/sensor_conversion_tables.h"
#include "platform/atomic_file.h"
#include "platform/user_folders.h"
#include "sensors/channel_codes.h"
#include "sensors/sensor_codes.h"
#include "sensors/sensor_file_paths.h"
#include "sensors/system_file.h"
#include "shell/dialogs/calibration_dialogs.h"
#include "shell/dialogs/sensor_setup_dialogs.h"
#include "state/buffer_cycle_state.h"
#include "state/calibration_state.h"
#include "state/channel_calibration_state.h"
#include "state/sensor_file_state.h"
#include "state/data_file_format.h"
#include "support/modal_dialog_answerer.h"
#include "support/modal_run.h"
#include "support/pump.h"
#include "support/simulated_logger.h"
#include "support/view_fixture.h"
#include "shell/app/program.h"

namespace {

using testing_support::SimulatedLogger;
using testing_support::SimulatedSerialBox;

// The conversion tables of the program's state as they are now, to compute the codes a run should show.
std::shared_ptr<const SensorConversionTables> ProgramTables() {
    return MakeConversionTables(Program().sensors, Program().channelCalibration, Program().acquisition);
}

constexpr int kVoltageGroup = 2;
constexpr int kVoltageIndex = 1;  // sensor 61, -10 to 10 V

class LoggerViewEndToEnd : public testing_support::ViewFixture {
protected:
    void SetUp() override {
        m_box.channels[0] = {kVoltageGroup, kVoltageIndex};
        m_box.samplesPerFrame = 100;
        m_serial = std::make_unique<SimulatedSerialBox>(m_box, m_folder.Path() / "logger-tty");
        setenv(kLoggerSerialPortVariable, m_serial->LinkPath().c_str(), 1);
        SetUpView();
        // The channel set-up that a changed sensor brings up is confirmed as the logger reported it.
        m_setupAnswer =
            std::make_unique<testing_support::ModalDialogAnswerer>(testing_support::AnswerDialog<CqlinkerKS>(wxID_OK));
    }
    void TearDown() override {
        m_setupAnswer.reset();
        TearDownView();
        unsetenv(kLoggerSerialPortVariable);
        m_serial.reset();
    }

    // Runs the UI thread's queued work (posted and sent messages) until the condition holds.
    bool PumpUntil(const std::function<bool()>& condition, int milliseconds = 15000) {
        return testing_support::PumpUntil(condition, milliseconds);
    }
    // One tick of a view timer, then the work it caused.
    void Tick(int id) {
        m_view->OnTimer(id);
        wxTheApp->ProcessPendingEvents();
    }
    LoggerLinkState& Link() { return m_view->Link().m_LinkState; }
    ViewLoggerWiring& Wiring() { return *m_view->LoggerWiring(); }
    // Imports recorded file 1 (fifty blocks: ten seconds of replay) until the view has drawn two blocks.
    bool StartLongReplay();

    // Ticks the poll timer until the link is up and the information reply has been applied.
    bool BringLinkUp() {
        // The first information reply may only switch the program to the logger's sensor set; a
        // later one assigns the channels, and the channel set-up it brings up sends their record.
        for (int tick = 0; tick < 40; ++tick) {
            Tick(kLoggerPollTimer);
            if (PumpUntil(
                    [&] {
                        return Link().m_LinkConnected && m_view->m_ChannelSensorCode[0] != 0 &&
                               Link().m_SetupUnacknowledged;
                    },
                    150)) {
                return true;
            }
        }
        return false;
    }

    // Waits until no reply is pending and no identification list is being sent (the link sends one
    // when it switches to the logger's sensor set).
    bool WaitForQuietLink() {
        // The channel set-up's record goes out on the next polls, until the logger acknowledges it.
        for (int tick = 0; tick < 20 && Link().m_SetupUnacknowledged; ++tick) {
            Tick(kLoggerPollTimer);
            PumpUntil([&] { return !Link().m_ReplyPending; }, 500);
        }
        const bool quiet = PumpUntil([&] {
            return !Link().m_ReplyPending && !Link().m_SensorListLoadRunning && !m_view->m_OutputPackets.active &&
                   !Link().m_SetupUnacknowledged;
        });
        PumpUntil([] { return false; }, 200);
        return quiet;
    }

    testing_support::TempFolder m_folder;
    SimulatedLogger m_box;
    std::unique_ptr<SimulatedSerialBox> m_serial;
    std::unique_ptr<testing_support::ModalDialogAnswerer> m_setupAnswer;
};

TEST_F(LoggerViewEndToEnd, LinkComesUpAndLogsIntoTheDocument) {
    ASSERT_NE(m_view->LoggerWiring(), nullptr);
    EXPECT_FALSE(Link().m_LinkConnected);
    ASSERT_TRUE(BringLinkUp());
    EXPECT_EQ(m_view->m_ChannelSensorCode[0], 61);
    EXPECT_EQ(Program().acquisition.channelSensor[0], 61);
    // The logger's sensor set became the program's before its channels were taken.
    EXPECT_EQ(m_view->m_LoggerSensorSet.activeVersion, 50);
    EXPECT_EQ(m_view->m_nSensorSet, 50);

    Tick(kBannerBlinkTimer);
    EXPECT_EQ(Link().m_LoggerStatusText.Get(), kKslConnectedText);
    EXPECT_EQ(Wiring().m_LastStatusLine, std::string(8, ' ') + kKslConnectedText);
}

TEST_F(LoggerViewEndToEnd, ANewSensorIsAskedAboutOnTheUserInterfaceThreadWhileTheReaderWaits) {
    ASSERT_TRUE(BringLinkUp());
    ASSERT_TRUE(WaitForQuietLink());
    std::vector<std::pair<std::string, bool>> asked;
    platform::MessageBoxHandler previous =
        platform::SetMessageBoxHandler([&](const platform::MessageBoxRequest& request) {
            asked.emplace_back(request.text, wxIsMainThread());
            return platform::IDNO;
        });
    Program().acquisition.unsavedData = 1;
    m_box.Configure([](SimulatedLogger& box) { box.channels[0] = {kVoltageGroup, kVoltageIndex + 1}; });  // sensor 62
    Tick(kLoggerPollTimer);
    const bool applied = PumpUntil(
        [&] { return m_view->m_ChannelSensorCode[0] == 62 && m_view->Link().m_RunState.SensorCode(1) == 62; });
    platform::SetMessageBoxHandler(std::move(previous));
    ASSERT_TRUE(applied);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, "Some data are detected in the buffer! Do you want to save the data first?");
    EXPECT_TRUE(asked[0].second);
    EXPECT_EQ(Program().acquisition.unsavedData, 0);
    EXPECT_EQ(Program().acquisition.channelSensor[0], 62);
    EXPECT_EQ(m_view->m_ChannelChoice.channelGroupChoice[0], kVoltageGroup);
    EXPECT_EQ(m_view->m_ChannelChoice.channelSlotChoice[0], kVoltageIndex + 1);
}

// A range changed while the scope runs reaches the reader at the next block: the samples after it are
// converted with the new range, not the one the run started with.
TEST_F(LoggerViewEndToEnd, ARangeChangedDuringTheRunConvertsTheSamplesAfterIt) {
    ASSERT_TRUE(BringLinkUp());
    Program().acquisition.acqSettings[9] = 100;
    Program().acquisition.acqSettings[10] = 3;
    constexpr int kRaw = 3072;  // 3.75 V
    const std::vector<std::pair<int, int>> samples(100, {1, kRaw});
    m_box.Configure([&](SimulatedLogger& box) {
        box.streamPayload = testing_support::AnalogSamples(samples);
        box.framesPerStart = 4;
    });
    SensorConversionContext context;
    context.runState = &m_view->Link().m_RunState;

    m_view->OnScopeOnOff();
    ASSERT_TRUE(m_box.WaitForCommand(kCommandStart, 2000));
    ASSERT_TRUE(PumpUntil([&] { return Wiring().m_BlocksHandled >= 2; }));
    const int16_t before = static_cast<int16_t>(ConvertSensorValue(*ProgramTables(), kRaw, 61, 1, context));
    Program().sensors.sensorMax[61] = 2;
    UpdateChannelScales(Program());
    const int16_t after = static_cast<int16_t>(ConvertSensorValue(*ProgramTables(), kRaw, 61, 1, context));
    ASSERT_NE(before, after);
    // Four frames are twenty blocks; the screen holds the last five.
    ASSERT_TRUE(PumpUntil([&] { return Wiring().m_BlocksHandled >= 20; }));
    const SampleBuffer& channel1 = m_view->GetDocument()->m_ChannelData[0];
    ASSERT_EQ(channel1.size(), 100u);
    EXPECT_EQ(std::count(channel1.begin(), channel1.end(), after), 100) << "expected code " << after;
    m_view->OnScopeOnOff();
}

TEST_F(LoggerViewEndToEnd, ScopeLogsConvertedBlocksIntoTheDocumentAndStops) {
    ASSERT_TRUE(BringLinkUp());
    Program().acquisition.acqSettings[9] = 100;
    Program().acquisition.acqSettings[10] = 3;
    constexpr int kRaw = 3072;
    const std::vector<std::pair<int, int>> samples(100, {1, kRaw});
    m_box.Configure([&](SimulatedLogger& box) {
        box.streamPayload = testing_support::AnalogSamples(samples);
        box.framesPerStart = 2;
    });

    m_view->OnScopeOnOff();
    EXPECT_TRUE(m_view->CaptureRunning());
    EXPECT_TRUE(m_view->ScopeAnimationPlaying());
    EXPECT_EQ(Program().acquisition.loggingRuns, 1);
    EXPECT_EQ(m_view->m_ActiveChannelCount, 1);
    EXPECT_EQ(Link().m_ChannelSetup.channelMask, 1);
    EXPECT_FALSE(m_view->Controls().Check(IDC_OSC_CHECK)->IsEnabled());
    ASSERT_TRUE(m_box.WaitForCommand(kCommandStart, 2000));
    // Two frames of 100 samples are ten blocks of a fifth of a second; the one-second screen holds the
    // last five, every sample converted by channel 1's sensor.
    ASSERT_TRUE(PumpUntil([&] { return Wiring().m_BlocksHandled >= 10; }));
    SensorConversionContext context;
    context.runState = &m_view->Link().m_RunState;
    const int16_t expected = static_cast<int16_t>(ConvertSensorValue(*ProgramTables(), kRaw, 61, 1, context));
    const SampleBuffer& channel1 = m_view->GetDocument()->m_ChannelData[0];
    EXPECT_EQ(channel1.size(), 100u);
    EXPECT_EQ(std::count(channel1.begin(), channel1.end(), expected), 100) << "expected code " << expected;
    EXPECT_GT(expected, -32767);  // inside the sensor's range, not a clamped code
    EXPECT_LT(expected, 32767);

    m_view->OnScopeOnOff();
    EXPECT_FALSE(m_view->CaptureRunning());
    EXPECT_FALSE(m_view->ScopeAnimationPlaying());
    EXPECT_EQ(Program().acquisition.loggingRuns, 0);
    EXPECT_EQ(Program().acquisition.unsavedData, 1);
    EXPECT_TRUE(m_view->Controls().Check(IDC_OSC_CHECK)->IsEnabled());
    EXPECT_TRUE(m_box.WaitForCommand(kCommandStop, 2000));
}

// An information reply that arrives between the frames of a run (the late answer to a status request)
// still names the box's own frame size; the run keeps the one its start set, and no sample is lost.
TEST_F(LoggerViewEndToEnd, ALateInformationReplyKeepsTheRunsFrameSize) {
    ASSERT_TRUE(BringLinkUp());
    ASSERT_TRUE(WaitForQuietLink());
    Program().acquisition.acqSettings[9] = 500;
    Program().acquisition.acqSettings[10] = 12;
    constexpr int kRaw = 3072;
    const std::vector<std::pair<int, int>> samples(500, {1, kRaw});
    m_box.Configure([&](SimulatedLogger& box) {
        box.samplesPerFrame = 100;  // what the box says of itself, not what the run asked for
        box.streamPayload = testing_support::AnalogSamples(samples);
        box.framesPerStart = 3;
        box.infoReplyAfterFrames = 1;
    });
    const int acknowledged = m_box.CountOf(kCommandAcknowledge);

    m_view->OnScopeOnOff();
    ASSERT_TRUE(m_box.WaitForCommand(kCommandStart, 2000));
    // The reply was read in the middle of the run: the view acknowledged it.
    ASSERT_TRUE(PumpUntil([&] { return m_box.CountOf(kCommandAcknowledge) > acknowledged; }, 5000));
    ASSERT_TRUE(PumpUntil([&] { return !m_box.HasOutput(); }, 5000));
    PumpUntil([&] { return Wiring().Stream().SampleCounter() >= 1500; }, 3000);
    EXPECT_EQ(Wiring().Stream().SampleCounter(), 1500) << "three frames of 500 samples";
    EXPECT_EQ(Link().m_SamplesPerFrame, 500);
    EXPECT_FALSE(Link().m_TransferError.load());
    SensorConversionContext context;
    context.runState = &m_view->Link().m_RunState;
    const int16_t expected = static_cast<int16_t>(ConvertSensorValue(*ProgramTables(), kRaw, 61, 1, context));
    const SampleBuffer& channel1 = m_view->GetDocument()->m_ChannelData[0];
    EXPECT_EQ(channel1.size(), 500u);
    EXPECT_EQ(std::count(channel1.begin(), channel1.end(), expected), 500) << "expected code " << expected;
    m_view->OnScopeOnOff();

    // Between runs the reply's frame size is taken, as the replay of a recorded file needs it.
    m_box.QueueInformationReply();
    EXPECT_TRUE(PumpUntil([&] { return Link().m_SamplesPerFrame == 100; }, 3000));
}

TEST_F(LoggerViewEndToEnd, AutoStopEndsATimedRunOnItsTimer) {
    ASSERT_TRUE(BringLinkUp());
    Program().acquisition.acqSettings[9] = 100;
    Program().acquisition.acqSettings[10] = 3;
    m_view->m_LoadedSettings.autoStop = 1;
    Program().acquisition.monitorDuration = 5;
    m_view->OnScopeOnOff();
    ASSERT_TRUE(m_view->CaptureRunning());
    EXPECT_EQ(m_view->TimerPeriod(kLoggerAutoStopTimer), 5842);
    ASSERT_TRUE(m_box.WaitForCommand(kCommandStart, 2000));

    const size_t boxes = m_boxes->Boxes().size();
    Tick(kLoggerAutoStopTimer);
    EXPECT_FALSE(m_view->CaptureRunning());
    EXPECT_EQ(Program().acquisition.loggingRuns, 0);
    EXPECT_EQ(m_view->TimerPeriod(kLoggerAutoStopTimer), 0);
    ASSERT_EQ(m_boxes->Boxes().size(), boxes + 1);
    EXPECT_EQ(m_boxes->Boxes().back().text, kRunCompletedText);
    EXPECT_TRUE(m_box.WaitForCommand(kCommandStop, 2000));
}

TEST_F(LoggerViewEndToEnd, UnplugStopsTheScopeAndBlinksDisconnectedUntilReplug) {
    ASSERT_TRUE(BringLinkUp());
    Program().acquisition.acqSettings[9] = 100;
    Program().acquisition.acqSettings[10] = 3;
    m_view->OnScopeOnOff();
    ASSERT_TRUE(m_view->CaptureRunning());
    ASSERT_TRUE(m_box.WaitForCommand(kCommandStart, 2000));

    m_serial->Unplug();
    // The reader finds the terminal gone; the next tick of any timer notices it.
    ASSERT_TRUE(PumpUntil([&] { return !m_view->Link().m_HidLink.IsOpen(); }));
    Tick(kCursorHoldTimer);
    EXPECT_FALSE(Link().m_LinkConnected);
    EXPECT_FALSE(m_view->CaptureRunning());
    EXPECT_EQ(Program().acquisition.loggingRuns, 0);

    const std::string disconnected = kKslDisconnectedText;
    std::vector<std::string> banners;
    for (int tick = 0; tick < 4; ++tick) {
        Tick(kBannerBlinkTimer);
        banners.push_back(Wiring().m_LastBanner);
    }
    EXPECT_EQ(std::count(banners.begin(), banners.end(), disconnected), 2);
    EXPECT_EQ(std::count(banners.begin(), banners.end(), std::string(disconnected.size(), ' ')), 2);
    EXPECT_NE(banners[0], banners[1]);

    m_serial->Replug();
    Tick(kLoggerPollTimer);
    EXPECT_TRUE(Link().m_LinkConnected);
    Tick(kBannerBlinkTimer);
    EXPECT_EQ(Link().m_LoggerStatusText.Get(), kKslConnectedText);
    EXPECT_EQ(Wiring().m_LastBanner, std::string(22, ' '));
    // The link answers again: a status request gets its reply.
    const int requests = m_box.CountOf(kCommandStatusRequest);
    Tick(kLoggerPollTimer);
    EXPECT_TRUE(PumpUntil(
        [&] { return m_box.CountOf(kCommandStatusRequest) + m_box.CountOf(kCommandAcknowledge) > requests; }));
}

TEST_F(LoggerViewEndToEnd, OscilloscopeModeReArmsTheLoggerOnTheReArmTimer) {
    ASSERT_TRUE(BringLinkUp());
    ASSERT_TRUE(WaitForQuietLink());
    Program().acquisition.acqSettings[9] = 100;
    Program().acquisition.acqSettings[10] = 3;
    const std::vector<std::pair<int, int>> samples(100, {1, 2048});
    m_box.Configure([&](SimulatedLogger& box) {
        box.streamPayload = testing_support::AnalogSamples(samples);
        box.framesPerStart = 1;
    });
    m_view->Controls().Check(IDC_OSC_CHECK)->SetValue(true);
    // "Osc" opens the trigger dialog; closing it keeps the trigger as it was.
    wxTEST_DIALOG(m_view->OnOsc(), wxExpectDismissableModal<CDialogTrgCtrl>(wxID_CANCEL));
    ASSERT_EQ(Program().acquisition.loggerOscMode, 1);
    m_view->ClearAllData();  // the buffers and block sizes of the new rate and mode
    EXPECT_EQ(Link().m_SamplesPerFrame, 100);

    m_view->OnScopeOnOff();
    EXPECT_EQ(m_view->TimerPeriod(kOscReArmTimer), 1000);
    EXPECT_EQ(m_box.CountOf(kCommandStart), 0);  // the timer arms the logger, not the switch
    Tick(kOscReArmTimer);
    ASSERT_TRUE(m_box.WaitForCommand(kCommandStart, 2000));
    // The sweep of 100 samples arrives as five blocks, each handed to the view while the reader waits.
    ASSERT_TRUE(PumpUntil([&] { return Wiring().m_BlocksHandled >= 5; }));
    SensorConversionContext context;
    context.runState = &m_view->Link().m_RunState;
    const int16_t expected = static_cast<int16_t>(ConvertSensorValue(*ProgramTables(), 2048, 61, 1, context));
    const SampleBuffer& channel1 = m_view->GetDocument()->m_ChannelData[0];
    EXPECT_EQ(std::count(channel1.begin(), channel1.begin() + std::min<size_t>(100, channel1.size()), expected), 100);

    // The sweep's end leaves the stream idle; the next tick arms the logger for the next sweep.
    ASSERT_TRUE(PumpUntil([&] { return Link().m_StreamIdle.load(); }));
    const int blocks = Wiring().m_BlocksHandled;
    const int starts = m_box.CountOf(kCommandStart);
    Tick(kOscReArmTimer);
    ASSERT_TRUE(PumpUntil([&] { return m_box.CountOf(kCommandStart) > starts; }));
    ASSERT_TRUE(PumpUntil([&] { return Wiring().m_BlocksHandled >= blocks + 5; }));

    // Off: the next tick stops the logger and ends the re-arm timer.
    const int stops = m_box.CountOf(kCommandStop);
    m_view->OnScopeOnOff();
    EXPECT_EQ(m_view->Link().m_Handover.oscStreamRunning, 0);
    EXPECT_FALSE(m_view->CaptureRunning());
    Tick(kOscReArmTimer);
    EXPECT_EQ(m_view->TimerPeriod(kOscReArmTimer), 0);
    EXPECT_TRUE(PumpUntil([&] { return m_box.CountOf(kCommandStop) > stops; }));
}

TEST_F(LoggerViewEndToEnd, TheIdentificationListGoesOutPacketByPacketAsTheLoggerAsks) {
    ASSERT_TRUE(BringLinkUp());
    ASSERT_TRUE(WaitForQuietLink());
    const int packetsBefore = m_box.CountOf(kCommandLoadListPacket);
    const int selectsBefore = m_box.CountOf(kCommandLoadList);
    m_view->SendAutoIdSelect();
    EXPECT_TRUE(m_box.WaitForCommand(kCommandLoadList, 2000));
    EXPECT_EQ(m_box.CountOf(kCommandLoadList), selectsBefore + 1);
    // The shipped list has 12 records of four values: three packets of twenty values.
    EXPECT_TRUE(PumpUntil([&] { return !Link().m_SensorListLoadRunning && !m_view->m_OutputPackets.active; }));
    EXPECT_EQ(m_box.CountOf(kCommandLoadListPacket), packetsBefore + 3);
    const auto frames = m_box.ReceivedFrames();
    const auto select =
        std::find_if(frames.rbegin(), frames.rend(), [](const auto& f) { return f[2] == kCommandLoadList; });
    ASSERT_NE(select, frames.rend());
    EXPECT_EQ((*select)[3], 50);
    EXPECT_EQ((*select)[4], 12);
}

// A recording of channel 1 as the box keeps it: little-endian words, the channel in bits 12-13.
std::vector<uint8_t> RecordedChannel1(int samples) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < samples; ++i) {
        const uint16_t word = static_cast<uint16_t>(0x1000 | (1000 + 20 * i));
        bytes.push_back(static_cast<uint8_t>(word & 0xFF));
        bytes.push_back(static_cast<uint8_t>(word >> 8));
    }
    return bytes;
}

// Chooses a recorded file in the "File No." combo as the user does.
void ChooseRecordedFile(CFormTest& view, int number) {
    wxComboBox* combo = view.Controls().Combo(IDC_FILE_COMBO);
    combo->SetSelection(number);
    view.OnRemoteFileNumber();
}

bool LoggerViewEndToEnd::StartLongReplay() {
    if (!BringLinkUp() || !WaitForQuietLink()) return false;
    m_box.Configure([&](SimulatedLogger& box) {
        box.recordedRateCode = 3;
        box.samplesPerFrame = 1000;
        box.uploadPayload = RecordedChannel1(1000);
    });
    ChooseRecordedFile(*m_view, 1);
    m_view->OnImport();
    if (!PumpUntil([&] { return Link().m_UploadReady.load() && Link().m_TimerReplyKind.load() == 1; })) return false;
    Tick(kBannerBlinkTimer);
    return PumpUntil([&] { return Wiring().m_BlocksHandled >= 2; }, 10000);
}

TEST_F(LoggerViewEndToEnd, AnImportedRecordingIsUploadedAsSentAndReplayedIntoTheDocument) {
    constexpr int kSamples = 100;  // at 100 Hz: five blocks of 20
    ASSERT_TRUE(BringLinkUp());
    ASSERT_TRUE(WaitForQuietLink());
    const std::vector<uint8_t> recording = RecordedChannel1(kSamples);
    m_box.Configure([&](SimulatedLogger& box) {
        box.recordedRateCode = 3;
        box.samplesPerFrame = kSamples;
        box.uploadPayload = recording;
    });
    EXPECT_TRUE(m_view->Controls().Button(IDC_IMPORT_BUTTON)->IsShown());
    ChooseRecordedFile(*m_view, 2);
    EXPECT_TRUE(m_view->Controls().Button(IDC_IMPORT_BUTTON)->IsEnabled());
    m_view->OnImport();
    EXPECT_EQ(Program().acquisition.importRuns, 1);
    EXPECT_EQ(m_view->Controls().Button(IDC_IMPORT_BUTTON)->GetLabel(), "Stop");
    EXPECT_FALSE(m_view->Controls().Check(IDC_OSC_CHECK)->IsEnabled());
    EXPECT_EQ(m_view->TimerPeriod(kLoggerPollTimer), 0);  // no status polls during the upload
    ASSERT_TRUE(m_box.WaitForCommand(kCommandUploadSetup, 2000));
    const auto frames = m_box.ReceivedFrames();
    EXPECT_NE(std::find(frames.begin(), frames.end(), std::vector<uint8_t>{0xAA, 0x02, 0x0C, 0x02, 0x55}),
              frames.end());

    // Upload ready and the recording's information: the next tick of any timer starts the upload.
    ASSERT_TRUE(PumpUntil([&] { return Link().m_UploadReady.load() && Link().m_TimerReplyKind.load() == 1; }));
    Tick(kBannerBlinkTimer);
    ASSERT_TRUE(m_box.WaitForCommand(kCommandUploadData, 2000));
    // The replay hands five blocks to the view, 200 ms apart, and then gives the buttons back (each drawn
    // block is slow in the sanitizer build, hence the long limit).
    ASSERT_TRUE(
        PumpUntil([&] { return Program().acquisition.importRuns == 0 && !Wiring().Replay().ReplayRunning(); }, 120000));

    std::ifstream upload(m_view->Link().m_Recording.UploadPath(), std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(upload), {}), recording);
    const ReplayOutcome outcome = Wiring().Replay().LastOutcome();
    EXPECT_EQ(outcome.wordsReplayed, kSamples);
    EXPECT_EQ(outcome.blocksHandedOver, 5);
    EXPECT_EQ(Program().display.displayMode, DisplayMode::FiveChannelsOverlap);
    EXPECT_EQ(m_view->Controls().Button(IDC_IMPORT_BUTTON)->GetLabel(), "Import");
    EXPECT_TRUE(m_view->Controls().Check(IDC_OSC_CHECK)->IsEnabled());
    // The screen of 10 s at 100 Hz ends with the recording, every reading converted by its sensor.
    SensorConversionContext context;
    context.runState = &m_view->Link().m_RunState;
    context.importRunning = true;
    const SampleBuffer& channel1 = m_view->GetDocument()->m_ChannelData[0];
    const int screen = static_cast<int>(channel1.size());
    ASSERT_EQ(screen, 1000);
    for (int i : {0, 37, kSamples - 1}) {
        const int16_t expected = ConvertUploadedValue(*ProgramTables(), 0x0201, 1000 + 20 * i, 1, context);
        EXPECT_EQ(channel1[static_cast<size_t>(screen - kSamples + i)], expected) << i;
    }
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

// A command that leaves the import without pressing "Stop" (here a prepared set-up from the menu) ends the
// replay too: no block is drawn after it, and the buttons come back.
TEST_F(LoggerViewEndToEnd, AQuickSettingDuringTheReplayEndsIt) {
    ASSERT_TRUE(StartLongReplay());
    m_boxes->SetAnswer(platform::IDOK);
    m_view->OnQuickSettingChem18();
    EXPECT_EQ(Program().acquisition.importRuns, 0);
    const int drawn = Wiring().m_BlocksHandled.load();
    ASSERT_TRUE(PumpUntil([&] { return !Wiring().Replay().ReplayRunning(); }, 3000));
    EXPECT_TRUE(Wiring().Replay().LastOutcome().stopped);
    EXPECT_EQ(Wiring().m_BlocksHandled.load(), drawn);
    EXPECT_EQ(m_view->Controls().Button(IDC_IMPORT_BUTTON)->GetLabel(), "Import");
    EXPECT_TRUE(m_view->Controls().Check(IDC_OSC_CHECK)->IsEnabled());
}

TEST_F(LoggerViewEndToEnd, StopEndsTheReplayAndTheRefusalsSaySo) {
    ASSERT_TRUE(StartLongReplay());
    EXPECT_TRUE(m_view->Controls().Button(IDC_IMPORT_BUTTON)->IsEnabled());  // "Stop" can be pressed
    m_view->OnImport();
    EXPECT_EQ(m_view->Controls().Button(IDC_IMPORT_BUTTON)->GetLabel(), "Import");
    ASSERT_TRUE(PumpUntil([&] { return !Wiring().Replay().ReplayRunning(); }, 3000));
    EXPECT_TRUE(Wiring().Replay().LastOutcome().stopped);
    EXPECT_LT(Wiring().Replay().LastOutcome().blocksHandedOver, 50);
    EXPECT_TRUE(m_view->Controls().Check(IDC_OSC_CHECK)->IsEnabled());

    // No file chosen, then a duration the replay does not offer.
    const int uploads = m_box.CountOf(kCommandUploadSetup);
    m_boxes->SetAnswer(platform::IDNO);
    ChooseRecordedFile(*m_view, 0);
    m_view->OnImportRemoteLoggingFile();
    Program().acquisition.monitorDuration = 60;
    ChooseRecordedFile(*m_view, 1);
    m_view->OnImportRemoteLoggingFile();
    std::vector<std::string> texts;
    for (const auto& box : m_boxes->Boxes()) texts.push_back(box.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Please select a file to proceed ."), texts.end());
    EXPECT_EQ(texts.back(), " Remote Data PlayBack available in: \n 1, 2, 5 & 10s range \n Choose from Preference...");
    EXPECT_EQ(Program().acquisition.importRuns, 0);
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(m_box.CountOf(kCommandUploadSetup), uploads);
}

// The trigger dialog's expectation: the values a user would choose, and how the dialog ends.
class TriggerChoice : public wxExpectModalBase<CDialogTrgCtrl> {
public:
    TriggerChoice(int level, int slope, int source, int result)
        : m_Level(level), m_Slope(slope), m_Source(source), m_Result(result) {}

protected:
    int OnInvoked(CDialogTrgCtrl* dialog) const override {
        dialog->m_Level = m_Level;
        dialog->m_Slope = m_Slope;
        dialog->m_Source = m_Source;
        return m_Result;
    }

private:
    int m_Level, m_Slope, m_Source, m_Result;
};

TEST_F(LoggerViewEndToEnd, SetTriggerSendsTheTriggerOnlyWithDone) {
    ASSERT_TRUE(BringLinkUp());
    ASSERT_TRUE(WaitForQuietLink());
    wxTEST_DIALOG(m_view->OnSetTrigger(), TriggerChoice(50, 1, 1, wxID_OK));
    ASSERT_TRUE(m_box.WaitForCommand(kCommandTrigger, 2000));
    wxTEST_DIALOG(m_view->OnSetTrigger(), TriggerChoice(100, 1, 0, wxID_OK));
    ASSERT_TRUE(PumpUntil([&] { return m_box.CountOf(kCommandTrigger) == 2; }));
    // Closing the dialog keeps the values it had but sends nothing.
    wxTEST_DIALOG(m_view->OnSetTrigger(), TriggerChoice(30, 0, 2, wxID_CANCEL));
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(m_box.CountOf(kCommandTrigger), 2);
    EXPECT_EQ(m_view->m_TriggerLevel, 30);
    EXPECT_EQ(m_view->m_TriggerSource, 2);
    std::vector<std::vector<uint8_t>> triggers;
    for (const auto& frame : m_box.ReceivedFrames())
        if (frame[2] == kCommandTrigger) triggers.push_back(frame);
    ASSERT_EQ(triggers.size(), 2u);
    EXPECT_EQ(triggers[0], (std::vector<uint8_t>{0xAA, 0x03, 0x0B, 0xA1, 0x00, 0x55}));  // 50 %, positive, channel 2
    EXPECT_EQ(triggers[1], (std::vector<uint8_t>{0xAA, 0x03, 0x0B, 0x82, 0x00, 0x55}));  // 100 %: level code 512
}

TEST_F(LoggerViewEndToEnd, MessageHexFourSixEightSendsTheIdentificationSelect) {
    ASSERT_TRUE(BringLinkUp());
    ASSERT_TRUE(WaitForQuietLink());
    const int selects = m_box.CountOf(kCommandLoadList);
    // A logger of type 99 reporting its set at connection: the report posts message 0x468.
    m_view->ReportSensorSetVersion(99, 1, 50);
    ASSERT_TRUE(PumpUntil([&] { return m_box.CountOf(kCommandLoadList) > selects; }));
    EXPECT_FALSE(Link().m_SensorListLoadRunning.load());
    EXPECT_FALSE(Link().m_ReplyPending.load());
}

TEST_F(LoggerViewEndToEnd, ClosingWhileTheReaderWaitsForTheViewEndsPromptly) {
    ASSERT_TRUE(BringLinkUp());
    ASSERT_TRUE(WaitForQuietLink());
    // A changed sensor makes the next information reply ask the view (on this thread) to save first.
    m_box.Configure([](SimulatedLogger& box) { box.channels[0] = {kVoltageGroup, kVoltageIndex + 1}; });
    const int requests = m_box.CountOf(kCommandStatusRequest);
    m_view->OnTimer(kLoggerPollTimer);
    // The request crosses the terminal; the view is not pumped, so the reply's questions wait for it.
    for (int wait = 0; wait < 100 && m_box.CountOf(kCommandStatusRequest) == requests; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GT(m_box.CountOf(kCommandStatusRequest), requests);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    const auto start = std::chrono::steady_clock::now();
    TearDownView();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    // The shut-down still said goodbye to the logger.
    EXPECT_EQ(m_box.CountOf(kCommandClose), 1);
}

}  // namespace

namespace {

// The value lines of one field in the tool's dump of a data file ("name = v1 v2 ...").
std::vector<int> DumpedSamples(const std::string& dump, const std::string& field) {
    std::vector<int> values;
    const std::string key = "\n" + field + " = ";
    const size_t at = dump.find(key);
    if (at == std::string::npos) return values;
    std::istringstream line(dump.substr(at + key.size(), dump.find('\n', at + key.size()) - at - key.size()));
    for (int v; line >> v;) values.push_back(v);
    return values;
}

TEST_F(LoggerViewEndToEnd, SensorsReportedAtConnectionAreSetUpLoggedAndSavedAsConvertedValues) {
    m_box.Configure([](SimulatedLogger& box) {
        box.channels[0] = {kVoltageGroup, kVoltageIndex};  // 61, voltage
        box.channels[1] = {1, 2};                          // 578, temperature
    });
    ASSERT_TRUE(BringLinkUp());
    ASSERT_TRUE(WaitForQuietLink());
    EXPECT_EQ(Program().acquisition.channelSensor[0], 61);
    EXPECT_EQ(Program().acquisition.channelSensor[1], 578);
    EXPECT_EQ(Program().acquisition.acqSettings[10], 12) << "two channels with a 1000 Hz sensor run at 500 Hz";
    EXPECT_EQ(Program().acquisition.timeBaseIndex, 0);
    // The set-up went out in a frame 0x01 that names both channels' sensors.
    const auto frames = m_box.ReceivedFrames();
    const auto setup =
        std::find_if(frames.rbegin(), frames.rend(), [](const auto& f) { return f[2] == kCommandSetup; });
    ASSERT_NE(setup, frames.rend());
    ASSERT_GE(setup->size(), 14u);
    EXPECT_EQ((*setup)[3] * 256 + (*setup)[4], SensorIdToGroupCode(Program().sensors.sensorCodeBySlot, 61));
    EXPECT_EQ((*setup)[5] * 256 + (*setup)[6], SensorIdToGroupCode(Program().sensors.sensorCodeBySlot, 578));
    EXPECT_EQ((*setup)[7] * 256 + (*setup)[8], 0);
    EXPECT_EQ((*setup)[13], 12) << "the rate code";

    // A logging run asks for frames of one second: 500 samples of each channel.
    constexpr int kVolts = 3072, kTemperature = 1500;
    std::vector<std::pair<int, int>> samples;
    for (int i = 0; i < 500; ++i) {
        samples.emplace_back(1, kVolts);
        samples.emplace_back(2, kTemperature);
    }
    m_box.Configure([&](SimulatedLogger& box) {
        box.streamPayload = testing_support::AnalogSamples(samples);
        box.framesPerStart = 2;
    });
    m_view->OnScopeOnOff();
    ASSERT_TRUE(m_box.WaitForCommand(kCommandStart, 2000));
    ASSERT_TRUE(PumpUntil([&] { return Wiring().m_BlocksHandled >= 5; }));
    m_view->OnScopeOnOff();
    SensorConversionContext context;
    context.runState = &m_view->Link().m_RunState;
    const int voltsCode = ConvertSensorValue(*ProgramTables(), kVolts, 61, 1, context);
    const int temperatureCode = ConvertSensorValue(*ProgramTables(), kTemperature, 578, 2, context);

    const std::string path = (m_folder.Path() / "two sensors.vq6").string();
    ASSERT_TRUE(m_view->SaveDocumentToPath(path));
    const std::string dump = platform::RunAndCapture({VANTIRO_DATAFILE_TOOL, "dump", path});
    ASSERT_FALSE(dump.empty());
    const std::vector<int> channel1 = DumpedSamples(dump, "m_ChannelData[1]");
    const std::vector<int> channel2 = DumpedSamples(dump, "m_ChannelData[2]");
    ASSERT_EQ(channel1.size(), 500u) << "one second at 500 samples per second";
    EXPECT_EQ(std::count(channel1.begin(), channel1.end(), voltsCode), 500) << voltsCode;
    // The temperature channel is smoothed: its first block ramps from nothing to the reading, the later
    // ones hold the converted reading itself.
    EXPECT_EQ(std::count(channel2.begin() + 100, channel2.end(), temperatureCode), 400) << temperatureCode;
    EXPECT_EQ(channel2, std::vector<int>(m_view->GetDocument()->m_ChannelData[1].begin(),
                                         m_view->GetDocument()->m_ChannelData[1].end()));
    EXPECT_NE(voltsCode, temperatureCode);
}

TEST_F(LoggerViewEndToEnd, ASensorWithSeveralRangesIsAskedAboutOnceAndTheChosenRangeIsTaken) {
    // The voltage sensor of group 2 position 1 has two ranges: positions 1 and 2.
    std::string autoId;
    const auto autoIdPath = SensorSetFilePath(Program(), 50, "AutoID.txt");
    ASSERT_TRUE(platform::ReadWholeFile(autoIdPath, autoId));
    autoId.replace(autoId.find("\n2 1 1"), 6, "\n2 1 2");
    ASSERT_TRUE(platform::WriteFileAtomically(autoIdPath, autoId));
    m_view->LoadAutoIdTable(50);

    std::vector<std::pair<std::string, std::array<int, 8>>> asked;
    testing_support::ModalDialogAnswerer ranges([&](wxDialog* shown) {
        auto* choice = dynamic_cast<CAutoSensorID*>(shown);
        if (!choice) return static_cast<int>(wxID_NONE);
        EXPECT_TRUE(wxIsMainThread());
        asked.emplace_back(m_view->m_SensorRange.autoSensorIdTitle, m_view->m_SensorRange.autoSensorIdCandidates);
        choice->TransferDataToWindow();
        choice->Toggle(1);
        choice->TransferDataFromWindow();
        return static_cast<int>(wxID_OK);
    });
    ASSERT_TRUE(BringLinkUp());
    ASSERT_TRUE(WaitForQuietLink());
    Tick(kLoggerPollTimer);
    ASSERT_TRUE(WaitForQuietLink());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, "Vantiro CH 1");
    EXPECT_EQ(asked[0].second, (std::array<int, 8>{61, 62, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Program().acquisition.channelSensor[0], 62);
    EXPECT_EQ(m_view->m_ChannelChoice.channelSlotChoice[0], 2);
}

TEST_F(LoggerViewEndToEnd, AOnePointCalibrationOnAKnownValueShiftsTheLineAndKeepsItInKpx) {
    ASSERT_TRUE(BringLinkUp());
    ASSERT_TRUE(WaitForQuietLink());
    // The calibration runs the voltage sensor alone at 1000 samples per second: one-second frames.
    constexpr int kRaw = 3072;
    const std::vector<std::pair<int, int>> samples(1000, {1, kRaw});
    m_box.Configure([&](SimulatedLogger& box) {
        box.streamPayload = testing_support::AnalogSamples(samples);
        box.framesPerStart = 1;
    });
    const ChannelCalibration base = Program().channelCalibration.channelCalibration[61];
    SensorConversionContext context;
    context.runState = &m_view->Link().m_RunState;
    // What the box's value reads on the uncalibrated line, which a calibration starts from.
    const double reading = RawToPhysical(
        Program().acquisition, static_cast<int16_t>(ConvertSensorValue(*ProgramTables(), kRaw, 61, 1, context)), 1);
    testing_support::ModalDialogAnswerer calibration([](wxDialog* shown) {
        if (auto* choice = dynamic_cast<Cqlinkercal*>(shown)) {
            choice->TransferDataToWindow();
            choice->ClassCombo()->SetSelection(2);
            choice->ChooseClass(2);
            choice->SensorCombo()->SetSelection(1);
            choice->ChooseSensor(1);
            return choice->TransferDataFromWindow() ? static_cast<int>(wxID_OK) : static_cast<int>(wxID_CANCEL);
        }
        if (auto* point = dynamic_cast<Csensorcal*>(shown)) {
            point->TransferDataToWindow();
            point->ValueEdit()->SetValue("2.5");
            return point->TransferDataFromWindow() ? static_cast<int>(wxID_OK) : static_cast<int>(wxID_CANCEL);
        }
        return static_cast<int>(wxID_NONE);
    });
    m_view->OnCalibrationSensors();
    EXPECT_EQ(Program().bufferCycle.calibrationMode, 2);
    EXPECT_EQ(Program().bufferCycle.calibrationRequest, 2);
    EXPECT_EQ(m_view->TimerPeriod(12), 200);
    EXPECT_EQ(m_view->m_LastCaption, "Calibration for Voltage (-10 to 10 V) in progress...");
    EXPECT_TRUE(m_view->CaptureRunning());
    ASSERT_TRUE(PumpUntil([] { return Program().bufferCycle.calibrationRequest == 0; }));
    EXPECT_NEAR(Program().sensorFiles.userPoints[61].At(1, 2, 1), reading, 1e-9);
    EXPECT_EQ(Program().sensorFiles.userPoints[61].At(3, 1, 3), 2.5);

    const size_t boxes = m_boxes->Boxes().size();
    Tick(12);
    ASSERT_EQ(m_boxes->Boxes().size(), boxes + 1);
    EXPECT_EQ(m_boxes->Boxes().back().text, "Calibration Done!");
    EXPECT_EQ(m_boxes->Boxes().back().caption, "One-Point Calibration");
    EXPECT_FALSE(m_view->CaptureRunning());
    EXPECT_EQ(Program().acquisition.channelSensor[0], 61);
    EXPECT_NEAR(Program().channelCalibration.channelCalibration[61].offset, base.baseOffset + 2.5 - reading, 1e-9);

    // The next start reads the same line from kpx.ini.
    const double offset = Program().channelCalibration.channelCalibration[61].offset;
    ASSERT_TRUE(LoadSystemFile(Program(), m_view->m_SensorFiles, 50));
    EXPECT_NEAR(Program().channelCalibration.channelCalibration[61].offset, offset, 1e-4);
    EXPECT_NEAR(Program().channelCalibration.channelCalibration[61].gain, base.gain, 1e-6);
}


// A channel without a sensor declared as own data in the manual preference: each manual sample asks
// "Input data", stores the typed value on that channel alone, and Save writes it. A later OK for the
// plot options keeps the channel keyed in; a new set-up ends it.
TEST_F(LoggerViewEndToEnd, AnOwnDataChannelIsAskedForAtEachManualSampleAndSavedAsTyped) {
    ASSERT_TRUE(BringLinkUp());
    ASSERT_TRUE(WaitForQuietLink());
    ASSERT_EQ(Program().acquisition.channelSensor[1], 0);
    constexpr int kRaw = 3072;
    const std::vector<std::pair<int, int>> reading = {{1, kRaw}};
    m_box.Configure([&](SimulatedLogger& box) {
        box.streamPayload = testing_support::AnalogSamples(reading);
        box.framesPerStart = 1;
    });
    m_view->Controls().Radio(IDC_MANUAL_RADIO)->SetValue(true);
    m_view->OnManual();

    int asked = 0;
    bool ownDataShown = false;  // what the preference's Channel 2 box showed when it opened
    bool ownDataEnabled = false;
    bool tickChannel2 = true;
    testing_support::ModalDialogAnswerer answers([&](wxDialog* shown) {
        if (auto* preference = dynamic_cast<Cscopeoptions_m*>(shown)) {
            preference->TransferDataToWindow();
            auto* box = dynamic_cast<wxCheckBox*>(preference->FindWindow(Cscopeoptions_m::IDC_OWN_DATA2));
            EXPECT_FALSE(preference->FindWindow(Cscopeoptions_m::IDC_OWN_DATA1)->IsEnabled())
                << "channel 1 has a sensor";
            ownDataShown = box->GetValue();
            ownDataEnabled = box->IsEnabled();
            if (tickChannel2) {
                box->SetValue(true);
                wxCommandEvent click(wxEVT_CHECKBOX, Cscopeoptions_m::IDC_OWN_DATA2);
                click.SetEventObject(box);
                box->GetEventHandler()->ProcessEvent(click);
                dynamic_cast<wxTextCtrl*>(preference->FindWindow(Cscopeoptions_m::kRangeFromIds[1]))->ChangeValue("0");
                dynamic_cast<wxTextCtrl*>(preference->FindWindow(Cscopeoptions_m::kRangeToIds[1]))->ChangeValue("5");
                dynamic_cast<wxTextCtrl*>(preference->FindWindow(Cscopeoptions_m::kUnitIds[1]))->ChangeValue("N");
            }
            return preference->TransferDataFromWindow() ? static_cast<int>(wxID_OK) : static_cast<int>(wxID_CANCEL);
        }
        if (auto* input = dynamic_cast<CInputData*>(shown)) {
            ++asked;
            // The user overtypes channel 1's measured value too; only the keyed channel takes what is typed.
            wxTheApp->CallAfter([input] {
                input->ValueEdit(1)->ChangeValue("9");
                input->ValueEdit(2)->ChangeValue("3.75");
                testing_support::Click(*input, wxID_OK);
            });
        }
        return static_cast<int>(wxID_NONE);
    });
    const auto sample = [&] {
        const int before = Program().document.manualPointCount;
        m_view->OnScopeOnOff();
        return PumpUntil(
            [&] { return Program().document.manualPointCount == before + 1 && !m_view->CaptureRunning(); });
    };
    const CVantiroDoc& doc = *m_view->GetDocument();
    SensorConversionContext context;
    context.runState = &m_view->Link().m_RunState;
    const int16_t measured = static_cast<int16_t>(ConvertSensorValue(*ProgramTables(), kRaw, 61, 1, context));

    ASSERT_TRUE(sample());
    EXPECT_EQ(asked, 0) << "no channel is keyed in yet";

    testing_support::Click(*m_view->FormWindow(), IDC_PREFERENCE_BUTTON);
    EXPECT_FALSE(ownDataShown);
    EXPECT_TRUE(ownDataEnabled);
    ASSERT_EQ(Program().acquisition.channelSensor[1], 652);
    ASSERT_TRUE(sample());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(doc.m_ChannelData[0][1], measured);
    EXPECT_NEAR(RawToPhysical(Program().acquisition, doc.m_ChannelData[1][1], 2), 3.75, 0.01);
    EXPECT_NEAR(Program().bufferCycle.channelReading[1], 3.75, 0.01);

    const std::string path = (m_folder.Path() / "own data.vq6").string();
    ASSERT_TRUE(m_view->SaveDocumentToPath(path));
    DocumentData saved;
    std::string message;
    ASSERT_TRUE(LoadDocumentFile(Program().document.samplingRateF, saved, path, &message)) << message;
    EXPECT_EQ(saved.m_ManualSampling[1], 2);
    EXPECT_EQ(saved.m_ChannelSensor[1], 652);
    EXPECT_EQ(saved.m_TwoDecimals[1], 1);
    EXPECT_EQ(saved.m_ChannelData[0][1], measured);
    EXPECT_EQ(saved.m_ChannelData[1][1], doc.m_ChannelData[1][1]);

    // OK for the plot options alone: the box shows the own data, greyed, and the channel stays keyed in.
    tickChannel2 = false;
    testing_support::Click(*m_view->FormWindow(), IDC_PREFERENCE_BUTTON);
    EXPECT_TRUE(ownDataShown);
    EXPECT_FALSE(ownDataEnabled);
    ASSERT_TRUE(sample());
    EXPECT_EQ(asked, 2);

    // The sensor-box set-up again: the channel keeps its name but is measured.
    wxCommandEvent reapply(wxEVT_MENU, MenuItemId(ID_REAPPLY_QLINKER_SETTINGS));
    m_frame->ProcessWindowEvent(reapply);
    EXPECT_EQ(Program().acquisition.channelSensor[1], 652);
    m_view->Controls().Radio(IDC_MANUAL_RADIO)->SetValue(true);  // the set-up went back to automatic sampling
    m_view->OnManual();
    ASSERT_TRUE(sample());
    EXPECT_EQ(asked, 2);
    for (const auto& box : m_boxes->Boxes()) ADD_FAILURE() << box.text;
}

}  // namespace
