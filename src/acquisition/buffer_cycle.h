// The view's buffer cycle: filled capture buffers and logger blocks, returned output buffers, the set-up guard.
#pragma once

#include <cstdint>
#include <string>

struct DocumentData;
struct LoggerHandover;
struct ProgramState;
struct WaveBuffer;

// The window messages the cycle handles.
inline constexpr unsigned kMessageOutputDone = 0x03BD;   // MM_WOM_DONE
inline constexpr unsigned kMessageInputData = 0x03C0;    // MM_WIM_DATA
inline constexpr unsigned kMessageBlockReady = 0x0401;   // WM_USER+1
inline constexpr unsigned kMessageLoggerSetup = 0x81D2;  // logger channel set-up requested

// What one cycle asks of the view and the devices. Texts returned by the wave-input calls are the
// device's error text, empty on success.
class BufferCycleHost {
public:
    virtual ~BufferCycleHost() = default;

    // Wave input.
    virtual std::string PrepareCaptureHeader(WaveBuffer& header) = 0;
    virtual std::string QueueCaptureHeader(WaveBuffer& header) = 0;
    // Stops the capture before a "System Error" box is shown, so no buffer arrives behind the box.
    virtual void StopCaptureAfterError() = 0;

    // Block processing and the per-input extras.
    virtual void UpdateChannelScales() = 0;
    virtual void ProcessSoundcardBlock() = 0;  // inputs 0, 1, 4, 10, 11
    virtual void ProcessLoggerBlock() = 0;     // input 30
    virtual void OnScopeOnOff() = 0;
    virtual void RunEmfCalibration() = 0;
    // Hum removal and the zeroing of channel 1 (inputs 0 and 4).
    virtual void RemoveHumAndZeroChannel1() = 0;
    // The gain-tuning steps; returns the status text to draw (empty when none runs).
    virtual std::string RunGainTuningSteps() = 0;
    virtual int GetDisplaySampleCount() = 0;

    // Drawing into the back buffer and the one transfer to the window.
    virtual void PaintScope() = 0;
    virtual void DrawStatusText(const std::string& text) = 0;
    virtual void BlitBackBuffer() = 0;

    // Wave output.
    virtual bool GeneratorRunning() = 0;
    virtual void ResetAndCloseOutput() = 0;
    virtual void FreePlaybackMemory() = 0;
    virtual void RefillGeneratorBuffer(int buffer) = 0;
    virtual void RefillGeneratorBufferFaded(int buffer) = 0;

    // The logger channel set-up dialog.
    virtual void OnQlinkerKslMini() = 0;
};

// Where the status text of a cycle is written (right-aligned at x, top at y).
struct StatusTextPlace {
    int x = 0;
    int y = 0;
};
StatusTextPlace StatusTextPosition(int areaWidth, int areaHeight, double plotLeftMargin, int areaLeftOffset,
                                   int plotWidth);

// What the cycle keeps across documents and runs; its owner outlives the cycle of one document.
// BufferCycleCounters: replaces g_BoxControlMode, g_RefreshCounter, g_RunFirstBuffer, g_OutputBuffersAfterFade,
// g_GeneratorBurstPhase.
struct BufferCycleCounters {
    int boxControlMode = 0;          // 0, 2: re-queue before processing; 1: after; other: never
    int refreshCounter = 0;          // counter of the Low refresh rate
    int runFirstBuffer = 0;          // set by the run start, cleared after the first buffer
    int outputBuffersAfterFade = 0;  // output buffers returned since the fade-out buffer
    int generatorBurstPhase = 0;     // burst phase of the generator refill
};

class BufferCycle {
public:
    // handover: the logger link's, where the cycle tells the reader which half it has drawn.
    BufferCycle(ProgramState& state, DocumentData& document, BufferCycleHost& host, LoggerHandover& handover,
                BufferCycleCounters& counters)
        : m_State(state), m_Document(document), m_Host(host), m_Handover(handover), m_Counters(counters) {}

    // Runs the handling of one of the four messages above; false for any other message, which the
    // view passes on untouched. header is the wave header the message carries (null for the logger).
    bool HandleMessage(unsigned message, const WaveBuffer* header);

    // One buffer cycle for a filled capture buffer or a finished logger block.
    void RunBufferCycle(const WaveBuffer* header);
    // The rules for a returned output buffer.
    void OnOutputBufferDone(const WaveBuffer* header);
    // The logger channel set-up, ignored while one is open.
    void OnLoggerSetupRequested();

private:
    // Prepares and queues the current capture header; a failure stops the capture, then shows the box.
    void RequeueCaptureHeader(const char* prepareCaption, const char* queueCaption);
    void PickOutputBuffer(const WaveBuffer* header);
    void Repaint();

    ProgramState& m_State;
    DocumentData& m_Document;
    BufferCycleHost& m_Host;
    LoggerHandover& m_Handover;
    BufferCycleCounters& m_Counters;
    int m_OutputBuffer = 0;
};
