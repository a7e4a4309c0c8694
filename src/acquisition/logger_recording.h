// The arrays of a recorded-data import, the recording ring and the thread that writes the ring to the upload file.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

inline constexpr size_t kRecordingRingCapacity = 4000000;

// Raw logger words of an upload on their way to the upload file. One writer (the reader thread moves
// writePosition) and one reader (the recording thread moves writtenPosition); each word is published by
// the release store of the write position that follows it.
struct RecordingRing {
    std::vector<uint16_t> words;             // empty until allocated
    std::atomic<size_t> writePosition{0};    // next word the reader thread writes
    std::atomic<size_t> writtenPosition{0};  // words before it are in the upload file
    std::atomic<bool> allWritten{true};      // the file has caught up with the ring
    std::atomic<bool> allocated{false};
    // A word arrived while the ring was full (the recording thread fell behind): it was dropped.
    std::atomic<bool> overrun{false};

    // Stores one word and advances the write position (reader thread); nothing when not allocated. A
    // full ring keeps the words not yet written and drops the new one, marking the overrun.
    void Put(uint16_t word);
    void ResetPositions();
};

// One sample array of a recorded-data import channel with its two positions.
struct ImportChannelArray {
    std::vector<uint16_t> samples;
    size_t writePosition = 0;
    size_t secondPosition = 0;
    bool allocated = false;
};

// The five import arrays (analog channels 1 to 3, digital channels 1 and 2) and the recording ring.
struct LoggerChannelBuffers {
    std::array<ImportChannelArray, 5> channels;
    RecordingRing ring;
    size_t m_RingCapacity = kRecordingRingCapacity;  // words the ring is allocated with
};

// The upload file and the recording thread of a remote-log upload.
class LoggerRecording {
public:
    explicit LoggerRecording(RecordingRing& ring) : m_Ring(ring) {}
    ~LoggerRecording();
    LoggerRecording(const LoggerRecording&) = delete;
    LoggerRecording& operator=(const LoggerRecording&) = delete;

    // Creates a new upload file in the folder under a name no other file has (never an existing file,
    // never a name shared with another user). The path, or nothing with the reason in error.
    std::optional<std::filesystem::path> OpenUploadFile(const std::filesystem::path& folder,
                                                        std::string* error = nullptr);
    // The path of the last upload file opened (the replay reads it again), empty before the first.
    const std::filesystem::path& UploadPath() const { return m_UploadPath; }
    bool UploadFileOpen() const { return m_UploadFile != nullptr; }
    // Flushes and closes the upload file; harmless when none is open.
    void CloseUploadFile();

    // Starts the recording thread (RecordingThreadProc); false when one runs already.
    bool Start();
    // The end-of-upload handling: sets the stop flag, waits until the thread has finished and writes
    // what arrived since its last write.
    void Stop();
    // Shut-down: stops the thread, writes what is left and closes the file.
    void StopAndCloseUploadFile();

    // Thread body: every 10 ms FlushRecordingRing until the stop flag is seen, then the finished flag.
    void RecordingThreadProc();
    // Writes the words received since the last write to the open upload file, little-endian; a wrapped
    // ring is written in two pieces, the end of the ring first. Only one thread may call it at a time:
    // the recording thread, or another once that thread has finished.
    void FlushRecordingRing();

    std::atomic<bool> m_RecordingStop{false};
    std::atomic<bool> m_RecordingFinished{true};
    // A write to the upload file failed (the disk is full, the file went away).
    std::atomic<bool> m_WriteFailed{false};

private:
    RecordingRing& m_Ring;
    std::FILE* m_UploadFile = nullptr;
    std::filesystem::path m_UploadPath;
    std::thread m_Thread;
};

// The name of a new upload file for a moment and an attempt number: "upload-20250614-235930.raw", then
// "upload-20250614-235930-2.raw" and so on.
std::string UploadFileName(const std::string& timestamp, int attempt);
