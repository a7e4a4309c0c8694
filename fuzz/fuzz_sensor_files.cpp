// Fuzz target: the readers of class.txt, sensors.txt, kpx.ini, AutoID.txt and AUTOIDLOAD.txt.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sensors/auto_id_files.h"
#include "sensors/sensor_files.h"
#include "sensors/system_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the file; the rest is its text.
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 5) {
        case 0: ParseSensorGroups(text); break;
        case 1: {
            const SensorListText parsed = ParseSensorList(text);
            const SensorListText again = ParseSensorList(FormatSensorList(parsed.version, parsed.records));
            if (again.records.size() != parsed.records.size()) __builtin_trap();
            break;
        }
        case 2:
            g_MaxSensorCode = size % kSensorCodeCount;
            ApplySystemFileText(text);
            FormatSystemFile();
            break;
        case 3: ApplyAutoIdText(text, nullptr); break;
        default: {
            int sensorSet = 50;
            AutoIdLoadList list;
            ParseAutoIdLoadList(text, sensorSet, list);
            break;
        }
    }
    return 0;
}
