// The "&Data Analysis" commands on the real view: the transforms and their refusals, differentiation
// with its window, CH4 copy and hand-over, the kinematics acceleration step, integration, statistics and
// the instantaneous frequency.
#include <wx/textctrl.h>

#include <numbers>

#include "analysis_view_fixture.h"
#include "analysis/analysis_commands.h"
#include "analysis/calculus.h"
#include "analysis/statistics.h"
#include "analysis/transforms.h"
#include "sensors/install_folder.h"
#include "shell/view/form_controls.h"
#include "state/interaction_state.h"
#include "support/resident_memory.h"
#include "shell/app/program.h"

using namespace analysis_view;
namespace fs = std::filesystem;

namespace {

constexpr double kPi = std::numbers::pi;

// The code of a value with a row's current scale.
int16_t Code(double value, int row) {
    // The scale is the one in force at the moment of the call. Expected codes are therefore formed
    // after a command has run, once it has set the range of the row it wrote.
    return static_cast<int16_t>(ValueToSampleCode(Program().acquisition, value, row));
}

// Left and right are horizontal plot positions in pixels, not sample numbers; the tests build them
// from the plot rectangle's left edge and width.
void SetSelection(int left, int right) {
    Program().interaction.mouseState.selectionSet = 1;
    Program().interaction.mouseState.selectionLeft = left;
    Program().interaction.mouseState.selectionRight = right;
}

// The whole recording across the plot: one second from its first sample.
void WholeSecondAcross() {
    // The span is in milliseconds. With it a fraction of the plot width is the same fraction of a
    // second: a quarter of the width is 250 ms, or 11025 samples at 44100 per second.
    Program().acquisition.timeBaseIndex = 0;
    Program().display.channelTimeSpan[0] = 1000;
    Program().painters.channelStartSample[0] = 0;
}

}  // namespace

TEST_F(AnalysisViewTest, EachTransformWritesItsFunctionUnderTheProcessedSensor) {
    // Runs over the program's own table, so a transform added there is tested here too.
    for (const TransformSpec& t : Transforms()) {
        SCOPED_TRACE(t.menuText);
        // Switching the mode off makes each pass a first transform on channel 1. Left on, the next
        // command would chain onto the result of the previous one.
        Program().acquisition.analysisMode = 0;
        // Values from 0.05 to 0.93: inside every domain.
        SoundSensorRecording([](int i) { return static_cast<int16_t>(1638 + i % 29000); });
        Command(t.commandId);
        // An assertion, because all later checks read what the transform wrote to channel 2 and to
        // the processed sensor.
        ASSERT_EQ(Program().acquisition.analysisMode, 1);
        EXPECT_EQ(Program().acquisition.channelSensor[1], kProcessedSensor);
        EXPECT_EQ(Program().display.displayMode, t.displayMode);
        // The square names the sensor it was taken from, while the other transforms call their
        // source "Original Data".
        const std::string title =
            t.kind == TransformKind::Square ? "Square( Test Sensor )" : std::string(t.titleWord) + "(Original Data)";
        EXPECT_EQ(Program().sensors.sensorName[kProcessedSensor], title);
        EXPECT_EQ(Program().sensors.sensorUnit[kProcessedSensor], TransformUnit(t.kind, false, "V", ""));
        // Probes the first and the last of the 44100 samples and two in between. Each is read as a
        // value on row 1, transformed, and turned into a code on row 2, whose range the command
        // has just set.
        for (size_t k : {0u, 1000u, 20000u, 44099u}) {
            const double x = RawToPhysical(Program().acquisition, Channel(1)[k], 1);
            EXPECT_EQ(Channel(2)[k], Code(ApplyTransform(t.kind, x), 2)) << k;
        }
        const double lo = Program().sensors.sensorMin[kProcessedSensor],
                     hi = Program().sensors.sensorMax[kProcessedSensor];
        // The expected range depends on the transform's rule: fixed at -1 to 1, taken over from
        // the source, whose range is also -1 to 1 here, or fitted to the results.
        switch (t.range) {
            case RangeRule::UnitCircle:
            case RangeRule::Copied:
                EXPECT_EQ(lo, -1);
                EXPECT_EQ(hi, 1);
                break;
            // A symmetric range has to be balanced about zero and also cover the data, hence the
            // fall through to the next check.
            case RangeRule::Symmetric: EXPECT_EQ(lo, -hi); [[fallthrough]];
            case RangeRule::Data: {
                // The range covers every result.
                const auto results = TransformValues(t.kind, RowValues(Program().acquisition, Channel(1), 1, 0, 44100));
                EXPECT_LE(lo, *std::min_element(results->begin(), results->end()));
                EXPECT_GE(hi, *std::max_element(results->begin(), results->end()));
                break;
            }
        }
        EXPECT_EQ(Program().sensors.sensorDecimals[kProcessedSensor], 2);
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(AnalysisViewTest, ARefusedFirstTransformReloadsTheBackup) {
    // The sensor runs from -range to range; value is the single reading that the command must
    // refuse.
    struct Case {
        int command;
        double range, value;
        const char* caption;
        const char* message;
    };
    // Each value lies outside its function's domain or makes the result too large. The last row is
    // the square: 3e18 squared is 9e36, and the refusal comes under the exponent's caption.
    const Case cases[] = {
        {33096, 4, 2, "Data Analysis - arccosine",
         "Your data cannot be processed.\n (One or more of your data are greater than 1 or smaller than -1.)"},
        {33095, 4, -2, "Data Analysis - arcsine",
         "Your data cannot be processed.\n (One or more of your data are greater than 1 or smaller than -1.)"},
        {33056, 100, 95, "Data Analysis - Exponent",
         "Your data cannot be processed.\n (Some of your data are too large.)"},
        {33055, 4, 0, "Data Analysis - Inverse", "Your data cannot be processed.\n (Some of your data are zero.)"},
        {33062, 4, -1, "Data Analysis - Logarithm",
         "Your data cannot be processed.\n (Some of your data are less than or equal to zero.)"},
        {33063, 4, 0, "Data Analysis - Logarithm (base 10)",
         "Your data cannot be processed.\n (Some of your data are less than or equal to zero.)"},
        {33054, 4, -0.5, "Data Analysis - Square Root",
         "Your data cannot be processed.\n (Some of your data are less than zero.)"},
        {33053, 4e19, 3e18, "Data Analysis - Exponent",
         "Your data cannot be processed.\n (Some of your data are too large.)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        Program().acquisition.analysisMode = 0;
        SoundSensorRecording([](int) { return int16_t{0}; });
        DefineSensor(kSensor, "Test Sensor", "V", -c.range, c.range);
        // The analysis reads channel 1 on the sensor's range: half a unit everywhere, one offending value.
        Program().acquisition.analysisMode = 1;
        // The scales follow the sensor's range only while the mode is on, so it is switched on
        // just to work out the codes. It is off again before the command, which must find a plain
        // recording.
        UpdateChannelScales(Program());
        // 0.5 is acceptable to every function in the table, so a refusal can come only from the
        // other value.
        const int16_t benign = Code(0.5, 1), offending = Code(c.value, 1);
        Program().acquisition.analysisMode = 0;
        UpdateChannelScales(Program());
        // The offending value sits at sample 777 alone, so a check of just the first samples would
        // miss it.
        Fill(1, [&](int i) { return i == 777 ? offending : benign; });
        // The boxes pile up over the cases, so each case counts from the number it found.
        const size_t before = Boxes().size();
        Command(c.command);
        ASSERT_EQ(Boxes().size(), before + 1);
        EXPECT_EQ(Boxes().back().caption, c.caption);
        EXPECT_EQ(Boxes().back().text, c.message);
        EXPECT_EQ(Boxes().back().flags, platform::MB_OK | platform::MB_ICONWARNING);
        EXPECT_EQ(Program().acquisition.analysisMode, 0);  // the backup came back
        // The command had given channel 2 the processed sensor's place; 0 shows that its old
        // assignment returned with the backup.
        EXPECT_EQ(Program().acquisition.channelSensor[1], 0);
        EXPECT_EQ(Program().display.displayMode, DisplayMode::Channel1);
    }
}

TEST_F(AnalysisViewTest, ARefusedChainedTransformChangesNothing) {
    // The codes run from -30000 to 29700 in steps of 300, which on a range of -4 to 4 is about
    // -3.66 to 3.63.
    SensorBoxRecording(0, [](int i) { return static_cast<int16_t>((i % 200) * 300 - 30000); });
    DefineSensor(kSensor, "Test Sensor", "V", -4, 4);
    Command(33094);  // Absolute: values up to 3.7
    ASSERT_EQ(Program().acquisition.analysisMode, 1);
    // The state left by the successful first transform is kept here, since the refused second one
    // has to leave exactly this behind.
    const SampleBuffer processed = Channel(2);
    const std::string title = Program().sensors.sensorName[kProcessedSensor],
                      unit = Program().sensors.sensorUnit[kProcessedSensor];
    const double lo = Program().sensors.sensorMin[kProcessedSensor], hi = Program().sensors.sensorMax[kProcessedSensor];
    // Absolute values above 1 are outside the arcsine's domain. Unlike a refused first transform,
    // this one leaves the mode on, because channel 2 still holds a valid earlier result.
    Command(33095);  // Arcsine of the absolute values
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, "Data Analysis - arcsine");
    EXPECT_EQ(Program().acquisition.analysisMode, 1);
    EXPECT_EQ(Channel(2), processed);
    EXPECT_EQ(Program().sensors.sensorName[kProcessedSensor], title);
    EXPECT_EQ(Program().sensors.sensorUnit[kProcessedSensor], unit);
    EXPECT_EQ(Program().sensors.sensorMin[kProcessedSensor], lo);
    EXPECT_EQ(Program().sensors.sensorMax[kProcessedSensor], hi);
    // This is the display mode chosen by the absolute value, not one set by the refused arcsine.
    EXPECT_EQ(Program().display.displayMode, DisplayMode::OriginalAndProcessedSeparate);
}

TEST_F(AnalysisViewTest, InUsbInputARefusedFirstTransformLeavesChannel2Alone) {
    SensorBoxRecording(0, [](int) { return int16_t{20000}; });
    DefineSensor(kSensor, "Test Sensor", "V", -4, 4);  // channel 1 reads 2.4
    // The only difference in input from a usual first refusal, and it decides whether the backup
    // is reloaded.
    Program().acquisition.usbInput = 1;
    // A pattern unlike channel 1's constant, so that any write to channel 2 would show.
    Fill(2, [](int i) { return static_cast<int16_t>(i % 100); });
    const SampleBuffer second = Channel(2);
    Command(33096);
    ASSERT_EQ(Boxes().size(), 1u);
    // In USB input the backup is not reloaded: the mode stays on, channel 2 as it was.
    EXPECT_EQ(Program().acquisition.analysisMode, 1);
    // Channel 2 keeps its own sensor, where a reload of the backup leaves 0.
    EXPECT_EQ(Program().acquisition.channelSensor[1], kSensor);
    EXPECT_EQ(Channel(2), second);
}

TEST_F(AnalysisViewTest, SquareNamesItsSourceAndTransformsChain) {
    SoundSensorRecording([](int i) { return static_cast<int16_t>(i % 30000 - 15000); });
    // The first transform reads channel 1. Each later one reads channel 2 and wraps the title it
    // finds there, so the newest function stands outermost.
    Command(33053);
    EXPECT_EQ(Program().sensors.sensorName[kProcessedSensor], "Square( Test Sensor )");
    EXPECT_EQ(Program().sensors.sensorUnit[kProcessedSensor], "V ?");
    EXPECT_EQ(Program().display.displayMode, DisplayMode::OriginalAndProcessedOverlap);
    Command(33094);
    Command(33057);
    EXPECT_EQ(Program().sensors.sensorName[kProcessedSensor], "sine( Absolute( Square( Test Sensor ) ) )");
    EXPECT_EQ(Program().sensors.sensorMin[kProcessedSensor], -1);  // the sine's range, whatever the data
    EXPECT_EQ(Program().sensors.sensorMax[kProcessedSensor], 1);
    Command(33053);
    EXPECT_EQ(Program().sensors.sensorName[kProcessedSensor], "Square( sine( Absolute( Square( Test Sensor ) ) ) )");
    Command(33055);
    // The unit is built as text: each square appends " ?", the absolute value and the sine add
    // nothing, and the inverse puts "1/" in front. Two squares and one inverse give "1/V ? ?".
    EXPECT_EQ(Program().sensors.sensorUnit[kProcessedSensor], "1/V ? ?");
    Command(33054);
    EXPECT_EQ(Program().sensors.sensorUnit[kProcessedSensor], "1/V ? ?^?");
}

TEST_F(AnalysisViewTest, DifferentiationTakesTheWindowOfTheSensor) {
    // The step is the distance in samples between the points of the slope window, and half is its
    // half width, both as handed to SlidingWindowSlope.
    struct Case {
        int kind;
        bool smoothed;
        int command;
        int step, half;
    };
    // At 22050 samples per second a step of 441 is 20 ms and one of 4410 is 200 ms. Kinds 13 and
    // 16 get the wide step, smoothing widens it further for kind 13, and command 33255 raises the
    // half width from 2 to 4 for kind 13 but not for kind 0.
    const Case cases[] = {{0, false, 33043, 1, 2},    {13, false, 33043, 441, 2}, {16, false, 33043, 441, 2},
                          {13, true, 33043, 4410, 5}, {13, false, 33255, 441, 4}, {0, false, 33255, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " command " << c.command);
        Program().acquisition.analysisMode = 0;
        SensorBoxRecording(c.kind,
                           [](int i) { return static_cast<int16_t>(16000 * std::sin(2 * kPi * 2 * i / 22050.0)); });
        // Only channel 1's smoothing varies. Channel 2 starts at 0, so a 1 found there later was
        // set by the command.
        Program().acquisition.channelSmoothing = {c.smoothed ? 1 : 0, 0, 0, 0, 0, 0};
        const int count = Count();
        Command(c.command);
        ASSERT_EQ(Program().acquisition.analysisMode, 1);
        // The expected slopes are computed afresh from channel 1's values, then coded with the
        // range that the command gave to row 2.
        const WorkArray v = RowValues(Program().acquisition, Channel(1), 1, 0, static_cast<size_t>(count));
        std::vector<double> d(v.size());
        SlidingWindowSlope(v, 0, c.step, c.half, 1 / 22050.0, d);
        // 97 is prime and divides neither 441 nor 4410, so the probes fall at changing places
        // relative to the window's steps.
        for (int i = 0; i < count; i += 97)
            ASSERT_EQ(Channel(2)[static_cast<size_t>(i)], Code(d[static_cast<size_t>(i)], 2)) << i;
        EXPECT_EQ(Program().sensors.sensorName[kProcessedSensor], "Differentiation(Original Data)");
        EXPECT_EQ(Program().sensors.sensorUnit[kProcessedSensor], "m/s");
        EXPECT_EQ(Program().display.displayMode, DisplayMode::OriginalAndProcessedOverlap);
        // Differentiating an unsmoothed motion sensor of kind 13 turns smoothing on for the
        // result. For kind 0, kind 16 or an already smoothed source it stays off.
        EXPECT_EQ(Program().acquisition.channelSmoothing[1], c.kind == 13 && !c.smoothed ? 1 : 0);
        // The processed sensor takes over the kind of its source for these two.
        if (c.kind == 13 || c.kind == 16) {
            EXPECT_EQ(Program().channelCalibration.channelCalibration[kProcessedSensor].sensorType, c.kind);
        }
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(AnalysisViewTest, TheSelectionGoesToCh4AndTheNextDifferentiationTakesIt) {
    // Five seconds: CH4 is large enough to hold no memory until the copy is written into it.
    SensorBoxRecording(
        0, [](int i) { return static_cast<int16_t>(9000 * std::sin(i * 0.003) + 100 * (i % 13)); }, 2);
    WholeSecondAcross();
    const PlotRect& p = Program().display.plotRect;
    // A quarter to a half of the plot is 250 to 500 ms, roughly samples 5512 to 11025.
    SetSelection(p.left + p.width / 4, p.left + p.width / 2);
    const int count = Count();
    const SampleSpan selection = AnalysisSelection(Program(), Program().interaction.mouseState.selectionLeft,
                                                   Program().interaction.mouseState.selectionRight, count);
    // Guarantees more than 1000 samples on either side of the selection, so the checks for zeros
    // outside it really have something to look at.
    ASSERT_GT(selection.start, 1000);
    ASSERT_LT(selection.end, count - 1000);
    // Removes a file left from before, so that finding it later proves the command wrote it.
    fs::remove(InstallFolderPath(Program()) + "zt_calc.dat");

    const SampleBuffer& ch4 = Doc().m_ProcessedData[0];
    // This has to be measured before the first differentiation, which writes the selection into
    // the buffer.
    EXPECT_LE(testing_support::ResidentBytes(ch4), 8192u);
    Command(33043);
    EXPECT_EQ(m_view->m_AnalysisSession.diffSourceIsCopy, 1);
    // About 5500 samples of two bytes are some 11000 bytes, more than the 8192 allowed before the
    // copy, so the two limits cannot both hold unless memory was really taken.
    EXPECT_GE(testing_support::ResidentBytes(ch4), static_cast<size_t>(selection.end - selection.start) * 2);
    for (int i = 0; i < count; i += 53) {
        const size_t k = static_cast<size_t>(i);
        // The selection includes its start and excludes its end; the sample at the end must
        // already be 0 in CH4.
        if (i >= selection.start && i < selection.end) {
            ASSERT_EQ(ch4[k], Channel(2)[k]) << i;
        } else {
            ASSERT_EQ(ch4[k], 0) << i;
        }
    }
    EXPECT_TRUE(fs::exists(InstallFolderPath(Program()) + "zt_calc.dat"));

    // The next differentiation reads the CH4 copy: outside the first selection it differentiates zeros.
    const WorkArray copy = RowValues(Program().acquisition, ch4, 2, 0, static_cast<size_t>(count));
    std::vector<double> d(copy.size());
    // The slopes are worked out before the command runs, while row 2 still has the scale under
    // which the copy was made. The codes compared afterwards use the scale that the command
    // leaves.
    SlidingWindowSlope(copy, 0, 1, 2, 1 / 22050.0, d);
    Command(33043);
    for (int i = 0; i < count; i += 53)
        ASSERT_EQ(Channel(2)[static_cast<size_t>(i)], Code(d[static_cast<size_t>(i)], 2)) << i;
    EXPECT_EQ(Program().sensors.sensorName[kProcessedSensor], "Differentiation( Differentiation(Original Data) )");
    // Each differentiation appends "/s" to the unit of its source, so m becomes m/s and then
    // m/s/s.
    EXPECT_EQ(Program().sensors.sensorUnit[kProcessedSensor], "m/s/s");

    // Any other analysis command in between makes the next one read channel 2 again.
    Command(kCommandStatistics);
    // The flag alone decides the source of the next differentiation; the CH4 data may still be
    // there.
    EXPECT_EQ(m_view->m_AnalysisSession.diffSourceIsCopy, 0);
    const WorkArray second = RowValues(Program().acquisition, Channel(2), 2, 0, static_cast<size_t>(count));
    // Channel 2 was read just above, before the command overwrites it with its own result.
    SlidingWindowSlope(second, 0, 1, 2, 1 / 22050.0, d);
    Command(33043);
    for (int i = 0; i < count; i += 53)
        ASSERT_EQ(Channel(2)[static_cast<size_t>(i)], Code(d[static_cast<size_t>(i)], 2)) << i;
    // The selection is still set, so this differentiation hands a new copy to CH4 and raises the
    // flag again.
    EXPECT_EQ(m_view->m_AnalysisSession.diffSourceIsCopy, 1);
}

TEST_F(AnalysisViewTest, BouncingMotionComputesItsOwnSlopes) {
    // The absolute sine touches zero about every 6283 samples, or 0.28 s, like a ball returning to
    // the floor.
    SensorBoxRecording(13, [](int i) { return static_cast<int16_t>(20000 * std::abs(std::sin(i * 0.0005))); });
    Command(33372);
    // The flag marks only the run in progress and is down again once the command returns; the
    // slopes stay behind, one for each sample.
    EXPECT_EQ(m_view->m_AnalysisSession.bouncingMotion, 0);
    EXPECT_EQ(m_view->m_AnalysisSession.bounceSlopes.size(), static_cast<size_t>(Count()));
    EXPECT_EQ(Program().acquisition.analysisMode, 1);
    EXPECT_EQ(Program().sensors.sensorName[kProcessedSensor], "Differentiation(Original Data)");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(AnalysisViewTest, TheAccelerationStepFollowsInputAndKind) {
    // The sensor box's motion sensor is decimated, another sensor at 22050 per second filtered.
    struct Case {
        int kind;
        AccelerationMethod method;
    };
    const Case cases[] = {{13, AccelerationMethod::Decimated}, {0, AccelerationMethod::RateFilter}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SensorBoxRecording(c.kind, [](int) { return int16_t{0}; });
        // Channels 2 and 3 both start on the plain sensor, so channel 3 can get the acceleration
        // sensor only from the command.
        Program().acquisition.channelSensor[1] = Program().acquisition.channelSensor[2] = kSensor;
        Program().channelCalibration.channelCalibration[kSensor].sensorType = c.kind;
        // A slow wave with a fast ripple of about 126 samples per period. The ripple is the part
        // that decimating and filtering treat differently.
        Fill(2, [](int i) { return static_cast<int16_t>(15000 * std::sin(i * 0.0004) + 3000 * std::sin(i * 0.05)); });
        // Graph mode 2 is what sends a differentiation command to the acceleration step, which
        // reads channel 2 and writes channel 3.
        Program().tools.kinematicsGraphMode = 2;
        WholeSecondAcross();
        Program().interaction.mouseState.selectionSet = 0;
        const int count = Count();
        WorkArray X = RowValues(Program().acquisition, Channel(2), 2, 0, static_cast<size_t>(count));
        // The derivative is given 1000 extra samples that repeat the last value, while count still
        // names the real length. The expected result needs the same padding to agree near the end.
        X.resize(static_cast<size_t>(count) + 1000, X.back());
        // Run with the method the case expects; had the command chosen the other one, the codes
        // below would differ.
        const auto r = KinematicDerivative(X, count, c.method, Program().document.samplingRateF, c.kind);
        ASSERT_TRUE(r);
        Command(33255);  // every differentiation command takes the acceleration step in this state
        // From here on row 3 has the acceleration sensor's range, which the expected codes below
        // rely on.
        EXPECT_EQ(Program().acquisition.channelSensor[2], kAccelerationSensor);
        EXPECT_EQ(Program().display.displayMode, DisplayMode::ThreeSeparate);
        EXPECT_EQ(Program().sensors.sensorName[kAccelerationSensor], "Acceleration");
        EXPECT_EQ(Program().sensors.sensorUnit[kAccelerationSensor], "m/s2");
        EXPECT_EQ(Program().sensors.sensorDecimals[kAccelerationSensor], 1);
        for (int i = 0; i < count; i += 211)
            ASSERT_EQ(Channel(3)[static_cast<size_t>(i)], Code((*r)[static_cast<size_t>(i)], 3)) << i;
        // The acceleration goes to a channel of its own, so unlike other differentiations it does
        // not enter the analysis mode.
        EXPECT_EQ(Program().acquisition.analysisMode, 0);
        // Puts the state back, so that the next case is recorded under ordinary conditions.
        Program().tools.kinematicsGraphMode = 0;
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(AnalysisViewTest, TooShortASelectionForTheAccelerationChangesNothing) {
    SensorBoxRecording(13, [](int i) { return static_cast<int16_t>(i % 1000); });
    Program().tools.kinematicsGraphMode = 2;
    // With so few samples across the whole plot, a selection ten pixels wide holds only a small
    // part of them.
    Program().display.channelTimeSpan[0] = 1;  // 22 samples across the plot
    Program().painters.channelStartSample[0] = 0;
    const PlotRect& p = Program().display.plotRect;
    SetSelection(p.left + 10, p.left + 20);
    // Set by hand, because a completed step would change it to three separate plots.
    Program().display.displayMode = DisplayMode::Channel1;
    // Kept to show that the refusal comes before anything is written to channel 3.
    const SampleBuffer third = Channel(3);
    Command(33043);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, "Data Analysis - Differentiation");
    EXPECT_EQ(Boxes()[0].text, "Your data cannot be processed.\n (There is not enough data.)");
    EXPECT_EQ(Program().acquisition.channelSensor[2], kSensor);
    EXPECT_EQ(Program().display.displayMode, DisplayMode::Channel1);
    EXPECT_EQ(Channel(3), third);
}

TEST_F(AnalysisViewTest, IntegrationOfAConstantOverHalfASecond) {
    SoundSensorRecording([](int) { return int16_t{32767}; });  // 1.0
    Program().acquisition.sampleCount = 22050;                 // the data fill the last half of the buffer
    Command(33044);
    ASSERT_EQ(Boxes().size(), 1u);
    // 22050 samples enclose 22049 intervals of 1/44100 s, so a constant 1.0 integrates to 22049 /
    // 44100 = 0.499977 and not to 0.5.
    EXPECT_EQ(Boxes()[0].text, "Area under curve = 0.499977");
    EXPECT_EQ(Boxes()[0].caption, "Vantiro");
    EXPECT_EQ(Program().sensors.sensorName[kProcessedSensor], "Integration(Original Data)");
    EXPECT_EQ(Program().sensors.sensorUnit[kProcessedSensor], "V*s");
    EXPECT_EQ(Program().display.displayMode, DisplayMode::OriginalAndProcessedOverlap);
    // Inside the data the integral runs from 0; before them channel 2 holds its first code.
    const WorkArray I = RunningTrapezoid(std::vector<double>(22050, 1.0), 1 / 44100.0);
    // Sample 0 lies before the data and sample 22050 is the first of them. Both hold the code of
    // 0, since the integral has not yet gathered any area.
    EXPECT_EQ(Channel(2)[0], Code(0, 2));
    EXPECT_EQ(Channel(2)[22050], Code(0, 2));
    // 4410 samples into the data are 0.1 s, so the integral there is 0.1.
    EXPECT_EQ(Channel(2)[22050 + 4410], Code(I[4410], 2));
    EXPECT_EQ(Channel(2)[44099], Code(I.back(), 2));
    // The integral of a positive constant is largest at its last sample, and the range is fitted
    // so that this maximum gets the highest code.
    EXPECT_EQ(Channel(2)[44099], 32767);  // the top of the processed channel's range
}

TEST_F(AnalysisViewTest, IntegrationInManualSamplingStepsByPoints) {
    SensorBoxRecording(0, [](int) { return int16_t{32767}; });
    Program().document.manualSampling = 1;
    // 100 points enclose 99 intervals, and in manual sampling each counts as 1 instead of a
    // fraction of a second. A constant 1.0 therefore gives 99, and the unit gains no "*s".
    Program().document.manualPointCount = 100;
    Command(33044);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Area under curve = 99.000000");
    EXPECT_EQ(Program().sensors.sensorUnit[kProcessedSensor], "m");
}

TEST_F(AnalysisViewTest, AnEmptySelectionIsRefusedBeforeAnythingChanges) {
    SoundSensorRecording([](int i) { return static_cast<int16_t>(i % 1000); });
    Program().display.channelTimeSpan[0] = 1;  // 44 samples across the plot
    Program().painters.channelStartSample[0] = 0;
    const PlotRect& p = Program().display.plotRect;
    // Five pixels of a plot that shows 44 samples hold too few of them for either command.
    SetSelection(p.left + 3, p.left + 8);
    // The backup's bytes are kept, because a command that got past its checks would write the
    // backup anew before changing the channels.
    const std::string backup = Bytes(BackupPath());
    // Integration and statistics must refuse alike, each under its own caption.
    for (auto [command, caption] :
         {std::pair{33044, "Data Analysis - Integration"}, {33074, "Data Analysis - Statistics"}}) {
        Command(command);
        EXPECT_EQ(Boxes().back().caption, caption);
        EXPECT_EQ(Boxes().back().text, "Your data cannot be processed.\n (There is not enough data.)");
    }
    EXPECT_EQ(Program().acquisition.analysisMode, 0);
    // Still the single recorded channel: no processed channel was added.
    EXPECT_EQ(Program().document.channelCount, 1);
    EXPECT_EQ(Bytes(BackupPath()), backup);
}

TEST_F(AnalysisViewTest, StatisticsOfTheWholePlotStayUntilTheModeEnds) {
    // 7 Hz for one second; 0.25 V offset.
    SoundSensorRecording(
        [](int i) { return static_cast<int16_t>(8192 + 16000 * std::sin(2 * kPi * 7 * i / 44100.0)); });
    WholeSecondAcross();
    Program().interaction.mouseState.selectionSet = 0;
    // Cleared, so that the 7 Hz found later must come from this command.
    Program().painters.frequencyEstimate = 0;
    Command(kCommandStatistics);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Program().painters.statisticsShown, 1);
    const WorkArray v = RowValues(Program().acquisition, Channel(1), 1, 0, 44100);
    // The same whole second goes through the statistics function directly, and the mean is
    // formatted as the display line is expected to be.
    const SelectionStatistics s = ComputeStatistics(v, 44100);
    char mean[64];
    std::snprintf(mean, sizeof mean, "Mean = %.3f V", s.mean);
    EXPECT_EQ(StatisticsLine(Program().texts, 1), mean);
    // rfind with position 0 tests whether the text begins with the given words.
    EXPECT_EQ(StatisticsLine(Program().texts, 2).rfind("Standard Deviation = ", 0), 0u);
    // The codes give 0.25 plus or minus 16000 / 32767 = 0.488: a maximum near 0.738, a minimum
    // near -0.238 and a difference near 0.977. Only the leading digits are compared.
    EXPECT_EQ(StatisticsLine(Program().texts, 3).rfind("Maximum = 0.7", 0), 0u);
    EXPECT_EQ(StatisticsLine(Program().texts, 4).rfind("Minimum = -0.2", 0), 0u);
    EXPECT_EQ(StatisticsLine(Program().texts, 5).rfind("Maximum - Minimum = 0.97", 0), 0u);
    EXPECT_EQ(StatisticsLine(Program().texts, 6), "");  // no time span without a selection
    EXPECT_NEAR(Program().painters.frequencyEstimate, 7.0, 0.05);
    EXPECT_EQ(Program().sensors.sensorName[kProcessedSensor], "Statistics(Original Data)");
    // Without a selection the processed channel is a plain copy of the source.
    EXPECT_EQ(Channel(2)[1234], Channel(1)[1234]);

    // Painting must not use the results up; they stay until the mode ends or they are cleared.
    m_view->Repaint();
    EXPECT_EQ(Program().painters.statisticsShown, 1);
    // A save keeps them; the file brings them back.
    const std::string path = Program().acquisition.dataFolder + "/statistics.vq6";
    ASSERT_TRUE(m_view->SaveDocumentToPath(path));
    // Empties the display first, so that what is found after loading can only come from the file.
    ClearStatisticsDisplay(Program());
    ASSERT_TRUE(m_view->LoadSettingsFromPath(path));
    EXPECT_EQ(Program().painters.statisticsShown, 1);
    EXPECT_EQ(StatisticsLine(Program().texts, 1), mean);
    // Leaving the mode takes them away.
    Command(kCommandExitDataAnalysis);
    EXPECT_EQ(Program().acquisition.analysisMode, 0);
    EXPECT_EQ(Program().painters.statisticsShown, 0);
    EXPECT_EQ(StatisticsLine(Program().texts, 1), "");
}

TEST_F(AnalysisViewTest, StatisticsOfASelectionAddTheTimeSpan) {
    SoundSensorRecording([](int i) { return static_cast<int16_t>(i % 30000); });
    WholeSecondAcross();
    const PlotRect& p = Program().display.plotRect;
    SetSelection(p.left + p.width / 4, p.left + p.width / 2);
    // Worked out with the program's own function before the command, as a reference for what
    // channel 2 must hold inside and around the selection.
    const SampleSpan selection = StatisticsSelection(Program(), Program().interaction.mouseState.selectionLeft,
                                                     Program().interaction.mouseState.selectionRight, Count());
    Command(kCommandStatistics);
    const std::string rate = StatisticsLine(Program().texts, 7);
    // An assertion, since the next lines cut the text at fixed places.
    ASSERT_EQ(rate.rfind("Time Reciprocal (1/t) = ", 0), 0u) << rate;
    EXPECT_EQ(rate.substr(rate.size() - 2), "Hz");
    // The number starts after the 24 characters of "Time Reciprocal (1/t) = ". A quarter of a
    // second gives 1 / 0.25 = 4 Hz.
    EXPECT_NEAR(std::strtod(rate.c_str() + 24, nullptr), 4.0, 1e-4) << rate;
    EXPECT_EQ(StatisticsLine(Program().texts, 6).substr(StatisticsLine(Program().texts, 6).size() - 2), "ms")
        << StatisticsLine(Program().texts, 6);
    // The slot of each line among the nine texts a data file keeps: a text that is no line, the tail marker,
    // the five results, then the time span and its reciprocal. Saving and loading keeps every slot.
    Program().texts.statisticsTexts[0] = "kept";
    // Index 0 is the text set by hand just above, and the lines start at index 2. Each entry is
    // only the beginning of its text; the one at index 1 is a placeholder that the loop skips.
    const std::array<const char*, 9> slots = {"kept",
                                              "",
                                              "Mean = ",
                                              "Standard Deviation = ",
                                              "Maximum = ",
                                              "Minimum = ",
                                              "Maximum - Minimum = ",
                                              "Time Difference (t) = 25",
                                              "Time Reciprocal (1/t) = "};
    // Used before the save and after the load, so both states meet the same demands. The marker is
    // a parameter because the load leaves a fixed value there.
    const auto checkSlots = [&](const char* when, const std::string& marker) {
        EXPECT_EQ(Program().texts.statisticsTexts[1], marker) << when;
        for (size_t k = 0; k < slots.size(); ++k)
            if (k != 1) {
                EXPECT_EQ(Program().texts.statisticsTexts[k].rfind(slots[k], 0), 0u)
                    << when << " slot " << k << ": " << Program().texts.statisticsTexts[k];
            }
        for (int line = 1; line <= kStatisticsLineCount; ++line)
            EXPECT_EQ(&StatisticsLine(Program().texts, line),
                      &Program().texts.statisticsTexts[static_cast<size_t>(line + 1)])
                << line;
    };
    // Passing the slot's present text leaves the marker open here; only after the load must it be
    // "2".
    checkSlots("after the command", Program().texts.statisticsTexts[1]);
    const std::string path = Program().acquisition.dataFolder + "/statistics-span.vq6";
    ASSERT_TRUE(m_view->SaveDocumentToPath(path));
    // All nine are emptied, so that a slot the file does not restore would fail the second check.
    for (std::string& text : Program().texts.statisticsTexts) text.clear();
    ASSERT_TRUE(m_view->LoadSettingsFromPath(path));
    checkSlots("after a save and a load", "2");
    // Before the selection channel 2 holds its first value, after it the value that follows it.
    EXPECT_EQ(Channel(2)[0], Channel(1)[static_cast<size_t>(selection.start)]);
    // The end is exclusive, so this is the first sample behind the selection, not its last one.
    EXPECT_EQ(Channel(2)[44099], Channel(1)[static_cast<size_t>(selection.end)]);
    EXPECT_EQ(Channel(2)[static_cast<size_t>(selection.start + 5)],
              Channel(1)[static_cast<size_t>(selection.start + 5)]);
}

TEST_F(AnalysisViewTest, StatisticsInManualSamplingStayInsideTheBuffers) {
    SensorBoxRecording(0, [](int i) { return static_cast<int16_t>(i * 100); });
    Program().document.manualSampling = 1;
    // Only 50 points count as data, while the recording's buffer is far longer.
    Program().document.manualPointCount = 50;
    Program().display.channelTimeSpan[0] = 1;
    Program().painters.channelStartSample[0] = 0;
    const PlotRect& p = Program().display.plotRect;
    // The selection lies in the right half of the plot and stops ten pixels short of its edge.
    SetSelection(p.left + p.width / 2, p.left + p.width - 10);
    Command(kCommandStatistics);
    EXPECT_EQ(Program().painters.statisticsShown, 1);
    // The codes climb by 100 per point, so the maximum shows how far the reading went: point 49
    // has 4900 / 32767 = 0.1495, which rounds to 0.150.
    EXPECT_EQ(StatisticsLine(Program().texts, 3).rfind("Maximum = 0.15", 0), 0u)
        << StatisticsLine(Program().texts, 3);  // point 49
}

TEST_F(AnalysisViewTest, InstantaneousFrequencyRefusesInItsOrder) {
    struct Case {
        int input;
        int durationIndex;
        const char* frequency;
        const char* text;
    };
    // Each row clears the obstacle of the one before. The first fails on input, duration and
    // frequency, but only the input is reported; the second fails on duration and frequency and
    // reports the duration. The last two sit 1 Hz outside the limits on either side.
    const Case cases[] = {{10, 3, "1000", "This feature is temporary available for Sound sensor only!"},
                          {0, 3, "1000", "This feature temporary supports up to 5sec only!"},
                          {0, 0, "4499", "Please generate between 4500Hz and 5500Hz"},
                          {0, 0, "5501", "Please generate between 4500Hz and 5500Hz"}};
    SoundSensorRecording([](int i) { return static_cast<int16_t>(i % 100); });
    for (const Case& c : cases) {
        Program().acquisition.inputType = ToInputType(c.input);
        Program().acquisition.monitorDuration = kMonitorDurations[static_cast<size_t>(c.durationIndex)];
        // ChangeValue sets the text without sending a text event, so no handler of the edit field
        // runs before the command reads it.
        m_view->Controls().Edit(IDC_FREQUENCY_EDIT)->ChangeValue(c.frequency);
        const size_t before = Boxes().size();
        Command(kCommandInstantaneousFrequency);
        ASSERT_EQ(Boxes().size(), before + 1);
        EXPECT_EQ(Boxes().back().text, c.text);
        EXPECT_EQ(Boxes().back().caption, "Vantiro");
        // Every refusal comes before the mode is entered, so the recording stays as it was for the
        // next case.
        EXPECT_EQ(Program().acquisition.analysisMode, 0);
        EXPECT_EQ(Program().document.instantFrequencyShown, 0);
    }
}

TEST_F(AnalysisViewTest, InstantaneousFrequencyOfA5000HzTone) {
    SoundSensorRecording(
        [](int i) { return static_cast<int16_t>(std::lround(20000 * std::sin(2 * kPi * 5000 * i / 44100.0))); });
    m_view->Controls().Edit(IDC_FREQUENCY_EDIT)->ChangeValue("5000");
    // Switched on so that the command can be seen to switch it off.
    Program().painters.autoStatistics = 1;
    Command(kCommandInstantaneousFrequency);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Program().document.instantFrequencyShown, 1);
    EXPECT_EQ(Program().painters.autoStatistics, 0);
    EXPECT_EQ(Program().display.displayMode, DisplayMode::OriginalAndProcessedOverlap);
    EXPECT_EQ(Program().sensors.sensorName[kProcessedSensor], "Instantaneous Frequency");
    EXPECT_EQ(Program().sensors.sensorUnit[kProcessedSensor], "Hz");
    const double lo = Program().sensors.sensorMin[kProcessedSensor], hi = Program().sensors.sensorMax[kProcessedSensor];
    // The range is centred on the generator frequency, so code 0 stands for exactly 5000 Hz.
    EXPECT_NEAR((lo + hi) / 2, 5000, 1e-6);
    // Twenty windows of 2205 samples; the first segment is flat at the generator frequency (code 0).
    for (size_t i = 0; i < 2204; i += 100) EXPECT_EQ(Channel(2)[i], 0) << i;
    for (size_t i = 0; i < 44100; i += 300) {
        // Turns a code back into a frequency. The range from lo to hi covers 65534 steps, twice
        // 32767, so code 32767 gives 5000 plus half the range, which is hi.
        const double f = 5000 + Channel(2)[i] * (hi - lo) / 65534;
        // Allows one percent around the tone, as the windows after the flat first segment hold
        // measured values.
        ASSERT_NEAR(f, 5000, 50) << i;
    }
    // The fixed scales end with the mode, so later readings are not clamped to +-1.
    m_boxes->SetAnswer(platform::IDYES);
    // Clearing the data has to end the frequency display along with the mode; the shown flag is
    // checked first, then its effect on the scales.
    m_view->ClearAllData();
    EXPECT_EQ(Program().document.instantFrequencyShown, 0);
    Program().acquisition.inputType = InputType::UsbLogger;
    Program().acquisition.channelSensor[0] = kSensor;
    DefineSensor(kSensor, "Test Sensor", "V", -5, 5);
    UpdateChannelScales(Program());
    // The highest code must read as the sensor's full 5 V, which shows that the scales follow the
    // sensor again.
    EXPECT_NEAR(RawToPhysical(Program().acquisition, 32767, 1), 5, 1e-9);
}
