// The view's side of the quick-settings runner and of the auto-identification table.
#include <wx/dc.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include <algorithm>

#include "acquisition/input_sources.h"
#include "acquisition/logger_services.h"
#include "acquisition/mixer_control.h"
#include "sensors/auto_id_files.h"
#include "shell/view/form_controls.h"
#include "shell/view/form_test.h"
#include "shell/app/quick_settings_runner.h"
#include "shell/app/vantiro_doc.h"
#include "state/acquisition_state.h"
#include "state/control_panel_option.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/painter_state.h"
#include "state/sound_input_state.h"
#include "shell/app/program.h"

namespace {

// What the input resets ask of the view: there is no camera, so only its timer can run.
class ViewInputResetHost : public InputResetHost {
public:
    explicit ViewInputResetHost(CFormTest& view) : m_View(view) {}
    void ReleaseCamera() override { m_View.KillTimer(2); }
    void ShowGeneratorFrequencyRange(int maximum, int channel1Frequency) override {
        // Both values are kept before the set-up check, so the frequency is not lost when the
        // controls are not ready yet.
        m_View.m_nGeneratorFrequency = channel1Frequency;
        m_View.m_nFrequencyScroll = channel1Frequency;
        if (!m_View.SetUpDone()) return;
        FormControls& controls = m_View.Controls();
        // The range is set before the position, so that the position is placed within the new
        // maximum and not the old one.
        controls.SetProgramScrollRange(IDC_FREQUENCY_SCROLL, 1, maximum);
        if (wxStaticText* limit = controls.Text(IDC_FREQUENCY_LIMIT_TEXT))
            limit->SetLabel(wxString::Format("%d", maximum));
        controls.SetProgramScrollPos(IDC_FREQUENCY_SCROLL, channel1Frequency);
    }
    void ResetChannelTimeScalesAndPositions() override {
        // Before any file or set-up saved spans there is nothing to go back to.
        const std::array<float, 3>& saved = m_View.m_LoadedSettings.savedXScope;
        // Only spans above zero are restored: saved values of 0.5, 0 and 2 set the first and third
        // channels and leave the second as it is.
        for (size_t c = 0; c < saved.size(); ++c)
            if (saved[c] > 0) Program().display.channelTimeSpan[c] = saved[c];
        // Half the range puts each position bar in the middle: a range of 1000 gives 500.
        Program().display.channelScrollPos.fill(Program().display.positionBarRange / 2);
        Program().painters.channelStartSample.fill(0.0f);
    }

private:
    CFormTest& m_View;
};

}  // namespace

// Runs one section of the quick settings with this view as the target. The runner sees the view
// only through QuickSettingsHost, whose calls are passed on to the view, the program state or the
// global input and mixer functions. The nesting state is a member of the view because each call
// builds a new host.
bool CFormTest::LoadQuickSettingsSection(int section) {
    // What the runner does to the view.
    class ViewHost : public QuickSettingsHost {
    public:
        explicit ViewHost(CFormTest& view) : m_View(view) {}
        void ClearScopeTitle() override { Program().painters.scopeTitle.clear(); }
        bool CaptureRunning() override {
            CVantiroDoc* doc = m_View.GetDocument();
            // Having no document counts as no capture running.
            return doc && doc->m_CaptureRunning;
        }
        void OnScopeOnOff() override { m_View.OnScopeOnOff(); }
        void ResetChannelPositions() override {
            // Only the first three entries are reset; the slider positions of channels 4 to 6
            // stay.
            std::fill_n(Program().painters.channelSliderPos.begin(), 3, 0);
            std::fill_n(m_View.m_LoadedSettings.twoDecimals.begin(), 3, 0);
            // A new set-up, and every input change with it, ends the typed-in channels.
            m_View.m_ManualKeyedChannel.fill(0);
        }
        void ResetScopeInputState() override {
            // The global function needs its own kind of host, so a short-lived one is made around
            // the same view. The leading :: is needed because the plain name would find this
            // override instead.
            ViewInputResetHost reset(m_View);
            ::ResetScopeInputState(Program().acquisition, reset);
        }
        void ReleaseFrameGrabber() override {
            ViewInputResetHost reset(m_View);
            ::ReleaseFrameGrabber(Program().acquisition, reset);
        }
        bool SwitchedFromUsb() override { return Program().soundInput.switchedToUsb != 0; }
        // The float divisor keeps the fraction: a first step of 400 would give 0.05.
        void SetSoundAmplitudeSteps() override { m_View.m_fAmpPerDiv = g_AmpDivSteps[0] / 8000.0f; }
        bool SerialBoxProbeOn() override { return m_View.SerialBoxProbeOn(); }
        bool DetectSerialBox() override { return m_View.DetectSerialBox(); }
        void RestoreSerialBoxLines() override { m_View.RestoreSerialBoxLines(); }
        void CloseSerialBoxPort() override { m_View.CloseSerialBoxPort(m_View.m_SerialBoxPortHandle); }
        bool ThickPenOn() override { return Program().painters.thickTraces != 0; }
        void OnPlotPenThick() override { m_View.OnPlotPenThick(); }
        void OnPlotPenStandard() override { m_View.OnPlotPenStandard(); }
        void OnWaveformGenerator() override { m_View.OnWaveformGenerator(); }
        void OnHarmonicsGenerator() override { m_View.OnHarmonicsGenerator(); }
        void SetOpenWithSettings(bool on) override {
            // The setting lives in the document, so without one the request has no effect.
            if (CVantiroDoc* doc = m_View.GetDocument()) doc->m_OpenWithSettings = on ? 1 : 0;
        }
        void SetSaveWithSettings(bool on) override {
            if (CVantiroDoc* doc = m_View.GetDocument()) doc->m_SaveWithSettings = on ? 1 : 0;
        }
        void Repaint() override { m_View.Repaint(); }
        bool SelectMixerSource(const std::string& destination, const std::string& line, bool select) override {
            // Without the leading :: this would call the override itself and never return. The
            // global function takes a number, hence 1 or 0 for the bool.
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
        void RestoreMixerVolumes(int) override { ::SilenceMixerVolumes(); }
        int MaxDurationIndex(InputType inputType) override { return m_View.MaxDurationIndex(inputType); }
        void AllocateAcquisitionBuffers(int maxDurationIndex, int durationIndex) override {
            m_View.AllocateAcquisitionBuffers(maxDurationIndex, durationIndex);
        }
        // Clears the first three channels only, whereas ResetChannelTimeScalesAndPositions clears
        // the whole array.
        void ResetChannelTimeOffsets() override { std::fill_n(Program().painters.channelStartSample.begin(), 3, 0.0f); }
        void UpdateChannelScales() override { m_View.UpdateChannelScales(); }
        void RequestFullRepaint() override {
            // The flag is set before the refresh, so the paint that follows finds it. Refresh only
            // asks for a paint, and false leaves the background unerased.
            Program().painters.viewChanged = 1;
            if (wxWindow* form = m_View.FormWindow()) form->Refresh(false);
        }
        void RefreshGeneratorControls(int option) override { m_View.RefreshGeneratorControls(option); }
        void UpdateScaleControls() override { m_View.UpdateScaleControls(); }
        void SyncChannelRadios() override { m_View.SyncChannelRadios(); }
        // Only the animated buttons have a first frame to go back to; the mouse is released with it.
        void ResetScopeAnimation() override {
            if (!m_View.m_Buttons.animatedButtons) return;
            m_View.StartButtonAnimation(171);
            // GetCapture gives null when none of the program's windows holds the mouse, and
            // ReleaseMouse may be called only on the window that does.
            if (wxWindow* captured = wxWindow::GetCapture()) captured->ReleaseMouse();
        }
        void LoadQuickSettingsFile(const std::string& name) override { m_View.LoadQuickSettingsFile(name); }
        // The argument is ignored: the rate is read from the same acquisition setting whatever is
        // asked for.
        double GetLoggerSampleRate(int) override { return Program().acquisition.acqSettings[9]; }
        void LookUpChannelSensorSlots() override { ::LookUpChannelSensorSlots(Program()); }
        // Hands out the view's own settings by reference, so what the runner writes takes effect
        // at once. The saved spans that ResetChannelTimeScalesAndPositions goes back to are among
        // them.
        LoadedViewSettings& LoadedSettings() override { return m_View.m_LoadedSettings; }

    private:
        CFormTest& m_View;
    };
    // The host lives on this stack frame, so it is valid only until the runner returns.
    ViewHost host(*this);
    return RunQuickSettingsSection(m_QuickSettingsNesting, host, section);
}

// The view contributes only its m_SensorFiles; finding and reading the table for the set is left
// to LoadAutoIdTableFile.
void CFormTest::LoadAutoIdTable(int sensorSet) { LoadAutoIdTableFile(Program(), m_SensorFiles, sensorSet); }
