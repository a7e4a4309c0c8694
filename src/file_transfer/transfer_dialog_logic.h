// What the transfer dialog does without its window: roles, modes, defaults, item discovery and copying.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "file_transfer/experiment_titles.h"

namespace file_transfer {

inline constexpr int kRoleTeacher = 0;
inline constexpr int kRoleStudent = 1;
inline constexpr int kRoleTechnician = 2;
inline constexpr int kModeLoad = 0;
inline constexpr int kModeSave = 1;

struct ItemCheck {
    bool checked = false;
    bool enabled = true;
};

// One line of the experiment list: the experiment's number and title, and whether it is selected.
struct ExperimentEntry {
    int number = 0;
    std::string title;  // Windows-1252 bytes, as exp.txt keeps them
    bool selected = false;
};

// The controls' contents. The dialog writes what the user changed before each handler and shows all
// of it afterwards. Folders hold the file system's bytes; texts and titles Windows-1252 bytes.
struct TransferDialogState {
    int role = -1;
    int modeIndex = -1;
    std::string folderText;
    ItemCheck userExperiments;
    ItemCheck sensors;
    ItemCheck keyedInTable;
    ItemCheck systemFiles;
    ItemCheck calibration;
    bool experimentListEnabled = true;
    std::vector<ExperimentEntry> experiments;
    std::string itemsGroupText;
    std::string runButtonText;
    std::string destinationButtonText;
    int progress = 0;
    std::string status;
};

// The folders the utility works with besides the main program's, which the registry store names.
struct TransferFolders {
    std::filesystem::path settingsFolder;         // holds Zdefault.ini
    std::filesystem::path userDataFolder;         // the main program's keyed-in table lives here
    std::filesystem::path defaultFolder;          // the other folder until the user sets one
    std::filesystem::path fallbackProgramFolder;  // the main program's folder when the registry names none

    // The user's: the settings folder, Documents/Kelvary/Vantiro_v60, Documents and the per-user
    // program folder of the delivered build.
    static TransferFolders ForUser();
};

// The main program's folder: HKEY_CLASSES_ROOT\NRQ\Dir2.2 of the registry store, else the fallback.
// A folder that does not exist gives box 002; the folder is returned all the same.
std::filesystem::path GoToMainProgramFolder(const std::filesystem::path& fallback);

// The box of a failed copy with the system's reason: "ERROR MESSAGE: ..." captioned with the folder.
void ShowTransferError(const std::string& folder, const std::string& reason);

class TransferDialogLogic {
public:
    explicit TransferDialogLogic(TransferFolders folders);

    TransferDialogState& State() { return m_state; }
    const TransferDialogState& State() const { return m_state; }
    // Called whenever the progress or the status line changes during a copy, so the window can show it.
    void SetProgressListener(std::function<void()> listener) { m_progressListener = std::move(listener); }

    // Handlers; the dialog has read its controls into State() before each.
    void OnInitDialog();
    void OnTeacher();
    void OnStudentOrTechnician();
    void OnSelchangeMode();
    void OnUserExperiments();
    // The user chose a folder with "Save Destination...".
    void OnSaveDestination(const std::string& chosenFolder);
    void OnSetAsDefault();
    // The default button: copies the checked item groups in the direction of the mode.
    void OnOK();

    void RememberStartupFolder();
    void LoadDefaults();
    // 1 save, 0 load.
    void SetModeTexts(int flag);
    // Examines the main program's folder (with its user data folder) when saving, else the other folder.
    void RefreshAvailableItems();

    const std::filesystem::path& StartupFolder() const { return m_startupFolder; }
    const std::filesystem::path& TransferFolder() const { return m_transferFolder; }

private:
    struct ItemPlace {
        std::filesystem::path folder;
        std::filesystem::path tableFolder;
        bool mainProgram = false;
    };
    ItemPlace MainProgramPlace();
    ItemPlace OtherPlace();
    void Examine(const ItemPlace& place);
    void SetProgress(int progress);
    void SetStatus(std::string status);
    // The steps of the copy operation; false when it ended with an error box.
    bool SaveItems();
    bool LoadItems();

    TransferFolders m_folders;
    TransferDialogState m_state;
    std::filesystem::path m_startupFolder;
    std::filesystem::path m_transferFolder;
    std::function<void()> m_progressListener;
};

}  // namespace file_transfer
