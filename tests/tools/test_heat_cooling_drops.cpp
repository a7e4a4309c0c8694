// The heat tools, cooling alignment, energy graphs, drop counter checks and the titration endpoint.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "state/acquisition_state.h"
#include "tools/cooling_energy.h"
#include "tools/drop_counter.h"
#include "tools/heat_tools.h"

namespace {

TEST(HeatTools, TheWorkedHeaterExampleRoundsLikeTheDialog) {
    const double i = RoundToDecimals(2.46, 2), v = RoundToDecimals(6.04, 1);
    const double dt = RoundToDecimals(120.04, 1), dtheta = RoundToDecimals(5.126, 2);
    EXPECT_DOUBLE_EQ(v, 6.0);
    EXPECT_DOUBLE_EQ(dt, 120.0);
    EXPECT_DOUBLE_EQ(dtheta, 5.13);
    EXPECT_EQ(SpecificHeatCapacity(v * i, dt, dtheta, 0.5), 691);
    EXPECT_EQ(SpecificHeatCapacity(v * i, dt, dtheta, 0), 0);
    EXPECT_EQ(SpecificHeatCapacity(v * i, dt, 0, 0.5), 0);
}

TEST(HeatTools, PercentageErrorAndTheTwoPointLaw) {
    EXPECT_EQ(PercentageErrorText(4200, 4000), "4.8");
    EXPECT_EQ(PercentageErrorText(2200, 2200), "0.0");
    const auto law = TwoPointLaw(0, 100, 0.1, 0.14);
    ASSERT_TRUE(law.has_value());
    EXPECT_NEAR(law->a, 2500, 1e-9);
    EXPECT_NEAR(law->b, -250, 1e-9);
    EXPECT_FALSE(TwoPointLaw(0, 100, 0.12, 0.12).has_value());
}

TEST(HeatTools, AHeaterRecordGivesWatersHeatCapacity) {
    // 10 samples a second for 200 s; channel 1 volts, 2 amps, 3 degrees, each x 1000 in its codes.
    const AcquisitionState acquisition{.channelScale = {1000, 1000, 1000, 1, 1, 1}};
    const int n = 2000;
    const double volts = 6.0, amps = 2.0, mass = 0.1, c = 4200;
    std::vector<int16_t> v(n), a(n), t(n);
    for (int k = 0; k < n; ++k) {
        v[k] = static_cast<int16_t>(volts * 1000 + (k % 7) - 3);  // a little noise around the mean
        a[k] = static_cast<int16_t>(amps * 1000 + (k % 5) - 2);
        t[k] = static_cast<int16_t>((20 + volts * amps * (k / 10.0) / (mass * c)) * 1000);
    }
    // The whole record over a 600-pixel plot; the user clicks at columns 100 and 500.
    const int plotLeft = 20, width = 600, height = 320;
    const int s1 = SampleAtPlotColumn(0, 1000, width, 100 + plotLeft, plotLeft, n);
    const int s2 = SampleAtPlotColumn(0, 1000, width, 500 + plotLeft, plotLeft, n);
    const double meanV = ChannelMeanBetween(acquisition, v, 1, s1, s2),
                 meanI = ChannelMeanBetween(acquisition, a, 2, s2, s1);
    // 8 amp divisions of 1 degree over half the plot height: the clicked rows of the two temperatures.
    const double perDegree = height * 0.5 / 8;
    const int y1 = static_cast<int>(std::lround(t[s1] / 1000.0 * perDegree));
    const int y2 = static_cast<int>(std::lround(t[s2] / 1000.0 * perDegree));
    const double dtheta = TemperatureDifference(y1, y2, 1.0, height);
    const double dt = TimeDifference(100, 500, 1000, width) * 200 / 1000;  // display units to seconds
    const double result = SpecificHeatCapacity(meanV * meanI, dt, dtheta, mass);
    EXPECT_NEAR(result, c, 0.005 * c);
}

TEST(HeatTools, MeansTakeOneSampleWhenThePointsShareIt) {
    const AcquisitionState acquisition{.channelScale = {1000, 1, 1, 1, 1, 1}};
    const std::vector<int16_t> codes = {1000, 2000, 3000, 4000};
    EXPECT_DOUBLE_EQ(ChannelMeanBetween(acquisition, codes, 1, 2, 2), 3.0);
    EXPECT_DOUBLE_EQ(ChannelMeanBetween(acquisition, codes, 1, 3, 1), 2.5);
    EXPECT_DOUBLE_EQ(ChannelMeanBetween(acquisition, codes, 1, -5, 99), 2.5);  // clamped to the buffer
}

TEST(CoolingAlignment, TheMovingCurveStartsAtItsFirstCrossingOfTheReference) {
    // Two Newton cooling curves in a 20-degree room; the second was started hotter.
    const double k = 0.002;
    std::vector<double> first(5000), second(5000);
    for (size_t i = 0; i < first.size(); ++i) {
        first[i] = 20 + 60 * std::exp(-k * i);
        second[i] = 20 + 75 * std::exp(-k * i);
    }
    const int crossing = FindAlignmentCrossing(first[0], second);
    // 75 e^{-k i} < 60 first at i > ln(75/60)/k.
    EXPECT_EQ(crossing, static_cast<int>(std::floor(std::log(75.0 / 60.0) / k)) + 1);
    // Moving the first curve against the second's value finds nothing: it never rises.
    EXPECT_EQ(FindAlignmentCrossing(second[0], first), -1);
    EXPECT_EQ(FindAlignmentCrossing(first[0], std::vector<double>{80, 80, 80}), -1);  // equality is no crossing
    EXPECT_EQ(FindAlignmentCrossing(1, std::vector<double>{}), -1);
    EXPECT_EQ(AlignmentScrollPosition(1000, 10000, 50000, 500), 400);
}

TEST(EnergyGraphs, AFallKeepsItsTotalEnergy) {
    const double m = 2, h0 = 1.5, g = 9.8, rate = 100;
    std::vector<double> h, v;
    for (int i = 0; h.empty() || h.back() > 0.05; ++i) {
        const double t = i / rate;
        h.push_back(h0 - 0.5 * g * t * t);
        v.push_back(-g * t);
    }
    const EnergyChannels e = ComputeEnergyChannels(h, v, m);
    for (size_t i = 0; i < e.total.size(); ++i) EXPECT_NEAR(e.total[i], m * 9.8 * h0, 0.01 * m * 9.8 * h0);
    EXPECT_NEAR(e.potential[0], 19.6 * h0, 1e-9);  // m = 2: 19.6 x height
    EXPECT_NEAR(e.kinetic[10], v[10] * v[10], 1e-9);
    // The range of the shown span covers the three energies there.
    const EnergyRange part = CommonEnergyRange(e, 10, 20);
    EXPECT_NEAR(part.max, e.total[10], 1e-9);
    EXPECT_NEAR(part.min, e.kinetic[10], 1e-9);
    const EnergyRange none = CommonEnergyRange(e, 100000, 20);
    EXPECT_EQ(none.min, 0);
    EXPECT_EQ(none.max, 0);
}

TEST(DropCounter, SettingsAndCalibrationRefusals) {
    EXPECT_EQ(CheckDropCounterSettings("", 0.05, false), "Please select a maximum volume!");
    EXPECT_EQ(CheckDropCounterSettings("60", 0.05, false), "PLease select an item from list box!");
    EXPECT_EQ(CheckDropCounterSettings("50", 0, false), "");
    EXPECT_EQ(CheckDropCounterSettings("50", 0, true), "Please enter a valid value for voluem(ml)/drop!");
    EXPECT_EQ(CheckDropCounterSettings("50", 100, true), "");

    EXPECT_EQ(UpdateDropCalibration(1, 40, 2).refusal, "Please press <Stop Calibration> button first!");
    EXPECT_EQ(UpdateDropCalibration(2, 0, 2).refusal, "No drop is detected!");
    EXPECT_EQ(UpdateDropCalibration(2, 40, 0).refusal, "Please enter a valid value of volume!");
    const CalibrationUpdate forty = UpdateDropCalibration(2, 40, 2);
    EXPECT_TRUE(forty.refusal.empty());
    EXPECT_DOUBLE_EQ(forty.volumePerDrop, 0.05);
    EXPECT_DOUBLE_EQ(UpdateDropCalibration(2, 3, 1).volumePerDrop, 0.3333);
    EXPECT_EQ(NextCalibrationState(0), 1);
    EXPECT_EQ(NextCalibrationState(1), 2);
    EXPECT_EQ(NextCalibrationState(2), 1);
}

TEST(Endpoint, TheSlopePeaksAtTheEndpointOfALogisticTitration) {
    // pH from 3 to 11 around sample 6000 of 12000, 1000 samples a second; data from sample 2000 on.
    const int n = 12000, first = 2000, step = 200, endpoint = 6000;
    const double d = 0.001;
    std::vector<double> ph(n, 0);
    for (int i = first; i < n; ++i) ph[i] = 3 + 8 / (1 + std::exp(-(i - endpoint) * d / 0.4));
    const std::vector<double> slope = SlidingSlope(ph, first, step, 5, d);
    for (int i = 0; i < first; ++i) ASSERT_EQ(slope[i], 0) << i;
    const auto peak = std::max_element(slope.begin(), slope.end()) - slope.begin();
    EXPECT_EQ(peak, endpoint);  // on the centre, not a step later
    // Each centre's slope is the least-squares line through its 11 points spaced one step apart.
    for (int q : {4000, 6000, 8000}) {
        double st = 0, sy = 0, stt = 0, sty = 0;
        for (int j = q - 5 * step; j <= q + 5 * step; j += step) {
            st += j * d;
            sy += ph[j];
            stt += j * d * j * d;
            sty += j * d * ph[j];
        }
        EXPECT_NEAR(slope[q], (11 * sty - st * sy) / (11 * stt - st * st), 1e-6) << q;
    }
    // Between centres the slope ramps.
    EXPECT_NEAR(slope[6100], (slope[6000] + slope[6200]) / 2, 1e-9);
}

TEST(Endpoint, EdgesOfTheWindowAndTheShownSpan) {
    // A window of one point has no slope.
    EXPECT_EQ(SlidingSlope(std::vector<double>{5}, 0, 200, 5, 0.01), std::vector<double>{0});
    EXPECT_EQ(SlidingSlope(std::vector<double>{}, 0, 200, 5, 0.01).size(), 0u);
    // A step of 0 counts as 1; a straight line has its own slope everywhere.
    const std::vector<double> line = {0, 2, 4, 6, 8, 10};
    for (double s : SlidingSlope(line, 0, 0, 2, 0.5)) EXPECT_NEAR(s, 4, 1e-12);

    struct Case {
        int a, b;
        bool narrower;
        int first, count, s0, s1;
    };
    for (const Case& c : std::vector<Case>{{100, 300, true, 50, 1000, 150, 350},
                                           {0, 0, false, 50, 1000, 50, 1000},
                                           {-500, 5000, true, 50, 1000, 50, 1000},  // clamped
                                           {900, 950, true, 200, 1000, 1000, 1000}}) {
        const SampleSpan span = EndpointSpan(c.a, c.b, c.narrower, c.first, c.count);
        EXPECT_EQ(span.s0, c.s0);
        EXPECT_EQ(span.s1, c.s1);
    }
}

}  // namespace
