// Fuzz target: the gain-tuning file agt.ini, read and applied to the settings, then written and read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "acquisition/gain_tuning_file.h"
#include "state/document_data.h"
#include "state/acquisition_state.h"
#include "state/calibration_state.h"
#include "state/gain_tuning_state.h"
#include "state/sound_input_state.h"
#include "state/program_state.h"

namespace {

// What reading and writing the file read of the state, at its load-time values: the tuned levels, the
// e.m.f. centre switch, the two calibration switches and the serial-box probe, nothing more.
void ResetWhatTheFileReads(ProgramState& state) {
    static const ProgramState atLoad{};
    state.acquisition.acqSettings = atLoad.acquisition.acqSettings;
    state.soundInput = atLoad.soundInput;
    state.calibration = atLoad.calibration;
    state.gainTuning = atLoad.gainTuning;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ProgramState state{};
    ResetWhatTheFileReads(state);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const GainTuningFileRead read = ParseGainTuningFile(text);
    // Fields are read in order and stop at the first that cannot be: a damaged field follows the last read.
    if (read.damagedField && read.damagedField != read.fieldsRead + 1) __builtin_trap();
    if (read.fieldsRead < 0 || read.fieldsRead > 32) __builtin_trap();
    if (read.olderFile && (read.fieldsRead != 15 || read.damagedField)) __builtin_trap();
    DocumentData document;
    GainFileCarried carried;
    ApplyGainTuningFile(state, carried, read, document);
    // Accepted levels are percentages, the centre and slope stay in their bands.
    for (size_t element = 12; element <= 29; ++element) {
        if (!(state.acquisition.acqSettings[element] >= 0 && state.acquisition.acqSettings[element] <= 100))
            __builtin_trap();
    }
    if (!(document.m_DemodCentre > 4000 && document.m_DemodCentre < 8000)) __builtin_trap();
    if (!(document.m_DemodSlope > -3000 && document.m_DemodSlope < 3000)) __builtin_trap();
    // What the writer makes of the settings reads back whole.
    const GainTuningFields fields = GainTuningFieldsFromSettings(state, carried, document);
    const GainTuningFileRead again = ParseGainTuningFile(FormatGainTuningFile(fields));
    if (again.fieldsRead != 32 || again.damagedField || again.olderFile) __builtin_trap();
    return 0;
}
