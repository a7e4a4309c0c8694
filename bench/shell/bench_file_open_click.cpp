// File > Open's whole click on the real view, from the chosen name to the first repaint copied to the
// window: the handler after the chooser (CFormTest::OpenDataFile: the logger set-up park, the read and the
// view's application of the file) and then the paint as the view runs it (the back buffer cleared, the
// scope drawn into it, the buffer copied to the window). A 30-second two-channel capture (5.3 MB) and a
// 10-minute logger record (48 MB), each opened into a new window (frame and view made for each click) and
// into a reused one (the same file opened again).
//
// The baseline runs in the same loop: the file read with stdio into fresh memory. The click and the
// baseline take turns at going first, so that neither pays for the pages the other just gave back. Times
// are the thread's CPU time (page faults and the kernel's copies included), which the other programs of a
// busy machine do not stretch; the clears are given in wall time too, since X may do part of a paint.
//
// The parts that are private to the handler are not timed from outside. After each click, outside its
// time, the read is timed alone (LoadDataFile into a fresh document for a new window, into the view's
// document for a reused one, with a host that only answers), then the back buffer's first clear after
// that read and a later one, and the view's application once more (ApplyDocumentToView, public): the
// rest of the handler (the park, the checks before opening, the title, the host's answers during the
// read and its repaints) is the handler's time less the read and the application. A new window's making
// (frame, view, set-up and first paints, before the click) is timed on its own, and the click's page faults
// are counted: a write to a page held copy-on-write costs one.
// Needs a display: run under xvfb-run.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/docview.h>
#include <wx/init.h>

#include "display/mem_dc.h"
#include "platform/message_box.h"
#include "platform/user_folders.h"
#include "platform/wx_services.h"
#include "shell/app/data_file_loading.h"
#include "support/open_bench_files.h"
#include "shell/app/main_frame.h"
#include "shell/app/vantiro_app.h"
#include "shell/app/vantiro_doc.h"
#include "shell/view/form_test.h"
#include "state/data_file_format.h"
#include "state/format_codes.h"
#include "state/display_state.h"
#include "shell/app/program.h"
#include "support/message_box_recorder.h"
#include "support/quiet_acquisition_host.h"
#include "support/temp_folder.h"

namespace {

using bench::CpuSeconds;
using bench::Kind;


double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Page faults this thread has taken: a write to a page the system holds copy-on-write is one.
double MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_minflt);
}

size_t ReadIntoFreshMemory(const std::filesystem::path& file, size_t size) {
    std::unique_ptr<char[]> bytes(new char[size]);
    std::FILE* f = std::fopen(file.c_str(), "rb");
    const size_t n = f ? std::fread(bytes.get(), 1, size, f) : 0;
    if (f) std::fclose(f);
    benchmark::DoNotOptimize(bytes.get());
    return n;
}

// The program's document manager, main frame and view, made as start-up makes them and shown.
class Window {
public:
    Window() {
        m_manager = new CVantiroDocManager;
        new wxDocTemplate(m_manager, "Vantiro version 6.0", "*.vq6", "", "vq6", "CVantiroDoc", "CFormTest",
                          CLASSINFO(CVantiroDoc), CLASSINFO(CFormTest), wxTEMPLATE_VISIBLE);
        m_frame = new CMainFrame(m_manager, "Vantiro");
        wxTheApp->SetTopWindow(m_frame);
        if (m_manager->CreateNewDocument()) m_view = m_manager->View();
        m_frame->Show();
        // The window as the user sees it before the click: mapped, sized and painted.
        for (int i = 0; i < 20; ++i) {
            wxTheApp->Yield(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    ~Window() {
        m_frame->DestroyWithView();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        delete m_manager;
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    CFormTest* View() const { return m_view; }

private:
    CVantiroDocManager* m_manager = nullptr;
    CMainFrame* m_frame = nullptr;
    CFormTest* m_view = nullptr;
};

struct Totals {
    double read = 0, click = 0, handler = 0, clearFirst = 0, draw = 0, copy = 0;
    double clearFirstWall = 0, clearLater = 0, clearLaterWall = 0, readAlone = 0, apply = 0;
    double clearAfterRead = 0, clearAfterReadWall = 0;
    double window = 0, clickFaults = 0, handlerFaults = 0, readAloneFaults = 0, applyFaults = 0;
};

// The click: the handler, then the paint as the view runs it.
bool Click(CFormTest& view, const std::filesystem::path& file, Totals& t) {
    const double f0 = MinorFaults();
    const double t0 = CpuSeconds();
    if (!view.OpenDataFile(file.string())) return false;
    const double t1 = CpuSeconds();
    t.handlerFaults += MinorFaults() - f0;
    CMemDC* buffer = view.BackBuffer();
    if (!buffer) return false;
    const double w1 = WallSeconds();
    buffer->Clear(Program().display.scopeColors[kColorBackground]);
    const double t2 = CpuSeconds();
    const double w2 = WallSeconds();
    view.DrawScopeIntoBackBuffer();
    const double t3 = CpuSeconds();
    view.BlitBackBuffer();
    const double t4 = CpuSeconds();
    t.handler += t1 - t0;
    t.clearFirst += t2 - t1;
    t.clearFirstWall += w2 - w1;
    t.draw += t3 - t2;
    t.copy += t4 - t3;
    t.click += t4 - t0;
    t.clickFaults += MinorFaults() - f0;
    return true;
}

// Outside the click's time: the read alone, then the buffer's first clear after it and a later one, and the
// view's application once more.
void TimeAfterClick(CFormTest& view, const std::filesystem::path& file, bool freshDocument, Totals& t) {
    testing_support::QuietAcquisitionHost quiet;
    const double f0 = MinorFaults();
    const double t0 = CpuSeconds();
    if (freshDocument) {
        auto document = std::make_unique<DocumentData>();
        LoadDataFile(*document, quiet, file);
        benchmark::DoNotOptimize(document->m_ChannelData[0].data());
    } else {
        LoadDataFile(*view.GetDocument(), quiet, file);
    }
    t.readAlone += CpuSeconds() - t0;
    t.readAloneFaults += MinorFaults() - f0;

    CMemDC* buffer = view.BackBuffer();
    const gfx::Colour background = Program().display.scopeColors[kColorBackground];
    for (int pass = 0; pass < 2; ++pass) {
        const double w1 = WallSeconds();
        const double t1 = CpuSeconds();
        buffer->Clear(background);
        (pass == 0 ? t.clearAfterRead : t.clearLater) += CpuSeconds() - t1;
        (pass == 0 ? t.clearAfterReadWall : t.clearLaterWall) += WallSeconds() - w1;
    }

    const double f2 = MinorFaults();
    const double t2 = CpuSeconds();
    view.ApplyDocumentToView();
    t.apply += CpuSeconds() - t2;
    t.applyFaults += MinorFaults() - f2;
    // The view's paint again, so that the window shows what the click drew.
    view.DrawScopeIntoBackBuffer();
    view.BlitBackBuffer();
}

void Report(benchmark::State& state, const Totals& t, size_t bytes) {
    const double n = static_cast<double>(state.iterations());
    auto ms = [n](double seconds) { return 1000 * seconds / n; };
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["read_baseline_ms"] = ms(t.read);
    state.counters["click_ms"] = ms(t.click);
    state.counters["click_faults"] = t.clickFaults / n;
    if (t.window > 0) state.counters["window_ms"] = ms(t.window);
    state.counters["ratio_to_read"] = t.click / t.read;
    state.counters["handler_ms"] = ms(t.handler);
    state.counters["load_alone_ms"] = ms(t.readAlone);
    state.counters["apply_ms"] = ms(t.apply);
    state.counters["handler_rest_ms"] = ms(t.handler - t.readAlone - t.apply);
    state.counters["handler_rest_faults"] = (t.handlerFaults - t.readAloneFaults - t.applyFaults) / n;
    state.counters["clear_first_ms"] = ms(t.clearFirst);
    state.counters["clear_first_wall_ms"] = ms(t.clearFirstWall);
    state.counters["clear_after_read_ms"] = ms(t.clearAfterRead);
    state.counters["clear_after_read_wall_ms"] = ms(t.clearAfterReadWall);
    state.counters["clear_later_ms"] = ms(t.clearLater);
    state.counters["clear_later_wall_ms"] = ms(t.clearLaterWall);
    state.counters["draw_ms"] = ms(t.draw);
    state.counters["copy_to_window_ms"] = ms(t.copy);
}

struct Files {
    testing_support::TempFolder folder;
    std::filesystem::path capture, logger;
    const std::filesystem::path& Of(Kind kind) {
        std::filesystem::path& file = kind == Kind::Capture ? capture : logger;
        if (file.empty()) file = bench::WriteOpenBenchFile(folder.Path(), kind);
        return file;
    }
};

Files& TheFiles() {
    static Files files;
    return files;
}

// The click and its baseline, the read of the file into fresh memory, in the order given, so that neither
// always pays for the pages the other just gave back. False when the file did not open.
bool ClickAndRead(CFormTest& view, const std::filesystem::path& file, size_t size, bool clickFirst, Totals& t) {
    bool opened = true;
    for (int side = 0; side < 2; ++side) {
        if ((side == 0) == clickFirst) {
            opened = Click(view, file, t);
        } else {
            const double t0 = CpuSeconds();
            benchmark::DoNotOptimize(ReadIntoFreshMemory(file, size));
            t.read += CpuSeconds() - t0;
        }
    }
    return opened;
}

void BM_ClickNewWindow(benchmark::State& state) {
    const Kind kind = static_cast<Kind>(state.range(0));
    const auto& file = TheFiles().Of(kind);
    const size_t size = static_cast<size_t>(std::filesystem::file_size(file));
    Totals t;
    bool clickFirst = true;
    for (auto _ : state) {
        Program() = ProgramState{};
        const double w0 = CpuSeconds();
        Window window;
        t.window += CpuSeconds() - w0;
        if (!window.View()) {
            state.SkipWithError("no view");
            break;
        }
        if (!ClickAndRead(*window.View(), file, size, clickFirst, t)) state.SkipWithError("the file did not open");
        clickFirst = !clickFirst;
        TimeAfterClick(*window.View(), file, true, t);
    }
    Report(state, t, size);
}
BENCHMARK(BM_ClickNewWindow)->ArgName("logger")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ClickReusedWindow(benchmark::State& state) {
    const Kind kind = static_cast<Kind>(state.range(0));
    const auto& file = TheFiles().Of(kind);
    const size_t size = static_cast<size_t>(std::filesystem::file_size(file));
    Program() = ProgramState{};
    Window window;
    if (!window.View() || !window.View()->OpenDataFile(file.string())) {
        state.SkipWithError("the file did not open");
        return;
    }
    Totals t;
    bool clickFirst = true;
    for (auto _ : state) {
        if (!ClickAndRead(*window.View(), file, size, clickFirst, t)) state.SkipWithError("the file did not open");
        clickFirst = !clickFirst;
        TimeAfterClick(*window.View(), file, false, t);
    }
    Report(state, t, size);
}
BENCHMARK(BM_ClickReusedWindow)->ArgName("logger")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // A failed wx assertion would wait on a dialog nobody answers.
    wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& cond, const wxString&) {
        std::fprintf(stderr, "wx assertion failed: %s:%d %s\n", static_cast<const char*>(file.utf8_str()), line,
                     static_cast<const char*>(cond.utf8_str()));
        std::abort();
    });
    wxApp::SetInstance(new wxApp);
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk()) {
        std::fprintf(stderr, "bench_file_open_click: no display (run it under xvfb-run)\n");
        return 1;
    }
    // The program's folders in a home of its own; any message box is answered and kept.
    testing_support::IsolatedHome home;
    Program() = ProgramState{};
    platform::InstallWxServices();
    testing_support::MessageBoxRecorder boxes(platform::IDOK);
    platform::EnsureProgramFolder(5);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& box : boxes.Boxes()) std::fprintf(stderr, "message box: %s\n", box.text.c_str());
    return 0;
}
