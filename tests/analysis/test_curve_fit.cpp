// The curve-fit numerics against closed forms: exact model data must give back the coefficients that
// made it, and noisy data must land on a minimum of the chi-square.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/curve_fit.h"

namespace {

struct Points {
    std::vector<double> x, y;
};

// 10^4 points over 10 s (the inverse types start at 1 s, away from the pole).
Points LinearModelPoints(int type, const std::vector<double>& a) {
    Points p;
    const double first = IsInverseFit(type) ? 1.0 : 0.0;
    for (int i = 0; i < 10000; ++i) {
        const double x = first + i * 1e-3;
        p.x.push_back(x);
        p.y.push_back(LinearModelValue(a, type, x));
    }
    return p;
}

std::vector<double> Coefficients(int type, int degree) {
    std::vector<double> a(static_cast<size_t>(degree + 1), 0.0);
    const bool lastOnly = type == kInversePowerFit || type == kPowerTermFit;
    for (int i = lastOnly ? degree : 0; i <= degree; ++i) a[static_cast<size_t>(i)] = (i % 2 ? -1.5 : 2.25) / (i + 1);
    return a;
}

TEST(LinearFit, ExactModelDataGivesItsCoefficientsBack) {
    for (int type : {1, 2, 3, 4}) {
        for (int degree : {1, 2, 5, 10}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " degree " << degree);
            const std::vector<double> a = Coefficients(type, degree);
            const Points p = LinearModelPoints(type, a);
            const auto fit = FitLinearModel(p.x, p.y, type, degree + 1);
            ASSERT_TRUE(fit.has_value());
            ASSERT_EQ(fit->size(), a.size());
            const double tolerance = degree <= 5 ? 1e-6 : 1e-3;
            for (size_t i = 0; i < a.size(); ++i) {
                if (a[i] == 0) {
                    EXPECT_EQ((*fit)[i], 0.0);
                } else {
                    EXPECT_NEAR((*fit)[i], a[i], tolerance * std::abs(a[i])) << "term " << i;
                }
            }
            // The curve within 1e-9 of the data's range.
            double lo = p.y[0], hi = p.y[0], worst = 0;
            for (size_t i = 0; i < p.x.size(); ++i) {
                lo = std::min(lo, p.y[i]), hi = std::max(hi, p.y[i]);
                worst = std::max(worst, std::abs(LinearModelValue(*fit, type, p.x[i]) - p.y[i]));
            }
            EXPECT_LE(worst, 1e-9 * (hi - lo) + 1e-12);
        }
    }
}

TEST(LinearFit, InverseTypesLeaveOutThePointAtZero) {
    std::vector<double> x{0, 1, 2, 4}, y{1e9, 5, 3, 2};  // y = 1 + 4/x away from 0
    const auto fit = FitLinearModel(x, y, kInversePolynomialFit, 2);
    ASSERT_TRUE(fit.has_value());
    EXPECT_NEAR((*fit)[0], 1, 1e-12);
    EXPECT_NEAR((*fit)[1], 4, 1e-12);
}

TEST(LinearFit, TooFewPointsOrNoSpreadIsSingular) {
    const std::vector<double> x{0, 1, 2, 3, 4}, y{1, 2, 3, 4, 5};
    EXPECT_FALSE(FitLinearModel(x, y, kPolynomialFit, 11).has_value());
    const std::vector<double> same{2, 2, 2, 2, 2};
    EXPECT_FALSE(FitLinearModel(same, y, kPolynomialFit, 2).has_value());
    // Every point at x = 0: nothing left for an inverse fit.
    const std::vector<double> zeros(5, 0.0);
    EXPECT_FALSE(FitLinearModel(zeros, y, kInversePowerFit, 2).has_value());
}

TEST(LinearFitResultLines, FollowTheTypeAndTheNumberOfTerms) {
    std::string l1, l2;
    LinearFitResultLines(kPolynomialFit, std::vector<double>{2, 3}, 1.0, l1, l2);
    EXPECT_EQ(l1, "Equation of the Curve: A = 2.00000 ; B = 3.00000 ; r = 1.000");
    EXPECT_EQ(l2, "");

    LinearFitResultLines(kPolynomialFit, std::vector<double>{0.000004, 150000, 99999, 0, 1.5, -2, 7}, 0.5, l1, l2);
    EXPECT_EQ(l1,
              "Equation of the Curve: A = 4.00e-06 ; B = 1.50e+05 ; C = 99999.00000 ; D = 0.00e+00 ; E = 1.50000 ; ");
    EXPECT_EQ(l2, "F = -2.00000 ; G = 7.00000");

    LinearFitResultLines(kInversePolynomialFit, std::vector<double>{1, 2, 3}, 0, l1, l2);
    EXPECT_EQ(l1, "Equation of the Curve: A = 1.00000 ; B = 2.00000 ; C = 3.00000");
    EXPECT_EQ(l2, "");

    l1 = "kept", l2 = "kept too";
    LinearFitResultLines(kInversePowerFit, std::vector<double>{0, 0, 0, 6.5}, 0, l1, l2);
    EXPECT_EQ(l1, "Equation of the Curve: A = 6.50000");
    EXPECT_EQ(l2, "kept too");
    LinearFitResultLines(kPowerTermFit, std::vector<double>{0, 2}, 0, l1, l2);
    EXPECT_EQ(l1, "Equation of the Straight Line: A = 2.00000");
    l1 = "kept";
    LinearFitResultLines(kPowerTermFit, std::vector<double>(8, 1.0), 0, l1, l2);
    EXPECT_EQ(l1, "kept");
}

TEST(Regression, MatchesTheClosedForm) {
    const std::vector<double> x{0, 1, 2, 3}, y{1, 3, 2, 5};
    const auto line = FitStraightLine(x, y);
    ASSERT_TRUE(line.has_value());
    EXPECT_NEAR(line->slope, 1.1, 1e-12);
    EXPECT_NEAR(line->intercept, 1.1, 1e-12);
    EXPECT_NEAR(Correlation(x, y), 0.8315218406202999, 1e-12);
    EXPECT_EQ(RegressionResultLine(3, 1, 1), "Equation of the Straight Line: y = (3.00000) x + (1.00000) , r = 1.000");
    // An undefined r is 0; a side without two points or spread has no line.
    EXPECT_EQ(Correlation(std::vector<double>{1, 2, 3}, std::vector<double>{4, 4, 4}), 0.0);
    EXPECT_FALSE(FitStraightLine(std::vector<double>{1}, std::vector<double>{2}).has_value());
    EXPECT_FALSE(FitStraightLine(std::vector<double>{1, 1}, std::vector<double>{2, 3}).has_value());
    EXPECT_EQ(TwoSegmentResultLine({2, 1}, {-0.5, 10}), "y1 = (2) x1 + (1)      y2 = (-0.5) x2 + (10)");
}

TEST(Regression, NormalizeToAxisClipsAndRefusesAFlatLine) {
    EXPECT_DOUBLE_EQ(*NormalizeToAxis(1, 2, 5, 0, 10), 2.0);
    EXPECT_DOUBLE_EQ(*NormalizeToAxis(1, 2, 25, 0, 10), 4.5);
    EXPECT_DOUBLE_EQ(*NormalizeToAxis(1, 2, -5, 0, 10), -0.5);
    EXPECT_FALSE(NormalizeToAxis(1, 0, 5, 0, 10).has_value());
}

struct ModelCase {
    int model;
    std::vector<double> parameters;
    double dt;
};

Points ModelPoints(const ModelCase& c, int n, double noise) {
    Points p;
    for (int i = 0; i < n; ++i) {
        const double x = i * c.dt;
        const double y = ModelValue(c.model, c.parameters, x);
        // A deterministic wobble of at most `noise` of the value.
        p.x.push_back(x);
        p.y.push_back(y * (1 + noise * std::sin(i * 12.9898)));
    }
    return p;
}

const std::vector<ModelCase> kModels = {
    {1, {3, -1}, 0.005},
    {2, {2, -1.5, 0.5}, 0.005},
    {4, {3, -0.8, 2}, 0.005},
    {5, {1.5, 6.28318530717958 * 1.3, 0.1, 0.25}, 0.002},
};

TEST(NonlinearFit, ExactDataFromTheStartingValuesGivesTheParameters) {
    for (const ModelCase& c : kModels) {
        SCOPED_TRACE(testing::Message() << "model " << c.model);
        const Points p = ModelPoints(c, 1000, 0);
        double frequency = 0;
        const std::vector<double> start = NonlinearStartingValues(c.model, p.y, c.dt, frequency);
        const double reference = c.model == 5 ? ChiSquare(c.model, start, p.x, p.y) : 0;
        const NonlinearOutcome out = FitNonlinearModel(c.model, p.x, p.y, start, reference);
        ASSERT_EQ(out.status, NonlinearStatus::Converged);
        for (size_t i = 0; i < c.parameters.size(); ++i)
            EXPECT_NEAR(out.parameters[i], c.parameters[i], 1e-4 * std::max(1.0, std::abs(c.parameters[i]))) << i;
    }
}

TEST(NonlinearFit, NoisyDataEndsAtAMinimumOfTheChiSquare) {
    for (const ModelCase& c : kModels) {
        SCOPED_TRACE(testing::Message() << "model " << c.model);
        const Points p = ModelPoints(c, 1000, 0.003);
        double frequency = 0;
        const std::vector<double> start = NonlinearStartingValues(c.model, p.y, c.dt, frequency);
        const NonlinearOutcome out = FitNonlinearModel(c.model, p.x, p.y, start, 0);
        ASSERT_EQ(out.status, NonlinearStatus::Converged);
        // No small move of any parameter lowers the chi-square noticeably.
        for (size_t i = 0; i < out.parameters.size(); ++i)
            for (double step : {1e-4, -1e-4}) {
                std::vector<double> moved = out.parameters;
                moved[i] += step * std::max(1.0, std::abs(moved[i]));
                EXPECT_GE(ChiSquare(c.model, moved, p.x, p.y), out.chiSquare * (1 - 1e-9)) << i;
            }
        for (size_t i = 0; i < c.parameters.size(); ++i)
            EXPECT_NEAR(out.parameters[i], c.parameters[i], 0.02 * std::max(1.0, std::abs(c.parameters[i]))) << i;
    }
}

TEST(NonlinearFit, SineStartingValuesEstimateTheFrequency) {
    const ModelCase c{5, {1, 6.28318530717958 * 2, 0, 0}, 0.001};
    const Points p = ModelPoints(c, 2000, 0);
    double frequency = 0;
    const std::vector<double> start = NonlinearStartingValues(5, p.y, c.dt, frequency);
    EXPECT_NEAR(frequency, 2, 0.01);
    EXPECT_NEAR(start[0], 1, 1e-3);
    EXPECT_NEAR(start[3], 0, 1e-3);
    // Fewer than two mean crossings keep the last estimate.
    double kept = 7;
    NonlinearStartingValues(5, std::vector<double>{0, 1, 2, 3}, 1, kept);
    EXPECT_EQ(kept, 7);
}

TEST(NonlinearFit, FailuresGiveNoNumbers) {
    double frequency = 1;
    std::vector<double> crossing, line, flat(100, 4.0);
    for (int i = 0; i < 100; ++i) crossing.push_back(1 - i * 0.05), line.push_back(2 + i * 0.1);
    std::vector<double> x(100);
    for (int i = 0; i < 100; ++i) x[static_cast<size_t>(i)] = i * 0.01;
    struct Case {
        const char* name;
        int model;
        const std::vector<double>* y;
    };
    for (const Case& c : {Case{"model 1 crossing 0", 1, &crossing}, Case{"model 4 on a line", 4, &line},
                          Case{"model 5 on a flat record", 5, &flat}}) {
        SCOPED_TRACE(c.name);
        const std::vector<double> start = NonlinearStartingValues(c.model, *c.y, 0.01, frequency);
        EXPECT_EQ(FitNonlinearModel(c.model, x, *c.y, start).status, NonlinearStatus::NotFinite);
    }
    // The step cap.
    const Points p = ModelPoints(kModels[0], 1000, 0.003);
    EXPECT_EQ(FitNonlinearModel(1, p.x, p.y, {1, -3}, 0, 1).status, NonlinearStatus::StepLimit);
    // Fewer points than parameters.
    EXPECT_EQ(FitNonlinearModel(5, std::vector<double>{1, 2}, std::vector<double>{1, 2}, {1, 1, 1, 1}).status,
              NonlinearStatus::Singular);
}

// A exp(B X) over y = 0.2 x^2 + 0.5 x - 1, x from -4 to 5 in 500 pairs: the early steps overshoot and are
// rejected, and the fit goes on with more damping to the least-squares fit. The reference is scipy's
// curve_fit, which reaches the same minimum from four starts (A, B) = (1, 0.5), (0.1, 1), (1, 1), (0.5, 0.2).
TEST(NonlinearFit, ARejectedStepDampsAndTriesAgainUntilTheLeastSquaresFit) {
    Points p;
    for (int i = 0; i < 500; ++i) {
        const double x = -4 + 9.0 * i / 499;
        p.x.push_back(x);
        p.y.push_back(0.2 * x * x + 0.5 * x - 1);
    }
    constexpr double kA = 0.18497160817999106, kB = 0.7461006762615829, kSum = 369.5048446325258;
    double frequency = 0;
    const std::vector<double> start = NonlinearStartingValuesOfPairs(1, p.x, p.y, frequency);
    for (const std::vector<double>& from : {start, std::vector<double>{1, 0.5}, std::vector<double>{0.5, 0.2}}) {
        SCOPED_TRACE(testing::Message() << "from A = " << from[0] << ", B = " << from[1]);
        const NonlinearOutcome out = FitNonlinearModel(1, p.x, p.y, from, 0);
        ASSERT_EQ(out.status, NonlinearStatus::Converged);
        EXPECT_NEAR(out.parameters[0], kA, 1e-5);
        EXPECT_NEAR(out.parameters[1], kB, 1e-5);
        EXPECT_NEAR(out.chiSquare, kSum, 1e-4);
        EXPECT_NEAR(ChiSquare(1, out.parameters, p.x, p.y), out.chiSquare, 1e-9 * kSum);
    }
}

// Started at the minimum no step lowers the chi-square: the damping rises to its bound and the fit ends
// there, where it started, after a few tries.
TEST(NonlinearFit, AtTheMinimumEveryStepIsRejectedAndTheFitEndsAtTheDampingBound) {
    const Points p = ModelPoints(kModels[0], 200, 0.01);
    const NonlinearOutcome best = FitNonlinearModel(1, p.x, p.y, {2.5, -0.9}, 0);
    ASSERT_EQ(best.status, NonlinearStatus::Converged);
    const NonlinearOutcome again = FitNonlinearModel(1, p.x, p.y, best.parameters, best.chiSquare);
    EXPECT_EQ(again.status, NonlinearStatus::Converged);
    EXPECT_NEAR(again.chiSquare, best.chiSquare, 1e-12 * best.chiSquare);
    EXPECT_NEAR(again.parameters[0], best.parameters[0], 1e-6);
    EXPECT_NEAR(again.parameters[1], best.parameters[1], 1e-6);
    // 0.001 raised tenfold past 1e10 takes 14 tries at most (an accepted step on the way would add one).
    EXPECT_LE(again.iterations, 16);
}

// The resonance curve: its derivatives are its slopes, its starting values sit at the peak and the
// half-power width, and from them the fit finds the curve the pairs were made from, in any order of x.
TEST(NonlinearFit, TheResonanceCurveStartsAtItsPeakAndFitsItsPairs) {
    const std::vector<double> truth{0.2, 0.1, 0.5};
    for (double x : {0.1, 0.45, 0.5, 0.62, 1.3}) {
        std::vector<double> dyda(3);
        ModelValue(kResonanceModel, truth, x, dyda);
        for (size_t i = 0; i < 3; ++i) {
            std::vector<double> up = truth, down = truth;
            const double h = 1e-6;
            up[i] += h, down[i] -= h;
            const double slope = (ModelValue(kResonanceModel, up, x) - ModelValue(kResonanceModel, down, x)) / (2 * h);
            EXPECT_NEAR(dyda[i], slope, 1e-5 * std::max(1.0, std::abs(slope))) << "x " << x << " parameter " << i;
        }
    }
    Points p;
    const int n = 2000;
    for (int i = 0; i < n; ++i) {
        // From the far end every other pair, as a sweep up and down.
        const int k = i % 2 == 0 ? i / 2 : n - 1 - i / 2;
        const double x = 0.1 + 0.85 * k / (n - 1);
        p.x.push_back(x);
        p.y.push_back(ModelValue(kResonanceModel, truth, x));
    }
    const std::vector<double> start = ResonanceStartingValues(p.x, p.y);
    ASSERT_EQ(start.size(), 3u);
    // The peak lies at x = sqrt(C^2 - B^2 / 2); the curve stands above its 2^(-1/2) over about B.
    const double ymax = *std::max_element(p.y.begin(), p.y.end());
    EXPECT_NEAR(start[2], std::sqrt(0.25 - 0.005), 1e-3);
    EXPECT_NEAR(start[1], 0.1, 0.01);
    EXPECT_NEAR(start[0], start[1] * start[2] * ymax, 1e-12);
    const NonlinearOutcome out = FitNonlinearModel(kResonanceModel, p.x, p.y, start, 0);
    ASSERT_EQ(out.status, NonlinearStatus::Converged);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(out.parameters[i], truth[i], 1e-6) << i;
    // A flat record has no peak to start from.
    const std::vector<double> flat(p.x.size(), 0.0);
    EXPECT_NE(FitNonlinearModel(kResonanceModel, p.x, flat, ResonanceStartingValues(p.x, flat), 0).status,
              NonlinearStatus::Converged);
}

// X-Y pairs away from x = 0 and out of the order of x (a record that runs back and forth): the rules over
// time, taken over the pairs sorted by x, start each model close enough to fit it exactly.
TEST(NonlinearFit, StartingValuesOfXYPairsFitEachModel) {
    for (const ModelCase& c : kModels) {
        SCOPED_TRACE(testing::Message() << "model " << c.model);
        Points p;
        const int n = 1000;
        for (int i = 0; i < n; ++i) {
            // Every other pair from the far end: x runs up and down.
            const int k = i % 2 == 0 ? i / 2 : n - 1 - i / 2;
            const double x = 0.7 + k * c.dt;
            p.x.push_back(x);
            p.y.push_back(ModelValue(c.model, c.parameters, x));
        }
        double frequency = 0;
        const std::vector<double> start = NonlinearStartingValuesOfPairs(c.model, p.x, p.y, frequency);
        ASSERT_EQ(start.size(), c.parameters.size());
        const double reference = c.model == 5 ? ChiSquare(c.model, start, p.x, p.y) : 0;
        const NonlinearOutcome out = FitNonlinearModel(c.model, p.x, p.y, start, reference);
        ASSERT_EQ(out.status, NonlinearStatus::Converged);
        // The sine's phase is found up to whole periods: the curve is compared there.
        for (size_t i = 0; i < c.parameters.size(); ++i)
            if (c.model != 5 || i != 2) {
                EXPECT_NEAR(out.parameters[i], c.parameters[i], 1e-4 * std::max(1.0, std::abs(c.parameters[i]))) << i;
            }
        for (double x : {0.7, 1.5, 2.6})
            EXPECT_NEAR(ModelValue(c.model, out.parameters, x), ModelValue(c.model, c.parameters, x), 1e-4) << x;
        if (c.model == 5) {
            EXPECT_NEAR(frequency, 1.3, 0.01);
        }
    }
    double frequency = 0;
    EXPECT_TRUE(
        NonlinearStartingValuesOfPairs(3, std::vector<double>{1, 2}, std::vector<double>{1, 2}, frequency).empty());
    EXPECT_EQ(NonlinearResultLine(std::vector<double>{1, 2, 3, 4}),
              "Equation of the Curve: A = 1.00000 ; B = 2.00000 ; C = 3.00000, D = 4.00000");
}

}  // namespace
