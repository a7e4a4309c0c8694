// The measured quantity of a channel: its axis caption, from the input type and the channel's sensor.
#include "sensors/channel_quantity.h"

#include <initializer_list>

#include "state/acquisition_state.h"
#include "state/sensor_catalogue.h"
#include "state/program_state.h"

namespace {

// Works out a channel's caption in two stages. GetChannelQuantityName first lets the input type
// propose a text, and for some types that is final; otherwise the sensor codes on the channels may
// replace it. SensorQuantityWord turns a code into a word by searching kQuantities, a table of
// inclusive code ranges. Channel 1 has a special part: when it carries kLogicSensor, it changes
// how the other channels are named.
struct CodeRange {
    int first;
    int last;
};

// A single code is written as a range with equal ends. An initializer_list only refers to its
// elements; they last here because the table is a namespace-scope constant initialised in place.
struct QuantityCodes {
    const char* word;
    std::initializer_list<CodeRange> ranges;
};

// Sensor codes of the catalogue by the quantity they measure.
const QuantityCodes kQuantities[] = {
    {"Current", {{51, 52}, {66, 66}, {71, 71}, {89, 90}, {107, 107}, {154, 154}, {251, 251}, {401, 408}, {458, 458}}},
    {"ECG Signal", {{53, 53}, {460, 460}}},
    {"Absorbance", {{54, 54}, {308, 308}, {310, 312}, {427, 427}}},
    {"Light Intensity",
     {{55, 55},
      {70, 70},
      {82, 82},
      {115, 117},
      {159, 159},
      {212, 212},
      {351, 351},
      {428, 432},
      {451, 451},
      {470, 470},
      {572, 572}}},
    {"Distance",
     {{56, 56},
      {65, 65},
      {68, 69},
      {121, 121},
      {144, 144},
      {160, 160},
      {202, 202},
      {205, 205},
      {252, 252},
      {409, 409},
      {412, 417},
      {459, 459},
      {575, 575}}},
    {"pH", {{57, 58}, {123, 123}, {161, 161}, {203, 203}, {253, 253}, {352, 352}, {433, 433}, {478, 478}}},
    {"Power Intensity", {{59, 59}}},
    {"Temperature",
     {{60, 60},   {64, 64},   {127, 127}, {134, 135}, {142, 142}, {145, 145}, {147, 147}, {150, 150}, {165, 166},
      {177, 177}, {207, 207}, {209, 209}, {211, 211}, {256, 256}, {258, 258}, {323, 323}, {353, 353}, {418, 419},
      {488, 488}, {494, 494}, {551, 551}, {578, 578}, {581, 581}, {604, 604}, {660, 660}}},
    {"Voltage",
     {{61, 62},
      {67, 67},
      {83, 83},
      {91, 92},
      {124, 124},
      {126, 126},
      {128, 128},
      {136, 141},
      {162, 162},
      {164, 164},
      {167, 167},
      {204, 204},
      {208, 208},
      {210, 210},
      {254, 255},
      {257, 257},
      {497, 497},
      {573, 573},
      {593, 593}}},
    {"Resistance", {{63, 63}}},
    {"Rel. Humidity", {{72, 72}, {125, 125}, {484, 484}, {577, 577}}},
    {"Conductivity", {{73, 75}, {104, 106}, {454, 454}, {614, 616}}},
    {"Gas Pressure", {{76, 78}, {86, 86}, {113, 113}, {269, 269}, {309, 309}, {576, 576}, {585, 586}}},
    {"Oxygen Gas", {{79, 79}, {122, 122}}},
    {"Transmittance", {{85, 85}, {101, 103}, {259, 261}, {307, 307}, {426, 426}, {453, 453}}},
    {"Force", {{93, 94}, {111, 112}, {156, 157}, {265, 265}, {301, 301}}},
    {"Heart Beat Signal", {{98, 98}}},
    {"Volume", {{100, 100}, {313, 313}}},
    {"Diss. Oxygen", {{108, 108}, {262, 263}, {571, 571}, {596, 596}}},
    {"EKG Signal", {{109, 109}, {155, 155}, {264, 264}}},
    {"Potential", {{110, 110}, {114, 114}, {158, 158}, {201, 201}, {266, 266}}},
    {"Acceleration", {{118, 118}, {129, 129}}},
    {"Magnetic Field", {{119, 120}, {410, 411}}},
    {"Pressure",
     {{130, 132}, {146, 146}, {163, 163}, {206, 206}, {267, 268}, {423, 425}, {479, 479}, {481, 481}, {582, 584}}},
    {"CO2 Gas", {{133, 133}, {574, 574}}},
    {"Turbidity", {{143, 143}}},
    {"Flow Rate", {{148, 149}}},
    {"Sound Intensity", {{270, 270}}},
    {"Sound Level", {{302, 302}, {434, 434}, {579, 580}}},
    {"Ammonium", {{303, 303}}},
    {"Calcium", {{304, 304}}},
    {"Chloride", {{305, 305}}},
    {"Nitrate", {{306, 306}}},
    {"Infra Red", {{420, 422}}},
    {"Height", {{587, 587}}},
};

// This code also lies in the "Voltage" row of the table, but on channel 1 it selects a separate
// set of rules in GetChannelQuantityName.
constexpr int kLogicSensor = 83;

int ChannelSensor(const ProgramState& state, int channel) {
    // Channels count from 1 and the array from 0; the range isn't checked here, so the caller must
    // pass a valid channel.
    return state.acquisition.channelSensor[static_cast<size_t>(channel - 1)];
}

std::string SensorName(const ProgramState& state, int code) {
    // A channel may hold a code outside the catalogue; it gets an empty name instead of an index
    // past the array.
    if (code < 0 || code >= kSensorCodeCount) return "";
    return state.sensors.sensorName[static_cast<size_t>(code)];
}

}  // namespace

std::string SensorQuantityWord(int sensorCode) {
    // Code 0 is in no range, so without this line it would come out as "Amplitude".
    if (sensorCode == 0) return "";
    for (const QuantityCodes& quantity : kQuantities) {
        // Rows are searched from the top and the first match wins, so a code added to two rows
        // would take the upper word. Code 120 falls in {119, 120} and gives "Magnetic Field".
        for (const CodeRange& range : quantity.ranges)
            if (sensorCode >= range.first && sensorCode <= range.last) return quantity.word;
    }
    return "Amplitude";
}

std::string GetChannelQuantityName(const ProgramState& state, int channel) {
    // The same single blank that a valid channel without a quantity returns.
    if (channel < 1 || channel > static_cast<int>(state.acquisition.channelSensor.size())) return " ";
    const int s = ChannelSensor(state, channel);
    std::string text;
    switch (state.acquisition.inputType) {
        case InputType::Stethoscope:
            if (channel == 1) text = "Heart Beat Signal";
            // Returns at once, so the sensor codes have no say for this input type; channels other
            // than 1 get just the blank.
            return text + " ";
        case InputType::LineInput:
        case InputType::GeneratorDirect:
            // Channel 3 is left without a word and, as the return follows, its sensor isn't
            // consulted either.
            if (channel != 3) text = "Amplitude";
            return text + " ";
        case InputType::SoundSensor:
            if (channel == 1 || channel == 2) text = "Sound Signal";
            // Unlike the cases above, this goes on to the sensor rules, so "Sound Signal" lasts
            // only if the channel's sensor code is 0 and channel 1 doesn't hold the logic sensor.
            break;
        case InputType::InducedEmfSensor:
            if (channel == 1) text = "Voltage";
            break;
        default: break;
    }
    // Channel 1 is tested whichever channel was asked for, and every branch below overwrites the
    // input type's text, even for a channel with code 0.
    if (ChannelSensor(state, 1) == kLogicSensor) {
        // Codes 648 and 649 take the catalogue name of the sensor on channel 3 and channel 2
        // respectively, not its quantity word.
        if (s == kLogicSensor)
            text = "Voltage";
        else if (s == 648)
            text = SensorName(state, ChannelSensor(state, 3));
        else if (s == 649)
            text = SensorName(state, ChannelSensor(state, 2));
        else
            text = "Amplitude";
    } else if (s != 0) {
        // A sensor outranks the input type: with InducedEmfSensor and code 60 on channel 1,
        // "Voltage" becomes "Temperature".
        text = SensorQuantityWord(s);
    }
    return text + " ";
}
