// What the transfer dialog does without its window: roles, modes, defaults and item discovery.
#include "file_transfer/transfer_dialog_logic.h"

#include <optional>

#include "file_transfer/transfer_defaults.h"
#include "file_transfer/transfer_texts.h"
#include "platform/message_box.h"
#include "platform/registry.h"
#include "platform/text_encoding.h"
#include "platform/user_data_folder.h"
#include "platform/user_folders.h"

namespace file_transfer {
namespace fs = std::filesystem;
namespace {

// The utility belongs to the delivered build of the main program.
constexpr int kLoggerVariant = 5;

// The code goes at the end of the caption and tells which check failed: 002 for the program's
// folder, 004 for the other folder, 005 for the settings folder.
void ShowCannotFind(const fs::path& folder, const char* code) {
    platform::MessageBox(texts::kCannotFind + platform::Utf8ToWindows1252(folder.string()) + texts::kCannotFindEnd,
                         std::string(texts::kWarningCaption) + code, platform::MB_ICONWARNING);
}

bool FileExists(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

}  // namespace

// Gathers the places for the current user. The documents folder serves twice: as the base of the
// data folder and as the other folder until one is chosen.
TransferFolders TransferFolders::ForUser() {
    TransferFolders folders;
    const fs::path documents = platform::DocumentsFolder();
    folders.settingsFolder = platform::ConfigFolder();
    folders.userDataFolder = UserDataFolder(documents, kLoggerVariant);
    folders.defaultFolder = documents;
    folders.fallbackProgramFolder = platform::ProgramFolderPath(kLoggerVariant);
    return folders;
}

// The user's registry entry wins, and a missing or empty value gives the fallback. A folder that
// does not exist is still returned after the warning, so callers go on and find no files in it.
fs::path GoToMainProgramFolder(const fs::path& fallback) {
    const std::optional<std::string> value = platform::Registry::User().GetValue(
        platform::RegistryRoot::ClassesRoot, std::string("NRQ\\") + platform::kTransferUtilitySubKey);
    const fs::path folder = value && !value->empty() ? fs::path(*value) : fallback;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) ShowCannotFind(folder, "002");
    return folder;
}

void ShowTransferError(const std::string& folder, const std::string& reason) {
    platform::MessageBox("ERROR MESSAGE: " + platform::Utf8ToWindows1252(reason),
                         texts::kTransferErrorCaption + platform::Utf8ToWindows1252(folder),
                         platform::MB_ICONINFORMATION);
}

// Gives the controls usable texts from the start. OnInitDialog replaces them for load mode; in
// save mode they stay until SetModeTexts first runs.
TransferDialogLogic::TransferDialogLogic(TransferFolders folders) : m_folders(std::move(folders)) {
    m_state.itemsGroupText = texts::kItemsGroupTemplate;
    m_state.runButtonText = texts::kRunButtonSave;
    m_state.destinationButtonText = texts::kDestinationButtonTemplate;
}

// The settings folder must be known before LoadDefaults reads from it, and the defaults must be in
// place before the items are examined, because mode and role decide where to look and what to
// offer.
void TransferDialogLogic::OnInitDialog() {
    m_state.progress = 0;
    m_state.modeIndex = kModeSave;
    for (ItemCheck* check : {&m_state.userExperiments, &m_state.sensors, &m_state.keyedInTable, &m_state.systemFiles,
                             &m_state.calibration}) {
        check->checked = true;
    }
    RememberStartupFolder();
    LoadDefaults();
    if (m_state.modeIndex == kModeLoad) {
        m_state.itemsGroupText = texts::kItemsGroupLoad;
        m_state.runButtonText = texts::kRunButtonLoad;
        m_state.destinationButtonText = texts::kDestinationButtonLoad;
    }
    RefreshAvailableItems();
}

void TransferDialogLogic::RememberStartupFolder() {
    // The defaults belong to the user, not to whatever folder the program was started in.
    m_startupFolder = m_folders.settingsFolder;
}

// With or without a usable file, role, mode, all five ticks and the folder are set, so nothing of
// the earlier state shows through. A damaged file counts as a missing one.
void TransferDialogLogic::LoadDefaults() {
    if (const std::optional<TransferDefaults> defaults = LoadTransferDefaults(m_startupFolder)) {
        m_state.role = defaults->role;
        m_state.modeIndex = defaults->modeIndex;
        m_state.systemFiles.checked = defaults->systemFiles;
        m_state.userExperiments.checked = defaults->userExperiments;
        m_state.calibration.checked = defaults->calibration;
        m_state.sensors.checked = defaults->sensors;
        m_state.keyedInTable.checked = defaults->keyedInTable;
        // An empty saved folder means that none was chosen, and the user's default folder takes
        // its place.
        m_state.folderText = defaults->folder.empty() ? m_folders.defaultFolder.string() : defaults->folder;
        return;
    }
    m_state.role = kRoleTeacher;
    m_state.modeIndex = kModeSave;
    m_state.userExperiments.checked = true;
    m_state.systemFiles.checked = false;
    m_state.calibration.checked = false;
    m_state.sensors.checked = false;
    m_state.keyedInTable.checked = false;
    m_state.folderText = m_folders.defaultFolder.string();
}

// The role itself is already in the state by now; what follows from it is the direction, save for
// a teacher and load for the other roles. The user can still change the mode afterwards.
void TransferDialogLogic::OnTeacher() {
    m_state.modeIndex = kModeSave;
    SetModeTexts(1);
}

void TransferDialogLogic::OnStudentOrTechnician() {
    m_state.modeIndex = kModeLoad;
    SetModeTexts(0);
}

void TransferDialogLogic::OnSelchangeMode() { SetModeTexts(m_state.modeIndex == kModeLoad ? 0 : 1); }

// Greys the list but keeps its selection. The copy does not look at the selection while the
// experiments are unticked, and ticking the box again brings it back into use.
void TransferDialogLogic::OnUserExperiments() { m_state.experimentListEnabled = m_state.userExperiments.checked; }

// A flag of 1 means save and any other value load. The items are examined again at the end because
// the source of the copy changes with the mode.
void TransferDialogLogic::SetModeTexts(int flag) {
    if (flag == 1) {
        m_state.itemsGroupText = texts::kItemsGroupSave;
        m_state.runButtonText = texts::kRunButtonSave;
        m_state.destinationButtonText = texts::kDestinationButtonSave;
    } else {
        m_state.itemsGroupText = texts::kItemsGroupLoad;
        m_state.runButtonText = texts::kRunButtonLoad;
        m_state.destinationButtonText = texts::kDestinationButtonLoad;
        // Loading reads from this folder, so the field should show which one is meant; OtherPlace
        // falls back to the same default.
        if (m_state.folderText.empty()) m_state.folderText = m_folders.defaultFolder.string();
    }
    RefreshAvailableItems();
}

// The new folder has to be in the state before the refresh, as OtherPlace takes it from there in
// load mode.
void TransferDialogLogic::OnSaveDestination(const std::string& chosenFolder) {
    m_transferFolder = chosenFolder;
    m_state.folderText = chosenFolder;
    RefreshAvailableItems();
}

// Stores the ticks as they stand, including those of disabled boxes. The experiments selected in
// the list are not part of the defaults.
void TransferDialogLogic::OnSetAsDefault() {
    TransferDefaults defaults;
    defaults.role = m_state.role;
    defaults.modeIndex = m_state.modeIndex;
    defaults.systemFiles = m_state.systemFiles.checked;
    defaults.userExperiments = m_state.userExperiments.checked;
    defaults.calibration = m_state.calibration.checked;
    defaults.sensors = m_state.sensors.checked;
    defaults.keyedInTable = m_state.keyedInTable.checked;
    defaults.folder = m_state.folderText;
    if (!FolderNameFitsDefaults(defaults.folder)) {
        // The defaults file is a line of TAB-ended fields: such a name would come back cut short.
        platform::MessageBox(platform::Utf8ToWindows1252("The folder " + defaults.folder +
                                                         " has a tab or a line break in its name, which the "
                                                         "defaults cannot keep. The defaults are not set."),
                             texts::kDialogCaption, platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    std::error_code ec;
    fs::create_directories(m_startupFolder, ec);
    // Testing the directory itself, not the result of creating it, also covers a folder that was
    // there before.
    if (!fs::is_directory(m_startupFolder, ec)) {
        ShowCannotFind(m_startupFolder, "005");
        return;
    }
    SaveTransferDefaults(m_startupFolder, defaults);
}

// The flag tells Examine not to warn about this folder again, since GoToMainProgramFolder has
// already done so with code 002.
TransferDialogLogic::ItemPlace TransferDialogLogic::MainProgramPlace() {
    return {GoToMainProgramFolder(m_folders.fallbackProgramFolder), m_folders.userDataFolder, true};
}

// The folder is given twice because the table lies beside the other files here, while the main
// program keeps it in a place of its own.
TransferDialogLogic::ItemPlace TransferDialogLogic::OtherPlace() {
    const fs::path folder = m_state.folderText.empty() ? m_folders.defaultFolder : fs::path(m_state.folderText);
    return {folder, folder, false};
}

// Examines the side that would be copied from: the other folder when loading, the main program
// when saving. Each call rebuilds the experiment list, so an earlier selection does not survive
// it.
void TransferDialogLogic::RefreshAvailableItems() {
    Examine(m_state.modeIndex == kModeLoad ? OtherPlace() : MainProgramPlace());
}

// Derives from the files present what the dialog can offer. A missing folder brings a warning but
// no early return, so the checks below still run and switch off what cannot be found.
void TransferDialogLogic::Examine(const ItemPlace& place) {
    std::error_code ec;
    if (!place.mainProgram && !fs::is_directory(place.folder, ec)) ShowCannotFind(place.folder, "004");

    // Cleared before exp.txt is tried, so a folder without that file ends with an empty list and
    // not with the entries of the folder examined before.
    m_state.experiments.clear();
    ExperimentTitles titles;
    // Without exp.txt no experiment is listed and its check stays as it is; the other item groups
    // are still examined, so none is left offered from a folder examined before.
    if (ReadExperimentTitles(place.folder, titles)) {
        for (int n = 1; n <= kExperimentCount; ++n) {
            // One of the two file names is enough, matching CopyExperiment, which copies whichever
            // it finds.
            if (!FileExists(place.folder / ExperimentFileName(n)) &&
                !FileExists(place.folder / OlderExperimentFileName(n))) {
                continue;
            }
            // The number is kept with the entry because gaps close up in the list: with
            // experiments 2 and 5 present, 5 is in row 1. An entry that exp.txt does not name has
            // an empty title.
            m_state.experiments.push_back({n, titles[static_cast<size_t>(n)], false});
        }
        if (m_state.experiments.empty()) {
            m_state.userExperiments = {false, false};
        } else {
            // Makes the box available without ticking it, so the user's choice or the saved
            // default stands.
            m_state.userExperiments.enabled = true;
        }
        // Loading starts with everything selected, while saving starts with nothing selected and
        // the user has to pick.
        if (m_state.modeIndex == kModeLoad) {
            for (ExperimentEntry& entry : m_state.experiments) entry.selected = true;
        }
    }

    // Unticks what is missing, so that OnOK does not try to copy it. A file that turns up later
    // enables its box again but does not restore the tick.
    const auto offer = [](ItemCheck& check, bool present) {
        check.enabled = present;
        if (!present) check.checked = false;
    };
    offer(m_state.systemFiles, FileExists(place.folder / "agt.ini"));
    // Has to follow the offer above, which it overrides: teachers and students do not get the
    // system files even when agt.ini is there.
    if (m_state.role == kRoleTeacher || m_state.role == kRoleStudent) m_state.systemFiles = {false, false};
    offer(m_state.keyedInTable, FileExists(place.tableFolder / "zt_id_00.tmp"));
    offer(m_state.sensors, FileExists(place.folder / "sensors.txt"));
    // Just the enabled flag follows the file; the tick is left alone, unlike with offer.
    m_state.calibration.enabled = FileExists(place.folder / "kpx.ini");
}

// The value is stored before the listener is called, because the listener gets no argument and
// reads the state. Without a listener the logic works the same, just without display.
void TransferDialogLogic::SetProgress(int progress) {
    m_state.progress = progress;
    if (m_progressListener) m_progressListener();
}

void TransferDialogLogic::SetStatus(std::string status) {
    m_state.status = std::move(status);
    if (m_progressListener) m_progressListener();
}

}  // namespace file_transfer
