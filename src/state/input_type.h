// The input source of the acquisition: sound card inputs, video, or the USB logger.
#pragma once

#include <iosfwd>

// The input source of the acquisition; the value is the code the data files and settings files store.
enum class InputType : int {
    SoundSensor = 0,
    InducedEmfSensor = 1,
    Stethoscope = 4,
    LineInput = 10,
    GeneratorDirect = 11,
    VideoEye = 20,
    VideoMicroscope = 21,
    UsbLogger = 30,  // the USB logger or the sensor box
};

// The input type of a code read from a file or a settings row (any range check is the reader's).
constexpr InputType ToInputType(int code) { return static_cast<InputType>(code); }
// The code a file or a settings row stores for the input type.
constexpr int InputCode(InputType type) { return static_cast<int>(type); }
// Whether a code from a file or a settings row names one of the input types above.
constexpr bool KnownInputType(int code) {
    for (int known : {0, 1, 4, 10, 11, 20, 21, 30})
        if (code == known) return true;
    return false;
}
// True for the inputs whose blocks come from the soundcard: sound sensor, induced E.M.F. sensor,
// stethoscope, line input and generator direct.
constexpr bool IsSoundcardInput(InputType inputType) {
    return inputType == InputType::SoundSensor || inputType == InputType::InducedEmfSensor ||
           inputType == InputType::Stethoscope || inputType == InputType::LineInput ||
           inputType == InputType::GeneratorDirect;
}
// Writes the code (messages of the tests and the logs).
std::ostream& operator<<(std::ostream& out, InputType type);
