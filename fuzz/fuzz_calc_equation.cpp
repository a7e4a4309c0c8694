// Fuzz target: the function calculator's syntax check and evaluator on an equation over small buffers.
// The first byte picks the target channel and which logged channels are offered.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/calc_equation.h"
#include "analysis/calc_evaluator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 512) return 0;
    constexpr size_t n = 16;
    static std::array<std::vector<int16_t>, 9> storage;
    for (size_t i = 1; i <= 8; ++i) {
        storage[i].assign(n, 0);
        for (size_t j = 0; j < n; ++j)
            storage[i][j] = static_cast<int16_t>((static_cast<int>(j) - 8) * 4000 + static_cast<int>(i));
    }
    CalcEvaluator calc;
    for (size_t i = 1; i <= 8; ++i) calc.buffers[i] = storage[i];
    calc.sampleCount = static_cast<int>(n);
    calc.sampleRate = 10;
    calc.samplesPerBlock = data[0] & 1 ? 0 : 2;  // a slow logger rate gives blocks of 0
    for (size_t c = 1; c <= 3; ++c) {
        calc.rangeMin[c] = -10;
        calc.rangeMax[c] = 10;
        calc.scale[c] = 65534.0 / 20;
        calc.offset[c] = 0;
        calc.smoothing[c] = (data[0] >> c) & 1;
        calc.sensorKind[c] = data[0] & 0x10 ? 13 : 0;
    }
    calc.ResetForDialog();
    calc.target = (data[0] >> 5) % 3;
    const std::array<bool, 3> offered{true, true, (data[0] & 0x80) == 0};
    calc.channelOffered = {false, offered[0], offered[1], offered[2]};
    const std::string equation(reinterpret_cast<const char*>(data + 1), size - 1);
    // The dialog applies only what the check passes; the evaluator must also survive what it does not.
    CheckEquationSyntax(equation, offered);
    calc.Apply(equation);
    for (size_t i = 4; i <= 8; ++i)
        if (calc.rangeMin[i] != calc.rangeMin[i] || calc.rangeMax[i] != calc.rangeMax[i]) __builtin_trap();
    return 0;
}
