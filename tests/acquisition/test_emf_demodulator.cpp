// Tests of the induced E.M.F. demodulator on synthetic tones: values, smoothing, bands, zeroing, calibration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <string>
#include <vector>

#include "acquisition/emf_demodulator.h"
#include "acquisition/zero_offsets.h"
#include "state/document_data.h"
#include "state/buffer_cycle_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/logger_service_state.h"
#include "state/painter_state.h"
#include "state/quick_settings_state.h"
#include "state/sound_input_state.h"
#include "state/program_state.h"

namespace {

// Feeds synthetic sine tones to a demodulator that turns a tone's frequency into a signed reading.
// The frequency's distance from a centre, divided by a slope, becomes a value limited to half
// scale, which goes to channel 0 and the meters. Run passes consecutive blocks through
// ProcessEmfBlock and returns the newest samples, while the demodulator object, the zero offsets
// and the document carry state between blocks. ResetEmfDemodulator starts a new run, whose first
// block chooses the frequency band. Calibration and zeroing each need two blocks to finish.
constexpr int kRate = 44100;
// One block lasts 8820 / 44100 = 0.2 s.
constexpr int kBlock = 8820;

class RecordingEmfHost : public EmfHost {
public:
    bool scopeRunning = true;
    int scopeSwitches = 0;
    int saves = 0;
    std::vector<std::string> texts;

    bool CaptureRunning() override { return scopeRunning; }
    // Flips the state like a switch, so the counter is needed to tell one call from three.
    void OnScopeOnOff() override {
        ++scopeSwitches;
        scopeRunning = !scopeRunning;
    }
    void SaveAutoGainParameters() override { ++saves; }
    // Plot and caption texts share one list in the order of the calls; the prefix marks the
    // captions, and the positions are dropped.
    void DrawPlotText(const std::string& text, double, double) override { texts.push_back(text); }
    void DrawCaptionText(const std::string& text, double, double) override { texts.push_back("caption:" + text); }
};

// A continuous tone: block k of a signal whose frequency may change from block to block.
class ToneSource {
public:
    std::vector<int16_t> Next(double frequency, int length = kBlock, double amplitude = 8000) {
        std::vector<int16_t> block(static_cast<size_t>(length));
        for (auto& sample : block) {
            sample = static_cast<int16_t>(std::lround(amplitude * std::sin(m_Phase)));
            // The phase carries over from call to call, so blocks join without a jump even when
            // the frequency changes. A jump would look like a false frequency to the demodulator.
            m_Phase += 2 * std::numbers::pi * frequency / kRate;
        }
        return block;
    }

private:
    double m_Phase = 0;
};

class EmfDemodulatorTest : public testing::Test {
protected:
    void SetUp() override {
        m_state = ProgramState{.display = {.displayMode = DisplayMode::Channel1},
                               .document = {.manualSampling = 0, .manualPointCount = 0},
                               .files = {.meterValues = {}, .zeroState = {}},
                               .painters = {.emfCalibrationRunning = 0},
                               .quickSettings = {.emfDebugReadout = 0, .emfSmoother = 0},
                               .soundInput = {.emfAutoCentre = 0}};
        // A failed allocation ends the set-up here, and GoogleTest then skips the test body, so no
        // test runs on a missing work area.
        ASSERT_TRUE(doc.m_WorkArea.Allocate(kRate));
        doc.m_DemodCentre = 6258.0;
        doc.m_DemodSlope = -2438.0;
        doc.m_ChannelData[0].assign(2 * kBlock, 0);
        ResetEmfDemodulator(emf);
    }

    // Runs blocks of one tone; returns the channel's newest block after the last.
    std::vector<int16_t> Run(double frequency, int blocks, int length = kBlock) {
        for (int k = 0; k < blocks; ++k)
            ProcessEmfBlock(m_state, emf, zero, tone.Next(frequency, length), kRate, doc, host);
        const auto& channel = doc.m_ChannelData[0];
        // The newest samples are at the end of the channel. The count is limited to the channel's
        // size because the manual sampling test shrinks it to 100 samples, fewer than a block.
        const long count = std::min(static_cast<long>(length), static_cast<long>(channel.size()));
        return std::vector<int16_t>(channel.end() - count, channel.end());
    }

    static double Mean(const std::vector<int16_t>& samples, size_t from) {
        // A start index above 0 leaves out the beginning, where a filter may still be settling.
        return std::accumulate(samples.begin() + static_cast<long>(from), samples.end(), 0.0) /
               static_cast<double>(samples.size() - from);
    }

    ProgramState m_state{};
    EmfDemodulator emf;
    ZeroOffsets zero;
    DocumentData doc;
    RecordingEmfHost host;
    ToneSource tone;
};

}  // namespace

TEST_F(EmfDemodulatorTest, ToneAtTheCentreGivesZero) {
    const std::vector<int16_t> samples = Run(6258.0, 3);
    for (size_t i = 0; i < samples.size(); i += 7) EXPECT_NEAR(samples[i], 0, 40) << "sample " << i;
    EXPECT_NEAR(emf.frequency, 6258.0, 3.0);
    EXPECT_NEAR(emf.value, 0.0, 1e-3);
    EXPECT_EQ(m_state.painters.emfSensorPresent, 1);
}

TEST_F(EmfDemodulatorTest, ToneOneSlopeBelowTheCentreGivesHalfScale) {
    // 6258 - 2438 Hz: the deviation of one slope gives +half (0.5), code 16383.
    const std::vector<int16_t> samples = Run(6258.0 - 2438.0, 3);
    EXPECT_NEAR(Mean(samples, 0), 16383.0, 40.0);
    for (size_t i = 0; i < samples.size(); i += 7) EXPECT_NEAR(samples[i], 16383, 120) << "sample " << i;
    // The value is half of (3820 - 6258) / -2438 = 1, so 0.5, and 0.5 * 32767 cut to a whole
    // number gives 16383. The slope is negative, so a lower tone reads positive.
    EXPECT_NEAR(emf.value, 0.5, 0.005);
    EXPECT_NEAR(m_state.files.meterValues[0][0], emf.value, 1e-6);
    EXPECT_NEAR(m_state.files.meterValues[1][0], emf.value, 1e-6);
}

TEST_F(EmfDemodulatorTest, ValuesBeyondOneSlopeAreLimitedToHalfScale) {
    // 2500 Hz is 3758 Hz below the centre, 1.54 slopes, which would read 0.77. The limit holds it
    // at 0.5, so the code is exact and needs no tolerance.
    const std::vector<int16_t> samples = Run(2500.0, 3);  // further than one slope below the centre
    for (size_t i = 0; i < samples.size(); i += 7) EXPECT_EQ(samples[i], 16383) << "sample " << i;
}

TEST_F(EmfDemodulatorTest, SmoothedTraceKeepsTheDemodulatedLevel) {
    m_state.quickSettings.emfSmoother = 1;
    // One more block than in the unsmoothed test, and only the second half of the last block is
    // averaged, which gives the low-pass time to settle.
    const std::vector<int16_t> samples = Run(6258.0 - 2438.0, 4);
    // The low-pass passes a steady value at unit gain: the trace agrees with its meter.
    EXPECT_NEAR(Mean(samples, kBlock / 2), 16383.0, 60.0);
}

TEST_F(EmfDemodulatorTest, JumpsAboveOneHundredHertzAreTakenAtOnceSmallChangesAreSmoothed) {
    // Short blocks (10 ms), so the 0.2 % per sample smoothing cannot settle within one block.
    const int length = 441;
    // Twenty blocks of 441 samples make 8820 in total, enough to settle on the tone before the
    // state is altered by hand.
    Run(6258.0, 20, length);
    ASSERT_NEAR(emf.frequency, 6258.0, 3.0);

    // 50 Hz and 0.3 away from the steady tone: both close in by 0.2 % per sample.
    emf.frequency = 6308.0f;
    emf.value = 0.3f;
    Run(6258.0, 1, length);
    // 0.998 to the power of 441 is about 0.41, so after one block some 20.7 of the 50 Hz and 0.124
    // of the 0.3 must still be there.
    const double remaining = std::pow(0.998, length);
    EXPECT_NEAR(emf.frequency, 6258.0 + 50.0 * remaining, 3.0);
    EXPECT_NEAR(emf.value, 0.3 * remaining, 0.003);

    // 500 Hz away: the first sample takes the measured tone and value as they are.
    emf.frequency = 6758.0f;
    emf.value = 0.3f;
    Run(6258.0, 1, length);
    // If the smoothing applied here too, about 207 Hz of the 500 would remain, far outside the
    // tolerance of 3.
    EXPECT_NEAR(emf.frequency, 6258.0, 3.0);
    EXPECT_NEAR(emf.value, 0.0, 0.002);
}

// The band is settled by the first block after a reset and sets the centre, the slope and the
// window length together. A tone of 12000 Hz selects the high band, 5000 Hz the low one.
TEST_F(EmfDemodulatorTest, FirstBlockChoosesTheBand) {
    Run(12000.0, 1);
    EXPECT_GT(emf.bandFrequency, 9000.0);
    EXPECT_DOUBLE_EQ(doc.m_DemodCentre, 12437.0);
    EXPECT_DOUBLE_EQ(doc.m_DemodSlope, 2860.51);
    EXPECT_EQ(doc.m_WorkArea.stages[0].length, 45);
    EXPECT_EQ(doc.m_WorkArea.stages[0].factor, 196);

    // The high band's window measures its tones from the next block on.
    const std::vector<int16_t> samples = Run(12437.0, 3);
    EXPECT_NEAR(emf.frequency, 12437.0, 10.0);
    for (size_t i = 0; i < samples.size(); i += 7) EXPECT_NEAR(samples[i], 0, 150) << "sample " << i;

    // After a reset a low tone brings the low band back.
    ResetEmfDemodulator(emf);
    // The reset alone does not bring the low band back; the next block has to measure a tone
    // before the centre and slope change.
    Run(5000.0, 1);
    EXPECT_DOUBLE_EQ(doc.m_DemodCentre, 6258.0);
    EXPECT_DOUBLE_EQ(doc.m_DemodSlope, -2438.0);
    EXPECT_EQ(doc.m_WorkArea.stages[0].length, 126);

    // Short blocks switching from the high band's short history to the low band's longer one.
    Run(12000.0, 1);
    ResetEmfDemodulator(emf);
    // The block of 100 samples is shorter than the low band's window of 126, so one block cannot
    // fill the history that the longer window needs.
    Run(5000.0, 1, 100);
    EXPECT_EQ(doc.m_WorkArea.stages[0].length, 126);
    Run(6258.0, 40, 200);
    EXPECT_NEAR(emf.frequency, 6258.0, 5.0);
}

TEST_F(EmfDemodulatorTest, AutoCentringTakesTheFirstToneUnlessABlockWasSilent) {
    m_state.soundInput.emfAutoCentre = 1;
    Run(6500.0, 1);
    EXPECT_NEAR(doc.m_DemodCentre, 6500.0, 5.0);
    // Centring moves only the centre; the slope of the band is kept.
    EXPECT_DOUBLE_EQ(doc.m_DemodSlope, -2438.0);

    // A run that starts without signal is not re-centred, neither then nor when the tone arrives.
    ResetEmfDemodulator(emf);
    // The first part moved the centre to about 6500, so it is put back to make an unwanted change
    // visible.
    doc.m_DemodCentre = 6258.0;
    ProcessEmfBlock(m_state, emf, zero, std::vector<int16_t>(kBlock, 0), kRate, doc, host);
    EXPECT_EQ(m_state.painters.emfSensorPresent, 0);
    // The silent block used up the run's chance to centre itself. The sensor counts as present
    // once the tone arrives, but the centre stays where it was.
    Run(7000.0, 2);
    EXPECT_EQ(m_state.painters.emfSensorPresent, 1);
    EXPECT_DOUBLE_EQ(doc.m_DemodCentre, 6258.0);
}

// The first block only advances the calibration. The second stores the measured centre, saves the
// parameters, switches the scope off and reports the end.
TEST_F(EmfDemodulatorTest, CalibrationEndsOnTheSecondBlockWithTheMeasuredCentre) {
    m_state.painters.emfCalibrationRunning = 1;
    m_state.soundInput.emfCalibrationCounter = 0;
    Run(6400.0, 1);
    EXPECT_EQ(m_state.painters.emfCalibrationRunning, 1);
    EXPECT_EQ(host.saves, 0);

    Run(6400.0, 1);
    EXPECT_EQ(m_state.painters.emfCalibrationRunning, 0);
    EXPECT_EQ(host.saves, 1);
    EXPECT_EQ(host.scopeSwitches, 1);
    EXPECT_FALSE(host.scopeRunning);
    EXPECT_NEAR(doc.m_DemodCentre, 6400.0, 3.0);
    EXPECT_DOUBLE_EQ(doc.m_DemodSlope, -2438.0);
    ASSERT_FALSE(host.texts.empty());
    EXPECT_EQ(host.texts.front(), "Calibration for Induced E.M.F. Sensor completed!");

    // The running flag is cleared by now, so a third block must not save again.
    Run(6400.0, 1);
    EXPECT_EQ(host.saves, 1);
}

TEST_F(EmfDemodulatorTest, ZeroingSubtractsTheMeanAndTheMeterOfItsSecondBlock) {
    Run(6258.0 - 2438.0, 2);
    // Arming only requests the zeroing. The next block moves zeroState from 0 to 1, and the block
    // after it measures the offsets and moves the state to 2.
    m_state.loggerServices.zeroArmed[0] = 1;
    m_state.files.zeroState[0] = 0;
    Run(6258.0 - 2438.0, 1);
    EXPECT_EQ(m_state.files.zeroState[0], 1);
    const std::vector<int16_t> samples = Run(6258.0 - 2438.0, 1);
    EXPECT_EQ(m_state.files.zeroState[0], 2);
    EXPECT_NEAR(zero.meanCode[0], 16383.0, 60.0);
    EXPECT_NEAR(zero.reading[0], 0.5, 0.005);
    // The second block is corrected by its own mean, so it already averages to zero instead of the
    // correction starting one block later.
    EXPECT_NEAR(Mean(samples, 0), 0.0, 2.0);
    EXPECT_NEAR(m_state.files.meterValues[1][0], 0.0, 1e-6);
}

TEST_F(EmfDemodulatorTest, ManualSamplingReplacesTheLastReadingWithTheDemodulatedMean) {
    // Two blocks in normal mode let the demodulator settle before manual sampling is switched on.
    Run(6258.0 - 2438.0, 2);
    m_state.document.manualSampling = 1;
    doc.m_ChannelData[0].assign(100, 0);
    doc.m_ChannelData[0][2] = 1234;  // the peak-to-peak reading the manual step stored
    // With three points taken, the last reading is at index 3 - 1 = 2. That entry is replaced, and
    // the entries from 3 onward must stay 0.
    m_state.document.manualPointCount = 3;
    Run(6258.0 - 2438.0, 1, kBlock);
    EXPECT_NEAR(doc.m_ChannelData[0][2], 16383, 40);
    EXPECT_NEAR(m_state.files.meterValues[1][0], doc.m_ChannelData[0][2] / 32767.0, 1e-9);
    for (size_t i = 3; i < 100; ++i) EXPECT_EQ(doc.m_ChannelData[0][i], 0);
}

TEST_F(EmfDemodulatorTest, DebugReadoutShowsMeterAndFrequency) {
    m_state.quickSettings.emfDebugReadout = 1;
    Run(6258.0, 2);
    ASSERT_FALSE(host.texts.empty());
    EXPECT_NE(host.texts.back().find("(Volt)"), std::string::npos);
    EXPECT_NE(host.texts.back().find("(Hz)"), std::string::npos);
}

// Combines the two degenerate inputs: a slope of 0, which cannot be divided by, and a stage
// without arrays. The channel must hold only zeros afterwards.
TEST_F(EmfDemodulatorTest, ZeroSlopeAndEmptyArraysDoNotFail) {
    doc.m_WorkArea.stages[0].arrays.clear();
    doc.m_DemodSlope = 0;
    const std::vector<int16_t> samples = Run(5000.0, 2);
    for (int16_t s : samples) ASSERT_EQ(s, 0);
}

TEST_F(EmfDemodulatorTest, CycleStepDemodulatesTheLeftSideOfTheCaptureBlock) {
    ToneSource right;
    for (int k = 0; k < 3; ++k) {
        const std::vector<int16_t> left = tone.Next(6258.0 - 2438.0);
        // The right side carries a tone from the other band, so reading the wrong side or mixing
        // the two would change the value and could even switch the band.
        const std::vector<int16_t> other = right.Next(12000.0);
        std::vector<int16_t> stereo(2 * left.size());
        for (size_t i = 0; i < left.size(); ++i) {
            stereo[2 * i] = left[i];
            stereo[2 * i + 1] = other[i];
        }
        // With emfCalibrationRunning at 0 this call performs the normal demodulation of an
        // interleaved block, in spite of its name.
        RunEmfCalibration(m_state, emf, zero, doc, stereo, kRate, host);
    }
    EXPECT_NEAR(emf.value, 0.5, 0.005);
    EXPECT_NEAR(Mean(std::vector<int16_t>(doc.m_ChannelData[0].end() - kBlock, doc.m_ChannelData[0].end()), 0), 16383.0,
                40.0);
}

// The smallest and largest samples compete by position: the earlier one is read out and the later
// one is carried to the next call. A carry that is larger in magnitude replaces the readout: 30000
// beats 2000, so -30000 is returned and -500 is carried on.
TEST(EmfPeakReadout, TakesTheEarlierExtremeOrTheLargerCarry) {
    struct Case {
        std::vector<double> block;
        double carry;
        double readout;
        double carryAfter;
    };
    std::vector<double> rising(127, 0.0), falling(127, 0.0);
    rising[0] = -1000, rising[126] = 3000;   // smallest first
    falling[0] = 2000, falling[126] = -500;  // largest first
    const Case cases[] = {
        {rising, 0.0, -1000.0, 3000.0},
        {falling, 0.0, 2000.0, -500.0},
        {falling, -30000.0, -30000.0, -500.0},  // the carry is larger in magnitude
    };
    for (const Case& c : cases) {
        // The call overwrites the carry through its argument, so it works on a copy and the case
        // table stays constant.
        double carry = c.carry;
        EXPECT_DOUBLE_EQ(EmfPeakReadout(c.block, carry), c.readout / 32767.0);
        EXPECT_DOUBLE_EQ(carry, c.carryAfter);
    }
}

TEST(EmfCoefficients, InterpolatorAndSmoothingLowPass) {
    const auto& h = EmfInterpolator();
    // These are 2 / pi, -2 / (3 pi) and 2 / (5 pi): odd divisors with alternating signs.
    EXPECT_NEAR(h[0], 0.6366197724, 1e-10);
    EXPECT_NEAR(h[1], -0.2122065908, 1e-10);
    EXPECT_NEAR(h[2], 0.1273239545, 1e-10);
    const auto& b = EmfLowPassB();
    // For a steady input the gain of such a filter is the sum of the b coefficients over the sum
    // of the a coefficients. It must be 1, or smoothing would shift the level of the trace.
    const double gain =
        std::accumulate(b.begin(), b.end(), 0.0) / std::accumulate(kEmfLowPassA.begin(), kEmfLowPassA.end(), 0.0);
    EXPECT_NEAR(gain, 1.0, 1e-12);
    // The equal ratio shows that the coefficients are the table's values times one common factor,
    // so the scaling changes the gain but not the shape of the response.
    EXPECT_NEAR(b[0] / b[4], kEmfLowPassTableB[0] / kEmfLowPassTableB[4], 1e-15);
}
