// Enter and Escape pressed for real in every dialog of the program: Enter presses the OK (default)
// button wherever the dialog puts the focus, Escape cancels, and the sensor set-up dialogs show their
// help on Escape instead.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <functional>
#include <set>
#include <string>

#include "acquisition/alarm_dialogs.h"
#include "acquisition/generator_dialogs.h"
#include "acquisition/port_select_dialog.h"
#include "acquisition/sound_assistant_dialogs.h"
#include "acquisition/trigger_dialog.h"
#include "analysis/export_file_dialog.h"
#include "display/move_to_dialogs.h"
#include "display/scope_dialogs.h"
#include "display/scope_options_dialog.h"
#include "display/select_channel_dialog.h"
#include "display/title_dialog.h"
#include "shell/dialogs/analysis_dialogs.h"
#include "shell/dialogs/calibration_dialogs.h"
#include "shell/dialogs/color_settings_dialog.h"
#include "shell/dialogs/comment_dialog.h"
#include "shell/dialogs/curve_fit_dialogs.h"
#include "shell/view/data_viewer.h"
#include "shell/dialogs/drop_counter_dialogs.h"
#include "shell/dialogs/emodule_dialog.h"
#include "shell/dialogs/example_dialog.h"
#include "shell/dialogs/gain_dialogs.h"
#include "shell/dialogs/heat_dialogs.h"
#include "shell/dialogs/help_index_dialogs.h"
#include "shell/dialogs/input_edit_dialog.h"
#include "shell/dialogs/keyed_table_dialogs.h"
#include "shell/dialogs/open_special_dialog.h"
#include "shell/dialogs/own_sensor_dialogs.h"
#include "shell/dialogs/photogate_dialogs.h"
#include "shell/dialogs/sensor_conversion_dialogs.h"
#include "shell/dialogs/sensor_setup_dialogs.h"
#include "shell/dialogs/transformation_dialogs.h"
#include "shell/dialogs/user_experiments_dialog.h"
#include "state/calibration_state.h"
#include "support/view_fixture.h"
#include "shell/app/program.h"

namespace {

// Makes a fresh dialog for each key from a table of factories and drives it through a real modal
// loop with simulated input. Press queues the key stroke before ShowModal, notes which buttons it
// fired and ends the dialog with this value if it is still open, so that outcome can be told from
// wxID_OK and wxID_CANCEL. The test then compares the clicks or the modal result with what the
// table row expects.
constexpr int kLeftOpen = 9999;

// Keeps events flowing while time passes, in rounds of 10 ms. The time is rounded up to whole
// rounds: 25 runs at 0, 10 and 20, so it sleeps about 30 ms. Zero does not yield at all.
void Settle(int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 10) {
        wxYield();
        wxMilliSleep(10);
    }
}

// What Escape does: cancel, show the help, or only note the key and leave the dialog open.
enum class OnEscape { Cancel, Help, Stays };
// What Enter does where the dialog puts the focus: press OK, or start a new line in a text box.
enum class OnEnter { Ok, NewLine };

// The last two members have defaults, so a table row may stop after its factory. The factory
// returns a new dialog that the caller must Destroy.
struct DialogCase {
    const char* name;
    std::function<wxDialog*(wxWindow* parent, CFormTest& view)> make;
    OnEscape escape = OnEscape::Cancel;
    OnEnter enter = OnEnter::Ok;
};

// Serves dialogs built from the parent alone; others need a lambda of their own in the table.
template <class Dialog>
DialogCase Plain(const char* name, OnEscape escape = OnEscape::Cancel, OnEnter enter = OnEnter::Ok) {
    return {name, [](wxWindow* parent, CFormTest&) -> wxDialog* { return new Dialog(parent); }, escape, enter};
}

// A dialog that writes the sensor files back takes the view's.
template <class Dialog>
DialogCase WithSensorFiles(const char* name, OnEscape escape = OnEscape::Cancel) {
    return {name, [](wxWindow* parent, CFormTest& view) -> wxDialog* { return new Dialog(parent, view.m_SensorFiles); },
            escape};
}

// Static storage lets a lambda without captures name the array, and keeps it alive for as long as
// a dialog may use it.
const int kDropCounts[4] = {0, 0, 0, 0};

// Returns only factories: no dialog exists until the test calls make, and Program() is read at
// that moment. A new dialog is covered once it has a row here, with its escape or enter set where
// it departs from Cancel and Ok.
std::vector<DialogCase> AllDialogs() {
    return {
        {"CSetalarm", [](wxWindow* p, CFormTest&) -> wxDialog* { return new CSetalarm(p, Program()); }},
        {"Csounds", [](wxWindow* p, CFormTest&) -> wxDialog* { return new Csounds(p, Program(), 0); }},
        Plain<CGeneratorSetup>("CGeneratorSetup"),
        {"CHarmonic", [](wxWindow* p, CFormTest&) -> wxDialog* { return new CHarmonic(p, Program().files); }},
        Plain<Cplayback>("Cplayback"),
        Plain<CInputData>("CInputData"),
        Plain<CDialogTrgCtrl>("CDialogTrgCtrl"),
        {"CInputSelectDlg", [](wxWindow* p, CFormTest&) -> wxDialog* { return new CInputSelectDlg(p, GuideTexts{}); }},
        {"CJWAssist", [](wxWindow* p, CFormTest&) -> wxDialog* { return new CJWAssist(p, 0); }},
        Plain<CPortSelect>("CPortSelect"),
        Plain<CScopeOptions>("CScopeOptions"),
        Plain<Cscopeoptions_m>("Cscopeoptions_m"),
        Plain<Cselectch>("Cselectch"),
        Plain<CTitle>("CTitle"),
        Plain<Cth>("Cth"),
        {"CPosCh1VSCh2",
         [](wxWindow* p, CFormTest&) -> wxDialog* {
             // Answers with a default VisibleRange whatever number is asked for, so the dialog
             // opens without plotted data.
             return new CPosCh1VSCh2(p, Program(), [](int) { return VisibleRange{}; });
         }},
        {"CPosDblClk",
         [](wxWindow* p, CFormTest&) -> wxDialog* {
             return new CPosDblClk(p, Program(), [](int) { return VisibleRange{}; });
         }},
        Plain<CTitleDlg>("CTitleDlg"),
        Plain<Cexample>("Cexample"),
        Plain<CDipCountCalibrate>("CDipCountCalibrate"),
        {"CDipCountDoCal",
         [](wxWindow* p, CFormTest&) -> wxDialog* { return new CDipCountDoCal(p, 0, kDropCounts, 0); }},
        Plain<Cindexedit>("Cindexedit"),
        Plain<Cinputedit>("Cinputedit"),
        {"CColorSettings", [](wxWindow* p, CFormTest& v) -> wxDialog* { return new CColorSettings(p, &v); }},
        {"Copensp", [](wxWindow* p, CFormTest&) -> wxDialog* { return new Copensp(p, DocumentSettings{}); }},
        Plain<Clineart>("Clineart"),
        Plain<CReOrient>("CReOrient"),
        Plain<Cdatatransformation>("Cdatatransformation"),
        Plain<Cenlargement>("Cenlargement"),
        Plain<Cdataentry>("Cdataentry"),
        Plain<Cchangechname>("Cchangechname"),
        Plain<Cemodule>("Cemodule"),
        Plain<Ccustomclass>("Ccustomclass"),
        Plain<Cdefsensor_opt>("Cdefsensor_opt"),
        Plain<Ceditsensor>("Ceditsensor"),
        WithSensorFiles<Ccustomsensor>("Ccustomsensor"),
        Plain<CCurveFitting>("CCurveFitting"),
        Plain<CCurveFittingCoefC>("CCurveFittingCoefC"),
        WithSensorFiles<Cqlinker>("Cqlinker", OnEscape::Help),
        WithSensorFiles<CqlinkerKS>("CqlinkerKS", OnEscape::Help),
        {"Cudexp",
         [](wxWindow* p, CFormTest& view) -> wxDialog* { return new Cudexp(p, view.m_UserExperimentTitles); }},
        Plain<CCommentDlg>("CCommentDlg", OnEscape::Cancel, OnEnter::NewLine),
        Plain<CDlgPhotogate>("CDlgPhotogate"),
        Plain<CPtgtChgName>("CPtgtChgName"),
        {"CDlgShowBigfont", [](wxWindow* p, CFormTest&) -> wxDialog* { return new CDlgShowBigfont(p, "1", "2"); }},
        Plain<CDlgPicketFenceSpacing>("CDlgPicketFenceSpacing"),
        Plain<CDlgPhotogateVelocity>("CDlgPhotogateVelocity"),
        {"CPhotogateParam", [](wxWindow* p, CFormTest& v) -> wxDialog* { return new CPhotogateParam(p, v); }},
        {"Cshc", [](wxWindow* p, CFormTest&) -> wxDialog* { return new Cshc(p, false); }},
        {"Cpercenterror", [](wxWindow* p, CFormTest&) -> wxDialog* { return new Cpercenterror(p, 1.0); }},
        {"Cthermometer", [](wxWindow* p, CFormTest&) -> wxDialog* { return new Cthermometer(p, false); }},
        Plain<CInputmass>("CInputmass"),
        WithSensorFiles<Csensortransformation>("Csensortransformation"),
        Plain<Cgainslider>("Cgainslider"),
        Plain<Cadvgaintuning>("Cadvgaintuning"),
        Plain<Csel_da_ch>("Csel_da_ch"),
        Plain<CSelReoriCh>("CSelReoriCh"),
        Plain<Cqlinkercal>("Cqlinkercal"),
        Plain<Csensorcal>("Csensorcal"),
        Plain<Csp_info>("Csp_info"),
        {"CAutoSensorID",
         [](wxWindow* p, CFormTest& view) -> wxDialog* {
             // Two ranges to choose from, as a sensor that has them gives.
             view.m_SensorRange.autoSensorIdCandidates = {61, 62, 0, 0, 0, 0, 0, 0};
             // The candidates are written into the view's own state, not a copy, and are not put
             // back here; the write is repeated for each key.
             return new CAutoSensorID(p, view.m_SensorRange);
         }},
        Plain<CGaintuning>("CGaintuning", OnEscape::Stays),
        {"CDlgTableViewSetting", [](wxWindow* p, CFormTest&) -> wxDialog* { return new CDlgTableViewSetting(p, ""); }},
        Plain<Cexportfile>("Cexportfile"),
    };
}

class DialogKeysTest : public testing_support::ViewFixture {
protected:
    // The two members are independent. A noted click closes nothing, so pressing Cancel gives its
    // id with kLeftOpen, while a dialog that closes itself on Escape gives an empty set with
    // wxID_CANCEL.
    struct Outcome {
        std::set<int> clicked;  // the buttons the key pressed
        int result = kLeftOpen;
    };

    // Shows the dialog modally, presses the key for real where the dialog put the focus, and ends it.
    // Every button only notes its click, so nothing the buttons do gets in the way.
    Outcome Press(wxDialog& dialog, int key) {
        Outcome outcome;
        // A std::function, because the lambda has to call itself by name to reach buttons nested
        // in panels.
        std::function<void(wxWindow*)> watch = [&](wxWindow* window) {
            for (wxWindow* child : window->GetChildren()) {
                // The handler does not call Skip, so the click ends at the button and does not
                // travel up to the dialog's own handlers.
                if (dynamic_cast<wxButton*>(child))
                    child->Bind(wxEVT_BUTTON,
                                [&outcome](wxCommandEvent& event) { outcome.clicked.insert(event.GetId()); });
                watch(child);
            }
        };
        watch(&dialog);
        dialog.Move(0, 0);
        // ShowModal blocks until the dialog ends, so this is queued first and runs inside the
        // modal loop. The captured locals stay valid because Press returns only after that loop.
        dialog.CallAfter([&] {
            Settle(150);
            // Without a window manager the keys go where the pointer is.
            wxUIActionSimulator user;
            // With the dialog at 0, 0 and a size of 300 by 200, the pointer goes to 150, 100.
            user.MouseMove(dialog.GetScreenRect().GetPosition() + dialog.GetSize() / 2);
            Settle(50);
            user.Char(key);
            // Stops at the first click or when the dialog closes. A key without effect uses all 20
            // rounds, about 600 ms, since Settle rounds 25 up to 30.
            for (int i = 0; i < 20 && outcome.clicked.empty() && dialog.IsModal(); ++i) Settle(25);
            // Escape may already have ended the dialog, and EndModal is only valid while it is
            // modal.
            if (dialog.IsModal()) dialog.EndModal(kLeftOpen);
        });
        outcome.result = dialog.ShowModal();
        return outcome;
    }
};

TEST_F(DialogKeysTest, EnterPressesOkAndEscapeCancels) {
    // Counts the dialogs that have an OK button, so the test cannot pass by skipping nearly all of
    // them.
    int withOk = 0;
    for (const DialogCase& c : AllDialogs()) {
        SCOPED_TRACE(c.name);
        for (int key : {WXK_RETURN, WXK_ESCAPE}) {
            SCOPED_TRACE(key == WXK_RETURN ? "Enter" : "Escape");
            wxDialog* dialog = c.make(m_frame, *m_view);
            ASSERT_NE(dialog, nullptr);
            wxWindow* ok = dialog->FindWindow(wxID_OK);
            // Leaves the key loop, so Escape is not tried on such a dialog either.
            if (!ok) {
                dialog->Destroy();
                break;
            }
            // Adds one on the Enter pass only, so a dialog is not counted twice.
            withOk += key == WXK_RETURN;
            // For the set-up dialogs the help button takes the place of Cancel in the checks
            // below.
            const int cancelId = c.escape == OnEscape::Help ? int(CSensorSetupDialog::IDC_HELP_BUTTON) : wxID_CANCEL;
            const wxWindow* cancel = dialog->FindWindow(cancelId);
            // Read before the key is pressed. A hidden or disabled button cannot be clicked, so it
            // counts as absent.
            const bool hasCancel = cancel && cancel->IsShown() && cancel->IsEnabled();
            // An OK that waits for something first takes no key.
            const bool okUsable = ok->IsEnabled();
            const Outcome outcome = Press(*dialog, key);
            if (key == WXK_RETURN) {
                if (c.enter == OnEnter::Ok && okUsable) {
                    EXPECT_EQ(outcome.clicked, std::set<int>{wxID_OK});
                } else {
                    // Covers both a text box that takes Enter as a new line and an OK that is
                    // disabled at the start.
                    EXPECT_TRUE(outcome.clicked.empty());
                }
            } else {
                // By default wxWidgets turns Escape into the affirmative button when there is no
                // Cancel button, so a dialog without one must handle the key itself.
                EXPECT_EQ(outcome.clicked.count(wxID_OK), 0u) << "Escape pressed OK";
                if (c.escape == OnEscape::Stays) {
                    EXPECT_EQ(outcome.result, kLeftOpen);
                } else if (hasCancel) {
                    // The whole set is compared, so a second button fired by the same key fails
                    // too. The result is not checked, as the noted click leaves the dialog open.
                    EXPECT_EQ(outcome.clicked, std::set<int>{cancelId});
                } else {
                    EXPECT_EQ(outcome.result, wxID_CANCEL);
                }
            }
            dialog->Destroy();
            // Destroy defers the deletion of a top-level window; events still queued are run here,
            // before the next dialog is made.
            wxTheApp->ProcessPendingEvents();
        }
    }
    EXPECT_GT(withOk, 40);
}

}  // namespace
