// vantiro-setup: composes the whole named text of a shipped set-up from its short source.
#include <cstdio>
#include <string>

#include "platform/atomic_file.h"
#include "setup_composer.h"

// Reads a set-up source and a sensor list, composes the full text through ComposeSetupText and
// prints it to standard output, while all messages go to standard error. An empty result means
// that composing failed, and its message is then shown. The exit status is 2 for wrong arguments
// and 1 for a failed read or composition.
int main(int argc, char** argv) {
    if (argc != 4 || std::string(argv[1]) != "compose") {
        std::fputs(
            "usage: vantiro-setup compose SOURCE SENSORS_TXT\n"
            "  prints the text that `vantiro-datafile write` turns into the set-up's data file\n",
            stderr);
        return 2;
    }
    std::string source, sensors;
    if (!platform::ReadWholeFile(argv[2], source) || !platform::ReadWholeFile(argv[3], sensors)) {
        std::fprintf(stderr, "vantiro-setup: cannot read %s or %s\n", argv[2], argv[3]);
        return 1;
    }
    std::string message;
    const std::string text = ComposeSetupText(source, ParseSensorList(sensors).records, &message);
    if (text.empty()) {
        std::fprintf(stderr, "vantiro-setup: %s: %s\n", argv[2], message.c_str());
        return 1;
    }
    // Written by length, not as a C string, so the output holds exactly the composed bytes with
    // nothing appended.
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
