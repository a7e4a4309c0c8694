// Runs a real dialog modally with a test's actions inside its loop, and clicks its buttons.
#pragma once

#include <functional>
#include <gtest/gtest.h>
#include <type_traits>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/event.h>

namespace testing_support {

// What RunModal returns for a dialog the actions leave open.
inline constexpr int kStillOpen = 9999;

// Shows the dialog modally and performs `actions` inside its loop; a dialog the actions leave open is
// ended with kStillOpen, so no test waits on it.
template <typename Dialog>
int RunModal(Dialog& dialog, std::function<void(std::type_identity_t<Dialog>&)> actions) {
    wxTheApp->CallAfter([&dialog, actions] {
        actions(dialog);
        if (dialog.IsModal()) dialog.EndModal(kStillOpen);
    });
    return dialog.ShowModal();
}

// Sends the button's click to the control with that id, as a mouse click would.
inline void Click(wxWindow& window, int id) {
    wxWindow* button = window.FindWindow(id);
    ASSERT_NE(button, nullptr) << "no control " << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

}  // namespace testing_support
