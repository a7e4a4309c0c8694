// Changes to a sensor's calibration records: resets, deletion, conversion into an own sensor, the box's
// reference check and the choice of a range for an identified sensor.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "sensors/sensor_set_files.h"

struct ProgramState;
struct QuickSettingsState;
struct SensorCatalogue;

// RESET of a sensor: its user points of kinds 1 to 5 become the factory points and its live line the base line.
void ResetSensorToFactory(ProgramState& state, const SensorFiles& files, int code);
// The full reset of a temporary sensor's calibration (the sensor list is reset apart).
void ResetChannelCalibrationRecord(ProgramState& state, int code);
// The calibration record a deleted own sensor keeps: an undefined type-98 sensor with the whole input range.
void MarkOwnSensorDeleted(ProgramState& state, int code);

// A new sensor b made from sensor a as value x multiplier + offset.
struct SensorConversion {
    int source = 0;
    int target = 0;
    double multiplier = 1;
    double offset = 0;
    bool thermometer = false;  // the thermometer variant: kind only, the window never swapped
};
// Derives the target's conversion and calibration from the source's. The user points move with the
// line (x multiplier + offset), so the calibration the target is saved with is the one it shows.
void DeriveConvertedSensor(ProgramState& state, const SensorConversion& conversion);

// The first own sensor code (1 to 20) that sits in group 0 of the list rows, 0 when none does.
struct SensorRecord;
int FindFreeOwnSensorCode(const std::vector<SensorRecord>& records);

// The reference check of the box after its first set-up: true when channel 3's reading is outside
// 2.49 to 2.51 V (or no number). Runs once per program run; without a reading it only marks itself done.
bool CheckReferenceVoltage(QuickSettingsState& quickSettings, std::optional<double> channel3Reading);

// --- The range of an identified sensor ---

inline constexpr int kRangeCandidates = 8;

// What the range question for one logger channel comes to.
struct SensorRangeQuestion {
    bool ask = false;             // the dialog is to be shown
    int position = 0;             // the position to take when it is not (or when nothing is chosen)
    bool keep = false;            // the channel's current position lay among the ranges and stays
    int firstPosition = 0;        // the position of candidate 1
    std::vector<int> candidates;  // sensor codes of the ranges, at most eight
};
// From the identification table: a sensor with one range, an unknown row or a group or position outside
// the tables asks nothing and keeps the reported position.
SensorRangeQuestion PrepareSensorRange(const SensorCatalogue& sensors, const SensorFiles& files, int group,
                                       int reportedPosition, int currentPosition);
// The position the dialog's flags give: the first set flag's candidate, else the reported position.
int ChosenSensorRange(const SensorRangeQuestion& question, const std::array<int, kRangeCandidates>& flags);
// Whether a range chosen earlier still lies among the identified sensor's ranges (more than one).
bool SensorRangeKept(const SensorFiles& files, int group, int reportedPosition, int chosenPosition);
