// Fuzz target: a data file through the checked pre-read, the trial read, the real read and the application.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/app/data_file_loading.h"
#include "state/globals_file_state.h"
#include "state/load_time_defaults.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RestoreLoadTimeGlobals();
    RestoreFileStateGlobals();
    DocumentData document;
    QuietAcquisition acquisition;
    QuietView view;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (LoadDataBytes(document, acquisition, bytes, "fuzz.vq6").outcome == LoadOutcome::Loaded)
        ApplyDocumentToView(document, view, true);
    return 0;
}
