// Main of the GUI tests: a wxApp instance exists before wx is initialised.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>

#include "platform/wx_services.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) {
            ::testing::InitGoogleTest(&argc, argv);
            return RUN_ALL_TESTS();
        }
    }
    // A failed wx assertion would wait on a dialog nobody answers: fail the test at once instead.
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
            std::fprintf(stderr, "wx assertion failed: %s:%d %s: %s %s\n", static_cast<const char*>(file.utf8_str()),
                         line, static_cast<const char*>(func.utf8_str()), static_cast<const char*>(cond.utf8_str()),
                         static_cast<const char*>(msg.utf8_str()));
            std::abort();
        });
    wxApp::SetInstance(new wxApp);
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk()) return 1;
    platform::InstallWxServices();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
