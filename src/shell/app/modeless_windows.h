// The modeless windows that exist as objects for the whole run; their windows come and go.
#pragma once

class CGaincontrol;
class CHarmonic;
class CJWAssist;
class Ctableview;
class wxWindow;

// Each is made on first use by the feature that owns it and lives until the program ends.
extern CGaincontrol* g_pGainControl;  // "Gain Control" panel
extern CHarmonic* g_pHarmonic;        // "Harmonics Generator" panel
extern CJWAssist* g_pAssistant;       // troubleshooting assistant
extern Ctableview* g_pTableView;      // "View Data" table, made at the view's set-up

// Lets the windows that reach the view go before it does: the gain control (its close calls the view)
// and the photogate panels of toolParent. The data viewer goes with CFormTest::DestroyDataViewer; the
// harmonics panel and the assistant hold no view.
void ReleaseViewWindows(wxWindow* toolParent);
