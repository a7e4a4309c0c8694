// The lists the sensor dialogs offer: groups by class.txt line, sensors of a group by position.
#include "sensors/sensor_choice_lists.h"

#include <algorithm>

#include "sensors/sensor_file_text.h"

// Builds combo lists in which the index of an item is itself the data: the class.txt line for
// groups, the position for sensors. Gaps are therefore kept as lines and not closed up.
// HasOverfullPosition works on the raw text, line by line.
std::vector<std::string> GroupComboItems(const GroupNameTable& table) {
    std::vector<std::string> items;
    for (int line = 0; line <= table.lastLine && line < kGroupNameLines; ++line) {
        items.push_back(GroupItemText(line, table.names[static_cast<size_t>(line)]));
    }
    return items;
}

SensorComboList SensorComboItems(const SensorListText& list, int group) {
    SensorComboList combo;
    combo.items.push_back("None Selected");
    combo.codes.push_back(0);
    for (const SensorRecord& r : list.records) {
        if (r.group != group || r.position < 1) continue;
        const auto line = static_cast<size_t>(r.position);
        // Rows may come in any order, so the list grows to the position needed; position 5 after
        // "None Selected" makes six lines, with 1 to 4 empty and code 0. A later row at the same
        // position replaces the earlier one.
        if (combo.items.size() <= line) {
            combo.items.resize(line + 1);
            combo.codes.resize(line + 1, 0);
        }
        combo.items[line] = r.name;
        combo.codes[line] = r.code;
    }
    return combo;
}

bool HasOverfullPosition(std::string_view sensorsText) {
    for (const std::string& line : sensor_text::SplitLines(sensorsText)) {
        const size_t first = line.find('\t');
        if (first == std::string::npos) continue;
        // The position is the second TAB-separated field; without a second TAB it runs to the end
        // of the line.
        const size_t second = line.find('\t', first + 1);
        int position = 0;
        if (sensor_text::ParseInt(
                line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1),
                position) &&
            position >= 300) {
            return true;
        }
    }
    return false;
}
