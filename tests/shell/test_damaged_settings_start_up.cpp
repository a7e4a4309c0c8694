// Start-up with damaged settings files: the gain-tuning file and the registry store are rewritten at
// once, so a file that did not read cleanly is first kept aside, and the warning names the copy.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <filesystem>
#include <string>

#include "platform/atomic_file.h"
#include "platform/registry.h"
#include "platform/user_folders.h"
#include "sensors/gain_file.h"
#include "state/globals_acquisition.h"
#include "support/view_fixture.h"
#include "state/program_state.h"

namespace {

using testing_support::ViewFixture;

std::string ReadFile(const std::filesystem::path& file) {
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(file, bytes)) << file;
    return bytes;
}

// The shipped agt.ini with field n replaced.
std::string ShippedWith(int n, const std::string& value) {
    std::string text;
    const char* fields[] = {"60",          "60",          "60", "60", "60", "60",    "80",   "80",
                            "5000.000000", "2000.000000", "0",  "80", "60", "44100", "1505", "60",
                            "60",          "60",          "60", "60", "60", "0",     "0",    "0.000000",
                            "0.000000",    "0.000000",    "0",  "0",  "0",  "0",     "0",    "0"};
    for (int i = 1; i <= 32; ++i) text += (i == n ? value : std::string(fields[i - 1])) + "\t";
    return text;
}

class DamagedSettingsStartUpTest : public ViewFixture {
protected:
    // Each case starts the view itself, after placing its file.
    void SetUp() override {}
};

TEST_F(DamagedSettingsStartUpTest, AGainFileThatDidNotReadCleanlyIsKeptAsideBeforeTheRewrite) {
    struct Case {
        const char* what;
        std::string text;
        const char* says;  // a part of the warning
    };
    const Case cases[] = {
        {"empty", "", "damaged at field 1."},
        {"garbage",
         "\x7f"
         "ELF\x02\x01 not numbers at all",
         "damaged at field 1."},
        {"nan", ShippedWith(9, "nan"), "damaged at field 9."},
        {"20 digits", ShippedWith(2, "12345678901234567890"), "damaged at field 2."},
        {"cut short", ShippedWith(1, "7").substr(0, 17), "damaged at field 7."},
        {"level out of range", ShippedWith(3, "250"), "out of range (0 to 100) at field 3."},
    };
    const std::filesystem::path folder = platform::ProgramFolderPath(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::EnsureProgramFolder(5);
        ASSERT_TRUE(platform::WriteFileAtomically(folder / "agt.ini", c.text));
        std::filesystem::remove(folder / "agt.ini.damaged");

        SetUpView();
        std::string warning;
        for (const auto& box : m_boxes->Boxes())
            if (box.text.find("agt.ini") != std::string::npos) warning = box.text;
        TearDownView();

        EXPECT_NE(warning.find(c.says), std::string::npos) << warning;
        EXPECT_NE(warning.find((folder / "agt.ini.damaged").string()), std::string::npos) << warning;
        EXPECT_EQ(ReadFile(folder / "agt.ini.damaged"), c.text);
        // The rewrite itself still leaves a clean file.
        EXPECT_EQ(ParseGainTuningFile(ReadFile(folder / "agt.ini")).damagedField, 0);
    }
}

TEST_F(DamagedSettingsStartUpTest, ACleanGainFileIsNeitherCopiedNorWarnedAbout) {
    const std::filesystem::path folder = platform::ProgramFolderPath(5);
    platform::EnsureProgramFolder(5);
    ASSERT_TRUE(platform::WriteFileAtomically(folder / "agt.ini", ShippedWith(1, "100")));
    SetUpView();
    EXPECT_EQ(Program().acquisition.acqSettings[12], 100);
    for (const auto& box : m_boxes->Boxes()) EXPECT_EQ(box.text.find("agt.ini"), std::string::npos) << box.text;
    TearDownView();
    EXPECT_FALSE(std::filesystem::exists(folder / "agt.ini.damaged"));
}

TEST_F(DamagedSettingsStartUpTest, ARegistryStoreWithAnUnreadableLineIsKeptAsideBeforeTheRewrite) {
    const std::filesystem::path store = platform::ConfigFolder() / "registry";
    const std::string damaged =
        "[HKEY_CURRENT_USER\\Software\\Vantiro\\Tools]\n"
        "\"CalculatorProgram\"=\"kcalc --with \"quotes\n"
        "\"SupportKept\"=\"yes\"\n";
    std::filesystem::create_directories(store.parent_path());
    ASSERT_TRUE(platform::WriteFileAtomically(store, damaged));

    SetUpView();
    // Start-up's write is the window thread's: the window says it too, once.
    int told = 0;
    for (const auto& box : m_boxes->Boxes()) told += box.text.find("The settings store " + store.string()) == 0;
    TearDownView();
    EXPECT_EQ(told, 1);

    EXPECT_EQ(ReadFile(store.string() + ".damaged"), damaged);
    const platform::Registry registry(store);
    EXPECT_EQ(registry.GetValue(platform::RegistryRoot::CurrentUser, "Software\\Vantiro\\Tools", "SupportKept"), "yes");
    EXPECT_TRUE(registry.LastLoadProblems().empty());  // start-up did rewrite it
}

}  // namespace
