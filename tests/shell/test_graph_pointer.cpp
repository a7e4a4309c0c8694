// The graph measured with the real pointer: a sine file opened as a user opens it, the window on the
// X server, and two clicks sent through the server (XTest) at two rising zero crossings one period
// apart. The period comes back as the measured time difference.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "sensors/install_folder.h"
#include "shell/view/form_test.h"
#include "state/data_file_format.h"
#include "state/format_codes.h"
#include "state/display_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "support/temp_folder.h"
#include "support/view_fixture.h"
#include "shell/app/program.h"

namespace {

bool PumpUntil(const std::function<bool()>& condition, int milliseconds = 5000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < deadline) {
        wxYield();
        wxTheApp->ProcessPendingEvents();
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

class GraphPointerTest : public testing_support::ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        // The readme has been offered already: the first move over the plot asks nothing.
        std::ofstream(std::filesystem::path(InstallFolderPath(Program())) / "recordread") << "1";
    }

    // A one-second soundcard record of a sine of `hertz`, starting at a rising zero crossing.
    void OpenSine(double hertz) {
        DocumentData d;
        d.m_FormatCode = kFormatSoundcard;
        d.m_FormatParameter = 2009213;
        d.SetInputType(10);
        d.m_Duration = 1;
        d.m_DisplayMode = DisplayMode::Channel1;
        d.m_DisplaySampleCount = 44100;
        d.m_SampleCount = 44100;
        d.m_ChannelSensor = {61, 0, 0, 0, 0, 0};  // a voltage sensor
        d.m_ChannelMin = {-10, 0, 0, 0, 0, 0};
        d.m_ChannelMax = {10, 0, 0, 0, 0, 0};
        d.m_YScope1 = d.m_YScope2 = d.m_YScope3 = 1600;
        d.m_DisplayOptions[8] = 1;
        for (auto& channel : d.m_ChannelData) channel.assign(44100, 0);
        for (size_t i = 0; i < 44100; ++i)
            d.m_ChannelData[0][i] =
                static_cast<int16_t>(20000 * std::sin(2 * M_PI * hertz * static_cast<double>(i) / 44100));
        const std::string path = (m_folder.Path() / "sine.vq6").string();
        ASSERT_TRUE(SaveDocumentFile(d, path, nullptr));
        ASSERT_TRUE(m_view->OpenDataFile(path));
        for (const auto& box : m_boxes->Boxes()) ADD_FAILURE() << box.text;
    }

    // The frame on the server's screen, the plot drawn.
    void ShowOnScreen() {
        m_frame->SetSize(0, 0, 1280, 1024);
        m_frame->Show();
        m_frame->Raise();
        wxWindow* form = m_view->FormWindow();
        ASSERT_TRUE(PumpUntil([&] { return form->IsShownOnScreen(); }));
        m_view->Repaint();
        PumpUntil([] { return false; }, 300);
    }

    // The form's pixel column of time t on the time axis of the whole record.
    static int ColumnOf(double t) {
        const PlotRect& p = Program().display.plotRect;
        return p.left + static_cast<int>(std::lround(
                            (t - Program().painters.axisLeftTime) /
                            (Program().painters.axisRightTime - Program().painters.axisLeftTime) * p.width));
    }

    // A real left click: the pointer moved there and the button pressed and released through the server.
    void ClickThroughTheServer(wxPoint formPoint, const std::function<bool()>& arrived) {
        wxUIActionSimulator pointer;
        const wxPoint screen = m_view->FormWindow()->ClientToScreen(formPoint);
        ASSERT_TRUE(pointer.MouseMove(screen));
        PumpUntil([&] { return wxGetMousePosition() == screen; }, 2000);
        ASSERT_TRUE(pointer.MouseClick());
        EXPECT_TRUE(PumpUntil(arrived)) << "the click at " << formPoint.x << "," << formPoint.y << " did not arrive";
    }

    testing_support::TempFolder m_folder;
};

TEST_F(GraphPointerTest, TwoRealClicksOneCycleApartOnALoadedSineGiveItsPeriod) {
    OpenSine(5);  // a period of 200 ms
    ASSERT_EQ(Program().display.displayMode, DisplayMode::Channel1);
    ShowOnScreen();
    const PlotRect& p = Program().display.plotRect;
    wxWindow* form = m_view->FormWindow();
    ASSERT_LE(p.left + p.width, form->GetClientSize().x) << "the plot does not fit the window";
    ASSERT_LE(p.top + p.height, form->GetClientSize().y) << "the plot does not fit the window";
    ASSERT_NEAR(Program().painters.axisRightTime - Program().painters.axisLeftTime, 1000, 1)
        << "the whole second in view, in ms";
    EXPECT_EQ(Program().interaction.mouseState.armed, 1);

    const int y = p.top + p.height / 2;  // the zero line: a rising crossing lies there
    const int x1 = ColumnOf(200), x2 = ColumnOf(400);
    Program().interaction.lastReadouts.timeDifference = 0;
    ClickThroughTheServer({x1, y}, [] { return Program().interaction.mouseState.nextIsFirst == 0; });
    EXPECT_EQ(Program().painters.measurementPoints[0], x1);
    ClickThroughTheServer({x2, y}, [] { return MeasurementComplete(Program().interaction.mouseState); });
    EXPECT_EQ(Program().painters.measurementPoints[2], x2);

    // One pixel column is 1000 / width ms: the period within the click's rounding.
    const float perColumn = 1000.0f / static_cast<float>(p.width);
    EXPECT_NEAR(Program().interaction.lastReadouts.timeDifference, 200.0f, perColumn);
    EXPECT_FALSE(Program().interaction.mouseState.armed) << "a third click waits for Clear Measurements";
    for (const auto& box : m_boxes->Boxes()) ADD_FAILURE() << box.text;
}

}  // namespace
