// Which logger the transport opens: the registry switch that asks the user, and the names offered.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "platform/registry.h"

// The program's software key under HKEY_LOCAL_MACHINE and its value that asks which logger to use.
inline constexpr const char* kProgramSoftwareKey = "Software\\Kelvary\\Vantiro version 3.0\\3.0";
inline constexpr const char* kLoggerChoiceValue = "HISHARE";

// "KELVARY01" to "KELVARY04": the serial numbers of the loggers that can share one computer.
std::array<std::string, 4> LoggerPortNames();

// True when the value reads "YES" (only its first four bytes are looked at, as the program always has).
bool LoggerChoiceWanted(const platform::Registry& registry);

// The device name the transport opens: what askUser returns when the switch is on and the user chose
// (its answer on OK), else the product's USB description "Vantiro USB".
std::string ChooseLoggerDeviceName(const platform::Registry& registry,
                                   const std::function<std::optional<std::string>()>& askUser);
