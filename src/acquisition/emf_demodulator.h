// The induced E.M.F. sensor's demodulator: the tone's frequency measured sample by sample becomes channel 1.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "state/view_hosts.h"

struct DocumentData;
struct ProgramState;
struct ZeroOffsets;

// Band-pass in front of the frequency measurement: 0.1358605566 x (1 - z^-2)^5 over its denominator.
inline constexpr double kEmfBandPassGain = 0.1358605566;
inline constexpr std::array<double, 11> kEmfBandPassB = {kEmfBandPassGain,      0.0, -5 * kEmfBandPassGain,  0.0,
                                                         10 * kEmfBandPassGain, 0.0, -10 * kEmfBandPassGain, 0.0,
                                                         5 * kEmfBandPassGain,  0.0, -kEmfBandPassGain};
inline constexpr std::array<double, 11> kEmfBandPassA = {1,
                                                         -0.9842410122,
                                                         -0.9035341255,
                                                         0.6535100193,
                                                         1.110339697,
                                                         -0.5314440311,
                                                         -0.4903994392,
                                                         0.1311406706,
                                                         0.1545785221,
                                                         -0.01918840399,
                                                         -0.01822494501};
// The smoothing low-pass of the demodulated signal as its table gives it (see EmfLowPassB).
inline constexpr std::array<double, 9> kEmfLowPassTableB = {3.047184727e-11, 2.437730018e-10, 8.532197171e-10,
                                                            1.706389696e-09, 2.133077714e-09, 1.706382591e-09,
                                                            8.532268225e-10, 2.437703372e-10, 3.047262442e-11};
inline constexpr std::array<double, 9> kEmfLowPassA = {
    1, -7.487347174, 24.54193697, -45.99593291, 53.91022174, -40.46294346, 18.9920768, -5.096736815, 0.5987248534};
// The low-pass numerator scaled to unit gain at 0 Hz. With its ten-digit denominator the table's
// numerator passes a steady value 1.77 times too large, so a smoothed trace would not match its meter.
const std::array<double, 9>& EmfLowPassB();
// Half-sample interpolator h[k] = (-1)^k x 2 / (pi x (2k + 1)).
const std::array<double, 20>& EmfInterpolator();

// The two bands the first block after a reset chooses between by the tone it counts.
inline constexpr double kEmfBandLimit = 9000.0;
inline constexpr double kEmfLowCentre = 6258.0;
inline constexpr double kEmfLowSlope = -2438.0;
inline constexpr int kEmfLowWindowLength = 126;
inline constexpr int kEmfLowWindowCount = 70;
inline constexpr double kEmfHighCentre = 12437.0;
inline constexpr double kEmfHighSlope = 2860.51;
inline constexpr int kEmfHighWindowLength = 45;
inline constexpr int kEmfHighWindowCount = 196;
// A block whose band-passed amplitude sum stays below this carries no sensor tone.
inline constexpr double kEmfSignalThreshold = 400000.0;

inline constexpr const char* kEmfCalibrationDoneText = "Calibration for Induced E.M.F. Sensor completed!";

// What the demodulator asks of the view.
class EmfHost : public ScopeSwitchHost {
public:
    virtual ~EmfHost() = default;
    // Writes agt.ini with the document's centre and slope.
    virtual void SaveAutoGainParameters() = 0;
    // Writes text on the back buffer at x = plot width x 0.15 + the plot's horizontal offsets +
    // xShare x plot width, y = yShare x plot height.
    virtual void DrawPlotText(const std::string& text, double xShare, double yShare) = 0;
    // The same through the caption painter.
    virtual void DrawCaptionText(const std::string& text, double xShare, double yShare) = 0;
};

// The demodulator's state between blocks, kept by the view that feeds it the blocks.
// EmfDemodulator: replaces g_EmfFrequency, g_EmfValue, g_EmfFirstBlockDone, g_EmfBandFrequency,
// g_EmfAutoCentreCountdown, g_EmfPeakCarry, g_EmfPeakReadout.
struct EmfDemodulator {
    float frequency = 0.0f;       // the smoothed tone frequency (Hz)
    float value = 0.0f;           // the smoothed demodulated value: the meter value
    int firstBlockDone = 0;       // 0 after a reset: the next block picks the band
    double bandFrequency = 0.0;   // tone frequency counted on the first block after a reset (Hz)
    int autoCentreCountdown = 0;  // 0 after a reset; 2 once a block without signal was seen
    double peakCarry = 0.0;       // the later extreme of the previous block (display mode 30)
    double peakReadout = 0.0;     // the dial gauges' peak readout of the last block, in full scales
};

// Forgets the band and the auto-centring: the next block counts the tone again. The Scope switch, the
// application of a loaded file's state and Open Special call it.
void ResetEmfDemodulator(EmfDemodulator& emf);

// Demodulates one block of the sensor's tone (the newest channel-1 samples, `sampleRate` per second)
// with the document's centre, slope, window fields and work arrays, and puts the result into channel 1:
// outside manual sampling over the newest samples of the channel, in manual sampling as the reading
// the manual step stored last (index manual point count - 1). Feeds the meters, the zeroing and the peak
// readout, and ends a requested calibration on its second block. Channel 1's zeroing takes and subtracts
// entry 0 of the zero record.
void ProcessEmfBlock(ProgramState& state, EmfDemodulator& emf, ZeroOffsets& zero, std::span<const int16_t> source,
                     int sampleRate, DocumentData& doc, EmfHost& host);

// The buffer cycle's E.M.F. step: demodulates the left samples of the interleaved stereo capture block.
void RunEmfCalibration(ProgramState& state, EmfDemodulator& emf, ZeroOffsets& zero, DocumentData& doc,
                       std::span<const int16_t> stereoBlock, int sampleRate, EmfHost& host);

// Peak readout of display mode 30 over the final block (entries 0, 63, 126, ...): the extreme that
// comes first, or the carry of the previous block when that is larger in magnitude, in full scales
// (/ 32767). The carry becomes the extreme that comes later.
double EmfPeakReadout(std::span<const double> finalBlock, double& peakCarry);
