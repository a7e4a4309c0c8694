// The logger reader loop, the channel-data decoder, the sample store with its block handover, and the logger buffers.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "acquisition/logger_link.h"
#include "acquisition/logger_reply_parser.h"
#include "acquisition/sensor_conversion.h"
#include "platform/view_services.h"
#include "state/logger_handover.h"

// The window message of a complete block (WM_USER+1).
inline constexpr int kBlockReadyMessage = 0x0401;

// The six texts of a failed buffer allocation (1 to 3 analog channels, 4 and 5 digital channels, 6
// the recording ring); empty for other numbers.
std::string BufferAllocationFailureText(int which);
inline const std::string kDoubleKeystrokeText = "Double keystroke encountered!";

// Oscilloscope samples per frame of a rate index 0 to 16 (100 for any other index).
int OscilloscopeSamplesPerFrame(int rateIndex);
// Blocks per screen of a rate index: 1000 for index 16, else 5.
int BlocksPerScreen(int rateIndex);

// Moves channels 4 and 5 left by step samples when the display holds more than one step: element i
// takes element i + step. Only the first displaySampleCount elements of each array take part.
void ShiftChannel4And5Left(std::span<int16_t> channel4, std::span<int16_t> channel5, int displaySampleCount, int step);

// What the reader asks of the view and the rest of the program.
class LoggerStreamHost : public MessageHost {
public:
    virtual ~LoggerStreamHost() = default;

    // The sample code of a raw reading of a channel's sensor (CFormTest::ConvertSensorValue), with the
    // tables the user-interface thread published last.
    virtual int ConvertSensorValue(const SensorConversionTables& tables, const SensorConversionContext& context,
                                   double raw, int sensorCode, int channel);
    // LoggerRunState::IsDigitalChannel: 1 when the channel's sensor sends whole 16-bit words.
    virtual int IsDigitalChannel(int /*channel*/) { return -1; }
    // LoggerRunState::FilterRate of a 12-bit value.
    virtual int FilterRate(int /*channel*/, int value) { return value; }
    // The run number of LoggerRunState (the count of its run toggles).
    virtual int LoggerRunCount() { return 0; }

    // Posts WM_USER+1 to the view and returns at once.
    virtual void PostBlockReady() = 0;
    // Sends WM_USER+1: waits until the view's buffer cycle has handled it, but returns as soon as
    // readerRunning is cleared (the view is being destroyed and will not answer).
    virtual void SendBlockReady(const std::atomic<bool>& readerRunning) = 0;
    // Sleeps; 0 yields.
    virtual void Sleep(int milliseconds);
    // Makes the array count zeroed words; false when memory is short. which: 1 to 5 the channel arrays,
    // 6 the recording ring.
    virtual bool AllocateSamples(std::vector<uint16_t>& array, size_t count, int which);
};

// The reader's side of a logger stream. The parser hands it channel-data bytes; it decodes them into
// samples, converts and collects them in the block halves of the link and hands finished blocks to the
// view. DecodeChannelData, StoreLoggerSample and RunLoggerReceiveLoop run on the reader thread only;
// AllocateLoggerBuffers, FreeLoggerBuffers and RequestRunReset on the user-interface thread.
class LoggerStream {
public:
    LoggerStream(LoggerLink& link, LoggerStreamHost& host);

    // Reader loop: reads the active link into the receive ring and parses it until m_ReaderRunning is
    // cleared.
    void RunLoggerReceiveLoop(LoggerReplyParser& parser);
    // One byte of a channel-data reply, at ring.readPosition (the parser's hook).
    void DecodeChannelData(ReceiveRing& ring, LoggerLinkState& state);
    // One 2-byte sample in ring.side[0..1]; channel 1 to 5, or 0 to take it from the sample's first byte.
    void StoreLoggerSample(ReceiveRing& ring, int channel);

    // 1 success, 0 refusal or failure (with its message box).
    int AllocateLoggerBuffers();
    void FreeLoggerBuffers();
    void ReportBufferAllocationFailure(int which);
    bool BuffersAllocated() const { return m_BuffersAllocated.load(std::memory_order_acquire); }

    // The run start: the block counters, fill counts and manual counter restart at the reader's next
    // sample. The caller sets the hand-over's loggerHalf to 0 and drawnHalf to 2 itself while no stream
    // runs.
    void RequestRunReset() { m_RunResetRequested.store(true, std::memory_order_release); }

    // Samples stored in the current stream (m_SampleCounter); the upload start clears it.
    int64_t SampleCounter() const { return m_SampleCounter.load(std::memory_order_acquire); }
    void ClearSampleCounter() { m_SampleCounter.store(0, std::memory_order_release); }
    // Samples that did not fit into their channel's block array and were dropped.
    int64_t DroppedSamples() const { return m_DroppedSamples.load(std::memory_order_acquire); }
    // Samples of all channels in one block, by the current switches.
    int BlockLength() const;
    // Samples per channel of one block (the block length of a channel, oversampling included).
    int ChannelBlockLength() const;
    // The last segment median of a channel (1 to 5) the slow-sensor ramps start from; reader-thread
    // state, so read it only while no stream runs.
    double SlowSensorPrevMedian(int channel) const { return m_SlowSensorPrevMedian[static_cast<size_t>(channel - 1)]; }

private:
    void DecodeVariant5(ReceiveRing& ring, LoggerLinkState& state, uint8_t byte);
    void DecodeVariant4(ReceiveRing& ring, LoggerLinkState& state, uint8_t byte);
    void DecodeOtherVariants(ReceiveRing& ring, LoggerLinkState& state, uint8_t byte);
    void DecodeAnalogSample(ReceiveRing& ring, LoggerLinkState& state);
    void RecordUploadByte(ReceiveRing& ring, LoggerLinkState& state, uint8_t byte);
    void DecodeMixedSample(ReceiveRing& ring, LoggerLinkState& state);
    void DecodeLogicByte(ReceiveRing& ring, LoggerLinkState& state, uint8_t byte, int mode);
    void DecodeLogicPair(ReceiveRing& ring, LoggerLinkState& state);
    void SkipUndecodedPair(ReceiveRing& ring, LoggerLinkState& state);
    void StoreLogicSample(ReceiveRing& ring, int logicIndex, bool set);
    void StoreBuiltSample(ReceiveRing& ring, int channel, int value, int argument);
    int NextRotationChannel(const LoggerLinkState& state);
    void FinishIfComplete(LoggerLinkState& state, int64_t completeAt);
    void DecodeError(ReceiveRing& ring, LoggerLinkState& state, bool showBox);

    // The link's switches, which the user-interface thread sets for this reader.
    LoggerStreamSwitches& Switches() const { return m_Link.m_Handover.switches; }
    void ApplyRunReset();
    void StoreCode(int channel, int16_t code, int blockLength);
    void CountManualSample(int channel);
    void CompleteBlock();
    void PostProcessHalf(int half);
    bool WaitForDrawnHalf(int wanted);

    LoggerLink& m_Link;
    LoggerStreamHost& m_Host;

    // Reader-thread state.
    ConversionTablesReader m_Conversion;
    std::array<int, 6> m_ChannelFill{};  // g_LoggerChannelFill, channels 1 to 5 (index 0 unused)
    int m_BlockSampleCount = 0;          // g_LoggerBlockSampleCount
    int m_BlockSampleCompanion = 0;      // the counter that runs alongside it
    int m_ManualCounter = 0;             // g_LoggerManualCounter
    int m_RotationChannel = 0;           // g_RotationChannel
    int m_RotationRun = 0;               // g_RotationRun
    // g_SlowSensorPrevMedian: the last segment median of channels 1 to 5 for the slow-sensor ramps,
    // kept between runs.
    std::array<double, 5> m_SlowSensorPrevMedian{};

    std::atomic<bool> m_RunResetRequested{false};
    std::atomic<int64_t> m_SampleCounter{0};
    std::atomic<int64_t> m_DroppedSamples{0};
    std::atomic<bool> m_BuffersAllocated{false};
};
