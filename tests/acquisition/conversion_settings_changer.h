// A plain thread standing in for the user-interface thread: it changes the sensors' range and the channel
// scales over and over and publishes the conversion tables after each change.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "state/acquisition_setup.h"
#include "state/program_state.h"
#include "state/sensor_conversion_tables.h"

namespace logger_stream_testing {

class ConversionSettingsChanger {
public:
    // Sensors of channels 1 and 2, and the slots of the logger codes 0x0105 and 0x0203 that name them.
    static constexpr int kSensor1 = 100;
    static constexpr int kSensor2 = 101;
    static constexpr int kRanges = 3;

    explicit ConversionSettingsChanger(ConversionTablesHandover& conversion) : m_Conversion(conversion) {
        for (int k = 0; k < kRanges; ++k) {
            SetRange(*m_State, k);
            m_Tables[static_cast<size_t>(k)] =
                MakeConversionTables(m_State->sensors, m_State->channelCalibration, m_State->acquisition);
        }
        SetRange(*m_State, 0);
        Publish();
    }
    ~ConversionSettingsChanger() { Stop(); }

    // Starts changing: sensor maximum 10, 11, 12 in turn, the scales following.
    void Start() {
        m_Thread = std::thread([this] {
            for (int k = 1; !m_Stop.load(std::memory_order_acquire); ++k) {
                SetRange(*m_State, k % kRanges);
                Publish();
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }
    void Stop() {
        m_Stop.store(true, std::memory_order_release);
        if (m_Thread.joinable()) m_Thread.join();
    }
    // The tables of the k-th range (0 to kRanges - 1).
    const SensorConversionTables& Tables(int k) const { return *m_Tables[static_cast<size_t>(k)]; }
    int Publications() const { return m_Publications.load(std::memory_order_acquire); }
    // Waits (at most two seconds) until the tables have changed twice more, so a change lands between
    // what the caller did before and after.
    void WaitForTwoChanges() const {
        const int seen = Publications();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (Publications() < seen + 2 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

private:
    static void SetRange(ProgramState& state, int k) {
        state.acquisition.inputType = InputType::UsbLogger;  // the scales follow the sensors' ranges
        state.acquisition.channelSensor[0] = kSensor1;
        state.acquisition.channelSensor[1] = kSensor2;
        state.sensors.sensorCodeBySlot[1 * 300 + 5] = kSensor1;
        state.sensors.sensorCodeBySlot[2 * 300 + 3] = kSensor2;
        for (int sensor : {kSensor1, kSensor2}) {
            state.channelCalibration.channelCalibration[static_cast<size_t>(sensor)].kind = 9;  // volts as they come
            state.sensors.sensorMin[static_cast<size_t>(sensor)] = 0;
            state.sensors.sensorMax[static_cast<size_t>(sensor)] = 10 + k;
        }
        UpdateChannelScales(state);
    }
    void Publish() {
        m_Conversion.Publish(m_State->sensors, m_State->channelCalibration, m_State->acquisition);
        m_Publications.fetch_add(1, std::memory_order_acq_rel);
    }

    ConversionTablesHandover& m_Conversion;
    std::unique_ptr<ProgramState> m_State = std::make_unique<ProgramState>();
    std::array<std::shared_ptr<const SensorConversionTables>, kRanges> m_Tables;
    std::atomic<bool> m_Stop{false};
    std::atomic<int> m_Publications{0};
    std::thread m_Thread;
};

}  // namespace logger_stream_testing
