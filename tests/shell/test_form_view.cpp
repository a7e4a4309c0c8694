// The form view's set-up, a repeated set-up, and both branches of its destroy handler, on real windows.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/docview.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "platform/user_folders.h"
#include "platform/wx_services.h"
#include "shell/view/form_controls.h"
#include "shell/view/form_test.h"
#include "shell/app/main_frame.h"
#include "shell/app/vantiro_app.h"
#include "shell/app/vantiro_doc.h"
#include "state/acquisition_state.h"
#include "state/channel_calibration_state.h"
#include "state/display_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "support/message_box_recorder.h"
#include "support/temp_folder.h"
#include "support/view_fixture.h"
#include "shell/app/program.h"

namespace {

namespace fs = std::filesystem;

using FormViewTest = testing_support::ViewFixture;

TEST_F(FormViewTest, SetUpLeavesTheViewReadyInUsbInput) {
    EXPECT_TRUE(m_view->SetUpDone());
    EXPECT_EQ(Program().display.displayMode, DisplayMode::Channel1);
    EXPECT_EQ(Program().acquisition.usbInput, 1);
    EXPECT_EQ(Program().acquisition.loggerOscMode, 0);
    EXPECT_EQ(m_view->m_nSensorSet, 50);
    EXPECT_TRUE(m_view->Link().ReaderStarted());
    EXPECT_TRUE(m_view->Link().BlockArraysAllocated());
    EXPECT_EQ(m_view->Link().BlockArrays()[9].size(), kLoggerBlockSamples);

    // Rate-dependent generator limits and the control column.
    EXPECT_EQ(Program().acquisition.generatorMaxFrequency, 22000);
    EXPECT_EQ(m_view->m_Setup.generatorEnvelope.size(), 160u);
    FormControls& c = m_view->Controls();
    EXPECT_EQ(c.Text(IDC_FREQUENCY_LIMIT_TEXT)->GetLabel(), "22000");
    EXPECT_EQ(c.ProgramScrollRange(IDC_FREQUENCY_SCROLL).minimum, 1);
    EXPECT_EQ(c.ProgramScrollRange(IDC_FREQUENCY_SCROLL).maximum, 22000);
    EXPECT_EQ(c.ProgramScrollPos(IDC_POSITION_SCROLL), 5000);
    EXPECT_EQ(c.Slider(IDC_POSITION_SLIDER)->GetMin(), -80);
    EXPECT_EQ(c.Slider(IDC_POSITION_SLIDER)->GetMax(), 80);
    EXPECT_TRUE(c.Radio(IDC_GENERATOR_RADIO1)->GetValue());
    EXPECT_TRUE(c.Radio(IDC_AUTO_RADIO)->GetValue());
    EXPECT_FALSE(c.Button(IDC_SET_TRIGGER_BUTTON)->IsEnabled());
    EXPECT_FLOAT_EQ(m_view->m_fTimePerDiv, 50.0f);
    // The closing reset shows the logger input's steps: channel 1 on "None Selected" (-1 to 1, a range
    // of 2) starts at 0.15 per division, not the 0.2 that the form was first given.
    EXPECT_EQ(Program().acquisition.inputType, InputType::UsbLogger);
    EXPECT_EQ(Program().acquisition.channelSensor[0], 0);
    EXPECT_FLOAT_EQ(m_view->m_fAmpPerDiv, 0.15f);
    EXPECT_FLOAT_EQ(Program().painters.channelAmpDivTable[0][0], 0.15f);
    EXPECT_DOUBLE_EQ(m_view->m_AmpPerDivSteps[5][5], 0.005);
    EXPECT_DOUBLE_EQ(m_view->m_TimePerDivSteps[9], 0.05);

    // Plot geometry and the painters' arrays follow the window.
    EXPECT_EQ(Program().display.plotRect.width % 20, 0);
    EXPECT_GT(Program().display.plotRect.width, 0);
    EXPECT_EQ(m_view->m_PointArrays.size(), 12u);
    EXPECT_EQ(m_view->m_PointArrays[0].size(), 4u * Program().display.plotRect.width + 4);
    EXPECT_EQ(m_view->m_WidePointArrays[9].size(), 20u * Program().display.plotRect.width + 4);
    EXPECT_EQ(m_view->Pens().size(), 36u);
    EXPECT_EQ(m_view->Fonts()[10].escapement, 900);

    // Sensor defaults and pseudo-sensors.
    EXPECT_EQ(Program().sensors.sensorName[0], "None Selected");
    EXPECT_EQ(Program().sensors.sensorName[654], "qLinker Calibration");
    EXPECT_EQ(Program().sensors.sensorName[660], "Temperature (-40 to 125\260C) ");
    EXPECT_EQ(Program().channelCalibration.channelCalibration[660].offset, -52.9712);
    EXPECT_EQ(Program().sensors.typeCalibrationPoints[3], 3);
    EXPECT_EQ(m_view->m_ChannelChoice.typeSmoothing[20], 1);
    EXPECT_EQ(m_view->m_ChannelChoice.channelGroupChoice, (std::array<int, 5>{1, 1, 1, 1, 1}));
    EXPECT_EQ(Program().acquisition.dropCounterSettings, (std::array<double, 2>{50, 0.05}));

    // The data folder and the install folder.
    EXPECT_EQ(Program().acquisition.dataFolder,
              (m_home.Root() / "home" / "Documents" / "Kelvary" / "Vantiro_v60").string());
    EXPECT_TRUE(fs::is_directory(Program().acquisition.dataFolder));
    EXPECT_EQ(fs::current_path(), m_home.Root() / "data" / "vantiro" / "Vantiro_v60");
    EXPECT_TRUE(m_boxes->Boxes().empty());
    EXPECT_EQ(m_frame->GetTitle(), "Untitled - Vantiro version 6.0");
}

TEST_F(FormViewTest, ARepeatedSetUpKeepsTheReaderAndDrawingObjectsAndFollowsTheDocumentsRate) {
    const gfx::Pen firstPen = m_view->Pens()[0];
    m_view->GetDocument()->m_SoundRate = 22050;
    Program().display.displayMode = DisplayMode::Channel6;
    m_view->OnInitialUpdate();
    EXPECT_TRUE(m_view->Link().ReaderStarted());
    EXPECT_EQ(m_view->Pens().size(), 36u);
    EXPECT_EQ(m_view->Pens()[0], firstPen);
    EXPECT_EQ(Program().acquisition.generatorMaxFrequency, 10000);
    EXPECT_EQ(m_view->m_Setup.generatorEnvelope.size(), 80u);
    EXPECT_EQ(m_view->Controls().Text(IDC_FREQUENCY_LIMIT_TEXT)->GetLabel(), "10000");
    EXPECT_EQ(Program().display.displayMode, DisplayMode::Channel6) << "a repeated set-up leaves the user's view alone";

    // A new document through the framework's path (Ctrl+N) reuses the document and the view; the
    // document keeps its sound rate, which only its construction sets.
    CVantiroDoc* doc = m_view->GetDocument();
    EXPECT_EQ(m_manager->CreateNewDocument(), doc);
    EXPECT_EQ(m_manager->View(), m_view);
    EXPECT_EQ(doc->m_SoundRate, 22050);
    EXPECT_EQ(Program().acquisition.generatorMaxFrequency, 10000);
    EXPECT_TRUE(m_view->Link().ReaderStarted());
}

TEST_F(FormViewTest, ClosingInUsbInputStopsTheReaderAndWritesNoAutosave) {
    // The frame's close runs the destroy handler first; it runs once however often it is asked.
    m_view->OnDestroy();
    m_view->OnDestroy();
    EXPECT_TRUE(m_view->Destroyed());
    EXPECT_FALSE(m_view->Link().ReaderStarted());
    EXPECT_TRUE(m_view->Link().m_ReaderFinished.load());
    EXPECT_FALSE(m_view->Link().BlockArraysAllocated());
    EXPECT_FALSE(fs::exists(m_home.Root() / "data" / "vantiro" / "Vantiro_v60" / "zt_autosave.vq6"));
}

TEST_F(FormViewTest, ClosingAfterASwitchToTheSoundcardTakesTheOtherBranch) {
    Program().acquisition.usbInput = 0;
    m_view->OnDestroy();
    EXPECT_TRUE(m_view->Destroyed());
    // The reader keeps running until the view goes; the logger's buffers are untouched by this branch.
    EXPECT_TRUE(m_view->Link().BlockArraysAllocated());
}

}  // namespace
