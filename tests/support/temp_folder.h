// A temporary folder for one test, removed afterwards; optionally the current folder meanwhile.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // Writes a file below the folder (making its folders) and returns its path.
    std::filesystem::path Write(const std::string& relative, const std::string& bytes) const;

private:
    std::filesystem::path m_path;
};

// Points HOME and the XDG folders at a fresh temporary folder for the test's lifetime.
class IsolatedHome {
public:
    IsolatedHome();
    ~IsolatedHome();
    const std::filesystem::path& Root() const { return m_folder.Path(); }

private:
    TempFolder m_folder;
    std::string m_saved[4];
    bool m_had[4];
    std::filesystem::path m_cwd;
};

}  // namespace testing_support
