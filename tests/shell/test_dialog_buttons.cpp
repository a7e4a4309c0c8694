// The OK and Cancel row of the program's dialogs: its texts, OK left of Cancel on one line, and OK as
// the default button, whether the row stands alone, carries texts of its own or sits in a wider row.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>

#include <functional>
#include <string>

#include "acquisition/port_select_dialog.h"
#include "shell/dialogs/calibration_dialogs.h"
#include "shell/dialogs/drop_counter_dialogs.h"
#include "shell/dialogs/heat_dialogs.h"
#include "shell/dialogs/input_edit_dialog.h"
#include "shell/dialogs/sensor_conversion_dialogs.h"
#include "support/view_fixture.h"

namespace {

// Builds seven dialogs from a table and measures their button rows without showing one on the
// screen. Each row holds a factory that needs only the parent window, so a dialog with further
// constructor arguments fits the same table through its lambda. The test finds the buttons by
// window id, compares texts, default item and rectangles, and destroys the dialog before the next
// row is made.
struct RowCase {
    const char* name;
    std::function<wxDialog*(wxWindow* parent)> make;
    const char* okText;
    const char* cancelText;
    int besideId = wxID_NONE;  // a button of the same row right of Cancel
};

class DialogButtonsTest : public testing_support::ViewFixture {};

TEST_F(DialogButtonsTest, OkStandsLeftOfCancelWithItsTextAndIsTheDefault) {
    // Captured by reference in the table below, so it is declared first and outlives the dialogs
    // made from it.
    SensorFiles files;
    const RowCase cases[] = {
        {"CInputmass", [](wxWindow* p) { return new CInputmass(p); }, "OK", "Cancel"},
        {"CPortSelect", [](wxWindow* p) { return new CPortSelect(p); }, "OK", "Cancel"},
        {"Cinputedit", [](wxWindow* p) { return new Cinputedit(p); }, "UPDATE", "Cancel"},
        {"CDipCountCalibrate", [](wxWindow* p) { return new CDipCountCalibrate(p); }, "Yes", "No"},
        {"Cthermometer", [](wxWindow* p) { return new Cthermometer(p, true); }, "Compute", "Close"},
        {"Csensortransformation", [&files](wxWindow* p) { return new Csensortransformation(p, files); }, "Convert",
         "Cancel", Csensortransformation::IDC_HELP_BUTTON},
        {"Csensorcal", [](wxWindow* p) { return new Csensorcal(p); }, "OK", "Cancel",
         Csensorcal::IDC_INFORMATION_BUTTON},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        wxDialog* dialog = c.make(m_frame);
        // The dialog is not shown, so its sizers are run by hand; the rectangles compared below
        // depend on it.
        dialog->Layout();
        auto* ok = dynamic_cast<wxButton*>(dialog->FindWindow(wxID_OK));
        auto* cancel = dynamic_cast<wxButton*>(dialog->FindWindow(wxID_CANCEL));
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(ok->GetLabel().ToStdString(), c.okText);
        EXPECT_EQ(cancel->GetLabel().ToStdString(), c.cancelText);
        EXPECT_EQ(dialog->GetDefaultItem(), ok);
        const wxRect okRect = ok->GetRect(), cancelRect = cancel->GetRect();
        EXPECT_EQ(okRect.GetTop(), cancelRect.GetTop());
        // GetRight is the last column inside the button: OK at 10 with width 80 ends at 89, so
        // Cancel may start at 90, while a start at 89 overlaps and fails.
        EXPECT_LT(okRect.GetRight(), cancelRect.GetLeft());
        if (c.besideId != wxID_NONE) {
            wxWindow* beside = dialog->FindWindow(c.besideId);
            ASSERT_NE(beside, nullptr);
            EXPECT_EQ(beside->GetRect().GetTop(), cancelRect.GetTop());
            EXPECT_LT(cancelRect.GetRight(), beside->GetRect().GetLeft());
        }
        dialog->Destroy();
    }
}

}  // namespace
