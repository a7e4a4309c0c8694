// The program's state: one object of concern groups, whose default values are the load-time values.
#pragma once

#include "state/acquisition_state.h"
#include "state/alarm_state.h"
#include "state/buffer_cycle_state.h"
#include "state/calibration_state.h"
#include "state/channel_calibration_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/gain_tuning_state.h"
#include "state/logger_control_state.h"
#include "state/logger_service_state.h"
#include "state/logger_smoothing.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/quick_settings_state.h"
#include "state/sensor_file_state.h"
#include "state/sensor_catalogue.h"
#include "state/serial_box_state.h"
#include "state/sound_input_state.h"
#include "state/text_state.h"
#include "state/tool_state.h"

// Everything the floors share, one member per concern. A fresh ProgramState{} holds the values the
// program starts with, so a restore is an assignment and a test builds the state it needs in one
// expression, naming only the members it sets (each member's own `{}` keeps gcc from warning of the
// others). The one instance lives in the shell (shell/app/program.h), which hands each floor what it
// works on. What the logger's reader thread shares is the link's LoggerHandover, not part of it.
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
