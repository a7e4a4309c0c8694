// The display benchmarks' data: six channels of 10^6 samples on a plot 700 pixels wide, and the pass
// summing them that every repaint is measured against.
#pragma once

#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "display/scope_painter.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/view_geometry.h"
#include "state/program_state.h"

namespace bench {

inline constexpr int kClientWidth = 1160;
inline constexpr int kClientHeight = 800;
inline constexpr int kControlColumnWidth = 160;
inline constexpr int kMenuHeight = 20;

inline constexpr int kSamples = 1000000;

struct Fixture {
    ProgramState state{};  // the view's state the painters are given
    std::vector<std::vector<int16_t>> buffers;
    ScopeData data;
    Fixture() {
        // A client area that gives a plot 700 pixels wide.
        const ViewGeometry geometry =
            ComputeViewGeometry(kClientWidth, kClientHeight, kControlColumnWidth, kMenuHeight);
        // Replaces the whole state, so it must come before the single assignments below; fields
        // not named here take their defaults.
        state =
            ProgramState{.display = {.timeBaseSteps = {1000, 500, 200, 100, 50, 20, 10, 5, 2, 1},
                                     .drawingArea = geometry.area,
                                     .plotRect = geometry.plot},
                         .acquisition = {.inputType = InputType::UsbLogger, .channelSensor = {40, 40, 40, 40, 40, 40}}};
        state.display.channelTimeSpan.fill(1000);
        state.acquisition.usbInput = 1;
        state.sensors.sensorMin[40] = -1;
        state.sensors.sensorMax[40] = 1;
        buffers.assign(6, std::vector<int16_t>(kSamples));
        // The peak of 30000 fits in 16 bits. The first channel's angle reaches about 100 radians,
        // some 16 cycles, and the sixth has six times as many.
        for (size_t c = 0; c < 6; ++c)
            for (int i = 0; i < kSamples; ++i)
                buffers[c][static_cast<size_t>(i)] = static_cast<int16_t>(30000 * std::sin(i * 0.0001 * (c + 1)));
        for (size_t c = 0; c < 5; ++c) data.channels[c] = buffers[c];
        // Buffers 3 and 4 serve twice, as the last two channels and the first two processed ones;
        // buffer 5 appears only here.
        for (size_t c = 0; c < 3; ++c) data.processed[c] = buffers[3 + c];
        data.displaySampleCount = kSamples;
        data.acquiredSampleCount = kSamples;
        data.storedSampleRate = kSamples;  // one second across the whole plot
        data.capturedChannelCount = 5;
    }
};

// Built once, on the first call, and handed out as writable: a setting changed by one benchmark
// stays for the next unless it is put back.
inline Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

// Reads the first buffers in order, so channels must be from 0 to 6. The 64-bit start value makes
// accumulate add in 64 bits; a million samples near 30000 could reach 3 x 10^10.
inline int64_t SumChannels(const Fixture& f, int channels) {
    int64_t sum = 0;
    for (int c = 0; c < channels; ++c)
        sum = std::accumulate(f.buffers[static_cast<size_t>(c)].begin(), f.buffers[static_cast<size_t>(c)].end(), sum);
    return sum;
}

// The caller must have set the display mode already. Only a count of 6 changes what is drawn here,
// laying channels 4 to 6 over the same plot rectangle after the scope.
inline void Repaint(const Fixture& f, ScopePainter& painter, int channels) {
    const PlotRect& p = f.state.display.plotRect;
    painter.PaintBackground();
    painter.PaintScope();
    if (channels == 6)
        for (int c = 4; c <= 6; ++c) painter.PaintSingleChannel(p.left, p.top, p.width, p.height, 1000, c, 0);
}

}  // namespace bench
