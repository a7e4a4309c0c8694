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

// Generator and time axis values for one procedure, which CommonSetUp writes to generator 0 and
// display channel 0.
struct ToneSetup {
    int amplitude;  // twentieths
    int frequency;  // Hz
    float timeSpan;
    int scroll;
};

// The time span shrinks as the tone rises, from 5.0 at 500 Hz to 1.0 at 3000 Hz. Voice gets
// amplitude 0, since the signal comes from the speaker and not from the generator.
ToneSetup SetupOf(TuningProcedure procedure) {
    switch (procedure) {
        case TuningProcedure::LowTone: return {20, 500, 5.0f, 10000};
        case TuningProcedure::MidTone: return {20, 1000, 2.0f, 10000};
        case TuningProcedure::HighTone: return {20, 3000, 1.0f, 5000};
        default: return {0, 500, 1000.0f, 5000};  // the voice
    }
}

// The two host calls are toggles, so each is guarded by its running check; calling one on a
// stopped device would start it.
void StopScopeAndGenerator(GainTuningProcedureHost& host) {
    if (host.CaptureRunning()) host.OnScopeOnOff();
    if (host.GeneratorRunning()) host.OnGeneratorOnOff();
}

void TheWaveformGenerator(ProgramState& state, GainTuningProcedureHost& host) {
    // Also a toggle: without the test, a generator already in waveform mode would be switched out
    // of it.
    if (!state.acquisition.waveformMode) host.OnWaveformGenerator();
}

bool CommonSetUp(ProgramState& state, GainTuningProcedureHost& host, TuningProcedure procedure) {
    StopScopeAndGenerator(host);
    TheWaveformGenerator(state, host);
    host.LoadGainTuningSettings();
    state.files.humFilterLevel = 0;
    // A user who keeps the old input at the save question keeps everything else too.
    if (!host.OnSoundSensor()) return false;
    host.ClearAllData();
    state.painters.autoStatistics = 1;
    // Written only after the sound input has been accepted and the old data cleared, so a refusal
    // at the question leaves the generator and scale settings alone.
    const ToneSetup setup = SetupOf(procedure);
    state.acquisition.generatorAmplitude = {setup.amplitude, 0};
    state.acquisition.generatorFrequency[0] = setup.frequency;
    state.acquisition.generatorWaveform[0] = 0;
    state.acquisition.generatorWaveform[1] = 0;
    host.RefreshGeneratorControls();
    state.display.channelTimeSpan[0] = setup.timeSpan;
    state.display.channelTimeSpanAlt[0] = setup.timeSpan;
    state.display.channelScrollPos[0] = setup.scroll;
    state.display.channelAmpCode[0] = 1600;
    state.painters.channelAmpStep[0] = 0;
    state.display.activeChannel = 0;
    state.display.displayMode = DisplayMode::Channel1;
    // Comes last because it applies the time span, scroll position and amplitude code that were
    // just stored for channel 1.
    host.ApplyScales();
    return true;
}

// The box variant of CommonSetUp. It sets a fixed sensor on channel 1 instead of asking for the
// sound input, and leaves tone and amplitude alone because the box is not tuned with a generator
// signal.
bool BoxSetUp(ProgramState& state, GainTuningProcedureHost& host, int mode) {
    StopScopeAndGenerator(host);
    TheWaveformGenerator(state, host);
    host.LoadGainTuningSettings();
    state.files.humFilterLevel = 0;
    host.ClearAllData();
    state.painters.autoStatistics = 1;
    state.display.activeChannel = 0;
    state.display.displayMode = DisplayMode::Channel1;
    // The sensors are saved before element 0 is overwritten on the next line; the other way round,
    // the save would already contain the box sensor.
    host.SaveChannelSensors();
    state.acquisition.channelSensor[0] = kBoxSensor;
    host.LoadQuickSettingsSection(30);
    host.ApplyScales();
    if (mode == 3) return RunGainSliderDialog(state, host, 4, 5);
    return false;
}

// The g_AcqSettings elements a kind's scope level goes to: its start level first.
std::pair<size_t, size_t> ScopeElements(int kind) {
    // Both elements of a pair get the same scope level on OK, but only the first is read as the
    // slider's start. Kind 2, for example, starts from element 13 and stores to 13 and 22.
    switch (kind) {
        case 1: return {12, 21};
        case 2: return {13, 22};
        case 3: return {14, 23};
        case 4: return {16, 25};
        default: return {29, 28};  // the box
    }
}

int Level(const ProgramState& state, size_t element) {
    // The settings are doubles while the sliders work in whole levels, so the fraction is dropped:
    // 47.9 becomes 47.
    return static_cast<int>(state.acquisition.acqSettings[element]);
}

}  // namespace

std::string GainSliderInstructions(int kind) {
    // The three tone kinds share one text, which mentions both sliders; the voice and box texts
    // mention only the scope slider, matching the levels RunGainSliderDialog stores for them.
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

// Starts the scope, and for tones the generator, runs the dialog, then stores and saves the levels
// on OK. Stopping both devices, clearing the open flag and reloading the settings happen on OK and
// on Cancel alike.
bool RunGainSliderDialog(ProgramState& state, GainTuningProcedureHost& host, int dialogMode, int kind) {
    host.gainSliderOpen = 1;
    if (!host.CaptureRunning()) host.OnScopeOnOff();
    if (kind >= 1 && kind <= 3 && !host.GeneratorRunning()) host.OnGeneratorOnOff();

    const auto [first, second] = ScopeElements(kind);
    // Playback has two stored levels but one slider, so it starts from the lower of the two: 60
    // and 45 start at 45. On OK a tone kind writes the slider's value to both, which makes them
    // equal again.
    const int generatorStart = std::min(Level(state, 18), Level(state, 20));
    GainTuningProcedureHost::SliderResult result;
    const bool ok =
        host.RunGainSlider(dialogMode, generatorStart, Level(state, first), GainSliderInstructions(kind), result);
    if (ok) {
        // Voice and box leave the generator levels as they were, whatever the dialog returned for
        // that slider.
        if (kind >= 1 && kind <= 3) {
            state.acquisition.acqSettings[18] = result.generator;
            state.acquisition.acqSettings[20] = result.generator;
        }
        state.acquisition.acqSettings[first] = result.scope;
        state.acquisition.acqSettings[second] = result.scope;
        if (kind == 5 && state.acquisition.inputType == InputType::UsbLogger) host.RestoreSensorSelection();
        // The save has to come before the reload further down, or the levels just chosen would not
        // yet be in the file when it is read.
        host.SaveAutoGainParameters();
    }
    StopScopeAndGenerator(host);
    host.gainSliderOpen = 0;
    host.LoadGainTuningSettings();
    if (state.acquisition.inputType == InputType::UsbLogger) host.RestoreSensorSelection();
    return ok;
}

// Mode 3 continues from the set-up to the slider dialog and returns its OK or Cancel. In another
// mode a tone or voice procedure ends after its set-up with true; a refused sound input ends it
// with false in every mode.
bool RunTuningProcedure(ProgramState& state, GainTuningProcedureHost& host, TuningProcedure procedure, int mode) {
    if (procedure == TuningProcedure::Box) return BoxSetUp(state, host, mode);
    if (!CommonSetUp(state, host, procedure)) return false;
    if (mode != 3) return true;
    switch (procedure) {
        // Tones open the dialog in mode 3 and voice in mode 4; the last argument is the kind,
        // which selects the elements and the instruction text.
        case TuningProcedure::LowTone: return RunGainSliderDialog(state, host, 3, 1);
        case TuningProcedure::MidTone: return RunGainSliderDialog(state, host, 3, 2);
        case TuningProcedure::HighTone: return RunGainSliderDialog(state, host, 3, 3);
        default: return RunGainSliderDialog(state, host, 4, 4);
    }
}

void RunAdvancedGainTuning(ProgramState& state, GainTuningProcedureHost& host) {
    // The chooser comes back after each procedure until the user is done; it never calls itself.
    for (int choice = host.ChooseGainTuning(); choice >= 1 && choice <= 5; choice = host.ChooseGainTuning()) {
        // The result is not used, so a cancelled dialog or a refused input simply leads back to
        // the chooser. The loop bounds 1 to 5 match the enum's values, which keeps the cast valid;
        // any other choice ends the loop.
        RunTuningProcedure(state, host, static_cast<TuningProcedure>(choice), state.gainTuning.gainTuningMode);
    }
}
