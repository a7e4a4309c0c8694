// The quick-settings section runner: prepares an input, applies a section of jw.ini, rebuilds.
#include "shell/app/quick_settings_runner.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "sensors/install_folder.h"
#include "shell/app/quick_settings_file.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/input_type.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/painter_state.h"
#include "state/quick_settings_state.h"
#include "state/sensor_catalogue.h"
#include "shell/app/program.h"

namespace {

// Sections that may be under way at once. Each QUICKSET level is a real recursive call of
// RunSection, so this also bounds the stack depth.
constexpr size_t kMaxNesting = 16;

// Marks a section as running while its keys are applied, also when a key's action throws.
class RunningSection {
public:
    // The destructor pops the last entry without looking at it. That is right only while these
    // objects end in reverse order of their creation, as locals of nested calls do.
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
    // Only the address of the text is kept, so the caller's string must outlive this object. The
    // previous pointer is null when jw.ini itself was in use, and restoring it brings the file
    // back.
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

// State of one run of one section. A section started by QUICKSET gets a Run of its own, so its
// last value, user line and flags neither come from the outer section nor flow back; only nesting
// and host are shared.
struct Run {
    Run(QuickSettingsNesting& runNesting, QuickSettingsHost& runHost, int runNumber)
        : nesting(runNesting), host(runHost), number(runNumber) {}
    QuickSettingsNesting& nesting;
    QuickSettingsHost& host;
    int number;
    int lastValue = 0;  // before any integer is read, keys act with 0
    // The mixer line named by User_Def, used by the R_UD_ and P_UD_ keys after it. Until it is set
    // those keys do nothing.
    std::string userLine;
    // Only remembered while keys are applied; ClosingStep acts on it, and only when it is 1.
    int openFile = 0;
    // Makes ClosingStep put all three channels back on the first time-base step, which also
    // overrides any X_Scope key of the section.
    bool timeBaseReset = false;
    bool boxSectionFound = false;
    bool emfSectionFound = false;
    std::vector<std::string> outOfRange;  // keys whose value was brought into range, each once
};

// Both ends are inclusive. A key without a row in the table passes BringIntoRange unchanged.
struct KeyRange {
    const char* key;
    int low, high;
};

// The range of each key's control or table. The tuned mixer keys scale a tuned level: ten times it
// is more than any mixer line takes.
constexpr KeyRange kKeyRanges[] = {
    {"Y_Scope1", 40, 1600},
    {"Y_Scope2", 40, 1600},
    {"Y_Scope3", 40, 1600},
    {"ScrollP1", 0, 10000},
    {"ScrollP2", 0, 10000},
    {"sChannel", 0, 5},
    {"DISPTYPE", 0, 67},
    {"REF_HIGH", 0, 1},
    {"REFRESHL", 0, 1000},
    {"HUMREMOV", 0, 3},
    {"SENSOR01", 0, kSensorCodeCount - 1},
    {"SENSOR02", 0, kSensorCodeCount - 1},
    {"SENSOR03", 0, kSensorCodeCount - 1},
    {"Duration", 0, kDurationCount - 1},
    {"nChannel", 0, 1},
    {"GenWave1", 0, 1},
    {"GenWave2", 0, 1},
    {"GenFreq1", 1, 22000},
    {"GenFreq2", 1, 22000},
    {"Gen_Amp1", 0, 20},
    {"Gen_Amp2", 0, 20},
    {"FundFreq", 1, 22000},
    {"HSlider1", 0, 100},
    {"HSlider2", 0, 100},
    {"HSlider3", 0, 100},
    {"HSlider4", 0, 100},
    {"HSlider5", 0, 100},
    {"HSlider6", 0, 100},
    {"MONOFLAG", 0, 1},
    {"R_MicVol", 0, 100},
    {"R_LinVol", 0, 100},
    {"R_WavVol", 0, 100},
    {"R_MasVol", 0, 100},
    {"R_UD_Vol", 0, 100},
    {"P_MicVol", 0, 100},
    {"P_WavVol", 0, 100},
    {"P_MasVol", 0, 100},
    {"P_UD_Vol", 0, 100},
    {"RMic_500", 0, 1000},
    {"RMic1000", 0, 1000},
    {"RMic3000", 0, 1000},
    {"R_MicSpk", 0, 1000},
    {"R_MicVoc", 0, 1000},
    {"R_MicMin", 0, 1000},
    {"P_WavSpk", 0, 1000},
    {"P_WavEmf", 0, 1000},
    {"P_Mas_GT", 0, 1000},
    {"R_Mas_GT", 0, 1000},
    {"R_Mas_MX", 0, 1000},
    {"R_Mic_MX", 0, 1000},
};

// The widest screen span of any time-base table; a key's span is whole, so 1 is the narrowest it can name.
int WidestSpan() {
    // Takes the maximum over both preset tables, starting from 1 so that the upper limit never
    // falls below the lower one.
    double widest = 1;
    for (const auto& row : kTimeBasePresets)
        for (double span : row) widest = std::max(widest, span);
    for (const auto& row : kOscTimeBasePresets)
        for (double span : row) widest = std::max(widest, span);
    // The cast cuts a fraction off, so a whole span accepted by this limit never exceeds the
    // widest one in the tables.
    return static_cast<int>(widest);
}

// Keys stay in the order they were first noted, which is the order the message lists them in.
void NoteOutOfRange(Run& run, const std::string& key) {
    if (std::find(run.outOfRange.begin(), run.outOfRange.end(), key) == run.outOfRange.end())
        run.outOfRange.push_back(key);
}

// Brings a key's value into the range of what it sets (a sensor code off the catalogue becomes "no
// sensor"). False when the value cannot be brought into a range (an input type the program does not
// know, a duration off the table): the key is then skipped.
bool BringIntoRange(Run& run, const std::string& key, int& v) {
    if (key == "X_Scope1" || key == "X_Scope2" || key == "X_Scope3") {
        // Worked out once, at the first X_Scope key, and reused by later runs.
        static const int widest = WidestSpan();
        if (v < 1 || v > widest) NoteOutOfRange(run, key);
        v = std::clamp(v, 1, widest);
        return true;
    }
    if (key == "INPUTYPE") {
        // Input types are tested by membership instead of by limits, and there is no nearest type
        // to fall back on, so an unknown one is refused.
        if (KnownInputType(v)) return true;
        NoteOutOfRange(run, key);
        return false;
    }
    for (const KeyRange& range : kKeyRanges) {
        if (key != range.key) continue;
        if (v >= range.low && v <= range.high) return true;
        NoteOutOfRange(run, key);
        // A duration off the table is not clamped: the key is dropped and the duration in force
        // stays.
        if (key == "Duration") return false;
        // "R_MicVol" with 150 becomes 100, while "SENSOR02" with a code past the catalogue becomes
        // 0 and not the last sensor.
        v = key.starts_with("SENSOR") ? 0 : std::clamp(v, range.low, range.high);
        return true;
    }
    return true;
}

void ReleaseSerialBox(QuickSettingsHost& host) {
    if (host.SerialBoxProbeOn())
        host.RestoreSerialBoxLines();
    else
        host.CloseSerialBoxPort();
}

// Keeps the table index and the duration it stands for in step. The index is not checked here:
// callers pass constants or a value that BringIntoRange has already accepted.
void SetDuration(int index) {
    Program().acquisition.timeBaseIndex = index;
    Program().acquisition.monitorDuration = kMonitorDurations[index];
}

// Runs before the number is looked at, so even a number without a section has these effects.
void OpeningStep(QuickSettingsHost& host) {
    host.ClearScopeTitle();
    Program().painters.logicScopeOn = 0;
    // OnScopeOnOff is called only while a capture runs, so that an idle scope is left alone.
    if (host.CaptureRunning()) host.OnScopeOnOff();
    host.ResetChannelPositions();
    for (int ch = 0; ch < 3; ++ch) Program().files.meterValues[1][ch] = 0.0;
    Program().tools.kinematicsGraphMode = 0;
}

// The common starting state of numbers 0 and 1 and of the sessions. It does not set the input
// type: unless the section has an INPUTYPE key, the previous type remains.
void ModuleReset(QuickSettingsHost& host) {
    host.ResetScopeInputState();
    SetDuration(0);
    host.LoadedSettings().autoStop = 0;
    for (int ch = 0; ch < 3; ++ch) Program().files.zeroState[ch] = 0;
}

// False when the number has no preparation and no section.
bool Prepare(Run& run) {
    // These settings are made before the section is read, so its keys can replace them: number 40
    // gives channel 1 sensor 60, and a SENSOR01 key in [Thermal] then overrides that.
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
            // The rate is held both as an integer and as a float; the two must be changed
            // together.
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
            // With the probe off nothing is detected and the box is taken to be present.
            host.LoadedSettings().serialBoxPresent = host.SerialBoxProbeOn() ? host.DetectSerialBox() : 1;
            Program().acquisition.inputType = InputType::InducedEmfSensor;
            return true;
        case 84:
            host.ResetScopeInputState();
            host.SetSoundAmplitudeSteps();
            Program().acquisition.inputType = InputType::Stethoscope;
            SetDuration(3);
            // The duration has just changed, so the channel spans have to be reset with it, as
            // after a Duration key.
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
            // Numbers with a case of their own never get here, so a header that is not empty means
            // one of the sessions listed in QuickSettingsSectionHeader.
            if (QuickSettingsSectionHeader(run.number).empty()) return false;
            ModuleReset(host);  // the sessions of the sound module
            return true;
    }
}

// The tuned level loses its fraction before the multiplication, unlike in FloatLevel: 150 with a
// tuned 50.8 gives 150 * 50 / 100 = 75 here and 76 there. The result is not capped.
int ScaledLevel(int value, double tuned) {
    const int64_t product = static_cast<int64_t>(value) * static_cast<int32_t>(tuned);
    return static_cast<int32_t>(static_cast<uint32_t>(product)) / 100;  // a 32-bit product, as stored
}

int FloatLevel(int value, double tuned) {
    const double level = value * tuned / 100.0;
    // The cap is applied before the cast, so a large product is never converted to int. Below 100
    // the fraction is cut off: 76.2 becomes 76.
    return level >= 100.0 ? 100 : static_cast<int>(level);
}

// The last two arguments are indexes into acqSettings. The key's value scales only the microphone
// level; the master level is used as stored.
void TunedMicrophone(QuickSettingsHost& host, int value, int micElement, int masterElement) {
    host.SetMixerLineVolume("Record", "Microphone", FloatLevel(value, Program().acquisition.acqSettings[micElement]));
    // The cap is written back to the setting itself, so it stays lowered after the run.
    if (Program().acquisition.acqSettings[masterElement] > 100) Program().acquisition.acqSettings[masterElement] = 100;
    host.SetMixerLineVolume("Record", "Volume", static_cast<int>(Program().acquisition.acqSettings[masterElement]));
}

// Tries to select the line as a source first; when that fails, the mute switch stands in for it: 1
// unmutes the line and 0 mutes it. An empty name, from a user-line key before any User_Def, is
// ignored.
void Selection(QuickSettingsHost& host, const std::string& destination, const std::string& line, int value) {
    if (line.empty()) return;
    if (!host.SelectMixerSource(destination, line, value != 0)) host.SetMixerLineMute(destination, line, value != 1);
}

// Declared ahead because the two functions call each other: RunSection applies keys, and the
// QUICKSET key runs a section.
bool RunSection(QuickSettingsNesting& nesting, QuickSettingsHost& host, int number);

// Applies one key whose separator has been read.
void ApplyKey(Run& run, QuickSettingsTokens& tokens, const std::string& key) {
    QuickSettingsHost& host = run.host;
    // Handled before the integer read, since a line name may begin with digits that Integer would
    // take. The level is the last integer read earlier in this section: after "R_MicVol = 70",
    // "User_Def = Stereo Mix" sets that line to 70.
    if (key == "User_Def") {
        run.userLine = tokens.LineText();
        host.SetMixerLineVolume("Record", run.userLine, std::clamp(run.lastValue, 0, 100));
        return;
    }
    // A key without an integer acts with the previous one. The value is remembered as read, before
    // the range check: after "R_MicVol = 150" the line gets 100, but a following key without a
    // number starts from 150 and is checked against its own range.
    int v = run.lastValue;
    if (tokens.Integer(v)) run.lastValue = v;
    // A refused key still leaves its value behind as the last one read.
    if (!BringIntoRange(run, key, v)) return;

    // Key digits count from 1 and array indexes from 0: "Y_Scope2" sets channelAmpCode[1].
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
    // The sliders fill slots 1 to 6, with no shift; slot 0 belongs to FundFreq.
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
        // The pen commands are sent only when the state really changes, so repeating the current
        // setting does nothing.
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
        // Type 1 is the one that needs the serial box, so its presence is established here and the
        // port is not released. Any other type releases it.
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
        // The index was checked by BringIntoRange. Because the reset waits for ClosingStep,
        // X_Scope keys lose to this one even when they come later in the section.
        SetDuration(v);
        run.timeBaseReset = true;
    } else if (key == "nChannel")
        host.LoadedSettings().generatorChannel = v;
    else if (key == "FUNCTION") {
        // Values other than 0 and 1 leave the generator as it is.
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
        // Clearing the selections is tried first; unless both destinations were cleared,
        // everything is muted instead. The volumes are restored in either case. A value of 0 does
        // nothing.
        if (v != 0) {
            if (host.ClearMixerSourceSelections() != 2) host.MuteAllMixerSources();
            host.RestoreMixerVolumes(0);
        }
    }
    // Any other key ("DC_G_Amp", "DC_GFreq", "COUPLING", "SC_DCFK2" among them) drops its value.
}

// Runs after the keys because it rebuilds from what they set. It also runs when the section was
// not found, so the preparation alone still takes effect. A section started by QUICKSET has its
// own closing step before the outer one goes on with its next key.
void ClosingStep(Run& run) {
    QuickSettingsHost& host = run.host;
    // Numbers 30 and 81 have default mixer settings for a file that lacks their section: tuned
    // microphone and master levels, the microphone selected and the wave source off. With the
    // section present, its keys alone decide.
    if ((run.number == 30 && !run.boxSectionFound) || (run.number == 81 && !run.emfSectionFound)) {
        host.SetMixerLineVolume("Record", "Microphone", static_cast<int>(Program().acquisition.acqSettings[29]));
        host.SetMixerLineVolume("Record", "Volume", static_cast<int>(Program().acquisition.acqSettings[28]));
        // Selecting comes first, muting is the fallback, as in Selection.
        if (!host.SelectMixerSource("Record", "Microphone", true)) host.SetMixerLineMute("Record", "Microphone", false);
        if (!host.SelectMixerSource("Record", "Wave", false)) host.SetMixerLineMute("Record", "Wave", true);
    }
    // The sizes depend on the input type and the duration, both of which keys can change, so this
    // cannot move ahead of them.
    host.AllocateAcquisitionBuffers(host.MaxDurationIndex(Program().acquisition.inputType),
                                    Program().acquisition.timeBaseIndex);
    // The buffers come back empty: no sample of the old recording is valid in them any more.
    Program().acquisition.sampleCount = 0;
    if (run.timeBaseReset) {
        for (int ch = 0; ch < 3; ++ch) {
            Program().display.channelTimeSpan[ch] = static_cast<float>(Program().display.timeBaseSteps[0]);
            // The loaded settings keep a copy of the spans, which has to agree with the display.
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
        // The file name carries no folder, so the install folder is made current first. Loading
        // comes after the resets above, so they cannot undo what the file brings.
        ChangeToInstallFolder(Program());
        host.LoadQuickSettingsFile(Program().acquisition.loggerVariant == 5 ? "on_run.vq6" : "on_run.vq3");
    }
    if (Program().acquisition.usbInput)
        Program().acquisition.acqSettings[9] =
            host.GetLoggerSampleRate(static_cast<int>(Program().acquisition.acqSettings[10]));
    // The legend shows the groups of the channels' slots: look them up before the picture is drawn.
    host.LookUpChannelSensorSlots();
    host.Repaint();
}

// Hands the keys noted by one run over to the nesting, where they wait for the outermost run's
// message. Sections already reported are dropped, for as long as this nesting object lives.
void KeepOutOfRange(QuickSettingsNesting& nesting, const std::string& header, const std::vector<std::string>& keys) {
    if (keys.empty()) return;
    if (std::find(nesting.sectionsTold.begin(), nesting.sectionsTold.end(), header) != nesting.sectionsTold.end())
        return;
    // A section can run twice below one outermost run, for instance through two QUICKSET keys; its
    // keys are then merged under one entry without duplicates.
    for (auto& [section, held] : nesting.outOfRange) {
        if (section != header) continue;
        for (const std::string& key : keys)
            if (std::find(held.begin(), held.end(), key) == held.end()) held.push_back(key);
        return;
    }
    nesting.outOfRange.emplace_back(header, keys);
}

// One message for what a run and the runs it started brought into range.
void TellOutOfRange(QuickSettingsNesting& nesting) {
    if (nesting.outOfRange.empty()) return;
    std::string message = "The quick settings file jw.ini holds values out of range:";
    for (const auto& [section, keys] : nesting.outOfRange) {
        message += "\nsection " + section + ":";
        // Gives lines such as "section [S_0101]: R_MicVol, SENSOR01".
        for (size_t i = 0; i < keys.size(); ++i) message += (i ? ", " : " ") + keys[i];
        nesting.sectionsTold.push_back(section);
    }
    message += "\nEach was brought into its range (a key naming no input or duration was skipped).";
    // The waiting list is emptied and the sections marked as told before the box opens, so a run
    // started while it is up does not repeat the message.
    nesting.outOfRange.clear();
    platform::MessageBox(message, "Vantiro Warning", platform::MB_OK | platform::MB_ICONWARNING);
}

// Refuses repeats, resets and prepares, gets the text, scans for the header, applies the keys and
// closes. A missing jw.ini ends the run after the preparation, which is not undone, and without
// the closing step.
bool RunSection(QuickSettingsNesting& nesting, QuickSettingsHost& host, int number) {
    const std::string header = QuickSettingsSectionHeader(number);
    std::vector<int>& running = nesting.runningSections;
    // If [S_0101] runs 102 and [S_0102] runs 101 again, the third run is refused here. The check
    // stands before OpeningStep, so a refused repeat changes nothing and the outer sections carry
    // on.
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

    ChangeToInstallFolder(Program());
    std::string text;
    if (nesting.fixedFileText) {
        // Copied, because the token reader takes its text over and nested runs need the original
        // again.
        text = *nesting.fixedFileText;
    } else if (!platform::ReadWholeFile(InstallFolderPath(Program()) + "jw.ini", text)) {
        platform::MessageBox("Quick Settings Initialization file not found! ", "Warning - ERROR CODE 006",
                             platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
    bool found = false;
    {
        // The mark must be gone before the end of this function, where an empty list tells the
        // outermost run from a nested one. The block around it ends it in time, and its destructor
        // does so when a key's action throws.
        const RunningSection marked(running, number);
        QuickSettingsTokens tokens(std::move(text));
        std::string token;
        while (tokens.Next(token)) {
            // The header has to stand as a token of its own, with blanks around it, and the first
            // match in the file counts.
            if (token == header) {
                found = true;
                break;
            }
        }
        if (found) {
            run.boxSectionFound = number == 30;
            run.emfSectionFound = number == 81;
            // The section lasts up to the next token that starts with a bracket, or the end of the
            // text. Next succeeds only with a token that is not empty, so looking at its first
            // character is valid.
            while (tokens.Next(token) && token[0] != '[') {
                // Passes over this one token, not the rest of its line: the word after it is read
                // as a key.
                if (token[0] == '/') continue;
                std::string separator;
                // The separator is read and dropped whatever it is, but blanks must set it apart:
                // "R_MicVol = 70" is three tokens, while "R_MicVol=70" would be taken as one
                // unknown key.
                tokens.Next(separator);
                ApplyKey(run, tokens, token);
            }
        }
    }
    KeepOutOfRange(nesting, header, run.outOfRange);
    ClosingStep(run);
    // Nested runs leave their keys waiting, so the user gets one message for the whole chain,
    // after the outermost section has been closed.
    if (running.empty()) TellOutOfRange(nesting);
    return found;
}

}  // namespace

// Runs of one view must share the same nesting object; with separate ones a QUICKSET loop or a
// repeated warning would go unnoticed.
bool RunQuickSettingsSection(QuickSettingsNesting& nesting, QuickSettingsHost& host, int number) {
    return RunSection(nesting, host, number);
}

bool RunQuickSettingsSectionOnText(QuickSettingsNesting& nesting, QuickSettingsHost& host, int number,
                                   const std::string& fileText) {
    // Stays in force until RunSection returns, so sections started by QUICKSET read the same text
    // and not jw.ini.
    const StandInText fixed(nesting, fileText);
    return RunSection(nesting, host, number);
}
