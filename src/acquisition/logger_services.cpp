// Small services of the logger side: values of sample codes, sensor-set reports, sensor slots, load-list
// packets, zeroing and the padding of loaded buffers.
#include "acquisition/logger_services.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "sensors/sensor_files.h"
#include "sensors/system_file.h"
#include "state/document_data.h"
#include "state/acquisition_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/logger_service_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/program_state.h"

// Handles a logger's sensor-set report by having the view reload its sensor files, finds the
// catalogue slots of channel sensors, streams a load list in packets of twenty values, arms
// channel zeroing and pads the start of loaded buffers. The functions keep nothing themselves:
// progress lives in the state structs and flags the caller passes in, and device, timer and file
// work goes through the host interfaces. Both packet functions must compute the list's length
// alike, or streaming would end at the wrong packet.
bool IsAcceptedSensorSet(int sensorSet) { return sensorSet >= kLowestSensorSet && sensorSet <= kHighestSensorSet; }

namespace {

std::string UnsupportedSensorSetText(int version) {
    std::string text = kUnsupportedSensorSetText;
    // The text must keep its "%d": without it find returns npos and replace throws.
    text.replace(text.find("%d"), 2, std::to_string(version));
    return text;
}

// A version equal to activeVersion only refreshes the view's number. With 52 active, a report of
// 55 reloads everything and returns true, while 61 shows the box and leaves 52 active.
bool OnStandardLoggerVersion(SensorFileState& sensorFiles, LoggerSensorSet& sensorSet, SensorSetVersionHost& host,
                             int loggerType, int version, uint8_t& reloaded) {
    // Version 0 is checked first: before any set was accepted it would otherwise "confirm" set 0.
    if (version == 0) return false;
    if (version == sensorSet.activeVersion) {
        host.SetViewSensorSet(version);
        return false;
    }
    // Only a shipped set's number goes into a folder path.
    if (!IsAcceptedSensorSet(version)) {
        platform::MessageBox(UnsupportedSensorSetText(version), "Vantiro", platform::MB_OK);
        return false;
    }
    sensorSet.activeVersion = version;
    // FindSensorFilePaths takes no set number, so the new one is stored before the call, and the
    // paths are looked up before the loads.
    sensorFiles.sensorSetNumber = version;
    host.FindSensorFilePaths();
    host.LoadSensorList(version);
    host.LoadSystemFile(version);
    host.LoadAutoIdTable(version);
    host.SetViewSensorSet(version);
    sensorSet.lastReplyType = loggerType;
    reloaded = 1;
    return true;
}

// The reported version is never loaded itself: this logger type works with set 50. With the view
// at 50, a report of 52 passes the first test and sets 50 again. A nonzero flag then loads the set
// once and returns true, and reloaded blocks repeats until the logger type changes. A zero flag
// loads it too but returns false, and does so on each such report until done is 1.
bool OnType99LoggerVersion(SensorFileState& sensorFiles, LoggerSensorSet& sensorSet, SensorSetVersionHost& host,
                           int flag, int version, uint8_t& reloaded, int& done) {
    if (version > 44 && version != host.ViewSensorSet()) {
        host.SetViewSensorSet(kFallbackSensorSet);
        sensorFiles.sensorSetNumber = kFallbackSensorSet;
        host.FindSensorFilePaths();
    }
    const auto readFallbackSet = [&] {
        host.LoadAutoIdTable(kFallbackSensorSet);
        host.LoadSystemFile(kFallbackSensorSet);
        host.LoadSensorList(kFallbackSensorSet);
        sensorSet.lastReplyType = 99;
    };
    if (flag != 0 && reloaded == 0) {
        host.PostSensorSetMessage();
        readFallbackSet();
        done = 1;
        reloaded = 1;
        return true;
    }
    if (flag == 0 && done != 1) {
        host.SendAutoIdSelect();
        readFallbackSet();
    }
    return false;
}

}  // namespace

bool OnSensorSetVersion(SensorFileState& sensorFiles, LoggerSensorSet& sensorSet, SensorSetVersionHost& host,
                        int loggerType, int flag, int version, uint8_t& reloaded, int& done) {
    // A change of logger type clears reloaded, so a type 99 logger connected after another type
    // gets its load again. done is left as it was.
    if (loggerType != sensorSet.lastReplyType) {
        reloaded = 0;
        sensorSet.lastReplyType = loggerType;
    }
    switch (loggerType) {
        case 1:
        case 2:
        case 3:
        case 6: return OnStandardLoggerVersion(sensorFiles, sensorSet, host, loggerType, version, reloaded);
        case 99: return OnType99LoggerVersion(sensorFiles, sensorSet, host, flag, version, reloaded, done);
        default: return false;
    }
}

std::array<int, 5> LookUpChannelSensorSlots(ProgramState& state) {
    constexpr int kChannels = 5;
    std::array<int, kChannels> sensorIndex{};
    std::array<bool, kChannels> found{};
    for (size_t c = 0; c < kChannels; ++c) {
        const int code = state.acquisition.channelSensor[c];
        // No sensor and the processed-data pseudo-sensors have no slot.
        if (code == 0 || code > 650) found[c] = true;
        // A channel no slot holds shows the neutral group, not one an earlier file left.
        state.painters.channelGroupIndex[c] = 1;
    }
    // Channels without a slot were marked found above; otherwise one unused channel would force a
    // pass over all 12 x 299 = 3588 slots.
    const auto allFound = [&] { return std::all_of(found.begin(), found.end(), [](bool f) { return f; }); };
    for (int group = 1; group <= 12 && !allFound(); ++group) {
        for (int index = 1; index <= 299; ++index) {
            // A slot number is group x 300 + index, so slot 613 is group 2, index 13.
            const int slotCode = state.sensors.sensorCodeBySlot[static_cast<size_t>(group * 300 + index)];
            // Each slot is compared with all five channels, so two channels with the same sensor
            // both get their slot in one pass.
            for (size_t c = 0; c < kChannels; ++c) {
                const int code = state.acquisition.channelSensor[c];
                if (code == 0 || code > 650 || code != slotCode) continue;
                state.painters.channelGroupIndex[c] = group;
                sensorIndex[c] = index;
                found[c] = true;
            }
            if (allFound()) break;
        }
    }
    return sensorIndex;
}

LoggerCommandFrame BuildOutputPacket(const AutoIdLoadList& list, int sequence) {
    constexpr int kValuesPerPacket = 20;
    // A list entry has four values, and the product is capped at the array's size so that a too
    // large count cannot read past it. A count of 12 gives 48 values: packets 0 and 1 take 20
    // each, packet 2 the last 8.
    const int total = std::min(4 * std::max(list.count, 0), static_cast<int>(list.values.size()));
    std::vector<uint16_t> words;
    for (int k = 0; k < kValuesPerPacket; ++k) {
        // The row start is computed in 64 bits so that a large sequence cannot overflow int.
        const int64_t at = int64_t{kValuesPerPacket} * sequence + k;
        if (at < 0 || at >= total) break;
        words.push_back(static_cast<uint16_t>(list.values[static_cast<size_t>(at)]));
    }
    return BuildLoadListPacket(static_cast<uint8_t>(sequence), words);
}

bool SendOutputPacket(OutputPacketState& state, OutputPacketHost& host) {
    if (!state.active) return false;
    const int total = std::min(4 * std::max(state.list.count, 0), static_cast<int>(state.list.values.size()));
    const LoggerCommandFrame frame = BuildOutputPacket(state.list, state.sequence);
    state.valuesSent = std::min(total, state.valuesSent + 20);
    ++state.sequence;
    const bool written = host.WriteFrame(frame, 1000);
    // With 48 values, valuesSent goes 20, 40, 48, and the third call ends the streaming. An empty
    // list still sends one packet without values, then ends here because 0 >= 0.
    if (state.valuesSent >= total) {
        host.ClearLoadListFlags();
        state.list = AutoIdLoadList{};
        state.active = false;
        host.Sleep(500);
    }
    return written;
}

namespace {

// Both callers come here only when no capture is running.
void StartScopeForZeroing(ProgramState& state, ZeroingHost& host) {
    if (state.document.manualSampling) host.LeaveManualSampling();
    host.OnScopeOnOff();
    host.SetTimer(kZeroingTimerId, kZeroingTimerMs);
}

}  // namespace

// The host is told the channel even when the command disarms it. Disarming leaves zeroState and a
// running scope alone; only arming resets zeroState.
void ZeroChannel(ProgramState& state, ZeroingHost& host, int channel) {
    if (channel < 1 || channel > static_cast<int>(state.loggerServices.zeroArmed.size())) return;
    const auto i = static_cast<size_t>(channel - 1);
    host.SetZeroingChannel(channel);
    if (state.loggerServices.zeroArmed[i]) {
        state.loggerServices.zeroArmed[i] = 0;
        return;
    }
    if (!host.CaptureRunning()) StartScopeForZeroing(state, host);
    state.loggerServices.zeroArmed[i] = 1;
    state.files.zeroState[i] = 0;
}

void ZeroChannels(ProgramState& state, ZeroingHost& host, const std::array<int, 4>& results) {
    const bool any = std::any_of(results.begin(), results.end(), [](int r) { return r != 0; });
    // The scope is started at most once, however many channels are armed, and not at all when
    // every result is 0.
    if (any && !host.CaptureRunning()) StartScopeForZeroing(state, host);
    for (size_t c = 0; c < results.size(); ++c) {
        state.loggerServices.zeroArmed[c] = results[c];
        state.files.zeroState[c] = 0;
    }
}

void PadChannelBufferStarts(const AcquisitionState& acquisition, DocumentSamples& samples, int displaySampleCount,
                            int acquiredSampleCount, int displayedChannels) {
    // With 1000 samples displayed and 800 acquired the gap is 200: entries 0 to 199 take the value
    // of entry 200, the oldest valid one.
    const int64_t gap = int64_t{displaySampleCount} - acquiredSampleCount;
    if (gap <= 0) return;
    const int channels = std::min(displayedChannels, static_cast<int>(samples.m_ChannelData.size()));
    for (int c = 1; c <= channels; ++c) {
        if (acquisition.channelSensor[static_cast<size_t>(c - 1)] == 0) continue;
        auto& buffer = samples.m_ChannelData[static_cast<size_t>(c - 1)];
        // A buffer shorter than the screen has no oldest sample where the count says.
        if (gap >= static_cast<int64_t>(buffer.size())) continue;
        // fill takes its value by reference; entry gap lies just past the filled range, so it is
        // not overwritten during the fill.
        std::fill(buffer.begin(), buffer.begin() + gap, buffer[static_cast<size_t>(gap)]);
    }
}
