/*
 * Turns the readings of the first three channels into text and colour for the panel, without
 * changing the program state.
 */
#include "display/panel_readouts.h"

#include <algorithm>
#include <cstdio>

#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/sensor_catalogue.h"
#include "state/program_state.h"

std::string FormatReadout(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%0.*f", std::clamp(decimals, 0, 15), value);
    return text;
}

std::array<PanelReadout, 3> PanelReadouts(const ProgramState& state) {
    std::array<PanelReadout, 3> readouts;
    for (size_t c = 0; c < 3; ++c) {
        // A sensor code outside the catalogue takes the first or last entry, so the lookup of the
        // decimals stays inside the table.
        const size_t code =
            static_cast<size_t>(std::clamp(state.acquisition.channelSensor[c], 0, kSensorCodeCount - 1));
        readouts[c].text = FormatReadout(state.bufferCycle.channelReading[c], state.sensors.sensorDecimals[code]);
        readouts[c].colour = state.display.scopeColors[kColorChannel1 + c];
    }
    return readouts;
}
