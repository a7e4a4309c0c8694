// Fuzz target: the quick-settings runner on any jw.ini text, every key reaching a host that does nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/message_box.h"
#include "shell/app/quick_settings_file.h"
#include "shell/app/quick_settings_runner.h"

namespace {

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
    void RefreshGeneratorControls(int) override {}
    void UpdateScaleControls() override {}
    void SyncChannelRadios() override {}
    void ResetScopeAnimation() override {}
    void LoadQuickSettingsFile(const std::string&) override {}
    double GetLoggerSampleRate(int) override { return 0; }
    void LookUpChannelSensorSlots() override {}
    LoadedViewSettings& LoadedSettings() override { return settings; }
    LoadedViewSettings settings;
};

constexpr int kNumbers[] = {0, 2, 30, 40, 80, 81, 84, 90, 101, 1400, 2001, 7};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet =
        (platform::SetMessageBoxHandler([](const platform::MessageBoxRequest&) { return platform::IDOK; }), true);
    (void)quiet;
    if (size == 0) return 0;
    // The first byte chooses the section; the rest is the file.
    const int number = kNumbers[data[0] % (sizeof kNumbers / sizeof kNumbers[0])];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    QuietHost host;
    QuickSettingsNesting nesting;
    RunQuickSettingsSectionOnText(nesting, host, number, text);

    QuickSettingsTokens tokens(text);
    std::string token;
    int value = 0;
    while (tokens.Next(token)) {
        tokens.Integer(value);
        if (token == "User_Def") tokens.LineText();
    }
    return 0;
}
