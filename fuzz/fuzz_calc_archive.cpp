// Fuzz target: the calculator archive zt_calc.dat read into a document's processed channels.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/archive.h"
#include "shell/app/calc_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built once and kept for the whole process, so whatever one input applies to the channels is
    // still there for the next.
    static DocumentSamples document = [] {
        DocumentSamples d;
        for (auto& buffer : d.m_ProcessedData) buffer.assign(4410, 0);
        return d;
    }();
    platform::ArchiveReader ar(std::string_view(reinterpret_cast<const char*>(data), size), "zt_calc.dat");
    try {
        // An ArchiveException here skips ApplyCalcArchive, and the run still ends normally.
        const CalcArchive content = SerializeCalcSettings(ar, document);
        CalculatorState calculator;
        ApplyCalcArchive(content, document, calculator);
    } catch (const platform::ArchiveException&) {}
    return 0;
}
