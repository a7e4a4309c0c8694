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
#include "shell/form_controls.h"
#include "shell/form_test.h"
#include "shell/paint_result.h"
#include "shell/vantiro_doc.h"
#include "state/document_data.h"
#include "state/globals_acquisition.h"
#include "state/globals_display.h"
#include "state/globals_document.h"
#include "state/globals_file_state.h"
#include "state/globals_painters.h"
#include "state/globals_sensors.h"
#include "state/scale_state.h"

namespace {

// Copies the fonts by value. ScopeFonts must have room for all 13, since std::copy checks no size.
ScopeFonts FontsOf(const std::array<gfx::Font, 13>& viewFonts) {
    ScopeFonts fonts;
    std::copy(viewFonts.begin(), viewFonts.end(), fonts.begin());
    return fonts;
}

// The painters' data: the document's buffers, or none.
ScopeData DataOf(const DocumentData* document) { return document ? MakeScopeData(*document) : ScopeData{}; }

// Keeps what a paint computed; a measurement on one trace makes its channel the form's.
void KeepAndShow(CFormTest& view, const ScopePaintResult& result) {
    // Stored before the controls are updated, because the two calls below read the shared display
    // globals and not this result.
    KeepPaintResult(result);
    if (!result.activeChannel) return;
    view.UpdateScaleControls(g_DisplayMode);
    view.SyncChannelRadios();
}

}  // namespace

// May return null when the view has no document. DataOf then yields an empty ScopeData, and
// GetDisplaySampleCount yields 0.
const DocumentData* CFormTest::ScopeDocument() const { return GetDocument(); }

// Paints without calling PaintBackground, unlike DrawScopeIntoBackBuffer. With flush set, the
// buffer is copied straight to the form through a client DC; without it the result stays in the
// buffer until something else shows it.
void CFormTest::PaintScope(bool flush) {
    if (!m_pBackBuffer) return;
    const ScopeFonts fonts = FontsOf(m_Fonts);
    const ScopeData data = DataOf(ScopeDocument());
    ScopePainter painter(m_pBackBuffer->Dc(), fonts, data);
    painter.PaintScope();
    KeepAndShow(*this, painter.Result());
    if (flush && m_pForm) {
        wxClientDC target(m_pForm);
        m_pBackBuffer->CopyTo(target);
    }
}

// Redraws background and scope in memory only. A caller that wants to see the result must refresh
// the window itself, as ChooseColor does.
void CFormTest::DrawScopeIntoBackBuffer() {
    if (!m_pBackBuffer) return;
    const ScopeFonts fonts = FontsOf(m_Fonts);
    const ScopeData data = DataOf(ScopeDocument());
    ScopePainter painter(m_pBackBuffer->Dc(), fonts, data);
    // The background has to come first, or it would cover the traces.
    painter.PaintBackground();
    painter.PaintScope();
    KeepAndShow(*this, painter.Result());
}

// The banner text is stored even when there is no back buffer to draw on. Loading "a.set" gives
// "Quick settings loaded from  < a.set >".
void CFormTest::ShowSettingsFileBanner(const std::string& fileName, bool saved) {
    m_strSettingsBanner = (saved ? "All current settings saved in" : "Quick settings loaded from") +
                          std::string("  < ") + fileName + " >";
    if (!m_pBackBuffer) return;
    const ScopeFonts fonts = FontsOf(m_Fonts);
    const ScopeData data = DataOf(ScopeDocument());
    ScopePainter painter(m_pBackBuffer->Dc(), fonts, data);
    painter.ShowSettingsFileBanner(fileName, saved);
    KeepAndShow(*this, painter.Result());
}

// Remembers the text even if nothing can be drawn. The result goes to KeepPaintResult alone, so a
// caption leaves the scale controls and channel radios as they are.
void CFormTest::DrawCaptionText(int x, int y, const std::string& text) {
    m_LastCaption = text;
    if (!m_pBackBuffer) return;
    // The painter keeps references to its fonts and data: they must outlive it.
    const ScopeFonts fonts = FontsOf(m_Fonts);
    const ScopeData data = DataOf(ScopeDocument());
    ScopePainter painter(m_pBackBuffer->Dc(), fonts, data);
    painter.DrawCaptionText(x, y, text);
    KeepPaintResult(painter.Result());
    ShowBackBuffer();
}

// The leading :: is needed: inside the class the member's name hides the free function that takes
// the document.
int CFormTest::GetDisplaySampleCount() { return ScopeDocument() ? ::GetDisplaySampleCount(*ScopeDocument()) : 0; }

// Reads the form's fields into the members, turns the time per division into a step and repaints
// with it.
void CFormTest::ApplyTimeBase(int stepFlag) {
    DoDataExchange(true);
    const int found = FindScaleStep(m_fTimePerDiv, g_TimeBasePerDivision.data(), 10);
    // A value that matches none of the ten steps falls back to step 0, which also disables the
    // position scroll below. ApplyAmplitudeScale differs here and keeps the old step.
    const int step = found < 0 ? 0 : found;
    ApplyTimeBaseStep(step, stepFlag == 1, GetDisplaySampleCount());
    if (m_pControls) m_pControls->SetProgramScrollPos(IDC_POSITION_SCROLL, g_ChannelScrollPos[0]);
    PaintScope(true);
    // Only a part of the record on screen leaves something to position.
    if (m_pControls) m_pControls->EnableProgramScroll(IDC_POSITION_SCROLL, step != 0);
}

void CFormTest::ApplyAmplitudeScale() {
    DoDataExchange(true);
    // Keeps the table index in range: -1 becomes 0 and 7 becomes 5. SyncPositionBar below counts
    // channels from 1, so it gets 1 to 6.
    const size_t c = static_cast<size_t>(std::clamp(g_ActiveChannel, 0, 5));
    const int found = FindScaleStep(m_fAmpPerDiv, g_ChannelAmpDivTable[c].data(), 6);
    // A value that is none of the steps keeps the channel's step.
    const int step = found < 0 ? g_ChannelAmpStep[c] : found;
    // The step index and its code are stored as a pair, and UpdateScaleControls later reads the
    // index to choose the spin step and the table value. Change both together.
    g_ChannelAmpStep[c] = step;
    g_ChannelAmpCode[c] = g_AmpDivSteps[static_cast<size_t>(step)];
    g_ViewChanged = 1;
    SyncChannelRadios();
    SyncPositionBar(static_cast<int>(c) + 1);
    PaintScope(true);
}

// Loads the active channel's stored settings into the controls. The mode argument is ignored, and
// a channel outside 0 to 5 leaves the controls untouched.
void CFormTest::UpdateScaleControls(int) {
    // Done before the early return and before m_fAmpPerDiv is read from the table below.
    RebuildAmpDivTables();
    if (!m_pControls || g_ActiveChannel < 0 || g_ActiveChannel > 5) return;
    FormControls& controls = *m_pControls;
    const size_t k = static_cast<size_t>(g_ActiveChannel);
    if (wxSlider* slider = controls.Slider(IDC_POSITION_SLIDER)) slider->SetValue(g_ChannelSliderPos[k]);
    const int step = std::clamp(g_ChannelAmpStep[k], 0, 5);
    m_fAmpPerDiv = g_ChannelAmpDivTable[k][static_cast<size_t>(step)];
    controls.SetSpinStep(IDC_AMP_SPIN, step);
    const std::string& unit =
        g_SensorUnit[static_cast<size_t>(std::clamp(g_ChannelSensor[k], 0, kSensorCodeCount - 1))];
    // A leading '<' marks a unit written in symbol characters. The mark is dropped and at most 11
    // characters after it are kept, so "<mV" is stored as "mV" and converted before it is shown.
    const bool symbol = !unit.empty() && unit[0] == '<';
    g_UnitDisplayText = symbol ? unit.substr(1, 11) : unit;
    controls.SetCaption(IDC_UNIT_CAPTION, symbol ? platform::ToWx(gfx::SymbolTextToUtf8(g_UnitDisplayText))
                                                 : platform::ToWx(g_UnitDisplayText));
    controls.SetCaption(IDC_TIME_UNIT_CAPTION, TimeBaseUnitCaption(g_TimeBaseIndex));
    // Step 0 sets no scroll position and disables the scroll; step 3 sets the position and enables
    // it; -1, no preset, leaves the spin, the time field and the position alone but still enables
    // the scroll.
    const int timeStep = FindScaleStep(g_ChannelTimeSpan[k], g_TimeBaseSteps.data(), 10);
    if (timeStep >= 0) {
        controls.SetSpinStep(IDC_TIME_SPIN, timeStep);
        m_fTimePerDiv = g_TimeBasePerDivision[static_cast<size_t>(timeStep)];
        if (timeStep >= 1) controls.SetProgramScrollPos(IDC_POSITION_SCROLL, g_ChannelScrollPos[k]);
    }
    // The whole record on screen leaves nothing to position; a span that is no preset does.
    controls.EnableProgramScroll(IDC_POSITION_SCROLL, timeStep != 0);
    // Comes last so that the form's fields receive the m_fAmpPerDiv and m_fTimePerDiv set above.
    DoDataExchange(false);
}

// Changes the colour in place through the pointer, then redraws and saves. Cancelling the dialog
// leaves the colour as it was, but a capture stopped for the dialog is not started again here.
void CFormTest::ChooseColor(uint32_t* colour, char) {
    if (!colour) return;
    // OnScopeOnOff also starts a capture when none is running, so it must be called here only
    // while one runs.
    if (GetDocument() && GetDocument()->m_CaptureRunning) OnScopeOnOff();
    wxColourData data;
    data.SetColour(wxColour(gfx::RedOf(*colour), gfx::GreenOf(*colour), gfx::BlueOf(*colour)));
    wxColourDialog dialog(nullptr, &data);
    if (dialog.ShowModal() != wxID_OK) return;
    const wxColour chosen = dialog.GetColourData().GetColour();
    *colour = gfx::Rgb(chosen.Red(), chosen.Green(), chosen.Blue());
    // Compares addresses, not colour values: the extra copy is made only if the caller passed this
    // very entry of g_ScopeColors.
    if (colour == &g_ScopeColors[kColorObservationScreen]) g_ChosenObservationScreenColor = *colour;
    // Pens are made from g_ScopeColors at every paint, so the new colour takes effect at once.
    DrawScopeIntoBackBuffer();
    // Refresh only schedules a repaint, so the buffer must already hold the new colours.
    if (m_pForm) m_pForm->Refresh(true);
    SaveColorSettings(InstallFolderPath());
}

// Draws the mark into the buffer, then repaints and flushes the scope unless g_LoggerOscMode is
// set. In that mode the mark stays in the buffer for a later copy.
void CFormTest::DrawMeasurementMark(int x, int y) {
    if (!m_pBackBuffer) return;
    const ScopeFonts fonts = FontsOf(m_Fonts);
    const ScopeData data = DataOf(ScopeDocument());
    ScopePainter painter(m_pBackBuffer->Dc(), fonts, data);
    painter.DrawMeasurementMark(x, y);
    // Kept before PaintScope runs a second painter, which stores a result of its own.
    KeepPaintResult(painter.Result());
    if (!g_LoggerOscMode) PaintScope(true);
}

// Without the :: this member would call itself without end.
void CFormTest::SetChannelCountForInput() { ::SetChannelCountForInput(); }

// Channels count from 0 here, so channel 2 checks the third radio and clears the others. Outside 0
// to 5 nothing changes.
void CFormTest::SyncChannelRadios() {
    if (!m_pControls || g_ActiveChannel < 0 || g_ActiveChannel > 5) return;
    static constexpr int kRadios[6] = {IDC_CHANNEL_RADIO1, IDC_CHANNEL_RADIO2, IDC_CHANNEL_RADIO3,
                                       IDC_CHANNEL_RADIO4, IDC_CHANNEL_RADIO5, IDC_CHANNEL_RADIO6};
    for (int i = 0; i < 6; ++i)
        if (wxRadioButton* radio = m_pControls->Radio(kRadios[i])) radio->SetValue(i == g_ActiveChannel);
    // The form's exchange checks the radio from this member: it must not put an older channel back.
    m_nScopeChannelRadio = g_ActiveChannel;
}


// --- The generator's controls ---
void CFormTest::RefreshGeneratorControls(int refreshRange) {
    // The clamped channel indexes arrays of two. The range block runs only on request, while the
    // amplitude codes and indicators are refreshed on every call.
    const int channel = std::clamp(g_GeneratorChannel, 0, 1);
    if (refreshRange && m_pControls) {
        FormControls& controls = *m_pControls;
        const bool sensorBox = g_InputType == 30 && g_LoggerFlags[14] == 0;
        g_GeneratorMaxFrequency = sensorBox ? 150 : 22000;
        // Fits both stored frequencies to the new limit. With the sensor box 440 becomes 150;
        // without it a value of exactly 150 becomes 500, and other values stay.
        for (int& frequency : g_GeneratorFrequency) {
            if (sensorBox && frequency > 150) frequency = 150;
            if (!sensorBox && frequency == 150) frequency = 500;
        }
        // The range is set before the position, so that the position is placed on the new scale.
        controls.SetProgramScrollRange(IDC_FREQUENCY_SCROLL, 1, g_GeneratorMaxFrequency);
        if (wxStaticText* limit = controls.Text(IDC_FREQUENCY_LIMIT_TEXT))
            limit->SetLabel(wxString::Format("%d", g_GeneratorMaxFrequency));
        controls.SetProgramScrollPos(IDC_FREQUENCY_SCROLL, g_GeneratorFrequency[0]);
    }
    // The generator channel's radio loads its settings into the form.
    if (m_pControls) {
        OnGeneratorChannel(channel);
    } else {
        // With no controls there is no radio to load from, so the form's members are filled
        // directly.
        m_nGeneratorFrequency = g_GeneratorFrequency[static_cast<size_t>(channel)];
        m_nFrequencyScroll = g_GeneratorFrequency[static_cast<size_t>(channel)];
        m_nAmplitudeScroll = g_GeneratorAmplitude[static_cast<size_t>(channel)];
        // Amplitude is held in steps of a twentieth and shown in percent: step 7 gives 7 * 100 /
        // 20 = 35.
        m_nGeneratorAmplitude = g_GeneratorAmplitude[static_cast<size_t>(channel)] * 100 / 20;
    }
    // Scales steps 0 to 20 to 0 to 65535 in whole numbers: step 5 gives 327675 / 20 = 16383, step
    // 20 gives 65535.
    for (size_t c = 0; c < 2; ++c)
        g_GeneratorAmplitudeCode[c] = static_cast<unsigned>(g_GeneratorAmplitude[c]) * 65535u / 20u;
    DrawGeneratorIndicators(g_GeneratorAmplitudeCode[0] != 0, g_GeneratorAmplitudeCode[1] != 0);
}
