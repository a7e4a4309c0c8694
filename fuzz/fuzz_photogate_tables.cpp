// The photogate tools' table files: the list of runs and the velocity table, read and written back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/photogate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TableReadReport listReport;
    const PhotogateList list = ParsePhotogateList(text, &listReport);
    for (const std::string& title : list.titles) {
        if (title.size() > kPhotogateTitleLimit) __builtin_trap();
    }
    // What was read writes back to text that reads the same.
    const PhotogateList again = ParsePhotogateList(FormatPhotogateList(list, false));
    if (again.rows.size() != list.rows.size()) __builtin_trap();
    (void)listReport.Message("zt_id_66.tmp");

    TableReadReport tableReport;
    const std::vector<VelocityRow> rows = ParseVelocityTable(text, &tableReport);
    if (ParseVelocityTable(FormatVelocityTable(rows)).size() != rows.size()) __builtin_trap();
    const VelocityPlot plot = VelocityPlotOf(rows, 16);
    if (plot.deltaX.size() > 16) __builtin_trap();
    return 0;
}
