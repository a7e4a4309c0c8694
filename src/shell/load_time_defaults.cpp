// Restoring the whole block of shared globals to the values they have when the program is loaded.
#include "shell/load_time_defaults.h"

#include "acquisition/globals_buffer_cycle.h"
#include "acquisition/globals_logger_control.h"
#include "acquisition/globals_logger_services.h"
#include "acquisition/globals_logger_stream.h"
#include "acquisition/globals_sound_input.h"
#include "acquisition/serial_box_probe.h"
#include "display/globals_painters.h"
#include "sensors/globals_sensor_files.h"
#include "shell/globals_acquisition.h"
#include "shell/globals_buttons.h"
#include "shell/globals_display.h"
#include "shell/globals_document.h"
#include "shell/globals_file_state.h"
#include "shell/globals_quick_settings.h"
#include "shell/globals_scope_switch.h"
#include "shell/globals_sensors.h"
#include "shell/globals_texts.h"

// Puts the shared globals back to their load-time values by calling one restore function after
// another, each kept with its own group of globals. It holds no values itself: the scope switch
// group, for example, sets its flag to 0 in its own source and also runs that same function once
// at start-up. A new group joins this reset only when its restore function is called here.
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
    RestoreQuickSettingsGlobals();
    RestoreLoggerControlGlobals();
    RestoreLoggerServiceGlobals();
    RestoreLoggerStreamGlobals();
    RestoreBufferCycleGlobals();
    RestoreScopeSwitchGlobals();
    RestoreButtonGlobals();
    RestoreSoundInputGlobals();
}
