// The heat and temperature tools: specific heat capacity from the graph, the percentage error against a
// liquid's value, and the two-point resistance-to-temperature law.
#pragma once

#include <optional>
#include <span>
#include <cstdint>
#include <string>

struct AcquisitionState;

// x rounded to d decimals, halves up: trunc(x * 10^d + 0.5) / 10^d.
double RoundToDecimals(double x, int decimals);

// The sample under plot column x of a channel whose left edge shows sample `start`: the whole record
// (sampleCount samples) spans 1000 time-base units over the plot width.
int SampleAtPlotColumn(float start, float timeBase, int plotWidth, float x, int plotLeft, int sampleCount);

// The mean physical value of a channel (row 1 to 6) between two samples (in either order, clamped to the
// buffer); equal samples give that sample's value.
double ChannelMeanBetween(const AcquisitionState& acquisition, std::span<const int16_t> codes, int row, int sampleA,
                          int sampleB);

// Temperature difference between two clicked rows y1, y2 on a channel of amp/div value a.
double TemperatureDifference(int y1, int y2, double ampPerDiv, int plotHeight);
// Time difference in display units between two clicked columns.
double TimeDifference(int x1, int x2, double timeBase, int plotWidth);

// c = power x dt / (dtheta x m) as a whole number; 0 when m or dtheta is 0.
double SpecificHeatCapacity(double power, double dt, double dtheta, double mass);

// The liquids of the percentage-error dialog, in list order.
inline constexpr const char* kHeatLiquids[5] = {"Cooking Oil", "Methylated Spirit", "Mercury", "Sea Water", "Water"};
// |(theoretical - experimental) / theoretical x 100| with one decimal.
std::string PercentageErrorText(double theoretical, double experimental);

// Temperature = a x resistance + b through (R1, T1) and (R2, T2); none when R1 equals R2.
struct LinearLaw {
    double a = 0, b = 0;
};
std::optional<LinearLaw> TwoPointLaw(double t1, double t2, double r1, double r2);
