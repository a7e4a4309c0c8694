// The desktop's calculator program that "Scientific Calculator" starts.
#include "platform/calculator_program.h"

#include "platform/desktop_open.h"
#include "platform/mixer_program.h"
#include "platform/registry.h"

namespace platform {

// Chooses the argument vector for the calculator and starts it through StartProgram. A setting
// that splits into at least one word wins, without a check that its program exists; otherwise the
// first default name that FindProgram finds is used. The starting function makes this choice anew
// on each call and turns a failure into a message.
std::vector<std::string> CalculatorProgram() {
    if (auto setting =
            Registry::User().GetValue(RegistryRoot::CurrentUser, kToolSettingsKey, kCalculatorProgramValue)) {
        ArgumentVector words = SplitCommandLine(*setting);
        if (!words.empty()) return words;
    }
    for (const char* name : kDefaultCalculators)
        if (!FindProgram(name).empty()) return {name};
    return {};
}

bool StartCalculatorProgram(std::string* message) {
    const std::vector<std::string> argv = CalculatorProgram();
    // Returning here also guarantees that argv[0] exists for the message below.
    if (argv.empty()) {
        if (message) {
            *message = "No calculator program was found. Looked for:";
            for (const char* name : kDefaultCalculators) *message += std::string(" ") + name;
            *message += ".";
        }
        return false;
    }
    std::string error;
    if (StartProgram(argv, &error)) return true;
    if (message) *message = "The calculator program \"" + argv[0] + "\" could not be started.\n" + error;
    return false;
}

}  // namespace platform
