// Small helpers the science tools' dialogs share: labelled number edits and their exchange.
#pragma once

#include <string>
#include <wx/sizer.h>
#include <wx/textctrl.h>

class wxWindow;

// A row "label [edit] unit" added to the sizer, around an edit made by the caller.
void AddEditRow(wxWindow* parent, wxSizer* sizer, wxWindow* edit, const wxString& label, const wxString& unit = {});
// A row "label [edit] unit" added to the sizer; the edit carries the id.
wxTextCtrl* AddNumberRow(wxWindow* parent, wxSizer* sizer, int id, const wxString& label, const wxString& unit = {},
                         bool readOnly = false);
// A number as an edit shows it (up to 15 significant digits, no trailing zeros).
std::string FormatToolNumber(double value);
void ShowNumber(wxTextCtrl* edit, double value);
// The edit's number; false (value unchanged) when the text is not a number. An empty edit reads 0.
bool ReadNumber(wxTextCtrl* edit, double& value);
// Reads the edit or shows "Please enter a number." and focuses it.
bool ReadNumberOrComplain(wxTextCtrl* edit, double& value);
