// Runs a reference script with Debian's python3 (numpy, scipy) and reads back the numbers it prints.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// Runs `/usr/bin/python3 program input` and returns the numbers it prints, in order; empty when it
// cannot start.
inline std::vector<double> RunPythonReference(const std::filesystem::path& program,
                                              const std::filesystem::path& input) {
    std::vector<double> values;
    FILE* pipe = popen(("/usr/bin/python3 " + program.string() + " " + input.string()).c_str(), "r");
    if (!pipe) return values;
    double v;
    while (std::fscanf(pipe, "%lf", &v) == 1) values.push_back(v);
    pclose(pipe);
    return values;
}

}  // namespace testing_support
