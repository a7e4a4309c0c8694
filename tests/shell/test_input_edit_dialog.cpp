// The one-line text dialog run for real: what it shows, what UPDATE and Cancel hand back.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>

#include "platform/wx_services.h"
#include "shell/dialogs/input_edit_dialog.h"
#include "support/modal_run.h"

namespace {

using testing_support::Click;
using testing_support::RunModal;

// The buttons are looked up by wxWidgets' standard ids, the same ids the other tests click to end
// the dialog.
TEST(InputEditDialog, HasTheEditAndTheTwoButtons) {
    Cinputedit dialog(nullptr);
    EXPECT_EQ(dialog.FindWindow(Cinputedit::IDC_INPUT_EDIT), dialog.Edit());
    auto* update = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK));
    auto* cancel = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_CANCEL));
    ASSERT_NE(update, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(update->GetLabel(), "UPDATE");
    EXPECT_EQ(cancel->GetLabel(), "Cancel");
}

TEST(InputEditDialog, UpdateHandsBackTheEditedText) {
    Cinputedit dialog(nullptr);
    dialog.m_strText = "Cooling";
    wxString shown;
    // Runs while the dialog is open. The text shown is read before it is replaced, and the click
    // at the end closes the dialog.
    const int result = RunModal(dialog, [&shown](Cinputedit& d) {
        shown = d.Edit()->GetValue();
        // ChangeValue sends no text event, so the new text can reach m_strText only through
        // UPDATE. The literal is split because C is a hex digit and would otherwise become part of
        // the \xB0 escape.
        d.Edit()->ChangeValue(
            platform::ToWx("Cooling curve at 20 \xB0"
                           "C"));
        Click(d, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(shown, "Cooling");
    // The text comes back in the program's Windows-1252 bytes.
    EXPECT_EQ(dialog.m_strText,
              "Cooling curve at 20 \xB0"
              "C");
}

TEST(InputEditDialog, CancelKeepsTheCallersText) {
    Cinputedit dialog(nullptr);
    dialog.m_strText = "Pendulum";
    const int result = RunModal(dialog, [](Cinputedit& d) {
        d.Edit()->ChangeValue("Something else");
        Click(d, wxID_CANCEL);
    });
    // The edit held other text when Cancel was clicked, so an unchanged m_strText shows it was not
    // copied back.
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(dialog.m_strText, "Pendulum");
}

}  // namespace
