// Start-up with damaged settings files: the gain-tuning file and the registry store are rewritten at
// once, so a file that did not read cleanly is first kept aside, and the warning names the copy. A
// quick-settings file whose numbers lie beyond what they set is brought into range and reported.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <wx/stattext.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/atomic_file.h"
#include "platform/registry.h"
#include "platform/user_folders.h"
#include "sensors/gain_file.h"
#include "sensors/install_folder.h"
#include "shell/view/form_controls.h"
#include "shell/view/form_test.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/quick_settings_state.h"
#include "support/view_fixture.h"
#include "shell/app/program.h"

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

// The shipped jw.ini with the first value of `key` in `section` replaced.
std::string ShippedJwIniWith(std::string text, const std::string& section, const std::string& key,
                             const std::string& value) {
    const size_t start = text.find(section);
    const size_t at = text.find("\n" + key + " ", start);
    EXPECT_TRUE(start != std::string::npos && at != std::string::npos) << section << " " << key;
    const size_t number = text.find("= ", at) + 2, end = text.find_first_of("\r\n", number);
    return text.replace(number, end - number, value);
}

TEST_F(DamagedSettingsStartUpTest, QuickSettingsValuesBeyondTheirRangeAreBroughtIntoItAndReported) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        std::function<bool()> inRange;
    };
    const auto& acq = Program().acquisition;
    const auto& display = Program().display;
    const Case cases[] = {
        {"[ON_RUN]", "Gen_Amp1", "2147483647", [&] { return acq.generatorAmplitude[0] == 20; }},
        {"[ON_RUN]", "GenFreq1", "-2147483648", [&] { return acq.generatorFrequency[0] == 1; }},
        {"[ON_RUN]", "HUMREMOV", "2147483647", [&] { return Program().files.humFilterLevel == 3; }},
        {"[ON_RUN]", "REFRESHL", "2147483647", [&] { return Program().quickSettings.refreshLowDivider == 1000; }},
        {"[ON_RUN]", "HSlider2", "-7", [&] { return Program().files.harmonicSettings[2] == 0; }},
        {"[qLinker]", "sChannel", "2147483647", [&] { return display.activeChannel == 5; }},
        {"[qLinker]", "Y_Scope1", "0", [&] { return display.channelAmpCode[0] == 40; }},
        {"[qLinker]", "INPUTYPE", "12345", [&] { return acq.inputType == InputType::UsbLogger; }},
    };
    const std::filesystem::path folder = platform::ProgramFolderPath(5);
    platform::EnsureProgramFolder(5);
    const std::string shipped = ReadFile(folder / "jw.ini");
    std::string hostile = shipped;
    for (const Case& c : cases) hostile = ShippedJwIniWith(hostile, c.section, c.key, c.value);
    ASSERT_TRUE(platform::WriteFileAtomically(folder / "jw.ini", hostile));
    std::ofstream(folder / "recordread") << "1";  // the first move over the plot asks nothing

    SetUpView();
    // Start-up runs the two sections one after the other: each is told once, with all its keys.
    std::vector<std::string> warnings;
    for (const auto& box : m_boxes->Boxes())
        if (box.text.find("jw.ini") != std::string::npos) warnings.push_back(box.text);
    ASSERT_EQ(warnings.size(), 2u);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + c.key + " = " + c.value);
        const std::string& told = warnings[std::string(c.section) == "[ON_RUN]" ? 0 : 1];
        EXPECT_NE(told.find(std::string("section ") + c.section + ":"), std::string::npos) << told;
        EXPECT_NE(told.find(std::string(" ") + c.key), std::string::npos) << told;
        EXPECT_TRUE(c.inRange());
    }
    // The form shows the amplitude the generator has, and a move over the plot reads the active channel.
    const int amplitude = acq.generatorAmplitude[static_cast<size_t>(m_view->m_LoadedSettings.generatorChannel)];
    EXPECT_EQ(m_view->Controls().Text(IDC_AMPLITUDE_TEXT)->GetLabel(), wxString::Format("%d", amplitude * 5));
    const PlotRect& p = display.plotRect;
    wxMouseEvent move(wxEVT_MOTION);
    move.m_x = p.left + p.width / 2;
    move.m_y = p.top + p.height / 2;
    move.SetEventObject(m_view->FormWindow());
    m_view->FormWindow()->GetEventHandler()->ProcessEvent(move);
    m_view->Repaint();
    // A Quick Settings run of a section already told about tells nothing more.
    const size_t boxes = m_boxes->Boxes().size();
    m_view->LoadQuickSettingsSection(30);
    EXPECT_EQ(m_boxes->Boxes().size(), boxes);
    EXPECT_EQ(display.activeChannel, 5);
    TearDownView();

    // The shipped file itself is in range.
    ASSERT_TRUE(platform::WriteFileAtomically(folder / "jw.ini", shipped));
    SetUpView();
    for (const auto& box : m_boxes->Boxes()) EXPECT_EQ(box.text.find("jw.ini"), std::string::npos) << box.text;
    TearDownView();
}

}  // namespace
