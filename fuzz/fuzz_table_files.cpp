// Fuzz target: the keyed-in table file zt_id_00.tmp, an import file, and the viewer's zt_id_99.tmp.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/keyed_data_table.h"
#include "analysis/viewed_data_table.h"

// Runs one input through three table readers in turn and traps when a table or row list that was
// read does not survive being formatted and read again. The viewed table has no such round trip
// and is only read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string message;
    KeyedDataTable table;
    if (ParseKeyedTableFile(text, table, &message) == TableRead::Read) {
        // What PLOT writes back reads the same.
        KeyedDataTable again;
        if (ParseKeyedTableFile(FormatKeyedTableFile(table), again, &message) != TableRead::Read ||
            again.rows != table.rows)
            __builtin_trap();
    }
    std::vector<KeyedRow> rows;
    // Tried whatever the first reader made of the same text, since the formats are independent
    // here.
    if (ParseKeyedImport(text, rows, &message) == TableRead::Read) {
        std::vector<KeyedRow> again;
        if (ParseKeyedImport(FormatKeyedExport(rows), again, &message) != TableRead::Read || again != rows)
            __builtin_trap();
    }
    ViewedTable viewed;
    ParseViewedTable(text, 149, 500, viewed, &message);
    ViewedTableSetting(FirstNumberOf(text), ViewedTableOrder::NewestFirst);
    return 0;
}
