// The comma-separated text export of the captured channels: its plan, its text and its atomic write.
#include "state/text_export.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/atomic_file.h"
#include "platform/text_encoding.h"

namespace {

// Turns a request into comma-separated text in three steps. PlanTextExport works out the stride,
// time step, decimals and point limits; BuildTextExport walks the channel buffers by that plan;
// WriteTextExport hands the finished text to the atomic file writer. The whole text is built in
// memory before the target is touched.
constexpr int kValueDecimals = 3;

// Milliseconds per unit. The index limits must match those in UnitLabel, or the times would
// disagree with the header.
double UnitDivisor(int durationIndex) { return durationIndex < 3 ? 1.0 : durationIndex < 15 ? 1000.0 : 60000.0; }

std::string UnitLabel(int durationIndex) { return durationIndex < 3 ? "ms" : durationIndex < 15 ? "s" : "min"; }

// Fixed-point text in the C locale's form: '.' and no grouping, whatever LC_NUMERIC says.
void AppendFixed(std::string& out, double value, int decimals) {
    // Room for the longest case: a double has up to 309 digits before the point, plus a sign, the
    // point and at most 15 decimals.
    char text[400];
    if (!std::isfinite(value)) value = 0;
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    out.append(text, result.ec == std::errc() ? result.ptr : text);
}

std::string QuotedCell(const std::string& cell) {
    if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
    std::string quoted = "\"";
    for (char c : cell) {
        // A quote inside the cell is doubled: 5" pipe becomes "5"" pipe".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

TextExportPlan PlanTextExport(const TextExportRequest& r) {
    TextExportPlan plan;
    plan.unitLabel = UnitLabel(r.durationIndex);
    plan.firstPoint = r.firstPoint;
    // With F = 0 and L = 70000 the last point becomes 65534, which makes 65535 lines.
    plan.lastPoint =
        r.lastPoint - r.firstPoint > kMaxExportLines - 1 ? r.firstPoint + kMaxExportLines - 1 : r.lastPoint;
    plan.firstSample = r.displaySamples - r.validSamples;
    // Whole division: 10000 valid samples over 300 points give 33. More points than samples give
    // 0, which the next line raises to 1 so that the walk advances.
    const int64_t perPoint = r.points > 0 ? r.validSamples / r.points : 0;
    plan.stride = std::max<int64_t>(1, perPoint);
    // Manual samples have no fixed interval, so the time column counts samples in whole numbers.
    if (r.manualSampling) {
        plan.timeStep = static_cast<double>(plan.stride);
        plan.timeDecimals = 0;
        return plan;
    }
    const double unitsPerSecond = 1000.0 / UnitDivisor(r.durationIndex);
    if (r.displaySamples > 0) {
        plan.timeStep = unitsPerSecond * r.monitorDuration * static_cast<double>(plan.stride) /
                        static_cast<double>(r.displaySamples);
        const double magnitude = static_cast<double>(perPoint + 1) * unitsPerSecond * r.monitorDuration /
                                 static_cast<double>(r.displaySamples);
        if (magnitude > 0 && std::isfinite(magnitude)) {
            // Finer steps get more decimals. With N = W = 10000, D = 10 s, index 3 and P = 1000,
            // the stride is 10 and the step 0.01 s; the magnitude is 11 x 10 / 10000 = 0.011, its
            // logarithm -1.96 is cut to -1, and 1 + 1 gives 2 decimals.
            plan.timeDecimals = static_cast<int>(std::abs(1 - std::trunc(std::log10(magnitude))));
        }
    }
    plan.timeDecimals = std::clamp(plan.timeDecimals, 0, 15);
    return plan;
}

std::string BuildTextExport(const TextExportRequest& r, int64_t* lines) {
    const TextExportPlan plan = PlanTextExport(r);
    std::string out = "Time(" + plan.unitLabel + "),";
    for (size_t c = 0; c < r.columns.size(); ++c) {
        if (c > 0) out += ',';
        const TextExportColumn& column = r.columns[c];
        out += QuotedCell(platform::Windows1252ToUtf8(column.name + " (" + column.unit + ")"));
    }
    out += "\r\n";

    int64_t written = 0;
    for (int64_t i = 0; i < r.points; ++i) {
        const int64_t sample = plan.firstSample + i * plan.stride;
        // Past the samples behind the screen, or a buffer shorter than that, there is nothing valid.
        if (sample < 0 || sample >= r.displaySamples) break;
        const bool outside = std::any_of(r.columns.begin(), r.columns.end(), [&](const TextExportColumn& column) {
            // Zero-text columns never read their codes, so an empty buffer there does not end the
            // walk.
            return !column.zeroText && static_cast<size_t>(sample) >= column.codes.size();
        });
        if (outside) break;
        if (i < plan.firstPoint || i > plan.lastPoint) continue;
        // Time follows the lines written, not the point number, so the first line is at 0 even
        // when F is above 0.
        AppendFixed(out, static_cast<double>(written) * plan.timeStep, plan.timeDecimals);
        out += ',';
        for (size_t c = 0; c < r.columns.size(); ++c) {
            if (c > 0) out += ',';
            const TextExportColumn& column = r.columns[c];
            if (column.zeroText) {
                out += "0.0";
            } else {
                const int16_t code = column.codes[static_cast<size_t>(sample)];
                // Without a conversion function the raw code itself is written.
                AppendFixed(out, column.toPhysical ? column.toPhysical(code) : code, kValueDecimals);
            }
        }
        out += "\r\n";
        ++written;
    }
    if (lines) *lines = written;
    return out;
}

bool WriteTextExport(const std::filesystem::path& target, const TextExportRequest& request, std::string* error) {
    return platform::WriteFileAtomically(target, BuildTextExport(request), error);
}
