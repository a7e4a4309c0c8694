// The firmware-download program's link to the logger box: polling, the receive thread and the download.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include "acquisition/logger_reply_parser.h"
#include "acquisition/logger_transport.h"
#include "firmware_download/hex_reader.h"
#include "firmware_download/row_packer.h"

namespace firmware_download {

// Link status and failure texts; the failure texts keep their spacing.
inline const std::string kKslConnected = "KSL is connected";
inline const std::string kKslNotConnected = "KSL is not connected !!";
inline const std::string kKslConnectedNoReply = "KSL is connected (E6)";
inline const std::string kErrorStatusRequest = "Error Current Status Request  !";
inline const std::string kErrorAcknowledge = "Error Write Acknowledge  !";
inline const std::string kErrorFirmwareStart = "Error Write FW Start Download  !";
inline const std::string kErrorFirmwareStop = "Error Write FW Stop Download  !";
inline const std::string kErrorFirmwareData = "Error Write FW Data  !";
inline const std::string kLibraryNotFound = "Library File not Found !!";
inline const std::string kBoxStoppedAnswering = "KSL stopped answering!!\nDownload Aborted!!";
inline const std::string kBoxEndedEarly = "KSL ended the download early!!\nDownload Aborted!!";

inline constexpr int kStatusTimer = 1;
inline constexpr int kPollingMs = 1000;
inline constexpr int kPollingAfterDownloadMs = 2000;
inline constexpr int kReceiveChunk = 4096;
inline constexpr int kFirmwareDataWriteMs = 100;
inline constexpr size_t kFirstPacketBytes = 24;
inline constexpr size_t kPacketBytes = 18;

// One device id, the "KSL" texts.
UsbTransportOptions BurnpadUsbOptions();
// The transport over the bulk-pipe library, loaded by soname when the link loads its driver.
std::unique_ptr<CFTDIUSBIF> MakeBurnpadTransport();

// What the link tells the dialog. The calls come from the receive thread as well as the user-interface
// thread: the dialog hands each one to its user-interface thread.
class BurnpadLinkObserver {
public:
    virtual ~BurnpadLinkObserver() = default;
    // The Download button's caption has changed.
    virtual void ShowDownloadCaption(const std::string& caption) = 0;
    // The box has taken the whole firmware: polling resumes every 2000 ms.
    virtual void FirmwareDownloadEnded() = 0;
    // The download stopped short: the message for a box, then polling resumes every 1000 ms.
    virtual void FirmwareDownloadFailed(const std::string& message) = 0;
};

class BurnpadLink {
public:
    BurnpadLink(std::unique_ptr<CFTDIUSBIF> transport, BurnpadLinkObserver& observer);
    ~BurnpadLink();
    BurnpadLink(const BurnpadLink&) = delete;
    BurnpadLink& operator=(const BurnpadLink&) = delete;

    // Waits for the box to settle, loads the driver library and connects. False when the library is
    // missing or incomplete: the program shows kLibraryNotFound and ends with code 1.
    bool ConnectAtStart(std::chrono::milliseconds settle = std::chrono::milliseconds(1000));
    void ConnectDevice();
    // One tick of a timer: presence check, link status, and (timer 1) the status request.
    void OnTimer(int timerId);

    void StartReceiveThread();
    // Stops the receive thread once its read returns.
    void StopReceiveThread();
    // The receive thread's loop: reads, parses, and watches a running download for a silent box.
    void ReceiveLoop();
    // One read's bytes through the reply parser (the receive thread's step; tests call it directly).
    void ParseReceivedBytes(std::span<const uint8_t> bytes);

    // Marks a download as begun, so a second click does nothing; false when one is running.
    bool BeginDownload();
    // Ends a download that never got to its start command (cancelled or refused file).
    void CancelDownload();
    // Sends the image: streaming state reset, the start caption, the firmware-start command.
    void StartDownload(HexImage image);
    bool DownloadInProgress() const { return m_DownloadPhase.load() != DownloadPhase::Idle; }
    std::string Caption() const;

    // Each type-11 reply: the next packet of the row, the next row, or, once every row has been
    // acknowledged, the stop command.
    void SendNextFirmwarePacket();
    // The type-12 reply.
    void OnFirmwareDownloadEnded();
    // Abandons a download that has had no reply for longer than the stall limit; true when it did.
    bool CheckDownloadStalled();
    void SetStallLimit(std::chrono::milliseconds limit) { m_StallLimitMs = static_cast<int>(limit.count()); }

    void SendStatusRequest();
    void SendAcknowledge();
    void SendFirmwareStart();
    void SendFirmwareStop();

    std::string StatusText() const { return m_StatusText.Get(); }
    bool Connected() const { return m_Connected; }
    bool AwaitingReply() const { return m_State.m_ReplyPending; }
    int UnansweredTicks() const { return m_UnansweredTicks; }
    CFTDIUSBIF& Transport() { return *m_Transport; }

private:
    enum class DownloadPhase { Idle, Preparing, Sending, Stopping };

    class ReplyHost : public LoggerReplyHost {
    public:
        explicit ReplyHost(BurnpadLink& link) : m_Link(link) {}
        void SendAcknowledge() override { m_Link.SendAcknowledge(); }
        void OnFirmwarePacketWanted() override { m_Link.SendNextFirmwarePacket(); }
        void OnFirmwareDownloadEnded() override { m_Link.OnFirmwareDownloadEnded(); }

    private:
        BurnpadLink& m_Link;
    };

    bool Write(const LoggerCommandFrame& frame, int timeoutMs, const std::string& failureText, bool onlyConnected);
    void SendFirmwareDataPacket();
    void NoteFirmwareReply();
    void FailDownloadLocked(const std::string& message);

    std::unique_ptr<CFTDIUSBIF> m_Transport;
    BurnpadLinkObserver& m_Observer;
    LoggerLinkState m_State;
    ReceiveRing m_Ring;
    ReplyHost m_Host{*this};
    LoggerReplyParser m_Parser;
    SharedText m_StatusText;
    std::atomic<bool> m_Connected{false};
    int m_UnansweredTicks = 0;  // user-interface thread only
    std::atomic<bool> m_ReceiveRun{false};
    std::thread m_ReceiveThread;

    // The download, shared by the user-interface thread (start) and the receive thread (packets).
    mutable std::mutex m_DownloadMutex;
    std::atomic<DownloadPhase> m_DownloadPhase{DownloadPhase::Idle};
    HexImage m_Image;
    std::optional<FirmwareRowPacker> m_Packer;
    ProgramRow m_Row;
    size_t m_RowLength = 0;  // kProgramRowBytes while a row is being sent, else 0
    size_t m_RowPosition = 0;
    std::string m_Caption = kDownloadCaption;
    std::atomic<int64_t> m_LastFirmwareReplyMs{0};
    std::atomic<int> m_StallLimitMs{10000};
};

// The receive thread's entry: runs the link's receive loop until the link stops it.
int BurnpadReceiveThreadProc(BurnpadLink* link);

}  // namespace firmware_download
