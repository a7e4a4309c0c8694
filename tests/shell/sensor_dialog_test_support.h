// Helpers of the sensor dialog tests: a program folder of their own, modal runs with actions inside, clicks.
#pragma once

#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <string>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "platform/atomic_file.h"
#include "platform/user_folders.h"
#include "platform/wx_services.h"
#include "sensors/sensor_set_files.h"
#include "shell/app/program.h"
#include "support/message_box_recorder.h"
#include "support/modal_run.h"
#include "support/temp_folder.h"

namespace sensor_dialog_tests {

using testing_support::Click;
using testing_support::kStillOpen;
using testing_support::RunModal;

inline void PressEscape(wxDialog& dialog) {
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(&dialog);
    dialog.GetEventHandler()->ProcessEvent(key);
}

// A home of its own with the shipped program folder, the globals at their load-time values and boxes
// answered by a recorder.
class SensorDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Program() = ProgramState{};
        platform::InstallWxServices();
        m_boxes = std::make_unique<testing_support::MessageBoxRecorder>(platform::IDOK);
        const auto setup = platform::EnsureProgramFolder(5);
        ASSERT_TRUE(setup.problems.empty());
        m_folder = setup.folder;
    }
    void TearDown() override {
        m_boxes.reset();
        Program() = ProgramState{};
    }

    std::string Read(const std::string& relative) const {
        std::string bytes;
        platform::ReadWholeFile(m_folder / relative, bytes);
        return bytes;
    }
    void Write(const std::string& relative, const std::string& bytes) const {
        ASSERT_TRUE(platform::WriteFileAtomically(m_folder / relative, bytes));
    }

    testing_support::IsolatedHome m_home;
    std::filesystem::path m_folder;
    std::unique_ptr<testing_support::MessageBoxRecorder> m_boxes;
    SensorFiles m_Files;  // the sensor files the dialogs' opener owns
};

}  // namespace sensor_dialog_tests
