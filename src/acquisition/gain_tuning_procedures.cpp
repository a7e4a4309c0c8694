// The guided gain tuning: each procedure's common set-up of generator, input and scope, the slider dialog
// that stores the chosen levels, and the chooser that runs one procedure after another until "Done".
#include "acquisition/gain_tuning_procedures.h"

#include <algorithm>

#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/file_state.h"
#include "state/gain_tuning_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/scale_state.h"
#include "state/program_state.h"

namespace {

constexpr int kBoxSensor = 654;  // "qLinker Calibration"

struct ToneSetup {
    int amplitude;  // twentieths
    int frequency;  // Hz
    float timeSpan;
    int scroll;
};

ToneSetup SetupOf(TuningProcedure procedure) {
    switch (procedure) {
        case TuningProcedure::LowTone: return {20, 500, 5.0f, 10000};
        case TuningProcedure::MidTone: return {20, 1000, 2.0f, 10000};
        case TuningProcedure::HighTone: return {20, 3000, 1.0f, 5000};
        default: return {0, 500, 1000.0f, 5000};  // the voice
    }
}

void StopScopeAndGenerator(GainTuningProcedureHost& host) {
    if (host.CaptureRunning()) host.OnScopeOnOff();
    if (host.GeneratorRunning()) host.OnGeneratorOnOff();
}

void TheWaveformGenerator(GainTuningProcedureHost& host) {
    if (!Program().acquisition.waveformMode) host.OnWaveformGenerator();
}

bool CommonSetUp(GainTuningProcedureHost& host, TuningProcedure procedure) {
    StopScopeAndGenerator(host);
    TheWaveformGenerator(host);
    host.LoadGainTuningSettings();
    Program().files.humFilterLevel = 0;
    // A user who keeps the old input at the save question keeps everything else too.
    if (!host.OnSoundSensor()) return false;
    host.ClearAllData();
    Program().painters.autoStatistics = 1;
    const ToneSetup setup = SetupOf(procedure);
    Program().acquisition.generatorAmplitude = {setup.amplitude, 0};
    Program().acquisition.generatorFrequency[0] = setup.frequency;
    Program().acquisition.generatorWaveform[0] = 0;
    Program().acquisition.generatorWaveform[1] = 0;
    host.RefreshGeneratorControls();
    Program().display.channelTimeSpan[0] = setup.timeSpan;
    Program().display.channelTimeSpanAlt[0] = setup.timeSpan;
    Program().display.channelScrollPos[0] = setup.scroll;
    Program().display.channelAmpCode[0] = 1600;
    Program().painters.channelAmpStep[0] = 0;
    Program().display.activeChannel = 0;
    Program().display.displayMode = DisplayMode::Channel1;
    host.ApplyScales(2);
    return true;
}

bool BoxSetUp(GainTuningProcedureHost& host, int mode) {
    StopScopeAndGenerator(host);
    TheWaveformGenerator(host);
    host.LoadGainTuningSettings();
    Program().files.humFilterLevel = 0;
    host.ClearAllData();
    Program().painters.autoStatistics = 1;
    Program().display.activeChannel = 0;
    Program().display.displayMode = DisplayMode::Channel1;
    host.SaveChannelSensors();
    Program().acquisition.channelSensor[0] = kBoxSensor;
    host.LoadQuickSettingsSection(30);
    host.ApplyScales(2);
    if (mode == 3) return RunGainSliderDialog(host, 4, 5);
    return false;
}

// The g_AcqSettings elements a kind's scope level goes to: its start level first.
std::pair<size_t, size_t> ScopeElements(int kind) {
    switch (kind) {
        case 1: return {12, 21};
        case 2: return {13, 22};
        case 3: return {14, 23};
        case 4: return {16, 25};
        default: return {29, 28};  // the box
    }
}

int Level(size_t element) { return static_cast<int>(Program().acquisition.acqSettings[element]); }

}  // namespace

std::string GainSliderInstructions(int kind) {
    if (kind >= 1 && kind <= 3) {
        return "1. Please connect the Microphone to <Mic-In> of your PC, and the Loudspeaker to <Speaker-Out> or "
               "<Line-Out> of your PC. \n\n2. Place the Microphone 2 cm from the loudspeaker.  You should hear a "
               "sound playing out from the Loudspeaker, and see a waveform displayed on the screen.  \n\n3.  Adjust "
               "the <Generator Gain> slider and <Scope Gain> slider until you are satisfied with the displayed "
               "waveform.  \n\n4.  Click <OK> to update the tuning parameters.";
    }
    if (kind == 4) {
        return "1. Please connect the Microphone to <Mic-In> of your PC.\n\n2. Place the Microphone about 2 cm from "
               "your mouth.  \n\n3.  Speak loudly into the Microphone, and at the same time observe the waveform "
               "displayed on the screen. Adjust the <Scope Gain> slider until you are satisfied with the displayed "
               "waveform. \n\n4.  Click <OK> to update the tuning parameters.";
    }
    return "1. Please connect the qLinker to <Mic-In> of your PC.\n\n2. Adjust the Scope Gain slider until the "
           "displayed waveform looks normal (i.e. The waveform should be a straight line if no sensors are "
           "connected).  (If the warning message 'WARNING: qLinker may not be connected.' appears, try increasing "
           "the slider level; if the waveform appears noisy/erratic, try decreasing it.)\n\n3. Click <OK> to update "
           "the tuning parameters.";
}

bool RunGainSliderDialog(GainTuningProcedureHost& host, int dialogMode, int kind) {
    host.gainSliderOpen = 1;
    if (!host.CaptureRunning()) host.OnScopeOnOff();
    if (kind >= 1 && kind <= 3 && !host.GeneratorRunning()) host.OnGeneratorOnOff();

    const auto [first, second] = ScopeElements(kind);
    const int generatorStart = std::min(Level(18), Level(20));
    GainTuningProcedureHost::SliderResult result;
    const bool ok = host.RunGainSlider(dialogMode, generatorStart, Level(first), GainSliderInstructions(kind), result);
    if (ok) {
        if (kind >= 1 && kind <= 3) {
            Program().acquisition.acqSettings[18] = result.generator;
            Program().acquisition.acqSettings[20] = result.generator;
        }
        Program().acquisition.acqSettings[first] = result.scope;
        Program().acquisition.acqSettings[second] = result.scope;
        if (kind == 5 && Program().acquisition.inputType == InputType::UsbLogger) host.RestoreSensorSelection();
        host.SaveAutoGainParameters();
    }
    StopScopeAndGenerator(host);
    host.gainSliderOpen = 0;
    host.LoadGainTuningSettings();
    if (Program().acquisition.inputType == InputType::UsbLogger) host.RestoreSensorSelection();
    return ok;
}

bool RunTuningProcedure(GainTuningProcedureHost& host, TuningProcedure procedure, int mode) {
    if (procedure == TuningProcedure::Box) return BoxSetUp(host, mode);
    if (!CommonSetUp(host, procedure)) return false;
    if (mode != 3) return true;
    switch (procedure) {
        case TuningProcedure::LowTone: return RunGainSliderDialog(host, 3, 1);
        case TuningProcedure::MidTone: return RunGainSliderDialog(host, 3, 2);
        case TuningProcedure::HighTone: return RunGainSliderDialog(host, 3, 3);
        default: return RunGainSliderDialog(host, 4, 4);
    }
}

void RunAdvancedGainTuning(GainTuningProcedureHost& host) {
    // The chooser comes back after each procedure until the user is done; it never calls itself.
    for (int choice = host.ChooseGainTuning(); choice >= 1 && choice <= 5; choice = host.ChooseGainTuning()) {
        RunTuningProcedure(host, static_cast<TuningProcedure>(choice), Program().gainTuning.gainTuningMode);
    }
}
