// Full repaints of a 700-pixel plot over 10^6 samples per channel, as a ratio to one plain pass summing
// the same samples in the same run (the memory floor).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <iterator>

#include "display/graph_mouse.h"
#include "display/scope_painter.h"
#include "repaint_fixture.h"
#include "state/interaction_state.h"
#include "state/program_state.h"
#include "support/quiet_mouse_host.h"

namespace {

using bench::Fixture;
using bench::Repaint;
using bench::SumChannels;
using bench::TheFixture;

// A surface that only counts what it is asked to draw.
class CountingDc : public gfx::Dc {
public:
    void SelectPen(const gfx::Pen&) override {}
    void SelectFont(const gfx::Font&) override {}
    void SetTextColour(gfx::Colour) override {}
    void SetBackgroundColour(gfx::Colour) override {}
    void SetBackgroundMode(gfx::BackgroundMode) override {}
    void SetTextAlign(unsigned) override {}
    void MoveTo(int x, int y) override { calls += x + y; }
    void LineTo(int x, int y) override { calls += x + y; }
    // The point list is already built when it arrives here, so its construction is timed although
    // nothing is drawn.
    void Polyline(const std::vector<gfx::Point>&) override {}
    void TextOut(int, int, std::string_view text) override { calls += text.size(); }
    // Text measures a fixed 7 pixels per byte by 15 high, the same numbers GetTextMetrics returns,
    // so layout does not depend on installed fonts: "1.25" is 28 by 15.
    gfx::Size GetTextExtent(std::string_view text) override { return {static_cast<int>(text.size()) * 7, 15}; }
    gfx::TextMetrics GetTextMetrics() override { return {15, 7}; }
    void DrawWrappedText(const gfx::Rect&, std::string_view text) override { calls += text.size(); }
    void FillSolidRect(const gfx::Rect&, gfx::Colour) override {}
    void FrameRect(const gfx::Rect&, gfx::Colour) override {}
    void Ellipse(const gfx::Rect&, gfx::Colour, bool) override {}
    void SetPixel(int, int, gfx::Colour) override {}
    void BitBlt(int, int, int, int, gfx::Dc&, int, int) override {}
    // A running total of coordinates and text lengths, not a number of calls. A negative
    // coordinate sum wraps in the unsigned type, which does not matter because the value is never
    // reported.
    uint64_t calls = 0;
};

void BM_FullRepaint(benchmark::State& state) {
    Fixture& f = TheFixture();
    const int channels = static_cast<int>(state.range(0));
    f.state.display.displayMode =
        ToDisplayMode(channels == 1 ? 2 : 11);  // one trace, or three overlapped (and three more below)
    const ScopeFonts fonts = MakeScopeFonts(1280);
    CountingDc dc;
    double paintSeconds = 0, sumSeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        // Without a use of the result the compiler could drop the summing pass, leaving almost
        // nothing to divide by.
        benchmark::DoNotOptimize(SumChannels(f, channels));
        auto t1 = std::chrono::steady_clock::now();
        // The painter is made inside the timed part, so its construction counts towards the
        // repaint; the fonts above do not.
        ScopePainter painter(f.state, dc, fonts, f.data);
        Repaint(f, painter, channels);
        auto t2 = std::chrono::steady_clock::now();
        sumSeconds += std::chrono::duration<double>(t1 - t0).count();
        paintSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    benchmark::DoNotOptimize(dc.calls);
    // Both totals cover the same iterations, so their number cancels out: 0.6 s of painting over
    // 0.2 s of summing gives 3.
    state.counters["ratio_to_sum"] = paintSeconds / sumSeconds;
    state.counters["repaint_ms"] = 1000 * paintSeconds / static_cast<double>(state.iterations());
}
// The library's own time column covers summing and painting together; repaint_ms holds the
// painting alone. With 6, Repaint adds three more traces to the overlapped view.
BENCHMARK(BM_FullRepaint)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

// The views of the meters, X-Y plots, strips, logic scope, logger oscilloscope and A/B pairs, and the
// three overlapped traces with automatic statistics; each against summing the channels it shows.
struct ModeCase {
    // The label tells apart rows that share a mode, such as the two for mode 12.
    const char* name;
    int mode;
    int channels;  // channels the view reads
    // Both flags default to off, so a row must spell out logic as false to reach statistics.
    bool logic = false;
    bool statistics = false;
};
constexpr ModeCase kModeCases[] = {
    {"12 analog", 12, 3},
    {"12 logic", 12, 3, true},
    {"21", 21, 2},
    {"66", 66, 2},
    {"30", 30, 3},
    {"55", 55, 5},
    {"64", 64, 2},
    {"65", 65, 2},
    {"11 statistics", 11, 3, false, true},
};

void BM_ModeRepaint(benchmark::State& state) {
    Fixture& f = TheFixture();
    // The argument is a row index, not a display mode: 0 picks "12 analog" and 8 picks "11
    // statistics".
    const ModeCase& c = kModeCases[state.range(0)];
    state.SetLabel(c.name);
    f.state.display.displayMode = ToDisplayMode(c.mode);
    // Written for every case, on or off, because the fixture's state outlives each run.
    f.state.painters.logicScopeOn = c.logic ? 1 : 0;
    f.state.painters.autoStatistics = c.statistics ? 1 : 0;
    f.state.painters.channelA = 1;
    f.state.painters.channelB = 2;
    UpdateChannelScales(f.state);
    const ScopeFonts fonts = MakeScopeFonts(1280);
    CountingDc dc;
    double paintSeconds = 0, sumSeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(SumChannels(f, c.channels));
        auto t1 = std::chrono::steady_clock::now();
        ScopePainter painter(f.state, dc, fonts, f.data);
        // The channel count only sizes the summing pass here; the mode and flags set above decide
        // what is drawn. Mode 55 is therefore measured against five million samples.
        painter.PaintBackground();
        painter.PaintScope();
        auto t2 = std::chrono::steady_clock::now();
        sumSeconds += std::chrono::duration<double>(t1 - t0).count();
        paintSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    benchmark::DoNotOptimize(dc.calls);
    // The last case leaves automatic statistics on. The other benchmarks share this state without
    // setting either flag, so they would otherwise repaint with it.
    f.state.painters.logicScopeOn = 0;
    f.state.painters.autoStatistics = 0;
    state.counters["ratio_to_sum"] = paintSeconds / sumSeconds;
    state.counters["repaint_ms"] = 1000 * paintSeconds / static_cast<double>(state.iterations());
}
// The range follows the table's size, so a new row is run without a change here.
BENCHMARK(BM_ModeRepaint)->DenseRange(0, static_cast<int>(std::size(kModeCases)) - 1)->Unit(benchmark::kMillisecond);

// A mouse move over the plot with "Show Graph's Coordinates" on (the view's full repaint plus the
// coordinate lines), as a ratio to one repaint in the same run; three channels overlapped.
void BM_MouseMoveWithCoordinates(benchmark::State& state) {
    Fixture& f = TheFixture();
    f.state.display.displayMode = DisplayMode::ThreeOverlap;
    UpdateChannelScales(f.state);
    f.state.interaction = {};
    f.state.interaction.mouseState.showCoordinates = 1;
    const ScopeFonts fonts = MakeScopeFonts(1280);
    CountingDc dc;
    testing_support::QuietMouseHost host(f.state, dc, fonts, f.data, true);
    GraphMouse mouse(host, f.state);
    const PlotRect& p = f.state.display.plotRect;
    double moveSeconds = 0, paintSeconds = 0;
    int x = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        // The baseline is a repaint rather than a summing pass, so a ratio near 1 means the
        // coordinate lines add little.
        host.PaintScope(false);
        auto t1 = std::chrono::steady_clock::now();
        // The pointer advances one pixel per iteration and wraps inside the plot's side edges. At
        // a width of 700 the offsets from the left run from 1 to 698, then start again at 1.
        mouse.OnMouseMove({p.left + 1 + (x++ % (p.width - 2)), p.top + p.height / 3});
        auto t2 = std::chrono::steady_clock::now();
        paintSeconds += std::chrono::duration<double>(t1 - t0).count();
        moveSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    benchmark::DoNotOptimize(dc.calls);
    // Clears the coordinates option and whatever the moves left in the shared state.
    f.state.interaction = {};
    state.counters["ratio_to_repaint"] = moveSeconds / paintSeconds;
    state.counters["move_ms"] = 1000 * moveSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MouseMoveWithCoordinates)->Unit(benchmark::kMillisecond);

}  // namespace
