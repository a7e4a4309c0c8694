// The fixed IIR coefficient tables of the analysis: the 8th-order low-pass tables of the acceleration
// step, the first-order table of decimated motion data and the band-pass of the instantaneous frequency.
#pragma once

#include <array>
#include <span>

// One filter: b and a with a[0] = 1; the count is the filter order + 1.
struct FilterTable {
    std::span<const double> b;
    std::span<const double> a;
    int Count() const { return static_cast<int>(b.size()); }
};

// Sound input (input types 0, 4, 10, 11): 8th-order Butterworth, fc = 34/63 of Nyquist.
FilterTable SoundInputLowPass();
// Induced e.m.f. (input type 1) and 7350 samples per second: fc = 400/7350.
FilterTable EmfLowPass();
// The table of a logger rate: exactly 22050, 7350, 3675, 1575 or 735 samples per second have their own,
// any other rate the default table (fc = 312/350).
FilterTable LowPassForRate(double rate);
// First-order Butterworth (fc = 0.32) of the decimated motion data.
FilterTable FirstOrderLowPass();
// 5th-order Butterworth band-pass 4500..5500 Hz at 44100 samples per second (11 coefficients).
FilterTable InstantFrequencyBandPass();
