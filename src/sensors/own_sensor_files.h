// The user's own sensors and the group names: editing class.txt and the own-sensor rows of sensors.txt.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "sensors/sensor_files.h"
#include "state/own_sensors.h"

inline constexpr int kFirstOwnSensor = 1;
inline constexpr int kLastOwnSensor = 20;
inline constexpr size_t kMaxSensorTextLength = 60;

inline bool IsOwnSensor(int code) { return code >= kFirstOwnSensor && code <= kLastOwnSensor; }

// A name or unit typed by the user (UTF-8): the message that refuses it, or "" when it can be stored
// (at most 60 Windows-1252 characters, no TAB and no line break). `what` names the field ("name").
std::string SensorTextProblem(std::string_view utf8, std::string_view what);

// --- class.txt ---

GroupNameTable ReadGroupNameTable(std::string_view classText);
// The text of class.txt: line 0 "Please select one", then lines 1 to lastLine; no line end after the last.
std::string FormatGroupNames(const GroupNameTable& table);
// The combo text of a class.txt line: the name alone for line 0, else "Group n (name)".
std::string GroupItemText(int line, const std::string& name);

// --- The own-sensor rows of sensors.txt ---

// Fills the table from the rows of codes 1 to 20, in file order; returns those codes (the list rows).
std::vector<int> FillOwnSensorTable(const SensorListText& list, OwnSensorTable& table);
// Gives the own rows (codes 1 to 20) of group 1 or above the positions after the last built-in sensor of
// their group, in file order; rows of group 0 take the group's highest built-in position. False when a
// group has no free position left.
bool PlaceOwnSensors(std::vector<SensorRecord>& records);
// The list with every own row taken from the table (group, name, unit, decimals and range) and placed.
bool ApplyOwnSensorTable(std::vector<SensorRecord>& records, const OwnSensorTable& table);
// The text of sensors.txt: the "VR" line when the file read had one, then the rows.
std::string FormatSensorListText(const SensorListText& list);

// The own sensor that a deletion leaves: an undefined sensor of group 0.
OwnSensor UndefinedOwnSensor(int code);

// Reads a sensor list for rewriting it. False (with the message to show) when it cannot be read or has
// rows the reader could not take, which a rewrite would lose.
bool ReadSensorListForRewrite(const std::string& path, SensorListText& list, std::string& message);
// Writes a sensor list whole (a temporary file renamed over it); false with the message to show.
bool WriteSensorList(const std::string& path, const SensorListText& list, std::string& message);
// Writes class.txt whole; false with the message to show.
bool WriteGroupNames(const std::string& path, const GroupNameTable& table, std::string& message);

// The language edition's list with the user's own rows (codes 1 to 20) of the current list carried over.
SensorListText CarryOwnSensorsOver(const SensorListText& language, const SensorListText& current);
