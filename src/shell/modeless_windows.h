// The modeless windows that exist as objects for the whole run; their windows come and go.
#pragma once

class CGaincontrol;
class CHarmonic;
class CTempEmp;
class CJWAssist;
class CDCdlg;
class CDisplay;
class CEmfconnect;
class Cmixerwarning;
class Ctabledata;
class Ctableview;

// Each is made on first use by the feature that owns it and lives until the program ends.
extern CGaincontrol* g_pGainControl;     // "Gain Control" panel
extern CHarmonic* g_pHarmonic;           // "Harmonics Generator" panel
extern CTempEmp* g_pTempEmp;             // "Empirical Temperature Calculator"
extern CJWAssist* g_pAssistant;          // troubleshooting assistant
extern CDCdlg* g_pNoteWindow;            // note window
extern CDisplay* g_pGainTuningNote;      // note window on gain tuning
extern CEmfconnect* g_pEmfConnect;       // picture on connecting the e.m.f. sensor
extern Cmixerwarning* g_pMixerWarning;   // mixer checklist
extern Ctabledata* g_pTableData;         // "Input My Own Data" table
extern Ctableview* g_pTableView;         // "View Data" table, made at the view's set-up
