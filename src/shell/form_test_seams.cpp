// View operations whose own features come later: each keeps the state the view's set-up and
// shut-down rely on, and nothing more.
#include <wx/window.h>

#include "platform/message_box.h"
#include "sensors/install_folder.h"
#include "shell/form_test.h"
#include "state/globals_acquisition.h"
#include "state/globals_display.h"

// --- Application shell: opening, saving, printing, the reset ---
void CFormTest::PrintToDefaultPrinter() {}

// --- Acquisition: timers, the logger link, the soundcard ---
void CFormTest::LoadGainTuningSettings() {}
void CFormTest::SaveAutoGainParameters() {}

// --- What the scope and generator switches start ---
void CFormTest::StartCameraTimer() { SetTimer(2, 100); }
int CFormTest::FindPhotogateEdges(int) { return 0; }
void CFormTest::OnVelocityAccelerationExperiments() {}

// --- Steps of the timers and the link whose features come with their own subsystems ---
void CFormTest::OnSetTrigger() {}
void CFormTest::RunDropCounterSetup(int) {}
