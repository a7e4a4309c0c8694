// The view's Quick Settings commands: the catalogue's prepared set-ups, the DORVALEN sessions, the
// user's own experiments and the e Module chooser.
#include <wx/frame.h>

#include "sensors/install_folder.h"
#include "shell/dialogs/emodule_dialog.h"
#include "shell/view/form_test.h"
#include "shell/app/quick_settings_catalogue.h"
#include "shell/dialogs/user_experiments_dialog.h"
#include "state/acquisition_state.h"
#include "shell/app/program.h"

namespace {

// The catalogue's steps on the view.
class ViewStepsHost : public QuickSettingsCommandHost {
public:
    // The host holds a reference, not a copy, so it must not outlive the view; each command below
    // builds one on its own stack.
    explicit ViewStepsHost(CFormTest& view) : m_View(view) {}
    void MakeInstallFolderCurrent() override { ChangeToInstallFolder(Program()); }
    bool LoadQuickSettingsSection(int experiment) override { return m_View.LoadQuickSettingsSection(experiment); }
    bool LoadQuickSettingsFile(const std::string& name) override { return m_View.LoadQuickSettingsFile(name); }
    void ClearAllData() override { m_View.ClearAllData(); }
    void OnClearAllData() override { m_View.OnClearAllData(); }
    void ShowSettingsFileBanner(const std::string& title, bool saved) override {
        m_View.ShowSettingsFileBanner(title, saved);
    }
    void RunDropCounterSetup(int channel) override { m_View.RunDropCounterSetup(channel); }
    // The name is appended as it stands, with no separator put in between, so the folder path has
    // to bring its own.
    bool SaveDocument(const std::string& name) override {
        return m_View.SaveDocumentToPath(InstallFolderPath(Program()) + name);
    }
    void Repaint() override { m_View.Repaint(); }
    // The run state lives in the view, so it carries over from one command to the next although
    // the host is built anew each time.
    QuickSettingsRunState& QuickSettingsRun() override { return m_View.m_QuickSettingsRun; }

private:
    CFormTest& m_View;
};

}  // namespace

void CFormTest::OnQuickSettingsCommand(int commandId) {
    ViewStepsHost host(*this);
    RunQuickSettingsCommand(host, commandId, Program().acquisition.loggerVariant);
}

void CFormTest::OnMechanicsModuleSession(int commandId) {
    ViewStepsHost host(*this);
    RunMechanicsModuleSession(host, commandId, Program().acquisition.loggerVariant);
}

// The steps are flags joined by OR, so their order in this expression carries no meaning. The file
// name and title come from the caller instead of from a command id.
void CFormTest::LoadModuleSession(std::string fileName, std::string title) {
    ViewStepsHost host(*this);
    RunQuickSettingsSteps(host, kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, fileName, title);
}

void CFormTest::OnUserDefinedExperiments() {
    // Even a cancelled dialog leaves the import and oscilloscope modes; the USB input stays.
    Program().acquisition.importRuns = 0;
    Program().acquisition.loggerOscMode = 0;
    Cudexp dialog(GetFrame(), m_UserExperimentTitles);
    if (dialog.ShowModal() != wxID_OK) return;
    ViewStepsHost host(*this);
    // Reached only after OK. The dialog's load choice is an int, and any value but 1 is passed on
    // as false.
    RunUserExperimentChoice(host, dialog.m_nLoad == 1, dialog.m_strFileName, dialog.m_strTitle);
}

// Unlike the user's experiments, this also drops the USB input. All three modes are cleared before
// the dialog opens, so Cancel leaves them cleared too. After OK only the banner changes here, with
// the saved flag false.
void CFormTest::OnEModuleAssignments() {
    Program().acquisition.importRuns = 0;
    Program().acquisition.usbInput = 0;
    Program().acquisition.loggerOscMode = 0;
    Cemodule dialog(GetFrame());
    if (dialog.ShowModal() == wxID_OK) ShowSettingsFileBanner(dialog.m_strSelection, false);
}
