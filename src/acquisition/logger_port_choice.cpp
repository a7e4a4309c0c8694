// Which logger the transport opens: the registry switch that asks the user, and the names offered.
#include "acquisition/logger_port_choice.h"

#include "acquisition/logger_transport.h"

// Decides which device name the transport is opened with. ChooseLoggerDeviceName asks the user
// only if the registry switch is on, and a cancelled dialog falls back to the default USB
// description.
std::array<std::string, 4> LoggerPortNames() {
    std::array<std::string, 4> names;
    for (int i = 0; i < 4; ++i) names[static_cast<size_t>(i)] = "KELVARY0" + std::to_string(i + 1);
    return names;
}

bool LoggerChoiceWanted(const platform::Registry& registry) {
    const auto value = registry.GetValue(platform::RegistryRoot::LocalMachine, kProgramSoftwareKey, kLoggerChoiceValue);
    // A missing value counts as no. "YES" passes, but "YESTERDAY" is cut to "YEST" and fails.
    return value && value->substr(0, 4) == "YES";
}

std::string ChooseLoggerDeviceName(const platform::Registry& registry,
                                   const std::function<std::optional<std::string>()>& askUser) {
    if (LoggerChoiceWanted(registry) && askUser) {
        if (const auto chosen = askUser()) return *chosen;
    }
    return kLoggerUsbDescription;
}
