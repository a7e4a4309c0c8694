// The gain-tuning file agt.ini: the levels the automatic gain tuning found.
#include "sensors/gain_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "sensors/install_folder.h"
#include "sensors/sensor_file_paths.h"

namespace {
// Reads, limits and writes agt.ini, a row of 32 numbers kept under their 1-based positions. This
// test decides for both the parser and the formatter which fields are real, so the two stay in
// step. SaveAutoGainFile limits the caller's fields in place, formats them and writes the file
// atomically.
bool IsRealField(int number) { return number == 9 || number == 10 || (number >= 24 && number <= 26); }

int AsInt(double value) {
    // Only NaN differs from itself; clamp wouldn't remove it, and casting it to int is undefined.
    if (!(value == value)) return 0;
    return static_cast<int>(std::clamp(value, -2147483648.0, 2147483647.0));
}
}  // namespace

GainTuningFileRead ParseGainTuningFile(const std::string& text) {
    GainTuningFileRead read;
    std::istringstream words(text);
    std::string word;
    for (int n = 1; n <= 32; ++n) {
        // Tested before field 16 is read, so an older file ends with fieldsRead at 15 and isn't
        // reported as damaged.
        if (n == 16 && read.fields.field[15] != 1505) {
            read.olderFile = true;
            break;
        }
        if (!(words >> word)) {
            read.damagedField = n;
            break;
        }
        char* end = nullptr;
        errno = 0;
        double value = 0;
        if (IsRealField(n)) {
            value = std::strtod(word.c_str(), &end);
            // strtod accepts "inf" and "nan"; clearing `end` makes the shared check below refuse
            // them.
            if (!std::isfinite(value)) end = nullptr;
        } else {
            const long whole = std::strtol(word.c_str(), &end, 10);
            // Where long has 64 bits, strtol accepts numbers too large for an int, so the range
            // error is raised by hand.
            if (whole < -2147483648L || whole > 2147483647L) errno = ERANGE;
            value = static_cast<double>(whole);
        }
        // The whole word must be used up: "12x" stops at the x and marks the field as damaged.
        if (!end || *end != '\0' || end == word.c_str() || errno == ERANGE) {
            read.damagedField = n;
            break;
        }
        read.fields.field[static_cast<size_t>(n)] = value;
        read.fieldsRead = n;
    }
    return read;
}

void ApplyGainTuningLimits(GainTuningFields& fields) {
    auto& f = fields.field;
    for (int n : {1, 2, 3, 5, 7, 8, 12, 16, 17, 18, 20}) f[n] = std::min(f[n], 100.0);
    // The order matters, as later minimums build on earlier ones: with fields 1, 2, 3 and 5 at 80,
    // 120, 90 and 70, field 2 drops to 100, field 4 becomes 80 and field 6 becomes 70.
    f[4] = std::min({f[1], f[2], f[3]});
    f[6] = std::min(f[4], f[5]);
    f[19] = std::min({f[16], f[17], f[18]});
    f[13] = std::min(f[19], f[20]);
    f[21] = f[13];
}

std::string FormatGainTuningFile(const GainTuningFields& fields) {
    std::string text;
    // Room for the largest double, which "%f" prints with 309 digits before the point.
    char buffer[400];
    for (int n = 1; n <= 32; ++n) {
        if (n == 15) {
            // Written whatever the field holds, because ParseGainTuningFile stops after field 15
            // without this number.
            text += "1505\t";
        } else if (IsRealField(n)) {
            std::snprintf(buffer, sizeof buffer, "%f\t", fields.field[n]);
            text += buffer;
        } else {
            std::snprintf(buffer, sizeof buffer, "%d\t", AsInt(fields.field[n]));
            text += buffer;
        }
    }
    return text;
}

bool SaveAutoGainFile(ProgramState& state, GainTuningFields& fields) {
    ChangeToInstallFolder(state);
    // The caller's fields stay limited even when the write fails.
    ApplyGainTuningLimits(fields);
    if (platform::WriteFileAtomically(SensorSetFilePath(state, 0, "agt.ini"), FormatGainTuningFile(fields)))
        return true;
    platform::MessageBox("Vantiro could not save the Automatic Gain parameters.\nPlease contact the developers.",
                         "Vantiro Warning - ERROR CODE 008", platform::MB_OK | platform::MB_ICONWARNING);
    return false;
}
