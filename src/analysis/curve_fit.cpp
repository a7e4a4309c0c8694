// The numerics of the curve fits. Everything runs in double precision: the normal equations in single
// precision lose the higher coefficients, so the linear fits solve the least-squares system by a
// Householder QR with column scaling and pivoting instead.
#include "analysis/curve_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <numeric>

// These two types are built on reciprocal powers of x, so x = 0 has no finite value beyond the
// constant term.
bool IsInverseFit(int type) { return type == kInversePolynomialFit || type == kInversePowerFit; }

// Term i of a linear model, x^i or 1/x^i: for x = 2 and i = 3 that is 8, or 0.125 for an inverse
// type. FitLinearModel builds its rows from the same terms, so a change here has to be made there
// too.
double BasisTerm(double x, int i, int type) {
    const double p = std::pow(x, static_cast<double>(i));
    return IsInverseFit(type) ? 1.0 / p : p;
}

// The position of a coefficient is its power, so single-term fits must pass the full vector with
// its leading zeros, as FitLinearModel returns it. For an inverse type at x = 0 even a zero
// coefficient gives NaN (0 times infinity) from the second term on.
double LinearModelValue(std::span<const double> coefficients, int type, double x) {
    double y = 0;
    for (size_t i = 0; i < coefficients.size(); ++i) y += coefficients[i] * BasisTerm(x, static_cast<int>(i), type);
    return y;
}

namespace {

bool AllFinite(std::span<const double> v) {
    return std::all_of(v.begin(), v.end(), [](double d) { return std::isfinite(d); });
}

// Least squares of y on the columns (each of length y.size()) by Householder QR with column pivoting
// on the columns scaled to unit length; nothing when the columns are (numerically) dependent.
// `sampleCount` sets the rank tolerance (the number of rows of the original system).
std::optional<std::vector<double>> SolveLeastSquares(std::vector<std::vector<double>> columns, std::vector<double> y,
                                                     size_t sampleCount) {
    const size_t m = columns.size();
    if (m == 0) return std::nullopt;
    const size_t n = y.size();
    // The two counts are tested separately because FitLinearModel hands over an already reduced m
    // x m system: n is then always m, and only sampleCount can tell that there were too few
    // samples.
    if (n < m || sampleCount < m) return std::nullopt;
    std::vector<double> scale(m);
    for (size_t j = 0; j < m; ++j) {
        double norm = 0;
        for (double v : columns[j]) norm = std::hypot(norm, v);
        // A column of zeros would be divided by zero below. The negated comparison also turns away
        // a NaN norm.
        if (!(norm > 0) || !std::isfinite(norm)) return std::nullopt;
        scale[j] = norm;
        for (double& v : columns[j]) v /= norm;
    }
    // order[k] remembers which original coefficient the column now at position k belongs to; it is
    // needed at the end to undo the pivoting.
    std::vector<size_t> order(m);
    std::iota(order.begin(), order.end(), size_t{0});
    std::vector<double> diagonal(m), v(n);
    double firstPivot = 0;
    // Relative to the first pivot and growing with the number of samples: 1000 samples give about
    // 2.2e-16 * 1000 * 10 = 2.2e-12.
    const double tolerance =
        std::numeric_limits<double>::epsilon() * static_cast<double>(std::max(sampleCount, m)) * 10;
    for (size_t k = 0; k < m; ++k) {
        // The column with the largest norm below row k leads.
        size_t best = k;
        // Starts below zero so that a column of norm 0 is still picked and then fails the rank
        // test.
        double bestNorm = -1;
        for (size_t j = k; j < m; ++j) {
            double norm = 0;
            // The norm is computed afresh in each step rather than reduced from the previous one,
            // which would lose digits by cancellation when columns are nearly dependent.
            for (size_t i = k; i < n; ++i) norm = std::hypot(norm, columns[j][i]);
            if (norm > bestNorm) bestNorm = norm, best = j;
        }
        std::swap(columns[k], columns[best]);
        std::swap(order[k], order[best]);
        if (k == 0) firstPivot = bestNorm;
        // What is left of the best column is no more than rounding noise, so it is a combination
        // of the columns already taken and its coefficient is undetermined.
        if (!(bestNorm > tolerance * firstPivot)) return std::nullopt;
        const std::vector<double>& c = columns[k];
        // alpha takes the sign opposite to c[k], so that c[k] - alpha adds two magnitudes and
        // cannot cancel. For c = (3, 4) alpha is -5, v is (8, 4), and the reflection turns c into
        // (-5, 0).
        const double alpha = c[k] > 0 ? -bestNorm : bestNorm;
        // v = c[k..] - alpha e_k, the reflector H = I - 2 v v^T / (v^T v).
        std::copy(c.begin() + static_cast<long>(k), c.end(), v.begin());
        // v is indexed from 0 while the column is indexed from k, hence the i - k in the
        // reflection.
        v[0] -= alpha;
        double vv = 0;
        for (size_t i = 0; i < n - k; ++i) vv += v[i] * v[i];
        auto reflect = [&](std::vector<double>& w) {
            double dot = 0;
            for (size_t i = k; i < n; ++i) dot += v[i - k] * w[i];
            const double f = 2 * dot / vv;
            for (size_t i = k; i < n; ++i) w[i] -= f * v[i - k];
        };
        // Column k itself is not reflected: its new diagonal goes into diagonal[k], and its
        // entries from row k down are not read again. The entries above row k already belong to R.
        if (vv > 0) {
            for (size_t j = k + 1; j < m; ++j) reflect(columns[j]);
            reflect(y);
        }
        diagonal[k] = alpha;
    }
    // Back substitution on R (diagonal[k] on the diagonal, columns[j][k] above it).
    std::vector<double> z(m);
    // The test before the decrement lets an unsigned index run from m - 1 down to 0.
    for (size_t kk = m; kk-- > 0;) {
        double s = y[kk];
        for (size_t j = kk + 1; j < m; ++j) s -= columns[j][kk] * z[j];
        z[kk] = s / diagonal[kk];
    }
    std::vector<double> result(m);
    // The system was solved for coefficients of unit-length columns, so each is divided by its
    // column's norm and put back at its original place: z = 8 on a column of norm 4 is a
    // coefficient of 2.
    for (size_t k = 0; k < m; ++k) result[order[k]] = z[k] / scale[order[k]];
    if (!AllFinite(result)) return std::nullopt;
    return result;
}

// The rotation that folds b into r: the new r is sqrt(r^2 + b^2), without overflow or underflow.
double RotationLength(double r, double b) {
    // The plain formula is the quick path. When the squares overflow, as for r = 3e200 and b =
    // 4e200, it gives infinity, and hypot then returns 5e200.
    const double fast = std::sqrt(r * r + b * b);
    return std::isnormal(fast) ? fast : std::hypot(r, b);
}

}  // namespace

// Gives back termCount coefficients, or nothing when the lengths differ, fewer usable samples than
// fitted terms remain, or the terms cannot be told apart. The samples are reduced one at a time,
// so the memory needed depends on the number of terms and not on the number of samples.
std::optional<std::vector<double>> FitLinearModel(std::span<const double> x, std::span<const double> y, int type,
                                                  int termCount) {
    if (termCount < 1 || x.size() != y.size()) return std::nullopt;
    const bool inverse = IsInverseFit(type);
    const bool lastOnly = type == kInversePowerFit || type == kPowerTermFit;
    // A single-term fit has only the highest power as its unknown: termCount 4 gives first = 3 and
    // one column, and the result is {0, 0, 0, a}.
    const int first = lastOnly ? termCount - 1 : 0;
    const size_t m = static_cast<size_t>(termCount - first);
    // One pass over the samples folds each row of the system into an m x m upper triangle R and Q^T y by
    // Givens rotations (the rotations do not depend on the columns' scales). The small pivoted QR of R
    // below then gives the same solution and rank test as a pivoted QR of the whole system.
    std::vector<double> R(m * m, 0.0), qty(m, 0.0), row(m);
    // Counts the accepted samples only; it becomes the row count for the rank test, so skipped
    // samples cannot make a fit look better determined than it is.
    size_t used = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const double xi = x[i];
        double yi = y[i];
        // The reciprocal powers are infinite at x = 0, so such a sample is left out of the whole
        // fit.
        if (inverse && xi == 0) continue;
        if (!std::isfinite(xi) || !std::isfinite(yi)) continue;
        ++used;
        const double base = inverse ? 1.0 / xi : xi;
        if (lastOnly) {
            row[0] = std::pow(xi, static_cast<double>(first));
            if (inverse) row[0] = 1.0 / row[0];
        } else {
            // The powers come from a running product rather than one pow call each: an inverse fit
            // at x = 2 has the row 1, 0.5, 0.25.
            double p = 1;
            for (size_t j = 0; j < m; ++j) row[j] = p, p *= base;
        }
        // Each turn rotates the sample's row against row k of R so that its entry k vanishes, then
        // passes the remainder on to row k + 1. What is left of yi after the last turn is this
        // sample's share of the residual; the coefficients do not need it.
        for (size_t k = 0; k < m; ++k) {
            const double b = row[k];
            if (b == 0) continue;
            double* r = &R[k * m];
            const double a = r[k];
            // Row k is first filled with a nonzero leading entry, so a zero diagonal marks a row
            // that has not been filled yet.
            if (a == 0) {
                // An empty row of R takes the rest of the sample's row as it is.
                for (size_t j = k; j < m; ++j) r[j] = row[j];
                qty[k] = yi;
                // The sample's row has been used up; going on would fold it into the lower rows a
                // second time.
                break;
            }
            // With a = 3 and b = 4, rho is 5, c is 0.6 and s is 0.8: the diagonal becomes 5 and
            // the sample's entry 0.6 * 4 - 0.8 * 3 = 0. That zero is not stored, because row[k] is
            // not read again.
            const double rho = RotationLength(a, b);
            const double c = a / rho, s = b / rho;
            r[k] = rho;
            for (size_t j = k + 1; j < m; ++j) {
                // The old value is kept because both new entries are made from the old pair.
                const double t = r[j];
                r[j] = c * t + s * row[j];
                row[j] = c * row[j] - s * t;
            }
            // The right-hand side must take the same rotation as the row, or R and Q^T y would no
            // longer describe the same system.
            const double t = qty[k];
            qty[k] = c * t + s * yi;
            yi = c * yi - s * t;
        }
    }
    // R is stored by rows, the solver wants columns. Rows of R that no sample filled stay zero and
    // make the rank test fail.
    std::vector<std::vector<double>> columns(m, std::vector<double>(m, 0.0));
    for (size_t k = 0; k < m; ++k)
        for (size_t j = k; j < m; ++j) columns[j][k] = R[k * m + j];
    const auto solved = SolveLeastSquares(std::move(columns), std::move(qty), used);
    if (!solved) return std::nullopt;
    std::vector<double> a(static_cast<size_t>(termCount), 0.0);
    // The powers below first keep the coefficient 0, so that LinearModelValue can use the vector
    // unchanged.
    std::copy(solved->begin(), solved->end(), a.begin() + first);
    return a;
}

// The correlation coefficient over the common length of the two series. The means are taken in a
// first pass so that the sums hold deviations only and a large offset costs no digits.
double Correlation(std::span<const double> x, std::span<const double> y) {
    const size_t n = std::min(x.size(), y.size());
    if (n == 0) return 0;
    double mx = 0, my = 0;
    for (size_t i = 0; i < n; ++i) mx += x[i], my += y[i];
    mx /= static_cast<double>(n);
    my /= static_cast<double>(n);
    double sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < n; ++i) {
        const double dx = x[i] - mx, dy = y[i] - my;
        sxy += dx * dy, sxx += dx * dx, syy += dy * dy;
    }
    const double denominator = std::sqrt(sxx * syy);
    // A constant series has no spread and would divide by zero; it counts as uncorrelated, as do
    // sums that are not finite.
    if (!(denominator > 0) || !std::isfinite(denominator)) return 0;
    // Rounding can carry the quotient slightly past 1 for points exactly on a line.
    return std::clamp(sxy / denominator, -1.0, 1.0);
}

// Works with x measured from its mean, which decouples the slope from the intercept. For x = 1, 2,
// 3 and y = 2, 4, 6, t is -1, 0, 1, stt is 2 and sty is 4, so the slope is 2 and the intercept (12
// - 6 * 2) / 3 = 0.
std::optional<StraightLine> FitStraightLine(std::span<const double> x, std::span<const double> y) {
    const size_t n = std::min(x.size(), y.size());
    if (n < 2) return std::nullopt;
    double sx = 0, sy = 0;
    for (size_t i = 0; i < n; ++i) sx += x[i], sy += y[i];
    const double mean = sx / static_cast<double>(n);
    double stt = 0, sty = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = x[i] - mean;
        stt += t * t;
        // y needs no centring here, since the t add up to zero and a constant in y drops out.
        sty += t * y[i];
    }
    // All x are equal, so the line would be vertical.
    if (!(stt > 0)) return std::nullopt;
    StraightLine line;
    line.slope = sty / stt;
    line.intercept = (sy - sx * line.slope) / static_cast<double>(n);
    if (!std::isfinite(line.slope) || !std::isfinite(line.intercept)) return std::nullopt;
    return line;
}

// Limits c to [lo, hi] and solves a + b t = c for t. With a = 1, b = 2, c = 9 and the range 0 to
// 5, c becomes 5 and t is 2. If lo exceeds hi, hi wins.
std::optional<double> NormalizeToAxis(double a, double b, double c, double lo, double hi) {
    if (b == 0) return std::nullopt;
    return (std::min(hi, std::max(c, lo)) - a) / b;
}

// An unknown model has 0 parameters, which FitNonlinearModel takes as a refusal. The counts must
// agree with the entries that ModelValue reads and writes.
int ModelParameterCount(int model) {
    switch (model) {
        case 1: return 2;
        case 2:
        case 4: return 3;
        case 5: return 4;
        case kResonanceModel: return 3;
        default: return 0;
    }
}

// An empty dyda asks for the value alone; otherwise it must have room for every parameter of the
// model, as must a. The derivatives are those of the returned expression, so the two have to be
// changed together or the fit takes wrong steps.
double ModelValue(int model, std::span<const double> a, double x, std::span<double> dyda) {
    const bool d = !dyda.empty();
    switch (model) {
        case 1: {
            const double e = std::exp(a[1] * x);
            if (d) dyda[0] = e, dyda[1] = x * a[0] * e;
            return a[0] * e;
        }
        // The curve is a[2] at x = 0 and, for a negative a[1], levels off at a[0] + a[2].
        case 2: {
            const double e = std::exp(a[1] * x);
            if (d) dyda[0] = 1 - e, dyda[1] = -a[0] * x * e, dyda[2] = 1;
            return a[0] * (1 - e) + a[2];
        }
        case 4: {
            const double e = std::exp(a[1] * x);
            if (d) dyda[0] = e, dyda[1] = x * a[0] * e, dyda[2] = 1;
            return a[0] * e + a[2];
        }
        // a[1] is an angular frequency and a[2] a shift along x, not an angle.
        case 5: {
            const double s = std::sin(a[1] * (x - a[2])), c = std::cos(a[1] * (x - a[2]));
            if (d) dyda[0] = s, dyda[1] = (x - a[2]) * a[0] * c, dyda[2] = -a[0] * a[1] * c, dyda[3] = 1;
            return a[0] * s + a[3];
        }
        case kResonanceModel: {
            // At x = a[2] the detuning vanishes and the value is a[0] / (a[1] a[2]) for positive
            // parameters; ResonanceStartingValues relies on this. The denominator is zero when x
            // and a[2] are both 0.
            const double detuning = x * x - a[2] * a[2], damping = a[1] * x;
            const double r = 1 / std::sqrt(detuning * detuning + damping * damping), r3 = r * r * r;
            if (d) dyda[0] = r, dyda[1] = -a[0] * a[1] * x * x * r3, dyda[2] = 2 * a[0] * a[2] * detuning * r3;
            return a[0] * r;
        }
        default: return 0;
    }
}

// The plain sum of squared residuals, without weights, over the common length.
double ChiSquare(int model, std::span<const double> a, std::span<const double> x, std::span<const double> y) {
    double chi = 0;
    for (size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
        const double r = y[i] - ModelValue(model, a, x[i]);
        chi += r * r;
    }
    return chi;
}

// Gauss-Jordan elimination with full pivoting, in place: b becomes the solution and a its own
// inverse. For 2 x = 6, a ends as 0.5 and b as 3. On failure both are left half transformed, so a
// caller who still needs them must pass copies.
bool GaussJordanSolve(std::vector<std::vector<double>>& a, std::vector<double>& b) {
    const size_t n = b.size();
    std::vector<int> pivoted(n, 0);
    std::vector<size_t> rows(n), cols(n);
    for (size_t i = 0; i < n; ++i) {
        double big = 0;
        size_t irow = 0, icol = 0;
        bool found = false;
        for (size_t j = 0; j < n; ++j) {
            if (pivoted[j]) continue;
            for (size_t k = 0; k < n; ++k)
                if (!pivoted[k] && std::abs(a[j][k]) >= big && std::isfinite(a[j][k])) {
                    big = std::abs(a[j][k]);
                    irow = j, icol = k, found = true;
                }
        }
        if (!found || !(big > 0)) return false;
        ++pivoted[icol];
        // The row swap brings the pivot onto the diagonal. It also moves the equation to the index
        // of its unknown, which is why b comes out in the right order without any unscrambling.
        if (irow != icol) {
            std::swap(a[irow], a[icol]);
            std::swap(b[irow], b[icol]);
        }
        rows[i] = irow, cols[i] = icol;
        const double inverse = 1 / a[icol][icol];
        // The 1 stands for the identity matrix's entry; scaling it along with the row builds the
        // inverse in the place of the eliminated column. The zero set in the other rows below does
        // the same.
        a[icol][icol] = 1;
        for (double& v : a[icol]) v *= inverse;
        b[icol] *= inverse;
        for (size_t r = 0; r < n; ++r) {
            if (r == icol) continue;
            const double f = a[r][icol];
            a[r][icol] = 0;
            for (size_t k = 0; k < n; ++k) a[r][k] -= a[icol][k] * f;
            b[r] -= b[icol] * f;
        }
    }
    // The row swaps left the columns of the inverse out of order; they are undone in reverse, last
    // swap first.
    for (size_t l = n; l-- > 0;)
        if (rows[l] != cols[l])
            for (size_t k = 0; k < n; ++k) std::swap(a[k][rows[l]], a[k][cols[l]]);
    return AllFinite(b);
}

namespace {

// alpha (the curvature) and beta (the gradient) of the chi-square at a; returns the chi-square.
double Curvature(int model, std::span<const double> a, std::span<const double> x, std::span<const double> y,
                 std::vector<std::vector<double>>& alpha, std::vector<double>& beta) {
    const size_t m = a.size();
    alpha.assign(m, std::vector<double>(m, 0.0));
    beta.assign(m, 0.0);
    std::vector<double> dyda(m);
    double chi = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        // Data minus model, so beta points downhill and the solved step is added to the
        // parameters. ModelValue overwrites each entry of dyda, so nothing carries over from the
        // previous sample.
        const double dy = y[i] - ModelValue(model, a, x[i], dyda);
        for (size_t l = 0; l < m; ++l) {
            // Products of first derivatives only, without second derivatives. The matrix is
            // symmetric, so the lower half is summed and then mirrored.
            for (size_t k = 0; k <= l; ++k) alpha[l][k] += dyda[l] * dyda[k];
            beta[l] += dy * dyda[l];
        }
        chi += dy * dy;
    }
    for (size_t l = 1; l < m; ++l)
        for (size_t k = 0; k < l; ++k) alpha[k][l] = alpha[l][k];
    return chi;
}

}  // namespace

// The Levenberg-Marquardt method: each step solves the curvature system with its diagonal enlarged
// by lambda, a lower chi-square is accepted and lambda reduced, anything else is retried with a
// larger lambda. A refusal before the loop hands back the starting values as the parameters.
NonlinearOutcome FitNonlinearModel(int model, std::span<const double> x, std::span<const double> y,
                                   std::vector<double> start, double startingChiSquare, int maxSteps) {
    NonlinearOutcome out;
    out.parameters = start;
    const size_t m = static_cast<size_t>(ModelParameterCount(model));
    if (m == 0 || start.size() != m || x.size() != y.size()) {
        out.status = NonlinearStatus::NotFinite;
        return out;
    }
    if (!AllFinite(start)) {
        out.status = NonlinearStatus::NotFinite;
        return out;
    }
    // Fewer points than parameters cannot determine them; the curvature matrix would be singular.
    if (x.size() < m) {
        out.status = NonlinearStatus::Singular;
        return out;
    }
    std::vector<std::vector<double>> alpha, tryAlpha;
    std::vector<double> beta, tryBeta;
    std::vector<double> a = start;
    double lambda = 0.001;
    double best = Curvature(model, a, x, y, alpha, beta);
    if (!std::isfinite(best)) {
        out.status = NonlinearStatus::NotFinite;
        return out;
    }
    // The first accepted step is compared with the caller's chi-square, later ones with the last
    // accepted value.
    double reference = startingChiSquare;
    for (;;) {
        // Rejected steps count too, so maxSteps bounds the total work and not just the
        // improvements.
        if (out.iterations >= maxSteps) {
            out.status = NonlinearStatus::StepLimit;
            break;
        }
        ++out.iterations;
        // The solver overwrites its arguments; alpha and beta must survive for another try from
        // the same point with a larger lambda.
        std::vector<std::vector<double>> system = alpha;
        // Scaling the diagonal keeps the damping in proportion to each parameter's own curvature:
        // an entry of 4 becomes 4.004 at lambda 0.001 and 44 at lambda 10.
        for (size_t j = 0; j < m; ++j) system[j][j] *= 1 + lambda;
        std::vector<double> da = beta;
        if (!GaussJordanSolve(system, da)) {
            out.status = NonlinearStatus::Singular;
            break;
        }
        std::vector<double> trial(m);
        for (size_t j = 0; j < m; ++j) trial[j] = a[j] + da[j];
        // Curvature and gradient are computed along with the chi-square, so an accepted step can
        // take them over without another pass through the data.
        const double chi = Curvature(model, trial, x, y, tryAlpha, tryBeta);
        // Written as a negation so that a NaN chi-square also counts as a failed step.
        if (!(chi < best)) {
            // A step that does not lower the chi-square is tried again, shorter and nearer the gradient;
            // once even the shortest step fails, no step lowers it: the fit stands where it is.
            lambda *= 10;
            if (lambda > kMaxNonlinearDamping) break;
            continue;
        }
        lambda *= 0.1;
        best = chi;
        alpha = tryAlpha;
        beta = tryBeta;
        a = trial;
        const double d = reference - chi;
        reference = chi;
        // Goes on while the gain exceeds 1e-8. A negative d can arise only at the first accepted
        // step, when the caller's chi-square was lower than the one reached; it does not end the
        // fit.
        if (!(d < 0 || d > 1e-8)) break;
    }
    out.parameters = a;
    out.chiSquare = best;
    if (out.status == NonlinearStatus::Converged && (!AllFinite(a) || !std::isfinite(best)))
        out.status = NonlinearStatus::NotFinite;
    return out;
}

namespace {

// The exponential models' starting values from ten points (x_j, y_j) of the series, x_0 = 0, and M, the
// mean of its first values.
std::vector<double> ExponentialStartingValues(int model, const double (&xs)[10], const double (&ys)[10], double M) {
    switch (model) {
        // The offset-free exponential starts at M, and two points give the rate: y = 4 at x = 2
        // and y = 2 at x = 3 yield ln 2 / (2 - 3) = -0.693. Values of opposite sign give NaN,
        // which FitNonlinearModel turns away.
        case 1: return {M, std::log(ys[2] / ys[3]) / (xs[2] - xs[3])};
        case 2: {
            // 1 - exp(B x) is zero at x = 0, so the first values are the offset itself.
            const double C = M;
            double u[10];
            for (int j = 0; j < 10; ++j) u[j] = ys[j] - C;
            // For equally spaced points A - u is a geometric sequence, so (A - u1)(A - u9) = (A -
            // u5)^2; solved for A.
            const double A = (u[1] * u[9] - u[5] * u[5]) / (u[1] + u[9] - 2 * u[5]);
            double sum = 0;
            int count = 0;
            for (int j = 0; j < 10; ++j) {
                // w equals exp(B x), so ln(w) / x is an estimate of B. Points at x = 0 or with w
                // not above 0 have no such estimate; the others are averaged.
                const double w = (A - u[j]) / A;
                if (w > 0 && xs[j] > 0) sum += std::log(w) / xs[j], ++count;
            }
            return {A, sum / std::max(count, 1), C};
        }
        case 4: {
            // The same geometric rule on points 1, 2 and 3: the values 5, 3, 2 give C = (10 - 9) /
            // (5 + 2 - 6) = 1, and 4, 2, 1 do halve each time.
            const double C = (ys[1] * ys[3] - ys[2] * ys[2]) / (ys[1] + ys[3] - 2 * ys[2]);
            const double A = M - C;
            return {A, std::log((ys[1] - C) / A) / xs[1], C};
        }
        default: return {};
    }
}

// The sine's phase C from the first value's place in the swing, for a series starting at x = 0.
double SinePhase(double first, double second, double mean, double amp, double f, bool single) {
    // At x = 0 the model gives sin(-2 pi f C) = s, hence the division by -2 pi f below.
    const double s = (first - mean) / amp;
    const double twoPi = 6.28318530717958, halfPi = 1.570796326794895, pi = 3.14159265358979;
    // asin is undefined beyond 1, so a first value at or past the crest or trough is put exactly
    // there.
    if (s >= 1) return halfPi / (-twoPi * f);
    if (s <= -1) return -halfPi / (-twoPi * f);
    // A value is passed twice per period. The second value decides which: for s = 0.5 and f = 1, a
    // rising series gives C = -0.083, a falling one (pi - 0.524) / (-6.283) = -0.417.
    if (single || second >= first) return std::asin(s) / (-twoPi * f);
    return (pi - std::asin(s)) / (-twoPi * f);
}

// Places are fractional sample indices, not x values. count is filled in even when found is false.
struct MeanCrossing {
    double first = 0, last = 0;  // interpolated places of the first and last crossing
    int count = 0;
    bool found = false;  // two distinct crossings
};
// The crossings of the mean between successive values, their places refined by linear interpolation.
MeanCrossing MeanCrossingsOf(std::span<const double> v, double mean) {
    const size_t n = v.size();
    // F starts past the end and L at 0, so neither a series without crossings nor one with a
    // single crossing satisfies L > F.
    double F = static_cast<double>(n), L = 0;
    int K = 0;
    for (size_t k = 0; k + 1 < n; ++k) {
        const double p = v[k] - mean, q = v[k + 1] - mean;
        // A value exactly on the mean counts as above it, so coming down to the mean and going
        // back up is no crossing.
        if ((p >= 0 && q < 0) || (p < 0 && q >= 0)) {
            ++K;
            L = static_cast<double>(k);
            F = std::min(F, static_cast<double>(k));
        }
    }
    if (!(L > F)) return {0, 0, K, false};
    auto refine = [&](double at) {
        const size_t i = static_cast<size_t>(at);
        if (v[i] == v[i + 1]) return at;
        // The distance above the mean over the whole drop: 3 above followed by 1 below puts the
        // crossing 0.75 of the way along.
        return static_cast<double>(i) + (v[i] - mean) / (v[i] - v[i + 1]);
    };
    return {refine(F), refine(L), K, true};
}

}  // namespace

// Starting values for a series sampled every dt from x = 0. frequencyEstimate goes in and out:
// without two distinct crossings it keeps the caller's value, which the sine then starts from.
// Models without a rule here give an empty vector, and an empty series gives NaN;
// FitNonlinearModel refuses both.
std::vector<double> NonlinearStartingValues(int model, std::span<const double> v, double dt,
                                            double& frequencyEstimate) {
    const size_t n = v.size();
    if (n == 0) return std::vector<double>(static_cast<size_t>(std::max(ModelParameterCount(model), 0)), NAN);
    double xs[10], ys[10];
    for (int j = 0; j < 10; ++j) {
        // Ten places spread over the series: 25 values give the indices 0, 2, 5, 7, 10, 12, 15,
        // 17, 20, 22. Fewer than ten values repeat some.
        const size_t k = static_cast<size_t>(j) * n / 10;
        xs[j] = static_cast<double>(k) * dt;
        ys[j] = v[k];
    }
    // The first fortieth of the series, at least one value, is averaged to soften noise: 5 values
    // out of 200.
    const size_t leading = std::max<size_t>(1, n / 40);
    double M = 0;
    for (size_t i = 0; i < leading; ++i) M += v[i];
    M /= static_cast<double>(leading);
    if (model != 5) return ExponentialStartingValues(model, xs, ys, M);
    double sum = 0, high = -1e31, low = 1e31;
    for (double e : v) sum += e, high = std::max(high, e), low = std::min(low, e);
    const double mean = sum / static_cast<double>(n);
    const MeanCrossing crossing = MeanCrossingsOf(v, mean);
    if (crossing.found) frequencyEstimate = (crossing.count - 1) / ((crossing.last - crossing.first + 1) * 2 * dt);
    const double amp = (high - low) * 0.5;
    const double f = frequencyEstimate;
    const double C = SinePhase(v[0], n < 2 ? v[0] : v[1], mean, amp, f, n < 2);
    // The order must be that of ModelValue's case 5: amplitude, angular frequency, shift, offset.
    return {amp, 6.28318530717958 * f, C, mean};
}

std::vector<double> NonlinearStartingValuesOfPairs(int model, std::span<const double> x, std::span<const double> y,
                                                   double& frequencyEstimate) {
    const size_t n = std::min(x.size(), y.size());
    if (n == 0) return std::vector<double>(static_cast<size_t>(std::max(ModelParameterCount(model), 0)), NAN);
    // The pairs in the order of x, measured from the first x: a series as the rules over time take it.
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    // The rules need neighbouring pairs to be neighbours in x; the stable sort keeps pairs of
    // equal x in their given order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return x[a] < x[b]; });
    const double x0 = x[order[0]];
    std::vector<double> u(n), v(n);
    for (size_t i = 0; i < n; ++i) u[i] = x[order[i]] - x0, v[i] = y[order[i]];
    double xs[10], ys[10];
    for (int j = 0; j < 10; ++j) {
        const size_t k = static_cast<size_t>(j) * n / 10;
        xs[j] = u[k];
        ys[j] = v[k];
    }
    const size_t leading = std::max<size_t>(1, n / 40);
    double M = 0;
    for (size_t i = 0; i < leading; ++i) M += v[i];
    M /= static_cast<double>(leading);
    if (model == 1 || model == 2 || model == 4) {
        std::vector<double> a = ExponentialStartingValues(model, xs, ys, M);
        // Back from x - x0 to x: A exp(B (x - x0)) = A exp(-B x0) exp(B x).
        const double shift = std::exp(-a[1] * x0);
        // Moving the origin turns part of A into offset: A = 10, C = 1 and shift = 0.5 become C =
        // 1 + 10 * 0.5 = 6 and A = 5. This must come before the next line, because it needs the
        // unscaled A.
        if (model == 2) a[2] += a[0] * (1 - shift);
        a[0] *= shift;
        return a;
    }
    if (model != 5) return {};
    double sum = 0, high = -1e31, low = 1e31;
    for (double e : v) sum += e, high = std::max(high, e), low = std::min(low, e);
    const double mean = sum / static_cast<double>(n);
    const MeanCrossing crossing = MeanCrossingsOf(v, mean);
    // A crossing's place between two pairs, in x.
    auto at = [&](double place) {
        // The pairs may be unevenly spaced, so a fractional index is turned into x between its own
        // two neighbours.
        const size_t i = std::min(static_cast<size_t>(place), n - 1);
        const double fraction = place - static_cast<double>(i);
        return i + 1 < n ? u[i] + fraction * (u[i + 1] - u[i]) : u[i];
    };
    // Successive crossings lie half a period apart: 5 crossings spread over 2.0 are 4 half
    // periods, so f = 4 / (2 * 2.0) = 1. The distance is tested because pairs of equal x could
    // make it zero.
    if (crossing.found && at(crossing.last) > at(crossing.first))
        frequencyEstimate = (crossing.count - 1) / (2 * (at(crossing.last) - at(crossing.first)));
    const double amp = (high - low) * 0.5;
    const double f = frequencyEstimate;
    // The phase was found from the first x as origin; as a shift along x it simply moves by x0.
    const double C = SinePhase(v[0], n < 2 ? v[0] : v[1], mean, amp, f, n < 2) + x0;
    return {amp, 6.28318530717958 * f, C, mean};
}

// Reads the peak and its width off the data: C is the place of the highest value, B the width
// between the crossings of ymax / sqrt(2) on either side. The pairs are visited in the order of x
// without being copied.
std::vector<double> ResonanceStartingValues(std::span<const double> x, std::span<const double> y) {
    const size_t n = std::min(x.size(), y.size());
    if (n == 0) return std::vector<double>(3, NAN);
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return x[a] < x[b]; });
    size_t peak = 0;
    for (size_t k = 1; k < n; ++k)
        if (y[order[k]] > y[order[peak]]) peak = k;
    const double ymax = y[order[peak]], xpeak = x[order[peak]];
    const double h = ymax * std::pow(2.0, -0.5);
    // Where the curve between pair k - 1 and pair k meets the level h.
    auto crossing = [&](size_t k) {
        const double xk = x[order[k]], yk = y[order[k]];
        // The first pair has no left neighbour, and a value exactly on the level needs no
        // interpolation.
        if (k == 0 || yk == h) return xk;
        const double xp = x[order[k - 1]], yp = y[order[k - 1]];
        return xp + (xk - xp) * (h - yp) / (yk - yp);
    };
    // If the curve does not fall to the level on one side, the end of the data stands in for the
    // missing crossing.
    double x1 = x[order[0]], x2 = x[order[n - 1]];
    for (size_t k = 0; k <= peak; ++k)
        if (y[order[k]] >= h) {
            x1 = crossing(k);
            break;
        }
    for (size_t k = peak; k < n; ++k)
        if (y[order[k]] <= h) {
            x2 = crossing(k);
            break;
        }
    const double B = x2 - x1, C = xpeak;
    // A = B C ymax makes the model pass through ymax at x = C.
    return {B * C * ymax, B, C};
}

// The text is cut at 511 characters, and the arguments must match the format's specifiers.
std::string FormatText(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

namespace {

// Coefficient 0 is A, 1 is B and so on. Sizes that five decimals show badly switch to exponents:
// 0.5 prints as 0.50000, 123456 as 1.23e+05, and an exact 0 as 0.00e+00.
std::string Item(int i, double value) {
    const char letter = static_cast<char>('A' + i);
    const double m = std::abs(value);
    return m < 0.00001 || m > 99999 ? FormatText("%c = %.2e", letter, value) : FormatText("%c = %.5f", letter, value);
}

}  // namespace

// Leaves both lines as they were when there is nothing to print, and touches line2 only in the
// general case, so the caller has to start with suitable texts.
void LinearFitResultLines(int type, std::span<const double> a, double r, std::string& line1, std::string& line2) {
    const int ma = static_cast<int>(a.size());
    if (ma == 0) return;
    // The lower coefficients are all zero here, so only the last is shown, under the letter A
    // whatever its power.
    if (type == kInversePowerFit || type == kPowerTermFit) {
        if (ma >= 8) return;
        line1 = FormatText("%s A = %.5f",
                           type == kPowerTermFit ? "Equation of the Straight Line:" : "Equation of the Curve:",
                           a[static_cast<size_t>(ma - 1)]);
        return;
    }
    if (type == kPolynomialFit && ma == 2) {
        line1 = FormatText("%s A = %.5f ; B = %.5f ; r = %.3f", "Equation of the Curve:", a[0], a[1], r);
        return;
    }
    line1 = "Equation of the Curve: ";
    line2.clear();
    for (int i = 0; i < ma; ++i) {
        // Five coefficients fit on the first line, the rest go to the second; with six, line1
        // therefore ends in a separator.
        std::string& line = i < 5 ? line1 : line2;
        line += Item(i, a[static_cast<size_t>(i)]);
        if (i != ma - 1) line += " ; ";
    }
}

// The number of parameters alone picks the layout; other counts give an empty text.
std::string NonlinearResultLine(std::span<const double> a) {
    const char* label = "Equation of the Curve:";
    switch (a.size()) {
        case 2: return FormatText("%s A = %.5f ; B = %.5f", label, a[0], a[1]);
        case 3: return FormatText("%s A = %.5f ; B = %.5f ; C = %.5f", label, a[0], a[1], a[2]);
        case 4: return FormatText("%s A = %.5f ; B = %.5f ; C = %.5f, D = %.5f", label, a[0], a[1], a[2], a[3]);
        default: return {};
    }
}

std::string RegressionResultLine(double slope, double intercept, double r) {
    return FormatText("%s y = (%.5f) x + (%.5f) , r = %.3f", "Equation of the Straight Line:", slope, intercept, r);
}

// %g keeps six significant digits and drops trailing zeros, so slopes of very different size stay
// readable.
std::string TwoSegmentResultLine(const StraightLine& left, const StraightLine& right) {
    return FormatText("y1 = (%g) x1 + (%g)      y2 = (%g) x2 + (%g)", left.slope, left.intercept, right.slope,
                      right.intercept);
}
