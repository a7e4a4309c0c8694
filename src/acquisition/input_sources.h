// Input sources: the input resets and the six input-source commands over a host.
#pragma once

#include <array>
#include <string>

#include "state/command_ids.h"
#include "state/view_hosts.h"

struct AcquisitionState;
struct ProgramState;

// What the input resets ask of the view.
class InputResetHost {
public:
    virtual ~InputResetHost() = default;
    // Stops the camera, frees it and its frame buffers and kills timer 2; nothing when there is none.
    virtual void ReleaseCamera() = 0;
    // The generator frequency scroll bar's range 1 .. maximum, the maximum label (1121) and the scroll bar
    // and frequency text (1091) showing channel 1's frequency.
    virtual void ShowGeneratorFrequencyRange(int maximum, int channel1Frequency) = 0;
    // Per-channel time scales back to their saved values, horizontal positions to the middle of the
    // display, and the four playback start offsets and two display offsets to 0.
    virtual void ResetChannelTimeScalesAndPositions() = 0;

    // Replaces g_CameraInput: the camera-input flag the last reset left.
    int cameraInput = 0;
};

inline constexpr int kBoxGeneratorMaxFrequency = 150;
inline constexpr int kSoundGeneratorMaxFrequency = 22000;

// The reset when the quick settings set up the sensor box (generator limited to 150 Hz outside USB input).
void ReleaseFrameGrabber(AcquisitionState& acquisition, InputResetHost& host);
// The reset when the quick settings set up a soundcard input: sensors cleared, generator up to 22000 Hz.
void ResetScopeInputState(AcquisitionState& acquisition, InputResetHost& host);

// The six input-source commands.
enum class InputSource { SoundSensor, InducedEmfSensor, Stethoscope, LineInput, GeneratorDirect, UsbInput };

// What the input-source commands ask of the view.
class InputSourceHost : public ScopeSwitchHost, public RepaintHost {
public:
    virtual ~InputSourceHost() = default;
    // Asks whether to save the buffered data: IDYES, IDNO or IDCANCEL.
    virtual int AskSaveBufferedData() = 0;
    virtual bool RemoteImportPending() = 0;
    // Cancels a running remote-logging import and clears the pending flag.
    virtual void CancelRemoteImport() = 0;
    virtual void LoadQuickSettingsSection(int section) = 0;
    virtual void OnViewChannel1Only() = 0;
    virtual void OnViewChannel1And2Overlap() = 0;
    // The six time-per-division values of the soundcard inputs.
    virtual void SetTimePerDivisionSteps(const std::array<double, 6>& steps) = 0;
};

// The quick-settings section an input-source command runs (80, 81, 84, 90, 91 or 30).
int InputSourceSection(InputSource source);
// The soundcard inputs' time-per-division values: the first six spans of the one-second time base / 8000.
std::array<double, 6> SoundTimePerDivisionSteps();

// Runs one input-source command; false when the user cancelled at the save question.
bool RunInputSourceCommand(ProgramState& state, InputSource source, InputSourceHost& host);
bool OnSoundSensor(ProgramState& state, InputSourceHost& host);
bool OnInducedEmfSensor(ProgramState& state, InputSourceHost& host);
bool OnStethoscope(ProgramState& state, InputSourceHost& host);
bool OnLineInput(ProgramState& state, InputSourceHost& host);
bool OnGeneratorDirect(ProgramState& state, InputSourceHost& host);
bool OnSwitchToUsbInput(ProgramState& state, InputSourceHost& host);
