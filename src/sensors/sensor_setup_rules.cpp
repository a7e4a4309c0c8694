// Rules of the two channel set-ups: the mixed-sensor warning, the logger's rate and duration from its
// sensors, and the display mode each set-up chooses.
#include "sensors/sensor_setup_rules.h"
#include "state/display_mode.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Turns the sensors chosen per channel into a warning about the mix, a logger rate and duration,
// and a display mode. The functions keep no state between calls, so a result depends on the
// arguments alone. ChooseLoggerRate looks for code 97, then branches on loggerVariant; both
// branches can merge the proposals of SensorRateAndDuration through CombinedChoice and then
// override the result, so later steps win over earlier ones. The display functions keep a mode
// that still suits the channels and otherwise derive one from the channels in use.
constexpr std::array<int, 22> kGroup1Weights = {0, 3, 3, 3, 43, 5, 1, 1, 50, 50, 50, 50, 2, 2, 2, 0, 1, 1, 3, 3, 3, 0};
constexpr std::array<int, 64> kGroup2Weights = {
    0, 9, 9, 6, 6, 6, 9, 9, 6, 10, 10, 10, 10, 10, 10, 20, 20, 10, 10, 10, 0, 0, 0, 4, 25, 0, 0, 0, 4, 4, 6, 6,
    1, 1, 0, 2, 2, 2, 2, 2, 2, 2,  2,  2,  6,  5,  5,  50, 50, 7,  2,  7,  2, 6, 2, 2, 0,  0, 0, 6, 0, 9, 5, 0};
// Being listed here is independent of the weight: position 20 weighs 0 in kGroup2Weights but still
// marks a mix.
constexpr std::array<int, 20> kWarningPositions = {2,  6,  7,  9,  10, 11, 12, 13, 14, 15,
                                                   16, 20, 32, 33, 45, 46, 49, 54, 61, 62};

constexpr int kLogicSensor = 83;
constexpr int kFastType99Sensor = 97;
constexpr int kRateTwentyFoldType = 16;
constexpr int kDropCounterSensor = 100;
constexpr int kEcgSensor = 53;

bool In(int code, std::initializer_list<int> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}
bool Between(int code, int low, int high) { return code >= low && code <= high; }

}  // namespace

int SensorLoadWeight(int group, int position, bool loggerDialog) {
    // A negative position counts as no load and must not reach the cast, which would turn -1 into
    // a huge index.
    if (position < 0) return 0;
    const auto p = static_cast<size_t>(position);
    if (group == 1) return p < kGroup1Weights.size() ? kGroup1Weights[p] : 0;
    if (group != 2 || p >= kGroup2Weights.size()) return 0;
    // The last position, 63, is 0 in the table; the logger dialog's value of 1 exists only in this
    // line.
    if (p == kGroup2Weights.size() - 1) return loggerDialog ? 1 : 0;
    return kGroup2Weights[p];
}

bool IsWarningPosition(int position) {
    return std::find(kWarningPositions.begin(), kWarningPositions.end(), position) != kWarningPositions.end();
}

// No warning position weighs more than 20, so one such sensor alone stays below the limit of 30.
// Group 2 positions 15 and 9 give 20 + 10 = 30 and warn, while position 47 alone gives 50 but is
// unmarked and does not.
bool MixedSensorsNeedWarning(const std::array<int, 5>& groups, const std::array<int, 5>& positions, bool loggerDialog) {
    int sum = 0;
    bool marked = false;
    for (size_t c = 0; c < groups.size(); ++c) {
        const int p = positions[c];
        if (p == 0) continue;
        if (groups[c] == 2) {
            sum += SensorLoadWeight(2, p, loggerDialog);
            if (IsWarningPosition(p)) marked = true;
        } else if (groups[c] == 1) {
            sum += SensorLoadWeight(1, p, loggerDialog);
        }
    }
    return marked && sum >= 30;
}

std::string MixedSensorWarningText(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += "\"" + name + "\"  ";
    return "You are not recommended to use \n" + list + "together.\nWould you like to continue?";
}

// The braces hold rate first, duration second: code 53 proposes rate 4 and duration 2. The tests
// run from top to bottom and the first match wins; a code in none of the lists gets {1, 5}, the
// defaults of RateDuration.
RateDuration SensorRateAndDuration(int c) {
    if (In(c, {51,  52,  55,  61,  62,  66,  67,  70,  71,  82,  89,  90,  91,  92,  107, 115, 116, 117,
               128, 154, 159, 167, 212, 251, 257, 351, 355, 358, 363, 451, 458, 470, 497, 552, 572, 593}) ||
        Between(c, 401, 408) || Between(c, 428, 432)) {
        return {4, 0};
    }
    if (In(c, {53, 109, 155})) return {4, 2};
    if (In(c, {56, 65, 93, 94, 111, 112, 121, 156, 157, 265, 301, 359, 409})) return {4, 3};
    if (In(c, {68, 69, 144, 160, 202, 252, 459, 575})) return {2, 3};
    if (In(c, {80, 81, 205, 264, 460, 579, 580}) || Between(c, 412, 417)) return {3, 2};
    if (In(c, {83, 124, 162, 204, 254, 354})) return {7, 3};
    if (c == kFastType99Sensor) return {8, 2};
    if (c == 98) return {11, 2};
    if (In(c, {100, 313})) return {4, 7};
    if (In(c, {108, 571})) return {1, 8};
    if (c == 574) return {1, 9};
    if (In(c, {605, 606})) return {4, 5};
    return {1, 5};
}

namespace {

// The smallest duration and largest rate of the used channels (of the first `count`).
RateDuration CombinedChoice(const LoggerRateInput& in, size_t count) {
    RateDuration result;
    bool first = true;
    for (size_t c = 0; c < count; ++c) {
        if (in.positions[c] <= 0) continue;
        const RateDuration own = SensorRateAndDuration(in.codes[c]);
        // The first used channel replaces the defaults instead of being merged with them.
        // Otherwise the default duration 5 would cap code 100, which proposes 7. Codes 53 {4, 2}
        // and 108 {1, 8} together give rate 4 and duration 2.
        if (first) {
            result = own;
            first = false;
            continue;
        }
        result.duration = std::min(result.duration, own.duration);
        result.rate = std::max(result.rate, own.rate);
    }
    return result;
}

void ChooseVariant5(const LoggerRateInput& in, LoggerRateChoice& out) {
    int n = 0;
    for (size_t c = 0; c < 4; ++c) n += in.positions[c] > 0 ? 1 : 0;
    if (n == 0) {
        out.durationIndex = 0;
        out.rateIndex = 3;
    } else {
        const RateDuration combined = CombinedChoice(in, 4);
        out.durationIndex = combined.duration;
        out.rateIndex = combined.rate;
    }
    // This goes by the code, not the position, and replaces the merged rate. The limits below
    // leave 2 alone, but the code-83 rules at the end can still replace it.
    for (size_t c = 0; c < 4; ++c) {
        if (in.codes[c] != 0 && in.sensorTypes[c] == kRateTwentyFoldType) out.rateIndex = 2;
    }
    int& rate = out.rateIndex;
    // The limits depend on the caller's loggerType99, not on loggerType99Sensor, which
    // ChooseLoggerRate has set in the result.
    if (in.loggerType99) {
        if (n == 1 && rate > 8) rate = 8;
        if (n == 2 && rate > 6) rate = 6;
        if ((n == 3 || n == 4) && rate > 5) rate = 1;
    } else {
        if (n == 1 && rate > 4) rate = 4;
        if (n == 2 && rate > 3) rate = 12;
        if ((n == 3 || n == 4) && rate > 3) rate = 3;
    }

    int k = 0, m = 0, other = 0;
    for (size_t c = 0; c < 4; ++c) {
        // Code 83 is tested first, so such a channel never counts in m, whatever its position.
        // Codes {83, 0, 83, 53} with channel 4 in use give logicChannels {1, 3, 0, 0}, m = 1 and
        // other = 4, hence mode 5 and rate 4.
        if (in.codes[c] == kLogicSensor) {
            out.logicChannels[static_cast<size_t>(k++)] = static_cast<int>(c) + 1;
        } else if (in.positions[c] > 0) {
            ++m;
            other = static_cast<int>(c) + 1;
        }
    }
    if (k == 0) return;
    // With nothing but code-83 channels the mode is their number, 1 to 4. Since k is at least 1
    // here, m can be 3 at most.
    if (m == 0) out.logicMode = k;
    if (m == 1) {
        out.logicMode = 5;
        out.otherChannel = other;
    }
    if (m == 2) out.logicMode = 6;
    if (m == 3) out.logicMode = 7;
    // These rates replace the limited ones: a lone code 83 proposes 7, is cut to 4 without
    // loggerType99, and ends at 8. Modes 6 and 7 match no branch and keep the rate found above.
    if (out.otherChannel != 0) {
        rate = 4;
    } else if (out.logicMode == 1) {
        rate = 8;
    } else if (out.logicMode == 2) {
        rate = 6;
    } else if (out.logicMode == 3 || out.logicMode == 4) {
        rate = 5;
    }
}

void ChooseOtherVariants(const LoggerRateInput& in, LoggerRateChoice& out) {
    if (in.loggerVariant == 4 && in.fromCalibration) {
        out.durationIndex = 2;
        out.rateIndex = 4;
        return;
    }
    int n = 0;
    for (size_t c = 0; c < 3; ++c) n += in.positions[c] > 0 ? 1 : 0;
    if (n == 0) {
        out.durationIndex = 1;
        out.rateIndex = 5;
    } else {
        const RateDuration combined = CombinedChoice(in, 3);
        out.durationIndex = combined.duration;
        out.rateIndex = combined.rate;
    }
    // Channel 4 takes no part in n or in the merged choice, but a sensor on it lifts these two
    // limits. With channel 4 empty, code 98's rate 11 becomes 10 beside one other sensor.
    if (in.positions[3] <= 0) {
        if (n == 2) out.rateIndex = std::min(out.rateIndex, 10);
        if (n == 3) out.rateIndex = std::min(out.rateIndex, 8);
    }
    for (size_t c = 0; c < 3; ++c) {
        // The merge takes the smallest duration, so code 100 beside code 53 comes out at 2; this
        // raises it back to 7. Code 53 then fixes the rate at 4, past any limit above.
        if (in.codes[c] == kDropCounterSensor) out.durationIndex = std::max(out.durationIndex, 7);
        if (in.codes[c] == kEcgSensor) out.rateIndex = 4;
    }
}

}  // namespace

LoggerRateChoice ChooseLoggerRate(const LoggerRateInput& input) {
    LoggerRateChoice out;
    for (size_t c = 0; c < 4; ++c) {
        if (input.codes[c] == kFastType99Sensor) out.loggerType99Sensor = true;
    }
    if (input.loggerVariant == 5) {
        ChooseVariant5(input, out);
    } else {
        ChooseOtherVariants(input, out);
    }
    return out;
}

int BoxSetupDisplayMode(int mode, const std::array<bool, 3>& hasSensor) {
    if (In(mode, {DisplayMode::ThreeOverlap, DisplayMode::ThreeSeparate, DisplayMode::MultiScope,
                  DisplayMode::DigitalMeters, DisplayMode::LoggerMeterPanel}))
        return mode;
    if (In(mode, {DisplayMode::DualOverlap, DisplayMode::DualSeparate, DisplayMode::Channel1VsChannel2,
                  DisplayMode::Channel2VsChannel1, DisplayMode::AnalogDigitalSeparate})) {
        // These views have no place for channel 3, so a sensor there forces the multi-scope;
        // without one the view stays, even if only one channel has a sensor.
        return hasSensor[2] ? DisplayMode::MultiScope : mode;
    }
    if (hasSensor[0] && !hasSensor[1] && !hasSensor[2]) return DisplayMode::Channel1;
    if (!hasSensor[0] && hasSensor[1] && !hasSensor[2]) return DisplayMode::Channel2;
    if (!hasSensor[0] && !hasSensor[1] && hasSensor[2]) return DisplayMode::Channel3;
    // Reached with two or three sensors, and also with none.
    return DisplayMode::MultiScope;
}

namespace {

// The single-channel view of the only channel used among 1 to 3, or the mixed view.
int ModeForMix(bool ch1, bool ch2, bool ch3, int none) {
    if (!ch1 && !ch2 && !ch3) return none;
    if (ch1 && !ch2 && !ch3) return DisplayMode::Channel1;
    if (!ch1 && ch2 && !ch3) return DisplayMode::Channel2;
    if (!ch1 && !ch2 && ch3) return DisplayMode::Channel3;
    // Channels 1 and 2 alone share the dual view. Any pair that includes channel 3 falls through
    // to the three-channel view.
    if (ch1 && ch2 && !ch3) return DisplayMode::DualOverlap;
    return DisplayMode::ThreeOverlap;
}

}  // namespace

int LoggerSetupDisplayMode(int mode, const std::array<bool, 5>& used, int loggerVariant) {
    const bool ch1 = used[0], ch2 = used[1], ch3 = used[2], ch4 = used[3];
    if (loggerVariant != 5) {
        if (In(mode, {DisplayMode::ThreeOverlap, DisplayMode::ThreeSeparate, DisplayMode::MultiScope,
                      DisplayMode::DigitalMeters}))
            return mode;
        const bool all = ch1 && ch2 && ch3;
        if (In(mode, {DisplayMode::DualOverlap, DisplayMode::DualSeparate}))
            return all ? DisplayMode::ThreeOverlap : mode;
        if (In(mode, {DisplayMode::Channel1VsChannel2, DisplayMode::Channel2VsChannel1}))
            return all ? DisplayMode::MultiScope : mode;
        return ModeForMix(ch1, ch2, ch3, DisplayMode::Channel1);
    }
    if (In(mode, {DisplayMode::LoggerMultiScope, DisplayMode::LoggerDigitalMeters, DisplayMode::FourChannelsOverlap}))
        return mode;
    // This must precede the channel 4 test below, so that channel 4 alone gets its digital view
    // and not the four-channel one.
    if (!ch1 && !ch2 && !ch3) return ch4 ? DisplayMode::DigitalChannel1 : DisplayMode::Channel1;
    if (ch4) return DisplayMode::FourChannelsOverlap;
    if (In(mode, {DisplayMode::ThreeOverlap, DisplayMode::ThreeSeparate, DisplayMode::MultiScope,
                  DisplayMode::DigitalMeters}))
        return mode;
    if (In(mode, {DisplayMode::DualOverlap, DisplayMode::DualSeparate})) {
        // Channel 3 beside channel 1 or 2 needs the three-channel view; channel 3 alone gets its
        // own.
        if (ch3 && (ch1 || ch2)) return DisplayMode::ThreeOverlap;
        if (ch3) return DisplayMode::Channel3;
        return mode;
    }
    if (In(mode, {DisplayMode::Channel1VsChannel2, DisplayMode::Channel2VsChannel1}))
        return ch3 ? DisplayMode::MultiScope : mode;
    return ModeForMix(ch1, ch2, ch3, DisplayMode::Channel1);
}
