// The view's side of the quick-settings runner and of the auto-identification table.
#include <wx/dc.h>
#include <wx/window.h>

#include "acquisition/mixer_control.h"
#include "sensors/auto_id_files.h"
#include "shell/form_test.h"
#include "shell/quick_settings_runner.h"
#include "shell/vantiro_doc.h"
#include "state/globals_acquisition.h"
#include "state/globals_buttons.h"
#include "state/globals_display.h"
#include "state/globals_painters.h"

// Hands the section to RunQuickSettingsSection and returns its answer. The runner knows only the
// QuickSettingsHost interface; ViewHost turns its calls into calls on this view, its document, the
// mixer functions and the globals. Being a local class of a member function, it may also reach the
// view's private members.
bool CFormTest::LoadQuickSettingsSection(int section) {
    // What the runner does to the view; operations that later features bring do nothing until then.
    class ViewHost : public QuickSettingsHost {
    public:
        explicit ViewHost(CFormTest& view) : m_View(view) {}
        void ClearScopeTitle() override {}
        bool IsCaptureRunning() override {
            CVantiroDoc* doc = m_View.GetDocument();
            // A view without a document counts as not capturing.
            return doc && doc->m_CaptureRunning;
        }
        void OnScopeOnOff() override { m_View.OnScopeOnOff(); }
        void ResetChannelPositions() override {}
        void ResetScopeInputState() override {}
        void ReleaseFrameGrabber() override {}
        // The answer is fixed, so the runner is never told of a change away from USB.
        bool SwitchedFromUsb() override { return false; }
        // Takes the first amplitude step as the scale: a step of 4000 gives 0.5 per division, 8000
        // gives 1.0. The float divisor keeps the fraction even if the step is a whole number.
        void SetSoundAmplitudeSteps() override { m_View.m_fAmpPerDiv = g_AmpDivSteps[0] / 8000.0f; }
        bool SerialBoxProbeOn() override { return m_View.SerialBoxProbeOn(); }
        bool DetectSerialBox() override { return m_View.DetectSerialBox(); }
        void RestoreSerialBoxLines() override { m_View.RestoreSerialBoxLines(); }
        // The runner holds no port handle of its own; the view's handle is filled in here.
        void CloseSerialBoxPort() override { m_View.CloseSerialBoxPort(m_View.m_SerialBoxPortHandle); }
        bool ThickPenOn() override { return g_ThickTraces != 0; }
        void OnPlotPenThick() override { m_View.OnPlotPenThick(); }
        void OnPlotPenStandard() override { m_View.OnPlotPenStandard(); }
        void OnWaveformGenerator() override { m_View.OnWaveformGenerator(); }
        void OnHarmonicsGenerator() override { m_View.OnHarmonicsGenerator(); }
        void SetOpenWithSettings(bool on) override {
            // The document keeps the switch as 1 or 0. Without a document the setting is dropped
            // silently, and the same holds for the save switch below.
            if (CVantiroDoc* doc = m_View.GetDocument()) doc->m_OpenWithSettings = on ? 1 : 0;
        }
        void SetSaveWithSettings(bool on) override {
            if (CVantiroDoc* doc = m_View.GetDocument()) doc->m_SaveWithSettings = on ? 1 : 0;
        }
        void Repaint() override {}
        bool SelectMixerSource(const std::string& destination, const std::string& line, bool select) override {
            // The leading :: is needed: without it the name would find this very method, the int
            // would turn back into a bool, and the call would recurse without end. The mute and
            // volume calls below need it for the same reason.
            return ::SelectMixerSource(destination, line, select ? 1 : 0);
        }
        bool SetMixerLineMute(const std::string& destination, const std::string& line, bool mute) override {
            return ::SetMixerLineMute(destination, line, mute ? 1 : 0);
        }
        bool SetMixerLineVolume(const std::string& destination, const std::string& line, int level) override {
            return ::SetMixerLineVolume(destination, line, level);
        }
        int ClearMixerSourceSelections() override { return ::ClearMixerSourceSelections(); }
        void MuteAllMixerSources() override { ::MuteAllMixerSources(); }
        // "MUTE_ALL" brings no saved copy: every source's volume goes to 0.
        void RestoreMixerVolumes(int flag) override { ::RestoreMixerVolumes(flag, false); }
        int MaxDurationIndex(int inputType) override { return m_View.MaxDurationIndex(inputType); }
        void AllocateAcquisitionBuffers(int maxDurationIndex, int durationIndex) override {
            m_View.AllocateAcquisitionBuffers(maxDurationIndex, durationIndex);
        }
        void ResetChannelTimeOffsets() override {}
        void UpdateChannelScales() override { m_View.UpdateChannelScales(); }
        void RequestFullRepaint() override {}
        void RefreshGeneratorControls(int option) override { m_View.RefreshGeneratorControls(option); }
        void UpdateScaleControls(int displayMode) override { m_View.UpdateScaleControls(displayMode); }
        void SyncChannelRadios() override { m_View.SyncChannelRadios(); }
        // Only the animated buttons have a first frame to go back to; the mouse is released with it.
        void ResetScopeAnimation() override {
            // Without animated buttons the method ends here, so a captured mouse stays captured
            // too.
            if (!g_AnimatedButtons) return;
            m_View.StartButtonAnimation(171);
            // GetCapture gives whichever window of the program holds the mouse, not necessarily
            // this view, and null when none does; wx allows ReleaseMouse only on a window that has
            // the capture.
            if (wxWindow* captured = wxWindow::GetCapture()) captured->ReleaseMouse();
        }
        void LoadQuickSettingsFile(const std::string& name) override { m_View.LoadQuickSettingsFile(name); }
        // The argument is ignored: the rate comes from the same settings entry whatever the runner
        // asks for.
        double GetLoggerSampleRate(int) override { return g_AcqSettings[9]; }
        void LookUpChannelSensorSlots() override {}

    private:
        CFormTest& m_View;
    };
    // The host lives on the stack and holds a reference to the view, so the runner must not keep a
    // pointer to it after it returns.
    ViewHost host(*this);
    return RunQuickSettingsSection(host, section);
}

// Only passes the sensor set on; nothing in the view itself is changed here.
void CFormTest::LoadAutoIdTable(int sensorSet) { LoadAutoIdTableFile(sensorSet); }
