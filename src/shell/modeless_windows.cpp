// The modeless windows that exist as objects for the whole run; their windows come and go.
#include "shell/modeless_windows.h"

CGaincontrol* g_pGainControl = nullptr;
CHarmonic* g_pHarmonic = nullptr;
CTempEmp* g_pTempEmp = nullptr;
CJWAssist* g_pAssistant = nullptr;
CDCdlg* g_pNoteWindow = nullptr;
CDisplay* g_pGainTuningNote = nullptr;
CEmfconnect* g_pEmfConnect = nullptr;
Cmixerwarning* g_pMixerWarning = nullptr;
Ctabledata* g_pTableData = nullptr;
Ctableview* g_pTableView = nullptr;
