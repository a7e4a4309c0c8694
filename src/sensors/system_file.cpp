// The sensor-set system file kpx.ini: conversion and calibration data of every sensor code.
#include "sensors/system_file.h"

#include <algorithm>
#include <cstdio>

#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "sensors/install_folder.h"
#include "sensors/sensor_file_paths.h"
#include "sensors/sensor_file_text.h"
#include "state/channel_calibration_state.h"
#include "state/sensor_file_state.h"
#include "state/program_state.h"

using namespace sensor_text;

namespace {

// Reads and writes kpx.ini as a flat stream of words, in which a tag is followed by its numbers
// and line ends matter only for reporting. LoadSystemFile clears the sensor table, has
// ApplySystemFileText fill it and reports skipped lines; SaveSystemFile writes what
// FormatSystemFile builds. The order of records matters: SS sets the live offset and gain, FV
// copies them to the base values, and UF may then re-derive the live line from the user's points.
// FormatSystemFile therefore writes SS, FV and UF in that order.
struct Token {
    std::string text;
    int line;
};

std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    const auto lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Line numbers start at 1, as a text editor shows them.
        for (std::string& word : Words(lines[i])) tokens.push_back({std::move(word), static_cast<int>(i + 1)});
    }
    return tokens;
}

// Reads numbers off the token stream; a token that is no number stops the record and is left to be
// looked at as the next tag.
class TokenReader {
public:
    // The reader keeps a reference, so the token vector must outlive it and stay unchanged.
    explicit TokenReader(const std::vector<Token>& tokens) : m_Tokens(tokens) {}
    bool AtEnd() const { return m_Next >= m_Tokens.size(); }
    // There is no end check here; the caller has to test AtEnd first.
    const Token& Take() { return m_Tokens[m_Next++]; }
    bool Int(int& value) {
        if (AtEnd() || !ParseInt(m_Tokens[m_Next].text, value)) return false;
        ++m_Next;
        return true;
    }
    bool Real(double& value) {
        if (AtEnd() || !ParseReal(m_Tokens[m_Next].text, value)) return false;
        ++m_Next;
        return true;
    }
    template <size_t N>
    bool Reals(std::array<double, N>& values) {
        // Entries read before a failure stay changed, so callers pass a temporary array and copy
        // it only once the whole record is good.
        for (double& v : values) {
            if (!Real(v)) return false;
        }
        return true;
    }

private:
    const std::vector<Token>& m_Tokens;
    size_t m_Next = 0;
};

bool CodeInTable(int code) { return code >= 0 && code < kSensorCodeCount; }
// These bounds are wider than what FormatSystemFile writes, which is kinds 1 to 3 and rows 1 to 2.
bool PointInStore(int kind, int row) { return kind >= 0 && kind <= 5 && row >= 0 && row <= 4; }

// A sensor's live line from its kind-3 user points.
void RederiveLiveLine(ProgramState& state, const SensorFiles& files, int code) {
    const CalibrationPoints& points = state.sensorFiles.userPoints[code];
    const double m1 = points.At(3, 2, 1), m2 = points.At(3, 2, 2), m3 = points.At(3, 2, 3);
    const double r1 = points.At(3, 1, 1), r2 = points.At(3, 1, 2), r3 = points.At(3, 1, 3);
    ChannelCalibration& c = state.channelCalibration.channelCalibration[code];
    // A first point equal to the factory's counts as not calibrated by the user, and the live line
    // stays as SS gave it.
    if (m1 == files.factoryPoints.At(3, 2, 1)) return;
    // Equal first and second points give no slope, so only the offset shifts. With r1 = 10, m1 =
    // 9.5 and offset 2, it becomes 2.5. This also keeps the division by m1 - m2 below from being
    // by zero.
    if (m1 == m2) {
        c.offset = c.offset + (r1 - m1);
        return;
    }
    // Without a base gain there is no line to derive from: the live line stays.
    if (c.baseGain == 0) return;
    // The old gain and offset are saved because c.gain is overwritten before the new offset is
    // worked out.
    const double g = c.gain;
    const double o = c.offset;
    // Equal second and third points mean two distinct points, so the line goes through 1 and 2,
    // otherwise through 2 and 3. With gain and base gain 2, offset 1, m 5 and 9, r 5.5 and 10.5,
    // the gain becomes -5 * 2 / -4 = 2.5 and the offset 5.5 - 4 * 2.5 / 2 = 0.5.
    if (m2 == m3) {
        c.gain = (r1 - r2) * g / (m1 - m2);
        c.offset = r1 - (m1 - o) * c.gain / c.baseGain;
    } else {
        c.gain = (r2 - r3) * g / (m2 - m3);
        c.offset = r2 - (m2 - o) * c.gain / c.baseGain;
    }
}

}  // namespace

std::vector<int> ApplySystemFileText(ProgramState& state, SensorFiles& files, std::string_view text) {
    std::vector<int> skipped;
    const std::vector<Token> tokens = Tokenize(text);
    TokenReader in(tokens);
    auto skip = [&](int line) {
        // Several bad records in a row on one line are listed once.
        if (skipped.empty() || skipped.back() != line) skipped.push_back(line);
    };
    while (!in.AtEnd()) {
        // A word that matches no tag is passed over without a report. That is how the rest of a
        // broken record is consumed until the next tag.
        const Token& tag = in.Take();
        if (tag.text == "VR") {
            // Working on a copy of the current versions means a short record replaces the numbers
            // it has and keeps the others; it is not reported as skipped.
            SensorSetVersion version = files.systemFileVersions;
            for (int& v : version) {
                if (!in.Int(v)) break;
            }
            files.systemFileVersions = version;
            state.sensors.systemFileVersion = version[0];
        } else if (tag.text == "MX") {
            std::array<double, 3> box = state.sensorFiles.boxCalibration;
            for (double& v : box) {
                if (!in.Real(v)) break;
            }
            state.sensorFiles.boxCalibration = box;
        } else if (tag.text == "SS") {
            int code = 0;
            ChannelCalibration read;
            double offset = 0, gain = 0;
            // The order of these reads is the file format and must match the SS line of
            // FormatSystemFile. The record goes into temporaries first, so a broken one leaves the
            // sensor's entry untouched.
            const bool complete = in.Int(code) && in.Int(read.zeroable) && in.Int(read.flagB) &&
                                  in.Int(read.sensorType) && in.Int(read.kind) && in.Reals(read.referenceValues) &&
                                  in.Reals(read.coefficients) && in.Real(read.windowLow) && in.Real(read.windowHigh) &&
                                  in.Real(offset) && in.Real(gain);
            if (!complete || !CodeInTable(code)) {
                skip(tag.line);
                continue;
            }
            ChannelCalibration& c = state.channelCalibration.channelCalibration[code];
            // The fields are copied one by one because assigning the whole struct would also
            // overwrite baseOffset and baseGain, which an SS record does not carry.
            c.zeroable = read.zeroable;
            c.flagB = read.flagB;
            c.sensorType = read.sensorType;
            c.kind = read.kind;
            c.referenceValues = read.referenceValues;
            c.coefficients = read.coefficients;
            c.windowLow = read.windowLow;
            c.windowHigh = read.windowHigh;
            c.offset = offset;
            c.gain = gain;
        } else if (tag.text == "FV") {
            int ignored = 0, kind = 0, row = 0;
            std::array<double, 3> values{};
            if (!(in.Int(ignored) && in.Int(kind) && in.Int(row) && in.Reals(values)) || !PointInStore(kind, row)) {
                skip(tag.line);
                continue;
            }
            for (int i = 0; i < 3; ++i) files.factoryPoints.At(kind, row, i + 1) = values[i];
            // Each FV record takes the current live values of the sensors as their base. An SS
            // record after the last FV would not reach the base values, and a UF record before an
            // FV would put the user's correction into them.
            for (int code = 1; code <= files.maxSensorCode && code < kSensorCodeCount; ++code) {
                state.channelCalibration.channelCalibration[code].baseOffset =
                    state.channelCalibration.channelCalibration[code].offset;
                state.channelCalibration.channelCalibration[code].baseGain =
                    state.channelCalibration.channelCalibration[code].gain;
            }
        } else if (tag.text == "UF") {
            int code = 0, kind = 0, row = 0;
            std::array<double, 3> values{};
            if (!(in.Int(code) && in.Int(kind) && in.Int(row) && in.Reals(values)) || !CodeInTable(code) ||
                !PointInStore(kind, row)) {
                skip(tag.line);
                continue;
            }
            for (int i = 0; i < 3; ++i) state.sensorFiles.userPoints[code].At(kind, row, i + 1) = values[i];
            // Row 2 of kind 3 triggers the derivation, so row 1 must already have been read;
            // FormatSystemFile writes the rows in that order.
            if (kind == 3 && row == 2) RederiveLiveLine(state, files, code);
        }
    }
    return skipped;
}

bool LoadSystemFile(ProgramState& state, SensorFiles& files, int sensorSet) {
    ChangeToInstallFolder(state);
    // Clearing comes before the file is read, so a missing file leaves zeros here and not the
    // values of the set loaded before.
    for (ChannelCalibration& c : state.channelCalibration.channelCalibration) {
        c.zeroable = c.flagB = c.sensorType = c.kind = 0;
        c.referenceValues = {};
        c.coefficients = {};
        c.windowLow = c.windowHigh = 0;
        c.offset = c.gain = 0;
    }
    // The path is stored before the read, so a later save goes to this set's file even if it did
    // not exist yet.
    files.systemFilePath = SensorSetFilePath(state, sensorSet, "kpx.ini");
    std::string text;
    if (!platform::ReadWholeFile(files.systemFilePath, text)) return false;
    const std::vector<int> skipped = ApplySystemFileText(state, files, text);
    // Skipped records lead to a warning only; the good ones are in effect and the load still
    // counts as successful.
    if (!skipped.empty()) {
        platform::MessageBox(
            "Vantiro skipped these records of kpx.ini, which hold a number out of range or no "
            "readable numbers:\n" +
                LineList(skipped),
            "kpx.ini", platform::MB_OK | platform::MB_ICONWARNING);
    }
    return true;
}

std::string FormatSystemFile(const ProgramState& state, const SensorFiles& files) {
    std::string text;
    char buffer[400];
    auto add = [&](const char* format, auto... values) {
        // snprintf cuts a piece at 399 characters. The sensor values are added one at a time, and
        // even the largest double fits with %.6f.
        std::snprintf(buffer, sizeof buffer, format, values...);
        text += buffer;
    };
    const auto& v = files.systemFileVersions;
    add("%s %d %d %d %d\n\n", "VR", v[0], v[1], v[2], v[3]);
    add("%s %.2f %.2f %.2f\n\n", "MX", state.sensorFiles.boxCalibration[0], state.sensorFiles.boxCalibration[1],
        state.sensorFiles.boxCalibration[2]);
    // The highest code comes from the sensor set, so it is limited to the last index of the table.
    const int highest = std::min(files.maxSensorCode, kSensorCodeCount - 1);
    for (int code = 1; code <= highest; ++code) {
        const ChannelCalibration& c = state.channelCalibration.channelCalibration[code];
        add("%s %3d %d %d %d %d\t", "SS", code, c.zeroable, c.flagB, c.sensorType, c.kind);
        for (double r : c.referenceValues) add("%.6f\t", r);
        for (double k : c.coefficients) add("%.6f\t", k);
        // The base offset and gain are written, not the live ones. The next load reads them as the
        // live line and applies the UF points again; writing the live values would apply the
        // user's correction twice.
        for (double x : {c.windowLow, c.windowHigh, c.baseOffset, c.baseGain}) add("%.6f\t", x);
        text += "\n";
    }
    text += "\n";
    for (int kind = 1; kind <= 3; ++kind) {
        for (int row = 1; row <= 2; ++row) {
            add("%s 0 %d %d ", "FV", kind, row);
            for (int i = 1; i <= 3; ++i) add("%.6f\t", files.factoryPoints.At(kind, row, i));
            text += "\n";
        }
    }
    text += "\n";
    for (int code = 1; code <= highest; ++code) {
        const CalibrationPoints& points = state.sensorFiles.userPoints[code];
        // A first measured value within 0.000001 of zero counts as no user calibration, and none
        // of that sensor's points are written.
        if (!(points.At(1, 2, 1) > 0.000001 || points.At(1, 2, 1) < -0.000001)) continue;
        for (int kind = 1; kind <= 3; ++kind) {
            for (int row = 1; row <= 2; ++row) {
                add("%s %d %d %d ", "UF", code, kind, row);
                for (int i = 1; i <= 3; ++i) add("%.6f\t", points.At(kind, row, i));
                text += "\n";
            }
        }
        text += "\n";
    }
    return text;
}

bool SaveSystemFile(ProgramState& state, const SensorFiles& files) {
    ChangeToInstallFolder(state);
    // Without an earlier load the path is that of set 0. It is not remembered, since files is
    // const here.
    const std::string path =
        files.systemFilePath.empty() ? SensorSetFilePath(state, 0, "kpx.ini") : files.systemFilePath;
    std::string error;
    if (platform::WriteFileAtomically(path, FormatSystemFile(state, files), &error)) return true;
    // A failed write leaves the calibrations in memory as they are, so the user can free the
    // folder and save again.
    platform::MessageBox("Vantiro could not save the sensor calibrations in " + path + ":\n" + error +
                             "\nThey stay in use until Vantiro is closed. Please make sure the folder can be written.",
                         "Vantiro Warning", platform::MB_OK | platform::MB_ICONWARNING);
    return false;
}
