// The sensor-set system file kpx.ini: conversion and calibration data of every sensor code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sensors/sensor_set_files.h"

struct ProgramState;

// Reads kpx.ini of a sensor set (the program folder's when the set is 0 or less); silent when the
// file is missing, false then. Its path stays in `files`: SaveSystemFile writes back to it.
bool LoadSystemFile(ProgramState& state, SensorFiles& files, int sensorSet);
// Applies the text of a kpx.ini to the tables; returns the lines whose records were skipped.
std::vector<int> ApplySystemFileText(ProgramState& state, SensorFiles& files, std::string_view text);

// The text SaveSystemFile writes.
std::string FormatSystemFile(const ProgramState& state, const SensorFiles& files);
// Writes kpx.ini back to the file last read into `files` (the program folder's when none was); reports a file
// that cannot be written, so no calibration is lost without a word. False when it was not written.
bool SaveSystemFile(ProgramState& state, const SensorFiles& files);
