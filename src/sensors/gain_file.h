// The gain-tuning file agt.ini: the levels the automatic gain tuning found.
#pragma once

#include <array>
#include <string>

struct ProgramState;

// The 32 fields of agt.ini, by field number 1 to 32 (index 0 unused). Fields 9, 10 and 24 to 26 are
// reals, field 15 is the marker 1505, the others integers.
struct GainTuningFields {
    std::array<double, 33> field{};
};

// What reading agt.ini found. Fields 1 to fieldsRead were read; the first field that could not be read
// (or was missing) is damagedField, 0 when none was. A file whose field 15 is not the marker 1505 is an
// older file: it ends there.
struct GainTuningFileRead {
    GainTuningFields fields;
    int fieldsRead = 0;
    int damagedField = 0;
    bool olderFile = false;
};
// Reads the fields of agt.ini's text: numbers separated by blanks, TABs or line ends; integer fields take
// whole numbers only, real fields finite numbers.
GainTuningFileRead ParseGainTuningFile(const std::string& text);

// Limits the levels to 100 and stores the minima back, as the tuning expects them afterwards.
void ApplyGainTuningLimits(GainTuningFields& fields);
// The one line agt.ini holds: every field followed by a TAB, no line end.
std::string FormatGainTuningFile(const GainTuningFields& fields);
// Applies the limits, then writes agt.ini of the program folder; a file that cannot be written gets
// the ERROR CODE 008 box. False when it was not written.
bool SaveAutoGainFile(ProgramState& state, GainTuningFields& fields);
