// The alarm check on soundcard and logger blocks, with the scope painter ending alarms without repeat.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/alarm_monitor.h"
#include "display/scope_painter.h"
#include "state/acquisition_state.h"
#include "state/alarm_state.h"
#include "state/buffer_cycle_state.h"
#include "state/display_state.h"
#include "state/painter_state.h"
#include "state/text_state.h"
#include "state/view_geometry.h"
#include "support/recording_dc.h"
#include "state/program_state.h"

namespace {

// Records what the check asks for; sounds start unless told otherwise.
class FakeAlarmHost : public AlarmHost {
public:
    std::vector<std::string> played;
    std::vector<std::string> flags;  // "+high.alm" created, "-high.alm" deleted
    std::vector<std::string> logs;   // "alarm_high.log 812 800"
    bool soundsStart = true;
    int folderChanges = 0;

    void ChangeToInstallFolder() override { ++folderChanges; }
    // The name is recorded before the result is given, so played lists attempts, including those
    // that fail to start.
    bool PlayAlarmSound(const std::string& name) override {
        played.push_back(name);
        return soundsStart;
    }
    void SetAlarmFlagFile(bool on, const std::string& name) override { flags.push_back((on ? "+" : "-") + name); }
    void WriteAlarmLog(const std::string& name, double value, double threshold) override {
        // The casts cut towards zero, so 99.5 is recorded as 99 and 800.5 as 800. Expected log
        // entries must be written that way.
        logs.push_back(name + " " + std::to_string(static_cast<int>(value)) + " " +
                       std::to_string(static_cast<int>(threshold)));
    }
};

class AlarmMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Program() is shared by all tests in the process, so it is reset here and again in
        // TearDown to keep one test's alarms out of the next.
        Program() = ProgramState{};
        const ViewGeometry geometry = ComputeViewGeometry(500, 400, 160, 20);
        // Both alarms start enabled with one sound each and without repeat. The display mode and
        // the rectangles are there for the painter, which has to show an alarm's text before the
        // alarm can be cleared.
        Program() = ProgramState{
            .display = {.displayMode = DisplayMode::Channel1, .drawingArea = geometry.area, .plotRect = geometry.plot},
            .alarms = {.alarmHighEnabled = 1,
                       .alarmLowEnabled = 1,
                       .alarmHighThreshold = 800,
                       .alarmLowThreshold = 100},
            .texts = {.alarmHighSounds = {"bell"}, .alarmLowSounds = {"gong"}}};
    }
    void TearDown() override { Program() = ProgramState{}; }

    // One soundcard block with its high and low value, then the repaint that follows it.
    void Block(double high, double low) {
        // The order matters: the check raises the alarm, then the paint shows it and, without
        // repeat, ends it. The next block therefore starts from the state the paint left.
        CheckAlarms(m_monitor, high, low, m_host);
        Paint();
    }
    void Paint() {
        // The old drawing is dropped, so the recording device holds this paint alone.
        m_dc.Clear();
        ScopePainter painter(Program(), m_dc, m_fonts, m_data);
        painter.PaintScope();
        // The view clears the alarms whose texts the paint showed.
        ClearShownAlarms(Program().painters, painter.Result().highAlarmShown, painter.Result().lowAlarmShown);
    }

    AlarmMonitor m_monitor;
    FakeAlarmHost m_host;
    testing_support::RecordingDc m_dc;
    ScopeFonts m_fonts = MakeScopeFonts(1024);
    ScopeData m_data;
};

TEST_F(AlarmMonitorTest, AValueAtTheThresholdFiresNeither) {
    // The comparisons are strict: 800 is not above 800 and 100 is not below 100. A quiet block
    // still asks for both flag files to be deleted.
    Block(800, 100);
    EXPECT_EQ(Program().painters.alarmHighActive + Program().painters.alarmLowActive, 0);
    EXPECT_TRUE(m_host.played.empty());
    EXPECT_EQ(m_host.flags, (std::vector<std::string>{"-high.alm", "-low.alm"}));
    Block(800.5, 99.5);
    EXPECT_EQ(m_host.played, (std::vector<std::string>{"bell.wav", "gong.wav"}));
    EXPECT_EQ(m_host.logs, (std::vector<std::string>{"alarm_high.log 800 800", "alarm_low.log 99 100"}));
}

TEST_F(AlarmMonitorTest, WithoutRepeatTheAlarmEndsOnceTheValueIsBack) {
    Program().alarms.alarmLowEnabled = 0;
    Block(900, 500);
    // The stage outlasts the active mark: the paint has already cleared alarmHighActive, but
    // highStage stays 1 until a later block finds the value back in range.
    EXPECT_EQ(m_monitor.highStage, 1);
    EXPECT_EQ(m_host.flags, (std::vector<std::string>{"+high.alm"}));
    EXPECT_EQ(Program().painters.alarmHighActive, 0) << "the painter showed it and ended it";
    Block(500, 500);
    EXPECT_EQ(m_monitor.highStage, 0);
    EXPECT_EQ(m_host.flags.back(), "-high.alm");
    EXPECT_EQ(m_host.played.size(), 1u);
}

TEST_F(AlarmMonitorTest, WithRepeatTheAlarmSoundsOnUntilTheScopeSwitches) {
    Program().alarms.alarmLowEnabled = 0;
    Program().painters.alarmHighRepeat = 1;
    Block(900, 500);
    // The value is back at 500, but with repeat the paint leaves the alarm active, so each block
    // sounds again: one firing block and three more make four sounds and four flags.
    for (int i = 0; i < 3; ++i) Block(500, 500);
    EXPECT_EQ(Program().painters.alarmHighActive, 1);
    EXPECT_EQ(m_monitor.highStage, 2);
    EXPECT_EQ(m_host.played.size(), 4u);
    EXPECT_EQ(m_host.flags, (std::vector<std::string>(4, "+high.alm")));
    // A one-sound list with repeat marks every pass, which is every block.
    EXPECT_EQ(m_host.logs.size(), 4u);
    // The reset stands for the scope being switched. The next block is in range, so no alarm is
    // active and the count of sounds stays at four.
    ResetAlarmRunState(m_monitor, true);
    Block(500, 500);
    EXPECT_EQ(Program().painters.alarmHighActive, 0);
    EXPECT_EQ(m_host.played.size(), 4u);
}

TEST_F(AlarmMonitorTest, ThreeSoundsLogOncePerSoundOrOncePerPass) {
    Program().alarms.alarmLowEnabled = 0;
    Program().texts.alarmHighSounds = {"bell", "siren", "gong"};
    for (int repeat : {0, 1}) {
        // The reset also puts the sound index back, so the second round starts at "bell" again;
        // the new host empties the recorded lists.
        ResetAlarmRunState(m_monitor, true);
        Program().painters.alarmHighRepeat = repeat;
        m_host = FakeAlarmHost();
        for (int i = 0; i < 6; ++i) Block(900, 500);
        EXPECT_EQ(m_host.played,
                  (std::vector<std::string>{"bell.wav", "siren.wav", "gong.wav", "bell.wav", "siren.wav", "gong.wav"}))
            << repeat;
        // Six blocks go through the three sounds twice. Without repeat each sound writes a log
        // line, giving 6; with repeat each complete pass writes one, giving 2.
        EXPECT_EQ(m_host.logs.size(), repeat ? 2u : 6u) << repeat;
        EXPECT_EQ(m_host.folderChanges, 6) << repeat;
    }
}

TEST_F(AlarmMonitorTest, AFailedStartLeavesIndexFlagAndLog) {
    Program().alarms.alarmLowEnabled = 0;
    Program().texts.alarmHighSounds = {"bell", "siren"};
    m_host.soundsStart = false;
    Block(900, 500);
    // A sound that did not start is not stepped over: the index stays at 0, so the next block
    // tries "bell" again.
    EXPECT_EQ(m_monitor.highSoundIndex, 0);
    EXPECT_TRUE(m_host.flags.empty());
    EXPECT_TRUE(m_host.logs.empty());
    EXPECT_EQ(m_monitor.highStage, 1) << "the alarm still counts as active";
    // A name that would leave the program folder plays nothing.
    m_host.soundsStart = true;
    Program().texts.alarmHighSounds = {"../bell"};
    Block(900, 500);
    // The one entry comes from the failed start before. The second block added nothing, so the
    // name with a folder in it did not reach the host.
    EXPECT_EQ(m_host.played, (std::vector<std::string>{"bell.wav"}));
    EXPECT_TRUE(m_host.logs.empty());
}

TEST_F(AlarmMonitorTest, AnEmptyListOrNameIsASilentSoundThatStarts) {
    Program().texts.alarmHighSounds.clear();
    Program().texts.alarmLowSounds = {""};
    Block(900, 50);
    // Both alarms fire, as the two flags and two log lines show, yet the host is asked to play
    // just once, with an empty name and no ".wav" added.
    EXPECT_EQ(m_host.played, (std::vector<std::string>{""})) << "the empty name silences the sound";
    EXPECT_EQ(m_host.flags, (std::vector<std::string>{"+high.alm", "+low.alm"}));
    EXPECT_EQ(m_host.logs.size(), 2u);
    EXPECT_EQ(m_monitor.highSoundIndex, 0);
}

TEST_F(AlarmMonitorTest, LoggerBlocksTestTheirExtremeCodes) {
    // Channel 1: value = (code - offset) / scale.
    Program().acquisition.channelOffset[0] = 1000;
    Program().bufferCycle.channelReading[0] = 42;
    // The highest code 9000 gives (9000 - 1000) / 10 = 800 and the lowest, 500, gives -50. With
    // scale -10 the lowest code gives the high value 50 and the highest gives -800. Scale 0 would
    // divide by zero, so the channel's reading 42 serves for both.
    const std::vector<int16_t> block = {1000, 3000, 9000, 500, 2000};
    const struct {
        const char* name;
        double scale;
        double high, low;
    } cases[] = {
        {"positive scale", 10, 800, -50},
        {"negative scale swaps the codes", -10, 50, -800},
        {"scale 0 gives the reading", 0, 42, 42},
    };
    for (const auto& c : cases) {
        Program().acquisition.channelScale[0] = c.scale;
        const AlarmBlockValues values =
            LoggerAlarmValues(block, c.scale, 1000, 42, HighAlarm(m_monitor), LowAlarm(m_monitor));
        EXPECT_DOUBLE_EQ(values.high, c.high) << c.name;
        EXPECT_DOUBLE_EQ(values.low, c.low) << c.name;
    }
    // Only while an alarm is enabled.
    Program().acquisition.channelScale[0] = 10;
    Program().alarms.alarmHighEnabled = Program().alarms.alarmLowEnabled = 0;
    CheckLoggerAlarms(m_monitor, block, m_host);
    // The block holds a value of 800, so a highValue still at 0 shows that the check was skipped
    // with both alarms off.
    EXPECT_EQ(m_monitor.highValue, 0);
    Program().alarms.alarmHighEnabled = 1;
    CheckLoggerAlarms(m_monitor, block, m_host);
    EXPECT_EQ(m_monitor.highValue, 800);
    EXPECT_TRUE(m_host.logs.empty()) << "800 is not above 800";
    // Lowering the threshold by one makes the same block fire, which shows that the strict
    // comparison alone held it back.
    Program().alarms.alarmHighThreshold = 799;
    CheckLoggerAlarms(m_monitor, block, m_host);
    EXPECT_EQ(m_host.logs, (std::vector<std::string>{"alarm_high.log 800 799"}));
}

TEST_F(AlarmMonitorTest, TheFirstBlockAfterFiringTracksTheNewestCodes) {
    // Threshold code 10 x 800 + 0 = 8000: while the running value is above it, it follows the codes.
    Program().alarms.alarmHighThreshold = 800;
    const std::vector<int16_t> block = {9000, 9500, 7000, 6000, 7500};
    // In stage 0 the result is the plain maximum: code 9500 divided by 10 is 950.
    const AlarmBlockValues quiet = LoggerAlarmValues(block, 10, 0, 0, HighAlarm(m_monitor), LowAlarm(m_monitor));
    EXPECT_DOUBLE_EQ(quiet.high, 950);
    m_monitor.highStage = 1;
    // In stage 1 the running value goes 9000, 9500, 7000, since it follows while above 8000. From
    // 7000 on it is an ordinary maximum again: 6000 is ignored and 7500 taken, giving 750.
    const AlarmBlockValues tracking = LoggerAlarmValues(block, 10, 0, 0, HighAlarm(m_monitor), LowAlarm(m_monitor));
    EXPECT_DOUBLE_EQ(tracking.high, 750) << "the peak before the fall is forgotten";
    // The low side mirrors it: below the threshold code 10 x 100 = 1000 it follows the codes.
    m_monitor.lowStage = 1;
    const std::vector<int16_t> low = {500, 200, 1500, 3000, 2500};
    // The running value goes 500, 200, 1500, following while below 1000. From there it is an
    // ordinary minimum, so 3000 and 2500 change nothing and 1500 / 10 gives 150.
    EXPECT_DOUBLE_EQ(LoggerAlarmValues(low, 10, 0, 0, HighAlarm(m_monitor), LowAlarm(m_monitor)).low, 150);
}

}  // namespace
