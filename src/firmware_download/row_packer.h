// Packs firmware records into program-memory rows of move-literal instructions for the box's loader.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "firmware_download/hex_reader.h"

namespace firmware_download {

// A row: the page and address instructions, then 16 groups of six instructions, 3 bytes each.
inline constexpr size_t kProgramRowBytes = 294;
inline constexpr int kRowGroups = 16;
inline constexpr int kGroupWords = 4;
inline constexpr uint32_t kPadWord = 0xFFFFFF;
inline constexpr uint32_t kPageInstructionBase = 0x200000;     // MOV #page, W0
inline constexpr uint32_t kAddressInstructionBase = 0x200007;  // MOV #address, W7

// MOV #literal, Wn: 0x200000 | literal << 4 | n.
uint32_t MovInstruction(uint16_t literal, int reg);

struct ProgramRow {
    std::array<uint8_t, kProgramRowBytes> bytes{};
    uint32_t progressBytes = 0;  // the firmware text read when the row was complete
};

// Takes the records of a checked image and hands out one row at a time. A row holds contiguous words
// of one page; an extended-address record, a gap in the addresses or the end record pads the open row
// with 0xFFFFFF words, and a record that outgrows a row goes on in the next one.
class FirmwareRowPacker {
public:
    explicit FirmwareRowPacker(const HexImage& image);

    // The next row, or nothing once the end record has been read and every row has gone out.
    std::optional<ProgramRow> ParseHexRows();
    bool Finished() const { return m_Finished; }
    uint32_t ProgressBytes() const { return m_ProgressBytes; }

private:
    // Packs the words of the current data record from m_WordIndex until the record or the row ends.
    void ParseHexDataRecord(const HexRecord& record);
    void PadProgramRow();
    void PackInstructionWords();
    void EmitMovInstruction(uint16_t literal, int reg);
    void EmitAddressInstructions();
    void EmitInstruction(uint32_t instruction);
    bool RowFull() const { return m_RowPosition >= kProgramRowBytes; }

    const HexImage& m_Image;
    size_t m_RecordIndex = 0;
    size_t m_WordIndex = 0;  // next word of the record at m_RecordIndex
    ProgramRow m_Row;
    size_t m_RowPosition = 0;
    std::array<uint32_t, kGroupWords> m_WordGroup{};
    int m_GroupCount = 0;
    uint32_t m_RowPage = 0;
    uint32_t m_NextAddress = 0;
    uint32_t m_PageInstruction = kPageInstructionBase;
    uint32_t m_AddressInstruction = kAddressInstructionBase;
    uint32_t m_ProgressBytes = 0;
    bool m_Finished = false;
};

// Every row of a checked image, in sending order.
std::vector<ProgramRow> PackProgramRows(const HexImage& image);

// The caption of the Download button while a download runs, and its progress digits.
inline const std::string kDownloadCaptionStart = "Download....  0%";
inline const std::string kDownloadCaption = "Download";
// Writes the percent of progressBytes in progressSize into the caption: the units digit below 10, tens
// and units up to 99, nothing from 100 on.
void UpdateProgressCaption(std::string& caption, uint32_t progressBytes, uint32_t progressSize);

}  // namespace firmware_download
