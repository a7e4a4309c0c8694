// The view's Quick Settings commands: the catalogue's prepared set-ups, the DORVALEN sessions, the
// user's own experiments and the e Module chooser.
#include <wx/frame.h>

#include "sensors/install_folder.h"
#include "shell/emodule_dialog.h"
#include "shell/form_test.h"
#include "shell/quick_settings_catalogue.h"
#include "shell/user_experiments_dialog.h"
#include "state/globals_acquisition.h"
#include "state/globals_display.h"
#include "state/globals_file_state.h"
#include "state/globals_quick_settings.h"
#include "state/globals_sensors.h"

namespace {

// The two sensor codes for which OnUserDefinedExperiments runs the drop counter set-up after
// loading a file.
constexpr int kDropCounter = 100;
constexpr int kTitrationDropCounter = 313;

// The catalogue's steps on the view.
class ViewStepsHost : public QuickSettingsCommandHost {
public:
    // Holds a reference, so the view must outlive the host. The commands below create it on the
    // stack for one call, and nothing may keep it afterwards.
    explicit ViewStepsHost(CFormTest& view) : m_View(view) {}
    // The one step that does not go through the view.
    void MakeInstallFolderCurrent() override { ChangeToInstallFolder(); }
    bool LoadQuickSettingsSection(int experiment) override { return m_View.LoadQuickSettingsSection(experiment); }
    bool LoadQuickSettingsFile(const std::string& name) override { return m_View.LoadQuickSettingsFile(name); }
    void ClearAllData() override { m_View.ClearAllData(); }
    void OnClearAllData() override { m_View.OnClearAllData(); }
    void ShowSettingsFileBanner(const std::string& title, bool saved) override {
        m_View.ShowSettingsFileBanner(title, saved);
    }
    void RunDropCounterSetup(int channel) override { m_View.RunDropCounterSetup(channel); }

private:
    CFormTest& m_View;
};

}  // namespace

void CFormTest::OnQuickSettingsCommand(int commandId) {
    ViewStepsHost host(*this);
    RunQuickSettingsCommand(host, commandId, g_LoggerVariant);
}

void CFormTest::OnMechanicsModuleSession(int commandId) {
    ViewStepsHost host(*this);
    RunMechanicsModuleSession(host, commandId, g_LoggerVariant);
}

void CFormTest::LoadModuleSession(std::string fileName, std::string title) {
    ViewStepsHost host(*this);
    // The steps are flags joined into one set, so the order in which they are written here does
    // not decide the order in which they run.
    RunQuickSettingsSteps(host, kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, fileName, title);
}

// Loads the chosen slot when m_nLoad is 1 and saves the current document into it otherwise.
void CFormTest::OnUserDefinedExperiments() {
    // Even a cancelled dialog leaves the import and oscilloscope modes; the USB input stays.
    g_LoggerFlags[13] = 0;
    g_LoggerOscMode = 0;
    Cudexp dialog(GetFrame());
    if (dialog.ShowModal() != wxID_OK) return;
    g_SampleCount = 0;
    g_PrevToneFrequency = {};
    g_EqualizationSums = {};
    if (dialog.m_nLoad == 1) {
        ChangeToInstallFolder();
        // The outcome is kept because the old data is cleared either way, before the banner is
        // considered.
        const bool loaded = LoadQuickSettingsFile(dialog.m_strFileName);
        OnClearAllData();
        // A slot whose file did not load gets no banner naming it.
        if (loaded) ShowSettingsFileBanner(dialog.m_strTitle, false);
        // Remembered so that the drop counter set-up cannot replace the display mode in force
        // after the load; it is put back below.
        const int displayMode = g_DisplayMode;
        for (int channel = 1; channel <= 5; ++channel) {
            const int sensor = g_ChannelSensor[static_cast<size_t>(channel - 1)];
            // The first match ends the search: with drop counters on channels 2 and 4, just
            // channel 2 is set up.
            if (sensor == kDropCounter || sensor == kTitrationDropCounter) {
                RunDropCounterSetup(channel);
                break;
            }
        }
        g_DisplayMode = displayMode;
        Repaint();
        return;
    }
    // The slot keeps zeros for the latest read-outs of channels 1 to 3; the view keeps showing them.
    std::array<std::array<double, 3>, 2> kept{};
    for (size_t row = 0; row < 2; ++row)
        for (size_t c = 0; c < 3; ++c) {
            kept[row][c] = g_MeterValues[row][c];
            g_MeterValues[row][c] = 0.0;
        }
    ChangeToInstallFolder();
    // Folder and file name are joined without a separator between them, so the folder path has to
    // end in one.
    const bool saved = SaveDocumentToPath(InstallFolderPath() + dialog.m_strFileName);
    // Put back before the result is looked at, so a failed save restores the read-outs too.
    for (size_t row = 0; row < 2; ++row)
        for (size_t c = 0; c < 3; ++c) g_MeterValues[row][c] = kept[row][c];
    if (saved) ShowSettingsFileBanner(dialog.m_strTitle, true);
}

// The flags are cleared before the dialog opens, so Cancel does not bring them back. Unlike
// OnUserDefinedExperiments, this also clears flag 14, which ApplyPhotogateLoggerSetup sets.
void CFormTest::OnEModuleAssignments() {
    g_LoggerFlags[13] = 0;
    g_LoggerFlags[14] = 0;
    g_LoggerOscMode = 0;
    Cemodule dialog(GetFrame());
    if (dialog.ShowModal() == wxID_OK) ShowSettingsFileBanner(dialog.m_strSelection, false);
}
