// Dialogs of other features that the view's option commands open; each is a named seam until its feature lands.
#pragma once

class wxWindow;

// The recording-input guide CInputSelectDlg with three empty texts (command 32795); the dialog's result.
int RunInputSelectGuide(wxWindow* parent);
// CInvertSensorsReadings on g_InvertChannel (command 33338); the dialog's result.
int RunInvertSensorsReadings(wxWindow* parent);
