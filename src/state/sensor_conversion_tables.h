// The tables a logger reading is converted with, and their hand-over to the reader and replay threads.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "state/channel_calibration_state.h"
#include "state/sensor_catalogue.h"

struct AcquisitionState;

// A copy of what the conversion of a reading reads: the catalogue's slots and ranges, each sensor's
// calibration record and the channels' scale. The user-interface thread changes the originals at any time, so
// the threads that convert meanwhile work on a copy it publishes.
struct SensorConversionTables {
    std::array<int, kSensorCodeCount> sensorCodeBySlot{};
    std::array<double, kSensorCodeCount> sensorMin{};
    std::array<double, kSensorCodeCount> sensorMax{};
    std::array<ChannelCalibration, kSensorCodeCount> channelCalibration{};
    std::array<double, 6> channelScale{};
    std::array<double, 6> channelOffset{};

    // True when the copy holds what the originals hold now.
    bool Matches(const SensorCatalogue& sensors, const ChannelCalibrationState& calibration,
                 const AcquisitionState& acquisition) const;
};

// A new copy of the tables (on the heap: it is large).
std::shared_ptr<const SensorConversionTables> MakeConversionTables(const SensorCatalogue& sensors,
                                                                   const ChannelCalibrationState& calibration,
                                                                   const AcquisitionState& acquisition);

// The sample code of a value on row 1 to 6 with that row's scale and offset, clamped to plus or minus 32767
// (0 for NaN or another row).
int RowSampleCode(const std::array<double, 6>& scale, const std::array<double, 6>& offset, double value, int row);
// The sample code of a value on row 1 to 6 with the tables' scale (0 for another row).
int TablesSampleCode(const SensorConversionTables& tables, double value, int row);

// The user-interface thread publishes the tables here; the converting threads take the latest through a
// ConversionTablesReader. Publishing copies only when something changed, so it may be called often.
class ConversionTablesHandover {
public:
    // User-interface thread. True when it published a new copy.
    bool Publish(const SensorCatalogue& sensors, const ChannelCalibrationState& calibration,
                 const AcquisitionState& acquisition);
    // Any thread: the last copy published, or nothing before the first.
    std::shared_ptr<const SensorConversionTables> Latest() const;
    // Counts the copies published; a reader compares it with the one it holds.
    uint64_t Version() const { return m_Version.load(std::memory_order_acquire); }

private:
    mutable std::mutex m_Mutex;
    std::shared_ptr<const SensorConversionTables> m_Tables;
    std::atomic<uint64_t> m_Version{0};
};

// One converting thread's copy: it takes a newer one only when one has been published since, so a sample
// costs one atomic load. Used by one thread at a time.
class ConversionTablesReader {
public:
    explicit ConversionTablesReader(const ConversionTablesHandover& handover) : m_Handover(handover) {}
    // The latest tables published; all zero before the first.
    const SensorConversionTables& Current();

private:
    const ConversionTablesHandover& m_Handover;
    uint64_t m_Version = 0;
    std::shared_ptr<const SensorConversionTables> m_Tables;
};
