// What the "Export As Text File" dialog offers: channel boxes by data mode and the point counts by total.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "state/input_type.h"

// The offered point counts: with a total below 20000 only the total (the combo box is disabled);
// else every count of the fixed list not above the total, then the total when it is not one of them.
struct ExportPointChoices {
    std::vector<int> counts;  // g_ExportPointCounts, in list order
    int selected = 0;         // the entry selected at opening
    bool enabled = true;      // the combo box can be changed
};
inline constexpr std::array<int, 14> kExportPointCounts = {50,    100,   500,    1000,   5000,   10000,   22050,
                                                           44100, 88200, 110250, 220500, 441000, 1323000, 2646000};
ExportPointChoices ExportPointCountChoices(int total);

// Channel boxes 1 to 4 checked and enabled at opening, by data mode: 1 the first, 2 the first two,
// any other mode all four.
struct ExportChannelBoxes {
    std::array<bool, 4> checked{};
    std::array<bool, 4> enabled{};
};
ExportChannelBoxes ExportChannelBoxesOfMode(int dataMode);

// The data mode handed to the dialog: 1 for the one-channel inputs (0, 1, 4), 2 for the two-channel
// inputs (10, 11) and in analysis mode, 3 for the sensor box or logger (30); the video inputs (20, 21)
// and anything else, 1.
int ExportDataMode(InputType inputType, bool analysisMode);

// The default file of the dialog: untitled.csv in the given folder.
std::string DefaultExportFile(const std::string& folder);
