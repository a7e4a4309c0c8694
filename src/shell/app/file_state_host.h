// What saving and loading a data file need of the view: its controls, its commands and the mixer.
#pragma once

#include <string>

#include "acquisition/mixer_control.h"
#include "shell/app/loaded_settings_host.h"

class FileStateHost : public LoadedSettingsHost {
public:
    virtual ~FileStateHost() = default;

    // The mixer; by default the program's mixer calls.
    virtual int MixerLineVolume(const std::string& destination, const std::string& line) {
        return GetMixerLineVolume(destination, line);
    }
    virtual void SetMixerVolume(const std::string& destination, const std::string& line, int volume) {
        SetMixerLineVolume(destination, line, volume);
    }
    // Source selection, mutes and volumes read into the settings copy and copied out.
    virtual void ReadMixerSnapshot(MixerSnapshot& snapshot);
    // The snapshot written into the settings copy and from there to the mixer.
    virtual void WriteMixerSnapshot(const MixerSnapshot& snapshot);

    // The form.
    virtual int DisplayedChannelCount() = 0;
    virtual int ViewLoggerRate() = 0;
    // The logger oscilloscope's sweep counter (the link's hand-over): a loaded sweep is complete.
    virtual void SetSweepBlockCount(int blocks) = 0;
    virtual bool AutoRadioSelected() = 0;
    virtual void SetOscCheck(bool checked) = 0;
    virtual void ControlsFromVariables() = 0;

    // Commands and derived state the application runs.
    virtual void OnWaveformGenerator() = 0;
    virtual void OnHarmonicsGenerator() = 0;
    virtual void OnGeneratorThirdMode() = 0;
    virtual void OnPlotPenThick() = 0;
    // Channel slots, sensor groups, list, system file and identification table of a sensor set.
    virtual void ReloadSensorCatalogue(int sensorSet) = 0;
    virtual int DetectSerialBox() = 0;
    // Redraws the regression, non-linear or least-squares overlay that the fit flags name.
    virtual void RedrawFitOverlay() = 0;
    virtual void SaveCalcSettings() = 0;
    virtual int SensorSet() = 0;
    // The view's function calculator: its equations and flags travel in data files.
    virtual CalculatorState& Calculator() = 0;
};
