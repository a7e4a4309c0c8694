// The numerics of the curve fits: linear least squares on a chosen basis (column-scaled, pivoted QR in
// double precision), the Levenberg-Marquardt fit of the non-linear models with its starting values,
// straight-line regression, and the result texts. No state: callers pass points and read results.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

// Linear fit types: 1 A+BX+CX^2+..., 2 A+B/X+C/X^2+..., 3 A/X^n, 4 A X^n.
inline constexpr int kPolynomialFit = 1;
inline constexpr int kInversePolynomialFit = 2;
inline constexpr int kInversePowerFit = 3;
inline constexpr int kPowerTermFit = 4;

inline constexpr const char* kSingularMatrix = "Fatal error:Singular Matrix";

// The inverse types divide by x: their points at x = 0 take no part.
bool IsInverseFit(int type);
// Basis term i (0-based) of a type at x: x^i for types 1 and 4, 1/x^i for types 2 and 3.
double BasisTerm(double x, int i, int type);
// The model of a linear fit with termCount coefficients (the constant first) at x.
double LinearModelValue(std::span<const double> coefficients, int type, double x);

// Least squares of y on termCount basis terms of the type; types 3 and 4 fit only the last term and
// hold the others at 0. Nothing when the system is singular or rank-deficient, or a result not finite.
std::optional<std::vector<double>> FitLinearModel(std::span<const double> x, std::span<const double> y, int type,
                                                  int termCount);

// Pearson's r of the pairs; 0 when either spread is 0.
double Correlation(std::span<const double> x, std::span<const double> y);

struct StraightLine {
    double slope = 0;
    double intercept = 0;
};
// The least-squares line through the pairs; nothing with fewer than 2 points or no spread in x.
std::optional<StraightLine> FitStraightLine(std::span<const double> x, std::span<const double> y);

// (min(hi, max(c, lo)) - a) / b: the x at which y = a + b x reaches c held within lo..hi.
// Nothing for a slope of 0 (the line is horizontal).
std::optional<double> NormalizeToAxis(double a, double b, double c, double lo, double hi);

// The non-linear models: 1 A exp(BX), 2 A(1 - exp(BX)) + C, 4 A exp(BX) + C, 5 A sin(B(x - C)) + D,
// and the resonance curve A ((x^2 - C^2)^2 + (Bx)^2)^(-1/2) that a loaded X-Y overlay is fitted with.
inline constexpr int kResonanceModel = 6;
// Their parameter count; 0 for any other model.
int ModelParameterCount(int model);
// The model's value at x, with its derivatives by each parameter into dyda when given.
double ModelValue(int model, std::span<const double> a, double x, std::span<double> dyda = {});

enum class NonlinearStatus { Converged, Singular, NotFinite, StepLimit };
struct NonlinearOutcome {
    NonlinearStatus status = NonlinearStatus::Converged;
    std::vector<double> parameters;
    int iterations = 0;  // Levenberg-Marquardt steps taken
    double chiSquare = 0;
};
inline constexpr int kMaxNonlinearSteps = 1000;
// The damping a rejected step may rise to before the fit stops where it is.
inline constexpr double kMaxNonlinearDamping = 1e10;
// Levenberg-Marquardt from the starting parameters with unit weights. A step that does not lower the
// chi-square raises the damping tenfold and is tried again; the loop ends when an accepted step lowers the
// chi-square by at most 1e-8, or the damping passes kMaxNonlinearDamping; maxSteps counts every step
// tried. startingChiSquare is the first reference (0 makes the first accepted step always go on).
NonlinearOutcome FitNonlinearModel(int model, std::span<const double> x, std::span<const double> y,
                                   std::vector<double> start, double startingChiSquare = 0,
                                   int maxSteps = kMaxNonlinearSteps);
// One Levenberg-Marquardt solve of (alpha + lambda diag) da = beta by Gauss-Jordan with full pivoting;
// false when singular.
bool GaussJordanSolve(std::vector<std::vector<double>>& a, std::vector<double>& b);

// Starting values of models 1, 2, 4 and 5 over samples v taken dt apart (the sine also updates the
// frequency estimate, which it starts from when the record has fewer than two mean crossings).
std::vector<double> NonlinearStartingValues(int model, std::span<const double> v, double dt, double& frequencyEstimate);
// The same rules over X-Y pairs: the pairs taken in the order of x, from the first x on (the sine's
// frequency from the x places of its mean crossings); nothing for a model that is none of the four.
std::vector<double> NonlinearStartingValuesOfPairs(int model, std::span<const double> x, std::span<const double> y,
                                                   double& frequencyEstimate);
// The resonance curve's starting values over X-Y pairs (taken in the order of x): C at the peak's x,
// B the width where the curve stands above the peak's 2^(-1/2), A = B C ymax so the curve's top is the
// peak's. A side that never reaches that level takes the pairs' end on that side.
std::vector<double> ResonanceStartingValues(std::span<const double> x, std::span<const double> y);
// Chi-square of a model at parameters a over the pairs.
double ChiSquare(int model, std::span<const double> a, std::span<const double> x, std::span<const double> y);

// Result texts.
std::string FormatText(const char* format, ...);
// The result lines of a linear fit over time; nothing is written into a line that the type leaves alone.
void LinearFitResultLines(int type, std::span<const double> a, double r, std::string& line1, std::string& line2);
// The same for the X-Y overlay: items 6 onward go to line 2 in every sampling mode.
std::string NonlinearResultLine(std::span<const double> a);
std::string RegressionResultLine(double slope, double intercept, double r);
std::string TwoSegmentResultLine(const StraightLine& left, const StraightLine& right);
