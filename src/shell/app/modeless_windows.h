// The modeless windows that exist as objects for the whole run; their windows come and go.
#pragma once

class CGaincontrol;
class CHarmonic;
class CJWAssist;
class Ctableview;
class wxWindow;

// Each is made on first use by the view's feature that owns it and lives until the program ends.
// Replaces g_pGainControl, g_pHarmonic, g_pAssistant, g_pTableView and g_AssistantTopic.
struct ModelessWindows {
    CGaincontrol* gainControl = nullptr;  // "Gain Control" panel
    CHarmonic* harmonic = nullptr;        // "Harmonics Generator" panel
    CJWAssist* assistant = nullptr;       // troubleshooting assistant
    Ctableview* tableView = nullptr;      // "View Data" table, made at the view's set-up
    int assistantTopic = 0;               // the assistant's problem, 1 to 9
};

// Lets the windows that reach the view go before it does: the gain control (its close calls the view),
// the harmonics panel and the assistant (their closes clear these pointers) and the photogate panels of
// toolParent. The data viewer goes with CFormTest::DestroyDataViewer.
void ReleaseViewWindows(ModelessWindows& windows, wxWindow* toolParent);
