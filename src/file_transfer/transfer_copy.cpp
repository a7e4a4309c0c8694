// The copy operation of the transfer dialog: the checked item groups in the direction of the mode.
#include <cstdio>

#include "file_transfer/transfer_dialog_logic.h"
#include "file_transfer/transfer_texts.h"
#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "platform/text_encoding.h"

namespace file_transfer {
namespace fs = std::filesystem;
namespace {

// The format must contain one %d and no other conversion. A text longer than 127 characters is cut
// off by snprintf, not written past the buffer.
std::string WithNumber(const char* format, int number) {
    char text[128];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

// Paths are held in UTF-8 while the message boxes are given Windows-1252, so a path is converted
// before it joins a text.
std::string Shown(const fs::path& path) { return platform::Utf8ToWindows1252(path.string()); }

// The error_code form answers false for a path that cannot be examined, where the other form would
// throw.
bool FileExists(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

// Only a regular file is copied: a folder of the same name in the other folder is not one.
bool CopyRegularFile(const fs::path& from, const fs::path& to, std::string& reason) {
    if (!FileExists(from)) {
        reason = "cannot read " + from.string() + ": not a file";
        return false;
    }
    return platform::CopyFileAtomically(from, to, &reason);
}

// Copies the files of one user experiment that lie in the source folder: the main program's data file
// and the older name where present. *failedName and *reason tell a failure.
bool CopyExperiment(int number, const fs::path& from, const fs::path& to, std::string& failedName,
                    std::string& reason) {
    bool found = false;
    for (const std::string& name : {ExperimentFileName(number), OlderExperimentFileName(number)}) {
        // Either name alone is enough, so a missing one is passed over. It becomes an error after
        // the loop if neither was there.
        if (!FileExists(from / name)) continue;
        found = true;
        if (!CopyRegularFile(from / name, to / name, reason)) {
            failedName = name;
            return false;
        }
    }
    if (!found) {
        failedName = ExperimentFileName(number);
        reason = "cannot read " + (from / failedName).string() + ": No such file or directory";
    }
    return found;
}

// Copies the named files in order; the first that fails is named in *failedName.
bool CopyFiles(std::initializer_list<const char*> names, const fs::path& from, const fs::path& to,
               std::string& failedName) {
    std::string reason;
    for (const char* name : names) {
        // Files copied before the failing one stay in the destination; nothing is rolled back.
        if (!CopyRegularFile(from / name, to / name, reason)) {
            failedName = name;
            return false;
        }
    }
    return true;
}

}  // namespace

// The calibration check is not among those tested, because neither direction has a copy step for
// it: with that tick alone the user gets the notice that nothing is selected. Any mode other than
// load saves.
void TransferDialogLogic::OnOK() {
    SetProgress(0);
    if (!m_state.userExperiments.checked && !m_state.systemFiles.checked && !m_state.keyedInTable.checked &&
        !m_state.sensors.checked) {
        platform::MessageBox(texts::kNothingSelected, texts::kNothingSelectedCaption, platform::MB_ICONWARNING);
        return;
    }
    if (m_state.modeIndex != kModeLoad) {
        SaveItems();
    } else {
        LoadItems();
    }
}

// Copies from the main program to the other folder in fixed order: experiments with their titles,
// system files, table, sensors. The first failure shows its error code and ends the run, leaving
// the earlier copies in place.
bool TransferDialogLogic::SaveItems() {
    // Returns false so that a step can report and leave in one statement. The bar goes back to 0,
    // while the status line keeps naming the step that failed.
    const auto fail = [this](const char* text, const std::string& caption) {
        platform::MessageBox(text, caption, platform::MB_ICONWARNING);
        SetProgress(0);
        return false;
    };
    const std::string utility = texts::kSharingUtility;

    platform::MessageBox(texts::kSaveNotice, texts::kDialogCaption, platform::MB_OK);
    // The program's folder is looked up again for each run, and a warning appears here if it is
    // not a directory.
    const fs::path mainFolder = MainProgramPlace().folder;
    const fs::path other = OtherPlace().folder;
    // The titles the other folder already holds stay; the saved experiments' titles join them.
    ExperimentTitles titles;
    // The result is ignored on purpose of the flow: a folder without exp.txt leaves the titles
    // empty, and the file is created further down.
    ReadExperimentTitles(other, titles);
    SetProgress(10);

    if (m_state.userExperiments.checked) {
        std::string lastName;
        bool anySelected = false;
        for (const ExperimentEntry& entry : m_state.experiments) {
            if (!entry.selected) continue;
            anySelected = true;
            SetStatus(WithNumber(texts::kSavingExperiment, entry.number));
            lastName = ExperimentFileName(entry.number);
            std::string failedName, reason;
            if (!CopyExperiment(entry.number, mainFolder, other, failedName, reason)) {
                return fail(texts::kFileNotFoundCopying, utility + " - ERROR CODE 014");
            }
            // The title is taken over after the copy has succeeded, and exp.txt is written after
            // the loop. If a later experiment fails, the other folder keeps its old exp.txt.
            titles[static_cast<size_t>(entry.number)] = entry.title;
            // Each experiment number has a fixed place on the bar: number 1 gives 12 and number 20
            // gives 50, where the next stage begins.
            SetProgress(2 * entry.number + 10);
        }
        // Entries on offer with none selected stop the run, even if other item groups are ticked.
        // An empty list passes and goes on to write the titles.
        if (!anySelected && !m_state.experiments.empty()) {
            return fail(texts::kNoExperimentSelected, "WARNING - ERROR CODE 015");
        }
        if (!WriteExperimentTitles(other, titles)) {
            return fail(texts::kErrorUpdatingNames, utility + ": " + lastName + "  - ERROR CODE 010");
        }
    }

    std::string failedName;
    // The stage values 50, 60, 80 and 90 are set whether or not the group is ticked, so skipped
    // groups still move the bar on.
    SetProgress(50);
    if (m_state.systemFiles.checked) {
        SetStatus(texts::kSavingSystemFiles);
        if (!CopyFiles({"jw.ini", "agt.ini"}, mainFolder, other, failedName)) {
            return fail(texts::kErrorSaving, utility + " - ERROR CODE 017");
        }
    }
    SetProgress(60);
    if (m_state.keyedInTable.checked) {
        SetStatus(texts::kSavingTable);
        // The table lies in the user's data folder, not beside the program's other files, but in
        // the other folder it sits next to them.
        if (!CopyFiles({"zt_id_00.tmp"}, m_folders.userDataFolder, other, failedName)) {
            return fail(texts::kErrorSaving, utility + " - ERROR CODE 016");
        }
    }
    SetProgress(80);
    if (m_state.sensors.checked) {
        SetStatus(texts::kSavingSensors);
        if (!CopyFiles({"sensors.txt", "class.txt"}, mainFolder, other, failedName)) {
            return fail(texts::kErrorSaving, utility + " - ERROR CODE 018");
        }
    }
    SetProgress(90);
    SetProgress(100);
    std::string status = texts::kAllSaved;
    // The text must contain "%s", since replace throws when find returns npos. Inserting the
    // folder this way, and not through a format function, leaves a percent sign in its name as it
    // is.
    status.replace(status.find("%s"), 2, platform::Utf8ToWindows1252(m_state.folderText));
    SetStatus(std::move(status));
    return true;
}

// The reverse of SaveItems, asking first because it replaces the main program's files. Cancelling
// changes no file and leaves the bar at the 0 set by OnOK.
bool TransferDialogLogic::LoadItems() {
    const auto fail = [this](const char* text, const std::string& caption) {
        platform::MessageBox(text, caption, platform::MB_ICONWARNING);
        SetProgress(0);
        return false;
    };
    const std::string utility = texts::kSharingUtility;

    if (platform::MessageBox(texts::kLoadConfirm, texts::kLoadConfirmCaption, platform::MB_OKCANCEL) !=
        platform::IDOK) {
        return false;
    }
    SetProgress(10);
    const fs::path mainFolder = MainProgramPlace().folder;
    const fs::path other = OtherPlace().folder;

    if (m_state.userExperiments.checked) {
        // The titles of the experiments that are not loaded stay as they are.
        ExperimentTitles titles;
        ReadExperimentTitles(mainFolder, titles);
        std::string lastName;
        bool anySelected = false;
        for (const ExperimentEntry& entry : m_state.experiments) {
            if (!entry.selected) continue;
            anySelected = true;
            SetStatus(WithNumber(texts::kCopyingExperiment, entry.number));
            lastName = ExperimentFileName(entry.number);
            std::string failedName, reason;
            if (!CopyExperiment(entry.number, other, mainFolder, failedName, reason)) {
                // Two messages follow one failure: this one gives the reason from the copy, the
                // next names the destination file and the error code.
                ShowTransferError(m_state.folderText, reason);
                return fail(texts::kErrorCopying,
                            utility + ": " + Shown(mainFolder / failedName) + " - ERROR CODE 009");
            }
            // Overwrites one entry of the main program's titles, so loading experiment 4 changes
            // entry 4 and leaves the other 19 alone.
            titles[static_cast<size_t>(entry.number)] = entry.title;
            SetProgress(2 * entry.number + 10);
        }
        if (!anySelected && !m_state.experiments.empty()) {
            return fail(texts::kNoExperimentSelected, "WARNING - ERROR CODE 008");
        }
        if (!WriteExperimentTitles(mainFolder, titles)) {
            return fail(texts::kErrorUpdatingNames, utility + ": " + lastName + "  - ERROR CODE 010");
        }
    }

    std::string failedName;
    SetProgress(50);
    if (m_state.systemFiles.checked) {
        SetStatus(texts::kCopyingSystemFiles);
        if (!CopyFiles({"jw.ini", "agt.ini"}, other, mainFolder, failedName)) {
            return fail(texts::kErrorCopying, utility + ":" + failedName + "  - ERROR CODE 011");
        }
    }
    SetProgress(60);
    if (m_state.keyedInTable.checked) {
        SetStatus(texts::kCopyingTable);
        // The main program makes its data folder at start; a user who never started it has none yet.
        std::error_code ec;
        // The error is not examined here: if the folder could not be made, the copy into it fails
        // and reports code 012.
        fs::create_directories(m_folders.userDataFolder, ec);
        if (!CopyFiles({"zt_id_00.tmp"}, other, m_folders.userDataFolder, failedName)) {
            return fail(texts::kErrorCopying, utility + ":" + failedName + "  - ERROR CODE 012");
        }
    }
    SetProgress(80);
    if (m_state.sensors.checked) {
        SetStatus(texts::kCopyingSensors);
        if (!CopyFiles({"sensors.txt", "class.txt"}, other, mainFolder, failedName)) {
            return fail(texts::kErrorCopying, utility + ":" + failedName + "  - ERROR CODE 013");
        }
    }
    SetProgress(90);
    SetProgress(100);
    SetStatus(texts::kAllLoaded);
    return true;
}

}  // namespace file_transfer
