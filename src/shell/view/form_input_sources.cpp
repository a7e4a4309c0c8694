// The Sensor menu's input-source commands: the view answers what the commands ask of it.
#include <wx/window.h>

#include <algorithm>

#include "acquisition/input_sources.h"
#include "shell/view/form_test.h"
#include "shell/view/view_logger_wiring.h"
#include "shell/app/program.h"

namespace {

// Maps a Sensor menu command id to an InputSource and hands it to RunInputSourceCommand, with the
// view wrapped in a host that forwards the command's questions and requests to CFormTest. The host
// keeps a reference and lives on the stack for one command, so nothing may hold on to it
// afterwards. Settings live in Program() and the view; the logger stream learns of them through
// SyncStreamSwitches, which runs after the command and also when a remote import is cancelled.
class ViewInputSourceHost : public InputSourceHost {
public:
    explicit ViewInputSourceHost(CFormTest& view) : m_View(view) {}
    int AskSaveBufferedData() override { return m_View.AskSaveBufferedDataOrCancel(); }
    bool CaptureRunning() override { return m_View.CaptureRunning(); }
    void OnScopeOnOff() override { m_View.OnScopeOnOff(); }
    bool RemoteImportPending() override { return Program().acquisition.importRuns != 0; }
    // A running replay notices the cleared flag at its next word.
    void CancelRemoteImport() override {
        Program().acquisition.importRuns = 0;
        if (ViewLoggerWiring* wiring = m_View.LoggerWiring()) wiring->SyncStreamSwitches();
    }
    void LoadQuickSettingsSection(int section) override { m_View.LoadQuickSettingsSection(section); }
    void OnViewChannel1Only() override { m_View.OnViewChannel1Only(); }
    void OnViewChannel1And2Overlap() override { m_View.OnViewChannel1And2Overlap(); }
    void SetTimePerDivisionSteps(const std::array<double, 6>& steps) override {
        // Copies six values with no size check, so m_TimePerDivSteps must have room for six.
        std::copy(steps.begin(), steps.end(), m_View.m_TimePerDivSteps.begin());
    }
    void Repaint() override { m_View.Repaint(); }

private:
    CFormTest& m_View;
};

}  // namespace

bool CFormTest::OnInputSourceCommand(int commandId) {
    InputSource source;
    switch (commandId) {
        case kCommandSoundSensor: source = InputSource::SoundSensor; break;
        case kCommandInducedEmfSensor: source = InputSource::InducedEmfSensor; break;
        case kCommandStethoscope: source = InputSource::Stethoscope; break;
        case kCommandLineInput: source = InputSource::LineInput; break;
        case kCommandGeneratorDirect: source = InputSource::GeneratorDirect; break;
        case kCommandSwitchToUsbInput: source = InputSource::UsbInput; break;
        // Any other id leaves here, before the host exists and before the sync below.
        default: return false;
    }
    ViewInputSourceHost host(*this);
    const bool done = RunInputSourceCommand(Program(), source, host);
    // The sync runs whether the command succeeded or not, and done keeps the command's own result
    // for the caller.
    if (ViewLoggerWiring* wiring = LoggerWiring()) wiring->SyncStreamSwitches();
    return done;
}
