// The duration and sampling-rate lists of the auto scope preference dialog.
#include "display/scope_preference_lists.h"

#include <algorithm>

namespace {

// Appended in the order short, "1 min", middle, long, the texts take positions 0-4, 5, 6-13 and
// 14-18, so inserting one here shifts every later position.
const std::array<const char*, 5> kShortDurations = {"1 s", "2 s", "5 s", "10 s", "30 s"};
const std::array<const char*, 8> kMiddleDurations = {"2 mins",  "5 mins", "10 mins", "20 mins",
                                                     "30 mins", "1 hour", "2 hours", "5 hours"};
const std::array<const char*, 5> kLongDurations = {"10 hours", "1 day", "2 days", "5 days", "10 days"};

const std::array<const char*, 10> kVariant5Rates = {"1   Hz", "10  Hz", "50  Hz", "100 Hz", "500 Hz",
                                                    "1  kHz", "4  kHz", "8  kHz", "10 kHz", "16 kHz"};
// Four of these five rates also stand in kVariant5Rates with narrower spacing, so as strings they
// are different entries.
const std::array<const char*, 5> kVariant5HighRates = {"4     kHz", "8     kHz", "10   kHz", "16   kHz", "20   kHz"};
const std::array<const char*, 13> kOtherRates = {"1     Hz",  "10   Hz",   "50   Hz",  "100 Hz",   "1     kHz",
                                                 "4     kHz", "8     kHz", "10   kHz", "16   kHz", "20   kHz",
                                                 "24   kHz",  "48   kHz",  "50   kHz"};
const std::array<const char*, 4> kOtherHighRates = {"96   kHz", "100 kHz", "160 kHz", "200 kHz"};

// A template because each std::array length is its own type. The insert builds a std::string from
// each literal, so the result holds no pointers into the tables.
template <typename List>
void Append(std::vector<std::string>& out, const List& list) {
    out.insert(out.end(), list.begin(), list.end());
}

}  // namespace

// The logger's list ignores lastDurationIndex and has 19 entries, or 14 with a motion sensor. The
// other list ignores motionSensor.
std::vector<std::string> PreferenceDurationList(bool loggerList, bool motionSensor, int lastDurationIndex) {
    std::vector<std::string> list;
    if (loggerList) {
        Append(list, kShortDurations);
        list.emplace_back("1 min");
        Append(list, kMiddleDurations);
        if (!motionSensor) Append(list, kLongDurations);
        return list;
    }
    // The thresholds add up: index 5 passes the first two tests and gives six entries, while an
    // index below 4 leaves the list empty.
    if (lastDurationIndex >= 4) Append(list, kShortDurations);
    if (lastDurationIndex >= 5) list.emplace_back("1 min");
    if (lastDurationIndex >= 6) {
        Append(list, kMiddleDurations);
        Append(list, kLongDurations);
    }
    return list;
}

std::vector<std::string> PreferenceRateList(int loggerVariant, bool highRateLogger,
                                            const std::array<int, 4>& channelSensors, bool highRateRestriction) {
    std::vector<std::string> list;
    if (loggerVariant == 5) {
        Append(list, kVariant5Rates);
        // One matching code among the four channels is enough, whichever channel it sits on.
        const bool highRateSensor = std::any_of(channelSensors.begin(), channelSensors.end(), [](int code) {
            return std::find(kHighRateSensors.begin(), kHighRateSensors.end(), code) != kHighRateSensors.end();
        });
        if (highRateLogger || highRateSensor) Append(list, kVariant5HighRates);
        return list;
    }
    // The logger flag and the sensor codes play no part from here on, just as variant 5 never
    // reads highRateRestriction.
    Append(list, kOtherRates);
    if (!highRateRestriction) Append(list, kOtherHighRates);
    return list;
}
