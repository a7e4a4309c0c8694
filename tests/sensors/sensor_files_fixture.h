// A program folder of its own for each test, with the sensor tables back at their load-time values.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "platform/user_folders.h"
#include "sensors/sensor_set_files.h"
#include "state/acquisition_state.h"
#include "state/channel_calibration_state.h"
#include "state/sensor_file_state.h"
#include "state/sensor_catalogue.h"
#include "support/temp_folder.h"
#include "state/program_state.h"

class SensorFilesTest : public ::testing::Test {
protected:
    // The sensor code reads and writes a state of the test's own; a test of code that still reaches the
    // program's state hands that in.
    explicit SensorFilesTest(ProgramState* shared = nullptr)
        : m_Own(shared ? nullptr : std::make_unique<ProgramState>()), state(shared ? *shared : *m_Own) {}

    void SetUp() override {
        state = ProgramState{.acquisition = {.loggerVariant = 5, .installFolder = {}},
                             .channelCalibration = {.channelCalibration = {}}};
        m_Folder = platform::ProgramFolderPath(5);
        std::filesystem::create_directories(m_Folder);
    }
    void TearDown() override { state.acquisition.installFolder.clear(); }

    std::filesystem::path Write(const std::string& relative, const std::string& bytes) {
        const auto path = m_Folder / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string Read(const std::string& relative) {
        std::string bytes;
        platform::ReadWholeFile(m_Folder / relative, bytes);
        return bytes;
    }

    std::unique_ptr<ProgramState> m_Own;
    ProgramState& state;
    testing_support::IsolatedHome m_Home;
    std::filesystem::path m_Folder;
    SensorFiles m_Files;  // what the files read leave for the sensor code, as the view owns it
};
