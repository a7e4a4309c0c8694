// The form's scale and generator controls driven by their wx events on real windows: the ms/div spin
// moves the time axis, a typed frequency and the amplitude bar reach what GENERO plays (through ALSA's
// file plugin), the percent text follows the bar, the position bar's enabling and the unit caption; and
// the graph's commands: menu 302's routing, the zoom toggles and a right click on the border.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/scrolbar.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "display/graph_mouse.h"
#include "shell/view/form_controls.h"
#include "shell/view/form_test.h"
#include "shell/menus/main_menu.h"
#include "shell/view/view_sound_io.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/scale_state.h"
#include "support/file_pcm.h"
#include "support/pump.h"
#include "support/view_fixture.h"
#include "shell/app/program.h"

namespace {

namespace fs = std::filesystem;

using GraphControlsTest = testing_support::ViewFixture;

using testing_support::PumpUntil;

// Works the spin button without a real click: the event goes straight to the button's handler, and
// the new position is stored only if the handler did not veto it, so a refused step leaves the
// control's value as it was.
void Spin(wxSpinButton* spin, wxEventType type) {
    // wx reports the value already moved one step.
    wxSpinEvent event(type, spin->GetId());
    event.SetPosition(spin->GetValue() + (type == wxEVT_SPIN_UP ? 1 : -1));
    event.SetEventObject(spin);
    spin->GetEventHandler()->ProcessEvent(event);
    if (event.IsAllowed()) spin->SetValue(event.GetPosition());
}

wxScrollBar* ScrollBar(CFormTest& view, int id) {
    return dynamic_cast<wxScrollBar*>(view.FormWindow()->FindWindow(id));
}

// Hands the event to the bar's handler without moving the bar's own thumb. For a thumb track the
// position carries the wanted value; for line, page and top steps the tests pass 0 and expect the
// handler to work from the position the program holds.
void Scroll(wxScrollBar* bar, wxEventType type, int position) {
    wxScrollEvent event(type, bar->GetId(), position, wxHORIZONTAL);
    event.SetEventObject(bar);
    bar->GetEventHandler()->ProcessEvent(event);
}

// The frequency of the left channel of 16-bit stereo, from its rising zero crossings.
double MeasuredFrequency(const std::string& bytes, int rate, size_t skipFrames) {
    // A frame is 4 bytes, two 16-bit samples with the left one first, which is why each read
    // starts at f * 4 and takes 2 bytes.
    const size_t frames = bytes.size() / 4;
    if (frames <= skipFrames + 2) return 0;
    int crossings = 0;
    int16_t previous = 0;
    size_t first = 0, last = 0;
    for (size_t f = skipFrames; f < frames; ++f) {
        int16_t sample = 0;
        std::memcpy(&sample, bytes.data() + f * 4, 2);
        // A crossing is a step from below zero to zero or above, so a sample of exactly 0 on the
        // way up counts once. The first frame looked at only supplies the previous value.
        if (f > skipFrames && previous < 0 && sample >= 0) {
            if (crossings == 0) first = f;
            last = f;
            ++crossings;
        }
        previous = sample;
    }
    // A single crossing gives last == first, and the division below would be by zero; 0 stands for
    // "no tone found".
    if (crossings < 2) return 0;
    // N crossings enclose N - 1 periods. At 44100 frames a second, 101 crossings spread over 2205
    // frames give 100 * 44100 / 2205 = 2000 Hz.
    return (crossings - 1) * static_cast<double>(rate) / static_cast<double>(last - first);
}

TEST_F(GraphControlsTest, TheTimeSpinStepsThePresetsWithTheUpArrowCoarser) {
    FormControls& c = m_view->Controls();
    wxSpinButton* spin = c.Spin(IDC_TIME_SPIN);
    // The steps below count from this preset, so a different start ends the test here.
    ASSERT_FLOAT_EQ(m_view->m_fTimePerDiv, 50.0f);
    const float wholeSpan = Program().display.channelTimeSpan[0];

    Spin(spin, wxEVT_SPIN_UP);  // already the coarsest
    EXPECT_FLOAT_EQ(m_view->m_fTimePerDiv, 50.0f);

    Spin(spin, wxEVT_SPIN_DOWN);
    // One index serves two tables: timeBasePerDivision gives the ms/div shown in the edit and
    // timeBaseSteps the span of the axis. Both are checked at index 1, so that the text and the
    // axis cannot drift apart.
    EXPECT_FLOAT_EQ(m_view->m_fTimePerDiv, Program().document.timeBasePerDivision[1]);
    EXPECT_FLOAT_EQ(Program().display.channelTimeSpan[0], static_cast<float>(Program().display.timeBaseSteps[1]))
        << "the axis follows";
    EXPECT_NE(Program().display.channelTimeSpan[0], wholeSpan);
    EXPECT_EQ(c.Edit(IDC_TIME_PER_DIV_EDIT)->GetValue(),
              wxString::FromCDouble(Program().document.timeBasePerDivision[1]));
    EXPECT_TRUE(c.ProgramScrollEnabled(IDC_POSITION_SCROLL)) << "a part of the record: the bar positions it";

    Spin(spin, wxEVT_SPIN_UP);
    EXPECT_FLOAT_EQ(m_view->m_fTimePerDiv, 50.0f);
    EXPECT_FLOAT_EQ(Program().display.channelTimeSpan[0], wholeSpan);
    EXPECT_FALSE(c.ProgramScrollEnabled(IDC_POSITION_SCROLL)) << "the whole record: nothing to position";
    EXPECT_EQ(c.Text(IDC_TIME_UNIT_CAPTION)->GetLabel(), TimeBaseUnitCaption(Program().acquisition.timeBaseIndex));
}

TEST_F(GraphControlsTest, ThePositionBarMovesTheWindowOfAPartOfTheRecord) {
    FormControls& c = m_view->Controls();
    // Two steps down leave only a part of the record in view; with the whole record shown the bar
    // would have nothing to move.
    Spin(c.Spin(IDC_TIME_SPIN), wxEVT_SPIN_DOWN);
    Spin(c.Spin(IDC_TIME_SPIN), wxEVT_SPIN_DOWN);
    const int before = Program().display.channelScrollPos[0];
    // The event's position is 0, yet the scroll position must grow: a page step is relative to
    // where the window stands.
    Scroll(ScrollBar(*m_view, IDC_POSITION_SCROLL), wxEVT_SCROLL_PAGEDOWN, 0);
    EXPECT_GT(Program().display.channelScrollPos[0], before);
    EXPECT_EQ(Program().display.channelScrollPos[1], Program().display.channelScrollPos[0])
        << "one time base for every channel";
    Scroll(ScrollBar(*m_view, IDC_POSITION_SCROLL), wxEVT_SCROLL_TOP, 0);
    EXPECT_EQ(Program().display.channelScrollPos[0], c.ProgramScrollRange(IDC_POSITION_SCROLL).minimum);
}

TEST_F(GraphControlsTest, TheAmplitudeBarSetsThePercentAndRefreshShowsIt) {
    FormControls& c = m_view->Controls();
    wxScrollBar* bar = ScrollBar(*m_view, IDC_AMPLITUDE_SCROLL);
    // The bar's events count from 0 while the program's range starts at its own minimum, so a
    // value is sent less that minimum. With a minimum of 1, for example, amplitude 10 would travel
    // as 9.
    const int minimum = c.ProgramScrollRange(IDC_AMPLITUDE_SCROLL).minimum;
    Scroll(bar, wxEVT_SCROLL_THUMBTRACK, 10 - minimum);
    EXPECT_EQ(Program().acquisition.generatorAmplitude[0], 10);
    EXPECT_EQ(c.Text(IDC_AMPLITUDE_TEXT)->GetLabel(), "50");
    // One line step takes the amplitude from 10 to 11 and the text from 50 to 55, five percent a
    // unit.
    Scroll(bar, wxEVT_SCROLL_LINEDOWN, 0);
    EXPECT_EQ(Program().acquisition.generatorAmplitude[0], 11);
    EXPECT_EQ(c.Text(IDC_AMPLITUDE_TEXT)->GetLabel(), "55");

    // A half-scale tone set elsewhere (a quick setting) shows its percent too.
    Program().acquisition.generatorAmplitude[0] = 10;
    // The assignment above bypasses the bar, so the text and the bar's position catch up with the
    // state only through this call.
    m_view->RefreshGeneratorControls(0);
    EXPECT_EQ(c.Text(IDC_AMPLITUDE_TEXT)->GetLabel(), "50");
    EXPECT_EQ(c.ProgramScrollPos(IDC_AMPLITUDE_SCROLL), 10);
}

TEST_F(GraphControlsTest, ATypedFrequencyAndTheAmplitudeBarReachWhatGeneroPlays) {
    FormControls& c = m_view->Controls();
    const fs::path out = m_home.Root() / "generator.raw";
    // Set before the generator starts, so that what it plays lands in the file from the first
    // sample.
    m_view->SoundIo().m_Device = testing_support::FilePcm({}, out);
    Program().files.fadeOut = 0;
    Scroll(ScrollBar(*m_view, IDC_AMPLITUDE_SCROLL), wxEVT_SCROLL_THUMBTRACK,
           10 - c.ProgramScrollRange(IDC_AMPLITUDE_SCROLL).minimum);

    wxTextCtrl* frequency = c.Edit(IDC_FREQUENCY_EDIT);
    frequency->SetValue("2000");  // each keystroke's text event
    wxCommandEvent enter(wxEVT_TEXT_ENTER, frequency->GetId());
    enter.SetEventObject(frequency);
    frequency->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(Program().acquisition.generatorFrequency[0], 2000);
    EXPECT_EQ(c.ProgramScrollPos(IDC_FREQUENCY_SCROLL), 2000);

    // The same command starts and stops the generator; the second call below ends the tone.
    m_view->OnGeneratorOnOff();
    ASSERT_TRUE(m_view->GetDocument()->m_GeneratorRunning);
    const int rate = m_view->m_WaveOutFormat.samplesPerSecond;
    // A second of sound is rate * 4 bytes, so this waits for more than half a second. At 44100
    // frames a second that is 88200 bytes, or about 1000 periods of the 2000 Hz tone.
    ASSERT_TRUE(
        PumpUntil([&] { return fs::exists(out) && fs::file_size(out) > static_cast<uintmax_t>(rate) * 4 / 2; }));
    m_view->OnGeneratorOnOff();
    // The output closes while events are pumped, so the file is read after this wait and not
    // straight after the stop.
    PumpUntil([&] { return !m_view->SoundIo().OutputOpen(); });

    const std::string bytes = testing_support::ReadBytes(out);
    // The first 1000 frames are left out, so the start of the output does not count; the tolerance
    // is one percent.
    EXPECT_NEAR(MeasuredFrequency(bytes, rate, 1000), 2000, 20);
    int16_t peak = 0;
    for (size_t f = 1000; f < bytes.size() / 4; ++f) {
        int16_t sample = 0;
        std::memcpy(&sample, bytes.data() + f * 4, 2);
        peak = std::max<int16_t>(peak, sample);
    }
    // Amplitude 10 is 50 percent, a peak near 16383. The limits, 8191 and 24575, leave room around
    // it but rule out silence and full scale.
    EXPECT_GT(peak, 32767 / 4) << "about half scale, not silence";
    EXPECT_LT(peak, 32767 * 3 / 4);
}

TEST_F(GraphControlsTest, AFrequencyTypedWhileGeneroPlaysChangesTheTone) {
    FormControls& c = m_view->Controls();
    const fs::path out = m_home.Root() / "retuned.raw";
    m_view->SoundIo().m_Device = testing_support::FilePcm({}, out);
    Program().files.fadeOut = 0;
    Scroll(ScrollBar(*m_view, IDC_AMPLITUDE_SCROLL), wxEVT_SCROLL_THUMBTRACK,
           10 - c.ProgramScrollRange(IDC_AMPLITUDE_SCROLL).minimum);
    m_view->OnGeneratorOnOff();
    ASSERT_TRUE(m_view->GetDocument()->m_GeneratorRunning);
    // SetValue sends a text event and no Enter follows, so the new frequency has to reach the
    // running generator from the text event alone. The generator's own setting is checked here,
    // not the recorded sound.
    c.Edit(IDC_FREQUENCY_EDIT)->SetValue("1000");
    EXPECT_EQ(m_view->SoundIo().m_Generator.frequency[0], 1000);
    m_view->OnGeneratorOnOff();
    PumpUntil([&] { return !m_view->SoundIo().OutputOpen(); });
}

TEST_F(GraphControlsTest, ZoomCommandsToggleAndExcludeEachOther) {
    m_view->OnZoomIn();
    EXPECT_EQ(Program().interaction.mouseState.zoomInTool, 1);
    // No second OnZoomIn comes between: choosing zoom-out must itself clear the zoom-in tool.
    m_view->OnZoomOut();
    EXPECT_EQ(Program().interaction.mouseState.zoomInTool, 0);
    EXPECT_EQ(Program().interaction.mouseState.zoomOutTool, 1);
    m_view->OnZoomOut();
    EXPECT_EQ(Program().interaction.mouseState.zoomOutTool, 0);
    // Through the frame like a menu-bar command, as menu 302's items come.
    auto send = [&](int command) {
        wxCommandEvent event(wxEVT_MENU, MenuItemId(command));
        return m_frame->ProcessWindowEvent(event);
    };
    EXPECT_TRUE(send(ID_ZOOM_IN));
    EXPECT_EQ(Program().interaction.mouseState.zoomInTool, 1);
    // Clearing the measurements must also put down the zoom tool that was just picked up.
    EXPECT_TRUE(send(ID_CLEAR_MEASUREMENTS));
    EXPECT_EQ(Program().interaction.mouseState.zoomInTool, 0);
}

TEST_F(GraphControlsTest, TheShortcutMenuCarriesProgramCommandsAndRestoreIsDisabled) {
    // The menu is attached to no window that would delete it, so the test owns it.
    std::unique_ptr<wxMenu> menu(CreateGraphShortcutMenu());
    for (int command : {ID_CLEAR_MEASUREMENTS, ID_SHOW_GRAPH_COORDINATES, ID_MOVE_TO_MARK_POINT, ID_ZOOM_IN,
                        ID_ZOOM_OUT, ID_COMMENT_ADD_EDIT, ID_COMMENT_SHOW_HIDE}) {
        SCOPED_TRACE(command);
        wxMenuItem* item = menu->FindItem(MenuItemId(command));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->IsEnabled());
    }
    wxMenuItem* restore = menu->FindItem(MenuItemId(33435));
    ASSERT_NE(restore, nullptr);
    EXPECT_FALSE(restore->IsEnabled());
}

TEST_F(GraphControlsTest, MouseEventsOnTheFormMeasureAndARightClickOnTheBorderIsIgnored) {
    wxWindow* form = m_view->FormWindow();
    ASSERT_NE(form, nullptr);
    // A reference, so the points below follow the plot rectangle if it changes during the test.
    const PlotRect& p = Program().display.plotRect;
    Program().display.displayMode = DisplayMode::Channel1;
    auto send = [&](wxEventType type, int x, int y) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetEventObject(form);
        form->GetEventHandler()->ProcessEvent(event);
    };
    const gfx::Point right = Program().interaction.rightClickPoint;
    // The x lies exactly on the plot's left edge while the y is inside its height, so only the
    // border can be the reason for ignoring the click.
    send(wxEVT_RIGHT_DOWN, p.left, p.top + 10);
    EXPECT_EQ(Program().interaction.rightClickPoint.x, right.x);
    EXPECT_EQ(Program().interaction.rightClickPoint.y, right.y);

    // The first point goes through ClickAt and the second through mouse events on the form; both
    // must feed the same measurement.
    m_view->ClickAt({p.left + p.width / 4, p.top + p.height / 2});
    EXPECT_FALSE(MeasurementCleared(Program().interaction.mouseState));
    send(wxEVT_LEFT_DOWN, p.left + 3 * p.width / 4, p.top + p.height / 2);
    send(wxEVT_LEFT_UP, p.left + 3 * p.width / 4, p.top + p.height / 2);
    EXPECT_TRUE(MeasurementComplete(Program().interaction.mouseState));
    // The points stand at a quarter and three quarters of the width, half the span apart. On a
    // plot 1000 pixels wide with a span of 1000 the difference is 500, give or take 2, the worth
    // of two pixel columns.
    EXPECT_NEAR(Program().interaction.lastReadouts.timeDifference, Program().display.channelTimeSpan[0] / 2,
                Program().display.channelTimeSpan[0] / p.width * 2);
}

TEST(PlotCursors, SixDrawnCursorsOf32By32WithTheHotSpotAt15) {
    for (PlotCursor kind : {PlotCursor::ZoomIn, PlotCursor::ZoomOut, PlotCursor::CrossCh1, PlotCursor::CrossCh2,
                            PlotCursor::CrossCh3, PlotCursor::Cross}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const wxImage image = PlotCursorImage(kind);
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(image.GetWidth(), 32);
        EXPECT_EQ(image.GetHeight(), 32);
        // wxWidgets takes a cursor's hot spot from these image options when it builds the cursor
        // from an image.
        EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_X), 15);
        EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_Y), 15);
        EXPECT_TRUE(image.HasMask());
        EXPECT_TRUE(PlotCursorOf(kind).IsOk());
    }
    // The zoom-in magnifier carries the plus's upright bar; zoom-out does not.
    EXPECT_NE(PlotCursorImage(PlotCursor::ZoomIn).GetRed(15, 12), PlotCursorImage(PlotCursor::ZoomOut).GetRed(15, 12));
}

}  // namespace
