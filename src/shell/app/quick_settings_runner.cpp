// The quick-settings section runner: prepares an input, applies a section of jw.ini, rebuilds.
#include "shell/app/quick_settings_runner.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "sensors/install_folder.h"
#include "shell/app/quick_settings_file.h"
#include "state/acquisition_state.h"
#include "state/globals_acquisition.h"
#include "state/globals_display.h"
#include "state/globals_document.h"
#include "state/globals_file_state.h"
#include "state/globals_painters.h"
#include "state/globals_quick_settings.h"
#include "state/program_state.h"

namespace {

constexpr size_t kMaxNesting = 16;

// Marks a section as running while its keys are applied, also when a key's action throws.
class RunningSection {
public:
    RunningSection(std::vector<int>& running, int number) : m_Running(running) { m_Running.push_back(number); }
    ~RunningSection() { m_Running.pop_back(); }
    RunningSection(const RunningSection&) = delete;
    RunningSection& operator=(const RunningSection&) = delete;

private:
    std::vector<int>& m_Running;
};

// Lets a text stand in for jw.ini for one run and the runs it starts, then puts the previous one back.
class StandInText {
public:
    StandInText(QuickSettingsNesting& nesting, const std::string& text)
        : m_Nesting(nesting), m_Previous(nesting.fixedFileText) {
        m_Nesting.fixedFileText = &text;
    }
    ~StandInText() { m_Nesting.fixedFileText = m_Previous; }
    StandInText(const StandInText&) = delete;
    StandInText& operator=(const StandInText&) = delete;

private:
    QuickSettingsNesting& m_Nesting;
    const std::string* m_Previous;
};

struct Run {
    Run(QuickSettingsNesting& runNesting, QuickSettingsHost& runHost, int runNumber)
        : nesting(runNesting), host(runHost), number(runNumber) {}
    QuickSettingsNesting& nesting;
    QuickSettingsHost& host;
    int number;
    int lastValue = 0;  // before any integer is read, keys act with 0
    std::string userLine;
    int openFile = 0;
    bool timeBaseReset = false;
    bool boxSectionFound = false;
    bool emfSectionFound = false;
};

void ReleaseSerialBox(QuickSettingsHost& host) {
    if (host.SerialBoxProbeOn())
        host.RestoreSerialBoxLines();
    else
        host.CloseSerialBoxPort();
}

void SetDuration(int index) {
    Program().acquisition.timeBaseIndex = index;
    Program().acquisition.monitorDuration = kMonitorDurations[index];
}

void OpeningStep(QuickSettingsHost& host) {
    host.ClearScopeTitle();
    Program().painters.logicScopeOn = 0;
    if (host.CaptureRunning()) host.OnScopeOnOff();
    host.ResetChannelPositions();
    for (int ch = 0; ch < 3; ++ch) Program().files.meterValues[1][ch] = 0.0;
    Program().tools.kinematicsGraphMode = 0;
}

void ModuleReset(QuickSettingsHost& host) {
    host.ResetScopeInputState();
    SetDuration(0);
    host.LoadedSettings().autoStop = 0;
    for (int ch = 0; ch < 3; ++ch) Program().files.zeroState[ch] = 0;
}

// False when the number has no preparation and no section.
bool Prepare(Run& run) {
    QuickSettingsHost& host = run.host;
    switch (run.number) {
        case 0:
        case 1: ModuleReset(host); return true;
        case 2:
        case 3:
        case 4:
        case 5: return true;
        case 30:
            Program().acquisition.inputType = InputType::UsbLogger;
            if (host.SwitchedFromUsb()) Program().acquisition.timeBaseIndex = 0;
            host.ReleaseFrameGrabber();
            return true;
        case 40:
            Program().acquisition.channelSensor[0] = 60;
            Program().acquisition.channelSensor[1] = 60;
            Program().acquisition.channelSensor[2] = 0;
            Program().display.displayMode = DisplayMode::MultiScope;
            Program().acquisition.inputType = InputType::UsbLogger;
            host.ReleaseFrameGrabber();
            SetDuration(5);
            return true;
        case 80:
            host.ResetScopeInputState();
            Program().acquisition.soundRate = 44100;
            Program().acquisition.soundRateF = 44100.0f;
            host.SetSoundAmplitudeSteps();
            Program().acquisition.inputType = InputType::SoundSensor;
            ReleaseSerialBox(host);
            return true;
        case 81:
            host.ResetScopeInputState();
            SetDuration(0);
            host.LoadedSettings().autoStop = 0;
            for (int ch = 0; ch < 3; ++ch) Program().files.zeroState[ch] = 0;
            host.SetSoundAmplitudeSteps();
            host.LoadedSettings().serialBoxPresent = host.SerialBoxProbeOn() ? host.DetectSerialBox() : 1;
            Program().acquisition.inputType = InputType::InducedEmfSensor;
            return true;
        case 84:
            host.ResetScopeInputState();
            host.SetSoundAmplitudeSteps();
            Program().acquisition.inputType = InputType::Stethoscope;
            SetDuration(3);
            run.timeBaseReset = true;
            ReleaseSerialBox(host);
            return true;
        case 90:
        case 91:
            Program().acquisition.inputType = run.number == 90 ? InputType::LineInput : InputType::GeneratorDirect;
            host.ResetScopeInputState();
            ReleaseSerialBox(host);
            return true;
        case 2001:
        case 2002:
        case 2003:
        case 2004:
        case 2005: return true;
        default:
            if (QuickSettingsSectionHeader(run.number).empty()) return false;
            ModuleReset(host);  // the sessions of the sound module
            return true;
    }
}

int ScaledLevel(int value, double tuned) {
    const int64_t product = static_cast<int64_t>(value) * static_cast<int32_t>(tuned);
    return static_cast<int32_t>(static_cast<uint32_t>(product)) / 100;  // a 32-bit product, as stored
}

int FloatLevel(int value, double tuned) {
    const double level = value * tuned / 100.0;
    return level >= 100.0 ? 100 : static_cast<int>(level);
}

void TunedMicrophone(QuickSettingsHost& host, int value, int micElement, int masterElement) {
    host.SetMixerLineVolume("Record", "Microphone", FloatLevel(value, Program().acquisition.acqSettings[micElement]));
    if (Program().acquisition.acqSettings[masterElement] > 100) Program().acquisition.acqSettings[masterElement] = 100;
    host.SetMixerLineVolume("Record", "Volume", static_cast<int>(Program().acquisition.acqSettings[masterElement]));
}

void Selection(QuickSettingsHost& host, const std::string& destination, const std::string& line, int value) {
    if (line.empty()) return;
    if (!host.SelectMixerSource(destination, line, value != 0)) host.SetMixerLineMute(destination, line, value != 1);
}

bool RunSection(QuickSettingsNesting& nesting, QuickSettingsHost& host, int number);

// Applies one key whose separator has been read.
void ApplyKey(Run& run, QuickSettingsTokens& tokens, const std::string& key) {
    QuickSettingsHost& host = run.host;
    if (key == "User_Def") {
        run.userLine = tokens.LineText();
        host.SetMixerLineVolume("Record", run.userLine, run.lastValue);
        return;
    }
    int v = run.lastValue;
    if (tokens.Integer(v)) run.lastValue = v;

    for (int ch = 0; ch < 3; ++ch) {
        const std::string digit = std::to_string(ch + 1);
        if (key == "X_Scope" + digit) {
            Program().display.channelTimeSpan[ch] = static_cast<float>(v);
            return;
        }
        if (key == "Y_Scope" + digit) {
            Program().display.channelAmpCode[ch] = v;
            return;
        }
        if (key == "SMOOTH_" + digit) {
            Program().acquisition.channelSmoothing[ch] = v;
            return;
        }
        if (key == "SENSOR0" + digit) {
            Program().acquisition.channelSensor[ch] = v;
            return;
        }
    }
    for (int output = 0; output < 2; ++output) {
        const std::string digit = std::to_string(output + 1);
        if (key == "ScrollP" + digit) {
            Program().display.channelScrollPos[output] = v;
            return;
        }
        if (key == "GenWave" + digit) {
            Program().acquisition.generatorWaveform[output] = v;
            return;
        }
        if (key == "GenFreq" + digit) {
            Program().acquisition.generatorFrequency[output] = v;
            return;
        }
        if (key == "Gen_Amp" + digit) {
            Program().acquisition.generatorAmplitude[output] = v;
            return;
        }
    }
    for (int h = 1; h <= 6; ++h) {
        if (key == "HSlider" + std::to_string(h)) {
            Program().files.harmonicSettings[h] = v;
            return;
        }
    }
    if (key == "sChannel")
        Program().display.activeChannel = v;
    else if (key == "DISPTYPE")
        Program().display.displayMode = ToDisplayMode(v);
    else if (key == "PLOTHICK") {
        const bool thick = host.ThickPenOn();
        if (v != 0 && !thick)
            host.OnPlotPenThick();
        else if (v == 0 && thick)
            host.OnPlotPenStandard();
    } else if (key == "D_HZVOLT")
        Program().painters.autoStatistics = v == 1 ? 1 : 0;
    else if (key == "SINC_INT")
        host.LoadedSettings().sincInt = 0;
    else if (key == "REF_HIGH")
        Program().files.refreshHigh = v;
    else if (key == "REFRESHL")
        Program().quickSettings.refreshLowDivider = v;
    else if (key == "DEBUGNOW")
        Program().quickSettings.emfDebugReadout = v;
    else if (key == "SMOOTHER")
        Program().quickSettings.emfSmoother = v;
    else if (key == "HUMREMOV")
        Program().files.humFilterLevel = v;
    else if (key == "INPUTYPE") {
        if (v == 1) {
            host.LoadedSettings().serialBoxPresent = host.SerialBoxProbeOn() ? host.DetectSerialBox() : 1;
            Program().acquisition.inputType = InputType::InducedEmfSensor;
            host.Repaint();
        } else {
            Program().acquisition.inputType = ToInputType(v);
            host.Repaint();
            ReleaseSerialBox(host);
        }
    } else if (key == "Duration") {
        // Values outside the duration table are ignored.
        if (v >= 0 && v < kDurationCount) {
            SetDuration(v);
            run.timeBaseReset = true;
        }
    } else if (key == "nChannel")
        host.LoadedSettings().generatorChannel = v;
    else if (key == "FUNCTION") {
        if (v == 1)
            host.OnWaveformGenerator();
        else if (v == 0)
            host.OnHarmonicsGenerator();
    } else if (key == "FundFreq")
        Program().files.harmonicSettings[0] = v;
    else if (key == "FADE_OUT")
        Program().files.fadeOut = v == 1 ? 1 : 0;
    else if (key == "MONOFLAG")
        Program().files.monoFlag = v;
    else if (key == "OPEN_SET")
        host.SetOpenWithSettings(v == 1);
    else if (key == "SAVE_SET")
        host.SetSaveWithSettings(v == 1);
    else if (key == "OPENFILE")
        run.openFile = v;
    else if (key == "QUICKSET")
        RunSection(run.nesting, host, v);
    else if (key == "R_LinSel")
        Selection(host, "Record", "Line-In", v);
    else if (key == "R_MicSel")
        Selection(host, "Record", "Microphone", v);
    else if (key == "R_WavSel")
        Selection(host, "Record", "Wave", v);
    else if (key == "R_UD_Sel")
        Selection(host, "Record", run.userLine, v);
    else if (key == "P_MicSel")
        Selection(host, "Playback", "Microphone", v);
    else if (key == "P_WavSel")
        Selection(host, "Playback", "Wave", v);
    else if (key == "P_UD_Sel")
        Selection(host, "Playback", run.userLine, v);
    else if (key == "R_MicVol")
        host.SetMixerLineVolume("Record", "Microphone", v);
    else if (key == "R_LinVol")
        host.SetMixerLineVolume("Record", "Line-In", v);
    else if (key == "R_WavVol")
        host.SetMixerLineVolume("Record", "Wave", v);
    else if (key == "R_MasVol")
        host.SetMixerLineVolume("Record", "Volume", v);
    else if (key == "R_UD_Vol") {
        if (!run.userLine.empty()) host.SetMixerLineVolume("Record", run.userLine, v);
    } else if (key == "P_MicVol")
        host.SetMixerLineVolume("Playback", "Microphone", v);
    else if (key == "P_WavVol")
        host.SetMixerLineVolume("Playback", "Volume", v);
    else if (key == "P_MasVol")
        host.SetMixerLineVolume("Playback", "Wave", v);
    else if (key == "P_UD_Vol") {
        if (!run.userLine.empty()) host.SetMixerLineVolume("Playback", run.userLine, v);
    } else if (key == "RMic_500")
        TunedMicrophone(host, v, 12, 21);
    else if (key == "RMic1000")
        TunedMicrophone(host, v, 13, 22);
    else if (key == "RMic3000")
        TunedMicrophone(host, v, 14, 23);
    else if (key == "R_MicSpk")
        TunedMicrophone(host, v, 15, 24);
    else if (key == "R_MicVoc")
        TunedMicrophone(host, v, 16, 25);
    else if (key == "R_MicMin")
        TunedMicrophone(host, v, 17, 26);
    else if (key == "P_WavSpk")
        host.SetMixerLineVolume("Playback", "Volume",
                                std::min(100, ScaledLevel(v, Program().acquisition.acqSettings[18])));
    else if (key == "P_WavEmf")
        host.SetMixerLineVolume("Playback", "Volume",
                                std::min(100, ScaledLevel(v, Program().acquisition.acqSettings[19])));
    else if (key == "P_Mas_GT")
        host.SetMixerLineVolume("Playback", "Wave", ScaledLevel(v, Program().acquisition.acqSettings[20]));
    else if (key == "R_Mas_GT")
        host.SetMixerLineVolume("Record", "Volume", ScaledLevel(v, Program().acquisition.acqSettings[27]));
    else if (key == "R_Mas_MX")
        host.SetMixerLineVolume("Record", "Volume", ScaledLevel(v, Program().acquisition.acqSettings[28]));
    else if (key == "R_Mic_MX")
        host.SetMixerLineVolume("Record", "Microphone", FloatLevel(v, Program().acquisition.acqSettings[29]));
    else if (key == "MUTE_ALL") {
        if (v != 0) {
            if (host.ClearMixerSourceSelections() != 2) host.MuteAllMixerSources();
            host.RestoreMixerVolumes(0);
        }
    }
    // Any other key ("DC_G_Amp", "DC_GFreq", "COUPLING", "SC_DCFK2" among them) drops its value.
}

void ClosingStep(Run& run) {
    QuickSettingsHost& host = run.host;
    if ((run.number == 30 && !run.boxSectionFound) || (run.number == 81 && !run.emfSectionFound)) {
        host.SetMixerLineVolume("Record", "Microphone", static_cast<int>(Program().acquisition.acqSettings[29]));
        host.SetMixerLineVolume("Record", "Volume", static_cast<int>(Program().acquisition.acqSettings[28]));
        if (!host.SelectMixerSource("Record", "Microphone", true)) host.SetMixerLineMute("Record", "Microphone", false);
        if (!host.SelectMixerSource("Record", "Wave", false)) host.SetMixerLineMute("Record", "Wave", true);
    }
    host.AllocateAcquisitionBuffers(host.MaxDurationIndex(Program().acquisition.inputType),
                                    Program().acquisition.timeBaseIndex);
    // The buffers come back empty: no sample of the old recording is valid in them any more.
    Program().acquisition.sampleCount = 0;
    if (run.timeBaseReset) {
        for (int ch = 0; ch < 3; ++ch) {
            Program().display.channelTimeSpan[ch] = static_cast<float>(Program().display.timeBaseSteps[0]);
            host.LoadedSettings().savedXScope[ch] = static_cast<float>(Program().display.timeBaseSteps[0]);
        }
        host.ResetChannelTimeOffsets();
    }
    host.UpdateChannelScales();
    host.RequestFullRepaint();
    host.RefreshGeneratorControls(0);
    host.UpdateScaleControls();
    host.SyncChannelRadios();
    host.ResetScopeAnimation();
    if (run.openFile == 1) {
        ChangeToInstallFolder();
        host.LoadQuickSettingsFile(Program().acquisition.loggerVariant == 5 ? "on_run.vq6" : "on_run.vq3");
    }
    if (Program().acquisition.usbInput)
        Program().acquisition.acqSettings[9] =
            host.GetLoggerSampleRate(static_cast<int>(Program().acquisition.acqSettings[10]));
    // The legend shows the groups of the channels' slots: look them up before the picture is drawn.
    host.LookUpChannelSensorSlots();
    host.Repaint();
}

bool RunSection(QuickSettingsNesting& nesting, QuickSettingsHost& host, int number) {
    const std::string header = QuickSettingsSectionHeader(number);
    std::vector<int>& running = nesting.runningSections;
    if (!header.empty() &&
        (std::find(running.begin(), running.end(), number) != running.end() || running.size() >= kMaxNesting)) {
        platform::MessageBox("The quick settings section " + header +
                                 " is run again from within itself (key QUICKSET in jw.ini); the repeat was skipped.",
                             "Warning - jw.ini", platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
    Run run(nesting, host, number);
    OpeningStep(host);
    if (!Prepare(run)) return false;

    ChangeToInstallFolder();
    std::string text;
    if (nesting.fixedFileText) {
        text = *nesting.fixedFileText;
    } else if (!platform::ReadWholeFile(InstallFolderPath() + "jw.ini", text)) {
        platform::MessageBox("Quick Settings Initialization file not found! ", "Warning - ERROR CODE 006",
                             platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
    bool found = false;
    {
        const RunningSection marked(running, number);
        QuickSettingsTokens tokens(std::move(text));
        std::string token;
        while (tokens.Next(token)) {
            if (token == header) {
                found = true;
                break;
            }
        }
        if (found) {
            run.boxSectionFound = number == 30;
            run.emfSectionFound = number == 81;
            while (tokens.Next(token) && token[0] != '[') {
                if (token[0] == '/') continue;
                std::string separator;
                tokens.Next(separator);
                ApplyKey(run, tokens, token);
            }
        }
    }
    ClosingStep(run);
    return found;
}

}  // namespace

bool RunQuickSettingsSection(QuickSettingsNesting& nesting, QuickSettingsHost& host, int number) {
    return RunSection(nesting, host, number);
}

bool RunQuickSettingsSectionOnText(QuickSettingsNesting& nesting, QuickSettingsHost& host, int number,
                                   const std::string& fileText) {
    const StandInText fixed(nesting, fileText);
    return RunSection(nesting, host, number);
}
