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

void SetGeneratorRange(InputResetHost& host, int maximum) {
    Program().acquisition.generatorMaxFrequency = maximum;
    host.ShowGeneratorFrequencyRange(maximum, Program().acquisition.generatorFrequency[0]);
}

}  // namespace

void ReleaseFrameGrabber(InputResetHost& host) {
    host.ReleaseCamera();
    host.cameraInput = 0;
    if (!Program().acquisition.usbInput) {
        for (int& frequency : Program().acquisition.generatorFrequency)
            frequency = std::min(frequency, kBoxGeneratorMaxFrequency);
        SetGeneratorRange(host, kBoxGeneratorMaxFrequency);
    }
    host.ResetChannelTimeScalesAndPositions();
}

void ResetScopeInputState(InputResetHost& host) {
    host.ReleaseCamera();
    host.cameraInput = 1;
    for (size_t c = 0; c < 3; ++c) Program().acquisition.channelSensor[c] = 0;
    // 150 Hz is where the box's limit left a frequency; the soundcard's default is 500 Hz.
    for (int& frequency : Program().acquisition.generatorFrequency)
        if (frequency == kBoxGeneratorMaxFrequency) frequency = 500;
    SetGeneratorRange(host, kSoundGeneratorMaxFrequency);
    host.ResetChannelTimeScalesAndPositions();
    for (size_t c = 3; c < 6; ++c) Program().acquisition.channelSensor[c] = 0;
}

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
    for (size_t k = 0; k < steps.size(); ++k) steps[k] = kTimeBasePresets[k][0] / 8000.0;
    return steps;
}

namespace {

void LeaveUsbInput(bool allFlags) {
    Program().acquisition.usbInput = 0;
    if (!allFlags) return;
    Program().acquisition.loggingRuns = 0;
    Program().acquisition.importRuns = 0;
    Program().soundInput.switchedToUsb = 0;
}

}  // namespace

bool RunInputSourceCommand(InputSource source, InputSourceHost& host) {
    if (host.AskSaveBufferedData() == platform::IDCANCEL) return false;
    if (Program().acquisition.loggingRuns && host.CaptureRunning()) host.OnScopeOnOff();
    if (host.RemoteImportPending()) host.CancelRemoteImport();

    switch (source) {
        case InputSource::SoundSensor:
        case InputSource::InducedEmfSensor:
        case InputSource::Stethoscope:
            Program().document.channelCount = 1;
            LeaveUsbInput(true);
            break;
        case InputSource::LineInput:
            Program().document.channelCount = 2;
            LeaveUsbInput(true);
            break;
        case InputSource::GeneratorDirect:
            Program().document.channelCount = 2;
            LeaveUsbInput(false);
            break;
        case InputSource::UsbInput:
            if (Program().acquisition.usbInput) {
                Program().soundInput.switchedToUsb = 0;
            } else {
                // Only a rate the box set-up kept is restored; none kept leaves the current one.
                if (Program().acquisition.inputSetupRate > 0)
                    Program().acquisition.acqSettings[9] = Program().acquisition.inputSetupRate;
                Program().soundInput.switchedToUsb = 1;
            }
            break;
    }

    host.LoadQuickSettingsSection(InputSourceSection(source));

    switch (source) {
        case InputSource::SoundSensor:
        case InputSource::InducedEmfSensor:
        case InputSource::Stethoscope:
            host.OnViewChannel1Only();
            if (source == InputSource::SoundSensor) Program().acquisition.inputType = InputType::SoundSensor;
            host.SetTimePerDivisionSteps(SoundTimePerDivisionSteps());
            host.Repaint();
            break;
        case InputSource::LineInput:
        case InputSource::GeneratorDirect:
            host.OnViewChannel1And2Overlap();
            host.Repaint();
            break;
        case InputSource::UsbInput:
            Program().acquisition.usbInput = 1;
            Program().acquisition.inputType = InputType::UsbLogger;
            break;
    }
    return true;
}

bool OnSoundSensor(InputSourceHost& host) { return RunInputSourceCommand(InputSource::SoundSensor, host); }
bool OnInducedEmfSensor(InputSourceHost& host) { return RunInputSourceCommand(InputSource::InducedEmfSensor, host); }
bool OnStethoscope(InputSourceHost& host) { return RunInputSourceCommand(InputSource::Stethoscope, host); }
bool OnLineInput(InputSourceHost& host) { return RunInputSourceCommand(InputSource::LineInput, host); }
bool OnGeneratorDirect(InputSourceHost& host) { return RunInputSourceCommand(InputSource::GeneratorDirect, host); }
bool OnSwitchToUsbInput(InputSourceHost& host) { return RunInputSourceCommand(InputSource::UsbInput, host); }
