// Fuzz target: the alarm sound lists (.sqs), read as the alarm and as the sound dialog read them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "acquisition/alarm_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (bool keepEmpty : {true, false}) {
        std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
        if (size == 0) file = std::tmpfile();
        if (!file) return 0;
        std::vector<std::string> names;
        ReadSoundListFields(file, keepEmpty, names);
        std::fclose(file);
        // Every name fits the list's field and holds no separator; the dialog keeps no empty one.
        for (const std::string& name : names) {
            if (name.size() > 60 || name.find_first_of("\t\n") != std::string::npos) __builtin_trap();
            if (!keepEmpty && name.empty()) __builtin_trap();
        }
        if (names.size() > size + 1) __builtin_trap();
        SoundSequenceText(names);
    }
    return 0;
}
