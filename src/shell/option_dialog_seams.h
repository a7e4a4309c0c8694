// A dialog of another feature that the view's option commands open: a named seam until its feature lands.
#pragma once

class wxWindow;

// CInvertSensorsReadings on g_InvertChannel (command 33338); the dialog's result.
int RunInvertSensorsReadings(wxWindow* parent);
