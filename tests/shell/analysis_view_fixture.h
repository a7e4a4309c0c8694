// The view fixture with recorded data for the "&Data Analysis" commands: sound-sensor, line-input and
// sensor-box recordings in the document's buffers, the analysis commands sent as menu commands.
#pragma once

#include <gtest/gtest.h>
#include <wx/event.h>
#include <wx/radiobut.h>
#include <wx/testing.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/analysis_mode.h"
#include "sensors/channel_codes.h"
#include "shell/dialogs/analysis_dialogs.h"
#include "shell/view/form_test.h"
#include "shell/app/main_frame.h"
#include "shell/menus/main_menu.h"
#include "shell/app/vantiro_doc.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/channel_calibration_state.h"
#include "state/display_state.h"
#include "state/file_state.h"
#include "state/logger_service_state.h"
#include "state/document_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/text_state.h"
#include "support/view_fixture.h"
#include "shell/app/program.h"

namespace analysis_view {

// A sensor of the tests' own: "Test Sensor" in V, -1 .. 1, two decimals.
inline constexpr int kSensor = 201;
// A second code lets the two line-input channels differ in name, unit and range, so a result that
// used the wrong channel's sensor can be told apart.
inline constexpr int kSecondSensor = 202;

// The recording helpers stand in for a real measurement and share one order: choose the input,
// allocate the buffers, define the sensors, fill the channels, then set the sample count, the
// display mode and the scales. Allocation has to precede the filling, which runs to the size of
// the buffer. A failed assertion in a helper returns from that helper alone, so the calling test
// carries on unless it checks for the failure.
class AnalysisViewTest : public testing_support::ViewFixture {
protected:
    void SetUp() override { SetUpView(platform::IDYES); }

    CVantiroDoc& Doc() { return *m_view->GetDocument(); }
    // Channels are counted from 1 as in the program's menus; 0 would wrap round to a huge index.
    SampleBuffer& Channel(int c) { return Doc().m_ChannelData[static_cast<size_t>(c - 1)]; }
    int Count() { return m_view->GetDisplaySampleCount(); }

    static void DefineSensor(int code, const std::string& name, const std::string& unit, double min, double max,
                             int kind = 0) {
        const size_t s = static_cast<size_t>(code);
        Program().sensors.sensorName[s] = name;
        Program().sensors.sensorUnit[s] = unit;
        Program().sensors.sensorMin[s] = min;
        Program().sensors.sensorMax[s] = max;
        Program().sensors.sensorDecimals[s] = 2;
        // The kind argument goes into sensorType, not into the calibration's own kind field, which
        // stays as it was.
        Program().channelCalibration.channelCalibration[s].sensorType = kind;
        Program().channelCalibration.channelCalibration[s].zeroable = 1;
    }

    // Input 0 (sound sensor), 1 s at 44100 per second, channel 1 the given codes; display mode 2.
    void SoundSensorRecording(const std::function<int16_t(int)>& code) {
        Program().acquisition.usbInput = 0;
        Program().acquisition.inputType = InputType::SoundSensor;
        ASSERT_TRUE(m_view->AllocateAcquisitionBuffers(MaxDurationIndex(InputType::SoundSensor), 0));
        DefineSensor(kSensor, "Test Sensor", "V", -1, 1);
        Program().acquisition.channelSensor = {kSensor, 0, 0, 0, 0, 0};
        Fill(1, code);
        // The count is asked of the view after allocation, so it matches the length just set up.
        Program().acquisition.sampleCount = Count();
        Program().display.displayMode = DisplayMode::Channel1;
        // The scales are computed from the program state, so this comes after the sensors and the
        // display mode are in place. A test that changes either later has to call it again.
        UpdateChannelScales(Program());
    }

    // Input 10 (line input), 1 s, two channels; display mode 1.
    void LineInputRecording(const std::function<int16_t(int)>& code1, const std::function<int16_t(int)>& code2) {
        Program().acquisition.usbInput = 0;
        Program().acquisition.inputType = InputType::LineInput;
        ASSERT_TRUE(m_view->AllocateAcquisitionBuffers(MaxDurationIndex(InputType::LineInput), 0));
        DefineSensor(kSensor, "Test Sensor", "V", -1, 1);
        DefineSensor(kSecondSensor, "Second Sensor", "mV", -2, 2);
        // The order here ties kSensor to channel 1 and kSecondSensor to channel 2, matching the
        // two fills below.
        Program().acquisition.channelSensor = {kSensor, kSecondSensor, 0, 0, 0, 0};
        Fill(1, code1);
        Fill(2, code2);
        Program().acquisition.sampleCount = Count();
        Program().display.displayMode = DisplayMode::DualOverlap;
        UpdateChannelScales(Program());
    }

    // The sensor box (input 30 without the USB flag), 1 s (or the duration of the index) at 22050 per
    // second, three channels.
    void SensorBoxRecording(int kind, const std::function<int16_t(int)>& code, int durationIndex = 0) {
        Program().acquisition.usbInput = 0;
        Program().acquisition.inputType = InputType::UsbLogger;
        ASSERT_TRUE(m_view->AllocateAcquisitionBuffers(18, durationIndex));
        // A sampling rate of 22050 is exact in a float, so comparing for equality is sound. Tests
        // that turn sample numbers into seconds depend on it.
        ASSERT_EQ(Program().document.samplingRateF, 22050.0f);
        DefineSensor(kSensor, "Motion Sensor", "m", -1, 1, kind);
        // All three channels use the one sensor, but only channel 1 is filled; a test that needs
        // data on channels 2 or 3 calls Fill itself.
        Program().acquisition.channelSensor = {kSensor, kSensor, kSensor, 0, 0, 0};
        Fill(1, code);
        Program().acquisition.sampleCount = Count();
        Program().display.displayMode = DisplayMode::Channel1;
        UpdateChannelScales(Program());
    }

    // The function receives the sample number from 0, which lets a test describe a waveform as a
    // formula. The whole buffer is written, whatever the sample count says.
    void Fill(int channel, const std::function<int16_t(int)>& code) {
        SampleBuffer& buffer = Channel(channel);
        for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = code(static_cast<int>(i));
    }

    // Sends a command as its menu item does.
    void Command(int commandId) {
        // The menu uses its own item ids, so the command number is translated first.
        // ProcessWindowEvent runs the handler before it returns, so a test can check the results,
        // or have a dialog expectation met, on the next line.
        wxCommandEvent event(wxEVT_MENU, MenuItemId(commandId));
        event.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(event);
    }

    // The path is built at each call because the data folder is part of the program state and may
    // be changed by a test.
    static std::string BackupPath() { return Program().acquisition.dataFolder + "/zt_da_00.vq6"; }
    static std::string Bytes(const std::string& path) {
        // Binary mode keeps line ends and other bytes as they are on disk. A file that cannot be
        // opened gives an empty string, so a test that compares two files should also check that
        // they are not empty.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    const std::vector<platform::MessageBoxRequest>& Boxes() { return m_boxes->Boxes(); }
};

// Answers "Data Analysis" by clicking a channel's radio.
class ChooseAnalysedChannel : public wxExpectModalBase<Csel_da_ch> {
public:
    // The result is what the dialog's modal call returns; passing wxID_CANCEL plays a user who
    // picks a channel and then backs out.
    explicit ChooseAnalysedChannel(int channel, int result = wxID_OK) : m_channel(channel), m_result(result) {}
    // OnInvoked is const, so the members that record what the dialog showed have to be mutable. A
    // test reads them after the command has run.
    mutable std::string m_caption;
    mutable bool m_digitalHidden = false;

protected:
    int OnInvoked(Csel_da_ch* dialog) const override {
        m_caption = dialog->GetTitle().utf8_string();
        m_digitalHidden = !dialog->Radio(5)->IsShown();
        // The dialog must open with channel 1 chosen, before the click below changes anything.
        EXPECT_EQ(dialog->m_nChoice, 1);
        wxRadioButton* radio = dialog->Radio(m_channel);
        radio->SetValue(true);
        // SetValue moves the mark without sending an event, so the click is sent by hand; without
        // it the dialog's handler would not run and its choice would stay at 1.
        wxCommandEvent click(wxEVT_RADIOBUTTON, radio->GetId());
        click.SetEventObject(radio);
        radio->GetEventHandler()->ProcessEvent(click);
        return m_result;
    }

private:
    int m_channel;
    int m_result;
};

}  // namespace analysis_view
