// The guided gain tuning: each procedure's common set-up of generator, input and scope, the slider dialog
// that stores the chosen levels, and the chooser that runs one procedure after another until "Done".
#pragma once

#include <string>

#include "state/view_hosts.h"

struct ProgramState;

// What the procedures need of the view.
class GainTuningProcedureHost : public ScopeSwitchHost {
public:
    virtual ~GainTuningProcedureHost() = default;

    virtual bool GeneratorRunning() = 0;
    virtual void OnGeneratorOnOff() = 0;
    virtual void OnWaveformGenerator() = 0;
    virtual void LoadGainTuningSettings() = 0;
    virtual void SaveAutoGainParameters() = 0;
    // The "Sound Sensor" input; false when the user kept the input at its save question.
    virtual bool OnSoundSensor() = 0;
    virtual void ClearAllData() = 0;
    virtual void RefreshGeneratorControls() = 0;
    // The scale controls, time base and amplitude scale, applied again.
    virtual void ApplyScales() = 0;
    virtual void SaveChannelSensors() = 0;
    virtual void RestoreSensorSelection() = 0;
    virtual void LoadQuickSettingsSection(int section) = 0;
    // The slider dialog; true on OK with its two results.
    struct SliderResult {
        int generator = 0;
        int scope = 0;
    };
    virtual bool RunGainSlider(int dialogMode, int generatorLevel, int scopeLevel, const std::string& text,
                               SliderResult& result) = 0;
    // The chooser: 1 low tone, 2 mid tone, 3 high tone, 4 voice, 5 the box; 0 "Done".
    virtual int ChooseGainTuning() = 0;

    // Replaces g_GainSliderOpen: the slider dialog of a tuning is open.
    int gainSliderOpen = 0;
};

// The procedures, numbered as the chooser's items.
enum class TuningProcedure { LowTone = 1, MidTone = 2, HighTone = 3, Voice = 4, Box = 5 };

// One procedure: its common set-up, then with mode 3 its slider dialog. True when a step was started
// or accepted.
bool RunTuningProcedure(ProgramState& state, GainTuningProcedureHost& host, TuningProcedure procedure, int mode);
// The slider dialog of a kind (1 to 3 tones, 4 voice, 5 the box) in a dialog mode; true on OK.
bool RunGainSliderDialog(ProgramState& state, GainTuningProcedureHost& host, int dialogMode, int kind);
// The chooser, then the chosen procedure with g_GainTuningMode, again until "Done".
void RunAdvancedGainTuning(ProgramState& state, GainTuningProcedureHost& host);

// The instruction text of the slider dialog for a kind.
std::string GainSliderInstructions(int kind);
