// The view's scope-display members: painting through the back buffer, scale controls, colour choice.
#include <algorithm>
#include <wx/colordlg.h>
#include <wx/dcclient.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include "display/color_settings.h"
#include "display/mem_dc.h"
#include "display/scope_data.h"
#include "display/scope_painter.h"
#include "platform/text_encoding.h"
#include "sensors/install_folder.h"
#include "shell/view/form_controls.h"
#include "shell/view/form_test.h"
#include "shell/view/paint_result.h"
#include "shell/app/vantiro_doc.h"
#include "state/document_data.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/scale_state.h"
#include "shell/app/program.h"

namespace {

// The copy runs in order, so an index picks the same font in the view's array and in the painter's
// set. ScopeFonts must have room for the 13 entries copied here. The set comes back by value, and
// each caller holds it in a local for as long as its painter lives.
ScopeFonts FontsOf(const std::array<gfx::Font, 13>& viewFonts) {
    ScopeFonts fonts;
    std::copy(viewFonts.begin(), viewFonts.end(), fonts.begin());
    return fonts;
}


// Keeps what a paint computed; a measurement on one trace makes its channel the form's.
void KeepAndShow(CFormTest& view, const ScopePaintResult& result) {
    // Storing comes first because the two view calls below read the active channel from Program()
    // and not from the result passed in.
    KeepPaintResult(Program(), result);
    if (!result.activeChannel) return;
    view.UpdateScaleControls();
    view.SyncChannelRadios();
}

}  // namespace

// Paints into the back buffer and, with flush set, copies the finished picture to the form at once
// through a client DC. Without flush the picture stays in the buffer until something else copies
// it. Before the buffer exists the call does nothing.
void CFormTest::PaintScope(bool flush) {
    if (!m_pBackBuffer) return;
    const ScopeFonts fonts = FontsOf(m_Fonts);
    const ScopeData data = MakeScopeData(Program(), GetDocument(), m_Link.m_Handover);
    ScopePainter painter(Program(), m_pBackBuffer->Dc(), fonts, data);
    painter.PaintScope();
    KeepAndShow(*this, painter.Result());
    if (flush && m_pForm) {
        wxClientDC target(m_pForm);
        m_pBackBuffer->CopyTo(target);
    }
}

// Unlike PaintScope, this paints the background under the scope first and copies nothing to the
// window. The caller has to get the form repainted, as ChooseColor does with Refresh.
void CFormTest::DrawScopeIntoBackBuffer() {
    if (!m_pBackBuffer) return;
    const ScopeFonts fonts = FontsOf(m_Fonts);
    const ScopeData data = MakeScopeData(Program(), GetDocument(), m_Link.m_Handover);
    ScopePainter painter(Program(), m_pBackBuffer->Dc(), fonts, data);
    painter.PaintBackground();
    painter.PaintScope();
    KeepAndShow(*this, painter.Result());
}

// The text is kept in m_strSettingsBanner even when there is no back buffer to draw on. For a file
// "a.vq3" that was saved it reads "All current settings saved in  < a.vq3 >". The painter gets the
// name and the flag, not this text.
void CFormTest::ShowSettingsFileBanner(const std::string& fileName, bool saved) {
    m_strSettingsBanner = (saved ? "All current settings saved in" : "Quick settings loaded from") +
                          std::string("  < ") + fileName + " >";
    if (!m_pBackBuffer) return;
    const ScopeFonts fonts = FontsOf(m_Fonts);
    const ScopeData data = MakeScopeData(Program(), GetDocument(), m_Link.m_Handover);
    ScopePainter painter(Program(), m_pBackBuffer->Dc(), fonts, data);
    painter.ShowSettingsFileBanner(fileName, saved);
    KeepAndShow(*this, painter.Result());
}

// The caption is remembered before the buffer test, so m_LastCaption holds the newest text even if
// nothing could be drawn. The result is stored without touching the channel controls, and the
// buffer is shown at once.
void CFormTest::DrawCaptionText(int x, int y, const std::string& text) {
    m_LastCaption = text;
    if (!m_pBackBuffer) return;
    // The painter keeps references to its fonts and data: they must outlive it.
    const ScopeFonts fonts = FontsOf(m_Fonts);
    const ScopeData data = MakeScopeData(Program(), GetDocument(), m_Link.m_Handover);
    ScopePainter painter(Program(), m_pBackBuffer->Dc(), fonts, data);
    painter.DrawCaptionText(x, y, text);
    KeepPaintResult(Program(), painter.Result());
    ShowBackBuffer();
}

int CFormTest::GetDisplaySampleCount() {
    if (!GetDocument()) return 0;
    ::TakeManualPointCount(Program());
    // The leading :: is needed: inside this class the plain name finds the member, which takes no
    // arguments. The manual point count is taken first so that this count sees whatever it changed
    // in Program(). Without a document the answer is 0.
    return ::GetDisplaySampleCount(Program(), *GetDocument());
}

// Turns the time per division entered in the form into a preset step, applies it and repaints. A
// value that is none of the ten presets falls back to step 0, whereas ApplyAmplitudeScale keeps
// the old step in that case.
void CFormTest::ApplyTimeBase(int stepFlag) {
    // Brings the controls' values into the members; without it the search below would use an older
    // m_fTimePerDiv.
    DoDataExchange(true);
    const int found = FindScaleStep(m_fTimePerDiv, Program().document.timeBasePerDivision.data(), 10);
    const int step = found < 0 ? 0 : found;
    // The sample count is an argument, so it is worked out before the new step is applied.
    ApplyTimeBaseStep(Program(), step, stepFlag == 1, GetDisplaySampleCount());
    if (m_pControls) m_pControls->SetProgramScrollPos(IDC_POSITION_SCROLL, Program().display.channelScrollPos[0]);
    PaintScope(true);
    // Only a part of the record on screen leaves something to position.
    if (m_pControls) m_pControls->EnableProgramScroll(IDC_POSITION_SCROLL, step != 0);
}

void CFormTest::ApplyAmplitudeScale() {
    DoDataExchange(true);
    // Clamped because the channel indexes tables of six: -1 becomes 0 and 7 becomes 5.
    const size_t c = static_cast<size_t>(std::clamp(Program().display.activeChannel, 0, 5));
    const int found = FindScaleStep(m_fAmpPerDiv, Program().painters.channelAmpDivTable[c].data(), 6);
    // A value that is none of the steps keeps the channel's step.
    const int step = found < 0 ? Program().painters.channelAmpStep[c] : found;
    // The step index and the code that g_AmpDivSteps gives for it are stored together and have to
    // stay in agreement. Both are in place before PaintScope.
    Program().painters.channelAmpStep[c] = step;
    Program().display.channelAmpCode[c] = g_AmpDivSteps[static_cast<size_t>(step)];
    Program().painters.viewChanged = 1;
    SyncChannelRadios();
    // SyncPositionBar counts channels from 1, so index 0 is passed as 1.
    SyncPositionBar(static_cast<int>(c) + 1);
    PaintScope(true);
}

// Carries the active channel's stored scales into the form. The amplitude tables are rebuilt even
// if the rest is skipped, because the field value below is read from them. With no controls, or a
// channel outside 0 to 5, the members and controls stay as they are.
void CFormTest::UpdateScaleControls() {
    RebuildAmpDivTables(Program());
    if (!m_pControls || Program().display.activeChannel < 0 || Program().display.activeChannel > 5) return;
    FormControls& controls = *m_pControls;
    const size_t k = static_cast<size_t>(Program().display.activeChannel);
    if (wxSlider* slider = controls.Slider(IDC_POSITION_SLIDER))
        slider->SetValue(Program().painters.channelSliderPos[k]);
    // Limits the index for the six-step table; the stored step itself is not altered.
    const int step = std::clamp(Program().painters.channelAmpStep[k], 0, 5);
    m_fAmpPerDiv = Program().painters.channelAmpDivTable[k][static_cast<size_t>(step)];
    controls.SetSpinStep(IDC_AMP_SPIN, step);
    const std::string& unit = Program().sensors.sensorUnit[static_cast<size_t>(
        std::clamp(Program().acquisition.channelSensor[k], 0, kSensorCodeCount - 1))];
    // A leading '<' marks a unit written in symbol text. The mark is dropped and at most 11
    // characters after it are kept, so "<abc" is stored as "abc". The stored text stays in symbol
    // form; just the caption gets the UTF-8 conversion.
    const bool symbol = !unit.empty() && unit[0] == '<';
    Program().painters.unitDisplayText = symbol ? unit.substr(1, 11) : unit;
    controls.SetCaption(IDC_UNIT_CAPTION,
                        symbol ? platform::ToWx(gfx::SymbolTextToUtf8(Program().painters.unitDisplayText))
                               : platform::ToWx(Program().painters.unitDisplayText));
    controls.SetCaption(IDC_TIME_UNIT_CAPTION, TimeBaseUnitCaption(Program().acquisition.timeBaseIndex));
    // The position found in timeBaseSteps also indexes timeBasePerDivision, so the two tables must
    // keep the same order. A span that matches no preset gives a negative step, and the time spin
    // and field then keep their previous values.
    const int timeStep =
        FindScaleStep(Program().display.channelTimeSpan[k], Program().display.timeBaseSteps.data(), 10);
    if (timeStep >= 0) {
        controls.SetSpinStep(IDC_TIME_SPIN, timeStep);
        m_fTimePerDiv = Program().document.timeBasePerDivision[static_cast<size_t>(timeStep)];
        if (timeStep >= 1) controls.SetProgramScrollPos(IDC_POSITION_SCROLL, Program().display.channelScrollPos[k]);
    }
    // The whole record on screen leaves nothing to position; a span that is no preset does.
    controls.EnableProgramScroll(IDC_POSITION_SCROLL, timeStep != 0);
    // Has to come last: it puts the m_fAmpPerDiv and m_fTimePerDiv set above onto the controls.
    DoDataExchange(false);
}

// Edits the caller's colour in place, and only after OK. A running capture is stopped before the
// dialog opens; OnScopeOnOff is a toggle, hence the test in front of it. The capture is not
// switched on again here.
void CFormTest::ChooseColor(uint32_t* colour, char) {
    if (!colour) return;
    if (GetDocument() && GetDocument()->m_CaptureRunning) OnScopeOnOff();
    wxColourData data;
    data.SetColour(wxColour(gfx::RedOf(*colour), gfx::GreenOf(*colour), gfx::BlueOf(*colour)));
    wxColourDialog dialog(nullptr, &data);
    if (dialog.ShowModal() != wxID_OK) return;
    const wxColour chosen = dialog.GetColourData().GetColour();
    *colour = gfx::Rgb(chosen.Red(), chosen.Green(), chosen.Blue());
    // Compares addresses, not colour values, so another entry that happens to hold the same colour
    // does not change the chosen screen colour.
    if (colour == &Program().display.scopeColors[kColorObservationScreen])
        Program().display.chosenObservationScreenColor = *colour;
    // Pens are made from g_ScopeColors at every paint, so the new colour takes effect at once.
    DrawScopeIntoBackBuffer();
    if (m_pForm) m_pForm->Refresh(true);
    SaveColorsOrSay();
}

// The result of the mark is stored before PaintScope, which builds a new painter from Program().
// In loggerOscMode that repaint is left out and the mark stays in the back buffer.
void CFormTest::DrawMeasurementMark(int x, int y) {
    if (!m_pBackBuffer) return;
    const ScopeFonts fonts = FontsOf(m_Fonts);
    const ScopeData data = MakeScopeData(Program(), GetDocument(), m_Link.m_Handover);
    ScopePainter painter(Program(), m_pBackBuffer->Dc(), fonts, data);
    painter.DrawMeasurementMark(x, y);
    KeepPaintResult(Program(), painter.Result());
    if (!Program().acquisition.loggerOscMode) PaintScope(true);
}

void CFormTest::SetChannelCountForInput() { ::SetChannelCountForInput(Program()); }

void CFormTest::SyncChannelRadios() {
    if (!m_pControls || Program().display.activeChannel < 0 || Program().display.activeChannel > 5) return;
    static constexpr int kRadios[6] = {IDC_CHANNEL_RADIO1, IDC_CHANNEL_RADIO2, IDC_CHANNEL_RADIO3,
                                       IDC_CHANNEL_RADIO4, IDC_CHANNEL_RADIO5, IDC_CHANNEL_RADIO6};
    // Each radio is set explicitly, so the one checked before is cleared too. Active channel 2
    // checks the third radio.
    for (int i = 0; i < 6; ++i)
        if (wxRadioButton* radio = m_pControls->Radio(kRadios[i]))
            radio->SetValue(i == Program().display.activeChannel);
    // The form's exchange checks the radio from this member: it must not put an older channel back.
    m_nScopeChannelRadio = Program().display.activeChannel;
}


// --- The generator's controls ---
void CFormTest::RefreshGeneratorControls(int refreshRange) {
    const int channel = std::clamp(m_LoadedSettings.generatorChannel, 0, 1);
    if (refreshRange && m_pControls) {
        FormControls& controls = *m_pControls;
        // USB logger input type with usbInput at 0 selects the low frequency limit of 150; other
        // combinations allow 22000.
        const bool sensorBox =
            Program().acquisition.inputType == InputType::UsbLogger && Program().acquisition.usbInput == 0;
        Program().acquisition.generatorMaxFrequency = sensorBox ? 150 : 22000;
        // Fits both stored frequencies to the limit. With the low limit 440 becomes 150; once the
        // limit is 22000 again, a value of exactly 150 is taken as a leftover of that cap and
        // becomes 500, while 300 stays.
        for (int& frequency : Program().acquisition.generatorFrequency) {
            if (sensorBox && frequency > 150) frequency = 150;
            if (!sensorBox && frequency == 150) frequency = 500;
        }
        // The range is set before the position, so that the position is placed within the new
        // limits.
        controls.SetProgramScrollRange(IDC_FREQUENCY_SCROLL, 1, Program().acquisition.generatorMaxFrequency);
        if (wxStaticText* limit = controls.Text(IDC_FREQUENCY_LIMIT_TEXT))
            limit->SetLabel(wxString::Format("%d", Program().acquisition.generatorMaxFrequency));
        controls.SetProgramScrollPos(IDC_FREQUENCY_SCROLL, Program().acquisition.generatorFrequency[0]);
    }
    // The generator channel's radio loads its settings into the form.
    if (m_pControls) {
        OnGeneratorChannel(channel);
    } else {
        m_nGeneratorFrequency = Program().acquisition.generatorFrequency[static_cast<size_t>(channel)];
        m_nFrequencyScroll = Program().acquisition.generatorFrequency[static_cast<size_t>(channel)];
        m_nAmplitudeScroll = Program().acquisition.generatorAmplitude[static_cast<size_t>(channel)];
        // Amplitude steps become percent with 20 steps as the full scale: 7 gives 700 / 20 = 35.
        m_nGeneratorAmplitude = Program().acquisition.generatorAmplitude[static_cast<size_t>(channel)] * 100 / 20;
    }
    // Scales the same 20 steps to a 16-bit code: 20 gives 65535, 10 gives 32767 after integer
    // division. Step 1 already gives 3276, so a code of 0 below means an amplitude of 0.
    for (size_t c = 0; c < 2; ++c)
        m_Look.generatorAmplitudeCode[c] =
            static_cast<unsigned>(Program().acquisition.generatorAmplitude[c]) * 65535u / 20u;
    DrawGeneratorIndicators(m_Look.generatorAmplitudeCode[0] != 0, m_Look.generatorAmplitudeCode[1] != 0);
}
