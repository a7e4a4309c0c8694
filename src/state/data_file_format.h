// Reading and writing the data/settings file: the document's serialized form.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/archive.h"
#include "state/document_data.h"

// Thrown when the document's own counts do not fit its buffers, so it cannot be written.
class DataFileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the document in the layout its format code and flags select. Also sets m_ChannelBufferBytes
// and m_LoggerBufferBytes to what a file of that code implies (the buffers stay as they are).
void WriteDocument(platform::ArchiveWriter& archive, DocumentSettings& settings, const DocumentSamples& samples);

// How many channels, from channel 1 on, the sample layout that WriteDocument picks for the document
// carries (1 to 5); the samples of any later channel are not written.
int StoredSampleChannels(const DocumentSettings& settings);

// Reads a file into the settings and samples. The settings must hold what the reader starts from: the
// document's flags, sizes and (for a file without a settings block) its format code. Sample buffers are
// allocated here. A short file throws ArchiveException(EndOfFile); counts that do not fit the document
// throw ArchiveException(BadFormat) naming the file. Returns true when the processed buffers were read.
// samplingRate (the shared sampling rate) sizes a long soundcard-box run of a file that does not carry its
// sample count; every reader below takes it.
bool ReadDocument(float samplingRate, platform::ArchiveReader& archive, DocumentSettings& settings,
                  DocumentSamples& samples);

// What a reading of a file filled: the channels it read, and whether the processed buffers came with it.
struct DocumentReadResult {
    std::array<bool, 5> channelsRead{};
    bool processedRead = false;
};
// Reads a file's settings and checks every count and size against the buffers they would fill, passing
// over the samples: no buffer is allocated or touched. Throws as ReadDocument.
DocumentReadResult CheckDocument(float samplingRate, platform::ArchiveReader& archive, DocumentSettings& settings);
// Reads a file into the document itself, its sample buffers refilled where they have the size the file
// gives them. Throws as ReadDocument, after which the document holds part of the file.
DocumentReadResult ReadDocumentInPlace(float samplingRate, platform::ArchiveReader& archive, DocumentData& document);

// A file read in full and not yet in the document.
struct LoadedDocument {
    DocumentSettings settings;
    DocumentSamples samples;
    bool processedRead = false;  // the processed buffers came from the file
};
// Reads a file starting from the settings a document holds; no document changes. Throws as ReadDocument.
LoadedDocument ReadLoadedDocument(float samplingRate, platform::ArchiveReader& archive, const DocumentSettings& start);
// Puts a read file into the document: its settings, the channels it filled, the processed buffers when it
// carried them, and a zero-filled buffer for each other channel shorter than the display. False (and the
// document unchanged) when such a buffer cannot be had.
bool CommitLoadedDocument(DocumentData& document, LoadedDocument&& loaded);

// Reads bytes into the document through a fresh copy of its settings; the document changes only when the
// whole file was read. Throws ArchiveException (the message names the file) and leaves it untouched.
void LoadDocumentBytes(float samplingRate, DocumentData& document, std::string_view bytes, const std::string& name);

// A file opened for reading through ArchiveReader, which reads it in place; closed with it.
class ReadableFile {
public:
    explicit ReadableFile(const std::filesystem::path& path);
    ~ReadableFile();
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;
    // The path named a regular file and it opened.
    bool IsRegular() const { return m_regular; }
    // A reader from the file's start; name is used in its messages. Only for a regular file.
    platform::ArchiveReader Reader(std::string name) const;

private:
    int m_fd = -1;
    bool m_regular = false;
    uint64_t m_size = 0;
};

// Loads a file; false with a message for the user when it cannot be read (the document is untouched).
bool LoadDocumentFile(float samplingRate, DocumentData& document, const std::filesystem::path& path,
                      std::string* message);

// Writes the document to a temporary file beside path and renames it over path when complete; false
// with a message when it cannot (the previous file is untouched).
bool SaveDocumentFile(DocumentData& document, const std::filesystem::path& path, std::string* message);
