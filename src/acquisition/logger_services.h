// Small services of the logger side: the sensor-set version report, channel sensor slots, the load-list
// packets, the Zero commands and the padding of loaded channel buffers.
#pragma once

#include <array>
#include <cstdint>

#include "acquisition/logger_frames.h"
#include "platform/view_services.h"
#include "sensors/channel_codes.h"
#include "state/sensor_file_state.h"
#include "state/view_hosts.h"

struct AcquisitionState;
struct DocumentSamples;
struct ProgramState;

// Text of the box shown for a sensor-set version the program does not know.
inline constexpr const char* kUnsupportedSensorSetText =
    "This KPX version (%d) is not supported, please contact your administrator";
inline constexpr int kFallbackSensorSet = 50;
inline constexpr int kLowestSensorSet = 50;
inline constexpr int kHighestSensorSet = 60;
inline constexpr int kSensorSetMessage = 0x468;

// True for the sensor sets the program ships (50 to 60).
bool IsAcceptedSensorSet(int sensorSet);

// What the version report asks of the view, which owns the sensor files it loads.
class SensorSetVersionHost {
public:
    virtual ~SensorSetVersionHost() = default;
    virtual int ViewSensorSet() = 0;
    virtual void SetViewSensorSet(int sensorSet) = 0;
    virtual void FindSensorFilePaths() = 0;
    virtual void LoadSensorList(int sensorSet) = 0;
    virtual void LoadSystemFile(int sensorSet) = 0;
    virtual void LoadAutoIdTable(int sensorSet) = 0;
    // Posts message 0x468 to the view.
    virtual void PostSensorSetMessage() = 0;
    virtual void SendAutoIdSelect() = 0;
};

// What the version reports left behind, kept by the view that takes them.
// LoggerSensorSet: replaces g_ActiveSensorSetVersion, g_LastVersionReplyType.
struct LoggerSensorSet {
    int activeVersion = 0;  // the sensor-set version last accepted from the logger; 0 none
    int lastReplyType = 0;  // the logger type code of the last version report
};

// The logger's report of its sensor-set version; true when the set was reloaded. reloaded and done are
// the caller's flags.
bool OnSensorSetVersion(SensorFileState& sensorFiles, LoggerSensorSet& sensorSet, SensorSetVersionHost& host,
                        int loggerType, int flag, int version, uint8_t& reloaded, int& done);

// Fills the painters' group index of channels 1 to 5 from the channel sensors and returns each channel's
// index within its group: 0 for no sensor, for a processed-data
// pseudo-sensor and for a code no slot holds. Such channels show group 1, the neutral group.
std::array<int, 5> LookUpChannelSensorSlots(ProgramState& state);

// The load list streamed to the logger in packets, and where the streaming stands. Whoever reads the
// list starts the streaming with sequence and valuesSent 0 and active set.
struct OutputPacketState {
    AutoIdLoadList list;
    int sequence = 0;  // the next packet's number
    int valuesSent = 0;
    bool active = false;  // the load list is being sent
};

// What sending a packet needs of the view.
class OutputPacketHost : public WaitHost {
public:
    virtual ~OutputPacketHost() = default;
    // Writes a frame with the transport's time-out; false when it was not written.
    virtual bool WriteFrame(const LoggerCommandFrame& frame, int timeoutMs) = 0;
    // Clears the view's two load-list state flags.
    virtual void ClearLoadListFlags() = 0;
};

// The frame of the next packet: the twenty values of row `sequence`, zero-filled past the list's end.
LoggerCommandFrame BuildOutputPacket(const AutoIdLoadList& list, int sequence);
// Sends the next packet; after the last one the list is freed and the flags cleared. Nothing is sent
// once the list is done. Returns whether a frame was written.
bool SendOutputPacket(OutputPacketState& state, OutputPacketHost& host);

// What the Zero commands need of the view.
class ZeroingHost : public ScopeSwitchHost, public TimerHost {
public:
    virtual ~ZeroingHost() = default;
    // Sets automatic sampling and the two radio buttons.
    virtual void LeaveManualSampling() = 0;
    // The channel the poll timer's zeroing message names.
    virtual void SetZeroingChannel(int channel) = 0;
};
inline constexpr int kZeroingTimerId = 22;
inline constexpr int kZeroingTimerMs = 1200;

// Zero command of channel 1 to 3: disarms an armed channel, else starts the scope if needed and arms it.
void ZeroChannel(ProgramState& state, ZeroingHost& host, int channel);
// The multi-channel Zero dialog's four results: arms or disarms channels 1 to 4.
void ZeroChannels(ProgramState& state, ZeroingHost& host, const std::array<int, 4>& results);

// After a load that filled only the end of the channel buffers: entries before the oldest valid sample
// of each displayed channel 1 to 5 with a sensor take that sample's value.
void PadChannelBufferStarts(const AcquisitionState& acquisition, DocumentSamples& samples, int displaySampleCount,
                            int acquiredSampleCount, int displayedChannels);
