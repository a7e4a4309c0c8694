// Hum removal of the soundcard sensor inputs: sixth-order Butterworth high-pass filters and their block state.
#include "acquisition/hum_filter.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "analysis/digital_filter.h"

HumFilterCoefficients DesignButterworthHighPass(double cutoffHz, double sampleRate) {
    using Complex = std::complex<double>;
    const int n = kHumFilterOrder;
    const double twiceRate = 2.0 * sampleRate;
    const double warped = twiceRate * std::tan(std::numbers::pi * cutoffHz / sampleRate);

    // Analogue low-pass prototype poles on the left half of the unit circle, moved to the high-pass
    // by s -> warped / s and mapped to z by the bilinear transform. Every zero lands on z = 1.
    std::array<Complex, kHumFilterOrder> poles;
    for (int k = 0; k < n; ++k) {
        const double angle = std::numbers::pi * (2.0 * k + n + 1) / (2.0 * n);
        const Complex prototype = std::polar(1.0, angle);
        const Complex analogue = warped / prototype;
        poles[static_cast<size_t>(k)] = (twiceRate + analogue) / (twiceRate - analogue);
    }

    // Denominator: the product of (1 - p z^-1); conjugate pairs leave real coefficients.
    std::array<Complex, kHumFilterCoefficientCount> denominator{};
    denominator[0] = 1.0;
    for (size_t k = 0; k < poles.size(); ++k) {
        for (size_t j = k + 1; j > 0; --j) denominator[j] -= poles[k] * denominator[j - 1];
    }

    HumFilterCoefficients result;
    for (int j = 0; j <= n; ++j) result.a[static_cast<size_t>(j)] = denominator[static_cast<size_t>(j)].real();

    // Numerator (1 - z^-1)^6 scaled to unit gain at the Nyquist frequency (z = -1), where the analogue
    // high-pass has its gain of 1 at infinite frequency.
    double denominatorAtNyquist = 0;
    for (int j = 0; j <= n; ++j) denominatorAtNyquist += (j % 2 == 0 ? 1.0 : -1.0) * result.a[static_cast<size_t>(j)];
    const double gain = denominatorAtNyquist / std::pow(2.0, n);
    double binomial = 1;
    for (int j = 0; j <= n; ++j) {
        result.b[static_cast<size_t>(j)] = (j % 2 == 0 ? 1.0 : -1.0) * binomial * gain;
        binomial = binomial * (n - j) / (j + 1);
    }
    return result;
}

double HumFilterCutoff(int level) {
    switch (level) {
        case 1: return 70.0;
        case 2: return 120.0;
        case 3: return 300.0;
        default: return 0.0;
    }
}

namespace {

struct HumFilterFamily {
    std::array<HumFilterCoefficients, 3> levels;
};

HumFilterFamily DesignFamily(double sampleRate) {
    HumFilterFamily family;
    for (int level = 1; level <= 3; ++level)
        family.levels[static_cast<size_t>(level - 1)] = DesignButterworthHighPass(HumFilterCutoff(level), sampleRate);
    return family;
}

}  // namespace

const HumFilterCoefficients* HumFilterCoefficientsFor(int level, int captureRate) {
    static const HumFilterFamily family44100 = DesignFamily(44100.0);
    static const HumFilterFamily family22050 = DesignFamily(22050.0);
    if (level < 1 || level > 3) return nullptr;
    const HumFilterFamily& family = captureRate == 44100 ? family44100 : family22050;
    return &family.levels[static_cast<size_t>(level - 1)];
}

void HumFilterState::Clear() {
    previousInput.clear();
    previousOutput.clear();
    currentInput.clear();
    currentOutput.clear();
}

void ApplyHumFilter(int level, int captureRate, HumFilterState& state, std::span<int16_t> samples) {
    const HumFilterCoefficients* coefficients = HumFilterCoefficientsFor(level, captureRate);
    const size_t length = samples.size();
    if (coefficients == nullptr || length < static_cast<size_t>(kHumFilterCoefficientCount - 1)) return;

    // A block of another length (the capture rate changed) starts from a silent history.
    if (state.currentInput.size() != length || state.currentOutput.size() != length) {
        state.currentInput.assign(length, 0.0);
        state.currentOutput.assign(length, 0.0);
    }
    state.previousInput.swap(state.currentInput);
    state.previousOutput.swap(state.currentOutput);
    state.currentInput.resize(length);
    state.currentOutput.resize(length);
    std::transform(samples.begin(), samples.end(), state.currentInput.begin(),
                   [](int16_t sample) { return static_cast<double>(sample); });

    FilterSignal(coefficients->b, coefficients->a, state.previousInput, state.previousOutput, state.currentInput,
                 state.currentOutput);
    for (size_t i = 0; i < length; ++i)
        samples[i] = static_cast<int16_t>(std::clamp(state.currentOutput[i], -32767.0, 32767.0));
}
