// Enter and Escape in the program's dialogs: Enter presses the default button, Escape cancels.
#pragma once

class wxDialog;
class wxWindow;

namespace platform {

// The button Enter presses in the dialog holding `focus`: its affirmative (OK) button, else its
// default button; null when the focus is in no dialog or in an edit that keeps Enter, or when the
// button is hidden or disabled. A focused other button does not take Enter: Space presses it.
wxWindow* EnterKeyTarget(wxWindow* focus);

// True when the toolkit would answer Escape in the dialog by pressing its OK button: the dialog has
// no usable Cancel (or escape) button but an OK one.
bool EscapeWouldPressOk(const wxDialog& dialog);

// Makes Enter press EnterKeyTarget in every dialog once no control has taken the key itself, and
// Escape end a modal dialog as cancelled where it would otherwise press OK. Repeating the call is
// harmless.
void InstallDialogKeys();

}  // namespace platform
