// The logger services: sample codes back to values, sensor-set reports, sensor slots, load-list packets,
// the Zero commands and the padding of loaded buffers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/logger_services.h"
#include "state/document_data.h"
#include "state/acquisition_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/logger_service_state.h"
#include "state/painter_state.h"
#include "state/sensor_file_state.h"
#include "state/sensor_catalogue.h"
#include "support/message_box_recorder.h"
#include "state/program_state.h"

namespace {

using Calls = std::vector<std::string>;

class LoggerServices : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so changes do not carry over between
    // tests. They do carry over between the rounds of a loop inside one test.
    ProgramState m_state{};
    LoggerSensorSet m_SensorSet;
};

TEST_F(LoggerServices, RawToPhysical) {
    m_state = ProgramState{.acquisition = {.channelScale = {100.0, 0.0, -2.0, 1.0, 1.0, 0.5},
                                           .channelOffset = {-50.0, 7.0, 10.0, 0.0, 0.0, 1.0}}};
    struct Case {
        int16_t code;
        int channel;
        double expected;
    };
    // The value is (code - offset) / scale: code 150 on channel 1 gives (150 + 50) / 100 = 2, and
    // code 0 on channel 3 gives (0 - 10) / -2 = 5. Channels count from 1. A scale of 0, as on
    // channel 2, and the channels 0 and 7 outside the range give 0.
    const std::vector<Case> cases = {
        {150, 1, 2.0},         {-32767, 2, 0.0}, {32767, 2, 0.0}, {0, 3, 5.0},
        {-32768, 4, -32768.0}, {3, 6, 4.0},      {100, 0, 0.0},   {100, 7, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " on " << c.channel);
        EXPECT_DOUBLE_EQ(RawToPhysical(m_state.acquisition, c.code, c.channel), c.expected);
    }
}

// --- sensor-set version ---

class RecordingVersionHost : public SensorSetVersionHost {
public:
    explicit RecordingVersionHost(ProgramState& state) : m_state(state) {}
    ProgramState& m_state;
    int viewSet = 50;
    Calls calls;
    int ViewSensorSet() override { return viewSet; }
    void SetViewSensorSet(int set) override {
        viewSet = set;
        calls.push_back("view " + std::to_string(set));
    }
    // Logs the set number found in the state at the moment of the call. An entry "paths 55"
    // therefore proves that the new number was stored before the paths were looked up, not just at
    // some point.
    void FindSensorFilePaths() override {
        calls.push_back("paths " + std::to_string(m_state.sensorFiles.sensorSetNumber));
    }
    void LoadSensorList(int set) override { calls.push_back("list " + std::to_string(set)); }
    void LoadSystemFile(int set) override { calls.push_back("system " + std::to_string(set)); }
    void LoadAutoIdTable(int set) override { calls.push_back("autoid " + std::to_string(set)); }
    void PostSensorSetMessage() override { calls.push_back("post 0x468"); }
    void SendAutoIdSelect() override { calls.push_back("select"); }
};

TEST_F(LoggerServices, SameVersionTwiceReloadsOnce) {
    testing_support::MessageBoxRecorder boxes;
    RecordingVersionHost host{m_state};
    uint8_t reloaded = 0;
    int done = 0;
    EXPECT_TRUE(OnSensorSetVersion(m_state.sensorFiles, m_SensorSet, host, 2, 1, 55, reloaded, done));
    // The files of the new set are loaded first and the view is switched last. The type 99 report
    // below goes through the same steps in a different order.
    EXPECT_EQ(host.calls, (Calls{"paths 55", "list 55", "system 55", "autoid 55", "view 55"}));
    EXPECT_EQ(reloaded, 1);
    EXPECT_EQ(m_SensorSet.activeVersion, 55);
    EXPECT_EQ(m_state.sensorFiles.sensorSetNumber, 55);
    EXPECT_EQ(m_SensorSet.lastReplyType, 2);

    host.calls.clear();
    // Makes the view disagree with the set already loaded. The second report then only brings the
    // view back to 55; it loads nothing and returns false.
    host.viewSet = 0;
    EXPECT_FALSE(OnSensorSetVersion(m_state.sensorFiles, m_SensorSet, host, 2, 1, 55, reloaded, done));
    EXPECT_EQ(host.calls, (Calls{"view 55"}));
    EXPECT_EQ(reloaded, 1);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(LoggerServices, UnknownVersionIsRefusedAndKeepsTheSet) {
    for (int version : {61, 49, 255, -3}) {
        SCOPED_TRACE(version);
        // A new recorder for each version, so that the count of one box below belongs to this
        // version alone.
        testing_support::MessageBoxRecorder boxes;
        RecordingVersionHost host{m_state};
        // Set again in each round, because the fixture's state lives through the whole loop.
        m_SensorSet.activeVersion = 52;
        m_state.sensorFiles.sensorSetNumber = 52;
        uint8_t reloaded = 0;
        int done = 0;
        EXPECT_FALSE(OnSensorSetVersion(m_state.sensorFiles, m_SensorSet, host, 6, 1, version, reloaded, done));
        EXPECT_TRUE(host.calls.empty());
        EXPECT_EQ(m_state.sensorFiles.sensorSetNumber, 52);
        EXPECT_EQ(m_SensorSet.activeVersion, 52);
        // ASSERT rather than EXPECT, since the lines below read the first box and would go out of
        // bounds if there were none.
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, "This KPX version (" + std::to_string(version) +
                                             ") is not supported, please contact your administrator");
        EXPECT_EQ(boxes.Boxes()[0].flags, platform::MB_OK);
    }
}

TEST_F(LoggerServices, VersionZeroAndOtherTypesAreIgnored) {
    testing_support::MessageBoxRecorder boxes;
    RecordingVersionHost host{m_state};
    // Starts at 1 so that the clearing by a change of type can be seen; nothing is loaded in this
    // test that could set it.
    uint8_t reloaded = 1;
    int done = 0;
    EXPECT_FALSE(OnSensorSetVersion(m_state.sensorFiles, m_SensorSet, host, 1, 1, 0, reloaded, done));
    EXPECT_FALSE(OnSensorSetVersion(m_state.sensorFiles, m_SensorSet, host, 4, 1, 55, reloaded, done));
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(boxes.Boxes().empty());
    // Each change of the reporting type clears the reloaded flag.
    EXPECT_EQ(reloaded, 0);
    // Type 4 is remembered as the last type although its version 55 was ignored.
    EXPECT_EQ(m_SensorSet.lastReplyType, 4);
}

TEST_F(LoggerServices, Type99LoadsTheFallbackSet) {
    RecordingVersionHost host{m_state};
    host.viewSet = 55;
    uint8_t reloaded = 0;
    int done = 0;
    EXPECT_TRUE(OnSensorSetVersion(m_state.sensorFiles, m_SensorSet, host, 99, 1, 57, reloaded, done));
    // The reported 57 is not used: type 99 brings in set 50 whatever the version says. The view
    // changes before the files are loaded, and the message is posted once the paths are known.
    EXPECT_EQ(host.calls, (Calls{"view 50", "paths 50", "post 0x468", "autoid 50", "system 50", "list 50"}));
    EXPECT_EQ(m_state.sensorFiles.sensorSetNumber, 50);
    EXPECT_EQ(reloaded, 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(m_SensorSet.lastReplyType, 99);

    host.calls.clear();
    EXPECT_FALSE(
        OnSensorSetVersion(m_state.sensorFiles, m_SensorSet, host, 99, 1, 50, reloaded, done));  // reloaded already
    EXPECT_FALSE(
        OnSensorSetVersion(m_state.sensorFiles, m_SensorSet, host, 99, 0, 50, reloaded, done));  // done already
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(LoggerServices, Type99WithoutTheFlagSelectsTheLoadList) {
    RecordingVersionHost host{m_state};
    host.viewSet = 50;
    uint8_t reloaded = 0;
    int done = 0;
    EXPECT_FALSE(OnSensorSetVersion(m_state.sensorFiles, m_SensorSet, host, 99, 0, 40, reloaded, done));
    // With the flag argument at 0, the load list is selected first and the files of set 50 are
    // read again, without new paths or a message. The call returns false and leaves both the
    // reloaded and the done marker at 0, even for version 40.
    EXPECT_EQ(host.calls, (Calls{"select", "autoid 50", "system 50", "list 50"}));
    EXPECT_EQ(reloaded, 0);
    EXPECT_EQ(done, 0);
}

// --- channel sensor slots ---

TEST_F(LoggerServices, SlotLookupSearchesUpTo650) {
    // A slot number is group * 300 + index, so this is slot 605, group 2 and index 5. The lookup
    // returns the index and writes the group into channelGroupIndex.
    m_state.sensors.sensorCodeBySlot[2 * 300 + 5] = 650;
    m_state.sensors.sensorCodeBySlot[3 * 300 + 7] = 651;
    m_state.sensors.sensorCodeBySlot[1 * 300 + 1] = 120;
    m_state.sensors.sensorCodeBySlot[4 * 300 + 9] = 120;  // a later equal slot wins
    m_state.sensors.sensorCodeBySlot[6 * 300 + 2] = 33;
    m_state.acquisition.channelSensor = {650, 120, 0, 33, 77, 0};  // 77 is in no slot
    // A leftover group from before, to show that a failed search resets it to 1 and does not keep
    // the old value.
    m_state.painters.channelGroupIndex[4] = 7;
    // Sensor 120 is found in slot 301 and again in slot 1209, and the later one gives index 9 and
    // group 4. The search gets that far because 77 is never found and so keeps it running. A
    // sensor of 0 gives index 0.
    EXPECT_EQ(LookUpChannelSensorSlots(m_state), (std::array<int, 5>{5, 9, 0, 2, 0}));
    EXPECT_EQ(m_state.painters.channelGroupIndex[0], 2);
    EXPECT_EQ(m_state.painters.channelGroupIndex[1], 4);
    EXPECT_EQ(m_state.painters.channelGroupIndex[3], 6);
    EXPECT_EQ(m_state.painters.channelGroupIndex[4], 1) << "a code no slot holds shows the neutral group";

    // Slot 907 does hold 651, but codes above 650 are not searched for, so the channel ends up
    // like one without a match.
    m_state.acquisition.channelSensor = {651, 0, 0, 0, 0, 0};
    m_state.painters.channelGroupIndex[0] = 8;
    EXPECT_EQ(LookUpChannelSensorSlots(m_state), (std::array<int, 5>{}));
    EXPECT_EQ(m_state.painters.channelGroupIndex[0], 1) << "as does a pseudo-sensor";
}

TEST_F(LoggerServices, SlotLookupStopsOnceEveryChannelIsFound) {
    m_state.sensors.sensorCodeBySlot[1 * 300 + 3] = 120;
    m_state.sensors.sensorCodeBySlot[1 * 300 + 200] = 120;
    m_state.sensors.sensorCodeBySlot[5 * 300 + 4] = 120;
    m_state.acquisition.channelSensor = {120, 0, 0, 0, 0, 0};
    // The only channel with a sensor is found in slot 303, which ends the search before slots 500
    // and 1504 are reached. So the first match counts here, unlike in the test above, where an
    // unfound code kept the search going.
    EXPECT_EQ(LookUpChannelSensorSlots(m_state)[0], 3);
    EXPECT_EQ(m_state.painters.channelGroupIndex[0], 1);
}

// --- load-list packets ---

class RecordingPacketHost : public OutputPacketHost {
public:
    std::vector<LoggerCommandFrame> frames;
    std::vector<int> timeouts;
    Calls calls;
    bool writes = true;
    bool WriteFrame(const LoggerCommandFrame& frame, int timeoutMs) override {
        frames.push_back(frame);
        timeouts.push_back(timeoutMs);
        calls.push_back("write");
        return writes;
    }
    void ClearLoadListFlags() override { calls.push_back("clear"); }
    // Only records the wait, so the tests don't lose the half second that follows a finished list.
    void Sleep(int ms) override { calls.push_back("sleep " + std::to_string(ms)); }
};

// The count of entries and the number of values are given separately so that a list can be shorter
// than its count promises; an entry stands for four values.
OutputPacketState LoadListOf(int count, int valueCount) {
    OutputPacketState state;
    state.list.count = count;
    // Low byte k and high byte k + 1: the values run 0x0100, 0x0201, 0x0302 and so on. Each
    // differs from its neighbours and from its own swapped form, so a wrong order or byte order
    // shows up.
    for (int k = 0; k < valueCount; ++k) state.list.values.push_back(0x0100 * (k + 1) + k);
    state.active = true;
    return state;
}

// The 45 bytes of a packet: 0xAA, 0x2A, 0x04, sequence, 40 data bytes, 0x55.
std::vector<uint8_t> Packet(uint8_t sequence, int firstValue, int valueCount) {
    // 0x2A is 42: the type, the sequence number and 40 data bytes. The start byte, the length
    // itself and the trailer bring the frame to 45.
    std::vector<uint8_t> bytes = {0xAA, 0x2A, 0x04, sequence};
    for (int k = 0; k < 20; ++k) {
        // Rebuilds the value LoadListOf() gave this position in the whole list, and 0 past the
        // end. The second packet starts with value 20, which is 0x1514 and goes out as 0x14, 0x15.
        const int value = k < valueCount ? 0x0100 * (firstValue + k + 1) + firstValue + k : 0;
        bytes.push_back(static_cast<uint8_t>(value));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
    bytes.push_back(0x55);
    return bytes;
}

TEST_F(LoggerServices, EightEntriesGoOutAsTwoPackets) {
    OutputPacketState state = LoadListOf(8, 32);
    RecordingPacketHost host;
    EXPECT_TRUE(SendOutputPacket(state, host));
    EXPECT_EQ(host.calls, (Calls{"write"}));
    EXPECT_TRUE(SendOutputPacket(state, host));
    // 8 entries are 32 values, sent as 20 and 12. Clearing the flags and the pause come only after
    // the last packet, not between packets.
    EXPECT_EQ(host.calls, (Calls{"write", "write", "clear", "sleep 500"}));
    ASSERT_EQ(host.frames.size(), 2u);
    EXPECT_EQ(host.frames[0].bytes, Packet(0, 0, 20));
    EXPECT_EQ(host.frames[1].bytes, Packet(1, 20, 12));
    EXPECT_EQ(host.frames[1].size(), 45u);
    EXPECT_EQ(host.timeouts, (std::vector<int>{1000, 1000}));
    EXPECT_FALSE(state.active);
    EXPECT_TRUE(state.list.values.empty());

    // A further request after the end sends nothing.
    EXPECT_FALSE(SendOutputPacket(state, host));
    EXPECT_EQ(host.frames.size(), 2u);
}

TEST_F(LoggerServices, ShortLoadListIsNotReadPastItsEnd) {
    OutputPacketState state = LoadListOf(8, 22);  // the count promises 32 values
    RecordingPacketHost host;
    SendOutputPacket(state, host);
    SendOutputPacket(state, host);
    ASSERT_EQ(host.frames.size(), 2u);
    // The two values left are sent and the other 18 places are zero. The transfer still ends here,
    // although 10 of the promised values never existed.
    EXPECT_EQ(host.frames[1].bytes, Packet(1, 20, 2));
    EXPECT_FALSE(state.active);
}

TEST_F(LoggerServices, ExactTwentyValuesFinishInOnePacket) {
    OutputPacketState state = LoadListOf(5, 20);
    RecordingPacketHost host;
    SendOutputPacket(state, host);
    // 5 entries are exactly 20 values. The list must finish with this packet and not wait for
    // another request to send an empty one.
    EXPECT_EQ(host.calls, (Calls{"write", "clear", "sleep 500"}));
    EXPECT_EQ(host.frames[0].bytes, Packet(0, 0, 20));
}

// --- zeroing ---

class RecordingZeroingHost : public ZeroingHost {
public:
    explicit RecordingZeroingHost(ProgramState& state) : m_state(state) {}
    ProgramState& m_state;
    bool capturing = false;
    Calls calls;
    bool CaptureRunning() override { return capturing; }
    void LeaveManualSampling() override {
        m_state.document.manualSampling = 0;
        calls.push_back("auto");
    }
    // Behaves as if the capture had started, so that a later call on the same host finds it
    // running and doesn't start it again.
    void OnScopeOnOff() override {
        capturing = true;
        calls.push_back("scope");
    }
    void SetTimer(int id, int ms) override {
        calls.push_back("timer " + std::to_string(id) + " " + std::to_string(ms));
    }
    void KillTimer(int id) override { calls.push_back("kill timer " + std::to_string(id)); }
    void SetZeroingChannel(int channel) override { calls.push_back("channel " + std::to_string(channel)); }
};

TEST_F(LoggerServices, ZeroTwiceBeforeTheTimerDisarms) {
    RecordingZeroingHost host{m_state};
    m_state.document.manualSampling = 1;
    m_state.files.zeroState[1] = 3;
    ZeroChannel(m_state, host, 2);
    // The order shows manual sampling being left before the capture is started; the timer is set
    // last.
    EXPECT_EQ(host.calls, (Calls{"channel 2", "auto", "scope", "timer 22 1200"}));
    // Channels count from 1 and the arrays from 0, so channel 2 is entry 1. Arming also resets the
    // channel's old zero state.
    EXPECT_EQ(m_state.loggerServices.zeroArmed[1], 1);
    EXPECT_EQ(m_state.files.zeroState[1], 0);

    host.calls.clear();
    ZeroChannel(m_state, host, 2);
    // The second press only flips the arming back. The capture runs on and the timer isn't killed,
    // so whatever handles the timer has to cope with a channel that is no longer armed.
    EXPECT_EQ(host.calls, (Calls{"channel 2"}));
    EXPECT_EQ(m_state.loggerServices.zeroArmed[1], 0);
}

TEST_F(LoggerServices, ZeroDuringCaptureOnlyArms) {
    RecordingZeroingHost host{m_state};
    host.capturing = true;
    ZeroChannel(m_state, host, 3);
    EXPECT_EQ(host.calls, (Calls{"channel 3"}));
    EXPECT_EQ(m_state.loggerServices.zeroArmed[2], 1);
    // 0 and 6 would fall outside the five array entries. They are dropped before the host hears of
    // them, so the log still has its single entry.
    ZeroChannel(m_state, host, 0);
    ZeroChannel(m_state, host, 6);
    EXPECT_EQ(host.calls.size(), 1u);
}

TEST_F(LoggerServices, ZeroChannelsArmsTheChosenOnes) {
    RecordingZeroingHost host{m_state};
    // Assigns a new value to the existing object, so the host's reference to m_state stays good.
    m_state = ProgramState{.files = {.zeroState = {2, 2, 2, 2, 2}}, .loggerServices = {.zeroArmed = {1, 1, 0, 0, 1}}};
    ZeroChannels(m_state, host, {0, 1, 0, 1});
    EXPECT_EQ(host.calls, (Calls{"scope", "timer 22 1200"}));
    // The four flags are written as given, not toggled: channel 2 was armed and stays armed, while
    // channel 1 is disarmed. The fifth channel has no flag and keeps its values. The zero state of
    // the first four is cleared, chosen or not.
    EXPECT_EQ(m_state.loggerServices.zeroArmed, (std::array<int, 5>{0, 1, 0, 1, 1}));
    EXPECT_EQ(m_state.files.zeroState, (std::array<int, 5>{0, 0, 0, 0, 2}));

    // Capture is marked as stopped again, so that an unwanted start would appear in the log. With
    // nothing chosen the channels are only disarmed.
    host.capturing = false;
    host.calls.clear();
    ZeroChannels(m_state, host, {0, 0, 0, 0});
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(m_state.loggerServices.zeroArmed, (std::array<int, 5>{0, 0, 0, 0, 1}));
}

// --- padding ---

TEST_F(LoggerServices, PadsTheStartOfChannelsWithSensors) {
    DocumentSamples samples;
    for (auto& buffer : samples.m_ChannelData) buffer = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    m_state.acquisition.channelSensor = {100, 0, 100, 100, 100, 0};
    // The buffers hold 10 samples, of which the last 4 count, and 3 channels are shown. So the
    // first 10 - 4 = 6 places are filled with the sample at index 6, which is 7.
    PadChannelBufferStarts(m_state.acquisition, samples, 10, 4, 3);
    EXPECT_EQ(samples.m_ChannelData[0], (std::vector<int16_t>{7, 7, 7, 7, 7, 7, 7, 8, 9, 10}));
    EXPECT_EQ(samples.m_ChannelData[1], (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));  // no sensor
    EXPECT_EQ(samples.m_ChannelData[2], (std::vector<int16_t>{7, 7, 7, 7, 7, 7, 7, 8, 9, 10}));
    EXPECT_EQ(samples.m_ChannelData[3], (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));  // not shown
}

TEST_F(LoggerServices, PaddingLeavesFullAndShortBuffersAlone) {
    DocumentSamples samples;
    const std::vector<int16_t> full = {1, 2, 3, 4};
    samples.m_ChannelData[0] = full;
    samples.m_ChannelData[1] = {};
    m_state.acquisition.channelSensor = {100, 100, 0, 0, 0, 0};
    PadChannelBufferStarts(m_state.acquisition, samples, 4, 4, 2);
    // 9 valid samples in a count of 4 make the padding length negative, and nothing may be
    // written.
    PadChannelBufferStarts(m_state.acquisition, samples, 4, 9, 2);
    EXPECT_EQ(samples.m_ChannelData[0], full);
    // The first valid sample would be at index 98, far beyond the four samples in one buffer and
    // the empty other one, so neither may be touched.
    PadChannelBufferStarts(m_state.acquisition, samples, 100, 2, 9);  // the count says more than the buffers hold
    EXPECT_EQ(samples.m_ChannelData[0], full);
    EXPECT_TRUE(samples.m_ChannelData[1].empty());
}

}  // namespace
