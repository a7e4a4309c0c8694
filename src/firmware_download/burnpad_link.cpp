// The firmware-download program's link to the logger box: polling, the receive thread and the download.
#include "firmware_download/burnpad_link.h"

#include <algorithm>
#include <vector>

#include "acquisition/ftdi_driver.h"
#include "acquisition/usb_driver_library.h"
#include "acquisition/usb_pipe_driver.h"

namespace firmware_download {

namespace {

// The reply types this program acts on; the others are skipped by their length.
constexpr uint32_t kBurnpadReplyTypes = 1u << kReplyNextPacket | 1u << kReplySetupAcknowledged |
                                        1u << kReplyInformation | 1u << kReplyFirmwarePacketWanted |
                                        1u << kReplyFirmwareEnded;

// A steady clock, so that setting the system time can neither cause nor hide a stall. Only
// differences between two readings mean anything.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

UsbTransportOptions BurnpadUsbOptions() {
    UsbTransportOptions options;
    options.deviceIds = {kLoggerDeviceId};
    options.connectedText = kKslConnected;
    options.notConnectedText = kKslNotConnected;
    return options;
}

std::unique_ptr<CFTDIUSBIF> MakeBurnpadTransport() {
    return std::make_unique<CFTDIUSBIF>(kLoggerUsbDescription, BurnpadUsbOptions(),
                                        MakeLibUsbPipeDriver(UsbDriverLibraryName(5)), nullptr);
}

// The observer is called for as long as the receive thread runs, so it must outlive the link.
BurnpadLink::BurnpadLink(std::unique_ptr<CFTDIUSBIF> transport, BurnpadLinkObserver& observer)
    : m_Transport(std::move(transport)), m_Observer(observer),
      m_Parser(m_State, m_Ring, m_Host, LoggerParserConfig{5, kReplyFirmwareEnded, kBurnpadReplyTypes}) {}

// The thread is joined before the drivers are unloaded because its loop reads through the
// transport.
BurnpadLink::~BurnpadLink() {
    StopReceiveThread();
    m_Transport->UnloadDrivers();
}

// False means only that the driver library did not load. With the library present but no box found
// it still returns true, and OnTimer notices the box later.
bool BurnpadLink::ConnectAtStart(std::chrono::milliseconds settle) {
    std::this_thread::sleep_for(settle);
    m_Connected = false;
    m_Transport->LoadDriver(false);
    if (!m_Transport->DriverLoaded()) return false;
    ConnectDevice();
    return true;
}

// Clearing the pending flag makes the next status tick send a new request instead of counting an
// old one as unanswered.
void BurnpadLink::ConnectDevice() {
    m_Connected = m_Transport->Connect(false) == 0;
    m_StatusText.Set(m_Transport->m_StatusText);
    m_State.m_ReplyPending = false;
    m_UnansweredTicks = 0;
}

// The connection check runs for every timer id, the polling only for kStatusTimer. With no reply,
// the first tick sends a request and the next ones count: at 4 the text changes to "no reply", at
// 7 the count is put back to 6 and the request is repeated. So from then on each further silent
// tick sends again.
void BurnpadLink::OnTimer(int timerId) {
    if (m_Transport->CheckConnection(false) != 0) {
        m_Connected = false;
    } else if (!m_Connected) {
        // A box that has just come back cannot answer a request from before the break, so polling
        // starts anew.
        m_State.m_ReplyPending = false;
        m_Connected = true;
    }
    m_StatusText.Set(m_Transport->m_StatusText);
    if (timerId != kStatusTimer || !m_Connected) return;
    if (!m_State.m_ReplyPending) {
        m_State.m_ReplyPending = true;
        m_UnansweredTicks = 0;
        SendStatusRequest();
        return;
    }
    ++m_UnansweredTicks;
    m_StatusText.Set(m_UnansweredTicks >= 4 ? kKslConnectedNoReply : kKslConnected);
    if (m_UnansweredTicks > 6) {
        m_UnansweredTicks = 6;
        SendStatusRequest();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void BurnpadLink::StartReceiveThread() {
    // Assigning to a std::thread that is still joinable would terminate the program.
    if (m_ReceiveThread.joinable()) return;
    m_ReceiveRun = true;
    m_ReceiveThread = std::thread(BurnpadReceiveThreadProc, this);
}

// The loop tests the flag between reads, so the join can last as long as the read in progress.
// Never call this on the receive thread, which would join itself, or while holding
// m_DownloadMutex, which the loop needs for its stall check.
void BurnpadLink::StopReceiveThread() {
    m_ReceiveRun = false;
    if (m_ReceiveThread.joinable()) m_ReceiveThread.join();
}

void BurnpadLink::ReceiveLoop() {
    std::vector<uint8_t> buffer(kReceiveChunk);
    while (m_ReceiveRun) {
        // Set again on each pass, because MpusbRead changes it to the number of bytes received.
        size_t length = buffer.size();
        m_Transport->MpusbRead(buffer.data(), length, CFTDIUSBIF::kReaderReadMs);
        if (length > 0) ParseReceivedBytes({buffer.data(), std::min(length, buffer.size())});
        // Runs even when nothing was read, since silence is exactly what it has to detect.
        CheckDownloadStalled();
        std::this_thread::yield();
    }
}

void BurnpadLink::ParseReceivedBytes(std::span<const uint8_t> bytes) { m_Parser.Feed(bytes); }

// True only when the transport reports 1. A failed write replaces the status text with
// failureText; a write skipped for lack of a connection leaves the text alone.
bool BurnpadLink::Write(const LoggerCommandFrame& frame, int timeoutMs, const std::string& failureText,
                        bool onlyConnected) {
    if (onlyConnected && !m_Connected) return false;
    if (m_Transport->MpusbWrite(frame.data(), frame.size(), timeoutMs) == 1) return true;
    m_StatusText.Set(failureText);
    return false;
}

void BurnpadLink::SendStatusRequest() {
    Write(BuildStatusRequestFrame(), CFTDIUSBIF::kSenderWriteMs, kErrorStatusRequest, true);
}

void BurnpadLink::SendAcknowledge() {
    Write(BuildAcknowledgeFrame(), CFTDIUSBIF::kSenderWriteMs, kErrorAcknowledge, true);
}

// The result of the write is not used here. If the box never answers, CheckDownloadStalled ends
// the download.
void BurnpadLink::SendFirmwareStart() {
    Write(LoggerCommandFrame::Make(kCommandFirmwareStart), CFTDIUSBIF::kSenderWriteMs, kErrorFirmwareStart, true);
}

void BurnpadLink::SendFirmwareStop() {
    Write(LoggerCommandFrame::Make(kCommandFirmwareStop), CFTDIUSBIF::kSenderWriteMs, kErrorFirmwareStop, true);
}

// The phase goes Idle, Preparing, Sending, Stopping and back to Idle. Testing and claiming it
// under one lock keeps two callers from both starting a download.
bool BurnpadLink::BeginDownload() {
    std::lock_guard lock(m_DownloadMutex);
    if (m_DownloadPhase != DownloadPhase::Idle) return false;
    m_DownloadPhase = DownloadPhase::Preparing;
    // The receive thread starts the parser afresh at its next read.
    m_State.m_ParserResetRequested = true;
    return true;
}

void BurnpadLink::CancelDownload() {
    std::lock_guard lock(m_DownloadMutex);
    // Gives up only a claim that has not begun sending; in any other phase the call changes
    // nothing.
    if (m_DownloadPhase == DownloadPhase::Preparing) m_DownloadPhase = DownloadPhase::Idle;
}

void BurnpadLink::StartDownload(HexImage image) {
    {
        std::lock_guard lock(m_DownloadMutex);
        m_Image = std::move(image);
        // Built from the member, since the parameter has been moved from.
        m_Packer.emplace(m_Image);
        m_RowLength = 0;
        m_RowPosition = 0;
        m_Caption = kDownloadCaptionStart;
        m_DownloadPhase = DownloadPhase::Sending;
        // Restarts the stall clock under the same lock as the phase change, so the receive thread
        // cannot see Sending together with an old time.
        NoteFirmwareReply();
        m_Observer.ShowDownloadCaption(m_Caption);
    }
    // Sent after the lock is released, so a slow write does not hold up the receive thread.
    SendFirmwareStart();
}

std::string BurnpadLink::Caption() const {
    std::lock_guard lock(m_DownloadMutex);
    return m_Caption;
}

void BurnpadLink::NoteFirmwareReply() { m_LastFirmwareReplyMs = NowMs(); }

// Sends at most one packet per call. A row length of 0 means no row is loaded, so the next one is
// fetched and the caption updated; when no row comes, the download moves on to Stopping.
void BurnpadLink::SendNextFirmwarePacket() {
    std::unique_lock lock(m_DownloadMutex);
    if (m_DownloadPhase != DownloadPhase::Sending || !m_Packer) return;
    NoteFirmwareReply();
    if (m_RowLength == 0 && !m_Packer->Finished()) {
        if (std::optional<ProgramRow> row = m_Packer->ParseHexRows()) {
            m_Row = *row;
            m_RowLength = kProgramRowBytes;
            m_RowPosition = 0;
        }
        UpdateProgressCaption(m_Caption, m_Packer->ProgressBytes(), m_Image.progressSize);
        m_Observer.ShowDownloadCaption(m_Caption);
    }
    if (m_RowLength == kProgramRowBytes) {
        SendFirmwareDataPacket();
        return;
    }
    // Every row has been acknowledged: the box may end the download.
    m_DownloadPhase = DownloadPhase::Stopping;
    m_Caption = kDownloadCaption;
    m_Observer.ShowDownloadCaption(m_Caption);
    // Stopping is set before the stop command goes out. An end reply that arrived while the phase
    // was still Sending would count as a failure.
    lock.unlock();
    SendFirmwareStop();
}

// Expects m_DownloadMutex to be held and a row to be loaded. The first packet of a row may be
// kFirstPacketBytes long, later ones kPacketBytes, and none runs past the row. If, for
// illustration, a row had 100 bytes and the limits were 40 and 30, the packets would be 40, 30 and
// 30.
void BurnpadLink::SendFirmwareDataPacket() {
    size_t n = std::min(m_RowLength - m_RowPosition, kPacketBytes);
    if (m_RowPosition == 0) n = std::min(n + (kFirstPacketBytes - kPacketBytes), m_RowLength);
    const LoggerCommandFrame frame =
        LoggerCommandFrame::Make(kCommandFirmwareData, {m_Row.bytes.data() + m_RowPosition, n});
    Write(frame, kFirmwareDataWriteMs, kErrorFirmwareData, false);
    m_RowPosition += n;
    if (m_RowPosition >= m_RowLength) {
        m_RowPosition = 0;
        // Marks the row as used up, so the next call fetches another.
        m_RowLength = 0;
    }
}

// The same reply means success or failure depending on the phase; in Idle or Preparing it is
// ignored.
void BurnpadLink::OnFirmwareDownloadEnded() {
    std::lock_guard lock(m_DownloadMutex);
    switch (m_DownloadPhase.load()) {
        case DownloadPhase::Stopping:
            m_DownloadPhase = DownloadPhase::Idle;
            m_Packer.reset();
            m_Image = {};
            m_Observer.FirmwareDownloadEnded();
            break;
        case DownloadPhase::Sending:
            // Rows are still to go: the box has not got the whole firmware.
            FailDownloadLocked(kBoxEndedEarly);
            break;
        default: break;
    }
}

// Preparing is left out because the user may take any time over the file dialog. A wait exactly
// equal to the limit is still accepted. A stall is reported once, since failing the download
// returns the phase to Idle.
bool BurnpadLink::CheckDownloadStalled() {
    std::lock_guard lock(m_DownloadMutex);
    const DownloadPhase phase = m_DownloadPhase;
    if (phase != DownloadPhase::Sending && phase != DownloadPhase::Stopping) return false;
    if (NowMs() - m_LastFirmwareReplyMs.load() <= m_StallLimitMs.load()) return false;
    FailDownloadLocked(kBoxStoppedAnswering);
    return true;
}

// The caller must already hold m_DownloadMutex. Everything is reset before the observer hears of
// the failure, and the Idle phase lets BeginDownload succeed again.
void BurnpadLink::FailDownloadLocked(const std::string& message) {
    m_DownloadPhase = DownloadPhase::Idle;
    m_Packer.reset();
    m_Image = {};
    m_RowLength = 0;
    m_RowPosition = 0;
    m_Caption = kDownloadCaption;
    m_Observer.ShowDownloadCaption(m_Caption);
    m_Observer.FirmwareDownloadFailed(message);
}

int BurnpadReceiveThreadProc(BurnpadLink* link) {
    link->ReceiveLoop();
    return 0;
}

}  // namespace firmware_download
