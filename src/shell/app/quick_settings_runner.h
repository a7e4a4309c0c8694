// The quick-settings section runner: prepares an input, applies a section of jw.ini, rebuilds.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "shell/app/view_settings.h"
#include "state/view_hosts.h"
#include "state/input_type.h"

// What the runner needs of the view, the document, the generator and the mixer.
class QuickSettingsHost : public ScopeSwitchHost,
                          public RepaintHost,
                          public ScaleControlsHost,
                          public ChannelControlsHost {
public:
    virtual ~QuickSettingsHost() = default;
    // Opening step: the scope title, a running acquisition, vertical positions and loaded-file flags.
    virtual void ClearScopeTitle() = 0;
    virtual void ResetChannelPositions() = 0;
    // Preparations.
    virtual void ResetScopeInputState() = 0;
    virtual void ReleaseFrameGrabber() = 0;
    virtual bool SwitchedFromUsb() = 0;
    // Channel 1's amplitude steps, the amplitude field and the form's controls for a soundcard input.
    virtual void SetSoundAmplitudeSteps() = 0;
    virtual bool SerialBoxProbeOn() = 0;
    virtual bool DetectSerialBox() = 0;
    virtual void RestoreSerialBoxLines() = 0;
    virtual void CloseSerialBoxPort() = 0;
    // Keys.
    virtual bool ThickPenOn() = 0;
    virtual void OnPlotPenThick() = 0;
    virtual void OnPlotPenStandard() = 0;
    virtual void OnWaveformGenerator() = 0;
    virtual void OnHarmonicsGenerator() = 0;
    virtual void SetOpenWithSettings(bool on) = 0;
    virtual void SetSaveWithSettings(bool on) = 0;
    // Mixer (destination "Record" or "Playback", line name); each reports success.
    virtual bool SelectMixerSource(const std::string& destination, const std::string& line, bool select) = 0;
    virtual bool SetMixerLineMute(const std::string& destination, const std::string& line, bool mute) = 0;
    virtual bool SetMixerLineVolume(const std::string& destination, const std::string& line, int level) = 0;
    virtual int ClearMixerSourceSelections() = 0;  // 2 when both destinations were cleared
    virtual void MuteAllMixerSources() = 0;
    virtual void RestoreMixerVolumes(int flag) = 0;
    // Closing step.
    virtual int MaxDurationIndex(InputType inputType) = 0;
    virtual void AllocateAcquisitionBuffers(int maxDurationIndex, int durationIndex) = 0;
    virtual void ResetChannelTimeOffsets() = 0;
    virtual void RequestFullRepaint() = 0;
    virtual void RefreshGeneratorControls(int option) = 0;
    virtual void ResetScopeAnimation() = 0;
    virtual void LoadQuickSettingsFile(const std::string& name) = 0;
    virtual double GetLoggerSampleRate(int rateIndex) = 0;
    virtual void LookUpChannelSensorSlots() = 0;
    // The view's own copy of the settings a file carries.
    virtual LoadedViewSettings& LoadedSettings() = 0;
};

// The quick-settings runs under way for one view: a run started from a key of another ("QUICKSET"), or
// from the view while another runs, must see them. Replaces g_RunningSections, g_FixedFileText.
struct QuickSettingsNesting {
    std::vector<int> runningSections;            // outermost first; a run back into one of them would never end
    const std::string* fixedFileText = nullptr;  // the text that stands in for jw.ini, when one is given
    // Sections whose out-of-range keys wait for the outermost run's message, each with its keys, and
    // the sections already told about: a damaged file is reported once, not at every run.
    std::vector<std::pair<std::string, std::vector<std::string>>> outOfRange;
    std::vector<std::string> sectionsTold;
};

// Runs the section of an experiment number from jw.ini of the install folder. A "QUICKSET" chain
// that comes back to a section already running is cut there with a message. A key's value beyond the
// range of what it sets is brought into that range, and the user is told once which keys of which
// section were. True when the section
// was found and its keys applied; false when the number has no section, jw.ini is missing or the file
// does not hold the section.
bool RunQuickSettingsSection(QuickSettingsNesting& nesting, QuickSettingsHost& host, int number);
// The same on a given text in place of the file, for this run and the runs it starts.
bool RunQuickSettingsSectionOnText(QuickSettingsNesting& nesting, QuickSettingsHost& host, int number,
                                   const std::string& fileText);
