// Restoring the whole block of shared globals to the values they have when the program is loaded.
#include "state/load_time_defaults.h"

#include "state/globals_acquisition.h"
#include "state/globals_alarms.h"
#include "state/globals_analysis.h"
#include "state/globals_buffer_cycle.h"
#include "state/globals_buttons.h"
#include "state/globals_calibration.h"
#include "state/globals_channel_calibration.h"
#include "state/globals_display.h"
#include "state/globals_document.h"
#include "state/globals_file_state.h"
#include "state/globals_logger_control.h"
#include "state/globals_logger_services.h"
#include "state/globals_logger_smoothing.h"
#include "state/globals_logger_stream.h"
#include "state/globals_open_special.h"
#include "state/globals_own_sensors.h"
#include "state/globals_painters.h"
#include "state/globals_quick_settings.h"
#include "state/globals_scope_switch.h"
#include "state/globals_sensor_files.h"
#include "state/globals_sensors.h"
#include "state/globals_serial_box.h"
#include "state/globals_sound_input.h"
#include "state/globals_texts.h"

void RestoreLoadTimeGlobals() {
    RestoreDisplayGlobals();
    RestoreAcquisitionGlobals();
    RestoreSensorGlobals();
    RestoreTextGlobals();
    RestoreDocumentGlobals();
    RestoreFileStateGlobals();
    RestoreSerialBoxGlobals();
    RestorePainterGlobals();
    RestoreSensorFileGlobals();
    RestoreChannelCalibrationGlobals();
    RestoreQuickSettingsGlobals();
    RestoreLoggerControlGlobals();
    RestoreLoggerServiceGlobals();
    RestoreLoggerStreamGlobals();
    RestoreBufferCycleGlobals();
    RestoreScopeSwitchGlobals();
    RestoreButtonGlobals();
    RestoreSoundInputGlobals();
    RestoreAlarmGlobals();
    RestoreLoggerSmoothingGlobals();
    RestoreOpenSpecialGlobals();
    RestoreCalibrationGlobals();
    RestoreOwnSensorGlobals();
    RestoreAnalysisGlobals();
}
