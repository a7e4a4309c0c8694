// The conversion tables the user-interface thread publishes for the logger's reader and replay threads.
#include <gtest/gtest.h>

#include <memory>

#include "state/acquisition_state.h"
#include "state/channel_calibration_state.h"
#include "state/sensor_catalogue.h"
#include "state/sensor_conversion_tables.h"

namespace {

// Checks the handover of conversion tables from a publishing side to a reader, and the sample
// codes computed from such tables. Publish compares the catalogue, the calibration and the
// acquisition settings with what was published last, and makes a new copy with a new version
// number when a table differs. The reader picks the latest copy up through Current, so changes to
// the originals stay invisible to it until the next publication.
class ConversionTablesHandoverTest : public ::testing::Test {
protected:
    bool Publish() { return handover.Publish(*sensors, *calibration, acquisition); }

    std::unique_ptr<SensorCatalogue> sensors = std::make_unique<SensorCatalogue>();
    std::unique_ptr<ChannelCalibrationState> calibration = std::make_unique<ChannelCalibrationState>();
    AcquisitionState acquisition;
    ConversionTablesHandover handover;
    // Declared after the handover because it is built from it, and members are constructed in the
    // order of declaration.
    ConversionTablesReader reader{handover};
};

TEST_F(ConversionTablesHandoverTest, ANewCopyOnlyWhenATableChanged) {
    EXPECT_TRUE(Publish());  // the first is always published
    EXPECT_FALSE(Publish());
    const uint64_t version = handover.Version();
    struct Case {
        const char* what;
        void (*change)(SensorCatalogue&, ChannelCalibrationState&, AcquisitionState&);
    };
    const Case cases[] = {
        {"slot table",
         [](SensorCatalogue& s, ChannelCalibrationState&, AcquisitionState&) { s.sensorCodeBySlot[305] = 61; }},
        {"range minimum",
         [](SensorCatalogue& s, ChannelCalibrationState&, AcquisitionState&) { s.sensorMin[61] = -10; }},
        {"range maximum",
         [](SensorCatalogue& s, ChannelCalibrationState&, AcquisitionState&) { s.sensorMax[61] = 10; }},
        {"calibration",
         [](SensorCatalogue&, ChannelCalibrationState& c, AcquisitionState&) { c.channelCalibration[61].gain = 2; }},
        {"channel scale",
         [](SensorCatalogue&, ChannelCalibrationState&, AcquisitionState& a) { a.channelScale[5] = 3; }},
        {"channel offset",
         [](SensorCatalogue&, ChannelCalibrationState&, AcquisitionState& a) { a.channelOffset[0] = 4; }},
    };
    // Each change raises the version by exactly one. As the count carries over to the next row,
    // this also shows that the refused second Publish leaves the version alone.
    uint64_t expected = version;
    for (const Case& c : cases) {
        c.change(*sensors, *calibration, acquisition);
        EXPECT_TRUE(Publish()) << c.what;
        EXPECT_EQ(handover.Version(), ++expected) << c.what;
        EXPECT_FALSE(Publish()) << c.what;
    }
    // What the conversion does not read is not its business.
    sensors->sensorName[61] = "Voltage";
    acquisition.channelSensor[0] = 61;
    EXPECT_FALSE(Publish());
}

TEST_F(ConversionTablesHandoverTest, AReaderHoldsItsCopyUntilANewOneIsPublished) {
    // Before the first publication every table is zero.
    EXPECT_EQ(reader.Current().sensorMax[61], 0.0);
    sensors->sensorMax[61] = 10;
    acquisition.channelScale[0] = 3276.7;
    Publish();
    // A reference, not a copy: it is read again below, after the reader has moved on to the next
    // publication, to show that the older tables keep their 10.
    const SensorConversionTables& first = reader.Current();
    EXPECT_EQ(first.sensorMax[61], 10.0);
    EXPECT_EQ(first.channelScale[0], 3276.7);
    // A change of the originals reaches the reader only when it is published.
    sensors->sensorMax[61] = 20;
    EXPECT_EQ(reader.Current().sensorMax[61], 10.0);
    Publish();
    EXPECT_EQ(reader.Current().sensorMax[61], 20.0);
    EXPECT_EQ(first.sensorMax[61], 10.0);  // the copy the reader held before is not written
}

TEST(ConversionTables, SampleCodeOfARowClampsToTheCodeRange) {
    auto tables = std::make_unique<SensorConversionTables>();
    tables->channelScale[2] = 1000.0;
    tables->channelOffset[2] = 5.0;
    struct Case {
        double value;
        int row;
        int code;
    };
    // Row 3 uses index 2: 2.5 x 1000 + 5 = 2505. 40 would give 40005 and is held at 32767; the
    // lower limit is -32767, not -32768. NaN passes ordinary range comparisons and has no defined
    // integer value, so it needs its own way to 0. Rows 0 and 7 have no channel.
    const Case cases[] = {{2.5, 3, 2505},       {-2.5, 3, -2495}, {40.0, 3, 32767}, {-40.0, 3, -32767},
                          {std::nan(""), 3, 0}, {2.5, 0, 0},      {2.5, 7, 0}};
    for (const Case& c : cases) EXPECT_EQ(TablesSampleCode(*tables, c.value, c.row), c.code) << c.value << " " << c.row;
}

}  // namespace
