// Derivatives and integrals of channel values: the sliding least-squares slope with its bounce
// correction, the acceleration step's derivatives, and the running trapezoid.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "analysis/work_memory.h"
#include "state/input_type.h"

// The sliding-window slope of v into d (both count long). Window centres lie every `step` samples from
// `first` on (step 0 is taken as 1); a window holds the samples lo, lo + step, ... below hi, with
// lo = max(first, u - halfWidth step) and hi = min(count, u + (halfWidth + 1) step), and its slope is the
// least-squares slope over t = i dt. Indexes between two centres are interpolated linearly, those before
// the first centre carry the first slope and those after the last the last one. A window of one sample
// keeps the previous slope. A first below 0 is taken as 0.
void SlidingWindowSlope(std::span<const double> v, int first, int step, int halfWidth, double dt, std::span<double> d);

// The bounce correction of a derivative d of a bouncing object. S is the slope of the position as
// captured; a bounce at i is a strict maximum (minimum) of S at i followed by a strict minimum (maximum)
// at i + 2 or i + 3, for i from first + 5 below count - 5.
// velocityStep (the derivative of the position): a bounce also needs |S[i]| >= 0.5; between two bounces
// d becomes the mean of itself and a straight line fitted to the interval (the interval's two first
// points and its last take the line). An interval too short for a line stays as measured.
// Otherwise (the derivative of the velocity v): d[i + 1] = (v[i + 1] - v[i]) / dt at every bounce.
void CorrectBounces(std::span<const double> S, std::span<const double> v, int first, bool velocityStep, double dt,
                    std::span<double> d);

// The three-point derivative of F (at least three values), second order at both ends.
WorkArray ThreePointDerivative(std::span<const double> F, double dt);
// Forward differences (X[i + 1] - X[i]) / dt, the last value repeating the last difference; dt 1 gives
// the plain differences of manual sampling. At least two values.
WorkArray ForwardDifferences(std::span<const double> X, double dt);

// How the acceleration step differentiates, chosen by sampling mode, input, sensor kind and rate.
enum class AccelerationMethod {
    PointDifferences,    // manual sampling: differences with no division
    SoundFilter,         // soundcard signals: sound-input low-pass, then the three-point derivative
    EmfFilter,           // induced e.m.f.: e.m.f. low-pass, then the three-point derivative
    Decimated,           // motion sensors (kinds 13 and 16): the decimated derivative
    ForwardDifferences,  // a rate below the kind's threshold: forward differences over dt
    RateFilter,          // the low-pass table of the rate, then the three-point derivative
};
AccelerationMethod ChooseAccelerationMethod(bool manualSampling, InputType inputType, int sensorKind, double rate);

// The decimation step of motion data (samples between decimation points) for a rate and sensor kind.
double DecimationStep(double rate, int sensorKind);

// The decimated derivative of motion data X (all N values): points every DecimationStep samples,
// differences over their time step, held (kind 13) or ramped (kind 16) in between; kind-16 data at 50
// samples per second or more are smoothed first with the first-order table. Nothing when fewer than two
// points fit.
std::optional<WorkArray> DecimatedDerivative(std::span<const double> X, double rate, int sensorKind);

// The acceleration of the n selected values: X holds them followed by the padding the filters need
// (n + 1000 values, the last repeated). The result holds n values; nothing when n < 2 or when the
// decimated derivative has fewer than two points.
std::optional<WorkArray> KinematicDerivative(std::span<const double> X, int n, AccelerationMethod method, double rate,
                                             int sensorKind);

// The running trapezoid: I[0] = 0, I[i] = I[i - 1] + (v[i - 1] + v[i]) dt / 2.
WorkArray RunningTrapezoid(std::span<const double> v, double dt);

// Arguments of the sliding-window differentiation: window step and half-width.
struct SlopeWindow {
    int step = 1;
    int halfWidth = 2;
};
// The window of "Differentiation" for the source channel's smoothing switch, its sensor kind and the
// bouncing-motion command; slowVarying widens a motion sensor's window and has no bouncing row.
SlopeWindow ChooseSlopeWindow(bool smoothed, int sensorKind, bool bouncing, bool slowVarying, int samplesPerBlock);
