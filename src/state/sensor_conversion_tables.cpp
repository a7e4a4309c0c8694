// The tables a logger reading is converted with, and their hand-over to the reader and replay threads.
#include "state/sensor_conversion_tables.h"

#include <cmath>

#include "state/acquisition_state.h"

// Gives the converting threads a consistent copy of the slots, ranges, calibrations and channel
// scales while the originals keep changing. Publish compares the originals with the last copy
// through Matches and, only when they differ, builds a new one, swaps it in under the mutex and
// raises the version. A reader compares that version with its own and takes the lock only when the
// two differ. RowSampleCode then turns a value into a clamped sample code.
bool SensorConversionTables::Matches(const SensorCatalogue& sensors, const ChannelCalibrationState& calibration,
                                     const AcquisitionState& acquisition) const {
    return channelScale == acquisition.channelScale && channelOffset == acquisition.channelOffset &&
           sensorMin == sensors.sensorMin && sensorMax == sensors.sensorMax &&
           sensorCodeBySlot == sensors.sensorCodeBySlot && channelCalibration == calibration.channelCalibration;
}

std::shared_ptr<const SensorConversionTables> MakeConversionTables(const SensorCatalogue& sensors,
                                                                   const ChannelCalibrationState& calibration,
                                                                   const AcquisitionState& acquisition) {
    auto tables = std::make_shared<SensorConversionTables>();
    tables->sensorCodeBySlot = sensors.sensorCodeBySlot;
    tables->sensorMin = sensors.sensorMin;
    tables->sensorMax = sensors.sensorMax;
    tables->channelCalibration = calibration.channelCalibration;
    tables->channelScale = acquisition.channelScale;
    tables->channelOffset = acquisition.channelOffset;
    return tables;
}

int RowSampleCode(const std::array<double, 6>& scale, const std::array<double, 6>& offset, double value, int row) {
    if (row < 1 || row > 6) return 0;
    const size_t i = static_cast<size_t>(row - 1);
    const double x = value * scale[i] + offset[i];
    // Clamping comes before the cast because converting an out-of-range double to int is
    // undefined; infinities end here too. NaN fails both comparisons and needs its own test.
    if (x > 32767.0) return 32767;
    if (x < -32767.0) return -32767;
    if (std::isnan(x)) return 0;
    // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(x);
}

int TablesSampleCode(const SensorConversionTables& tables, double value, int row) {
    return RowSampleCode(tables.channelScale, tables.channelOffset, value, row);
}

bool ConversionTablesHandover::Publish(const SensorCatalogue& sensors, const ChannelCalibrationState& calibration,
                                       const AcquisitionState& acquisition) {
    // Only this thread replaces the copy, so the one compared cannot change meanwhile.
    const std::shared_ptr<const SensorConversionTables> published = Latest();
    if (published && published->Matches(sensors, calibration, acquisition)) return false;
    std::shared_ptr<const SensorConversionTables> tables = MakeConversionTables(sensors, calibration, acquisition);
    {
        // The large copy is built before the lock is taken, so readers wait only for a pointer
        // move.
        std::lock_guard lock(m_Mutex);
        m_Tables = std::move(tables);
    }
    // Raised after the swap, so a reader that sees the new number finds at least that copy.
    m_Version.fetch_add(1, std::memory_order_acq_rel);
    return true;
}

std::shared_ptr<const SensorConversionTables> ConversionTablesHandover::Latest() const {
    std::lock_guard lock(m_Mutex);
    return m_Tables;
}

const SensorConversionTables& ConversionTablesReader::Current() {
    // The version is read before the tables. If a publish falls between, the newer tables are kept
    // under the older number and simply fetched again next time.
    const uint64_t version = m_Handover.Version();
    if (version != m_Version) {
        m_Tables = m_Handover.Latest();
        m_Version = version;
    }
    // m_Tables keeps the copy alive, so the reference holds until a later call replaces it.
    if (m_Tables) return *m_Tables;
    static const SensorConversionTables none{};
    return none;
}
