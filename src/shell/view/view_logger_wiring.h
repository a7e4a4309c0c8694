// The view's logger link: link control, timer heartbeat, reader stream and buffer cycle wired to the view.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "acquisition/box_block_filter.h"
#include "acquisition/buffer_cycle.h"
#include "acquisition/logger_block_processing.h"
#include "acquisition/logger_heartbeat.h"
#include "acquisition/logger_link_control.h"
#include "acquisition/logger_reply_parser.h"
#include "acquisition/logger_services.h"
#include "acquisition/logger_stream.h"
#include "acquisition/upload_replay.h"

class CFormTest;
struct DocumentData;
struct WaveBuffer;

// Owns the logger objects of one view and answers their hosts from the view. The reader thread only
// reaches the view through the user-interface thread (Post, or Send while it waits).
class ViewLoggerWiring {
public:
    ViewLoggerWiring(CFormTest& view, int loggerVariant);
    ~ViewLoggerWiring();
    ViewLoggerWiring(const ViewLoggerWiring&) = delete;
    ViewLoggerWiring& operator=(const ViewLoggerWiring&) = delete;

    LoggerLinkControl& Control() { return m_Control; }
    LoggerHeartbeat& Heartbeat() { return m_Heartbeat; }
    LoggerStream& Stream() { return m_Stream; }
    LoggerReplyParser& Parser() { return m_Parser; }
    UploadReplay& Replay() { return m_Replay; }

    // The view's window messages: WM_USER+1 (a block is ready) and 0x81D2 (logger channel set-up).
    void OnBlockReady();
    void OnLoggerSetupRequested();
    // Any message of the buffer cycle (the soundcard's filled and played buffers among them).
    void HandleCycleMessage(unsigned message, const WaveBuffer* header);
    // Copies the view's settings that the reader reads into its switches.
    void SyncStreamSwitches();
    // Publishes the conversion tables to the reader and the replay when they changed since the last copy.
    void PublishConversionTables();
    // Copies only the import flag into the replay's switch; true while the import runs.
    bool SyncImportSwitch();
    // The reader loop (thread entry).
    void RunReaderLoop();

    // Runs the task on the user-interface thread and waits; false when shut-down came first.
    bool RunOnUiThread(const std::function<void()>& task);
    // Runs the task on the user-interface thread later, unless the view has gone by then.
    void PostToUiThread(std::function<void()> task);
    // Shut-down: every wait for the user-interface thread gives up from now on.
    void Abandon() {
        m_Abandon.store(true, std::memory_order_release);
        m_Replay.Abandon();
    }

    // What the heartbeat last drew, for the view's own record.
    std::string m_LastBanner;
    std::string m_LastStatusLine;
    // Blocks the buffer cycle has handled.
    std::atomic<int> m_BlocksHandled{0};

private:
    class LinkControlHost;
    class HeartbeatHost;
    class StreamHost;
    class ReplyHost;
    class CycleHost;
    class BlockHost;
    class ReplayHost;

    DocumentData* Document();
    // The view's link's hand-over with the reader thread.
    LoggerHandover& Handover();
    void ProcessLoggerBlock();
    BufferCycle* Cycle();

    CFormTest& m_View;
    std::shared_ptr<std::atomic<bool>> m_Alive;
    std::atomic<bool> m_Abandon{false};
    std::unique_ptr<LinkControlHost> m_LinkControlHost;
    std::unique_ptr<HeartbeatHost> m_HeartbeatHost;
    std::unique_ptr<StreamHost> m_StreamHost;
    std::unique_ptr<ReplyHost> m_ReplyHost;
    std::unique_ptr<CycleHost> m_CycleHost;
    std::unique_ptr<BlockHost> m_BlockHost;
    std::unique_ptr<ReplayHost> m_ReplayHost;
    LoggerLinkControl m_Control;
    LoggerHeartbeat m_Heartbeat;
    LoggerStream m_Stream;
    LoggerReplyParser m_Parser;
    BoxBlockState m_BoxState;
    BufferCycleCounters m_CycleCounters;
    std::unique_ptr<BufferCycle> m_Cycle;
    DocumentData* m_CycleDocument = nullptr;
    // Last: its thread is joined before anything it uses goes.
    UploadReplay m_Replay;
};
