// Tests of the channel quantity names: the axis captions from the input type and the channel's sensor.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "sensors/channel_quantity.h"
#include "state/acquisition_state.h"
#include "state/sensor_catalogue.h"
#include "state/program_state.h"

namespace {

// Checks how a channel's caption is chosen, first from the sensor code alone and then from input
// type, channel number and connected sensor together. The fixture gives each test a fresh state
// with three catalogue names, which the logger test expects to see in full on the photogate
// channels. The other captions are quantity words with a space after them, and a channel without a
// quantity gives the space alone.
class QuantityNameTest : public testing::Test {
protected:
    void SetUp() override {
        state.sensors.sensorName[60] = "Temperature Sensor";
        state.sensors.sensorName[133] = "CO2 Gas Sensor";
        state.sensors.sensorName[55] = "Light Sensor";
    }
    ProgramState state{};
};

}  // namespace

// Code 0 gives an empty word, while a code without an entry gives Amplitude. The neighbours 660
// and 661 show that codes match exactly, and -3 and 3899 that numbers far outside the listed codes
// are accepted too.
TEST(SensorQuantityWord, TableAndFallbacks) {
    const std::pair<int, const char*> cases[] = {
        {0, ""},
        {51, "Current"},
        {52, "Current"},
        {53, "ECG Signal"},
        {60, "Temperature"},
        {660, "Temperature"},
        {61, "Voltage"},
        {83, "Voltage"},
        {139, "Voltage"},
        {72, "Rel. Humidity"},
        {98, "Heart Beat Signal"},
        {313, "Volume"},
        {414, "Distance"},
        {587, "Height"},
        {420, "Infra Red"},
        {270, "Sound Intensity"},
        {50, "Amplitude"},
        {84, "Amplitude"},
        {661, "Amplitude"},
        {700, "Amplitude"},
        {-3, "Amplitude"},
        {3899, "Amplitude"},
    };
    for (const auto& [code, word] : cases) EXPECT_EQ(SensorQuantityWord(code), word) << "code " << code;
}

TEST_F(QuantityNameTest, SoundcardInputsNameTheirChannels) {
    struct Case {
        int input;
        int channel;
        int sensor;
        const char* name;
    };
    // Some inputs overrule the sensor: with sensor 60 on channel 1, input 4 still says Heart Beat
    // Signal and input 10 says Amplitude, while input 30 takes the sensor's word, Temperature.
    const Case cases[] = {
        {0, 1, 0, "Sound Signal "},
        {0, 2, 0, "Sound Signal "},
        {0, 3, 0, " "},
        {0, 2, 60, "Temperature "},
        {1, 1, 0, "Voltage "},
        {1, 2, 0, " "},
        {4, 1, 60, "Heart Beat Signal "},
        {4, 2, 60, " "},
        {10, 1, 60, "Amplitude "},
        {11, 2, 0, "Amplitude "},
        {10, 3, 60, " "},
        {30, 1, 60, "Temperature "},
        {30, 2, 700, "Amplitude "},
        {30, 3, 0, " "},
    };
    for (const Case& c : cases) {
        state.acquisition.inputType = ToInputType(c.input);
        // Clears the sensor of the row before, which would otherwise still be connected to its
        // channel.
        state.acquisition.channelSensor = {};
        state.acquisition.channelSensor[static_cast<size_t>(c.channel - 1)] = c.sensor;
        EXPECT_EQ(GetChannelQuantityName(state, c.channel), c.name) << "input " << c.input << " channel " << c.channel;
    }
}

TEST_F(QuantityNameTest, LogicSensorOnChannelOneNamesThePhotogateChannels) {
    state.acquisition.inputType = InputType::UsbLogger;
    // Sensor 83 on channel 1 makes channels 4 and 5 take their names from channels 3 and 2, not
    // from their own codes 648 and 649. Channel 6 has a catalogue name, Light Sensor, but still
    // gets the fallback word for code 55.
    state.acquisition.channelSensor = {83, 133, 60, 648, 649, 55};
    EXPECT_EQ(GetChannelQuantityName(state, 1), "Voltage ");
    EXPECT_EQ(GetChannelQuantityName(state, 4), "Temperature Sensor ");  // channel 3's sensor
    EXPECT_EQ(GetChannelQuantityName(state, 5), "CO2 Gas Sensor ");      // channel 2's sensor
    EXPECT_EQ(GetChannelQuantityName(state, 6), "Amplitude ");
    EXPECT_EQ(GetChannelQuantityName(state, 2), "Amplitude ");
}
