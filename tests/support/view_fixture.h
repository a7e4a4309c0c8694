// A test fixture with the program's one document, view and main frame on real windows.
#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <wx/app.h>
#include <wx/docview.h>

#include "platform/message_box.h"
#include "platform/user_folders.h"
#include "platform/wx_services.h"
#include "shell/view/form_test.h"
#include "shell/app/main_frame.h"
#include "shell/app/vantiro_app.h"
#include "shell/app/vantiro_doc.h"
#include "shell/app/program.h"
#include "support/message_box_recorder.h"
#include "support/temp_folder.h"

namespace testing_support {

class ViewFixture : public ::testing::Test {
protected:
    void SetUp() override { SetUpView(); }
    void TearDown() override { TearDownView(); }

    // Restores the globals, installs the wx services and then a recorder answering boxes with
    // `answer`, fills the program folder and makes the document, frame and view as start-up does.
    void SetUpView(int answer = platform::IDOK) {
        Program() = ProgramState{};
        platform::InstallWxServices();
        m_boxes = std::make_unique<MessageBoxRecorder>(answer);
        platform::EnsureProgramFolder(5);
        m_manager = new CVantiroDocManager;
        new wxDocTemplate(m_manager, "Vantiro version 6.0", "*.vq6", "", "vq6", "CVantiroDoc", "CFormTest",
                          CLASSINFO(CVantiroDoc), CLASSINFO(CFormTest), wxTEMPLATE_VISIBLE);
        m_frame = new CMainFrame(m_manager, "Vantiro");
        wxTheApp->SetTopWindow(m_frame);
        ASSERT_TRUE(m_manager->CreateNewDocument());
        m_view = m_manager->View();
        ASSERT_NE(m_view, nullptr);
    }

    void TearDownView() {
        if (m_frame) m_frame->DestroyWithView();
        m_frame = nullptr;
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        delete m_manager;
        m_manager = nullptr;
        m_boxes.reset();
        Program() = ProgramState{};
    }

    IsolatedHome m_home;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    CVantiroDocManager* m_manager = nullptr;
    CMainFrame* m_frame = nullptr;
    CFormTest* m_view = nullptr;
};

}  // namespace testing_support
