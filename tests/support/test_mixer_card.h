// A mixer card served by the test-only ALSA control plugin: a state file in a temporary folder, named in
// the test home's ~/.asoundrc, so the program's mixer runs through ALSA and amixer can check it.
#pragma once

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "acquisition/mixer_lines.h"
#include "platform/registry.h"
#include "support/temp_folder.h"

namespace testing_support {

class TestMixerCard {
public:
    // state: the plugin's lines (name TAB int|bool|enum TAB count TAB range or items TAB values).
    TestMixerCard(const std::string& name, const std::string& state) : m_Name(name) {
        m_State = m_Folder.Write("mixer-state", state);
        const char* home = std::getenv("HOME");
        std::ofstream rc(std::filesystem::path(home ? home : "/tmp") / ".asoundrc", std::ios::app);
        rc << "ctl_type.vantiro_test { lib \"" << VANTIRO_TEST_MIXER_PLUGIN << "\" }\n"
           << "ctl." << name << " { type vantiro_test state \"" << m_State.string() << "\" }\n";
        rc.close();
        // ALSA notices changes of its top configuration files only, not of ~/.asoundrc: the tree it
        // keeps is dropped, so the next open reads the new card.
        if (void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD)) {
            if (auto drop = reinterpret_cast<int (*)()>(::dlsym(alsa, "snd_config_update_free_global"))) drop();
            ::dlclose(alsa);
        }
    }

    const std::string& Name() const { return m_Name; }
    const std::filesystem::path& StatePath() const { return m_State; }
    std::string State() const {
        std::ifstream in(m_State, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // One control's line of the state file, without its name ("int\t2\t0 31\t20 20").
    std::string Control(const std::string& control) const {
        const std::string text = State();
        const size_t at = text.find(control + "\t");
        if (at == std::string::npos) return {};
        const size_t end = text.find('\n', at);
        return text.substr(at + control.size() + 1, end - at - control.size() - 1);
    }
    // What amixer, a program of its own, reads of the card: `amixer -D <name> <arguments>`.
    std::string Amixer(const std::string& arguments) const {
        const std::string command = "amixer -D " + m_Name + " " + arguments + " 2>&1";
        std::string output;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[512];
            size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
            ::pclose(pipe);
        }
        return output;
    }

    // Makes this card the program's mixer 0 (and, with second, mixer 1).
    void UseAsMixer(bool second = false) const {
        platform::Registry::User().SetValue(platform::RegistryRoot::CurrentUser, kMixerSettingsKey,
                                            second ? kSecondMixerDeviceValue : kMixerDeviceValue, m_Name);
    }

private:
    std::string m_Name;
    TempFolder m_Folder;
    std::filesystem::path m_State;
};

}  // namespace testing_support
