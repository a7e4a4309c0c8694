// Runs tests/analysis/references.py (numpy and scipy under /usr/bin/python3) on named arrays and reads
// back its named results.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace analysis_tests {

using Arrays = std::map<std::string, std::vector<double>>;

inline Arrays RunReference(const std::string& operation, const Arrays& inputs) {
    testing_support::TempFolder folder;
    const std::filesystem::path in = folder.Path() / "in.txt", out = folder.Path() / "out.txt";
    {
        std::ofstream file(in);
        file.precision(17);
        for (const auto& [name, values] : inputs) {
            file << name;
            for (double v : values) file << ' ' << v;
            file << '\n';
        }
    }
    const std::string script = std::string(VANTIRO_TESTS_DIR) + "/analysis/references.py";
    const std::string command =
        "/usr/bin/python3 '" + script + "' " + operation + " '" + in.string() + "' '" + out.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    Arrays result;
    std::ifstream file(out);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        std::vector<double>& values = result[name];
        std::string word;
        while (words >> word) values.push_back(std::strtod(word.c_str(), nullptr));
    }
    return result;
}

// Runs one operation over several cases at once (one interpreter start): case k's arrays are named
// "name#k" in the script's files.
inline std::vector<Arrays> RunReferenceCases(const std::string& operation, const std::vector<Arrays>& cases) {
    Arrays inputs;
    for (size_t k = 0; k < cases.size(); ++k)
        for (const auto& [name, values] : cases[k]) inputs[name + "#" + std::to_string(k)] = values;
    const Arrays outputs = RunReference(operation, inputs);
    std::vector<Arrays> results(cases.size());
    for (const auto& [name, values] : outputs) {
        const size_t hash = name.rfind('#');
        if (hash == std::string::npos) continue;
        const size_t k = std::stoul(name.substr(hash + 1));
        if (k < results.size()) results[k][name.substr(0, hash)] = values;
    }
    return results;
}

// Every value within `relative` of the reference's largest magnitude (values near zero of a signed
// series are compared on the series' own scale).
inline void ExpectClose(std::span<const double> actual, const std::vector<double>& expected, double relative,
                        const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    double scale = 0;
    for (double e : expected) scale = std::max(scale, std::abs(e));
    const double tolerance = relative * std::max(scale, 1e-300);
    for (size_t i = 0; i < actual.size(); ++i) ASSERT_NEAR(actual[i], expected[i], tolerance) << what << " at " << i;
}

}  // namespace analysis_tests

namespace analysis_tests {

// A work array as a plain vector, for comparisons.
template <typename T, typename A>
std::vector<T> Plain(const std::vector<T, A>& values) {
    return {values.begin(), values.end()};
}

// Every value within `relative` of its own reference value.
inline void ExpectEachClose(std::span<const double> actual, const std::vector<double>& expected, double relative,
                            const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
        ASSERT_NEAR(actual[i], expected[i], relative * std::abs(expected[i]) + 1e-300) << what << " at " << i;
}

}  // namespace analysis_tests
