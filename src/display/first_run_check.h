// The installation check of the first mouse move: a backup of the sensor-set files to read again, and
// the readme offered once.
#pragma once

#include <filesystem>
#include <functional>

struct ProgramState;

// The integer of a marker file ("%d"); 0 when it is missing or does not start with a number.
int ReadMarkerFile(const std::filesystem::path& file);

struct FirstRunActions {
    std::function<bool()> askToViewReadme;                         // true: Yes
    std::function<void(const std::filesystem::path&)> openReadme;  // the readme in the install folder
};

// With "recordback" 0 or 2 and a "Backup" folder, the next repaint reads the system file again. With
// "recordread" 0 the readme is offered, and "recordread" becomes 1 whatever the answer.
void RunFirstMoveCheck(ProgramState& state, const std::filesystem::path& installFolder, const FirstRunActions& actions);
