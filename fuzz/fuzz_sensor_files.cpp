// Fuzz target: the readers of class.txt, sensors.txt, kpx.ini, AutoID.txt and AUTOIDLOAD.txt, and the
// rewrites of class.txt and sensors.txt that the sensor dialogs make from what they read.
#include <memory>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sensors/auto_id_files.h"
#include "sensors/own_sensor_files.h"
#include "sensors/sensor_choice_lists.h"
#include "sensors/sensor_files.h"
#include "sensors/system_file.h"
#include "state/program_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the file; the rest is its text.
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 8) {
        case 0: ParseSensorGroups(text); break;
        case 1: {
            const SensorListText parsed = ParseSensorList(text);
            const SensorListText again = ParseSensorList(FormatSensorList(parsed.version, parsed.records));
            if (again.records.size() != parsed.records.size()) __builtin_trap();
            break;
        }
        case 2: {
            SensorFiles files;
            files.maxSensorCode = static_cast<int>(size % kSensorCodeCount);
            // The tables the text goes into, kept from input to input as the program keeps them.
            static const auto state = std::make_unique<ProgramState>();
            ApplySystemFileText(*state, files, text);
            FormatSystemFile(*state, files);
            break;
        }
        case 3: {
            SensorFiles files;
            ApplyAutoIdText(files, text, nullptr);
            break;
        }
        case 5: {
            // The group names written back read as the same names.
            const GroupNameTable table = ReadGroupNameTable(text);
            const GroupNameTable again = ReadGroupNameTable(FormatGroupNames(table));
            if (again.lastLine != table.lastLine || !again.skippedLines.empty()) __builtin_trap();
            GroupComboItems(table);
            break;
        }
        case 6: {
            // The own-sensor rewrite keeps every row it was given.
            SensorListText list = ParseSensorList(text);
            OwnSensorTable table{};
            FillOwnSensorTable(list, table);
            const size_t rows = list.records.size();
            if (ApplyOwnSensorTable(list.records, table) &&
                ParseSensorList(FormatSensorListText(list)).records.size() != rows) {
                __builtin_trap();
            }
            for (int group = 0; group < kSensorGroupCount; ++group) SensorComboItems(list, group);
            HasOverfullPosition(text);
            break;
        }
        case 7: {
            // A language edition and the current list, split at the first NUL.
            const size_t split = text.find('\0');
            const std::string_view language = text.substr(0, split);
            const std::string_view current =
                split == std::string_view::npos ? std::string_view() : text.substr(split + 1);
            CarryOwnSensorsOver(ParseSensorList(language), ParseSensorList(current));
            break;
        }
        default: {
            int sensorSet = 50;
            AutoIdLoadList list;
            ParseAutoIdLoadList(text, sensorSet, list);
            break;
        }
    }
    return 0;
}
