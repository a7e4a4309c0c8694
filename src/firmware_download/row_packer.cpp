// Packs firmware records into program-memory rows of move-literal instructions for the box's loader.
#include "firmware_download/row_packer.h"

namespace firmware_download {

// Turns the records of an image into fixed-size rows of instructions that load literals into
// registers. ParseHexRows walks the records and collects data words in groups of four; each full
// group becomes six instructions in the open row, behind the two that carry page and address. The
// record and word indexes last from call to call, which lets a record be split over rows. The
// packer keeps only a reference, so the image must outlive it and stay unchanged.
uint32_t MovInstruction(uint16_t literal, int reg) {
    return 0x200000u | (static_cast<uint32_t>(literal) << 4 & 0xFFFF0u) | (static_cast<uint32_t>(reg) & 0xFu);
}

FirmwareRowPacker::FirmwareRowPacker(const HexImage& image) : m_Image(image) {}

std::optional<ProgramRow> FirmwareRowPacker::ParseHexRows() {
    while (!RowFull() && !m_Finished) {
        if (m_RecordIndex >= m_Image.records.size()) {
            // A checked image always ends with its end record; anything else ends here too.
            m_Finished = true;
            if (m_RowPosition > 0) PadProgramRow();
            break;
        }
        const HexRecord& record = m_Image.records[m_RecordIndex];
        if (m_WordIndex == 0) m_ProgressBytes = record.progressBytes;
        switch (record.type) {
            case kHexData: ParseHexDataRecord(record); break;
            case kHexExtendedLinearAddress:
            case kHexExtendedSegmentAddress:
                // Data records already hold their full address, so this record only closes the
                // open row. Padding fills the row and thereby ends the loop.
                if (m_RowPosition > 0) PadProgramRow();
                ++m_RecordIndex;
                break;
            case kHexEndOfFile:
                m_Finished = true;
                if (m_RowPosition > 0) PadProgramRow();
                ++m_RecordIndex;
                break;
            default: ++m_RecordIndex; break;
        }
    }
    // An opened row is full by now, through data or padding, so position 0 means that nothing was
    // left to send.
    if (m_RowPosition == 0) return std::nullopt;
    ProgramRow row = m_Row;
    row.progressBytes = m_ProgressBytes;
    m_RowPosition = 0;
    return row;
}

void FirmwareRowPacker::ParseHexDataRecord(const HexRecord& record) {
    const size_t words = record.data.size() / 4;
    while (m_WordIndex < words) {
        if (RowFull()) return;  // the rest of the record opens the next row
        const uint32_t address = record.address + static_cast<uint32_t>(4 * m_WordIndex);
        const uint32_t page = address >> 16 & 0xFF;
        // The word is not consumed here: the next call meets it again with an empty row and writes
        // new address instructions for it. The page test matters where addresses run on without a
        // gap, as from 0xFFFC to 0x10000.
        if (m_RowPosition > 0 && (address != m_NextAddress || page != m_RowPage)) {
            PadProgramRow();
            return;
        }
        if (m_RowPosition == 0) {
            m_RowPage = page;
            // The byte address is halved for the literal: 0x0400 becomes 0x0200, and the address
            // instruction 0x202007.
            const uint32_t programAddress = address >> 1;
            m_PageInstruction = kPageInstructionBase | (page << 4 & 0xFF0);
            m_AddressInstruction = kAddressInstructionBase | (programAddress << 4 & 0xFFFF0);
            EmitAddressInstructions();
        }
        const uint8_t* b = record.data.data() + 4 * m_WordIndex;
        // The lowest byte comes first in the record: 78 56 34 00 gives 0x00345678.
        m_WordGroup[static_cast<size_t>(m_GroupCount++)] =
            static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
            static_cast<uint32_t>(b[3]) << 24;
        if (m_GroupCount == kGroupWords) {
            PackInstructionWords();
            m_GroupCount = 0;
        }
        m_NextAddress = address + 4;
        ++m_WordIndex;
    }
    // Reached only when the record has no words left. The early returns skip this, so the same
    // record resumes at m_WordIndex.
    m_WordIndex = 0;
    ++m_RecordIndex;
}

void FirmwareRowPacker::PadProgramRow() {
    if (m_GroupCount > 0) {
        while (m_GroupCount < kGroupWords) m_WordGroup[static_cast<size_t>(m_GroupCount++)] = kPadWord;
        PackInstructionWords();
        m_GroupCount = 0;
    }
    // Whole groups fill the row exactly: 6 address bytes and 16 groups of 18 bytes make 294.
    while (!RowFull()) {
        m_WordGroup.fill(kPadWord);
        PackInstructionWords();
    }
}

void FirmwareRowPacker::PackInstructionWords() {
    const auto low16 = [](uint32_t word) { return static_cast<uint16_t>(word & 0xFFFF); };
    const auto high8 = [](uint32_t word) { return static_cast<uint16_t>(word >> 16 & 0xFF); };
    const auto& w = m_WordGroup;
    // Four 24-bit words fit into six 16-bit literals, the top byte of each word being dropped.
    // With w[0] = 0x123456 and w[1] = 0xABCDEF the first three literals are 0x3456, 0xAB12 and
    // 0xCDEF.
    EmitMovInstruction(low16(w[0]), 0);
    EmitMovInstruction(static_cast<uint16_t>(high8(w[0]) | high8(w[1]) << 8), 1);
    EmitMovInstruction(low16(w[1]), 2);
    EmitMovInstruction(low16(w[2]), 3);
    EmitMovInstruction(static_cast<uint16_t>(high8(w[2]) | high8(w[3]) << 8), 4);
    EmitMovInstruction(low16(w[3]), 5);
}

void FirmwareRowPacker::EmitMovInstruction(uint16_t literal, int reg) { EmitInstruction(MovInstruction(literal, reg)); }

void FirmwareRowPacker::EmitAddressInstructions() {
    EmitInstruction(m_PageInstruction);
    EmitInstruction(m_AddressInstruction);
}

void FirmwareRowPacker::EmitInstruction(uint32_t instruction) {
    if (m_RowPosition + 3 > kProgramRowBytes) return;
    // The low byte goes out first: 0x202007 is stored as 07 20 20.
    m_Row.bytes[m_RowPosition++] = static_cast<uint8_t>(instruction);
    m_Row.bytes[m_RowPosition++] = static_cast<uint8_t>(instruction >> 8);
    m_Row.bytes[m_RowPosition++] = static_cast<uint8_t>(instruction >> 16);
}

std::vector<ProgramRow> PackProgramRows(const HexImage& image) {
    std::vector<ProgramRow> rows;
    FirmwareRowPacker packer(image);
    while (auto row = packer.ParseHexRows()) rows.push_back(*row);
    return rows;
}

void UpdateProgressCaption(std::string& caption, uint32_t progressBytes, uint32_t progressSize) {
    // Positions 13 and 14 are written below, so a short caption such as the idle "Download" is
    // left alone.
    if (progressSize == 0 || caption.size() < 15) return;
    // The product is taken in 64 bits, as 32 bits would overflow from about 43 million bytes.
    const uint64_t percent = static_cast<uint64_t>(progressBytes) * 100 / progressSize;
    if (percent < 10) {
        caption[14] = static_cast<char>('0' + percent);
    } else if (percent < 100) {
        caption[13] = static_cast<char>('0' + percent / 10);
        caption[14] = static_cast<char>('0' + percent % 10);
    }
}

}  // namespace firmware_download
