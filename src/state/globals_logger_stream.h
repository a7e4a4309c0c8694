// The logger reader's state kept between runs.
#pragma once

#include <array>

// LoggerStreamState: replaces g_SlowSensorPrevMedian.
struct LoggerStreamState {
    // Last segment median of each channel 1 to 5 for the slow-sensor ramps (reader thread; kept between runs).
    std::array<double, 5> slowSensorPrevMedian{};
    bool operator==(const LoggerStreamState&) const = default;
};

// Restores every global above to its load-time value.
void RestoreLoggerStreamGlobals();
