// The user's own sensors and the group names: editing class.txt and the own-sensor rows of sensors.txt.
#include "sensors/own_sensor_files.h"

#include <algorithm>
#include <cstdio>

#include "platform/atomic_file.h"
#include "platform/text_encoding.h"
#include "sensors/sensor_file_text.h"

namespace {

// Turns the texts of class.txt and sensors.txt into records that can be edited and back into text,
// and works out the positions of the user's own sensors. An edit can run from
// ReadSensorListForRewrite through FillOwnSensorTable, the changed table and ApplyOwnSensorTable
// to WriteSensorList. The position of an own row in group 1 or above is derived data:
// PlaceOwnSensors recomputes it from the built-in rows whenever a table is applied or a language
// list is merged. Failures come back as false or as a message to show.
constexpr int kHighestPosition = 299;

}  // namespace

std::string SensorTextProblem(std::string_view utf8, std::string_view what) {
    const std::string bytes = platform::Utf8ToWindows1252(utf8);
    // Converting there and back finds characters that Windows-1252 lacks, because they do not
    // return as the same UTF-8 bytes.
    if (platform::Windows1252ToUtf8(bytes) != utf8) {
        return "The " + std::string(what) + " holds a character that Vantiro cannot store in its sensor files.";
    }
    if (bytes.find_first_of("\t\r\n") != std::string::npos) {
        return "The " + std::string(what) + " may not hold a TAB or a line break.";
    }
    // The length is counted after the conversion, one byte per character, so an "é" that takes two
    // bytes in UTF-8 counts once.
    if (bytes.size() > kMaxSensorTextLength) {
        return "The " + std::string(what) + " may hold at most " + std::to_string(kMaxSensorTextLength) +
               " characters.";
    }
    return "";
}

GroupNameTable ReadGroupNameTable(std::string_view classText) {
    GroupNameTable table;
    const SensorGroupText parsed = ParseSensorGroups(classText);
    for (const SensorGroup& group : parsed.groups) {
        table.names[static_cast<size_t>(group.number)] = group.name;
        // This ends as the number of the last group parsed, not the highest one, and
        // FormatGroupNames writes no line beyond it.
        table.lastLine = group.number;
    }
    table.skippedLines = parsed.skippedLines;
    return table;
}

std::string FormatGroupNames(const GroupNameTable& table) {
    std::string text = "0\tPlease select one";
    // Keeps the loop inside the table's lines; a lastLine of 0 or less leaves the heading line
    // alone.
    const int last = std::clamp(table.lastLine, 0, kGroupNameLines - 1);
    for (int line = 1; line <= last; ++line) {
        text += "\n" + std::to_string(line) + "\t" + table.names[static_cast<size_t>(line)];
    }
    return text;
}

std::string GroupItemText(int line, const std::string& name) {
    if (line <= 0) return name;
    return "Group " + std::to_string(line) + " (" + name + ")";
}

std::vector<int> FillOwnSensorTable(const SensorListText& list, OwnSensorTable& table) {
    std::vector<int> rows;
    for (const SensorRecord& r : list.records) {
        if (!IsOwnSensor(r.code)) continue;
        table[static_cast<size_t>(r.code)] = {r.group, r.position, r.code,    r.name,
                                              r.unit,  r.decimals, r.minimum, r.maximum};
        // A code that occurs in two rows is listed twice, while the table keeps the values of the
        // later row.
        rows.push_back(r.code);
    }
    return rows;
}

// Works in two passes, so built-in rows count even when they stand after the own rows. If the
// built-in sensors of group 3 end at position 12, its first two own rows get 13 and 14. On false,
// the rows handled before the full group already have their new positions.
bool PlaceOwnSensors(std::vector<SensorRecord>& records) {
    std::array<int, kSensorGroupCount> highest{};
    for (const SensorRecord& r : records) {
        if (r.code > kLastOwnSensor && r.group >= 0 && r.group < kSensorGroupCount) {
            highest[static_cast<size_t>(r.group)] = std::max(highest[static_cast<size_t>(r.group)], r.position);
        }
    }
    for (SensorRecord& r : records) {
        if (!IsOwnSensor(r.code) || r.group < 0 || r.group >= kSensorGroupCount) continue;
        int& top = highest[static_cast<size_t>(r.group)];
        // Group 0 does not count up, so its own rows all share one position, 0 when the group has
        // no built-in row.
        if (r.group != 0) {
            if (top >= kHighestPosition) return false;
            ++top;
        }
        r.position = top;
    }
    return true;
}

bool ApplyOwnSensorTable(std::vector<SensorRecord>& records, const OwnSensorTable& table) {
    for (SensorRecord& r : records) {
        if (!IsOwnSensor(r.code)) continue;
        const OwnSensor& own = table[static_cast<size_t>(r.code)];
        r.group = own.group;
        r.unit = own.unit;
        r.decimals = own.decimals;
        r.minimum = own.minimum;
        r.maximum = own.maximum;
        r.name = own.name;
    }
    // The table's positions are not copied, because a changed group makes the old position
    // meaningless; placing must therefore come after the groups are set.
    return PlaceOwnSensors(records);
}

std::string FormatSensorListText(const SensorListText& list) {
    std::string text = FormatSensorList(list.version, list.records);
    if (list.hasVersion) return text;
    // The writer always starts with the version line; a file that had none keeps having none.
    const size_t rowsStart = text.find("\n\n");
    // The blank line after the version line marks where the rows begin; both newlines are skipped.
    return rowsStart == std::string::npos ? std::string() : text.substr(rowsStart + 2);
}

OwnSensor UndefinedOwnSensor(int code) { return {0, 0, code, "Undefined Sensor", "Unit", 2, 0.0, 5.0}; }

bool ReadSensorListForRewrite(const std::string& path, SensorListText& list, std::string& message) {
    std::string text;
    if (!platform::ReadWholeFile(path, text)) {
        message = "Vantiro failed to open the file, please ensure that the file is in the Vantiro Directory!";
        return false;
    }
    list = ParseSensorList(text);
    // The list is already filled at this point, but after false it lacks the skipped rows and must
    // not be written back.
    if (!list.skippedLines.empty()) {
        message =
            "Vantiro did not change sensors.txt: these lines hold a number out of range or no readable "
            "numbers, and rewriting the file would lose them:\n" +
            sensor_text::LineList(list.skippedLines);
        return false;
    }
    return true;
}

bool WriteSensorList(const std::string& path, const SensorListText& list, std::string& message) {
    std::string error;
    if (platform::WriteFileAtomically(path, FormatSensorListText(list), &error)) return true;
    message = "Vantiro could not write " + path + ":\n" + error;
    return false;
}

bool WriteGroupNames(const std::string& path, const GroupNameTable& table, std::string& message) {
    std::string error;
    if (platform::WriteFileAtomically(path, FormatGroupNames(table), &error)) return true;
    message = "Vantiro could not write " + path + ":\n" + error;
    return false;
}

SensorListText CarryOwnSensorsOver(const SensorListText& language, const SensorListText& current) {
    SensorListText merged = language;
    // Marks the codes already taken from the current list, so that the second loop appends just
    // the own rows the language list lacks, and each of those once.
    std::vector<bool> carried(kLastOwnSensor + 1, false);
    for (SensorRecord& row : merged.records) {
        if (!IsOwnSensor(row.code)) continue;
        const auto own = std::find_if(current.records.begin(), current.records.end(),
                                      [&](const SensorRecord& r) { return r.code == row.code; });
        if (own == current.records.end()) continue;
        row = *own;
        carried[static_cast<size_t>(row.code)] = true;
    }
    for (const SensorRecord& r : current.records) {
        if (!IsOwnSensor(r.code) || carried[static_cast<size_t>(r.code)]) continue;
        merged.records.push_back(r);
        carried[static_cast<size_t>(r.code)] = true;
    }
    // The language list may have a different number of built-in sensors per group, so the
    // positions brought along from the current list could collide.
    PlaceOwnSensors(merged.records);
    return merged;
}
