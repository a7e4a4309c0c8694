// The view's soundcard input settings and gain tuning: agt.ini, the Gain Control panel, hum removal and
// smoothing, the guided tuning with its chooser and slider dialog, the automatic tuning, the mixer program
// and the small mixer commands.
#include <algorithm>
#include <span>
#include <wx/window.h>

#include "acquisition/gain_controls.h"
#include "acquisition/gain_tuning_file.h"
#include "acquisition/gain_tuning_procedures.h"
#include "acquisition/gain_tuning_steps.h"
#include "acquisition/input_sources.h"
#include "acquisition/mixer_control.h"
#include "display/mem_dc.h"
#include "platform/message_box.h"
#include "platform/mixer_program.h"
#include "sensors/install_folder.h"
#include "shell/view/form_test.h"
#include "shell/dialogs/gain_dialogs.h"
#include "shell/app/modeless_windows.h"
#include "shell/app/vantiro_doc.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/display_state.h"
#include "state/file_state.h"
#include "state/gain_tuning_state.h"
#include "state/painter_state.h"
#include "shell/app/program.h"

namespace {

// The view's side of the guided tuning.
class ViewProcedureHost : public GainTuningProcedureHost {
public:
    // The host holds a reference and no state of its own. The view's methods make one on the stack
    // for a single call, so the procedures must not keep a pointer to it.
    explicit ViewProcedureHost(CFormTest& view) : m_View(view) {}

    bool CaptureRunning() override { return m_View.CaptureRunning(); }
    void OnScopeOnOff() override { m_View.OnScopeOnOff(); }
    bool GeneratorRunning() override {
        const CVantiroDoc* doc = m_View.GetDocument();
        // A view without a document counts as a stopped generator, which also keeps the null
        // pointer from being read.
        return doc && doc->m_GeneratorRunning;
    }
    void OnGeneratorOnOff() override { m_View.OnGeneratorOnOff(); }
    void OnWaveformGenerator() override { m_View.OnWaveformGenerator(); }
    void LoadGainTuningSettings() override { m_View.LoadGainTuningSettings(); }
    void SaveAutoGainParameters() override { m_View.SaveAutoGainParameters(); }
    bool OnSoundSensor() override { return m_View.OnInputSourceCommand(kCommandSoundSensor); }
    void ClearAllData() override { m_View.ClearAllData(); }
    void RefreshGeneratorControls() override { m_View.RefreshGeneratorControls(1); }
    // The controls are updated first, then the time base and the amplitude scale are applied to
    // the view.
    void ApplyScales() override {
        m_View.UpdateScaleControls();
        m_View.ApplyTimeBase(0);
        m_View.ApplyAmplitudeScale();
    }
    void SaveChannelSensors() override { m_View.SaveChannelSensors(); }
    void RestoreSensorSelection() override { m_View.RestoreSensorSelection(); }
    void LoadQuickSettingsSection(int section) override { m_View.LoadQuickSettingsSection(section); }
    // False means the dialog was cancelled, and result is then left untouched, so the caller must
    // test the return value before using it.
    bool RunGainSlider(int dialogMode, int generatorLevel, int scopeLevel, const std::string& text,
                       SliderResult& result) override {
        Cgainslider dialog(m_View.FormWindow());
        dialog.m_nMode = dialogMode;
        dialog.m_nGeneratorStart = generatorLevel;
        dialog.m_nScopeStart = scopeLevel;
        dialog.m_strText = text;
        if (dialog.ShowModal() != wxID_OK) return false;
        result.generator = dialog.m_nFirstResult;
        // Dialog modes from 3 up give the scope its own value. Below 3 one value serves both: in
        // mode 1, a first result of 40 sets generator and scope to 40.
        result.scope = dialogMode >= 3 ? dialog.m_nSecondResult : dialog.m_nFirstResult;
        return true;
    }
    int ChooseGainTuning() override {
        Cadvgaintuning dialog(m_View.FormWindow());
        // The return value of ShowModal isn't used; the dialog's m_nChoice alone tells what was
        // chosen, also when the dialog is dismissed.
        dialog.ShowModal();
        return dialog.m_nChoice;
    }

private:
    CFormTest& m_View;
};

// The view's side of the automatic tuning steps.
class ViewTuningHost : public GainTuningHost {
public:
    explicit ViewTuningHost(CFormTest& view) : m_View(view) {}

    int GetMixerLineVolume(const std::string& destination, const std::string& line) override {
        // Without the leading :: this would call the method itself with the same arguments and
        // never end. The same holds for the setter below.
        return ::GetMixerLineVolume(destination, line);
    }
    bool SetMixerLineVolume(const std::string& destination, const std::string& line, int percent) override {
        return ::SetMixerLineVolume(destination, line, percent);
    }
    bool CaptureRunning() override { return m_View.CaptureRunning(); }
    void OnScopeOnOff() override { m_View.OnScopeOnOff(); }
    bool GeneratorRunning() override {
        const CVantiroDoc* doc = m_View.GetDocument();
        return doc && doc->m_GeneratorRunning;
    }
    void OnGeneratorOnOff() override { m_View.OnGeneratorOnOff(); }
    void SaveCapture(const std::string& fileName) override {
        // The working folder is set first so that a file name without a folder ends up in the
        // install folder.
        ChangeToInstallFolder(Program());
        m_View.SaveDocumentToPath(fileName);
    }
    void SaveAutoGainParameters() override { m_View.SaveAutoGainParameters(); }
    // The style picks colour and font separately: Done uses the scope's text colour and the other
    // styles red, while Hint uses font 3 and the others font 0. A hint is therefore red in font 3.
    void WriteTuningText(const std::string& text, double heightFraction, TuningTextStyle style) override {
        Write(text, heightFraction,
              style == TuningTextStyle::Done ? Program().display.scopeColors[kColorText] : gfx::Rgb(255, 0, 0),
              m_View.Fonts()[style == TuningTextStyle::Hint ? 3 : 0]);
    }
    void BlankCaptionLine() override {
        // Ninety spaces are drawn at a tenth of the drawing area's height: with a height of 600
        // they go to y = 60.
        m_View.DrawCaptionText(PlotCentre(), static_cast<int>(Program().display.drawingArea.height * 0.1),
                               std::string(90, ' '));
    }
    // Blanking works because Write paints the background behind the characters, so spaces cover
    // what was there. The fraction must be the one the text was written with, and the covered
    // strip is as wide as ninety spaces in font 0.
    void BlankLine(double heightFraction) override {
        Write(std::string(90, ' '), heightFraction, Program().display.scopeColors[kColorText], m_View.Fonts()[0]);
    }
    void ShowMessage(const std::string& text) override {
        platform::MessageBox(text, "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
    }

private:
    // The whole-number division drops half a pixel: left 50 and width 601 give 50 + 300 = 350.
    static int PlotCentre() { return Program().display.plotRect.left + Program().display.plotRect.width / 2; }

    // Text is centred on the plot with its top edge at the given share of the drawing area's
    // height; 0.5 of 480 gives y = 240. It is drawn into the back buffer and then shown at once.
    // Without a back buffer the text is dropped.
    void Write(const std::string& text, double heightFraction, gfx::Colour colour, const gfx::Font& font) {
        CMemDC* back = m_View.BackBuffer();
        if (!back) return;
        gfx::Dc& dc = back->Dc();
        dc.SelectFont(font);
        // Opaque mode fills the character cells with the observation screen's colour, so a new
        // text replaces the old one beneath it instead of mixing with it. BlankLine depends on
        // this.
        dc.SetBackgroundMode(gfx::BackgroundMode::Opaque);
        dc.SetBackgroundColour(Program().display.scopeColors[kColorObservationScreen]);
        dc.SetTextColour(colour);
        dc.SetTextAlign(gfx::TA_CENTER | gfx::TA_TOP);
        dc.TextOut(PlotCentre(), static_cast<int>(Program().display.drawingArea.height * heightFraction), text);
        m_View.ShowBackBuffer();
    }

    CFormTest& m_View;
};

}  // namespace

void CFormTest::LoadGainTuningSettings() {
    // Loading and saving are both given m_GainFileCarried, so it has to stay the same member in
    // the two methods. Without a document neither does anything.
    if (CVantiroDoc* doc = GetDocument()) ::LoadGainTuningSettings(Program(), m_GainFileCarried, *doc);
}

void CFormTest::SaveAutoGainParameters() {
    if (CVantiroDoc* doc = GetDocument()) ::SaveAutoGainParameters(Program(), m_GainFileCarried, *doc);
}

// One command both opens and closes the panel, steered by gainControlShown. The panel receives a
// callback to this same method, and a call through it while the flag is 1 takes the closing
// branch.
void CFormTest::OnGainControl() {
    if (!Program().gainTuning.gainControlShown) {
        m_Windows.gainControl = new CGaincontrol(FormWindow(), [this] { OnGainControl(); });
        m_Windows.gainControl->TransferDataToWindow();
        m_Windows.gainControl->Show();
        Program().gainTuning.gainControlShown = 1;
        return;
    }
    if (m_Windows.gainControl) m_Windows.gainControl->Destroy();
    // Destroy may delete the window later, so the pointer is cleared at once and the flag reset
    // with it; the next command then builds a new panel.
    m_Windows.gainControl = nullptr;
    Program().gainTuning.gainControlShown = 0;
}

void CFormTest::OnAutoGainTuning() { TuneVoiceGain(0); }

void CFormTest::OnHumRemoval(int level) { Program().files.humFilterLevel = level; }

void CFormTest::OnSmoothChannel(int channel) {
    // Channels count from 1 here. A channel of 0 would turn into a huge index after the cast, so
    // callers must pass a valid number.
    int& smoothing = Program().acquisition.channelSmoothing[static_cast<size_t>(channel - 1)];
    // Any nonzero value is switched to 0, so the setting toggles between 0 and 1 whatever it held
    // before.
    smoothing = smoothing ? 0 : 1;
}

void CFormTest::OnGainTuning() {
    // The old result is reset and the mode set before the chooser runs, because
    // RunAdvancedGainTuning takes no arguments and works from the program's state.
    m_Setup.gainTuningResult = 0;
    Program().gainTuning.gainTuningMode = 3;
    RunAdvancedGainTuning();
}

void CFormTest::RunAdvancedGainTuning() {
    ViewProcedureHost host(*this);
    ::RunAdvancedGainTuning(Program(), host);
}

// This and the four methods after it differ only in the procedure they name. Each makes a
// short-lived host, passes the mode through unchanged and returns the procedure's own result.
bool CFormTest::TuneLowToneGain(int mode) {
    ViewProcedureHost host(*this);
    return RunTuningProcedure(Program(), host, TuningProcedure::LowTone, mode);
}

bool CFormTest::TuneMidToneGain(int mode) {
    ViewProcedureHost host(*this);
    return RunTuningProcedure(Program(), host, TuningProcedure::MidTone, mode);
}

bool CFormTest::TuneHighToneGain(int mode) {
    ViewProcedureHost host(*this);
    return RunTuningProcedure(Program(), host, TuningProcedure::HighTone, mode);
}

bool CFormTest::TuneVoiceGain(int mode) {
    ViewProcedureHost host(*this);
    return RunTuningProcedure(Program(), host, TuningProcedure::Voice, mode);
}

bool CFormTest::TuneBoxGain(int mode) {
    ViewProcedureHost host(*this);
    return RunTuningProcedure(Program(), host, TuningProcedure::Box, mode);
}

// The free function gets the host so that it can open the slider dialog through RunGainSlider and
// have its two levels returned.
bool CFormTest::RunGainSliderDialog(int dialogMode, int kind) {
    ViewProcedureHost host(*this);
    return ::RunGainSliderDialog(Program(), host, dialogMode, kind);
}

// Two stages run in order: the guided procedure for the chosen tuning in mode 0, then the start of
// the automatic steps. If the guided stage returns false, the automatic one isn't started.
bool CFormTest::StartAutomaticGainTuning(int tuning) {
    // The order matters: the same number indexes this table and is cast to AutomaticTuning, so
    // both must list the tunings alike. Number 2 runs the MidTone procedure here.
    static constexpr TuningProcedure kProcedures[] = {TuningProcedure::Voice, TuningProcedure::LowTone,
                                                      TuningProcedure::MidTone, TuningProcedure::HighTone};
    // The check protects both the table index and the cast to the enumeration.
    if (tuning < 0 || tuning > 3) return false;
    ViewProcedureHost procedures(*this);
    if (!RunTuningProcedure(Program(), procedures, kProcedures[tuning], 0)) return false;
    ViewTuningHost host(*this);
    // Progress is kept in m_TuningRun, a member, because the host is gone when this returns.
    // RunGainTuningSteps later continues from the same object with a host of its own.
    return ::StartAutomaticGainTuning(Program(), m_TuningRun, host, static_cast<AutomaticTuning>(tuning));
}

// An empty string is returned when no tuning is running or there is no document; otherwise the
// text comes from the steps themselves.
std::string CFormTest::RunGainTuningSteps() {
    if (!GainTuningRunning(Program().gainTuning)) return {};
    CVantiroDoc* doc = GetDocument();
    if (!doc) return {};
    const SampleBuffer& channel1 = doc->m_ChannelData[0];
    // The newest block sits at the end of the displayed samples.
    const size_t end = std::min(channel1.size(), static_cast<size_t>(std::max(0, GetDisplaySampleCount())));
    ViewTuningHost host(*this);
    // The span ends at the smaller of stored and displayed samples: 1000 displayed with 800 stored
    // gives 800, and a negative display count gives an empty span. It points into the document's
    // buffer, so it is valid only while that buffer isn't resized.
    return ::RunGainTuningSteps(Program(), m_TuningRun, host, std::span<const int16_t>(channel1.data(), end));
}

void CFormTest::OnVolumeControl() {
    const auto result = platform::ProgramMixerLauncher().Start();
    // A mixer that is already running counts as success too, so the message appears only for the
    // remaining results.
    if (result == platform::MixerProgramLauncher::Result::Started ||
        result == platform::MixerProgramLauncher::Result::AlreadyRunning) {
        return;
    }
    platform::MessageBox(
        "No sound mixer program could be started.\nPlease install pavucontrol or alsamixer, or "
        "name your mixer program in the sound settings.",
        "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
}

void CFormTest::OnSetAuxInputVolume() { SetAuxInputVolume(); }

void CFormTest::OnMeasureFullScale(int channel) {
    CVantiroDoc* doc = GetDocument();
    // The measurement reads a capture buffer, so it asks for a running capture and changes nothing
    // without one.
    if (!doc || !doc->m_CaptureRunning) {
        platform::MessageBox("Please Turn ON The SCOPE", "Vantiro", platform::MB_OK | platform::MB_ICONINFORMATION);
        return;
    }
    // The first B / 4 sample pairs of the capture buffer last filled.
    const WaveBuffer& buffer =
        Program().bufferCycle.captureHeader ? *Program().bufferCycle.captureHeader : doc->m_WaveInBuffers[0];
    // A pair is two 16-bit samples, or 4 bytes. The smaller count wins, so the span can't run past
    // the buffer: 8192 record bytes with a 4096-byte buffer give 1024 pairs, or 2048 samples. A
    // negative record size counts as 0.
    const size_t pairs =
        std::min(static_cast<size_t>(std::max(0, doc->m_RecordBufferBytes)) / 4, buffer.data.size() / 4);
    const std::span<const int16_t> samples(reinterpret_cast<const int16_t*>(buffer.data.data()), pairs * 2);
    const float fullScale = MeasureFullScale(samples, channel - 1);
    const size_t index = static_cast<size_t>(channel - 1);
    // The measured value goes into both the current and the saved full scale, and the flag below
    // marks this channel as measured. The three must be changed together to stay in step.
    doc->m_FullScale[index] = fullScale;
    doc->m_SavedFullScale[index] = fullScale;
    m_FullScaleMeasured[index] = 1;
}
