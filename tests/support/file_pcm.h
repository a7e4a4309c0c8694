// An ALSA PCM that captures from a raw file and plays into one, so tests run the real sound path without a card.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/sound_pcm.h"

namespace testing_support {

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A PCM named "test" that reads capture from `infile` (none when empty) and writes playback to `outfile`, both raw.
inline platform::SoundDevice FilePcm(const std::filesystem::path& infile, const std::filesystem::path& outfile) {
    std::string config =
        "pcm.test {\n type file\n slave.pcm { type null }\n format \"raw\"\n file \"" + outfile.string() + "\"\n";
    if (!infile.empty()) config += " infile \"" + infile.string() + "\"\n";
    config += "}\n";
    return platform::SoundDevice{"test", config};
}

}  // namespace testing_support
