// The registry switch that makes the program ask which logger to open, and the names it offers.
#include <gtest/gtest.h>

#include "acquisition/logger_port_choice.h"
#include "support/temp_folder.h"

namespace {

// Checks how the logger's device name is chosen from a registry switch and an optional question to
// the user. The choice reads the switch, calls the supplied function when the value is exactly
// YES, and otherwise uses the USB description. A temporary folder backs the registry, so the
// machine's own settings are not touched.
TEST(LoggerPortChoice, AsksOnlyWhenTheSwitchReadsYes) {
    testing_support::TempFolder folder;
    platform::Registry registry(folder.Path() / "registry");
    int asked = 0;
    const auto choose = [&] {
        ++asked;
        return std::optional<std::string>("KELVARY03");
    };
    EXPECT_EQ(ChooseLoggerDeviceName(registry, choose), "Vantiro USB");

    struct Case {
        const char* value;
        bool asks;
    };
    // The comparison is exact: lower case, a shorter prefix and a longer word all count as no.
    for (const Case c :
         {Case{"NO", false}, Case{"yes", false}, Case{"YE", false}, Case{"YES", true}, Case{"YESS", false}}) {
        ASSERT_TRUE(registry.SetValue(platform::RegistryRoot::LocalMachine, kProgramSoftwareKey, "HISHARE", c.value));
        // Reset for each value, so the count below covers a single call.
        asked = 0;
        EXPECT_EQ(ChooseLoggerDeviceName(registry, choose), c.asks ? "KELVARY03" : "Vantiro USB") << c.value;
        EXPECT_EQ(asked, c.asks ? 1 : 0) << c.value;
    }
    // The switch lives in the machine's key, not the user's.
    platform::Registry userOnly(folder.Path() / "other");
    ASSERT_TRUE(userOnly.SetValue(platform::RegistryRoot::CurrentUser, kProgramSoftwareKey, "HISHARE", "YES"));
    EXPECT_FALSE(LoggerChoiceWanted(userOnly));
}

TEST(LoggerPortChoice, CancelKeepsTheUsbDescription) {
    testing_support::TempFolder folder;
    platform::Registry registry(folder.Path() / "registry");
    ASSERT_TRUE(registry.SetValue(platform::RegistryRoot::LocalMachine, kProgramSoftwareKey, "HISHARE", "YES"));
    // An empty optional is the dialog's Cancel: the question was asked, yet the USB description is
    // still used.
    EXPECT_EQ(ChooseLoggerDeviceName(registry, [] { return std::optional<std::string>(); }), "Vantiro USB");
    EXPECT_EQ(LoggerPortNames(), (std::array<std::string, 4>{"KELVARY01", "KELVARY02", "KELVARY03", "KELVARY04"}));
}

}  // namespace
