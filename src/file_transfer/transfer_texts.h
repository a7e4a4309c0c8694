// The transfer dialog's texts, captions and numbered error boxes, kept in one place.
#pragma once

namespace file_transfer::texts {

// Supplies the wording the transfer dialog and its message boxes show, as plain string constants
// with no logic. Some are finished sentences, some are fragments that need a name or number joined
// on, and some are printf-style formats that need arguments. Texts that depend on the direction
// come in save and load versions, so a change of wording usually has to be made in both. Being
// inline constexpr, each constant is one object shared by every source file that includes the
// header.
inline constexpr const char* kDialogCaption = "Vantiro Utility";

inline constexpr const char* kModeLoadItem = "I want to load the following selected items to my computer";
inline constexpr const char* kModeSaveItem = "I want to save the following selected items to a diskette/network folder";

// The item group's caption and the two buttons whose texts follow the mode.
inline constexpr const char* kItemsGroupTemplate = "Please select the items to save to diskette/network folder";
// Differs from the template text only by "your", so a search for the full sentence finds one and
// not the other.
inline constexpr const char* kItemsGroupSave = "Please select the items to save to your diskette/network folder";
inline constexpr const char* kItemsGroupLoad = "Please select the items to load to your computer";
inline constexpr const char* kRunButtonSave = "Save to diskette/network folder";
inline constexpr const char* kRunButtonLoad = "Load to my computer";
inline constexpr const char* kDestinationButtonTemplate = "Save Destination...";
// The two mode texts end in a colon, while the template text ends in three dots.
inline constexpr const char* kDestinationButtonSave = "Save Destination:";
inline constexpr const char* kDestinationButtonLoad = "Load from:";

// These role names repeat the identifiers of the integer role constants in file_transfer. Write
// texts::kRoleTeacher for the label; a using-directive for this namespace inside file_transfer
// would make the bare name ambiguous.
inline constexpr const char* kRoleTeacher = "Teacher";
inline constexpr const char* kRoleStudent = "Student";
inline constexpr const char* kRoleTechnician = "Technician";
inline constexpr const char* kRoleGroup = "You are a";
inline constexpr const char* kModeLabel = "What do you want to do?";
inline constexpr const char* kSetAsDefault = "SET AS DEFAULT";
inline constexpr const char* kUserExperiments = "User Defined Experiments";
inline constexpr const char* kSensors = "User Defined Sensors and Sensor Groups";
inline constexpr const char* kKeyedInTable = "<Input My Own Data> Table";
inline constexpr const char* kSystemFiles = "System Files";
inline constexpr const char* kCalibration = "qLinker and Sensors Calibration Files";
inline constexpr const char* kStatusGroup = "Status";
inline constexpr const char* kClose = "Close";

// Folder boxes.
inline constexpr const char* kCannotFind = "Vantiro cannot find ";
// The leading space here and the trailing space of kCannotFind belong to the sentence: around the
// name X they give "Vantiro cannot find X directory!".
inline constexpr const char* kCannotFindEnd = " directory!";
// Ends in a space so that the code number can follow directly; kNothingSelectedCaption has its
// number written in instead.
inline constexpr const char* kWarningCaption = "Vantiro Warning - ERROR CODE ";

// The copy operation.
inline constexpr const char* kSaveNotice =
    "This will save the selected items into Diskette.\nPlease Insert a diskette into the Floppy A Drive.\n"
    "Click <OK> to continue...";
// Adjacent literals are joined without a separator, so each piece must keep its own trailing space
// or line break.
inline constexpr const char* kLoadConfirm =
    "This will load the selected items from the Diskette/Intranet/Folder. If you are loading from a diskette, "
    "please Insert a diskette into the Floppy A Drive.\n\nClick <OK> to continue...\n\n(WARNING: This action "
    "will overwrite the selected user-defined experiments files in your hard disk!)";
inline constexpr const char* kLoadConfirmCaption = "Confirm Overwrite User-Defined Experiments in your hard disk?";

inline constexpr const char* kNothingSelected = "Either no items are selected or no files exist for transfer.";
inline constexpr const char* kNothingSelectedCaption = "Vantiro - ERROR CODE 006";
inline constexpr const char* kNoExperimentSelected = "You have not selected any experiment to save!";
inline constexpr const char* kErrorCopying =
    "Error Copying Files!\nPlease make sure that the files exist and the destination disk is not write "
    "protected or full";
inline constexpr const char* kErrorUpdatingNames =
    "Error Updating Experiment Names!\nPlease make sure that the files exist and the destination disk is not "
    "write protected or full";
inline constexpr const char* kFileNotFoundCopying =
    "FILE NOT FOUND! Error Copying Files!\nPlease make sure that the files exist and the destination disk is "
    "not write protected or full";
inline constexpr const char* kErrorSaving =
    "Error Saving Files!\nPlease make sure that the files exist and the destination disk is not write "
    "protected or full";
inline constexpr const char* kSharingUtility = "Vantiro File sharing Utility";
inline constexpr const char* kTransferErrorCaption = "Vantiro Utility Error: ";

// %d takes the experiment's number as an int: 3 gives "Saving User Define Experiment 3 File...".
inline constexpr const char* kSavingExperiment = "Saving User Define Experiment %d File...";
inline constexpr const char* kCopyingExperiment = "Copying User Define Experiment %d File...";
// The user reads "Gain Tuning Files" here but "System Files" on the check box text.
inline constexpr const char* kSavingSystemFiles = "Saving Gain Tuning Files...";
inline constexpr const char* kCopyingSystemFiles = "Copying Gain Tuning Files...";
inline constexpr const char* kSavingTable = "Saving <Input My Own Data> File...";
inline constexpr const char* kCopyingTable = "Copying <Input My Own Data> File...";
inline constexpr const char* kSavingSensors = "Saving Sensors Configuration Files...";
inline constexpr const char* kCopyingSensors = "Copying Sensors Configuration Files...";
// %s needs a C string, so a std::string has to be passed through c_str(). The angle brackets are
// part of the shown text. The load version takes no argument.
inline constexpr const char* kAllSaved = "All Files are saved successfully into directory <%s>";
inline constexpr const char* kAllLoaded = "All Files are loaded successfully into the Vantiro directory";

}  // namespace file_transfer::texts
