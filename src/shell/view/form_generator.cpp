// The generator's menu commands, its set-up and harmonics dialogs, and the playback of a captured channel.
#include <wx/window.h>

#include <algorithm>

#include "acquisition/generator_dialogs.h"
#include "acquisition/signal_generator.h"
#include "acquisition/sound_playback.h"
#include "display/mem_dc.h"
#include "shell/view/form_test.h"
#include "shell/app/modeless_windows.h"
#include "shell/app/vantiro_doc.h"
#include "shell/view/view_sound_io.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/logger_control_state.h"
#include "shell/app/program.h"

namespace {

// The three modes are written in one go because they exclude each other: the commands below pass
// (0,1,0), (1,0,0) or (0,0,1). The waveform mode lives in the program state and the other two in
// the view's loaded settings, so setting one alone would leave two modes on.
void SetGeneratorModes(LoadedViewSettings& settings, int waveform, int harmonics, int third) {
    Program().acquisition.waveformMode = waveform;
    settings.harmonicsGenerator = harmonics;
    settings.generatorThirdMode = third;
}

// The panel's values are already the settings: it is read by leaving it, and its window goes.
void CloseHarmonicsPanel(ModelessWindows& windows) {
    // The pointer is cleared along with the window, so a second call does nothing and the next
    // harmonics command builds a new panel.
    if (!windows.harmonic) return;
    windows.harmonic->Destroy();
    windows.harmonic = nullptr;
}

}  // namespace

void CFormTest::OnHarmonicsGenerator() {
    SetGeneratorModes(m_LoadedSettings, 0, 1, 0);
    if (!m_Windows.harmonic) {
        m_Windows.harmonic = new CHarmonic(GetFrame(), Program().files);
        // The handler does not skip the event, so closing the panel from its own frame takes the
        // same path as a change of mode and m_Windows.harmonic never points at a closed window.
        m_Windows.harmonic->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { CloseHarmonicsPanel(m_Windows); });
    }
    m_Windows.harmonic->ShowSettings();
    m_Windows.harmonic->Show();
    ReadHarmonicsPanel();
}

void CFormTest::OnWaveformGenerator() {
    SetGeneratorModes(m_LoadedSettings, 1, 0, 0);
    CloseHarmonicsPanel(m_Windows);
}

void CFormTest::OnGeneratorThirdMode() {
    SetGeneratorModes(m_LoadedSettings, 0, 0, 1);
    CloseHarmonicsPanel(m_Windows);
    DoDataExchange(false);
}

void CFormTest::OnResetGenerator() {
    // The two outputs start 4 apart, at 500 and 504, with equal amplitude; the view's own
    // m_nGeneratorFrequency has to follow the first of them.
    Program().acquisition.generatorAmplitude = {20, 20};
    Program().acquisition.generatorWaveform[0] = Program().acquisition.generatorWaveform[1] = 0;
    Program().acquisition.generatorFrequency = {500, 504};
    m_LoadedSettings.generatorChannel = 0;
    m_nGeneratorFrequency = 500;
    OnViewChannel1Only();
    RefreshGeneratorControls(1);
}

void CFormTest::OnFadeInOut() { Program().files.fadeOut = Program().files.fadeOut ? 0 : 1; }
void CFormTest::OnLoudspeakerMono() { Program().files.monoFlag = 1; }
void CFormTest::OnLoudspeakerStereo() { Program().files.monoFlag = 0; }

void CFormTest::RunGeneratorSetup() {
    CVantiroDoc* doc = GetDocument();
    // The set-up is refused while a fade-out or a playback is still using the output, because
    // OnGeneratorOnOff below would switch it in the middle.
    if (!doc || GeneratorFadeOutRunning() || PlaybackSounding()) return;
    // Only a stopped generator asks for settings; a running one goes straight to the switch below
    // and is turned off. The dialog works in percent and the state in amplitude steps, hence the
    // conversion on the way in and again on the way out.
    if (!doc->m_GeneratorRunning) {
        CGeneratorSetup dialog(GetFrame());
        dialog.m_strChoice = m_strGeneratorTone;
        dialog.m_nLoudness = GeneratorPercentOfStep(Program().acquisition.generatorAmplitude[0]);
        if (dialog.ShowModal() != wxID_OK) return;
        m_strGeneratorTone = dialog.m_strChoice;
        Program().acquisition.generatorWaveform[0] = dialog.m_nPulse;
        // The inner max keeps the upper limit at 1 or more, as std::clamp needs its limits in
        // order: with a maximum of 0 an entry of 700 becomes 1.
        Program().acquisition.generatorFrequency[0] =
            std::clamp(dialog.m_nFrequency, 1, std::max(1, Program().acquisition.generatorMaxFrequency));
        Program().acquisition.generatorAmplitude[0] = GeneratorAmplitudeStep(dialog.m_nLoudness);
        RefreshGeneratorControls(0);
    }
    OnGeneratorOnOff();
    if (!m_pBackBuffer) return;
    gfx::Dc& dc = m_pBackBuffer->Dc();
    dc.SelectFont(m_Fonts[3]);
    // Opaque text paints its own background, so the string of spaces can wipe the notice without a
    // repaint of the plot.
    dc.SetBackgroundMode(gfx::BackgroundMode::Opaque);
    dc.SetBackgroundColour(Program().display.scopeColors[kColorObservationScreen]);
    dc.SetTextColour(Program().display.scopeColors[kColorText]);
    dc.SetTextAlign(gfx::TA_CENTER);
    const int top = Program().display.plotRect.top + static_cast<int>(0.05 * Program().display.plotRect.height);
    // The flag is read again after OnGeneratorOnOff, so the text shows the state the switch led to
    // and not the one the command started with.
    if (doc->m_GeneratorRunning) {
        dc.TextOut(Program().display.plotRect.left + static_cast<int>(0.9 * Program().display.plotRect.width), top,
                   "        Generator On       ");
    } else {
        dc.TextOut(Program().display.plotRect.left + static_cast<int>(0.95 * Program().display.plotRect.width), top,
                   std::string(51, ' '));
    }
    ShowBackBuffer();
}

void CFormTest::DrawPlaybackCursor(int x, bool draw) {
    // The cursor is removed by drawing the same line in the screen colour, so the caller must pass
    // the x it drew at, counted from the plot's left edge. Only the back buffer changes here.
    if (!m_pBackBuffer) return;
    gfx::Dc& dc = m_pBackBuffer->Dc();
    const gfx::Pen pen{gfx::PenStyle::Solid, 1,
                       draw ? Program().display.scopeColors[kColorText]
                            : Program().display.scopeColors[kColorObservationScreen]};
    dc.SelectPen(pen);
    const int left = Program().display.plotRect.left + x;
    dc.MoveTo(left, Program().display.plotRect.top);
    dc.LineTo(left, Program().display.plotRect.top + Program().display.plotRect.height);
}

void CFormTest::OnPlayback() {
    CVantiroDoc* doc = GetDocument();
    if (!doc) return;
    // Both ways out of the dialogs share these steps. The timer goes first, so it is no longer
    // running when the output is closed and the playback memory is freed.
    auto stop = [this] {
        KillTimer(21);
        CloseGeneratorOutput();
        FreePlaybackMemory();
        Program().bufferCycle.soundPlaybackActive = 0;
    };
    // Each round shows the choice dialog, starts the sound and shows a second dialog while it
    // plays. OK in the second one stops the sound and goes round again with the channel and volume
    // mode kept; any other answer ends the command.
    for (;;) {
        Cplayback play(GetFrame());
        play.m_nPlay = 1;
        play.m_nChannel = m_nPlaybackChannel;
        play.m_nVolumeMode = m_nPlaybackVolumeMode;
        // Without samples no channel is offered, whatever the document's count says; otherwise a
        // count of 5 is cut to 3.
        play.m_nChannelsWithData =
            Program().acquisition.sampleCount > 0 ? std::clamp(Program().document.channelCount, 0, 3) : 0;
        if (play.ShowModal() != wxID_OK) {
            stop();
            return;
        }
        m_nPlaybackChannel = play.m_nChannel;
        m_nPlaybackVolumeMode = play.m_nVolumeMode;
        Program().loggerControl.cursorStep = 0;
        PlayChannel(m_nPlaybackChannel, m_nPlaybackVolumeMode == 1);

        Cplayback playing(GetFrame());
        playing.m_nPlay = 0;
        playing.m_nChannel = m_nPlaybackChannel;
        playing.m_nVolumeMode = m_nPlaybackVolumeMode;
        playing.m_nChannelsWithData = play.m_nChannelsWithData;
        const int answer = playing.ShowModal();
        stop();
        if (answer != wxID_OK) return;
        Repaint();
    }
}

bool CFormTest::PlayChannel(int channel, bool normalise) {
    CVantiroDoc* doc = GetDocument();
    // Channels count from 1 here and from 0 in m_ChannelData, so channel 4 reads entry 3.
    if (!doc || channel < 1 || channel > 4) return false;
    // The output is the generator's: a running generator gives way.
    if (doc->m_GeneratorRunning) {
        doc->m_GeneratorRunning = false;
        SetButtonAnimation(kGeneratorAnimationClip, false);
    }
    CloseGeneratorOutput();
    // The controls are read into the members before the request is filled, since the time per
    // division is one of its sources.
    DoDataExchange(true);
    PlaybackRequest request;
    request.channel.samples = doc->m_ChannelData[static_cast<size_t>(channel - 1)];
    request.channel.displaySampleCount = GetDisplaySampleCount();
    request.channel.validSampleCount = Program().acquisition.sampleCount;
    request.normalise = normalise;
    request.inputType = Program().acquisition.inputType;
    request.loggerSamplingRate = Program().acquisition.acqSettings[9];
    request.viewRate = doc->m_SoundRate;
    // The index gives the unit and the factor below the length in it: 0.5 per division makes 5,
    // and a time per division of 0 or less falls back to 1.
    request.timeBaseIndex = Program().acquisition.timeBaseIndex;
    // The screen's time in the index's unit: ten divisions of the time base.
    request.timeBaseFactor = m_fTimePerDiv > 0 ? 10.0 * m_fTimePerDiv : 1.0;
    // The flag is raised before the sound starts, so it already holds when the first output is
    // produced, and is taken back if the start fails.
    Program().bufferCycle.soundPlaybackActive = 1;
    if (m_pSound->PlayChannel(request)) return true;
    Program().bufferCycle.soundPlaybackActive = 0;
    return false;
}
