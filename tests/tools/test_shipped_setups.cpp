// The prepared set-ups shipped in data/: each loads with the program's own loader and is a real
// set-up for its catalogue row; and the composer that writes them from their sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "sensors/sensor_files.h"
#include "setup_composer.h"
#include "setup_recordings.h"
#include "shell/app/data_file_loading.h"
#include "shell/app/quick_settings_catalogue.h"
#include "state/acquisition_setup.h"
#include "state/format_codes.h"
#include "shell/app/program.h"
#include "support/quiet_acquisition_host.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = VANTIRO_DATA_SOURCE_DIR;

std::vector<SensorRecord> Catalogue() {
    std::string text;
    EXPECT_TRUE(platform::ReadWholeFile(kData / "KPX50" / "sensors.txt", text));
    return ParseSensorList(text).records;
}

struct Loaded {
    LoadReport report;
    std::unique_ptr<DocumentData> document = std::make_unique<DocumentData>();
};

Loaded Load(const fs::path& path) {
    Program() = ProgramState{};
    Loaded loaded;
    testing_support::QuietAcquisitionHost host;
    loaded.report = LoadDataFile(*loaded.document, host, path);
    return loaded;
}

// The sampling rate's place in the preference dialog's list of the delivered build.
int RatePosition(int rate) {
    const int positions[] = {1, 10, 50, 100, 500, 1000, 4000, 8000, 10000, 16000, 20000, 24000, 32000};
    const auto found = std::find(std::begin(positions), std::end(positions), rate);
    return found == std::end(positions) ? -1 : static_cast<int>(found - std::begin(positions));
}

// The preference dialog's limits of a logger run: too large when the rate position exceeds the limit of
// the duration index, or the duration index the limit of the rate position.
bool RateAndDurationAllowed(int position, int durationIndex) {
    const std::map<int, int> positionLimit = {{4, 12}, {5, 10}, {6, 8},  {7, 5},  {8, 4},  {9, 4}, {10, 3},
                                              {11, 3}, {12, 3}, {13, 2}, {14, 1}, {15, 1}, {16, 0}};
    const std::map<int, int> durationLimit = {{1, 15}, {2, 13}, {3, 12}, {4, 9},  {5, 7},  {6, 6},
                                              {7, 6},  {8, 6},  {9, 5},  {10, 5}, {11, 4}, {12, 4}};
    if (const auto it = positionLimit.find(durationIndex); it != positionLimit.end() && position > it->second)
        return false;
    if (const auto it = durationLimit.find(position); it != durationLimit.end() && durationIndex > it->second)
        return false;
    return true;
}

int DurationIndex(int duration) {
    const auto found = std::find(kMonitorDurations.begin(), kMonitorDurations.end(), duration);
    return found == kMonitorDurations.end() ? -1 : static_cast<int>(found - kMonitorDurations.begin());
}

bool AllZero(std::span<const int16_t> samples) {
    return std::all_of(samples.begin(), samples.end(), [](int16_t v) { return v == 0; });
}

TEST(ShippedSetups, EveryOneLoadsAndFitsItsRow) {
    const std::vector<SensorRecord> catalogue = Catalogue();
    int recordings = 0;
    for (const QuickSettingsRow& row : QuickSettingsCatalogue()) {
        if (!(row.steps & kStepF)) continue;
        const std::string name = QuickSettingsFileName(row.stem, row.alwaysVq6, 5);
        SCOPED_TRACE(name);
        const Loaded loaded = Load(kData / name);
        ASSERT_EQ(loaded.report.outcome, LoadOutcome::Loaded) << loaded.report.message;
        const DocumentData& d = *loaded.document;

        // The soundcard for the sound-and-induction module, the logger everywhere else.
        const bool kite = row.command == 32811 || row.command == 32812 || name.rfind("Sound", 0) == 0;
        const int input = d.InputType();
        if (kite) {
            EXPECT_TRUE(input == 0 || input == 1) << input;
        } else {
            EXPECT_EQ(input, 30);
        }
        const int durationIndex = DurationIndex(d.m_Duration);
        EXPECT_GE(durationIndex, 0);
        EXPECT_LE(durationIndex, MaxDurationIndex(ToInputType(input)));
        if (input == 30) {
            EXPECT_EQ(d.m_FormatCode, kFormatLogger);
            const int rate = d.m_FormatParameter;
            EXPECT_GE(RatePosition(rate), 0) << rate;
            EXPECT_TRUE(RateAndDurationAllowed(RatePosition(rate), durationIndex))
                << rate << " Hz, " << d.m_Duration << " s";
            EXPECT_EQ(d.m_DisplaySampleCount, rate * d.m_Duration);
        }
        // Every channel's sensor is the catalogue's, with its name, unit and range.
        bool anySensor = false;
        for (size_t c = 0; c < 5; ++c) {
            const int code = d.m_ChannelSensor[c];
            if (code == 0) continue;
            anySensor = true;
            const auto record = std::find_if(catalogue.begin(), catalogue.end(),
                                             [code](const SensorRecord& r) { return r.code == code; });
            ASSERT_NE(record, catalogue.end()) << "sensor " << code;
            EXPECT_EQ(FixedText(d.m_ChannelName[c]), record->name.substr(0, 30));  // the file's field holds 30
            EXPECT_EQ(FixedText(d.m_ChannelUnit[c]), record->unit);
            EXPECT_EQ(d.m_ChannelMin[c], record->minimum);
            EXPECT_EQ(d.m_ChannelMax[c], record->maximum);
        }
        EXPECT_EQ(anySensor, input == 30);
        // The printout and the scope carry the banner's title; the DORVALEN banner is the bare session number.
        if (row.handler == QuickSettingsRow::Handler::MechanicsSession) {
            EXPECT_EQ(d.m_PrintTexts[0], std::string("DORVALEN Mechanics Session ") + row.title);
        } else if (row.title) {
            EXPECT_EQ(d.m_PrintTexts[0], row.title);
        }

        // The rows that keep the file's data on the screen bring a recording; the others bring none.
        const bool keepsData = !(row.steps & kStepC);
        if (keepsData) {
            ++recordings;
            const SampleBuffer& trace = d.m_ChannelData[0];
            ASSERT_FALSE(trace.empty());
            ASSERT_GT(d.m_SampleCount, 0);
            const auto [low, high] = std::minmax_element(trace.end() - d.m_SampleCount, trace.end());
            EXPECT_GT(*high - *low, 2000);
        } else {
            EXPECT_EQ(d.m_SampleCount, 0) << "no recording: no samples, no trace";
            for (size_t c = 0; c < 5; ++c) EXPECT_TRUE(AllZero(d.m_ChannelData[c])) << "channel " << c + 1;
        }
    }
    EXPECT_EQ(recordings, 11);
    Program() = ProgramState{};
}

TEST(ShippedSetups, SpecialRowsCarryTheirSensorsAndInputs) {
    const struct {
        const char* file;
        int input;
        size_t channel;
        std::vector<int> sensors;  // any of these on the channel
    } cases[] = {
        {"QS-RXA-CHEM/Task 4.vq6", 30, 2, {100, 313}},  // the titration's drop counter
        {"QS-RXA-CHEM/Task 4.vq6", 30, 1, {57}},
        {"Sound12.vq6", 1, 1, {0}},
        {"Sound13.vq6", 1, 1, {0}},
        {"KITE_Assignment2_1.vq6", 0, 1, {0}},
        {"Thermal_Default_Setting.vq6", 30, 1, {60}},
        {"chem18.vq6", 30, 1, {0}},  // "View Channel 4 Only"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Loaded loaded = Load(kData / c.file);
        ASSERT_EQ(loaded.report.outcome, LoadOutcome::Loaded) << loaded.report.message;
        EXPECT_EQ(loaded.document->InputType(), c.input);
        const int sensor = loaded.document->m_ChannelSensor[c.channel - 1];
        EXPECT_NE(std::find(c.sensors.begin(), c.sensors.end(), sensor), c.sensors.end()) << sensor;
    }
    Program() = ProgramState{};
}

TEST(ShippedSetups, TheStarterAndTheTitleListsLoad) {
    const Loaded starter = Load(kData / "zt_da_00.vq6");
    EXPECT_EQ(starter.report.outcome, LoadOutcome::Loaded) << starter.report.message;
    std::string text;
    ASSERT_TRUE(platform::ReadWholeFile(kData / "exp.txt", text));
    // Twenty empty slots, as the transfer utility writes them: CHANGE can name any of them.
    std::string expected;
    for (int k = 0; k < 20; ++k) expected += (k ? "\n" : "") + std::to_string(k) + "\t";
    EXPECT_EQ(text, expected);
    Program() = ProgramState{};
}

// --- the composer ---

TEST(SetupComposer, NamesOnlyWhatDiffersAndTakesTheRestFromTheCatalogue) {
    std::string message;
    DocumentSettings s;
    DocumentSamples samples;
    ASSERT_TRUE(
        ComposeSetup("input = logger\nrate = 10\nsensors = 0 60\nm_Duration = 30\n"
                     "m_ChannelName[2] = \"Water\"\n",
                     Catalogue(), s, samples, &message))
        << message;
    EXPECT_EQ(s.m_FormatCode, kFormatLogger);
    EXPECT_EQ(s.m_FormatParameter, 10);
    EXPECT_EQ(s.m_DisplaySampleCount, 300);
    EXPECT_EQ(s.m_SampleCount, 0);  // no recording
    EXPECT_EQ(s.m_XScope1, 30);     // the widest time base of 30 s: the whole recording
    EXPECT_EQ(s.m_ScaleState6.xScope, 30);
    EXPECT_EQ(s.m_ChannelSensor[1], 60);
    EXPECT_EQ(FixedText(s.m_ChannelName[1]), "Water");  // the source's field wins
    EXPECT_EQ(FixedText(s.m_ChannelUnit[1]),
              "\xB0"
              "C");
    EXPECT_EQ(s.m_ChannelMax[1], 120.0);
    EXPECT_EQ(FixedText(s.m_ChannelName[0]), "None Selected");
}

TEST(SetupComposer, RefusesWhatItCannotMake) {
    const struct {
        const char* source;
        const char* says;
    } cases[] = {
        {"input = logger\nrate = 10\nsensors = 4321\nm_Duration = 1\n", "not in the catalogue"},
        {"input = radio\n", "is not an input"},
        {"input = logger\nm_Duration = 1\n", "rate"},
        {"input = sound\nloudness = 3\n", "unknown key"},
        {"input = sound\nm_Duration = 1\nrecording = cooling start=80,70 room=20 time=60,90\n", "more channels"},
        {"input = sound\nm_Duration = 1\nrecording = tone frequency=loud amplitude=1\n", "not a number"},
        {"input = sound\nm_Duration = 1\nrecording = thunder\n", "unknown recording"},
    };
    for (const auto& c : cases) {
        std::string message;
        EXPECT_TRUE(ComposeSetupText(c.source, Catalogue(), &message).empty()) << c.source;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
}

TEST(SetupComposer, TheCartAcceleratesAsReleasedAndStopsAtTheTrackEnd) {
    RecordingModel model;
    ASSERT_TRUE(ParseRecordingModel("cart start=0.3 release=1 acceleration=0.5 stop=1.2", model, nullptr));
    std::vector<std::vector<double>> values;
    ASSERT_TRUE(SynthesiseRecording(model, 50, 250, values, nullptr));
    const std::vector<double>& x = values[0];
    EXPECT_EQ(x[10], 0.3);
    // Second differences are a dt² apart: the acceleration while it rolls.
    const double dt = 1.0 / 50;
    EXPECT_NEAR((x[100] - 2 * x[99] + x[98]) / (dt * dt), 0.5, 1e-6);
    EXPECT_EQ(x.back(), 1.2);
}

TEST(SetupComposer, AMagnetLeavingTheCoilFasterGivesTheLargerOppositePulse) {
    RecordingModel model;
    ASSERT_TRUE(ParseRecordingModel("magnet-fall height=0.1 amplitude=0.6", model, nullptr));
    std::vector<std::vector<double>> values;
    ASSERT_TRUE(SynthesiseRecording(model, 44100, 44100, values, nullptr));
    const auto [low, high] = std::minmax_element(values[0].begin(), values[0].end());
    // The falling magnet speeds up: the pulse on leaving is the larger one and turned over.
    EXPECT_DOUBLE_EQ(std::max(std::abs(*low), std::abs(*high)), 0.6);
    EXPECT_LT(low, high);  // entering first
    EXPECT_GT(*high, -*low);
}

}  // namespace
