// The measured quantity of a channel: its axis caption, from the input type and the channel's sensor.
#pragma once

#include <string>

struct ProgramState;

// The measured quantity of a catalogue sensor code ("Temperature", "Voltage", ...): "" for code 0,
// "Amplitude" for every code without a quantity of its own.
std::string SensorQuantityWord(int sensorCode);

// The quantity of channel 1 to 6 from the input type and the channel's sensor, followed by one blank
// (for example "Sound Signal ").
std::string GetChannelQuantityName(const ProgramState& state, int channel);
