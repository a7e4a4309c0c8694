// Main of the GUI tests: a wxApp instance exists before wx is initialised.
#include <cstring>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "platform/wx_services.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) {
            ::testing::InitGoogleTest(&argc, argv);
            return RUN_ALL_TESTS();
        }
    }
    wxApp::SetInstance(new wxApp);
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk()) return 1;
    platform::InstallWxServices();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
