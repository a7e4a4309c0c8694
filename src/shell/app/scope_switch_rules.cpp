// The rules of the scope switch that need no window: the logger channel table and the checks of a start.
#include "shell/app/scope_switch_rules.h"

LoggerChannelTable BuildLoggerChannelTable(const LoggerChannelTableInput& input,
                                           const std::function<int(int)>& groupCode) {
    LoggerChannelTable table;
    for (int ch = 0; ch < kLoggerChannels; ++ch) {
        const int code = input.sensorCodes[ch];
        if (code == kCalibrationInputCode || code == kCalibrationReferenceCode) continue;
        if (code != 0 && !input.vanished[ch]) {
            table.enabled[ch] = true;
            ++table.activeCount;
            table.lastChannel = ch + 1;
        } else {
            table.reset[ch] = true;
        }
    }
    for (int ch = 0; ch < kLoggerChannels; ++ch) {
        if (!table.enabled[ch]) continue;
        // Channel 4 is measured by the box itself while its internal sensor is chosen.
        if (ch == 3 && input.internalTemperatureOn) continue;
        table.mask |= 1 << ch;
        table.loggerCodes[ch] = groupCode(input.sensorCodes[ch]);
    }
    return table;
}

bool NoLoggerSensorSelected(int loggerVariant, const std::array<int, kLoggerChannels>& sensorCodes,
                            const std::array<bool, kLoggerChannels>& vanished) {
    if (loggerVariant == 5) {
        for (int ch = 0; ch < 4; ++ch) {
            if (sensorCodes[ch] != 0 && !vanished[ch]) return false;
        }
        return true;
    }
    return sensorCodes[0] == 0 && sensorCodes[1] == 0 && sensorCodes[2] == 0;
}
