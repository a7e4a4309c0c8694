// Feeds arbitrary bytes to the KSL recorded-data reader; what it accepts must hold the readings it promises.
#include <cstddef>
#include <cstdint>

#include "state/ksl_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A small channel limit keeps a hostile rate x duration from asking for gigabytes.
    const KslLimits limits{3900, int64_t{1} << 16};
    const KslReadResult result = ReadKslBytes({data, size}, limits);
    if (!result.recording) {
        if (result.error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    const KslRecording& r = *result.recording;
    if (r.storedSamples < 0 || r.storedSamples > r.TotalSamples() || r.TotalSamples() * 2 > limits.maxChannelBytes)
        __builtin_trap();
    for (size_t c = 0; c < 4; ++c) {
        const size_t expected = r.present[c] ? static_cast<size_t>(r.storedSamples) : 0;
        if (r.readings[c].size() != expected) __builtin_trap();
        if (r.readingsInFile[c] < 0 || static_cast<size_t>(r.readingsInFile[c]) > expected) __builtin_trap();
    }
    return 0;
}
