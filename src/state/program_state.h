// The program's state: one object of concern groups, whose default values are the load-time values.
#pragma once

#include "state/globals_acquisition.h"
#include "state/globals_alarms.h"
#include "state/globals_buffer_cycle.h"
#include "state/globals_calibration.h"
#include "state/globals_channel_calibration.h"
#include "state/globals_display.h"
#include "state/globals_document.h"
#include "state/globals_file_state.h"
#include "state/globals_gain_tuning.h"
#include "state/globals_logger_control.h"
#include "state/globals_logger_services.h"
#include "state/globals_logger_smoothing.h"
#include "state/globals_mouse.h"
#include "state/globals_painters.h"
#include "state/globals_quick_settings.h"
#include "state/globals_sensor_files.h"
#include "state/globals_sensors.h"
#include "state/globals_serial_box.h"
#include "state/globals_sound_input.h"
#include "state/globals_texts.h"
#include "state/globals_tools.h"

// Everything the floors share, one member per concern. A fresh ProgramState{} holds the values the
// program starts with, so a restore is an assignment and a test builds the state it needs in one
// expression, naming only the members it sets (each member's own `{}` keeps gcc from warning of the
// others). What the logger's reader thread shares is the link's LoggerHandover, not part of it.
struct ProgramState {
    DisplayState display{};
    AcquisitionState acquisition{};
    AlarmState alarms{};
    BufferCycleState bufferCycle{};
    CalibrationState calibration{};
    ChannelCalibrationState channelCalibration{};
    DocumentState document{};
    FileState files{};
    GainTuningState gainTuning{};
    LoggerControlState loggerControl{};
    LoggerServiceState loggerServices{};
    GraphInteractionState interaction{};
    PainterState painters{};
    QuickSettingsState quickSettings{};
    SensorFileState sensorFiles{};
    SensorCatalogue sensors{};
    SerialBoxState serialBox{};
    SoundInputState soundInput{};
    TextState texts{};
    ToolState tools{};
    bool operator==(const ProgramState&) const = default;
};

namespace state_detail {
// The one instance. Code reaches it through Program().
extern ProgramState theProgramState;
}  // namespace state_detail

// The program's state.
inline ProgramState& Program() { return state_detail::theProgramState; }
