// A KSL recording applied to the document: logger defaults, sensors, rate and duration, readings at the buffers' end.
#include <gtest/gtest.h>

#include "acquisition/ksl_import.h"
#include "state/document_data.h"
#include "state/acquisition_state.h"
#include "state/document_state.h"
#include "state/sensor_catalogue.h"
#include "support/quiet_acquisition_host.h"
#include "state/program_state.h"

namespace {

// Lets the import allocate real buffers in the test's document through the free
// AllocateAcquisitionBuffers, and replaces the sensor conversion with one whose results can be
// read at a glance.
class ImportHost : public KslImportHost {
public:
    ImportHost(ProgramState& state, DocumentData& document) : m_State(state), m_Document(document) {}
    bool AllocateAcquisitionBuffers() override {
        // The :: is needed, as the plain name would find this member, which takes no arguments.
        // The input type and time base index are read at the time of the call, so the values the
        // import has set by then decide the size.
        return ::AllocateAcquisitionBuffers(m_State, m_Document, m_Acquisition,
                                            MaxDurationIndex(m_State.acquisition.inputType),
                                            m_State.acquisition.timeBaseIndex);
    }
    // A visible mapping: the code is the raw reading plus 1000 times the channel.
    int ConvertSensorValue(int raw, int, int channel) override { return raw + 1000 * channel; }

private:
    ProgramState& m_State;
    DocumentData& m_Document;
    testing_support::QuietAcquisitionHost m_Acquisition;
};

// Builds a complete recording whose readings run 1, 2 and so on up to m on each present channel,
// so no stored reading is 0 and an untouched sample stands out. records must not be empty, since
// front() is read, each channelIndex must be 0 to 3, and m has to fit int16_t.
KslRecording Recording(int32_t n, std::vector<KslChannelRecord> records, int32_t rate, int32_t duration, int32_t m) {
    KslRecording r;
    r.magic = "QZRTFJ";
    r.configuration = n;
    r.displayMode = KslDisplayMode(n, records.front().channelIndex);
    for (const KslChannelRecord& record : records) {
        r.present[static_cast<size_t>(record.channelIndex)] = true;
        r.sensor[static_cast<size_t>(record.channelIndex)] = record.sensorCode;
    }
    // Moved only now, after front() and the loop above have read the records.
    r.records = std::move(records);
    r.rate = rate;
    r.duration = duration;
    r.storedSamples = m;
    for (size_t c = 0; c < 4; ++c) {
        if (!r.present[c]) continue;
        for (int i = 0; i < m; ++i) r.readings[c].push_back(static_cast<int16_t>(i + 1));
        r.readingsInFile[c] = m;
    }
    return r;
}

class KslImportTest : public testing::Test {
protected:
    void SetUp() override {
        m_state = ProgramState{};
        m_state.sensors.sensorName[41] = "A temperature sensor whose name is longer than thirty characters";
        // The literal is split because C is a hexadecimal digit: written in one piece, it would be
        // taken as part of the B0 escape.
        m_state.sensors.sensorUnit[41] =
            "\xB0"
            "C";
        m_state.sensors.sensorMin[41] = -20;
        m_state.sensors.sensorMax[41] = 110;
        m_state.sensors.sensorName[42] = "Voltage";
        m_state.sensors.sensorUnit[42] = "V";
        m_state.sensors.sensorMin[42] = -10;
        m_state.sensors.sensorMax[42] = 10;
        m_Document.m_DisplayMode = DisplayMode::Channel1VsChannel2;
        m_Document.m_GeneratorSettings[5] = 1234;
    }


    // The buffer allocation reads the program's own state until it is handed one.
    ProgramState m_state{};
    DocumentData m_Document;
    ImportHost m_Host{m_state, m_Document};
};

TEST_F(KslImportTest, FewerStoredReadingsFillOnlyTheEndOfEachBuffer) {
    // 10 readings a second for 10 s make 100 samples, but only 30 are stored, so they belong at
    // the end, from 70 on.
    const KslRecording r = Recording(1, {{0, 41}, {1, 42}}, 10, 10, 30);
    ASSERT_TRUE(ApplyKslRecording(m_state, m_Document, r, m_Host));
    const DocumentData& d = m_Document;
    EXPECT_EQ(d.m_DisplayMode, 1);
    EXPECT_EQ(d.InputType(), 30);
    EXPECT_EQ(m_state.acquisition.inputType, InputType::UsbLogger);
    EXPECT_EQ(d.m_FormatCode, 200922.0f);
    EXPECT_EQ(d.m_FormatParameter, 10);
    EXPECT_EQ(d.m_GeneratorSettings[5], 500);  // the logger defaults replaced what the document had
    EXPECT_EQ(d.m_ChannelSensor[0], 41);
    EXPECT_EQ(m_state.acquisition.channelSensor[1], 42);
    // The catalogue name is cut after 30 characters, here in the middle of a word.
    EXPECT_EQ(FixedText(d.m_ChannelName[0]), "A temperature sensor whose nam");
    EXPECT_EQ(FixedText(d.m_ChannelUnit[0]),
              "\xB0"
              "C");
    EXPECT_EQ(d.m_ChannelMin[1], -10);
    EXPECT_EQ(d.m_ChannelMax[0], 110);
    // Channel 3 is not in the recording and gets a minimum of -1, not one from the catalogue.
    EXPECT_EQ(d.m_ChannelMin[2], -1.0);
    EXPECT_EQ(m_state.acquisition.timeBaseIndex, 3);
    EXPECT_EQ(m_state.acquisition.monitorDuration, 10);
    EXPECT_EQ(d.m_Duration, 10);
    EXPECT_EQ(d.m_XScope1, 10.0f);  // the companion table's time per division of 10 s
    EXPECT_EQ(d.m_SampleCount, 30);
    EXPECT_EQ(d.m_DisplaySampleCount, 100);
    // Samples 70 to 99 hold the converted readings; the first 70 stay 0.
    const SampleBuffer& ch1 = d.m_ChannelData[0];
    ASSERT_GE(ch1.size(), 100u);
    EXPECT_EQ(ch1[69], 0);
    // Reading 1 on channel 1 converts to 1 + 1000 * 1 = 1001. The host gets channel numbers
    // counted from 1, so channel 2 ends at 30 + 2000 = 2030.
    EXPECT_EQ(ch1[70], 1001);
    EXPECT_EQ(ch1[99], 1030);
    EXPECT_EQ(d.m_ChannelData[1][99], 2030);
    EXPECT_EQ(d.m_ChannelData[2][99], 0);
    EXPECT_EQ(m_state.acquisition.importRuns, 0);
}

TEST_F(KslImportTest, ADurationBetweenTheTablesTakesTheNextLongerOneWithTheReadingsAtItsEnd) {
    struct Case {
        int32_t rate, duration, readings;
        int index, shown;
        float timePerDivision;
    };
    // 7 s falls between the tables and is shown as 10 s, 45 s as 60 s. The third case also stores
    // fewer readings than 7 s at 10 a second would give.
    const Case cases[] = {{10, 7, 70, 3, 10, 10.0f}, {100, 45, 4500, 5, 60, 60.0f}, {10, 7, 50, 3, 10, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        SCOPED_TRACE(c.readings);
        m_state.acquisition.timeBaseIndex = 1;  // what the view showed before
        const KslRecording r = Recording(0, {{2, 42}}, c.rate, c.duration, c.readings);
        ASSERT_TRUE(ApplyKslRecording(m_state, m_Document, r, m_Host));
        const int total = c.rate * c.shown;
        EXPECT_EQ(m_state.acquisition.timeBaseIndex, c.index);
        EXPECT_EQ(m_Document.m_DisplayMode, 4);
        EXPECT_EQ(m_Document.m_Duration, c.shown);
        EXPECT_EQ(m_state.acquisition.monitorDuration, c.shown);
        EXPECT_EQ(m_Document.m_DisplaySampleCount, total);
        EXPECT_EQ(m_Document.m_SampleCount, c.readings);
        // The readings once, at the end of the shown duration; nothing before them.
        const SampleBuffer& ch3 = m_Document.m_ChannelData[2];
        ASSERT_GE(ch3.size(), static_cast<size_t>(total));
        // For 70 readings in 10 s this is 10 * 10 - 70 = 30, for 45 s it is 100 * 60 - 4500 =
        // 1500. It has to be at least 1 for the look at first - 1.
        const size_t first = static_cast<size_t>(total - c.readings);
        EXPECT_EQ(ch3[first - 1], 0);
        EXPECT_EQ(ch3[first], 3001);
        EXPECT_EQ(ch3[static_cast<size_t>(total) - 1], static_cast<int16_t>(c.readings + 3000));
        EXPECT_EQ(m_Document.m_XScope3, c.timePerDivision);  // the companion value of the shown duration
    }
}

TEST_F(KslImportTest, ALongRecordingGetsBuffersForAllOfItsSamples) {
    // Only 3 readings are stored, yet the buffer must hold all 864000 samples, with the third
    // reading as the very last one: 3 + 1000.
    const KslRecording r = Recording(0, {{0, 42}}, 1, 864000, 3);  // ten days at 1 Hz
    ASSERT_TRUE(ApplyKslRecording(m_state, m_Document, r, m_Host));
    EXPECT_EQ(m_state.acquisition.timeBaseIndex, 18);
    ASSERT_EQ(m_Document.m_ChannelData[0].size(), 864000u);
    EXPECT_EQ(m_Document.m_ChannelData[0][863999], 1003);
}

TEST_F(KslImportTest, ReadingsTheFileLackedStayZero) {
    KslRecording r = Recording(0, {{0, 42}}, 10, 1, 10);
    // readings[0] still holds ten values, of which only the first 6 count as read from the file.
    // Sample 6 must therefore be 0, neither 1007 nor the 1000 that converting a 0 would give.
    r.readingsInFile[0] = 6;
    r.missingReadings = 4;
    ASSERT_TRUE(ApplyKslRecording(m_state, m_Document, r, m_Host));
    EXPECT_EQ(m_Document.m_ChannelData[0][5], 1006);
    EXPECT_EQ(m_Document.m_ChannelData[0][6], 0);
    EXPECT_EQ(KslMissingReadingsText(r), "The file ends before all of its readings: 4 are missing and show as 0.");
    EXPECT_EQ(KslMissingReadingsText(Recording(0, {{0, 42}}, 10, 1, 10)), "");
}

}  // namespace
