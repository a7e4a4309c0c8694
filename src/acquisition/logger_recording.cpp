// The arrays of a recorded-data import, the recording ring and the thread that writes the ring to the upload file.
#include "acquisition/logger_recording.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Carries received words through a ring in memory to an upload file. Put appends at writePosition;
// the recording thread wakes every 10 ms, and FlushRecordingRing writes what lies between
// writtenPosition and writePosition, then moves writtenPosition up. The file must be open and the
// ring allocated for a flush to do anything, so both belong before Start. Stop joins the thread
// before flushing once more, which keeps two flushes from overlapping.
constexpr int kFlushIntervalMs = 10;
constexpr int kUploadNameAttempts = 1000;

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Words in memory order as 2-byte little-endian items, whatever the host's byte order.
bool WriteWords(std::FILE* file, const uint16_t* words, size_t count) {
    uint8_t bytes[2 * 1024];
    while (count > 0) {
        // The buffer holds 1024 words, so 2500 words go out as 1024, 1024 and 452.
        const size_t n = std::min<size_t>(count, sizeof bytes / 2);
        for (size_t i = 0; i < n; ++i) {
            bytes[2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
            bytes[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
        }
        if (std::fwrite(bytes, 2, n, file) != n) return false;
        words += n;
        count -= n;
    }
    return true;
}

}  // namespace

void RecordingRing::Put(uint16_t word) {
    if (!allocated.load(std::memory_order_acquire) || words.empty()) return;
    const size_t position = writePosition.load(std::memory_order_relaxed);
    const size_t next = (position + 1) % words.size();
    // One slot always stays free, because equal positions mean an empty ring. With 8 slots,
    // position 7 and writtenPosition 0, next is 0: the ring is full at 7 words, and the new word
    // is dropped and noted as an overrun.
    if (next == writtenPosition.load(std::memory_order_acquire)) {
        overrun.store(true, std::memory_order_release);
        return;
    }
    words[position] = word;
    // Published after the word is stored, so a flush that sees the new position also sees the
    // word.
    writePosition.store(next, std::memory_order_release);
    allWritten.store(false, std::memory_order_release);
}

// These are four separate stores, so neither Put nor a flush may run at the same time.
void RecordingRing::ResetPositions() {
    writePosition.store(0, std::memory_order_release);
    writtenPosition.store(0, std::memory_order_release);
    allWritten.store(true, std::memory_order_release);
    overrun.store(false, std::memory_order_release);
}

std::string UploadFileName(const std::string& timestamp, int attempt) {
    std::string name = "upload-" + timestamp;
    // The first attempt has no suffix; the second ends in "-2.raw".
    if (attempt > 1) name += "-" + std::to_string(attempt);
    return name + ".raw";
}

LoggerRecording::~LoggerRecording() { StopAndCloseUploadFile(); }

std::optional<std::filesystem::path> LoggerRecording::OpenUploadFile(const std::filesystem::path& folder,
                                                                     std::string* error) {
    CloseUploadFile();
    const std::string timestamp = Timestamp();
    int lastError = 0;
    for (int attempt = 1; attempt <= kUploadNameAttempts; ++attempt) {
        const std::filesystem::path path = folder / UploadFileName(timestamp, attempt);
        // O_EXCL: a new file or nothing; an existing file or a link planted under the name is never opened.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            lastError = errno;
            // The timestamp counts whole seconds, so two files opened within one second collide
            // and the next suffix is tried. Any other error would recur and ends the search.
            if (lastError == EEXIST) continue;
            break;
        }
        std::FILE* file = ::fdopen(fd, "w+b");
        if (!file) {
            lastError = errno;
            ::close(fd);
            // The file was just created by this call, so removing it leaves no empty upload
            // behind.
            std::filesystem::remove(path);
            break;
        }
        m_UploadFile = file;
        m_UploadPath = path;
        m_WriteFailed = false;
        return path;
    }
    if (error)
        *error =
            (folder / UploadFileName(timestamp, 1)).string() + ": " + std::strerror(lastError ? lastError : EEXIST);
    return std::nullopt;
}

void LoggerRecording::CloseUploadFile() {
    if (!m_UploadFile) return;
    // fclose writes out what stdio still buffers, so a full disk may show only here.
    if (std::fclose(m_UploadFile) != 0) m_WriteFailed = true;
    m_UploadFile = nullptr;
}

bool LoggerRecording::Start() {
    if (m_Thread.joinable()) {
        // A finished thread is still joinable and must be joined first, since assigning over a
        // joinable std::thread ends the program.
        if (!m_RecordingFinished.load(std::memory_order_acquire)) return false;
        m_Thread.join();
    }
    m_RecordingStop.store(false, std::memory_order_release);
    // Cleared before the thread exists, so a second Start right after this one sees it as running.
    m_RecordingFinished.store(false, std::memory_order_release);
    m_Thread = std::thread([this] { RecordingThreadProc(); });
    return true;
}

void LoggerRecording::Stop() {
    m_RecordingStop.store(true, std::memory_order_release);
    if (m_Thread.joinable()) m_Thread.join();
    // Picks up words that arrived after the thread's last flush.
    FlushRecordingRing();
}

void LoggerRecording::StopAndCloseUploadFile() {
    Stop();
    CloseUploadFile();
}

void LoggerRecording::RecordingThreadProc() {
    m_RecordingFinished.store(false, std::memory_order_release);
    while (!m_RecordingStop.load(std::memory_order_acquire)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kFlushIntervalMs));
        FlushRecordingRing();
    }
    m_RecordingFinished.store(true, std::memory_order_release);
}

void LoggerRecording::FlushRecordingRing() {
    if (!m_UploadFile || !m_Ring.allocated.load(std::memory_order_acquire) || m_Ring.words.empty()) return;
    const size_t size = m_Ring.words.size();
    const size_t write = m_Ring.writePosition.load(std::memory_order_acquire) % size;
    const size_t written = m_Ring.writtenPosition.load(std::memory_order_relaxed) % size;
    bool ok = true;
    if (write < written) {
        // The unwritten stretch wraps: with size 10, written 8 and write 3, slots 8 and 9 go out
        // first, then 0 to 2, which keeps the order of arrival.
        ok = WriteWords(m_UploadFile, m_Ring.words.data() + written, size - written) &&
             WriteWords(m_UploadFile, m_Ring.words.data(), write);
    } else {
        ok = WriteWords(m_UploadFile, m_Ring.words.data() + written, write - written);
    }
    if (!ok) m_WriteFailed = true;
    // The position moves on even after a failed write, so the ring keeps draining and
    // m_WriteFailed alone records the loss.
    m_Ring.writtenPosition.store(write, std::memory_order_release);
    if (m_Ring.writePosition.load(std::memory_order_acquire) % size == write) {
        m_Ring.allWritten.store(true, std::memory_order_release);
    }
}
