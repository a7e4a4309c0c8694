// Feeds bytes to the transfer utility's readers of exp.txt and Zdefault.ini.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "file_transfer/experiment_titles.h"
#include "file_transfer/transfer_defaults.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    file_transfer::ExperimentTitles titles;
    file_transfer::ParseExperimentTitles(text, titles);
    // What was read must write and read back unchanged.
    file_transfer::ExperimentTitles back;
    file_transfer::ParseExperimentTitles(file_transfer::FormatExperimentTitles(titles), back);
    if (back != titles) std::abort();

    if (const auto defaults = file_transfer::ParseTransferDefaults(text)) {
        const auto again = file_transfer::ParseTransferDefaults(file_transfer::FormatTransferDefaults(*defaults));
        if (!again || again->folder != defaults->folder || again->role != defaults->role) std::abort();
    }
    return 0;
}
