// Full repaints of the main views into the view's own back buffer (a wxMemoryDC over a bitmap of the
// drawing area, drawn by cairo), over 10^6 samples per channel, as a ratio to one plain pass summing
// the same samples in the same run. Both are timed in this thread's CPU time, so that other programs sharing
// the core do not count. Needs a display: run under xvfb-run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <wx/app.h>
#include <wx/init.h>

#include "display/mem_dc.h"
#include "display/scope_painter.h"
#include "platform/wx_services.h"
#include "repaint_fixture.h"
#include "state/program_state.h"

namespace {

double CpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct ViewCase {
    const char* name;
    int mode;
    int channels;  // channels the view reads
};
// Time traces of one channel, three overlapped, and three overlapped with three more; channel 1
// against channel 2; the three-channel meter panel; the logger oscilloscope's five channels.
constexpr ViewCase kViews[] = {
    {"traces 1", 2, 1}, {"traces 3", 11, 3}, {"traces 6", 11, 6},
    {"X-Y", 21, 2},     {"meters", 30, 3},   {"logger oscilloscope", 55, 5},
};

void BM_CairoRepaint(benchmark::State& state) {
    bench::Fixture& f = bench::TheFixture();
    const ViewCase& view = kViews[state.range(0)];
    state.SetLabel(view.name);
    f.state.display.displayMode = ToDisplayMode(view.mode);
    UpdateChannelScales(f.state);
    const ScopeFonts fonts = MakeScopeFonts(1280);
    const DrawingArea& area = f.state.display.drawingArea;
    CMemDC buffer({area.left, area.menuHeight, area.left + area.width, area.menuHeight + area.height},
                  f.state.display.scopeColors[kColorBackground]);
    double paintSeconds = 0, sumSeconds = 0;
    for (auto _ : state) {
        const double t0 = CpuSeconds();
        benchmark::DoNotOptimize(bench::SumChannels(f, view.channels));
        const double t1 = CpuSeconds();
        ScopePainter painter(f.state, buffer.Dc(), fonts, f.data);
        bench::Repaint(f, painter, view.channels);
        const double t2 = CpuSeconds();
        sumSeconds += t1 - t0;
        paintSeconds += t2 - t1;
    }
    state.counters["ratio_to_summing_pass"] = paintSeconds / sumSeconds;
    state.counters["repaint_ms"] = 1000 * paintSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CairoRepaint)->DenseRange(0, static_cast<int>(std::size(kViews)) - 1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The window toolkit needs an application object before it starts, and a display.
    wxApp::SetInstance(new wxApp);
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk()) {
        std::fprintf(stderr, "bench_cairo_repaint: no display (run it under xvfb-run)\n");
        return 1;
    }
    platform::InstallWxServices();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
