// The user's own sensors and the group names as the own-sensor dialogs edit them.
#pragma once

#include <array>
#include <string>
#include <vector>

inline constexpr int kOwnSensorTableSize = 71;  // room for codes 0 to 70; 1 to 20 are the own sensors
inline constexpr int kGroupNameLines = 16;      // class.txt lines 0 to 15

// One own sensor as the own-sensor dialogs edit it.
struct OwnSensor {
    int group = 0;
    int position = 0;
    int code = 0;
    std::string name;
    std::string unit;
    int decimals = 0;
    double minimum = 0;
    double maximum = 0;
    bool operator==(const OwnSensor&) const = default;
};
using OwnSensorTable = std::array<OwnSensor, kOwnSensorTableSize>;

// The group names by class.txt line 0 to 15 and the last line read; lines the reader skipped are listed.
struct GroupNameTable {
    std::array<std::string, kGroupNameLines> names;
    int lastLine = 0;
    std::vector<int> skippedLines;
    bool operator==(const GroupNameTable&) const = default;
};
