// Rules of the two channel set-ups: the mixed-sensor warning, the logger's rate and duration from its
// sensors, and the display mode each set-up chooses.
#pragma once

#include <array>
#include <string>
#include <vector>


// --- The mixed-sensor check of both set-up dialogs ---

// The load weight of a sensor position of group 1 or 2; 0 for other groups and past the tables.
// The logger dialog's group-2 table ends in 1 where the box dialog's ends in 0.
int SensorLoadWeight(int group, int position, bool loggerDialog);
// Whether group 2's position is one of the sensors that warn when mixed.
bool IsWarningPosition(int position);
// True when the chosen sensors (group and position per channel 1 to 5) should be confirmed.
bool MixedSensorsNeedWarning(const std::array<int, 5>& groups, const std::array<int, 5>& positions, bool loggerDialog);
// The question asked then, from the chosen sensors' names in channel order.
std::string MixedSensorWarningText(const std::vector<std::string>& names);

// --- Rate and duration of the logger from its sensors ---

// The rate index and duration index one sensor code proposes.
struct RateDuration {
    int rate = 1;
    int duration = 5;
};
RateDuration SensorRateAndDuration(int sensorCode);

// What the logger set-up derives from channels 1 to 4.
struct LoggerRateChoice {
    int rateIndex = 3;
    int durationIndex = 0;
    bool loggerType99Sensor = false;     // code 97 makes the view's logger type 99
    int logicMode = 0;                   // the code-83 data mode 0 to 7
    std::array<int, 4> logicChannels{};  // channels 1 to 4 carrying code 83, in order, 0 unused
    int otherChannel = 0;                // the one analog channel of mode 5, else 0
};

struct LoggerRateInput {
    std::array<int, 4> codes{};      // sensor codes of channels 1 to 4
    std::array<int, 4> positions{};  // position choices of channels 1 to 4 (0: no sensor)
    std::array<int, 4> sensorTypes{};
    bool loggerType99 = false;
    int loggerVariant = 5;
    bool fromCalibration = false;
};
LoggerRateChoice ChooseLoggerRate(const LoggerRateInput& input);

// --- Display modes ---

// The mode after the sensor box set-up (channels 1 to 3 with a sensor), before the "Digital Meters"
// preference.
int BoxSetupDisplayMode(int currentMode, const std::array<bool, 3>& hasSensor);
// The mode after the logger set-up (channels 1 to 5 used), before the preference.
int LoggerSetupDisplayMode(int currentMode, const std::array<bool, 5>& used, int loggerVariant);
