// Fuzz target: the quick-settings runner on any jw.ini text, every key reaching a host that does nothing
// but the generator controls' arithmetic; what the run leaves must lie in the ranges of the controls.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "acquisition/signal_generator.h"
#include "platform/message_box.h"
#include "shell/app/quick_settings_file.h"
#include "shell/app/quick_settings_runner.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "shell/app/program.h"

namespace {

// Stands between the settings runner and the program. Queries get fixed answers and commands do
// nothing, except that a generator refresh redoes the form's arithmetic from Program() and the
// host's own settings. The fuzz entry reads the results back after the run to check their ranges.
class QuietHost : public QuickSettingsHost {
public:
    void ClearScopeTitle() override {}
    bool CaptureRunning() override { return false; }
    void OnScopeOnOff() override {}
    void ResetChannelPositions() override {}
    void ResetScopeInputState() override {}
    void ReleaseFrameGrabber() override {}
    bool SwitchedFromUsb() override { return false; }
    void SetSoundAmplitudeSteps() override {}
    bool SerialBoxProbeOn() override { return false; }
    bool DetectSerialBox() override { return false; }
    void RestoreSerialBoxLines() override {}
    void CloseSerialBoxPort() override {}
    bool ThickPenOn() override { return false; }
    void OnPlotPenThick() override {}
    void OnPlotPenStandard() override {}
    void OnWaveformGenerator() override {}
    void OnHarmonicsGenerator() override {}
    void SetOpenWithSettings(bool) override {}
    void SetSaveWithSettings(bool) override {}
    void Repaint() override {}
    bool SelectMixerSource(const std::string&, const std::string&, bool) override { return false; }
    bool SetMixerLineMute(const std::string&, const std::string&, bool) override { return false; }
    bool SetMixerLineVolume(const std::string&, const std::string&, int) override { return false; }
    int ClearMixerSourceSelections() override { return 0; }
    void MuteAllMixerSources() override {}
    void RestoreMixerVolumes(int) override {}
    int MaxDurationIndex(InputType) override { return 18; }
    void AllocateAcquisitionBuffers(int, int) override {}
    void ResetChannelTimeOffsets() override {}
    void UpdateChannelScales() override {}
    void RequestFullRepaint() override {}
    // What the form computes from the generator settings when its controls are refreshed.
    void RefreshGeneratorControls(int) override {
        // The key's value is range-checked only after the run, so a refresh during the run clamps
        // it before using it as an index into the two-channel arrays.
        const auto channel = static_cast<size_t>(std::clamp(settings.generatorChannel, 0, 1));
        const int step = Program().acquisition.generatorAmplitude[channel];
        // Steps run from 0 to 20, so step 7 shows 35 percent and step 20 shows 100.
        shownPercent = step * 100 / 20;
        // Full scale is 65535 at step 20; step 7 gives 458745 / 20 = 22937, rounded down.
        shownLevel = static_cast<unsigned>(step) * 65535u / 20u;
        amplitude = GeneratorAmplitudeOfStep(step);
        shownFrequency = Program().acquisition.generatorFrequency[channel];
    }
    void UpdateScaleControls() override {}
    void SyncChannelRadios() override {}
    void ResetScopeAnimation() override {}
    void LoadQuickSettingsFile(const std::string&) override {}
    double GetLoggerSampleRate(int) override { return 0; }
    void LookUpChannelSensorSlots() override {}
    // The settings live in the host, which is new for each input, so nothing loaded by one input
    // reaches the next.
    LoadedViewSettings& LoadedSettings() override { return settings; }
    LoadedViewSettings settings;
    int shownPercent = 0, shownFrequency = 0;
    unsigned shownLevel = 0;
    float amplitude = 0;
};

// Both ends count as inside.
bool Within(int v, int low, int high) { return v >= low && v <= high; }

// Indexed by the first input byte modulo the table's length of 12, so byte 14 picks entry 2,
// section 30. Adding or reordering entries changes what a saved input runs.
constexpr int kNumbers[] = {0, 2, 30, 40, 80, 81, 84, 90, 101, 1400, 2001, 7};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static initialiser installs the handler once per process; it answers OK at once, so a
    // message raised by a key cannot stop the run waiting for a user.
    static const bool quiet =
        (platform::SetMessageBoxHandler([](const platform::MessageBoxRequest&) { return platform::IDOK; }), true);
    (void)quiet;
    // Without a first byte there is no section to choose, and size - 1 below would wrap around.
    if (size == 0) return 0;
    // The first byte chooses the section; the rest is the file.
    const int number = kNumbers[data[0] % (sizeof kNumbers / sizeof kNumbers[0])];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    QuietHost host;
    QuickSettingsNesting nesting;
    // Program() outlives each input, so the two groups checked below go back to their load-time
    // values before the run. Other groups are not reset here; a key that changes one would carry
    // over to later inputs.
    static const ProgramState atLoad{};
    Program().acquisition = atLoad.acquisition;
    Program().display = atLoad.display;
    RunQuickSettingsSectionOnText(nesting, host, number, text);
    // The keys' values reach the controls within the controls' ranges.
    for (size_t ch = 0; ch < 2; ++ch) {
        if (!Within(Program().acquisition.generatorAmplitude[ch], 0, 20)) __builtin_trap();
        if (!Within(Program().acquisition.generatorFrequency[ch], 1, 22000)) __builtin_trap();
    }
    if (!Within(host.settings.generatorChannel, 0, 1) || !Within(Program().display.activeChannel, 0, 5))
        __builtin_trap();
    // Holds trivially at 0 when no refresh took place; after one it follows from the amplitude
    // step lying in 0 to 20.
    if (!Within(host.shownPercent, 0, 100)) __builtin_trap();

    // A second pass over the same text, whatever section was chosen, drives the tokenizer
    // directly. After each token it tries an integer, and after User_Def also the rest of the
    // line. The values are ignored: the pass looks for crashes and for a Next that never returns
    // false.
    QuickSettingsTokens tokens(text);
    std::string token;
    int value = 0;
    while (tokens.Next(token)) {
        tokens.Integer(value);
        if (token == "User_Def") tokens.LineText();
    }
    return 0;
}
