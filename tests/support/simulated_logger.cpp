// A simulated logger box that speaks the logger protocol, over a pseudo-terminal or behind the USB and HID drivers.
#include "support/simulated_logger.h"

#include "acquisition/logger_transport.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace testing_support {

// Replies of every kind pass through here on their way to TakeForHost. The caller must already
// hold m_Mutex. While the box is silent or unplugged the bytes are dropped, not delayed, so they
// do not turn up once it answers again.
void SimulatedLogger::QueueLocked(std::vector<uint8_t> bytes) {
    if (m_Silent || !m_Plugged) return;
    // Works once, on the next non-empty reply that is really queued; one dropped above leaves the
    // request standing. Only the last byte changes, so the length still matches.
    if (m_CorruptTrailer && !bytes.empty()) {
        bytes.back() = 0x54;
        m_CorruptTrailer = false;
    }
    m_Output.insert(m_Output.end(), bytes.begin(), bytes.end());
    // Readers in TakeForHost and tests in WaitForCommand share this condition variable, so waking
    // a single waiter could pick the wrong one.
    m_Changed.notify_all();
}

void SimulatedLogger::QueueReply(const LoggerReplyFrame& reply) {
    std::lock_guard lock(m_Mutex);
    QueueLocked(reply.bytes);
}

// Adds no framing, so a test can send broken or partial frames. Silence and trailer corruption
// still apply.
void SimulatedLogger::QueueRaw(std::span<const uint8_t> bytes) {
    std::lock_guard lock(m_Mutex);
    QueueLocked({bytes.begin(), bytes.end()});
}

// Takes no lock itself: QueueInformationReply and HandleFrame call it with m_Mutex held, and
// locking that mutex twice would deadlock. Bytes not assigned below stay 0.
std::vector<uint8_t> SimulatedLogger::InformationPayload() const {
    std::vector<uint8_t> payload(19, 0);
    for (size_t c = 0; c < 4; ++c) {
        payload[2 * c] = channels[c].group;
        payload[2 * c + 1] = channels[c].index;
    }
    payload[10] = recordedRateCode;
    // Most significant byte first: 1000 samples (0x3E8) become 0, 0, 3, 0xE8.
    payload[11] = static_cast<uint8_t>(samplesPerFrame >> 24);
    payload[12] = static_cast<uint8_t>(samplesPerFrame >> 16);
    payload[13] = static_cast<uint8_t>(samplesPerFrame >> 8);
    payload[14] = static_cast<uint8_t>(samplesPerFrame);
    payload[17] = sensorSet;
    payload[18] = loggerType;
    return payload;
}

void SimulatedLogger::QueueInformationReply() {
    std::lock_guard lock(m_Mutex);
    QueueLocked(LoggerReplyFrame::Make(kReplyInformation, InformationPayload()).bytes);
}

// No command handled in HandleFrame leads to a clock reply, so a test has to queue it here.
void SimulatedLogger::QueueClockReply() {
    std::lock_guard lock(m_Mutex);
    QueueLocked(LoggerReplyFrame::Make(kReplyClock, clock).bytes);
}

// Also true for bytes held back by silence, which TakeForHost does not hand out.
bool SimulatedLogger::HasOutput() const {
    std::lock_guard lock(m_Mutex);
    return !m_Output.empty();
}

// Cuts the incoming bytes into frames, then answers them. An unfinished frame stays in
// m_Assembling between calls, so a command may arrive in any number of pieces.
void SimulatedLogger::ReceiveFromHost(std::span<const uint8_t> bytes) {
    std::vector<std::vector<uint8_t>> complete;
    {
        std::lock_guard lock(m_Mutex);
        if (!m_Plugged) return;
        for (uint8_t byte : bytes) {
            // Filler (0xFF after a frame in a HID report) is skipped until a frame starts.
            if (m_Assembling.empty() && byte != kFrameStart) continue;
            m_Assembling.push_back(byte);
            // The second byte counts what lies between itself and the end mark; start, length and
            // end add 3. A length of 1 thus completes at 4 bytes. A complete frame has at least 3
            // bytes, which makes reading index 2 as the command code valid elsewhere.
            if (m_Assembling.size() >= 2 && m_Assembling.size() == static_cast<size_t>(m_Assembling[1]) + 3) {
                // A frame with the wrong end byte is dropped without a reply, and assembly waits
                // for the next start byte.
                if (m_Assembling.back() == kFrameEnd) complete.push_back(m_Assembling);
                m_Assembling.clear();
            }
        }
        // Frames are recorded before they are handled, so WaitForCommand can return before the
        // reply to that command is queued.
        for (const auto& frame : complete) m_Received.push_back(frame);
        m_Changed.notify_all();
    }
    // Runs after the lock is released, because HandleFrame takes the same mutex.
    for (const auto& frame : complete) HandleFrame(frame);
}

void SimulatedLogger::HandleFrame(const std::vector<uint8_t>& frame) {
    const uint8_t code = frame[2];
    // A unique_lock, since the firmware branch has to release it early.
    std::unique_lock lock(m_Mutex);
    switch (code) {
        case kCommandStatusRequest:
            QueueLocked(LoggerReplyFrame::Make(kReplyInformation, InformationPayload()).bytes);
            break;
        case kCommandSetup: {
            const uint8_t payload[1] = {0};
            QueueLocked(LoggerReplyFrame::Make(kReplySetupAcknowledged, payload).bytes);
            break;
        }
        case kCommandStart:
            m_Streaming = true;
            // All frames of a start are queued at once, with no pacing. An empty streamPayload
            // sends nothing, though the box still counts as streaming.
            for (int i = 0; i < framesPerStart && !streamPayload.empty(); ++i) {
                // Checked before frame i goes out: with 3 frames and a value of 1 the order is
                // stream, information, stream, stream. The value must be below framesPerStart for
                // the loop to reach it.
                if (i == infoReplyAfterFrames)
                    QueueLocked(LoggerReplyFrame::Make(kReplyInformation, InformationPayload()).bytes);
                QueueLocked(LoggerReplyFrame::Stream(streamPayload).bytes);
            }
            break;
        // Only the flag changes; stream frames already queued can still be read after a stop.
        case kCommandStop: m_Streaming = false; break;
        case kCommandUploadSetup:
            // Ready, then what the recording holds: its channels, rate and samples per frame.
            QueueLocked(LoggerReplyFrame::Make(kReplyUploadReady).bytes);
            QueueLocked(LoggerReplyFrame::Make(kReplyInformation, InformationPayload()).bytes);
            break;
        case kCommandUploadData:
            // One stream frame: its length follows from the samples per frame and channels announced.
            if (!uploadPayload.empty()) QueueLocked(LoggerReplyFrame::Stream(uploadPayload).bytes);
            QueueLocked(LoggerReplyFrame::Make(kReplyUploadEnd).bytes);
            break;
        case kCommandLoadList:
        case kCommandLoadListPacket: QueueLocked(LoggerReplyFrame::Make(kReplyNextPacket).bytes); break;
        case kCommandFirmwareStart:
        case kCommandFirmwareData:
        case kCommandFirmwareStop:
            if (onFirmwareCommand) {
                // The handler may answer through QueueReply, which locks m_Mutex, so the lock is
                // released first. The copy keeps the function alive if Configure replaces
                // onFirmwareCommand during the call.
                auto handler = onFirmwareCommand;
                lock.unlock();
                handler(frame);
            }
            break;
        default: break;
    }
}

size_t SimulatedLogger::TakeForHost(uint8_t* buffer, size_t capacity, int timeoutMs) {
    std::unique_lock lock(m_Mutex);
    // Unplugging also ends the wait, so a blocked reader returns at once instead of sitting out
    // its timeout. A silent box makes it wait the full time, and a timeout of 0 just polls.
    m_Changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                       [&] { return (!m_Output.empty() && !m_Silent) || !m_Plugged; });
    if (!m_Plugged || m_Silent) return 0;
    size_t n = std::min(capacity, m_Output.size());
    // With a split size of 5, 12 queued bytes leave as 5, 5 and 2 over three reads.
    if (m_SplitSize > 0) n = std::min(n, m_SplitSize);
    std::copy_n(m_Output.begin(), n, buffer);
    m_Output.erase(m_Output.begin(), m_Output.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

std::vector<std::vector<uint8_t>> SimulatedLogger::ReceivedFrames() const {
    std::lock_guard lock(m_Mutex);
    return m_Received;
}

// Looks at everything received since the box was created, so a command that came before the call
// satisfies it at once. Returns false on timeout.
bool SimulatedLogger::WaitForCommand(uint8_t code, int timeoutMs) const {
    std::unique_lock lock(m_Mutex);
    return m_Changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return std::any_of(m_Received.begin(), m_Received.end(), [&](const auto& f) { return f[2] == code; });
    });
}

int SimulatedLogger::CountOf(uint8_t code) const {
    std::lock_guard lock(m_Mutex);
    return static_cast<int>(
        std::count_if(m_Received.begin(), m_Received.end(), [&](const auto& f) { return f[2] == code; }));
}

bool SimulatedLogger::Streaming() const {
    std::lock_guard lock(m_Mutex);
    return m_Streaming;
}

void SimulatedLogger::SetSplitSize(size_t bytesPerRead) {
    std::lock_guard lock(m_Mutex);
    m_SplitSize = bytesPerRead;
}

void SimulatedLogger::CorruptNextTrailer() {
    std::lock_guard lock(m_Mutex);
    m_CorruptTrailer = true;
}

// Output queued before the silence stays and is delivered afterwards; replies made during it are
// lost. The notification wakes a reader when the silence ends.
void SimulatedLogger::SetSilent(bool silent) {
    std::lock_guard lock(m_Mutex);
    m_Silent = silent;
    m_Changed.notify_all();
}

// Unread output and a half-received frame are lost, as with a pulled cable, while the list of
// received frames is kept for the test to inspect.
void SimulatedLogger::Unplug() {
    std::lock_guard lock(m_Mutex);
    m_Plugged = false;
    m_Output.clear();
    m_Assembling.clear();
    m_Streaming = false;
    m_Changed.notify_all();
}

void SimulatedLogger::Replug() {
    std::lock_guard lock(m_Mutex);
    m_Plugged = true;
    m_Changed.notify_all();
}

// --- behind the bulk-pipe driver ---

bool SimulatedUsbPipeDriver::Load() {
    m_Loaded = !loadFails;
    return m_Loaded;
}

// At most one device is found, and the id must match exactly, including case.
int SimulatedUsbPipeDriver::GetDeviceCount(const std::string& deviceId) {
    return m_Loaded && m_Box.Plugged() && deviceId == m_DeviceId ? 1 : 0;
}

int SimulatedUsbPipeDriver::Open(int, const std::string& deviceId, const std::string&, int direction) {
    // Noted before any check, so refused attempts appear in openedIds too.
    openedIds.push_back(deviceId);
    if (denyPermission) {
        m_LastError = UsbError::Permission;
        return -1;
    }
    if (!m_Box.Plugged() || deviceId != m_DeviceId) {
        m_LastError = UsbError::NoDevice;
        return -1;
    }
    m_LastError = UsbError::None;
    // The direction doubles as the pipe handle; Write, Read and Close ignore the handle they are
    // given.
    return direction;
}

bool SimulatedUsbPipeDriver::Write(int, const uint8_t* bytes, size_t length, size_t& sent, int) {
    sent = 0;
    if (!m_Box.Plugged()) {
        m_LastError = UsbError::NoDevice;
        return false;
    }
    // A short write still succeeds but reports and delivers one byte less: a 4-byte frame arrives
    // as 3 and stays incomplete. The length check keeps an empty write from wrapping below zero.
    sent = shortWrites && length > 0 ? length - 1 : length;
    m_Box.ReceiveFromHost({bytes, sent});
    return true;
}

bool SimulatedUsbPipeDriver::Read(int, uint8_t* buffer, size_t length, size_t& received, int timeoutMs) {
    received = 0;
    if (!m_Box.Plugged()) {
        m_LastError = UsbError::NoDevice;
        return false;
    }
    // A bulk pipe delivers at most one 64-byte packet run per transfer; the box answers in such runs.
    received = m_Box.TakeForHost(buffer, length, timeoutMs);
    // The box may be unplugged during the wait. Without this second check the caller would take
    // the 0 bytes for a plain timeout.
    if (!m_Box.Plugged()) {
        m_LastError = UsbError::NoDevice;
        return false;
    }
    return true;
}

void SimulatedUsbPipeDriver::Close(int) {}

// --- behind the FTDI driver ---

int SimulatedFtdiDriver::OpenEx(const std::string& name, int flags) {
    // Logged before the match, so a test sees the order of failed attempts as well.
    opens.push_back((flags == kFtOpenByDescription ? "description " : "serial ") + name);
    const bool matches = flags == kFtOpenByDescription ? name == kLoggerUsbDescription : name == m_Serial;
    if (!m_Box.Plugged() || !matches) return kFtDeviceNotFound;
    m_Open = true;
    return kFtOk;
}

int SimulatedFtdiDriver::Close() {
    // Test and reset are one atomic step, so of two concurrent closes only one reports success.
    const bool wasOpen = m_Open.exchange(false);
    return wasOpen ? kFtOk : kFtInvalidHandle;
}

// This call moves bytes from the box into m_Pending, waiting up to 50 ms for some; Read only hands
// out what is already there. A caller therefore has to ask for the queue status before reading.
int SimulatedFtdiDriver::GetQueueStatus(size_t& waiting) {
    std::lock_guard lock(m_Mutex);
    waiting = 0;
    if (!m_Open || !m_Box.Plugged()) return kFtIoError;
    uint8_t buffer[4096];
    const size_t got = m_Box.TakeForHost(buffer, sizeof buffer, 50);
    m_Pending.insert(m_Pending.end(), buffer, buffer + got);
    waiting = m_Pending.size();
    return kFtOk;
}

int SimulatedFtdiDriver::Read(uint8_t* buffer, size_t length, size_t& returned) {
    std::lock_guard lock(m_Mutex);
    returned = std::min(length, m_Pending.size());
    std::copy_n(m_Pending.begin(), returned, buffer);
    m_Pending.erase(m_Pending.begin(), m_Pending.begin() + static_cast<std::ptrdiff_t>(returned));
    return m_Open ? kFtOk : kFtInvalidHandle;
}

// Does not take m_Mutex, so a write is not held up while GetQueueStatus waits for data.
int SimulatedFtdiDriver::Write(const uint8_t* bytes, size_t length, size_t& written) {
    written = 0;
    if (!m_Open || !m_Box.Plugged()) return kFtIoError;
    m_Box.ReceiveFromHost({bytes, length});
    written = length;
    return kFtOk;
}

// --- behind the HID driver ---

std::vector<std::string> SimulatedHidDriver::Enumerate(uint16_t vendor, uint16_t product) {
    if (!present || !m_Box.Plugged() || vendor != CHidLink::kVendor || product != CHidLink::kProduct) return {};
    return {"/dev/hidraw-simulated"};
}

int SimulatedHidDriver::Open(const std::string&) {
    if (denyPermission) return -1;
    // Each open gets a new number (1, 2, 3), which turns an older handle stale: Write and Read
    // refuse it with -1.
    ++m_Opens;
    m_OpenHandle = m_Opens.load();
    return m_OpenHandle;
}

int SimulatedHidDriver::Write(int handle, const uint8_t* report, size_t length) {
    if (handle != m_OpenHandle || !m_Box.Plugged() || length != kHidReportSize) return -1;
    {
        // Held only for the copy and released before ReceiveFromHost, which may run a test's
        // firmware handler.
        std::lock_guard lock(m_Mutex);
        HidReport copy;
        std::copy_n(report, kHidReportSize, copy.begin());
        m_Reports.push_back(copy);
    }
    // Skips the leading report byte. Padding after the frame is passed on, as ReceiveFromHost
    // ignores bytes outside a frame.
    m_Box.ReceiveFromHost({report + 1, kHidReportData});
    return static_cast<int>(length);
}

// Returns 0 when nothing came in time and -1 when the handle is stale or the box is gone,
// including when it goes during the wait. Incoming data has no leading report byte.
int SimulatedHidDriver::Read(int handle, uint8_t* buffer, size_t length, int timeoutMs) {
    if (handle != m_OpenHandle || !m_Box.Plugged()) return -1;
    const size_t got = m_Box.TakeForHost(buffer, std::min(length, kHidReportData), timeoutMs);
    if (!m_Box.Plugged()) return -1;
    return static_cast<int>(got);
}

void SimulatedHidDriver::Close(int handle) {
    // Closing a stale handle leaves the current one open.
    if (handle == m_OpenHandle) m_OpenHandle = -1;
}

std::vector<HidReport> SimulatedHidDriver::Reports() const {
    std::lock_guard lock(m_Mutex);
    return m_Reports;
}

// --- on a pseudo-terminal ---

SimulatedSerialBox::SimulatedSerialBox(SimulatedLogger& box, std::filesystem::path linkPath)
    : m_Box(box), m_LinkPath(std::move(linkPath)) {
    Plug();
}

SimulatedSerialBox::~SimulatedSerialBox() { Unplug(); }

// The order matters: the terminal is unlocked before its other end is opened, and the link appears
// only once raw mode is set, so a program that finds the link gets a prepared port.
void SimulatedSerialBox::Plug() {
    m_Master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_Master < 0 || ::grantpt(m_Master) != 0 || ::unlockpt(m_Master) != 0) {
        throw std::runtime_error("no pseudo-terminal");
    }
    ::fcntl(m_Master, F_SETFL, ::fcntl(m_Master, F_GETFL) | O_NONBLOCK);
    const std::string slaveName = ::ptsname(m_Master);
    // Held open so the terminal lives while the program's end is closed; raw at once, or the line
    // discipline would translate the box's bytes before the program sets the port up.
    m_HeldSlave = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    ::tcgetattr(m_HeldSlave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(m_HeldSlave, TCSANOW, &raw);
    std::error_code error;
    // The old link may not exist, so an error here is ignored. It has to go first because
    // create_symlink throws when the name is taken.
    std::filesystem::remove(m_LinkPath, error);
    std::filesystem::create_symlink(slaveName, m_LinkPath);
    // Comes before the thread starts, since an unplugged box discards what it receives.
    m_Box.Replug();
    // Set before the thread exists, or Pump could see false and end at once.
    m_Running = true;
    m_Thread = std::thread([this] { Pump(); });
}

// One thread carries both directions between terminal and box until m_Running is cleared.
void SimulatedSerialBox::Pump() {
    std::vector<uint8_t> pending;
    uint8_t buffer[4096];
    while (m_Running) {
        // Asks for writability only with bytes to send; an idle terminal is nearly always writable
        // and would turn the loop into a busy spin. The 5 ms limit also bounds how late a new
        // reply or a stop is noticed.
        pollfd wait{m_Master, static_cast<short>(POLLIN | (pending.empty() ? 0 : POLLOUT)), 0};
        if (::poll(&wait, 1, 5) > 0 && (wait.revents & POLLIN)) {
            const ssize_t got = ::read(m_Master, buffer, sizeof buffer);
            if (got > 0) m_Box.ReceiveFromHost({buffer, static_cast<size_t>(got)});
        }
        // New output is taken only after the last batch is fully written, which keeps the byte
        // order. The timeout of 0 keeps the loop free to read from the host.
        if (pending.empty()) {
            const size_t n = m_Box.TakeForHost(buffer, sizeof buffer, 0);
            pending.assign(buffer, buffer + n);
        }
        if (!pending.empty()) {
            const ssize_t wrote = ::write(m_Master, pending.data(), pending.size());
            // The terminal is non-blocking and may accept only part: of 100 bytes with 60 written,
            // 40 stay for the next round.
            if (wrote > 0) pending.erase(pending.begin(), pending.begin() + wrote);
        }
    }
}

void SimulatedSerialBox::Unplug() {
    m_Running = false;
    // The thread must end before the descriptors close, or Pump could use a closed or reused
    // number. The joinable test and the -1 values below make a repeated call harmless, as when the
    // destructor follows an explicit Unplug.
    if (m_Thread.joinable()) m_Thread.join();
    m_Box.Unplug();
    if (m_Master >= 0) ::close(m_Master);
    if (m_HeldSlave >= 0) ::close(m_HeldSlave);
    m_Master = -1;
    m_HeldSlave = -1;
    std::error_code error;
    std::filesystem::remove(m_LinkPath, error);
}

void SimulatedSerialBox::Replug() {
    Unplug();
    Plug();
}

// Channel 2 with value 0x3A5 gives 0x23, 0xA5. Only the low 12 bits of the value are kept, so 4096
// is encoded as 0.
std::vector<uint8_t> AnalogSamples(std::span<const std::pair<int, int>> channelAndValue) {
    std::vector<uint8_t> bytes;
    for (const auto& [channel, value] : channelAndValue) {
        bytes.push_back(static_cast<uint8_t>(channel * 16 + ((value >> 8) & 0x0F)));
        bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    }
    return bytes;
}

// Value 0x3A5 with logic 1 and 3 set gives 0x80 + 0x20 + 0x03 = 0xA3, then 0xA5. Bit 4 stays 0.
std::vector<uint8_t> MixedSamples(std::span<const MixedSample> samples) {
    std::vector<uint8_t> bytes;
    for (const MixedSample& sample : samples) {
        bytes.push_back(static_cast<uint8_t>(sample.logic3 << 7 | sample.logic2 << 6 | sample.logic1 << 5 |
                                             ((sample.value >> 8) & 0x0F)));
        bytes.push_back(static_cast<uint8_t>(sample.value & 0xFF));
    }
    return bytes;
}

// The result has exactly the given length: 3 bytes are followed by 509 zeros at the default 512,
// and input beyond the length is cut off.
std::vector<uint8_t> LogicBytes(std::span<const uint8_t> bytes, size_t length) {
    std::vector<uint8_t> out(length, 0);
    std::copy_n(bytes.begin(), std::min(bytes.size(), length), out.begin());
    return out;
}

}  // namespace testing_support
