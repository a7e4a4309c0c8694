// The generator's menu commands, its set-up and harmonics dialogs, and the playback of a captured channel.
#include <wx/window.h>

#include <algorithm>

#include "acquisition/generator_dialogs.h"
#include "acquisition/signal_generator.h"
#include "acquisition/sound_playback.h"
#include "display/mem_dc.h"
#include "shell/form_test.h"
#include "shell/modeless_windows.h"
#include "shell/vantiro_doc.h"
#include "shell/view_sound_io.h"
#include "state/globals_acquisition.h"
#include "state/globals_buffer_cycle.h"
#include "state/globals_display.h"
#include "state/globals_document.h"
#include "state/globals_file_state.h"
#include "state/globals_logger_control.h"
#include "state/globals_scope_switch.h"

namespace {

// The three modes exclude one another, so they are written together: each caller passes a single
// 1, and the other two flags are cleared in the same step.
void SetGeneratorModes(int waveform, int harmonics, int third) {
    g_WaveformMode = waveform;
    g_HarmonicsGenerator = harmonics;
    g_GeneratorThirdMode = third;
}

// The panel's values are already the settings: it is read by leaving it, and its window goes.
void CloseHarmonicsPanel() {
    // The other two modes call this whether or not the panel was ever opened.
    if (!g_pHarmonic) return;
    g_pHarmonic->Destroy();
    // The pointer is cleared at once, even if the window is deleted only later, so the next
    // OnHarmonicsGenerator builds a new panel instead of showing a dying one.
    g_pHarmonic = nullptr;
}

}  // namespace

// An open panel is used again, so repeating the command does not pile up windows. Its fields are
// filled by ShowSettings before ReadHarmonicsPanel reads them.
void CFormTest::OnHarmonicsGenerator() {
    SetGeneratorModes(0, 1, 0);
    if (!g_pHarmonic) {
        g_pHarmonic = new CHarmonic(GetFrame());
        g_pHarmonic->Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent&) { CloseHarmonicsPanel(); });
        // The frame takes its children with it at shut-down.
        g_pHarmonic->Bind(wxEVT_DESTROY, [](wxWindowDestroyEvent& event) {
            // Destroy events of child windows also travel up to this handler. The comparison keeps
            // the pointer until the panel itself goes, and leaves it alone if it is already
            // cleared or names a newer panel.
            if (event.GetEventObject() == g_pHarmonic) g_pHarmonic = nullptr;
            event.Skip();
        });
    }
    g_pHarmonic->ShowSettings();
    g_pHarmonic->Show();
    ReadHarmonicsPanel();
}

void CFormTest::OnWaveformGenerator() {
    SetGeneratorModes(1, 0, 0);
    CloseHarmonicsPanel();
}

void CFormTest::OnGeneratorThirdMode() {
    SetGeneratorModes(0, 0, 1);
    CloseHarmonicsPanel();
    DoDataExchange(false);
}

void CFormTest::OnResetGenerator() {
    g_GeneratorAmplitude = {20, 20};
    g_GeneratorWaveform[0] = g_GeneratorWaveform[1] = 0;
    g_GeneratorFrequency = {500, 504};
    g_GeneratorChannel = 0;
    // This member is what GeneratorFrequencyField returns while there are no controls, so it must
    // agree with the first entry of g_GeneratorFrequency. The controls are refreshed last, after
    // the settings have their new values.
    m_nGeneratorFrequency = 500;
    OnViewChannel1Only();
    RefreshGeneratorControls(1);
}

void CFormTest::OnFadeInOut() { g_FadeOut = g_FadeOut ? 0 : 1; }
void CFormTest::OnLoudspeakerMono() { g_MonoFlag = 1; }
void CFormTest::OnLoudspeakerStereo() { g_MonoFlag = 0; }

// The dialog comes up only while the generator is stopped; if it is running, the command goes
// straight to switching it. A fade-out or a playback still in progress makes the command do
// nothing.
void CFormTest::RunGeneratorSetup() {
    CVantiroDoc* doc = GetDocument();
    if (!doc || GeneratorFadeOutRunning() || PlaybackSounding()) return;
    if (!doc->m_GeneratorRunning) {
        CGeneratorSetup dialog(GetFrame());
        dialog.m_strChoice = m_strGeneratorTone;
        dialog.m_nLoudness = GeneratorPercentOfStep(g_GeneratorAmplitude[0]);
        if (dialog.ShowModal() != wxID_OK) return;
        m_strGeneratorTone = dialog.m_strChoice;
        g_GeneratorWaveform[0] = dialog.m_nPulse;
        // The inner max keeps the upper bound at 1 or more, since std::clamp needs bounds in
        // order. With a maximum of 0, any entry becomes 1.
        g_GeneratorFrequency[0] = std::clamp(dialog.m_nFrequency, 1, std::max(1, g_GeneratorMaxFrequency));
        g_GeneratorAmplitude[0] = GeneratorAmplitudeStep(dialog.m_nLoudness);
        RefreshGeneratorControls(0);
    }
    OnGeneratorOnOff();
    if (!m_pBackBuffer) return;
    gfx::Dc& dc = m_pBackBuffer->Dc();
    dc.SelectFont(m_Fonts[3]);
    // Opaque text paints its own background, which is how the spaces below wipe the caption. The
    // running flag is read after the switch, so the caption follows what really happened.
    dc.SetBackgroundMode(gfx::BackgroundMode::Opaque);
    dc.SetBackgroundColour(g_ScopeColors[kColorObservationScreen]);
    dc.SetTextColour(g_ScopeColors[kColorText]);
    dc.SetTextAlign(gfx::TA_CENTER);
    const int top = g_PlotRect.top + static_cast<int>(0.05 * g_PlotRect.height);
    if (doc->m_GeneratorRunning) {
        dc.TextOut(g_PlotRect.left + static_cast<int>(0.9 * g_PlotRect.width), top, "        Generator On       ");
    } else {
        dc.TextOut(g_PlotRect.left + static_cast<int>(0.95 * g_PlotRect.width), top, std::string(51, ' '));
    }
    ShowBackBuffer();
}

// The cursor is removed by drawing the same column again in the screen's colour, so the caller
// must pass the x it drew with. Only the back buffer changes here.
void CFormTest::DrawPlaybackCursor(int x, bool draw) {
    if (!m_pBackBuffer) return;
    gfx::Dc& dc = m_pBackBuffer->Dc();
    const gfx::Pen pen{gfx::PenStyle::Solid, 1,
                       draw ? g_ScopeColors[kColorText] : g_ScopeColors[kColorObservationScreen]};
    dc.SelectPen(pen);
    const int left = g_PlotRect.left + x;
    dc.MoveTo(left, g_PlotRect.top);
    dc.LineTo(left, g_PlotRect.top + g_PlotRect.height);
}

// Each round shows two dialogs: the first picks channel and volume mode, the second stays up
// during playback. OK in the second leads back to the first, and any other answer ends the
// command.
void CFormTest::OnPlayback() {
    CVantiroDoc* doc = GetDocument();
    if (!doc) return;
    // The timer and the output are shut before the playback memory is freed, as they may still be
    // using it.
    auto stop = [this] {
        KillTimer(21);
        CloseGeneratorOutput();
        FreePlaybackMemory();
        g_SoundPlaybackActive = 0;
    };
    for (;;) {
        Cplayback play(GetFrame());
        play.m_nPlay = 1;
        play.m_nChannel = m_nPlaybackChannel;
        play.m_nVolumeMode = m_nPlaybackVolumeMode;
        play.m_nChannelsWithData = g_SampleCount > 0 ? std::clamp(g_ChannelCount, 0, 3) : 0;
        if (play.ShowModal() != wxID_OK) {
            stop();
            return;
        }
        m_nPlaybackChannel = play.m_nChannel;
        m_nPlaybackVolumeMode = play.m_nVolumeMode;
        g_CursorStep = 0;
        PlayChannel(m_nPlaybackChannel, m_nPlaybackVolumeMode == 1);

        Cplayback playing(GetFrame());
        playing.m_nPlay = 0;
        playing.m_nChannel = m_nPlaybackChannel;
        playing.m_nVolumeMode = m_nPlaybackVolumeMode;
        playing.m_nChannelsWithData = play.m_nChannelsWithData;
        const int answer = playing.ShowModal();
        // Playback is stopped before the answer is looked at, so both ways out of the second
        // dialog leave the output closed.
        stop();
        if (answer != wxID_OK) return;
        Repaint();
    }
}

bool CFormTest::PlayChannel(int channel, bool normalise) {
    CVantiroDoc* doc = GetDocument();
    if (!doc || channel < 1 || channel > 4) return false;
    // The output is the generator's: a running generator gives way.
    if (doc->m_GeneratorRunning) {
        doc->m_GeneratorRunning = false;
        SetButtonAnimation(kGeneratorAnimationClip, false);
    }
    CloseGeneratorOutput();
    DoDataExchange(true);
    PlaybackRequest request;
    request.channel.samples = doc->m_ChannelData[static_cast<size_t>(channel - 1)];
    request.channel.displaySampleCount = GetDisplaySampleCount();
    request.channel.validSampleCount = g_SampleCount;
    request.normalise = normalise;
    request.inputType = g_InputType;
    request.loggerSamplingRate = g_AcqSettings[9];
    request.viewRate = doc->m_SoundRate;
    request.timeBaseIndex = g_TimeBaseIndex;
    // The screen's time in the index's unit: ten divisions of the time base.
    request.timeBaseFactor = m_fTimePerDiv > 0 ? 10.0 * m_fTimePerDiv : 1.0;
    // The flag is raised before the start and taken back if the start fails. After a success it
    // stays up until the stop step of OnPlayback clears it.
    g_SoundPlaybackActive = 1;
    if (m_pSound->PlayChannel(request)) return true;
    g_SoundPlaybackActive = 0;
    return false;
}
