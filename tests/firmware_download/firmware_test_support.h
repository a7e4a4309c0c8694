// The logger box's firmware loader for tests: an independent row packing, a row decoder and the box's side of a download.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "acquisition/logger_frames.h"
#include "support/simulated_logger.h"

namespace firmware_testing {

inline constexpr size_t kRowBytes = 294;
inline constexpr size_t kRowImageBytes = 256;  // 64 words of 4 bytes in a HEX file

using Row = std::vector<uint8_t>;

// MOV #literal, Wreg as the three bytes the loader reads, least significant first.
inline void PutMov(Row& row, uint32_t literal, uint32_t reg) {
    const uint32_t word = 0x200000u | (literal & 0xFFFFu) << 4 | reg;
    row.push_back(static_cast<uint8_t>(word));
    row.push_back(static_cast<uint8_t>(word >> 8));
    row.push_back(static_cast<uint8_t>(word >> 16));
}

// The rows of a contiguous image at a row-aligned byte address, packed straight from the bytes: each
// 256-byte slice is a row, the last one filled with FF FF FF 00 words.
inline std::vector<Row> IndependentRows(const std::vector<uint8_t>& image, uint32_t byteAddress = 0) {
    std::vector<Row> rows;
    for (size_t at = 0; at < image.size(); at += kRowImageBytes) {
        const uint32_t address = byteAddress + static_cast<uint32_t>(at);
        std::array<uint32_t, 64> words;
        for (size_t w = 0; w < 64; ++w) {
            const size_t i = at + 4 * w;
            words[w] = i + 3 < image.size() ? image[i] | image[i + 1] << 8 | image[i + 2] << 16 : 0xFFFFFFu;
        }
        Row row;
        PutMov(row, address >> 16 & 0xFF, 0);
        PutMov(row, address >> 1, 7);
        for (size_t g = 0; g < 64; g += 4) {
            PutMov(row, words[g], 0);
            PutMov(row, (words[g] >> 16) | (words[g + 1] >> 16) << 8, 1);
            PutMov(row, words[g + 1], 2);
            PutMov(row, words[g + 2], 3);
            PutMov(row, (words[g + 2] >> 16) | (words[g + 3] >> 16) << 8, 4);
            PutMov(row, words[g + 3], 5);
        }
        rows.push_back(row);
    }
    return rows;
}

// What the loader makes of a row when it runs it: the page, the program address and 64 words. False
// when an instruction is not a move of a literal into the register its place calls for.
struct DecodedRow {
    uint32_t page = 0;
    uint32_t programAddress = 0;
    std::array<uint32_t, 64> words{};
};
inline bool DecodeRow(const Row& row, DecodedRow& out) {
    if (row.size() != kRowBytes) return false;
    const auto literal = [&](size_t index, uint32_t reg, uint32_t& value) {
        const uint32_t word = row[3 * index] | row[3 * index + 1] << 8 | row[3 * index + 2] << 16;
        if ((word & 0xF00000u) != 0x200000u || (word & 0xF) != reg) return false;
        value = word >> 4 & 0xFFFF;
        return true;
    };
    if (!literal(0, 0, out.page) || !literal(1, 7, out.programAddress)) return false;
    for (size_t g = 0; g < 16; ++g) {
        uint32_t l[6];
        for (uint32_t r = 0; r < 6; ++r) {
            if (!literal(2 + 6 * g + r, r, l[r])) return false;
        }
        out.words[4 * g] = l[0] | (l[1] & 0xFF) << 16;
        out.words[4 * g + 1] = l[2] | (l[1] >> 8) << 16;
        out.words[4 * g + 2] = l[3] | (l[4] & 0xFF) << 16;
        out.words[4 * g + 3] = l[5] | (l[4] >> 8) << 16;
    }
    return true;
}

// The box's side of a download: it answers the firmware commands, assembles the packets into rows,
// checks every row against the expected ones and writes it into its program memory.
class SimulatedFirmwareLoader {
public:
    SimulatedFirmwareLoader(testing_support::SimulatedLogger& box, std::vector<Row> expected)
        : m_Box(box), m_Expected(std::move(expected)) {
        box.Configure([this](testing_support::SimulatedLogger& b) {
            b.onFirmwareCommand = [this](const std::vector<uint8_t>& frame) { OnCommand(frame); };
        });
    }
    ~SimulatedFirmwareLoader() {
        m_Box.Configure([](testing_support::SimulatedLogger& b) { b.onFirmwareCommand = nullptr; });
    }
    SimulatedFirmwareLoader(const SimulatedFirmwareLoader&) = delete;
    SimulatedFirmwareLoader& operator=(const SimulatedFirmwareLoader&) = delete;

    // The box falls silent after taking this many data packets (0: never).
    void SetSilentAfterPackets(int packets) {
        std::lock_guard lock(m_Mutex);
        m_SilentAfter = packets;
    }

    struct Report {
        int starts = 0;
        int packets = 0;
        std::vector<size_t> packetSizes;
        int rowsTaken = 0;
        int rowsMatching = 0;
        std::vector<std::string> faults;
        bool stopped = false;
        bool packetAfterStop = false;
        std::map<uint32_t, uint32_t> memory;  // program address to instruction word
    };
    Report Result() const {
        std::lock_guard lock(m_Mutex);
        return m_Report;
    }

private:
    void OnCommand(const std::vector<uint8_t>& frame) {
        std::unique_lock lock(m_Mutex);
        const uint8_t command = frame[2];
        if (command == kCommandFirmwareStart) {
            ++m_Report.starts;
            m_Assembling.clear();
        } else if (command == kCommandFirmwareData) {
            if (m_Report.stopped) m_Report.packetAfterStop = true;
            ++m_Report.packets;
            m_Report.packetSizes.push_back(frame.size() - 4);
            m_Assembling.insert(m_Assembling.end(), frame.begin() + 3, frame.end() - 1);
            if (m_Assembling.size() >= kRowBytes) TakeRow();
            if (m_SilentAfter > 0 && m_Report.packets >= m_SilentAfter) {
                lock.unlock();
                m_Box.SetSilent(true);
                return;
            }
        } else if (command == kCommandFirmwareStop) {
            m_Report.stopped = true;
            if (!m_Assembling.empty()) m_Report.faults.push_back("stop with a row half sent");
            lock.unlock();
            m_Box.QueueReply(LoggerReplyFrame::Make(kReplyFirmwareEnded, std::vector<uint8_t>{0}));
            return;
        }
        lock.unlock();
        m_Box.QueueReply(LoggerReplyFrame::Make(kReplyFirmwarePacketWanted, std::vector<uint8_t>{0}));
    }

    void TakeRow() {
        const Row row(m_Assembling.begin(), m_Assembling.begin() + kRowBytes);
        m_Assembling.erase(m_Assembling.begin(), m_Assembling.begin() + kRowBytes);
        const size_t index = static_cast<size_t>(m_Report.rowsTaken++);
        if (index < m_Expected.size() && row == m_Expected[index]) {
            ++m_Report.rowsMatching;
        } else {
            m_Report.faults.push_back("row " + std::to_string(index) + " differs from the independent packing");
        }
        DecodedRow decoded;
        if (!DecodeRow(row, decoded)) {
            m_Report.faults.push_back("row " + std::to_string(index) + " is not a row of moves");
            return;
        }
        for (uint32_t w = 0; w < 64; ++w) m_Report.memory[decoded.programAddress + 2 * w] = decoded.words[w];
    }

    testing_support::SimulatedLogger& m_Box;
    std::vector<Row> m_Expected;
    mutable std::mutex m_Mutex;
    Row m_Assembling;
    int m_SilentAfter = 0;
    Report m_Report;
};

// One Intel-HEX record line with its checksum.
inline std::string HexLine(uint8_t type, uint16_t address, const std::vector<uint8_t>& data) {
    std::string line = ":";
    char pair[3];
    unsigned sum = 0;
    const auto put = [&](unsigned value) {
        std::snprintf(pair, sizeof pair, "%02X", value & 0xFF);
        line += pair;
        sum += value & 0xFF;
    };
    put(static_cast<unsigned>(data.size()));
    put(address >> 8);
    put(address);
    put(type);
    for (uint8_t b : data) put(b);
    put(0x100 - (sum & 0xFF));
    return line + "\r\n";
}

// The HEX text of an image at a byte address, in records of recordBytes, with an extended linear
// address record wherever the upper 16 bits change; the end record closes it.
inline std::string HexText(const std::vector<uint8_t>& image, uint32_t byteAddress, size_t recordBytes = 16) {
    std::string text;
    uint32_t upper = 0;
    for (size_t at = 0; at < image.size(); at += recordBytes) {
        const uint32_t address = byteAddress + static_cast<uint32_t>(at);
        if (address >> 16 != upper) {
            upper = address >> 16;
            text += HexLine(4, 0, {static_cast<uint8_t>(upper >> 8), static_cast<uint8_t>(upper)});
        }
        const size_t n = std::min(recordBytes, image.size() - at);
        text += HexLine(
            0, static_cast<uint16_t>(address),
            {image.begin() + static_cast<std::ptrdiff_t>(at), image.begin() + static_cast<std::ptrdiff_t>(at + n)});
    }
    return text + ":00000001FF\r\n";
}

// Deterministic bytes for an image.
inline std::vector<uint8_t> ImageBytes(size_t size, uint32_t pattern) {
    std::vector<uint8_t> bytes(size);
    uint32_t x = pattern * 2654435761u + 1;
    for (auto& b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<uint8_t>(x);
    }
    return bytes;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A firmware file made the way a release is made: objcopy turns the bytes into Intel-HEX and the
// scrambler tool scrambles it. Returns the firmware file's path (empty when a step failed).
inline std::filesystem::path MakeFirmwareFile(const std::filesystem::path& folder, const std::string& name,
                                              const std::vector<uint8_t>& image) {
    const auto bin = folder / (name + ".bin");
    const auto hex = folder / (name + ".hex");
    const auto firmware = folder / (name + ".fw");
    WriteFile(bin, image);
    const std::string objcopy = "objcopy -I binary -O ihex '" + bin.string() + "' '" + hex.string() + "'";
    const std::string scramble =
        std::string("'") + FIRMWARE_SCRAMBLER + "' '" + hex.string() + "' '" + firmware.string() + "'";
    if (std::system(objcopy.c_str()) != 0 || std::system(scramble.c_str()) != 0) return {};
    return firmware;
}

}  // namespace firmware_testing
