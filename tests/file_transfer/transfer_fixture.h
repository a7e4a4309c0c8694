// A temporary folder tree for the transfer utility: the program folder named in the registry store,
// the user's data folder under Documents, the settings folder and another folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "file_transfer/experiment_titles.h"
#include "file_transfer/transfer_dialog_logic.h"
#include "platform/registry.h"
#include "platform/user_folders.h"
#include "support/message_box_recorder.h"
#include "support/temp_folder.h"

namespace transfer_testing {
namespace fs = std::filesystem;

// Gives each test a new temporary folder tree and a registry store entry that names its program
// folder, with helpers to fill folders and to render the dialog's state as strings. The
// constructor creates just the program, documents and other folders; the settings, user data and
// fallback folders come into being when Write first puts a file there. A test passes Folders() to
// the logic it examines and finds the recorded message boxes in boxes.
class TransferTree : public ::testing::Test {
protected:
    TransferTree()
        : program(m_tree.Path() / "program"), documents(m_tree.Path() / "documents"),
          userData(documents / "Kelvary" / "Vantiro_v60"), settings(m_tree.Path() / "settings"),
          other(m_tree.Path() / "stick") {
        for (const fs::path& folder : {program, documents, other}) fs::create_directories(folder);
        // The main program records its folder with a trailing separator.
        platform::Registry::User().SetValue(platform::RegistryRoot::ClassesRoot,
                                            std::string("NRQ\\") + platform::kTransferUtilitySubKey, "",
                                            program.string() + "/");
    }

    // The four paths go in by position, in the order settings, user data, default and fallback; as
    // all are paths, a swap would still compile.
    file_transfer::TransferFolders Folders() const {
        return {settings, userData, documents, m_tree.Path() / "fallback"};
    }

    static void Write(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        // Binary mode keeps line ends as given, and the temporary stream closes the file at the
        // end of the statement, before the code under test opens it.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // A file that does not exist reads as an empty string.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // exp.txt with the given titles, and a data file for each numbered experiment.
    static void PutExperiments(const fs::path& folder, const std::map<int, std::string>& titles,
                               std::initializer_list<int> withFiles) {
        file_transfer::ExperimentTitles table;
        // The numbers index the table directly, so they must lie between 1 and 20.
        for (const auto& [number, title] : titles) table[static_cast<size_t>(number)] = title;
        Write(folder / "exp.txt", file_transfer::FormatExperimentTitles(table));
        for (int n : withFiles) Write(folder / file_transfer::ExperimentFileName(n), "data of " + std::to_string(n));
    }
    // Gives "2* Lens" for a selected entry and "2 Lens" otherwise, in the list's own order.
    static std::vector<std::string> Listed(const file_transfer::TransferDialogState& state) {
        std::vector<std::string> entries;
        for (const auto& entry : state.experiments) {
            entries.push_back(std::to_string(entry.number) + (entry.selected ? "* " : " ") + entry.title);
        }
        return entries;
    }
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (const auto& box : boxes.Boxes()) captions.push_back(box.caption);
        return captions;
    }

    // Members are built in the order declared here: m_tree must come before the paths, and
    // documents before userData, which is made from it.
    testing_support::IsolatedHome m_home;
    testing_support::TempFolder m_tree;
    const fs::path program;
    const fs::path documents;
    const fs::path userData;
    const fs::path settings;
    const fs::path other;
    testing_support::MessageBoxRecorder boxes;
};

}  // namespace transfer_testing
