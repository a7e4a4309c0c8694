// The gain-tuning file agt.ini against the program's settings: what its reader takes and its writer gives.
#include "acquisition/gain_tuning_file.h"

#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "sensors/install_folder.h"
#include "sensors/sensor_file_paths.h"
#include "state/document_data.h"
#include "state/acquisition_state.h"
#include "state/calibration_state.h"
#include "state/gain_tuning_state.h"
#include "state/sound_input_state.h"
#include "state/program_state.h"

namespace {

// The g_AcqSettings element of a level field; 0 for the fields that hold no level.
int LevelElement(int field) {
    // Fields 1 to 8 go to elements 12 to 19, fields 16 to 21 to elements 21 to 26, and fields 22
    // and 23 to 28 and 29. No level maps to element 0, which is why 0 can mean "no level" and be
    // tested as false by the callers.
    if (field >= 1 && field <= 8) return field + 11;
    if (field == 12) return 20;
    if (field == 13) return 27;
    if (field >= 16 && field <= 21) return field + 5;
    if (field == 22 || field == 23) return field + 6;
    return 0;
}

}  // namespace

GainTuningFields GainTuningFieldsFromSettings(const ProgramState& state, const GainFileCarried& carried,
                                              const DocumentData& document) {
    GainTuningFields fields;
    auto& f = fields.field;
    // Fields are numbered from 1, so index n is used directly. Fields without a level are skipped
    // here and filled one by one below.
    for (int n = 1; n <= 32; ++n) {
        if (const int element = LevelElement(n))
            f[static_cast<size_t>(n)] = state.acquisition.acqSettings[static_cast<size_t>(element)];
    }
    f[9] = document.m_DemodCentre;
    f[10] = document.m_DemodSlope;
    f[11] = state.soundInput.emfAutoCentre;
    f[14] = document.m_SoundRate;
    // A fixed value rather than a setting; ApplyGainTuningFile passes over field 15 when it takes
    // the fields back.
    f[15] = 1505;
    // Two runs of three channel values lie one after the other: fields 24 to 26 hold the drift
    // constants, 27 to 29 the tuning values.
    for (size_t c = 0; c < 3; ++c) {
        f[24 + c] = carried.driftConstants[c];
        f[27 + c] = carried.tuningValues[c];
    }
    f[30] = state.calibration.systemFileSaveSwitch;
    f[31] = state.gainTuning.serialBoxProbe;
    f[32] = state.calibration.fixedDisplaySwitch;
    return fields;
}

int ApplyGainTuningFile(ProgramState& state, GainFileCarried& carried, const GainTuningFileRead& read,
                        DocumentData& document) {
    int firstRefused = 0;
    // Stopping at fieldsRead leaves the settings of later fields as they were, which is how a file
    // damaged in the middle keeps its readable first part.
    for (int n = 1; n <= read.fieldsRead; ++n) {
        const double v = read.fields.field[static_cast<size_t>(n)];
        if (const int element = LevelElement(n)) {
            // Both limits are accepted. A refused level leaves its old setting in place and does
            // not stop the loop, so later good levels are still taken; only the first refused
            // field number is remembered.
            if (v >= 0 && v <= 100) {
                state.acquisition.acqSettings[static_cast<size_t>(element)] = v;
            } else if (!firstRefused) {
                firstRefused = n;
            }
            continue;
        }
        switch (n) {
            case 9: {
                // The value is narrowed to float before the test, so the check and the stored
                // setting see the same rounded number. The limits are exclusive: exactly 4000 or
                // 8000 is ignored, and unlike a level it is not reported through the return value.
                const double centre = static_cast<float>(v);
                if (centre > 4000 && centre < 8000) document.m_DemodCentre = centre;
                break;
            }
            case 10: {
                const double slope = static_cast<float>(v);
                // The slope may have either sign but its size must lie strictly between 1000 and
                // 3000: 2000 and -2000 are taken, while 0, 1000 and -3500 leave the old slope.
                if ((slope > 1000 && slope < 3000) || (slope < -1000 && slope > -3000)) document.m_DemodSlope = slope;
                break;
            }
            case 11: state.soundInput.emfAutoCentre = static_cast<int>(v); break;
            case 24:
            case 25:
            case 26: carried.driftConstants[static_cast<size_t>(n - 24)] = v; break;
            case 27:
            case 28:
            case 29: carried.tuningValues[static_cast<size_t>(n - 27)] = static_cast<int>(v); break;
            // Any value other than zero becomes 1, so this switch, like field 32, holds just 0 or
            // 1 after a load.
            case 30: state.calibration.systemFileSaveSwitch = v != 0 ? 1 : 0; break;
            case 31: state.gainTuning.serialBoxProbe = static_cast<int>(v); break;
            case 32: state.calibration.fixedDisplaySwitch = v != 0 ? 1 : 0; break;
            default: break;  // 14, the sound rate, and 15, the marker, are not settings
        }
    }
    // This must follow the loop, because element 27 itself arrives there as field 13, and fields
    // 16 to 21 would otherwise overwrite the copies. With field 13 at 40, elements 21 to 26 all
    // end at 40; if field 13 was refused, they get the earlier value of element 27.
    if (read.olderFile) {
        for (size_t element = 21; element <= 26; ++element)
            state.acquisition.acqSettings[element] = state.acquisition.acqSettings[27];
    }
    return firstRefused;
}

// Copies every level field back without a range check, so the caller must pass fields that are
// already limited. Fields that hold no level are left alone.
void StoreLimitedGainLevels(ProgramState& state, const GainTuningFields& fields) {
    for (int n = 1; n <= 32; ++n) {
        if (const int element = LevelElement(n))
            state.acquisition.acqSettings[static_cast<size_t>(element)] = fields.field[static_cast<size_t>(n)];
    }
}

int LoadGainTuningSettings(ProgramState& state, GainFileCarried& carried, DocumentData& document) {
    ChangeToInstallFolder(state);
    const std::filesystem::path file = SensorSetFilePath(state, 0, "agt.ini");
    std::string text;
    // Leaving here comes before any setting is written, so a file that cannot be read keeps all
    // current values.
    if (!platform::ReadWholeFile(file, text)) return 0;
    const GainTuningFileRead read = ParseGainTuningFile(text);
    const int refusedLevel = ApplyGainTuningFile(state, carried, read, document);
    if (!read.damagedField && !refusedLevel) return 1;

    // When a file has both an unreadable field and a refused level, the box names only the
    // unreadable field.
    std::string message =
        read.damagedField ? "The gain-tuning file agt.ini is damaged at field " + std::to_string(read.damagedField) +
                                ".\nThat field and the ones after it were not read; their settings are kept."
                          : "The gain-tuning file agt.ini holds a level out of range (0 to 100) at field " +
                                std::to_string(refusedLevel) + ".\nThat level was not taken; its setting is kept.";
    // Start-up rewrites the file at once: the levels it held must stay within reach.
    std::filesystem::path aside = std::filesystem::absolute(file);
    // Appending to the whole path keeps the .ini part, giving agt.ini.damaged; replace_extension
    // would have dropped it. The path was made absolute so that the box can show the full
    // location.
    aside += ".damaged";
    std::string error;
    // A failed copy only changes the wording of the box. The accepted values are already in the
    // settings, and the function still returns 1.
    if (platform::CopyFileAtomically(file, aside, &error)) {
        message += "\nThe file as it was is kept as " + aside.string() + ".";
    } else {
        message += "\nThe file as it was could not be kept aside (" + error + ").";
    }
    platform::MessageBox(message, "Vantiro Warning", platform::MB_OK | platform::MB_ICONWARNING);
    return 1;
}

bool SaveAutoGainParameters(ProgramState& state, const GainFileCarried& carried, DocumentData& document) {
    GainTuningFields fields = GainTuningFieldsFromSettings(state, carried, document);
    const bool written = SaveAutoGainFile(state, fields);
    // Runs after the save because the fields come back from it limited, and runs whether or not
    // the file was written, so the settings hold the limited levels even after a failed save.
    StoreLimitedGainLevels(state, fields);
    return written;
}
