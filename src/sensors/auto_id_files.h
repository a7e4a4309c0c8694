// The automatic-identification files AutoID.txt and AUTOIDLOAD.txt.
#pragma once

#include <string_view>
#include <vector>

#include "sensors/sensor_set_files.h"
#include "state/sensor_file_state.h"

struct ProgramState;

// Applies the text of AutoID.txt to the table; false when its first word is not "VR". The lines whose
// rows were skipped (group outside 1 to 11, rows past the table's 200) go to *skippedLines.
bool ApplyAutoIdText(SensorFiles& files, std::string_view text, std::vector<int>* skippedLines);
// Reads AutoID.txt of a sensor set (the program folder's when the set is 0 or less) into the table,
// with a message when it is missing or malformed.
void LoadAutoIdTableFile(ProgramState& state, SensorFiles& files, int sensorSet);
// The catalogue row of an identified sensor from its auto-ID group and position; -1 when none.
int AutoIdRow(const SensorFiles& files, int group, int position);

// Parses AUTOIDLOAD.txt: 1 with the pairs, or 0 when the count line lacks its exact marker. A "VR"
// first line sets *sensorSet to the number it names.
int ParseAutoIdLoadList(std::string_view text, int& sensorSet, AutoIdLoadList& list);
// Reads AUTOIDLOAD.txt of the set the AutoID.txt read into `files` names (the program folder's when
// sensorSet is 0 or less); 1 with an empty list and a message when it is missing.
int LoadAutoIdLoadList(ProgramState& state, const SensorFiles& files, int& sensorSet, AutoIdLoadList& list);
