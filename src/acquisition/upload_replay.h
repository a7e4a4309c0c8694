// The end of a remote-log upload and the replay thread that hands the uploaded file to the view.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include "acquisition/logger_link.h"
#include "acquisition/logger_replay.h"
#include "acquisition/sensor_conversion.h"
#include "platform/view_services.h"

// CFormTest::ConvertUploadedValue: the catalogue's sensor of the logger code (groups 1 and 2 of the
// tables' slots, else 0) converts the 12-bit reading; the code 0x8000 becomes -32767.
int16_t ConvertUploadedValue(const SensorConversionTables& tables, int loggerCode, int raw, int channel,
                             const SensorConversionContext& context);

// Messages of the upload and its replay.
inline const std::string kErrorOpeningUploadText = "Error Opening File";
std::string UploadNotSavedText(const std::string& path, bool overrun);
std::string IncompleteUploadText(int64_t arrived, int64_t announced);

// What the end of an upload and the replay ask of the view. FinishUpload runs on the reader thread and
// the replay on its own thread: every step that touches controls, timers, scales, the document or
// allocations runs on the user-interface thread (the view's host sends it there and waits).
class UploadReplayHost : public MessageHost {
public:
    virtual ~UploadReplayHost() = default;
    // "Import" and the "File No." combo enabled again.
    virtual void EnableImportControls() = 0;
    // After the recording thread: the logger buffers freed, timer 24 every 1000 ms, a stream still
    // running ended.
    virtual void AfterRecording() = 0;
    // The import ends without a replay: the flag cleared, "Import" back on its button, "Osc" enabled.
    virtual void EndImport() = 0;
    // The replay's set-up of the view at the recorded rate: rate, scales, channel sensors, buffers, display
    // mode 55, the cleared data, "Osc" disabled. Returns the samples per channel of a block, or nothing
    // when the view is going away.
    virtual std::optional<int> PrepareReplayView(int recordedRate) = 0;
    // After the pass: the import flag cleared, "Import" on the button, "Osc" enabled, the rate restored.
    virtual void FinishReplayView() = 0;
    // The sample code of a 12-bit reading, with the tables the user-interface thread published last.
    virtual int16_t ConvertUploadedValue(const SensorConversionTables& tables, const SensorConversionContext& context,
                                         int loggerCode, int raw, int channel);
    // WM_USER+1, sent: returns once the view has handled the completed half; false when it never will.
    virtual bool HandOverBlock() = 0;
    // Waits about milliseconds, but returns as soon as keepWaiting answers false (a test's clock returns at once).
    virtual void Pause(int milliseconds, const std::function<bool()>& keepWaiting);
    virtual void Sleep(int milliseconds);
};

// FinishUpload and the replay thread of one view's logger link. The import flag is the hand-over's
// switches.uploadRuns (the reader's copy of g_LoggerFlags element 13), the half being filled its loggerHalf.
class UploadReplay : private ReplayBlockHost {
public:
    UploadReplay(LoggerLink& link, UploadReplayHost& host, int loggerVariant, std::atomic<int>& loggerHalf,
                 const std::atomic<bool>& importFlag);
    ~UploadReplay() override;
    UploadReplay(const UploadReplay&) = delete;
    UploadReplay& operator=(const UploadReplay&) = delete;

    // Reply 9, on the reader thread: stops the recording, closes and checks the upload file and starts
    // the replay thread.
    void FinishUpload();
    // The replay thread's body.
    void ReplayUploadedData();
    // Shut-down: every wait of the replay gives up from now on, and no new replay starts.
    void Abandon();
    // Waits for the replay thread; call after Abandon, once the reader thread has stopped.
    void Join();
    bool ReplayRunning() const { return m_Running.load(std::memory_order_acquire); }
    // What the last replay did (for the view's record and the tests).
    ReplayOutcome LastOutcome() const;

private:
    int16_t ConvertUploadedValue(int loggerCode, int raw, int channel) override;
    std::span<int16_t> BlockHalf(int half, int channel) override;
    bool HandOverBlock() override;
    void Pause(int milliseconds) override;
    bool KeepReplaying() const;

    LoggerLink& m_Link;
    UploadReplayHost& m_Host;
    ConversionTablesReader m_Conversion;  // the replay thread's
    int m_Variant;
    std::atomic<int>& m_LoggerHalf;
    const std::atomic<bool>& m_ImportFlag;
    std::atomic<bool> m_Abandoned{false};
    std::atomic<bool> m_Running{false};
    std::atomic<int> m_RecordedRate{0};
    std::atomic<int64_t> m_UploadLength{0};
    std::thread m_Thread;
    mutable std::mutex m_OutcomeMutex;
    ReplayOutcome m_Outcome;
};
