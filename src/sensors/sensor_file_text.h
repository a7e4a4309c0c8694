// Small text helpers shared by the readers of the sensor files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sensor_text {

// The lines of a text; a CR before the line end belongs to the line end, the last line needs none.
std::vector<std::string> SplitLines(std::string_view text);
// A whole decimal integer (leading blanks allowed, nothing after the digits but blanks).
bool ParseInt(std::string_view field, int& value);
// A whole real, read with single precision as the files always were.
bool ParseReal(std::string_view field, double& value);
// The blank-separated words of a line.
std::vector<std::string> Words(std::string_view line);
// "line 3, line 9" for a message naming the lines that were skipped.
std::string LineList(const std::vector<int>& lines);

}  // namespace sensor_text
