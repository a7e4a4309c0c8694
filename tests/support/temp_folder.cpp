// A temporary folder for one test, removed afterwards; optionally the current folder meanwhile.
#include "support/temp_folder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace testing_support {
namespace fs = std::filesystem;

// Makes a uniquely named folder under the system's temporary path, writes files below it and
// deletes the whole tree at the end, discarding errors so that the destructor does not throw over
// them. IsolatedHome owns such a folder and points four environment variables into it. Its
// destructor body runs before that member is destroyed, so the current folder and the variables
// are put back before the tree is removed.
TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "vantiro-test.XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

fs::path TempFolder::Write(const std::string& relative, const std::string& bytes) const {
    const fs::path file = m_path / relative;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    return file;
}

namespace {
const char* const kVariables[4] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};
}

IsolatedHome::IsolatedHome() : m_cwd(fs::current_path()) {
    const char* sub[4] = {"home", "config", "data", "cache"};
    for (int i = 0; i < 4; ++i) {
        const char* old = std::getenv(kVariables[i]);
        // An unset variable is told apart from one set to an empty string, so the destructor can
        // unset it again.
        m_had[i] = old != nullptr;
        if (old) m_saved[i] = old;
        const fs::path folder = m_folder.Path() / sub[i];
        fs::create_directories(folder);
        ::setenv(kVariables[i], folder.c_str(), 1);
    }
    fs::create_directories(m_folder.Path() / "home" / "Documents");
    // No test reaches a real sound card: ALSA's default device is the null device.
    std::ofstream(m_folder.Path() / "home" / ".asoundrc") << "pcm.!default { type null }\n";
}

IsolatedHome::~IsolatedHome() {
    std::error_code ec;
    fs::current_path(m_cwd, ec);
    for (int i = 0; i < 4; ++i) {
        if (m_had[i])
            ::setenv(kVariables[i], m_saved[i].c_str(), 1);
        else
            ::unsetenv(kVariables[i]);
    }
}

}  // namespace testing_support
