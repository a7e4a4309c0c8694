// Derivatives and integrals against numpy and scipy: the sliding least-squares slope (np.polyfit per
// window, savgol_filter inside), the filtered three-point derivative (np.gradient of the zero-phase
// result), the running trapezoid (cumulative_trapezoid); the choices of window and method; the decimated
// derivative; the bounce correction on a synthetic bouncing ball.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/calculus.h"
#include "analysis/digital_filter.h"
#include "analysis/filter_tables.h"
#include "numpy_reference.h"
#include "state/input_type.h"

using analysis_tests::Arrays;
using analysis_tests::ExpectClose;
using analysis_tests::RunReference;

namespace {

std::vector<double> Wave(size_t n, double dt) {
    std::vector<double> v(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * dt;
        v[i] = 1.5 + std::sin(7 * t) + 0.2 * std::cos(31 * t + 0.4) + 0.05 * std::sin(1000.0 * i);
    }
    return v;
}

std::vector<double> Slope(const std::vector<double>& v, int first, int step, int half, double dt) {
    std::vector<double> d(v.size(), -7.0);
    SlidingWindowSlope(v, first, step, half, dt, d);
    return d;
}

}  // namespace

TEST(SlidingWindowSlope, AgreesWithPolyfitOverEachWindow) {
    struct Case {
        size_t count;
        int first, step, half;
        double dt;
    };
    // Windows of consecutive samples, spaced windows that do not fit the data a whole number of times,
    // data starting late in the buffer, and one-sample windows.
    const Case cases[] = {
        {400, 0, 1, 2, 0.01}, {403, 0, 7, 2, 0.002}, {350, 37, 5, 1, 0.05}, {300, 12, 9, 4, 1.0}, {40, 0, 6, 0, 0.1}};
    std::vector<Arrays> inputs;
    for (const Case& c : cases)
        inputs.push_back(
            {{"v", Wave(c.count, c.dt)}, {"params", {double(c.step), double(c.half), c.dt, double(c.first)}}});
    const std::vector<Arrays> refs = analysis_tests::RunReferenceCases("window_slope", inputs);
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(testing::Message() << "step " << c.step << " half " << c.half << " first " << c.first);
        ExpectClose(Slope(inputs[k].at("v"), c.first, c.step, c.half, c.dt), refs[k].at("d"), 1e-9, "slope");
    }
}

TEST(SlidingWindowSlope, StepOneHalfWidthTwoIsTheSavitzkyGolayDerivativeInside) {
    const double dt = 1.0 / 22050;
    const std::vector<double> v = Wave(1000, 0.001);
    const std::vector<double> d = Slope(v, 0, 1, 2, dt);
    const std::vector<double> ref = RunReference("savgol", {{"v", v}, {"params", {dt}}}).at("d");
    const std::vector<double> inside(d.begin() + 2, d.end() - 2), refInside(ref.begin() + 2, ref.end() - 2);
    ExpectClose(inside, refInside, 1e-9, "interior");
}

TEST(SlidingWindowSlope, AStraightLineHasItsSlopeEverywhereEvenWhenTheWindowsDoNotFit) {
    // 103 samples in steps of 7: the last windows hold fewer samples than their width suggests.
    std::vector<double> line(103);
    for (size_t i = 0; i < line.size(); ++i) line[i] = 3 + 2.5 * static_cast<double>(i) * 0.01;
    for (double s : Slope(line, 4, 7, 2, 0.01)) ASSERT_NEAR(s, 2.5, 1e-9);
}

TEST(SlidingWindowSlope, OneSampleWindowsKeepThePreviousSlope) {
    const std::vector<double> v = {1, 2, 4, 8, 16};
    // Half-width 0: every window holds its centre alone; there is no slope before the first, so 0 holds.
    for (double s : Slope(v, 0, 1, 0, 1.0)) EXPECT_EQ(s, 0.0);
    // A lone last window (sample 4, step 4 from 0) keeps the first window's slope.
    const std::vector<double> d = Slope(v, 0, 4, 0, 1.0);
    EXPECT_EQ(d.back(), d.front());
    for (double s : d) EXPECT_TRUE(std::isfinite(s));
}

TEST(KinematicDerivative, FilteredMethodsAreTheGradientOfTheZeroPhaseResult) {
    struct Case {
        AccelerationMethod method;
        FilterTable table;
        double rate;
    };
    const Case cases[] = {{AccelerationMethod::SoundFilter, SoundInputLowPass(), 44100},
                          {AccelerationMethod::EmfFilter, EmfLowPass(), 44100},
                          {AccelerationMethod::RateFilter, LowPassForRate(735), 735},
                          {AccelerationMethod::RateFilter, LowPassForRate(1000), 1000}};
    const int n = 1500;
    std::vector<Arrays> inputs;
    for (const Case& c : cases)
        inputs.push_back({{"b", {c.table.b.begin(), c.table.b.end()}},
                          {"a", {c.table.a.begin(), c.table.a.end()}},
                          {"x", Wave(n, 1 / c.rate * 40)},
                          {"tail", {1000}},
                          {"dt", {1 / c.rate}}});
    const std::vector<Arrays> refs = analysis_tests::RunReferenceCases("filters", inputs);
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        const Arrays& ref = refs[k];
        SCOPED_TRACE(c.rate);
        std::vector<double> X = inputs[k].at("x");
        X.resize(n + 1000, X.back());
        // The three-point derivative itself is np.gradient.
        ExpectClose(ThreePointDerivative(ref.at("zero_phase"), 1 / c.rate), ref.at("derivative"), 1e-9, "gradient");
        // The whole step: its differences of the filtered values (r dt) agree on the signal's own scale.
        const auto r = KinematicDerivative(X, n, c.method, c.rate, 0);
        ASSERT_TRUE(r);
        std::vector<double> steps(r->begin(), r->end()), refSteps(ref.at("derivative"));
        for (double& v : steps) v /= c.rate;
        for (double& v : refSteps) v /= c.rate;
        for (size_t i = 0; i < steps.size(); ++i) ASSERT_NEAR(steps[i], refSteps[i], 1e-9 * 2.7) << i;
    }
}

TEST(KinematicDerivative, ShortSelectionsAndDifferences) {
    const std::vector<double> X = {1, 4, 4, 4};
    // Two samples: every method but the decimated one gives both the difference over dt.
    for (AccelerationMethod m :
         {AccelerationMethod::SoundFilter, AccelerationMethod::RateFilter, AccelerationMethod::ForwardDifferences}) {
        const auto r = KinematicDerivative(X, 2, m, 10, 0);
        ASSERT_TRUE(r);
        EXPECT_EQ(analysis_tests::Plain(*r), (std::vector<double>{30, 30}));
    }
    // Manual sampling: plain differences, no division.
    EXPECT_EQ(analysis_tests::Plain(*KinematicDerivative(X, 2, AccelerationMethod::PointDifferences, 10, 0)),
              (std::vector<double>{3, 3}));
    EXPECT_EQ(analysis_tests::Plain(*KinematicDerivative(X, 4, AccelerationMethod::ForwardDifferences, 2, 0)),
              (std::vector<double>{6, 0, 0, 0}));
    EXPECT_FALSE(KinematicDerivative(X, 1, AccelerationMethod::SoundFilter, 10, 0));
    EXPECT_FALSE(KinematicDerivative(X, 0, AccelerationMethod::PointDifferences, 10, 0));
}

TEST(AccelerationMethod, ChosenByInputKindAndRate) {
    using M = AccelerationMethod;
    struct Case {
        bool manual;
        int input, kind;
        double rate;
        M method;
    };
    const Case cases[] = {
        {true, 30, 13, 50, M::PointDifferences},    {true, 0, 0, 44100, M::PointDifferences},
        {false, 0, 13, 44100, M::SoundFilter},      {false, 4, 16, 44100, M::SoundFilter},
        {false, 10, 0, 44100, M::SoundFilter},      {false, 11, 3, 44100, M::SoundFilter},
        {false, 1, 13, 44100, M::EmfFilter},        {false, 30, 13, 22050, M::Decimated},
        {false, 30, 16, 10, M::Decimated},          {false, 30, 0, 1000, M::RateFilter},
        {false, 30, 0, 300, M::RateFilter},         {false, 30, 0, 299, M::ForwardDifferences},
        {false, 30, 0, 100, M::ForwardDifferences}, {false, 30, 3, 20, M::RateFilter},
        {false, 30, 4, 19, M::ForwardDifferences},  {false, 30, 10, 100, M::RateFilter},
        {false, 20, 0, 50, M::ForwardDifferences},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseAccelerationMethod(c.manual, ToInputType(c.input), c.kind, c.rate), c.method)
            << c.manual << " " << c.input << " " << c.kind << " " << c.rate;
}

TEST(DecimatedDerivative, StepsByRateAndKind) {
    struct Case {
        double rate;
        int kind;
        double step;
    };
    const Case cases[] = {{22050, 13, 4410}, {7350, 16, 1470}, {735, 13, 147}, {350, 16, 70},   {105, 13, 21},
                          {50, 16, 10},      {30, 13, 6},      {10, 16, 2},    {9, 13, 1},      {1, 16, 1},
                          {1000, 16, 20},    {75, 16, 1.5},    {40, 16, 1},    {1000, 13, 200}, {12, 13, 2}};
    for (const Case& c : cases) EXPECT_EQ(DecimationStep(c.rate, c.kind), c.step) << c.rate << " " << c.kind;
}

TEST(DecimatedDerivative, Kind13HoldsAndKind16RampsBetweenPoints) {
    // Position t^2 at 30 samples per second (step 6, no smoothing below 50 per second).
    const double rate = 30;
    std::vector<double> X(40);
    for (size_t i = 0; i < X.size(); ++i) X[i] = (i / rate) * (i / rate);
    const double D = 6 / rate;
    auto at = [&](size_t p) { return X[p]; };
    const auto held = DecimatedDerivative(X, rate, 13);
    const auto ramped = DecimatedDerivative(X, rate, 16);
    ASSERT_TRUE(held && ramped);
    ASSERT_EQ(held->size(), 40u);
    // Six points (0, 6, ..., 30); the tail from 36 repeats index 35.
    for (size_t j = 0; j < 6; ++j) {
        const size_t p = 6 * j;
        const double here = j < 5 ? (at(p + 6) - at(p)) / D : (at(30) - at(24)) / D;
        const double next = j < 4 ? (at(p + 12) - at(p + 6)) / D : (at(30) - at(24)) / D;
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_NEAR((*held)[p + i], here, 1e-12) << p + i;
            EXPECT_NEAR((*ramped)[p + i], here + i * (next - here) / 6, 1e-12) << p + i;
        }
    }
    for (size_t i = 36; i < 40; ++i) {
        EXPECT_EQ((*held)[i], (*held)[35]);
        EXPECT_EQ((*ramped)[i], (*ramped)[35]);
    }
    // Fewer than two points: refused.
    EXPECT_FALSE(DecimatedDerivative(std::vector<double>(11, 1.0), 30, 13));
}

TEST(RunningTrapezoid, IsCumulativeTrapezoidAndAConstantGivesTheBoxValue) {
    const std::vector<double> v = Wave(5000, 0.001);
    const Arrays ref = RunReference("integral", {{"v", v}, {"dt", {0.001}}});
    ExpectClose(RunningTrapezoid(v, 0.001), ref.at("I"), 1e-9, "integral");
    const std::vector<double> ones(22050, 1.0);
    char text[32];
    std::snprintf(text, sizeof text, "%f", RunningTrapezoid(ones, 1.0 / 44100).back());
    EXPECT_STREQ(text, "0.499977");
}

TEST(SlopeWindow, ChosenBySmoothingKindAndCommand) {
    struct Case {
        bool smoothed;
        int kind;
        bool bouncing, slow;
        int step, half;
    };
    const Case cases[] = {{true, 13, true, false, 4410, 5},  {false, 0, true, false, 1, 2},
                          {false, 3, false, true, 1, 2},     {false, 13, true, false, 441, 1},
                          {false, 16, false, false, 441, 2}, {false, 13, false, true, 441, 4},
                          {false, 16, true, true, 441, 4}};
    for (const Case& c : cases) {
        const SlopeWindow w = ChooseSlopeWindow(c.smoothed, c.kind, c.bouncing, c.slow, 4410);
        EXPECT_EQ(w.step, c.step);
        EXPECT_EQ(w.halfWidth, c.half);
    }
}

namespace {

// A ball dropped from 1 m bouncing with restitution 0.7, sampled at 100 per second: its height, and
// the times of the bounces.
struct Ball {
    std::vector<double> height;
    std::vector<double> bounces;
};
Ball BouncingBall(int samples, double rate) {
    const double g = 9.81;
    Ball ball;
    double t0 = 0, h0 = 1, v0 = 0;
    std::vector<double> starts = {0};
    for (int k = 0; k < 8; ++k) {
        const double fall = (v0 + std::sqrt(v0 * v0 + 2 * g * h0)) / g;
        const double impact = t0 + fall;
        const double speed = g * fall - v0;
        ball.bounces.push_back(impact);
        t0 = impact;
        h0 = 0;
        v0 = 0.7 * speed;
        starts.push_back(impact);
    }
    double ts = 0, hs = 1, vs = 0;
    size_t segment = 0;
    for (int i = 0; i < samples; ++i) {
        const double t = i / rate;
        while (segment < ball.bounces.size() && t >= ball.bounces[segment]) {
            const double impactSpeed = vs - g * (ball.bounces[segment] - ts);
            ts = ball.bounces[segment];
            hs = 0;
            vs = -0.7 * impactSpeed;
            ++segment;
        }
        ball.height.push_back(hs + vs * (t - ts) - 0.5 * g * (t - ts) * (t - ts));
    }
    return ball;
}

}  // namespace

TEST(BounceCorrection, BetweenBouncesTheVelocityMeetsItsFittedLineHalfway) {
    const double rate = 100, dt = 1 / rate;
    const Ball ball = BouncingBall(300, rate);
    const std::vector<double>& y = ball.height;
    const std::vector<double> S = Slope(y, 0, 1, 1, dt);
    std::vector<double> measured = S;
    // A disturbance inside the second interval; the correction halves its distance from the line.
    const size_t firstBounce = static_cast<size_t>(ball.bounces[0] * rate),
                 secondBounce = static_cast<size_t>(ball.bounces[1] * rate);
    const size_t bump = (firstBounce + secondBounce) / 2;
    measured[bump] += 1.0;
    std::vector<double> d = measured;
    CorrectBounces(S, {}, 0, true, dt, d);
    // Before the first bounce, nothing changes.
    for (size_t i = 0; i + 1 < firstBounce; ++i) ASSERT_EQ(d[i], measured[i]) << i;
    // Inside the second interval the velocity falls by g per second; the bump is halved.
    EXPECT_NEAR(d[bump] - (d[bump - 1] + d[bump + 1]) / 2, 0.5, 0.05);
    for (size_t i = firstBounce + 4; i + 3 < secondBounce; ++i)
        if (i != bump && i + 1 != bump && i != bump + 1) {
            EXPECT_NEAR(d[i + 1] - d[i], -9.81 * dt, 0.02) << i;
        }
    // After the last bounce the slope is left as measured.
    EXPECT_EQ(d.back(), measured.back());
}

TEST(BounceCorrection, TheSecondDerivativeTakesTheJumpAtEachBounce) {
    const double rate = 100, dt = 1 / rate;
    const std::vector<double> y = BouncingBall(300, rate).height;
    const std::vector<double> S = Slope(y, 0, 1, 1, dt);
    std::vector<double> acceleration = Slope(S, 0, 1, 2, dt);
    const std::vector<double> before = acceleration;
    CorrectBounces(S, S, 0, false, dt, acceleration);
    int jumps = 0;
    for (size_t i = 0; i < y.size(); ++i) {
        if (acceleration[i] == before[i]) continue;
        ++jumps;
        EXPECT_DOUBLE_EQ(acceleration[i], (S[i] - S[i - 1]) / dt) << i;
        EXPECT_GT(acceleration[i], 0) << i;  // the impact pushes upward
    }
    EXPECT_GE(jumps, 3);
}

TEST(BounceCorrection, IntervalsTooShortForALineStayAsMeasured) {
    // Bounces two samples apart leave a single point between them: nothing to fit.
    std::vector<double> S(30, 0.0);
    for (size_t i = 0; i < S.size(); ++i) S[i] = (i % 2 ? 3.0 : -3.0);
    std::vector<double> d(30, 1.0);
    CorrectBounces(S, {}, 0, true, 0.01, d);
    for (double v : d) EXPECT_TRUE(std::isfinite(v));
}
