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
#include "shell/view/form_controls.h"
#include "shell/view/form_test.h"
#include "shell/app/vantiro_doc.h"
#include "shell/view/view_sound_io.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/scale_state.h"
#include "shell/app/program.h"

// Turns the events of the spins, scroll bars, slider and generator boxes into program settings and
// keeps the controls showing the same values. BindScaleControls routes each event to its handler,
// with ScrollCodeOf translating wx scroll types into the program's codes and any unlisted type
// into kScrollOther. The handlers for the trace store a scale or position per channel, mark the
// view as changed and have the scope redrawn or rescaled. The generator handlers work on the
// channel held in m_LoadedSettings, and those that change a value finish with
// SyncRunningGenerator, so that a generator already running follows the form.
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

// The form and its controls must exist before this runs, since neither pointer is tested. The
// handlers capture the view itself, so it has to live as long as they can fire.
void CFormTest::BindScaleControls() {
    FormControls& c = *m_pControls;
    // The spins: wx reports the value already moved, and a veto puts it back.
    auto spin = [this](int id, bool (CFormTest::*step)(int)) {
        m_pForm->Bind(
            wxEVT_SPIN_UP,
            [this, id, step](wxSpinEvent& event) {
                // The step function returns false to refuse a move, and only then is the event
                // vetoed. The spin's raw value is first translated into a step number.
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
                    // A wx scroll bar counts from 0, while the program's range may start
                    // elsewhere. With a minimum of 1, wx position 0 reaches OnHScroll as 1.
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
    // Each keystroke takes effect at once but leaves the text alone; Enter and loss of focus also
    // write the corrected number back.
    m_pForm->Bind(
        wxEVT_TEXT, [this](wxCommandEvent&) { OnChangeGeneratorFrequency(false); }, IDC_FREQUENCY_EDIT);
    m_pForm->Bind(
        wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnChangeGeneratorFrequency(true); }, IDC_FREQUENCY_EDIT);
    if (wxTextCtrl* edit = c.Edit(IDC_FREQUENCY_EDIT)) {
        // Focus events do not travel up to the parent window, so this one is bound on the edit box
        // itself.
        edit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
            // Without Skip the text control would miss its own handling of the lost focus.
            event.Skip();
            OnChangeGeneratorFrequency(true);
        });
    }
}

// Returns false to have the spin put back. The refusal is tested before k is used as an index or
// anything is changed.
bool CFormTest::OnTimeBaseSpin(int k) {
    if (TimeBaseStepRefused(Program(), k)) return false;
    m_fTimePerDiv = Program().document.timeBasePerDivision[static_cast<size_t>(k)];
    Program().painters.viewChanged = 1;
    // The member is refreshed from the bar first, so the exchange below works with the bar's
    // present position and not an older one.
    m_nFrequencyScroll = m_pControls->LastProgramScrollPos(IDC_FREQUENCY_SCROLL);
    DoDataExchange(false);
    SyncChannelRadios();
    ApplyTimeBase(0);
    return true;
}

// Handles one amplitude step for the active channel; a step outside 0 to 5 is refused before the
// table is read.
bool CFormTest::OnAmplitudeSpin(int i) {
    Program().painters.viewChanged = 1;
    if (i < 0 || i > 5) return false;
    // An active channel outside the table is pulled to the nearest valid row, so -1 uses row 0.
    const size_t c = static_cast<size_t>(std::clamp(Program().display.activeChannel, 0, 5));
    m_fAmpPerDiv = Program().painters.channelAmpDivTable[c][static_cast<size_t>(i)];
    Program().painters.channelAmpStep[c] = i;
    // The two modes that plot one channel against the other also ask for their picture to be
    // cleared; the other modes do not.
    if (Program().display.displayMode == DisplayMode::Channel1VsChannel2 ||
        Program().display.displayMode == DisplayMode::Channel2VsChannel1)
        Program().painters.clearXYPending = 1;
    m_nFrequencyScroll = m_pControls->LastProgramScrollPos(IDC_FREQUENCY_SCROLL);
    DoDataExchange(false);
    SyncChannelRadios();
    ApplyAmplitudeScale();
    return true;
}

// Keeps a running generator on what the form now shows: its refills read these settings.
void CFormTest::SyncRunningGenerator() {
    GeneratorSettings& settings = m_pSound->m_Generator;
    // Both channels are copied each time, so a caller need not say which one it changed.
    for (size_t ch = 0; ch < 2; ++ch) {
        settings.frequency[ch] = Program().acquisition.generatorFrequency[ch];
        settings.waveform[ch] = Program().acquisition.generatorWaveform[ch];
        settings.amplitudeStep[ch] = Program().acquisition.generatorAmplitude[ch];
        // The step is kept for the controls, and the amplitude itself is derived from it here.
        settings.amplitude[ch] = GeneratorAmplitudeOfStep(Program().acquisition.generatorAmplitude[ch]);
    }
}

// Works out the new position from the bar's last one, the scroll code and the thumb, then stores
// it. An unknown bar id changes nothing.
void CFormTest::OnHScroll(int barId, int code, int thumb) {
    FormControls& c = *m_pControls;
    const int position = c.LastProgramScrollPos(barId);
    const size_t channel = static_cast<size_t>(std::clamp(m_LoadedSettings.generatorChannel, 0, 1));
    if (barId == IDC_AMPLITUDE_SCROLL) {
        const int step = AmplitudeBarPosition(code, position, thumb);
        c.SetProgramScrollPos(barId, step);
        m_nAmplitudeScroll = step;
        // There are 20 steps to 100 percent, so step 7 shows as 35.
        m_nGeneratorAmplitude = step * 100 / 20;
        c.SetCaption(IDC_AMPLITUDE_TEXT, wxString::Format("%d", m_nGeneratorAmplitude));
        Program().acquisition.generatorAmplitude[channel] = step;
        // Scales the step to the full 16-bit range in whole numbers: step 10 gives 32767 and step
        // 20 gives 65535. Multiplying before dividing keeps the precision, and the product still
        // fits an unsigned.
        m_Look.generatorAmplitudeCode[channel] = static_cast<unsigned>(step) * 65535u / 20u;
        SyncRunningGenerator();
        // A channel's indicator depends only on its code being other than zero, so step 0 counts
        // as off.
        DrawGeneratorIndicators(m_Look.generatorAmplitudeCode[0] != 0, m_Look.generatorAmplitudeCode[1] != 0);
    } else if (barId == IDC_FREQUENCY_SCROLL) {
        const int frequency = FrequencyBarPosition(code, position, thumb, Program().acquisition.generatorMaxFrequency);
        c.SetProgramScrollPos(barId, frequency);
        // The value is read back from the bar rather than taken from the calculation, so the
        // setting matches what the bar really holds.
        Program().acquisition.generatorFrequency[channel] = c.LastProgramScrollPos(barId);
        m_nFrequencyScroll = Program().acquisition.generatorFrequency[channel];
        m_nGeneratorFrequency = Program().acquisition.generatorFrequency[channel];
        // ChangeValue sends no text event, so this update does not come back through
        // OnChangeGeneratorFrequency.
        if (wxTextCtrl* edit = c.Edit(IDC_FREQUENCY_EDIT))
            edit->ChangeValue(wxString::Format("%d", m_nGeneratorFrequency));
        SyncRunningGenerator();
    } else if (barId == IDC_POSITION_SCROLL) {
        Program().painters.viewChanged = 1;
        const int p = PositionBarPosition(code, position, thumb, m_fTimePerDiv, Program().display.positionBarRange);
        c.SetProgramScrollPos(barId, p);
        const int kept = c.LastProgramScrollPos(barId);
        const double full = Program().display.timeBaseSteps[0];
        const double n = GetDisplaySampleCount();
        // Stores the bar's position for one channel and turns it into a first sample using that
        // channel's own time span. The same bar position can therefore mean different samples on
        // channels with different spans.
        auto place = [&](size_t k) {
            Program().display.channelScrollPos[k] = kept;
            Program().painters.channelStartSample[k] = PositionBarStart(full, Program().display.channelTimeSpan[k],
                                                                        kept, n, Program().display.positionBarRange);
        };
        // With separate time bases only the active channel moves; otherwise all six move together.
        if (Program().painters.separateTimeBase) {
            place(static_cast<size_t>(std::clamp(Program().display.activeChannel, 0, 5)));
        } else {
            for (size_t k = 0; k < 6; ++k) place(k);
        }
        PaintScope(true);
        // The position bar is finished here; the check below is for the two generator bars.
        return;
    } else {
        return;
    }
    // The whole record on screen leaves nothing to position.
    const size_t active = static_cast<size_t>(std::clamp(Program().display.activeChannel, 0, 5));
    // A result of 0 means that the active channel's span equals the first time-base step, the one
    // covering the full record.
    if (FindScaleStep(Program().display.channelTimeSpan[active], Program().display.timeBaseSteps.data(), 1) == 0)
        c.EnableProgramScroll(IDC_POSITION_SCROLL, false);
}

// Flips between separate and common time bases and repaints either way.
void CFormTest::OnSeparateTimeBase() {
    if (!Program().painters.separateTimeBase) {
        Program().painters.separateTimeBase = 1;
    } else {
        Program().painters.separateTimeBase = 0;
        // On return to a common time base, the first three channels take over the active one's
        // position. If channel index 1 starts at sample 400, indexes 0 and 2 start there too. With
        // an active index outside 0 to 2 nothing is copied, and indexes 3 to 5 are never touched
        // here.
        if (Program().display.activeChannel >= 0 && Program().display.activeChannel <= 2) {
            const size_t a = static_cast<size_t>(Program().display.activeChannel);
            for (size_t k = 0; k < 3; ++k) {
                Program().display.channelScrollPos[k] = Program().display.channelScrollPos[a];
                Program().painters.channelStartSample[k] = Program().painters.channelStartSample[a];
            }
        }
    }
    Repaint();
}

// Shows the stored settings of the picked channel in the controls; the stored settings themselves
// do not change.
void CFormTest::OnSelEndOkGeneratorChannel() {
    wxComboBox* box = m_pControls->Combo(IDC_GENERATOR_CHANNEL_COMBO);
    if (!box) return;
    // An empty box counts as the first channel. SetSelection sends no event, so the handler is not
    // entered again.
    if (box->GetValue().empty()) box->SetSelection(0);
    m_LoadedSettings.generatorChannel = std::max(0, box->GetSelection());
    // Keeps the index within the two generator channels, whatever the box returned.
    const size_t ch = static_cast<size_t>(std::clamp(m_LoadedSettings.generatorChannel, 0, 1));
    if (wxComboBox* waveform = m_pControls->Combo(IDC_WAVEFORM_COMBO))
        waveform->SetSelection(std::clamp(Program().acquisition.generatorWaveform[ch], 0, 1));
    m_pControls->SetProgramScrollPos(IDC_FREQUENCY_SCROLL, Program().acquisition.generatorFrequency[ch]);
    m_nFrequencyScroll = Program().acquisition.generatorFrequency[ch];
    m_nGeneratorFrequency = Program().acquisition.generatorFrequency[ch];
    if (wxTextCtrl* edit = m_pControls->Edit(IDC_FREQUENCY_EDIT))
        edit->ChangeValue(wxString::Format("%d", m_nGeneratorFrequency));
    m_pControls->SetProgramScrollPos(IDC_AMPLITUDE_SCROLL, Program().acquisition.generatorAmplitude[ch]);
    m_nAmplitudeScroll = Program().acquisition.generatorAmplitude[ch];
}

void CFormTest::OnSelEndOkWaveform() {
    wxComboBox* box = m_pControls->Combo(IDC_WAVEFORM_COMBO);
    if (!box) return;
    if (box->GetValue().empty()) box->SetSelection(0);
    // The waveform is stored as its index in the list, for the channel now selected; no selection
    // (-1) becomes 0.
    Program().acquisition.generatorWaveform[static_cast<size_t>(std::clamp(m_LoadedSettings.generatorChannel, 0, 1))] =
        std::max(0, box->GetSelection());
    SyncRunningGenerator();
}

// Does for the radio buttons what OnSelEndOkGeneratorChannel does for the box, and sets the box as
// well so both show the same channel. The values go through members and a final exchange instead
// of straight into the bars.
void CFormTest::OnGeneratorChannel(int channel) {
    m_LoadedSettings.generatorChannel = std::clamp(channel, 0, 1);
    const size_t ch = static_cast<size_t>(m_LoadedSettings.generatorChannel);
    FormControls& c = *m_pControls;
    c.Radio(IDC_GENERATOR_RADIO1)->SetValue(ch == 0);
    c.Radio(IDC_GENERATOR_RADIO2)->SetValue(ch == 1);
    if (wxComboBox* box = c.Combo(IDC_GENERATOR_CHANNEL_COMBO)) box->SetSelection(static_cast<int>(ch));
    if (wxComboBox* waveform = c.Combo(IDC_WAVEFORM_COMBO))
        waveform->SetSelection(std::clamp(Program().acquisition.generatorWaveform[ch], 0, 1));
    m_nFrequencyScroll = Program().acquisition.generatorFrequency[ch];
    m_nGeneratorFrequency = Program().acquisition.generatorFrequency[ch];
    m_nAmplitudeScroll = Program().acquisition.generatorAmplitude[ch];
    // The same conversion as in OnHScroll: step 20 reads as 100.
    m_nGeneratorAmplitude = Program().acquisition.generatorAmplitude[ch] * 100 / 20;
    m_strGeneratorChannel = ch == 0 ? "Channel 1" : "Channel 2";
    DoDataExchange(false);
}

// Takes the typed frequency for the selected channel and brings the bar, the members and a running
// generator into line with it.
void CFormTest::OnChangeGeneratorFrequency(bool showClamped) {
    wxTextCtrl* edit = m_pControls->Edit(IDC_FREQUENCY_EDIT);
    if (!edit) return;
    long typed = 0;
    // A failed conversion may leave a partial number behind, so it is reset; empty text or "12x"
    // counts as 0 and then becomes 1.
    if (!edit->GetValue().ToLong(&typed)) typed = 0;
    // With a maximum of 5000, typing 70000 gives 5000. The inner max keeps the upper bound from
    // falling below 1, as std::clamp needs its bounds in order.
    const int frequency =
        static_cast<int>(std::clamp<long>(typed, 1, std::max(1, Program().acquisition.generatorMaxFrequency)));
    const size_t ch = static_cast<size_t>(std::clamp(m_LoadedSettings.generatorChannel, 0, 1));
    Program().acquisition.generatorFrequency[ch] = frequency;
    m_nGeneratorFrequency = frequency;
    m_nFrequencyScroll = frequency;
    m_pControls->SetProgramScrollPos(IDC_FREQUENCY_SCROLL, frequency);
    // Shown back only when the typing ends, so a number can be typed digit by digit.
    if (showClamped && edit->GetValue() != wxString::Format("%d", frequency))
        edit->ChangeValue(wxString::Format("%d", frequency));
    SyncRunningGenerator();
}

void CFormTest::OnSlider1CustomDraw() {
    wxSlider* slider = m_pControls->Slider(IDC_POSITION_SLIDER);
    if (!slider) return;
    // The slider's value is kept per channel. With no valid active channel it is not stored, but
    // the scope is still redrawn.
    if (Program().display.activeChannel >= 0 && Program().display.activeChannel <= 5)
        Program().painters.channelSliderPos[static_cast<size_t>(Program().display.activeChannel)] = slider->GetValue();
    Program().painters.viewChanged = 1;
    if (Program().display.displayMode == DisplayMode::Channel1VsChannel2 ||
        Program().display.displayMode == DisplayMode::Channel2VsChannel1)
        Program().painters.clearXYPending = 1;
    PaintScope(true);
}

// Brings the position bar to a channel's stored position. Channels count from 1 here, so channel 3
// uses index 2; a number outside 1 to 6 is ignored.
void CFormTest::SyncPositionBar(int channel) {
    if (!m_pControls || channel < 1 || channel > 6) return;
    const size_t c = static_cast<size_t>(channel - 1);
    // When the span already covers the full record there is nothing to scroll, so the bar is
    // disabled and its position left alone.
    if (FindScaleStep(Program().display.channelTimeSpan[c], Program().display.timeBaseSteps.data(), 1) == 0) {
        m_pControls->EnableProgramScroll(IDC_POSITION_SCROLL, false);
        return;
    }
    m_pControls->SetProgramScrollPos(IDC_POSITION_SCROLL, Program().display.channelScrollPos[c]);
}
