// Fuzz target: a data file through the checked pre-read, the trial read, the real read and the
// application, onto a plot of a window's size; then the scope is painted on a memory surface and the
// mouse moves over the plot, as the view does after File > Open.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "display/graph_mouse.h"
#include "display/scope_data.h"
#include "display/scope_painter.h"
#include "shell/app/data_file_loading.h"
#include "state/logger_handover.h"
#include "shell/app/program.h"
#include "state/view_geometry.h"
#include "support/memory_dc.h"
#include "support/quiet_mouse_host.h"
#include "support/quiet_acquisition_host.h"

namespace {

using QuietAcquisition = testing_support::QuietAcquisitionHost;

class QuietView : public FileStateHost {
public:
    int MixerLineVolume(const std::string&, const std::string&) override { return 999; }
    void SetMixerVolume(const std::string&, const std::string&, int) override {}
    void ReadMixerSnapshot(MixerSnapshot&) override {}
    void WriteMixerSnapshot(const MixerSnapshot&) override {}
    int DisplayedChannelCount() override { return 1; }
    int DisplaySampleCount() override { return 44100; }
    int ViewLoggerRate() override { return 0; }
    void SetSweepBlockCount(int) override {}
    bool AutoRadioSelected() override { return true; }
    void SelectSamplingRadio(bool) override {}
    void SetOscCheck(bool) override {}
    void ControlsFromVariables() override {}
    void OnWaveformGenerator() override {}
    void OnHarmonicsGenerator() override {}
    void OnGeneratorThirdMode() override {}
    void OnPlotPenThick() override {}
    void UpdateChannelScales() override {}
    void SetChannelCountForInput() override {}
    void PadChannelBufferStarts() override {}
    void RefreshGeneratorControls(int) override {}
    void LoadTimeBasePresets(int) override {}
    void UpdateScaleControls() override {}
    void SyncChannelRadios() override {}
    void ReloadSensorCatalogue(int) override {}
    int DetectSerialBox() override { return 0; }
    void RedrawFitOverlay() override {}
    void SaveCalcSettings() override {}
    void DrawView() override {}
    int SensorSet() override { return 50; }
    LoadedViewSettings& LoadedSettings() override { return settings; }
    CalculatorState& Calculator() override { return calculator; }
    LoadedViewSettings settings;
    CalculatorState calculator;
};

// The window the view would be: its client size, control column and plot.
constexpr int kClientWidth = 1024, kClientHeight = 768, kColumnWidth = 200;

// The state at load, with a sensor catalogue in place: every sensor measures -10 to 10 V, as the
// voltage sensors do, so the painters scale by ranges a file may replace.
const ProgramState& AtStart() {
    static const ProgramState* start = [] {
        auto* state = new ProgramState{};
        for (size_t code = 0; code < state->sensors.sensorMin.size(); ++code) {
            state->sensors.sensorMin[code] = -10;
            state->sensors.sensorMax[code] = 10;
            state->sensors.sensorDecimals[code] = 2;
            state->sensors.sensorName[code] = "Voltage";
            state->sensors.sensorUnit[code] = "V";
        }
        const ViewGeometry geometry = ComputeViewGeometry(kClientWidth, kClientHeight, kColumnWidth, 0);
        state->display.drawingArea = geometry.area;
        state->display.plotRect = geometry.plot;
        return state;
    }();
    return *start;
}

// The sensor entries the loading may have written: those of the channels' sensors and "no sensor".
std::vector<size_t> SensorEntriesInUse() {
    std::vector<size_t> entries{0};
    for (int code : Program().acquisition.channelSensor)
        if (code > 0 && code < kSensorCodeCount) entries.push_back(static_cast<size_t>(code));
    return entries;
}

// Every group back to its start, except the two large tables: the channel calibration, which the
// loading never touches, and the sensor catalogue, of which only the entries in use go back.
void ResetAfterInput(const std::vector<size_t>& sensorEntries) {
    const ProgramState& start = AtStart();
    ProgramState& s = Program();
    s.display = start.display;
    s.acquisition = start.acquisition;
    s.alarms = start.alarms;
    s.bufferCycle = start.bufferCycle;
    s.calibration = start.calibration;
    s.document = start.document;
    s.files = start.files;
    s.gainTuning = start.gainTuning;
    s.loggerControl = start.loggerControl;
    s.loggerServices = start.loggerServices;
    s.interaction = start.interaction;
    s.painters = start.painters;
    s.quickSettings = start.quickSettings;
    s.sensorFiles = start.sensorFiles;
    s.serialBox = start.serialBox;
    s.soundInput = start.soundInput;
    s.texts = start.texts;
    s.tools = start.tools;
    for (size_t e : sensorEntries) {
        s.sensors.sensorMin[e] = start.sensors.sensorMin[e];
        s.sensors.sensorMax[e] = start.sensors.sensorMax[e];
        s.sensors.sensorName[e] = start.sensors.sensorName[e];
        s.sensors.sensorUnit[e] = start.sensors.sensorUnit[e];
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (Program() = AtStart(), true);
    (void)ready;
    static testing_support::MemoryDc surface(kClientWidth, kClientHeight);
    static const ScopeFonts fonts = MakeScopeFonts(kClientWidth);
    static LoggerHandover handover;

    std::vector<size_t> sensorEntries = SensorEntriesInUse();
    {
        DocumentData document;
        QuietAcquisition acquisition;
        QuietView view;
        const std::string_view bytes(reinterpret_cast<const char*>(data), size);
        if (LoadDataBytes(document, acquisition, bytes, "fuzz.vq6").outcome == LoadOutcome::Loaded) {
            ApplyDocumentToView(document, view, true);
            const ScopeData scope = MakeScopeData(Program(), &document, handover);
            ScopePainter painter(Program(), surface, fonts, scope);
            painter.PaintBackground();
            painter.PaintScope();
            // The first moves over the plot: its middle and a corner.
            testing_support::QuietMouseHost host(Program(), surface, fonts, scope);
            GraphMouse mouse(host, Program());
            const PlotRect& p = Program().display.plotRect;
            mouse.OnMouseMove({p.left + p.width / 2, p.top + p.height / 2});
            mouse.OnMouseMove({p.left + 1, p.top + p.height - 1});
        }
    }
    for (size_t e : SensorEntriesInUse()) sensorEntries.push_back(e);
    ResetAfterInput(sensorEntries);
    return 0;
}
