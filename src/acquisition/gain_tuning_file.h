// The gain-tuning file agt.ini against the program's settings: what its reader takes and its writer gives.
#pragma once

#include <array>

#include "sensors/gain_file.h"

struct DocumentData;
struct ProgramState;

// agt.ini's values that no setting holds: read, kept and written back unchanged by the view that owns them.
// GainFileCarried: replaces g_ChannelDriftConstants, g_ChannelTuningValues.
struct GainFileCarried {
    std::array<double, 3> driftConstants{0.063644, 0.047197, 0.053542};  // channels 1 to 3
    std::array<int, 3> tuningValues{};                                   // channels 1 to 3
};

// agt.ini's fields from the settings: the tuned levels, the document's E.M.F. centre and slope, the
// sound rate and the switches.
GainTuningFields GainTuningFieldsFromSettings(const ProgramState& state, const GainFileCarried& carried,
                                              const DocumentData& document);
// Takes the fields that were read and lie in their accepted ranges into the settings; an older file
// (no marker) gives elements 21 to 26 the value of element 27. Returns the first level field that was
// out of range and not taken, 0 when none was.
int ApplyGainTuningFile(ProgramState& state, GainFileCarried& carried, const GainTuningFileRead& read,
                        DocumentData& document);
// The limited levels and stored minima of the writer, back into the settings.
void StoreLimitedGainLevels(ProgramState& state, const GainTuningFields& fields);

// Reads agt.ini of the install folder into the settings. 0 when the file is missing (nothing changes),
// else 1. A damaged file keeps what came before the first unreadable field; a file that is damaged or
// holds a level out of range is copied to "agt.ini.damaged" beside it, and one box names the field
// and the copy.
int LoadGainTuningSettings(ProgramState& state, GainFileCarried& carried, DocumentData& document);
// Limits the levels in the settings and writes agt.ini (a failure gets the ERROR CODE 008 box); false
// when it was not written.
bool SaveAutoGainParameters(ProgramState& state, const GainFileCarried& carried, DocumentData& document);
