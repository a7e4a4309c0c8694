// What the "Export As Text File" dialog offers: channel boxes by data mode and the point counts by total.
#include "analysis/export_choices.h"
#include "state/input_type.h"

#include <algorithm>
#include <filesystem>

// Works out the opening state of the export dialog from plain values, without touching a window.
// ExportDataMode reduces the input type to a data mode, ExportChannelBoxesOfMode turns such a mode
// into check boxes, and the total alone decides the point counts.
ExportPointChoices ExportPointCountChoices(int total) {
    ExportPointChoices choices;
    if (total < 20000) {
        choices.counts = {total};
        choices.enabled = false;
        return choices;
    }
    for (int count : kExportPointCounts) {
        if (count <= total) choices.counts.push_back(count);
    }
    // A total of 30000 gives 50 to 22050 and then 30000; a total of 44100 is already listed and is
    // not repeated.
    if (std::find(kExportPointCounts.begin(), kExportPointCounts.end(), total) == kExportPointCounts.end())
        choices.counts.push_back(total);
    // Entry 2 is 500. It exists here because totals from 20000 up keep at least the first six
    // counts.
    choices.selected = 2;
    return choices;
}

ExportChannelBoxes ExportChannelBoxesOfMode(int dataMode) {
    ExportChannelBoxes boxes;
    const int shown = dataMode == 1 ? 1 : dataMode == 2 ? 2 : 4;
    for (int c = 0; c < shown; ++c) {
        boxes.checked[static_cast<size_t>(c)] = true;
        boxes.enabled[static_cast<size_t>(c)] = true;
    }
    return boxes;
}

int ExportDataMode(InputType inputType, bool analysisMode) {
    if (analysisMode) return 2;
    switch (inputType) {
        case InputType::LineInput:
        case InputType::GeneratorDirect: return 2;
        case InputType::UsbLogger: return 3;
        default: return 1;
    }
}

std::string DefaultExportFile(const std::string& folder) {
    return (std::filesystem::path(folder) / "untitled.csv").string();
}
