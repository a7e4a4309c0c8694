// View operations whose own features come later: each keeps the state the view's set-up and
// shut-down rely on, and nothing more.
#include <wx/window.h>

#include <cmath>

#include "display/number_format.h"
#include "platform/message_box.h"
#include "sensors/install_folder.h"
#include "shell/form_test.h"
#include "state/globals_acquisition.h"
#include "state/globals_display.h"
#include "state/globals_painters.h"
#include "state/globals_texts.h"
#include "state/scale_state.h"


// --- Acquisition: timers, the logger link, the soundcard ---

// --- What the scope and generator switches start ---
void CFormTest::StartCameraTimer() { SetTimer(2, 100); }

// --- Steps of the timers and the link whose features come with their own subsystems ---


// --- Science tools ---
// The velocity step of the kinematics and energy graphs: the analysis' differentiation, which reads
// g_KinematicsGraphMode for its source and destination channels.
bool CFormTest::DifferentiateForKinematics() {
    OnDifferentiation();
    return true;
}
