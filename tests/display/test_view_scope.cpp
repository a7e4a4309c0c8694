// The view's scope-display members on real windows: repaint through the back buffer, the time-base and
// amp/div controls, and the generator controls that follow the input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <wx/app.h>
#include <wx/docview.h>
#include <wx/image.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "display/mem_dc.h"
#include "platform/user_folders.h"
#include "platform/wx_services.h"
#include "shell/view/form_controls.h"
#include "shell/view/form_test.h"
#include "shell/app/main_frame.h"
#include "shell/app/vantiro_app.h"
#include "shell/app/vantiro_doc.h"
#include "state/document_data.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "support/message_box_recorder.h"
#include "support/temp_folder.h"
#include "support/view_fixture.h"
#include "shell/app/program.h"

namespace {

using ViewScopeTest = testing_support::ViewFixture;

}  // namespace

TEST_F(ViewScopeTest, RepaintDrawsTheDocumentsTraceIntoTheBackBuffer) {
    DocumentData& document = *m_view->GetDocument();
    document.m_ChannelBufferBytes = 2 * 4000;
    document.m_ChannelData[0].assign(4000, 16000);  // a flat trace half way up
    Program().acquisition.inputType = InputType::LineInput;
    Program().acquisition.usbInput = 0;
    Program().acquisition.sampleCount = 4000;
    Program().document.samplingRateF = 4000;
    Program().display.displayMode = DisplayMode::Channel1;
    Program().painters.showGrid = 0;
    Program().painters.thickTraces = 0;  // the start-up quick settings may choose the thick pen
    Program().document.channelCount = 1;
    Program().acquisition.channelSensor[0] = 0;
    Program().sensors.sensorMin[0] = -1;
    Program().sensors.sensorMax[0] = 1;
    // The set-up left the logger input's steps; a change of input is always followed by this.
    m_view->UpdateScaleControls();
    m_view->Repaint();
    CMemDC* buffer = m_view->BackBuffer();
    ASSERT_NE(buffer, nullptr);
    const wxImage image = buffer->Bitmap().ConvertToImage();
    const PlotRect& p = Program().display.plotRect;
    const gfx::Rect& r = buffer->Rect();
    const int x = p.left + p.width / 2 - r.left;
    int traceRows = 0, traceRow = -1;
    const gfx::Colour trace = Program().display.scopeColors[kColorChannel1];
    for (int y = p.top; y < p.top + p.height; ++y) {
        const int by = y - r.top;
        if (by < 0 || by >= image.GetHeight()) continue;
        // Cairo may round a component by one.
        if (std::abs(image.GetRed(x, by) - gfx::RedOf(trace)) <= 4 &&
            std::abs(image.GetGreen(x, by) - gfx::GreenOf(trace)) <= 4 &&
            std::abs(image.GetBlue(x, by) - gfx::BlueOf(trace)) <= 4) {
            ++traceRows;
            traceRow = y;
        }
    }
    EXPECT_EQ(traceRows, 1);
    // Code 16000 of a -1..1 sensor at 0.2 per division: 16000 x 2 x (h - 2) / (0.2 x 1048544) pixels up.
    const int half = p.height / 2;
    EXPECT_EQ(traceRow, p.top + half - static_cast<int>(16000 * 2.0 * (p.height - 2) / (0.2 * 1048544)));
}

TEST_F(ViewScopeTest, TimeBaseFromTheEditFindsItsStepAndAmpDivFollowsTheActiveChannel) {
    FormControls& c = m_view->Controls();
    Program().display.timeBaseSteps = {1000, 500, 200, 100, 50, 20, 10, 5, 2, 1};
    for (size_t k = 0; k < 10; ++k)
        Program().document.timeBasePerDivision[k] = static_cast<float>(Program().display.timeBaseSteps[k] / 20);
    c.Edit(IDC_TIME_PER_DIV_EDIT)->SetValue("2.5");  // read back as a double, compared within a tolerance
    m_view->ApplyTimeBase(0);
    EXPECT_EQ(Program().display.channelTimeSpan[0], 50);
    EXPECT_EQ(Program().display.channelTimeSpan[5], 50);

    Program().acquisition.inputType =
        InputType::LineInput;  // a soundcard input: every channel has the steps 0.2 down to 0.005
    Program().acquisition.usbInput = 0;
    Program().display.activeChannel = 1;
    Program().display.channelAmpCode[1] = 1600;
    m_view->UpdateScaleControls();
    c.Edit(IDC_AMP_PER_DIV_EDIT)->SetValue("0.02");
    m_view->ApplyAmplitudeScale();
    EXPECT_EQ(Program().painters.channelAmpStep[1], 3);
    EXPECT_EQ(Program().display.channelAmpCode[1], 160);
    c.Edit(IDC_AMP_PER_DIV_EDIT)->SetValue("0.3");  // none of the steps: the step stays
    m_view->ApplyAmplitudeScale();
    EXPECT_EQ(Program().painters.channelAmpStep[1], 3);
    m_view->UpdateScaleControls();
    EXPECT_EQ(c.Edit(IDC_AMP_PER_DIV_EDIT)->GetValue().Left(4), "0.02");
}

TEST_F(ViewScopeTest, GeneratorRangeFollowsTheInput) {
    FormControls& c = m_view->Controls();
    Program().acquisition.inputType = InputType::UsbLogger;
    Program().acquisition.usbInput = 0;
    Program().acquisition.generatorFrequency = {600, 100};
    m_view->RefreshGeneratorControls(1);
    EXPECT_EQ(c.Text(IDC_FREQUENCY_LIMIT_TEXT)->GetLabel(), "150");
    EXPECT_EQ(Program().acquisition.generatorFrequency[0], 150);
    EXPECT_EQ(Program().acquisition.generatorFrequency[1], 100);
    Program().acquisition.inputType = InputType::LineInput;
    Program().acquisition.generatorAmplitude = {20, 10};
    m_view->RefreshGeneratorControls(1);
    EXPECT_EQ(c.Text(IDC_FREQUENCY_LIMIT_TEXT)->GetLabel(), "22000");
    EXPECT_EQ(Program().acquisition.generatorFrequency[0], 500);  // left over from the sensor box
    EXPECT_EQ(m_view->m_Look.generatorAmplitudeCode[0], 65535u);
    EXPECT_EQ(m_view->m_Look.generatorAmplitudeCode[1], 32767u);
}
