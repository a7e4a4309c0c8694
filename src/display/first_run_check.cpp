// The installation check of the first mouse move: a backup of the sensor-set files to read again, and
// the readme offered once.
#include "display/first_run_check.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/atomic_file.h"
#include "state/interaction_state.h"
#include "state/program_state.h"

int ReadMarkerFile(const std::filesystem::path& file) {
    std::string bytes;
    if (!platform::ReadWholeFile(file, bytes)) return 0;
    // "%d": leading white space, a sign and digits; anything else reads as 0.
    const char* text = bytes.c_str();
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || value < -2147483647L || value > 2147483647L) return 0;
    return static_cast<int>(value);
}

void RunFirstMoveCheck(ProgramState& state, const std::filesystem::path& installFolder,
                       const FirstRunActions& actions) {
    const int backup = ReadMarkerFile(installFolder / "recordback");
    std::error_code ec;
    if ((backup == 0 || backup == 2) && std::filesystem::is_directory(installFolder / "Backup", ec))
        state.interaction.reloadSystemFilePending = 1;
    if (ReadMarkerFile(installFolder / "recordread") != 0) return;
    if (actions.askToViewReadme && actions.askToViewReadme() && actions.openReadme)
        actions.openReadme(installFolder / "readme.txt");
    platform::WriteFileAtomically(installFolder / "recordread", "1");
}
