// Reading the sensor group file class.txt and the sensor catalogue sensors.txt.
#include "sensors/sensor_files.h"

#include <cstdio>

#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "sensors/install_folder.h"
#include "sensors/sensor_file_paths.h"
#include "sensors/sensor_file_text.h"
#include "state/program_state.h"

using namespace sensor_text;

namespace {

// Reads the sensor group and catalogue files into the program's tables and can write the catalogue
// back with one sensor reset. The parsers and the formatter work on text alone and collect the
// numbers of rejected lines; the load functions find the path, read the file, copy the parsed rows
// into the state and then report those lines in one message. The group, position and code of a row
// become array indexes, so the range checks in the parsers are what keeps the later table writes
// in bounds.
constexpr size_t kMaxTextField = 60;
constexpr int kSlotsPerGroup = 300;
constexpr size_t kMaxResetRows = 300;

void ReportMissing(const std::string& caption) {
    platform::MessageBox("Vantiro failed to open the file, please ensure that the file is in the Vantiro Directory!",
                         caption, platform::MB_OK | platform::MB_ICONWARNING);
}

void ReportSkipped(const std::string& caption, const std::vector<int>& lines) {
    if (lines.empty()) return;
    platform::MessageBox("Vantiro skipped these lines of " + caption +
                             ", which hold a number out of range or no readable numbers:\n" + LineList(lines),
                         caption, platform::MB_OK | platform::MB_ICONWARNING);
}

std::vector<std::string> TabFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t end = line.find('\t', start);
        // Empty fields are kept, unlike in Words: "1\t\t5" gives "1", "" and "5", so a blank unit
        // does not shift the columns after it.
        fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return fields;
}

std::string Clipped(std::string text) {
    // The limit counts bytes, not characters.
    if (text.size() > kMaxTextField) text.resize(kMaxTextField);
    return text;
}

bool InTables(const SensorRecord& r) {
    return r.group >= 0 && r.group < kSensorGroupCount && r.position >= 0 && r.position < kSlotsPerGroup &&
           r.code >= 0 && r.code < kSensorCodeCount;
}

}  // namespace

SensorGroupText ParseSensorGroups(std::string_view text) {
    SensorGroupText result;
    const auto lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (Words(lines[i]).empty()) continue;
        const size_t tab = lines[i].find('\t');
        SensorGroup group;
        // Without a tab, substr takes the whole line, so a bare number is a group with an empty
        // name. The range test protects the index into sensorGroupName.
        if (!ParseInt(lines[i].substr(0, tab), group.number) || group.number < 0 || group.number >= kSensorGroupCount) {
            result.skippedLines.push_back(static_cast<int>(i + 1));
            continue;
        }
        group.name = tab == std::string::npos ? std::string() : Clipped(lines[i].substr(tab + 1));
        if (group.name == "***") group.name = "Group " + std::to_string(group.number);
        result.groups.push_back(std::move(group));
    }
    return result;
}

SensorListText ParseSensorList(std::string_view text) {
    SensorListText result;
    const auto lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const auto words = Words(line);
        if (words.empty()) continue;
        // The version is recognised on the first line only; a "VR" line further down has no
        // readable group number and is skipped as a bad row.
        if (i == 0 && words[0] == "VR") {
            result.hasVersion = true;
            // A missing or unreadable version number stays 0, as ParseInt leaves its target alone
            // on failure.
            for (size_t k = 0; k < 4 && k + 1 < words.size(); ++k) ParseInt(words[k + 1], result.version[k]);
            continue;
        }
        const auto fields = TabFields(line);
        SensorRecord record;
        bool readable = fields.size() >= 3 && ParseInt(fields[0], record.group) &&
                        ParseInt(fields[1], record.position) && ParseInt(fields[2], record.code);
        // The three index fields are compulsory: one that is missing, unreadable or out of range
        // drops the whole row.
        if (!readable || !InTables(record)) {
            result.skippedLines.push_back(static_cast<int>(i + 1));
            continue;
        }
        // A row cut short keeps what it has.
        if (fields.size() > 3) record.unit = Clipped(fields[3]);
        // The result is ignored on purpose of the format: an unreadable optional number keeps the
        // record's default of 0 and the row still counts.
        if (fields.size() > 4) ParseInt(fields[4], record.decimals);
        if (fields.size() > 5) ParseReal(fields[5], record.minimum);
        if (fields.size() > 6) ParseReal(fields[6], record.maximum);
        if (fields.size() > 7) record.name = Clipped(fields[7]);
        result.records.push_back(std::move(record));
    }
    return result;
}

std::string FormatSensorList(const SensorSetVersion& version, const std::vector<SensorRecord>& records) {
    char buffer[512];
    // The blank line after the version is harmless on reading, since ParseSensorList passes over
    // lines without words.
    std::snprintf(buffer, sizeof buffer, "%s %d %d %d %d\n\n", "VR", version[0], version[1], version[2], version[3]);
    std::string text = buffer;
    for (size_t i = 0; i < records.size(); ++i) {
        const SensorRecord& r = records[i];
        if (i > 0) text += '\n';
        // Parsed rows fit the buffer because unit and name are cut to 60 bytes each. Empty texts
        // become "Unit" and "***", so they come back as those words when read again.
        std::snprintf(buffer, sizeof buffer, "%d\t%d\t%d\t%s\t%d\t%.5f\t%.5f\t%s", r.group, r.position, r.code,
                      r.unit.empty() ? "Unit" : r.unit.c_str(), r.decimals < 0 ? 0 : r.decimals,
                      static_cast<float>(r.minimum), static_cast<float>(r.maximum),
                      r.name.empty() ? "***" : r.name.c_str());
        text += buffer;
    }
    return text;
}

bool LoadSensorGroups(ProgramState& state, SensorFiles& files) {
    ChangeToInstallFolder(state);
    FindSensorFilePaths(state);
    std::string text;
    if (!platform::ReadWholeFile(state.sensorFiles.classFilePath, text)) {
        ReportMissing("class.txt");
        return false;
    }
    const SensorGroupText parsed = ParseSensorGroups(text);
    for (const SensorGroup& group : parsed.groups) {
        state.sensors.sensorGroupName[group.number] = group.name;
        // This ends up as the number of the last accepted row, not a count or a maximum: rows 1,
        // 5, 3 leave 3.
        files.sensorGroupCount = group.number;
    }
    ReportSkipped("class.txt", parsed.skippedLines);
    return true;
}

bool LoadSensorList(ProgramState& state, SensorFiles& files, int sensorSet) {
    ChangeToInstallFolder(state);
    // Cleared before the file is read, so slots of the previous set do not survive, even when the
    // file turns out to be missing. The tables indexed by code are not cleared and keep old
    // entries for codes the new file does not name.
    state.sensors.sensorCodeBySlot.fill(0);
    if (sensorSet < 1) FindSensorFilePaths(state);
    const std::string path =
        sensorSet >= 1 ? SensorSetFilePath(state, sensorSet, "sensors.txt") : state.sensorFiles.sensorsFilePath;
    std::string text;
    if (!platform::ReadWholeFile(path, text)) {
        ReportMissing("sensors.txt");
        return false;
    }
    const SensorListText parsed = ParseSensorList(text);
    if (parsed.hasVersion) {
        files.sensorListVersions = parsed.version;
        state.sensors.sensorListVersion = parsed.version[0];
    }
    for (const SensorRecord& r : parsed.records) {
        // Each group owns 300 consecutive slots: group 2, position 5 is slot 605. When two rows
        // share a code, both slots point to it, but the unit, range and name of the later row win.
        state.sensors.sensorCodeBySlot[r.group * kSlotsPerGroup + r.position] = r.code;
        state.sensors.sensorUnit[r.code] = r.unit;
        state.sensors.sensorDecimals[r.code] = r.decimals;
        state.sensors.sensorMin[r.code] = r.minimum;
        state.sensors.sensorMax[r.code] = r.maximum;
        state.sensors.sensorName[r.code] = r.name;
        // The maximum only grows here; loading a set with lower codes does not bring it down.
        if (r.code > files.maxSensorCode) files.maxSensorCode = r.code;
    }
    // These two ranges hold whatever the file says.
    state.sensors.sensorMin[60] = -20.0;
    state.sensors.sensorMax[60] = 120.0;
    state.sensors.sensorMin[575] = 0.15;
    state.sensors.sensorMax[575] = 1.65;
    ReportSkipped("sensors.txt", parsed.skippedLines);
    return true;
}

bool ResetUserSensor(ProgramState& state, int sensorCode) {
    ChangeToInstallFolder(state);
    FindSensorFilePaths(state);
    std::string text;
    if (!platform::ReadWholeFile(state.sensorFiles.sensorsFilePath, text)) return false;
    SensorListText parsed = ParseSensorList(text);
    // Lines this reader cannot represent would be lost by the rewrite.
    if (parsed.records.size() > kMaxResetRows || !parsed.skippedLines.empty()) return false;
    for (SensorRecord& r : parsed.records) {
        // Every row with the code is replaced, not just the first. If none matches, the file is
        // still rewritten in the formatter's layout.
        if (r.code != sensorCode) continue;
        r = SensorRecord{0, 0, sensorCode, "Unit", 2, 0.0, 5.0, "Undefined Sensor"};
    }
    return platform::WriteFileAtomically(state.sensorFiles.sensorsFilePath,
                                         FormatSensorList(parsed.version, parsed.records));
}
