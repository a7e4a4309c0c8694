// Input sources: the input resets and the six input-source commands over a host.
#include "acquisition/input_sources.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "platform/message_box.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/document_state.h"
#include "state/sensor_catalogue.h"
#include "state/sound_input_state.h"
#include "state/program_state.h"

namespace {

// The frequency shown is the one stored for channel 1 at this moment, so callers adjust the stored
// frequencies first; the other order would show a value the new range no longer allows.
void SetGeneratorRange(AcquisitionState& acquisition, InputResetHost& host, int maximum) {
    acquisition.generatorMaxFrequency = maximum;
    host.ShowGeneratorFrequencyRange(maximum, acquisition.generatorFrequency[0]);
}

}  // namespace

// Leaves the camera flag at 0, then limits the generator unless USB input is on. With USB input
// off, stored frequencies of 500 and 100 become 150 and 100; with it on, frequencies and range
// stay as they are.
void ReleaseFrameGrabber(AcquisitionState& acquisition, InputResetHost& host) {
    host.ReleaseCamera();
    host.cameraInput = 0;
    if (!acquisition.usbInput) {
        for (int& frequency : acquisition.generatorFrequency)
            frequency = std::min(frequency, kBoxGeneratorMaxFrequency);
        SetGeneratorRange(acquisition, host, kBoxGeneratorMaxFrequency);
    }
    host.ResetChannelTimeScalesAndPositions();
}

void ResetScopeInputState(AcquisitionState& acquisition, InputResetHost& host) {
    host.ReleaseCamera();
    host.cameraInput = 1;
    // The sensors are cleared in two passes, channels 1 to 3 here and the remaining three entries
    // after the view's reset.
    for (size_t c = 0; c < 3; ++c) acquisition.channelSensor[c] = 0;
    // 150 Hz is where the box's limit left a frequency; the soundcard's default is 500 Hz.
    for (int& frequency : acquisition.generatorFrequency)
        if (frequency == kBoxGeneratorMaxFrequency) frequency = 500;
    SetGeneratorRange(acquisition, host, kSoundGeneratorMaxFrequency);
    host.ResetChannelTimeScalesAndPositions();
    for (size_t c = 3; c < 6; ++c) acquisition.channelSensor[c] = 0;
}

// The switch names every source; the return after it serves a value cast from outside the
// enumeration, which gets the USB section.
int InputSourceSection(InputSource source) {
    switch (source) {
        case InputSource::SoundSensor: return 80;
        case InputSource::InducedEmfSensor: return 81;
        case InputSource::Stethoscope: return 84;
        case InputSource::LineInput: return 90;
        case InputSource::GeneratorDirect: return 91;
        case InputSource::UsbInput: return 30;
    }
    return 30;
}

std::array<double, 6> SoundTimePerDivisionSteps() {
    std::array<double, 6> steps{};
    // The presets hold spans in samples and 8000 turns them into time per division: a span of 800
    // would give 0.1.
    for (size_t k = 0; k < steps.size(); ++k) steps[k] = kTimeBasePresets[k][0] / 8000.0;
    return steps;
}

namespace {

// With allFlags false just the USB flag falls, and the logging, import and switched-to-USB marks
// survive. The direct generator input leaves USB this way.
void LeaveUsbInput(ProgramState& state, bool allFlags) {
    state.acquisition.usbInput = 0;
    if (!allFlags) return;
    state.acquisition.loggingRuns = 0;
    state.acquisition.importRuns = 0;
    state.soundInput.switchedToUsb = 0;
}

}  // namespace

// Cancelling returns before any state is touched; both other answers go on. The state is then set
// in two halves around the loading of the quick settings, so the order of the two switches
// matters.
bool RunInputSourceCommand(ProgramState& state, InputSource source, InputSourceHost& host) {
    if (host.AskSaveBufferedData() == platform::IDCANCEL) return false;
    // This must come before the first switch, because LeaveUsbInput clears the loggingRuns flag
    // tested here and a running capture would go on.
    if (state.acquisition.loggingRuns && host.CaptureRunning()) host.OnScopeOnOff();
    if (host.RemoteImportPending()) host.CancelRemoteImport();

    switch (source) {
        case InputSource::SoundSensor:
        case InputSource::InducedEmfSensor:
        case InputSource::Stethoscope:
            state.document.channelCount = 1;
            LeaveUsbInput(state, true);
            break;
        case InputSource::LineInput:
            state.document.channelCount = 2;
            LeaveUsbInput(state, true);
            break;
        case InputSource::GeneratorDirect:
            state.document.channelCount = 2;
            LeaveUsbInput(state, false);
            break;
        case InputSource::UsbInput:
            // The flag still tells which input was active before the command. Choosing USB again
            // clears the switched mark, while coming from another input sets it and restores the
            // kept rate.
            if (state.acquisition.usbInput) {
                state.soundInput.switchedToUsb = 0;
            } else {
                // Only a rate the box set-up kept is restored; none kept leaves the current one.
                if (state.acquisition.inputSetupRate > 0)
                    state.acquisition.acqSettings[9] = state.acquisition.inputSetupRate;
                state.soundInput.switchedToUsb = 1;
            }
            break;
    }

    // The channel count and the flags above are in place during the load; what the second switch
    // sets comes after it and so stands over anything the load left.
    host.LoadQuickSettingsSection(InputSourceSection(source));

    switch (source) {
        case InputSource::SoundSensor:
        case InputSource::InducedEmfSensor:
        case InputSource::Stethoscope:
            host.OnViewChannel1Only();
            // The other two sensor sources leave the input type as it stands after the load.
            if (source == InputSource::SoundSensor) state.acquisition.inputType = InputType::SoundSensor;
            host.SetTimePerDivisionSteps(SoundTimePerDivisionSteps());
            host.Repaint();
            break;
        case InputSource::LineInput:
        case InputSource::GeneratorDirect:
            host.OnViewChannel1And2Overlap();
            host.Repaint();
            break;
        case InputSource::UsbInput:
            // Set after the load, so that on a switch from another input the flag is still 0 while
            // the section loads.
            state.acquisition.usbInput = 1;
            state.acquisition.inputType = InputType::UsbLogger;
            break;
    }
    return true;
}

// This and the five commands below pass on the result of RunInputSourceCommand, so false means the
// user cancelled and nothing changed.
bool OnSoundSensor(ProgramState& state, InputSourceHost& host) {
    return RunInputSourceCommand(state, InputSource::SoundSensor, host);
}
bool OnInducedEmfSensor(ProgramState& state, InputSourceHost& host) {
    return RunInputSourceCommand(state, InputSource::InducedEmfSensor, host);
}
bool OnStethoscope(ProgramState& state, InputSourceHost& host) {
    return RunInputSourceCommand(state, InputSource::Stethoscope, host);
}
bool OnLineInput(ProgramState& state, InputSourceHost& host) {
    return RunInputSourceCommand(state, InputSource::LineInput, host);
}
bool OnGeneratorDirect(ProgramState& state, InputSourceHost& host) {
    return RunInputSourceCommand(state, InputSource::GeneratorDirect, host);
}
bool OnSwitchToUsbInput(ProgramState& state, InputSourceHost& host) {
    return RunInputSourceCommand(state, InputSource::UsbInput, host);
}
