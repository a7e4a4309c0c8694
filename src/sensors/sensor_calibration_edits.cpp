// Changes to a sensor's calibration records: resets, deletion, conversion into an own sensor, the box's
// reference check and the choice of a range for an identified sensor.
#include "sensors/sensor_calibration_edits.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "sensors/auto_id_files.h"
#include "sensors/own_sensor_files.h"
#include "sensors/sensor_files.h"
#include "state/calibration_state.h"
#include "state/quick_settings_state.h"
#include "state/channel_calibration_state.h"
#include "state/sensor_file_state.h"
#include "state/program_state.h"

namespace {

// Edits the calibration data a sensor code has in the program state: its ChannelCalibration record
// and its user points, which have to change together to describe the same sensor. The resets, the
// deletion and the conversion check their codes first and do nothing for one outside the tables.
// The range functions change no state: PrepareSensorRange decides whether to ask,
// ChosenSensorRange turns the dialog's flags into a position, and SensorRangeKept tests an earlier
// choice against the same span of positions.
constexpr double kWholeInputRange = 11.11;
// The slot table is indexed by group x 300 + position, so a position of 300 would already be slot
// 0 of the next group.
constexpr int kSlotsPerGroup = 300;

bool ValidCode(int code) { return code >= 0 && code < kSensorCodeCount; }

// The indices of At start at 1 here; values above lastValue keep their contents.
void ClearUserPoints(ProgramState& state, int code, int lastValue) {
    CalibrationPoints& points = state.sensorFiles.userPoints[static_cast<size_t>(code)];
    for (int kind = 1; kind <= 5; ++kind) {
        for (int row = 1; row <= 2; ++row) {
            for (int value = 1; value <= lastValue; ++value) points.At(kind, row, value) = 0;
        }
    }
}

// One value, kind 1, row 2, value 1, stands for the whole set; within a millionth of zero it
// counts as not entered.
bool UserPointsInUse(const ProgramState& state, int code) {
    const double measured = state.sensorFiles.userPoints[static_cast<size_t>(code)].At(1, 2, 1);
    return measured > 0.000001 || measured < -0.000001;
}

}  // namespace

void ResetSensorToFactory(ProgramState& state, const SensorFiles& files, int code) {
    if (!ValidCode(code)) return;
    CalibrationPoints& points = state.sensorFiles.userPoints[static_cast<size_t>(code)];
    for (int kind = 1; kind <= 5; ++kind) {
        for (int row = 1; row <= 2; ++row) {
            for (int value = 1; value <= 3; ++value)
                points.At(kind, row, value) = files.factoryPoints.At(kind, row, value);
        }
    }
    ChannelCalibration& c = state.channelCalibration.channelCalibration[static_cast<size_t>(code)];
    // The base line itself stays untouched, so the reset can be repeated with the same result.
    c.offset = c.baseOffset;
    c.gain = c.baseGain;
}

void ResetChannelCalibrationRecord(ProgramState& state, int code) {
    if (!ValidCode(code)) return;
    ChannelCalibration& c = state.channelCalibration.channelCalibration[static_cast<size_t>(code)];
    c.kind = 0;
    c.referenceValues = {};
    c.coefficients = {};
    // Offset 0 with gain 1 is the neutral line, which leaves a value as it is.
    c.offset = 0;
    c.gain = 1.0;
    c.windowLow = -kWholeInputRange;
    c.windowHigh = kWholeInputRange;
    ClearUserPoints(state, code, 5);
}

void MarkOwnSensorDeleted(ProgramState& state, int code) {
    if (!ValidCode(code)) return;
    ChannelCalibration& c = state.channelCalibration.channelCalibration[static_cast<size_t>(code)];
    c.zeroable = 0;
    c.flagB = 0;
    c.sensorType = 98;
    c.kind = 1;
    c.referenceValues = {};
    c.coefficients = {};
    c.offset = 0;
    c.gain = 1;
    c.windowLow = -kWholeInputRange;
    c.windowHigh = kWholeInputRange;
    if (state.sensorFiles.userPoints[static_cast<size_t>(code)].At(1, 2, 1) > 1.0) ClearUserPoints(state, code, 3);
}

void DeriveConvertedSensor(ProgramState& state, const SensorConversion& conversion) {
    if (!ValidCode(conversion.source) || !ValidCode(conversion.target)) return;
    const double m = conversion.multiplier;
    const double n = conversion.offset;
    // Taken as a copy, so the source values stay intact while b is written, even if both codes are
    // the same.
    const ChannelCalibration a = state.channelCalibration.channelCalibration[static_cast<size_t>(conversion.source)];
    ChannelCalibration& b = state.channelCalibration.channelCalibration[static_cast<size_t>(conversion.target)];
    if (!conversion.thermometer) b.sensorType = a.sensorType;
    b.kind = a.kind;
    for (size_t i = 0; i < b.referenceValues.size(); ++i) b.referenceValues[i] = a.referenceValues[i] * m + n;
    b.coefficients[0] = a.coefficients[0] * m + n;
    // Only the constant term takes the offset n; adding it to the higher coefficients too would
    // change the shape of the curve.
    for (size_t k = 1; k < b.coefficients.size(); ++k) b.coefficients[k] = a.coefficients[k] * m;
    b.windowLow = a.windowLow * m + n;
    b.windowHigh = a.windowHigh * m + n;
    // A negative multiplier turns the window round: -10 to 20 with m = -1 and n = 0 gives 10 and
    // -20, stored as -20 to 10.
    if (!conversion.thermometer && b.windowLow > b.windowHigh) std::swap(b.windowLow, b.windowHigh);
    b.offset = a.offset * m + n;
    b.gain = a.gain * m;
    // The base line is what kpx.ini keeps: without it the new sensor would lose its line at the next start.
    b.baseOffset = a.baseOffset * m + n;
    b.baseGain = a.baseGain * m;
    // Points not in use are left out, since mapping zeros would give n and make an empty set look
    // like a real calibration.
    if (UserPointsInUse(state, conversion.source)) {
        const CalibrationPoints& from = state.sensorFiles.userPoints[static_cast<size_t>(conversion.source)];
        CalibrationPoints& to = state.sensorFiles.userPoints[static_cast<size_t>(conversion.target)];
        for (int kind = 1; kind <= 5; ++kind) {
            for (int row = 1; row <= 2; ++row) {
                for (int value = 1; value <= 5; ++value) to.At(kind, row, value) = from.At(kind, row, value) * m + n;
            }
        }
    }
}

// The order of the rows decides, not the lowest code, and a code without a row in the list is
// never offered.
int FindFreeOwnSensorCode(const std::vector<SensorRecord>& records) {
    for (const SensorRecord& r : records) {
        if (IsOwnSensor(r.code) && r.group == 0) return r.code;
    }
    return 0;
}

bool CheckReferenceVoltage(QuickSettingsState& quickSettings, std::optional<double> reading) {
    const bool firstCheck = quickSettings.referenceCheckDone == 0;
    // Set before the reading is looked at, so a first call without a reading uses up the check.
    quickSettings.referenceCheckDone = 1;
    if (!firstCheck || !reading) return false;
    const double volts = *reading;
    // NaN needs its own test because both comparisons are false for it; exactly 2.49 and 2.51
    // pass.
    return std::isnan(volts) || volts < 2.49 || volts > 2.51;
}

SensorRangeQuestion PrepareSensorRange(const SensorCatalogue& sensors, const SensorFiles& files, int group,
                                       int reportedPosition, int currentPosition) {
    SensorRangeQuestion question;
    // Set before the checks, so that each early return below already carries the reported
    // position.
    question.position = reportedPosition;
    if (group < 1 || group >= kSensorGroupCount || reportedPosition < 1 || reportedPosition >= kSlotsPerGroup) {
        return question;
    }
    const int row = AutoIdRow(files, group, reportedPosition);
    if (row < 0) return question;
    const int ranges = files.autoIdEntries[static_cast<size_t>(row)].rangeCount;
    if (ranges <= 1) return question;
    // The ranges occupy consecutive positions from the reported one: reported 40 with 3 ranges
    // covers 40 to 42, so a current 41 stays and 43 leads to the question.
    if (currentPosition >= reportedPosition && currentPosition <= reportedPosition + ranges - 1) {
        question.keep = true;
        question.position = currentPosition;
        return question;
    }
    question.firstPosition = reportedPosition;
    // The third limit stops at the end of the group: position 297 with 5 ranges offers 3
    // candidates, 297 to 299.
    const int offered = std::min({ranges, kRangeCandidates, kSlotsPerGroup - reportedPosition});
    for (int k = 0; k < offered; ++k) {
        question.candidates.push_back(
            sensors.sensorCodeBySlot[static_cast<size_t>(group * kSlotsPerGroup + reportedPosition + k)]);
    }
    question.ask = true;
    return question;
}

int ChosenSensorRange(const SensorRangeQuestion& question, const std::array<int, kRangeCandidates>& flags) {
    for (size_t k = 0; k < question.candidates.size() && k < flags.size(); ++k) {
        // Candidate k lies k positions after the first: with firstPosition 40, a set flag at index
        // 2 gives 42.
        if (flags[k] == 1) return question.firstPosition + static_cast<int>(k);
    }
    return question.position;
}

bool SensorRangeKept(const SensorFiles& files, int group, int reportedPosition, int chosenPosition) {
    if (group < 1 || group >= kSensorGroupCount || reportedPosition < 1 || reportedPosition >= kSlotsPerGroup) {
        return false;
    }
    const int row = AutoIdRow(files, group, reportedPosition);
    if (row < 0) return false;
    const int ranges = files.autoIdEntries[static_cast<size_t>(row)].rangeCount;
    // The same span as in PrepareSensorRange; the two must change together, or a choice kept there
    // would be dropped here.
    return ranges > 1 && chosenPosition >= reportedPosition && chosenPosition <= reportedPosition + ranges - 1;
}
