// The logger oscilloscope's sweep display with the reader's own block handover: a stream from the
// simulated logger in "Osc" mode, each block handed to a view stand-in that repaints mode 55.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../acquisition/test_logger_stream_host.h"
#include "display/scope_data.h"
#include "display/scope_painter.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/view_geometry.h"
#include "support/recording_dc.h"
#include "support/simulated_logger.h"
#include "state/program_state.h"

using namespace logger_stream_testing;

TEST(LoggerOscSweep, TracesAppearOnEveryFifthBlockOnly) {
    const ViewGeometry geometry = ComputeViewGeometry(500, 400, 160, 20);
    ProgramState state{.display = {.displayMode = DisplayMode::FiveChannelsOverlap,
                                   .drawingArea = geometry.area,
                                   .plotRect = geometry.plot},
                       .acquisition = {.inputType = InputType::LineInput, .loggerOscMode = 1}};
    state.acquisition.loggingRuns = 1;
    state.acquisition.acqSettings[10] = 4;
    std::vector<int16_t> shown(400);
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i] = static_cast<int16_t>(20000 * std::sin(0.05 * static_cast<double>(i)));
    ScopeData data;
    data.channels[0] = shown;
    data.displaySampleCount = 400;
    data.acquiredSampleCount = 400;
    data.storedSampleRate = 400;
    data.capturedChannelCount = 1;
    const ScopeFonts fonts = MakeScopeFonts(1024);
    testing_support::RecordingDc dc;

    StreamRig rig;
    rig.Logging(1, 2, 4);
    rig.switches.oscMode = true;
    rig.EnableChannels({1});
    rig.link.m_LinkState.m_SamplesPerFrame = 24;  // twelve blocks of two samples
    std::vector<int> tracedAtBlock;
    rig.host.onSend = [&] {
        // The view draws the block it was sent, then reports the half drawn.
        const int block = static_cast<int>(rig.host.sends.load());
        dc.Clear();
        // As the view makes its painters' data: the sweep count is the link's at this paint.
        data.sweepBlockCount = MakeScopeData(state, nullptr, rig.handover).sweepBlockCount;
        ScopePainter painter(state, dc, fonts, data);
        painter.PaintScope();
        const std::string tracePen = "pen 0 1 #00ff00";
        int lines = 0;
        bool traced = false;
        for (const std::string& call : dc.Calls()) {
            if (call.rfind("pen ", 0) == 0) traced = call == tracePen;
            if (traced && call.rfind("lineto ", 0) == 0) ++lines;
        }
        if (lines > 100) tracedAtBlock.push_back(block);
        rig.handover.drawnHalf = 1 - rig.handover.loggerHalf.load() + 1;
    };
    std::vector<std::pair<int, int>> samples;
    for (int i = 0; i < 24; ++i) samples.emplace_back(1, 2048 + i);
    rig.parser.Feed(StreamFrame(testing_support::AnalogSamples(samples)));

    EXPECT_EQ(rig.host.sends.load(), 12);
    EXPECT_EQ(rig.host.posts.load(), 0);  // in "Osc" mode every block is sent, not posted
    EXPECT_EQ(tracedAtBlock, (std::vector<int>{5, 10}));
}
