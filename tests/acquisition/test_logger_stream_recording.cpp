// The recording ring of an upload, its recording thread and the upload file.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <thread>

#include "acquisition/logger_link.h"
#include "acquisition/logger_recording.h"
#include "support/temp_folder.h"

namespace {

using testing_support::TempFolder;

// Pairs the bytes low byte first, so 0x34 0x12 becomes 0x1234. An odd last byte is left out of the
// result and fails the size check; a file that cannot be opened gives an empty vector.
std::vector<uint16_t> WordsOfFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<uint16_t> words;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        words.push_back(static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8));
    EXPECT_EQ(bytes.size() % 2, 0u);
    return words;
}

// Gives the ring its storage directly, all zeros and with nothing pending. The usable room is one
// word less than capacity, as the overrun test shows: four words of storage take three.
void Allocate(RecordingRing& ring, size_t capacity) {
    ring.words.assign(capacity, 0);
    ring.ResetPositions();
    ring.allocated = true;
}

// Both ends are included. The counter is wider than the words because a 16-bit one would wrap from
// 65535 to 0 and never get past a last of 65535.
std::vector<uint16_t> Sequence(uint16_t first, uint16_t last) {
    std::vector<uint16_t> words;
    for (uint32_t w = first; w <= last; ++w) words.push_back(static_cast<uint16_t>(w));
    return words;
}

TEST(LoggerRecording, AWrappedRingIsWrittenInTwoPiecesInOrderLittleEndian) {
    TempFolder folder;
    RecordingRing ring;
    Allocate(ring, 8);
    LoggerRecording recording(ring);
    const auto path = recording.OpenUploadFile(folder.Path());
    ASSERT_TRUE(path);

    // Six words take positions 0 to 5. Flushing them moves the written position to 6, which makes
    // room for the next five; eleven words at once would not fit in a ring of eight.
    for (uint16_t w = 1; w <= 6; ++w) ring.Put(static_cast<uint16_t>(0x0100 * w + w));
    recording.FlushRecordingRing();
    EXPECT_TRUE(ring.allWritten.load());
    for (uint16_t w = 7; w <= 11; ++w) ring.Put(static_cast<uint16_t>(0x0100 * w + w));  // positions 6, 7, 0, 1, 2
    EXPECT_EQ(ring.writePosition.load(), 3u);
    EXPECT_FALSE(ring.allWritten.load());
    // The pending words lie in positions 6 and 7 and then 0 to 2, so they go out as the tail first
    // and the start second. Both positions end at 11 mod 8 = 3.
    recording.FlushRecordingRing();
    EXPECT_EQ(ring.writtenPosition.load(), 3u);
    EXPECT_TRUE(ring.allWritten.load());
    recording.CloseUploadFile();

    std::vector<uint16_t> expected;
    for (uint16_t w = 1; w <= 11; ++w) expected.push_back(static_cast<uint16_t>(0x0100 * w + w));
    EXPECT_EQ(WordsOfFile(*path), expected);
    std::ifstream in(*path, std::ios::binary);
    EXPECT_EQ(in.get(), 0x01);  // the low byte first
    EXPECT_EQ(in.get(), 0x01);
}

TEST(LoggerRecording, AFullRingKeepsTheUnwrittenWordsAndMarksTheOverrun) {
    TempFolder folder;
    RecordingRing ring;
    Allocate(ring, 4);
    LoggerRecording recording(ring);
    const auto path = recording.OpenUploadFile(folder.Path());
    ASSERT_TRUE(path);
    for (uint16_t w = 1; w <= 5; ++w) ring.Put(w);  // room for three before the file catches up
    EXPECT_TRUE(ring.overrun.load());
    recording.FlushRecordingRing();
    recording.CloseUploadFile();
    // Words 4 and 5 were refused rather than written over older ones. A fourth word would have
    // moved the write position round to 0, where the written position still stood, and a full ring
    // would look like an empty one.
    EXPECT_EQ(WordsOfFile(*path), (std::vector<uint16_t>{1, 2, 3}));
    ring.ResetPositions();
    EXPECT_FALSE(ring.overrun.load());
}

TEST(LoggerRecording, NothingIsWrittenWithoutAnOpenFile) {
    RecordingRing ring;
    Allocate(ring, 8);
    LoggerRecording recording(ring);
    ring.Put(1);
    recording.FlushRecordingRing();
    // The word stays pending: a flush without a file must not move the written position, or the
    // word would count as saved.
    EXPECT_EQ(ring.writtenPosition.load(), 0u);
    EXPECT_FALSE(ring.allWritten.load());
}

TEST(LoggerRecording, TheRecordingThreadSavesEveryWordTheReaderPuts) {
    TempFolder folder;
    RecordingRing ring;
    Allocate(ring, 64);
    LoggerRecording recording(ring);
    const auto path = recording.OpenUploadFile(folder.Path());
    ASSERT_TRUE(path);
    ASSERT_TRUE(recording.Start());
    EXPECT_FALSE(recording.Start());  // one recording thread at a time

    // The reader puts words in bursts smaller than the ring and lets the file catch up between them.
    std::thread reader([&ring] {
        // 40 bursts of 50 give the values 0 to 1999. One burst fits in the 63 free words but two
        // do not, hence the wait for allWritten after each.
        for (uint16_t burst = 0; burst < 40; ++burst) {
            for (uint16_t k = 0; k < 50; ++k) ring.Put(static_cast<uint16_t>(burst * 50 + k));
            while (!ring.allWritten.load(std::memory_order_acquire))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // Joined before the main thread puts words itself, so the ring has one producer at a time.
    reader.join();
    for (uint16_t w = 2000; w < 2010; ++w) ring.Put(w);  // the last words come just before the end
    // Nothing waited for the last ten words, so Stop has to see them written before the thread
    // ends. The file is closed only afterwards, since the thread writes to it.
    recording.Stop();
    EXPECT_TRUE(recording.m_RecordingFinished.load());
    recording.CloseUploadFile();
    EXPECT_FALSE(recording.m_WriteFailed.load());
    EXPECT_EQ(WordsOfFile(*path), Sequence(0, 2009));
}

TEST(LoggerRecording, EachUploadGetsANewFileOfItsOwn) {
    TempFolder folder;
    RecordingRing ring;
    LoggerRecording recording(ring);
    const auto first = recording.OpenUploadFile(folder.Path());
    ASSERT_TRUE(first);
    recording.CloseUploadFile();
    { std::ofstream(*first, std::ios::binary) << "earlier upload"; }
    // The first file still exists, and both openings can fall within the same second, so the time
    // alone may not tell the names apart.
    const auto second = recording.OpenUploadFile(folder.Path());
    ASSERT_TRUE(second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(recording.UploadPath(), *second);
    EXPECT_EQ(second->parent_path(), folder.Path());
    recording.CloseUploadFile();

    std::ifstream in(*first);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier upload");
    struct stat info {};
    ASSERT_EQ(::stat(second->c_str(), &info), 0);
    // The mask drops the file type bits; what remains is read and write for the owner and nothing
    // for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(LoggerRecording, AFolderThatCannotHoldFilesGivesAReason) {
    TempFolder folder;
    // A plain file's path stands in for the folder, so no file can be created beneath it.
    const auto notAFolder = folder.Write("plain-file", "x");
    RecordingRing ring;
    LoggerRecording recording(ring);
    std::string error;
    EXPECT_FALSE(recording.OpenUploadFile(notAFolder, &error));
    EXPECT_FALSE(recording.UploadFileOpen());
    EXPECT_NE(error.find("plain-file"), std::string::npos) << error;
}

TEST(LoggerRecording, UploadFileNamesCountUpWithinOneSecond) {
    EXPECT_EQ(UploadFileName("20250614-235930", 1), "upload-20250614-235930.raw");
    EXPECT_EQ(UploadFileName("20250614-235930", 2), "upload-20250614-235930-2.raw");
}

TEST(LoggerRecording, TheLinkShutDownStopsTheRecordingAndKeepsWhatItReceived) {
    // Empty answers let ShutDown run through without a stream, timer or device, and without real
    // sleeps.
    class QuietLinkHost : public LoggerLinkHost {
        void EndLoggerStream() override {}
        void KillPollTimer() override {}
        void FreeLoggerBuffers() override {}
        void SendLoggerCloseCommand() override {}
        void Sleep(int) override {}
    } host;
    TempFolder folder;
    LoggerLink link;
    Allocate(link.m_ChannelBuffers.ring, 32);
    const auto path = link.m_Recording.OpenUploadFile(folder.Path());
    ASSERT_TRUE(path);
    ASSERT_TRUE(link.m_Recording.Start());
    for (uint16_t w = 0; w < 20; ++w) link.m_ChannelBuffers.ring.Put(w);
    // No Stop or CloseUploadFile comes before this: ShutDown itself must end the thread, save the
    // words still in the ring and close the file.
    link.ShutDown(host, 3, 0);
    EXPECT_FALSE(link.m_Recording.UploadFileOpen());
    EXPECT_TRUE(link.m_Recording.m_RecordingFinished.load());
    EXPECT_EQ(WordsOfFile(*path), Sequence(0, 19));
}

}  // namespace
