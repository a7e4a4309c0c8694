// The view's scale, position and generator controls: the two spins, the three scroll bars, the position
// slider, the generator's channel, waveform and frequency boxes, and "Separate Time-Base for Each Channel".
#include <algorithm>
#include <wx/combobox.h>
#include <wx/event.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/scrolbar.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "acquisition/signal_generator.h"
#include "display/scale_controls.h"
#include "platform/wx_services.h"
#include "shell/form_controls.h"
#include "shell/form_test.h"
#include "shell/vantiro_doc.h"
#include "shell/view_sound_io.h"
#include "state/globals_acquisition.h"
#include "state/globals_display.h"
#include "state/globals_document.h"
#include "state/globals_file_state.h"
#include "state/globals_mouse.h"
#include "state/globals_painters.h"
#include "state/scale_state.h"

// Translates wx scroll events into the program's codes for OnHScroll. The wx event types are
// run-time values rather than constants, so a switch cannot be used. Top and bottom stand for the
// left and right ends, as the bars are horizontal. Any other event becomes kScrollOther.
int ScrollCodeOf(wxEventType type) {
    if (type == wxEVT_SCROLL_LINEUP) return kScrollLineLeft;
    if (type == wxEVT_SCROLL_LINEDOWN) return kScrollLineRight;
    if (type == wxEVT_SCROLL_PAGEUP) return kScrollPageLeft;
    if (type == wxEVT_SCROLL_PAGEDOWN) return kScrollPageRight;
    if (type == wxEVT_SCROLL_THUMBRELEASE) return kScrollThumbPosition;
    if (type == wxEVT_SCROLL_THUMBTRACK) return kScrollThumbTrack;
    if (type == wxEVT_SCROLL_TOP) return kScrollLeftEnd;
    if (type == wxEVT_SCROLL_BOTTOM) return kScrollRightEnd;
    return kScrollOther;
}

// To be called once per form: Bind adds handlers without replacing earlier ones, so a second call
// would run each of them twice. The handlers capture this, so the view must live as long as the
// form sends events.
void CFormTest::BindScaleControls() {
    FormControls& c = *m_pControls;
    // The spins: wx reports the value already moved, and a veto puts it back.
    auto spin = [this](int id, bool (CFormTest::*step)(int)) {
        // The step method receives a table index, not the raw spin value. It returns false to
        // refuse the move, which leads to the veto.
        m_pForm->Bind(
            wxEVT_SPIN_UP,
            [this, id, step](wxSpinEvent& event) {
                if (!(this->*step)(m_pControls->SpinStepOfValue(id, event.GetPosition()))) event.Veto();
            },
            id);
        m_pForm->Bind(
            wxEVT_SPIN_DOWN,
            [this, id, step](wxSpinEvent& event) {
                if (!(this->*step)(m_pControls->SpinStepOfValue(id, event.GetPosition()))) event.Veto();
            },
            id);
    };
    spin(IDC_TIME_SPIN, &CFormTest::OnTimeBaseSpin);
    spin(IDC_AMP_SPIN, &CFormTest::OnAmplitudeSpin);
    auto scroll = [this](const auto& tag) {
        for (int id : {IDC_AMPLITUDE_SCROLL, IDC_FREQUENCY_SCROLL, IDC_POSITION_SCROLL}) {
            m_pForm->Bind(
                tag,
                [this, id](wxScrollEvent& event) {
                    // The wx bar counts from 0, while the program's range has its own minimum, so
                    // the minimum is added: position 5 on a bar starting at 1 becomes 6.
                    const ScrollRange range = m_pControls->ProgramScrollRange(id);
                    OnHScroll(id, ScrollCodeOf(event.GetEventType()), event.GetPosition() + range.minimum);
                },
                id);
        }
    };
    scroll(wxEVT_SCROLL_LINEUP);
    scroll(wxEVT_SCROLL_LINEDOWN);
    scroll(wxEVT_SCROLL_PAGEUP);
    scroll(wxEVT_SCROLL_PAGEDOWN);
    scroll(wxEVT_SCROLL_THUMBRELEASE);
    scroll(wxEVT_SCROLL_THUMBTRACK);
    scroll(wxEVT_SCROLL_TOP);
    scroll(wxEVT_SCROLL_BOTTOM);
    // GTK sends a slider event on every move of the thumb, as the old slider redrew itself.
    m_pForm->Bind(
        wxEVT_SLIDER, [this](wxCommandEvent&) { OnSlider1CustomDraw(); }, IDC_POSITION_SLIDER);
    m_pForm->Bind(
        wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnSelEndOkGeneratorChannel(); }, IDC_GENERATOR_CHANNEL_COMBO);
    m_pForm->Bind(
        wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnSelEndOkWaveform(); }, IDC_WAVEFORM_COMBO);
    m_pForm->Bind(
        wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnGeneratorChannel(0); }, IDC_GENERATOR_RADIO1);
    m_pForm->Bind(
        wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnGeneratorChannel(1); }, IDC_GENERATOR_RADIO2);
    // Each change of the text arrives here with false, so the box is not rewritten while typing.
    // Enter and loss of focus pass true.
    m_pForm->Bind(
        wxEVT_TEXT, [this](wxCommandEvent&) { OnChangeGeneratorFrequency(false); }, IDC_FREQUENCY_EDIT);
    // wx sends this event if the box was created with wxTE_PROCESS_ENTER.
    m_pForm->Bind(
        wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnChangeGeneratorFrequency(true); }, IDC_FREQUENCY_EDIT);
    if (wxTextCtrl* edit = c.Edit(IDC_FREQUENCY_EDIT)) {
        // Focus events do not travel up to the parent window, so this one is bound to the box
        // itself. Skip lets the control do its own focus handling.
        edit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
            event.Skip();
            OnChangeGeneratorFrequency(true);
        });
    }
}

// Refusal comes before any change, so a vetoed spin leaves the scale as it was.
bool CFormTest::OnTimeBaseSpin(int k) {
    if (TimeBaseStepRefused(k)) return false;
    m_fTimePerDiv = g_TimeBasePerDivision[static_cast<size_t>(k)];
    g_ViewChanged = 1;
    // DoDataExchange(false) writes the members to the controls. The scroll member is refreshed
    // first, or the frequency bar would jump back to an outdated position.
    m_nFrequencyScroll = m_pControls->LastProgramScrollPos(IDC_FREQUENCY_SCROLL);
    DoDataExchange(false);
    SyncChannelRadios();
    ApplyTimeBase(0);
    return true;
}

// Steps 0 to 5 are accepted. The new value per division is taken from the active channel's own row
// of the table, so the same step can mean different scales on different channels.
bool CFormTest::OnAmplitudeSpin(int i) {
    g_ViewChanged = 1;
    if (i < 0 || i > 5) return false;
    const size_t c = static_cast<size_t>(std::clamp(g_ActiveChannel, 0, 5));
    m_fAmpPerDiv = g_ChannelAmpDivTable[c][static_cast<size_t>(i)];
    g_ChannelAmpStep[c] = i;
    if (g_DisplayMode == 21 || g_DisplayMode == 22) g_ClearXYPending = 1;
    m_nFrequencyScroll = m_pControls->LastProgramScrollPos(IDC_FREQUENCY_SCROLL);
    DoDataExchange(false);
    SyncChannelRadios();
    ApplyAmplitudeScale();
    return true;
}

// Keeps a running generator on what the form now shows: its refills read these settings.
void CFormTest::SyncRunningGenerator() {
    GeneratorSettings& settings = m_pSound->m_Generator;
    for (size_t ch = 0; ch < 2; ++ch) {
        settings.frequency[ch] = g_GeneratorFrequency[ch];
        settings.waveform[ch] = g_GeneratorWaveform[ch];
        settings.amplitudeStep[ch] = g_GeneratorAmplitude[ch];
        // The generator takes the amplitude as well as the step, so it is worked out again from
        // the step on each call.
        settings.amplitude[ch] = GeneratorAmplitudeOfStep(g_GeneratorAmplitude[ch]);
    }
}

// Handles the three bars. The two generator bars store the setting for the selected channel,
// update its display and run on to the check at the end. The position bar moves the channels'
// start samples, repaints and returns.
void CFormTest::OnHScroll(int barId, int code, int thumb) {
    FormControls& c = *m_pControls;
    const int position = c.LastProgramScrollPos(barId);
    const size_t channel = static_cast<size_t>(std::clamp(g_GeneratorChannel, 0, 1));
    if (barId == IDC_AMPLITUDE_SCROLL) {
        const int step = AmplitudeBarPosition(code, position, thumb);
        c.SetProgramScrollPos(barId, step);
        m_nAmplitudeScroll = step;
        // The bar has 20 steps for 100 percent, so step 7 shows 35.
        m_nGeneratorAmplitude = step * 100 / 20;
        if (wxStaticText* percent = c.Text(IDC_AMPLITUDE_TEXT))
            percent->SetLabel(wxString::Format("%d", m_nGeneratorAmplitude));
        g_GeneratorAmplitude[channel] = step;
        // The same step on a 16-bit scale, rounded down: 20 gives 65535, 10 gives 32767 and 1
        // gives 3276. Just step 0 gives 0, which switches the channel's indicator off below.
        g_GeneratorAmplitudeCode[channel] = static_cast<unsigned>(step) * 65535u / 20u;
        SyncRunningGenerator();
        DrawGeneratorIndicators(g_GeneratorAmplitudeCode[0] != 0, g_GeneratorAmplitudeCode[1] != 0);
    } else if (barId == IDC_FREQUENCY_SCROLL) {
        const int frequency = FrequencyBarPosition(code, position, thumb, g_GeneratorMaxFrequency);
        c.SetProgramScrollPos(barId, frequency);
        // Read back from the control, so that the stored frequency is the position the bar really
        // holds.
        g_GeneratorFrequency[channel] = c.LastProgramScrollPos(barId);
        m_nFrequencyScroll = g_GeneratorFrequency[channel];
        m_nGeneratorFrequency = g_GeneratorFrequency[channel];
        // ChangeValue sends no text event, unlike SetValue, so this does not call
        // OnChangeGeneratorFrequency in turn.
        if (wxTextCtrl* edit = c.Edit(IDC_FREQUENCY_EDIT))
            edit->ChangeValue(wxString::Format("%d", m_nGeneratorFrequency));
        SyncRunningGenerator();
    } else if (barId == IDC_POSITION_SCROLL) {
        g_ViewChanged = 1;
        const int p = PositionBarPosition(code, position, thumb, m_fTimePerDiv, g_PositionBarRange);
        c.SetProgramScrollPos(barId, p);
        const int kept = c.LastProgramScrollPos(barId);
        const double full = g_TimeBaseSteps[0];
        const double n = GetDisplaySampleCount();
        auto place = [&](size_t k) {
            g_ChannelScrollPos[k] = kept;
            // The start depends on the channel's own time span, so one bar position can give
            // different start samples on channels with different spans.
            g_ChannelStartSample[k] = PositionBarStart(full, g_ChannelTimeSpan[k], kept, n, g_PositionBarRange);
        };
        if (g_SeparateTimeBase) {
            place(static_cast<size_t>(std::clamp(g_ActiveChannel, 0, 5)));
        } else {
            // With a common time base, all six channels follow the bar.
            for (size_t k = 0; k < 6; ++k) place(k);
        }
        PaintScope(true);
        return;
    } else {
        return;
    }
    // The whole record on screen leaves nothing to position.
    const size_t active = static_cast<size_t>(std::clamp(g_ActiveChannel, 0, 5));
    if (FindScaleStep(g_ChannelTimeSpan[active], g_TimeBaseSteps.data(), 1) == 0)
        c.EnableProgramScroll(IDC_POSITION_SCROLL, false);
}

// Switching on needs no copying, since each channel already has its own position. Switching off
// gives channels 1 to 3 the active channel's position and start: with index 1 active at position
// 40, indexes 0 and 2 also go to 40. If the active index lies outside 0 to 2, the positions stay
// as they are.
void CFormTest::OnSeparateTimeBase() {
    if (!g_SeparateTimeBase) {
        g_SeparateTimeBase = 1;
    } else {
        g_SeparateTimeBase = 0;
        if (g_ActiveChannel >= 0 && g_ActiveChannel <= 2) {
            const size_t a = static_cast<size_t>(g_ActiveChannel);
            for (size_t k = 0; k < 3; ++k) {
                g_ChannelScrollPos[k] = g_ChannelScrollPos[a];
                g_ChannelStartSample[k] = g_ChannelStartSample[a];
            }
        }
    }
    Repaint();
}

// Shows the stored waveform, frequency and amplitude of the newly chosen channel; the generator's
// own settings do not change. An empty box selects the first entry.
void CFormTest::OnSelEndOkGeneratorChannel() {
    wxComboBox* box = m_pControls->Combo(IDC_GENERATOR_CHANNEL_COMBO);
    if (!box) return;
    if (box->GetValue().empty()) box->SetSelection(0);
    // GetSelection returns -1 when the text matches no entry, and that counts as the first
    // channel.
    g_GeneratorChannel = std::max(0, box->GetSelection());
    const size_t ch = static_cast<size_t>(std::clamp(g_GeneratorChannel, 0, 1));
    if (wxComboBox* waveform = m_pControls->Combo(IDC_WAVEFORM_COMBO))
        waveform->SetSelection(std::clamp(g_GeneratorWaveform[ch], 0, 1));
    m_pControls->SetProgramScrollPos(IDC_FREQUENCY_SCROLL, g_GeneratorFrequency[ch]);
    m_nFrequencyScroll = g_GeneratorFrequency[ch];
    m_nGeneratorFrequency = g_GeneratorFrequency[ch];
    if (wxTextCtrl* edit = m_pControls->Edit(IDC_FREQUENCY_EDIT))
        edit->ChangeValue(wxString::Format("%d", m_nGeneratorFrequency));
    m_pControls->SetProgramScrollPos(IDC_AMPLITUDE_SCROLL, g_GeneratorAmplitude[ch]);
    m_nAmplitudeScroll = g_GeneratorAmplitude[ch];
}

// Stores the waveform for the selected generator channel and passes it on to a running generator.
// Text that matches no entry counts as waveform 0.
void CFormTest::OnSelEndOkWaveform() {
    wxComboBox* box = m_pControls->Combo(IDC_WAVEFORM_COMBO);
    if (!box) return;
    if (box->GetValue().empty()) box->SetSelection(0);
    g_GeneratorWaveform[static_cast<size_t>(std::clamp(g_GeneratorChannel, 0, 1))] = std::max(0, box->GetSelection());
    SyncRunningGenerator();
}

// The radio buttons' way of choosing the channel, which also sets the combo box to match. Setting
// these controls from code sends no wx event, so the handlers do not call each other. Both radio
// buttons must exist, as they are used without a null check.
void CFormTest::OnGeneratorChannel(int channel) {
    g_GeneratorChannel = std::clamp(channel, 0, 1);
    const size_t ch = static_cast<size_t>(g_GeneratorChannel);
    FormControls& c = *m_pControls;
    c.Radio(IDC_GENERATOR_RADIO1)->SetValue(ch == 0);
    c.Radio(IDC_GENERATOR_RADIO2)->SetValue(ch == 1);
    if (wxComboBox* box = c.Combo(IDC_GENERATOR_CHANNEL_COMBO)) box->SetSelection(static_cast<int>(ch));
    if (wxComboBox* waveform = c.Combo(IDC_WAVEFORM_COMBO))
        waveform->SetSelection(std::clamp(g_GeneratorWaveform[ch], 0, 1));
    m_nFrequencyScroll = g_GeneratorFrequency[ch];
    m_nGeneratorFrequency = g_GeneratorFrequency[ch];
    m_nAmplitudeScroll = g_GeneratorAmplitude[ch];
    m_nGeneratorAmplitude = g_GeneratorAmplitude[ch] * 100 / 20;
    m_strGeneratorChannel = ch == 0 ? "Channel 1" : "Channel 2";
    // Comes last, because it writes the members set above to the controls.
    DoDataExchange(false);
}

void CFormTest::OnChangeGeneratorFrequency(bool showClamped) {
    wxTextCtrl* edit = m_pControls->Edit(IDC_FREQUENCY_EDIT);
    if (!edit) return;
    long typed = 0;
    // On failure ToLong can leave the part it managed to read, as with "12a", so the value is set
    // to 0 again.
    if (!edit->GetValue().ToLong(&typed)) typed = 0;
    // Empty or unreadable text ends up as 1, and with a maximum of 5000 an entry of 9000 becomes
    // 5000. The inner max keeps the upper bound from falling below 1, which std::clamp does not
    // allow.
    const int frequency = static_cast<int>(std::clamp<long>(typed, 1, std::max(1, g_GeneratorMaxFrequency)));
    const size_t ch = static_cast<size_t>(std::clamp(g_GeneratorChannel, 0, 1));
    g_GeneratorFrequency[ch] = frequency;
    m_nGeneratorFrequency = frequency;
    m_nFrequencyScroll = frequency;
    m_pControls->SetProgramScrollPos(IDC_FREQUENCY_SCROLL, frequency);
    // Shown back only when the typing ends, so a number can be typed digit by digit.
    if (showClamped && edit->GetValue() != wxString::Format("%d", frequency))
        edit->ChangeValue(wxString::Format("%d", frequency));
    SyncRunningGenerator();
}

// Stores the slider's place for the active channel and repaints. An active index outside 0 to 5
// stores nothing, but the repaint still happens.
void CFormTest::OnSlider1CustomDraw() {
    wxSlider* slider = m_pControls->Slider(IDC_POSITION_SLIDER);
    if (!slider) return;
    if (g_ActiveChannel >= 0 && g_ActiveChannel <= 5)
        g_ChannelSliderPos[static_cast<size_t>(g_ActiveChannel)] = slider->GetValue();
    g_ViewChanged = 1;
    // In modes 21 and 22 a moved position, like a new amplitude step in OnAmplitudeSpin, also
    // requests a clear through g_ClearXYPending.
    if (g_DisplayMode == 21 || g_DisplayMode == 22) g_ClearXYPending = 1;
    PaintScope(true);
}

// Sets the position bar to a channel's stored position, with channels counted from 1 to 6. Another
// number, or a call before the controls exist, does nothing. A channel whose time span is the full
// g_TimeBaseSteps[0] gets the bar disabled instead.
void CFormTest::SyncPositionBar(int channel) {
    if (!m_pControls || channel < 1 || channel > 6) return;
    const size_t c = static_cast<size_t>(channel - 1);
    if (FindScaleStep(g_ChannelTimeSpan[c], g_TimeBaseSteps.data(), 1) == 0) {
        m_pControls->EnableProgramScroll(IDC_POSITION_SCROLL, false);
        return;
    }
    m_pControls->SetProgramScrollPos(IDC_POSITION_SCROLL, g_ChannelScrollPos[c]);
}
