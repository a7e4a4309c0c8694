// The document as readable named text, one field a line, and back: the data-file tool's form.
#include "state/document_text.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>
#include <type_traits>
#include <vector>


namespace {

// Calls visit(name, member) for every stored field of the settings.
template <class Visit>
void ForEachField(DocumentSettings& s, Visit&& visit) {
    // Builds names that count from 1 while the arrays count from 0: base "m_ChannelName" with i =
    // 1 gives "m_ChannelName[1]", which the loops below pair with element 0.
    auto indexed = [](const char* base, int i) { return std::string(base) + "[" + std::to_string(i) + "]"; };
    // These strings are the text format itself, shared by DocumentToText and DocumentFromText
    // through this one list. The order of the calls is the order of the written lines; a name
    // changed here makes text that uses the former name fail as an unknown field.
    visit("m_SaveWithSettings", s.m_SaveWithSettings);
    visit("m_FullScale", s.m_FullScale);
    visit("m_FormatCode", s.m_FormatCode);
    visit("m_FormatParameter", s.m_FormatParameter);
    visit("m_ActiveChannel", s.m_ActiveChannel);
    visit("m_XScope1", s.m_XScope1);
    visit("m_XScope2", s.m_XScope2);
    visit("m_XScope3", s.m_XScope3);
    visit("m_YScope1", s.m_YScope1);
    visit("m_YScope2", s.m_YScope2);
    visit("m_YScope3", s.m_YScope3);
    visit("m_ScrollP1", s.m_ScrollP1);
    visit("m_ScrollP2", s.m_ScrollP2);
    visit("m_ScrollP3", s.m_ScrollP3);
    visit("m_DisplayMode", s.m_DisplayMode);
    visit("m_GeneratorSettings", s.m_GeneratorSettings);
    visit("m_InputSettings", s.m_InputSettings);
    visit("m_HarmonicSettings", s.m_HarmonicSettings);
    visit("m_MixerLevels", s.m_MixerLevels);
    visit("m_VerticalPos", s.m_VerticalPos);
    visit("m_ChannelSensor", s.m_ChannelSensor);
    visit("m_Duration", s.m_Duration);
    visit("m_AnalysisMode", s.m_AnalysisMode);
    visit("m_DisplayOptions", s.m_DisplayOptions);
    for (int c = 0; c < 6; ++c) visit(indexed("m_ChannelName", c + 1), s.m_ChannelName[static_cast<size_t>(c)]);
    for (int c = 0; c < 6; ++c) visit(indexed("m_ChannelUnit", c + 1), s.m_ChannelUnit[static_cast<size_t>(c)]);
    visit("m_ZeroState", s.m_ZeroState);
    visit("m_ChannelMin", s.m_ChannelMin);
    visit("m_ChannelMax", s.m_ChannelMax);
    // The two elements are visited under names of their own, counting from 1 like the indexed
    // ones.
    visit("m_MeterValues[1]", s.m_MeterValues[0]);
    visit("m_MeterValues[2]", s.m_MeterValues[1]);
    visit("m_ManualSampling", s.m_ManualSampling);
    visit("m_SaveAllSoundcard", s.m_SaveAllSoundcard);
    for (int r = 0; r < 6; ++r)
        visit(indexed("m_SaveAllSoundcardSnapshot", r + 1), s.m_SaveAllSoundcardSnapshot[static_cast<size_t>(r)]);
    visit("m_SampleCount", s.m_SampleCount);
    visit("m_RefreshHigh", s.m_RefreshHigh);
    visit("m_DisplaySampleCount", s.m_DisplaySampleCount);
    visit("m_TwoDecimals", s.m_TwoDecimals);
    visit("m_LoggerState.samplingRate", s.m_LoggerState.samplingRate);
    visit("m_LoggerState.oscMode", s.m_LoggerState.oscMode);
    visit("m_LoggerState.importRunning", s.m_LoggerState.importRunning);
    visit("m_LoggerState.usbInput", s.m_LoggerState.usbInput);
    for (int c = 0; c < 2; ++c) {
        // A reference, not a copy, because the reading visitor assigns through it.
        ScopeScaleState& scale = s.m_ScaleState4[static_cast<size_t>(c)];
        const std::string base = indexed("m_ScaleState4", c + 1);
        visit(base + ".xScope", scale.xScope);
        visit(base + ".yScope", scale.yScope);
        visit(base + ".scrollPos", scale.scrollPos);
    }
    visit("m_ScaleState6.xScope", s.m_ScaleState6.xScope);
    visit("m_ScaleState6.yScope", s.m_ScaleState6.yScope);
    visit("m_ScaleState6.scrollPos", s.m_ScaleState6.scrollPos);
    for (int i = 0; i < 4; ++i) visit(indexed("m_PrintTexts", i + 1), s.m_PrintTexts[static_cast<size_t>(i)]);
    AnalysisTexts& a = s.m_AnalysisTexts;
    visit("m_AnalysisTexts.equationShown", a.equationShown);
    for (int i = 0; i < 2; ++i) visit(indexed("m_AnalysisTexts.equations", i + 1), a.equations[static_cast<size_t>(i)]);
    visit("m_AnalysisTexts.fitOverlay1", a.fitOverlay1);
    visit("m_AnalysisTexts.statisticsShown", a.statisticsShown);
    for (int i = 0; i < 9; ++i)
        visit(indexed("m_AnalysisTexts.statistics", i + 1), a.statistics[static_cast<size_t>(i)]);
    ViewGeometryState& g = s.m_ViewGeometry;
    visit("m_ViewGeometry.processedViewMode", g.processedViewMode);
    visit("m_ViewGeometry.measurementPoints", g.measurementPoints);
    visit("m_ViewGeometry.mouseState", g.mouseState);
    visit("m_ViewGeometry.plotRect", g.plotRect);
    visit("m_ViewGeometry.abChannels", g.abChannels);
    visit("m_FitState.model", s.m_FitState.model);
    visit("m_FitState.fitOverlay2", s.m_FitState.fitOverlay2);
    visit("m_FitState.fitOverlay3", s.m_FitState.fitOverlay3);
    visit("m_FitState.termCount", s.m_FitState.termCount);
    visit("m_FitState.terms", s.m_FitState.terms);
    visit("m_CommentCount", s.m_CommentCount);
    // Runs over the whole array whatever m_CommentCount holds, so unused slots are written too and
    // come back unchanged.
    for (int i = 0; i < kMaxGraphComments; ++i) {
        GraphComment& c = s.m_Comments[static_cast<size_t>(i)];
        const std::string base = indexed("m_Comments", i + 1);
        // The text names of the anchor are .x and .y, not the member names; both directions depend
        // on that spelling.
        visit(base + ".x", c.anchorX);
        visit(base + ".y", c.anchorY);
        visit(base + ".text", c.text);
        visit(base + ".visible", c.visible);
        visit(base + ".displayMode", c.displayMode);
        visit(base + ".box", c.box);
    }
    visit("m_CalcState.archiveSaved", s.m_CalcState.archiveSaved);
    for (int i = 0; i < 3; ++i)
        visit(indexed("m_CalcState.equations", i + 1), s.m_CalcState.equations[static_cast<size_t>(i)]);
    visit("m_ProcessedValid", s.m_ProcessedValid);
    visit("m_GeneratorModes", s.m_GeneratorModes);
}

// The sample buffers by name, in the order the file carries them.
std::vector<std::pair<std::string, SampleBuffer*>> SampleFields(DocumentSamples& samples) {
    // Pairs names with pointers into the caller's samples. The list owns no buffer, so it must not
    // outlive that object, and writing through a pointer changes the document's own data.
    std::vector<std::pair<std::string, SampleBuffer*>> fields;
    for (int c = 0; c < 5; ++c)
        fields.emplace_back("m_ChannelData[" + std::to_string(c + 1) + "]",
                            &samples.m_ChannelData[static_cast<size_t>(c)]);
    // The processed buffers are named from 4 on: element 0 is m_ProcessedData[4] and element 2 is
    // m_ProcessedData[6].
    for (int c = 0; c < 3; ++c)
        fields.emplace_back("m_ProcessedData[" + std::to_string(c + 4) + "]",
                            &samples.m_ProcessedData[static_cast<size_t>(c)]);
    fields.emplace_back("m_CalcVariableX", &samples.m_CalcVariableX);
    fields.emplace_back("m_CalcVariableY", &samples.m_CalcVariableY);
    return fields;
}

// Turns text into a quoted form that stays on one line, which the line-based reader relies on.
// Quotes and backslashes get a backslash, and bytes outside printable ASCII become hex: a line
// feed is written as \x0A, byte 233 as \xE9.
std::string Quote(std::string_view text) {
    std::string out = "\"";
    // The bytes are taken as unsigned char so that those from 128 up stay positive; as negative
    // values they would print as more than two hex digits.
    for (unsigned char ch : text) {
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += static_cast<char>(ch);
        } else if (ch >= 0x20 && ch < 0x7F) {
            out += static_cast<char>(ch);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", ch);
            out += hex;
        }
    }
    return out + "\"";
}

// Reverses Quote. The outer quotes must be the first and last characters of the value, so trailing
// blanks make it fail. After a failure further in, out may hold the part decoded so far.
bool Unquote(std::string_view value, std::string& out) {
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return false;
    const std::string_view inner = value.substr(1, value.size() - 2);
    out.clear();
    for (size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] != '\\') {
            out += inner[i];
            continue;
        }
        // A backslash as the last inner character has nothing to escape; this also catches a
        // closing quote that was itself escaped.
        if (i + 1 >= inner.size()) return false;
        // Apart from x, an escaped character stands for itself, so \n gives the letter n and not a
        // line feed, which has to be written \x0A.
        if (inner[i + 1] != 'x') {
            out += inner[++i];
            continue;
        }
        // A hex escape takes four characters from i on: the backslash, the x and two digits. With
        // i = 0 the inner text must be at least 4 long.
        if (i + 4 > inner.size()) return false;
        const std::string hex(inner.substr(i + 2, 2));
        char* end = nullptr;
        const long byte = std::strtol(hex.c_str(), &end, 16);
        // strtol stops at the first character that is no hex digit, so *end is non-zero for a pair
        // such as 4G.
        if (hex.size() != 2 || *end != 0) return false;
        out += static_cast<char>(byte);
        // Three characters here and one from the loop's own step pass the whole escape.
        i += 3;
    }
    return true;
}

std::string FormatNumber(int v) { return std::to_string(v); }
// Nine significant digits are enough for a float to read back as the same value; 0.1f is written
// as 0.100000001.
std::string FormatNumber(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}
// A double needs 17 significant digits to read back unchanged; 0.1 is written as
// 0.10000000000000001.
std::string FormatNumber(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

template <class T>
bool ParseNumber(const std::string& token, T& out) {
    // The strto functions set errno on a range error but do not clear it on success, so a value
    // left by an earlier call would make a good number fail.
    errno = 0;
    char* end = nullptr;
    if constexpr (std::is_same_v<T, float>) {
        out = std::strtof(token.c_str(), &end);
    } else if constexpr (std::is_same_v<T, double>) {
        out = std::strtod(token.c_str(), &end);
    } else {
        const long long v = std::strtoll(token.c_str(), &end, 10);
        // Checked before the cast, which would otherwise change the value silently: 40000 fits a
        // long long but not an int16_t sample, so it is refused.
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return false;
        out = static_cast<T>(v);
    }
    // Needs at least one character converted, nothing left over and no range error: an empty value
    // and 12x both fail. The floating-point branches have written out by then, even when the
    // result is false.
    return end != token.c_str() && *end == 0 && errno != ERANGE;
}

// Lets the visitors choose the list-of-values branch at compile time; a std::string does not
// match, so it keeps its own branch.
template <class T>
struct IsStdArray : std::false_type {};
template <class T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

}  // namespace

std::string DocumentToText(DocumentSettings& settings, DocumentSamples& samples) {
    std::ostringstream out;
    ForEachField(settings, [&](const std::string& name, auto& member) {
        using T = std::remove_cvref_t<decltype(member)>;
        // The settings come as non-const because ForEachField hands out mutable references for the
        // reader's sake; this visitor just reads them.
        out << name << " = ";
        if constexpr (std::is_same_v<T, std::string>) {
            out << Quote(member);
        } else if constexpr (std::is_same_v<T, ChannelNameField> || std::is_same_v<T, ChannelUnitField>) {
            // Up to the first zero byte, as the reader takes the field.
            out << Quote(FixedText(member));
        } else if constexpr (IsStdArray<T>::value) {
            for (size_t i = 0; i < member.size(); ++i) {
                if (i) out << ' ';
                // Streaming an unsigned char would write it as a character, so 65 would appear as
                // A; the cast writes the number.
                if constexpr (std::is_same_v<typename T::value_type, unsigned char>)
                    out << static_cast<int>(member[i]);
                else
                    out << FormatNumber(member[i]);
            }
        } else {
            out << FormatNumber(member);
        }
        out << '\n';
    });
    // Element 0 tells manual sampling from automatic, and element 1 is the number of points taken.
    const bool manual = settings.m_ManualSampling[0] != 0;
    for (auto& [name, buffer] : SampleFields(samples)) {
        // The samples the file carries: the manual points, or the last m_SampleCount of the display.
        int64_t from = 0, count = static_cast<int64_t>(buffer->size());
        if (manual) {
            // The smaller of the two counts keeps the loop inside a buffer that is shorter than
            // the point count.
            count = std::min<int64_t>(settings.m_ManualSampling[1], count);
        } else {
            // A buffer shorter than the display gets no line, since the range below ends at
            // m_DisplaySampleCount and would run past its end.
            if (settings.m_DisplaySampleCount > static_cast<int64_t>(buffer->size())) continue;
            // With 1000 displayed samples and m_SampleCount 200, from is 800 and elements 800 to
            // 999 are written.
            from = settings.m_DisplaySampleCount - settings.m_SampleCount;
            count = settings.m_SampleCount;
        }
        // from is negative when m_SampleCount exceeds the display count. A buffer skipped here has
        // no line in the text, and DocumentFromText then leaves its own buffer as it was.
        if (buffer->empty() || count <= 0 || from < 0) continue;
        out << name << " =";
        for (int64_t i = 0; i < count; ++i) out << ' ' << (*buffer)[static_cast<size_t>(from + i)];
        out << '\n';
    }
    return out.str();
}

bool DocumentFromText(std::string_view text, DocumentSettings& settings, DocumentSamples& samples,
                      std::string* message) {
    std::map<std::string, std::pair<std::string, int>> values;  // name -> value, line number
    int lineNumber = 0;
    // Returns false so that callers can write "return fail(...)" or assign the result to ok inside
    // a visitor; message may be null.
    auto fail = [&](int line, const std::string& what) {
        if (message) *message = "line " + std::to_string(line) + ": " + what;
        return false;
    };
    // The lines are collected before anything is applied, so their order in the text is free even
    // though the samples depend on the counts.
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        std::string line(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Accepts text with CR LF line ends; a carriage return left in place would hide the
        // closing quote from Unquote.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // The first equals sign splits the line, so a quoted value may contain more of them.
        const size_t eq = line.find('=');
        if (eq == std::string::npos) return fail(lineNumber, "expected \"name = value\"");
        std::string name = line.substr(0, eq);
        while (!name.empty() && name.back() == ' ') name.pop_back();
        std::string value = line.substr(eq + 1);
        if (!value.empty() && value.front() == ' ') value.erase(0, 1);
        // A name given twice keeps its last value, along with that line's number for messages.
        values[name] = {value, lineNumber};
    }

    bool ok = true;
    // Remembers where a setting stood, because its entry leaves values once it is used and the
    // count checks further down still report a line.
    std::map<std::string, int> settingLines;
    ForEachField(settings, [&](const std::string& name, auto& member) {
        using T = std::remove_cvref_t<decltype(member)>;
        const auto it = values.find(name);
        // ForEachField cannot be stopped midway, so after a failure the remaining visits return
        // here and the first message stands.
        if (!ok || it == values.end()) return;
        // Copies the value and line; the erase below would leave references into the entry
        // dangling.
        const auto [value, line] = it->second;
        settingLines[name] = line;
        values.erase(it);
        if constexpr (std::is_same_v<T, std::string>) {
            if (!Unquote(value, member)) ok = fail(line, name + ": expected a quoted text");
        } else if constexpr (std::is_same_v<T, ChannelNameField> || std::is_same_v<T, ChannelUnitField>) {
            std::string textValue;
            // The length must stay below the field size so that at least one zero byte ends the
            // text.
            if (!Unquote(value, textValue) || textValue.size() >= member.size()) {
                ok = fail(line, name + ": expected a quoted text of at most " + std::to_string(member.size() - 1) +
                                    " characters");
                return;
            }
            // Clears the rest of a longer former text before the new one is copied in.
            member.fill(0);
            std::copy(textValue.begin(), textValue.end(), member.begin());
        } else if constexpr (IsStdArray<T>::value) {
            std::istringstream tokens(value);
            std::string token;
            size_t i = 0;
            // The index is tested before the read, so a surplus token is not consumed here and the
            // check after the loop can find it.
            for (; i < member.size() && tokens >> token; ++i) {
                if constexpr (std::is_same_v<typename T::value_type, unsigned char>) {
                    int byte = 0;
                    if (!ParseNumber(token, byte) || byte < 0 || byte > 255) {
                        ok = fail(line, name + ": \"" + token + "\" is not a byte");
                        return;
                    }
                    member[i] = static_cast<unsigned char>(byte);
                } else if (!ParseNumber(token, member[i])) {
                    ok = fail(line, name + ": \"" + token + "\" is not a number");
                    return;
                }
            }
            // For a field of 5 values, four tokens stop at i = 4, and six stop at i = 5 with one
            // still to read; both fail.
            if (i != member.size() || tokens >> token)
                ok = fail(line, name + ": expected " + std::to_string(member.size()) + " values");
        } else {
            if (!ParseNumber(value, member)) ok = fail(line, name + ": \"" + value + "\" is not a number");
        }
    });
    // Fields visited before the failing one already hold their new values here, while the sample
    // buffers are still untouched.
    if (!ok) return false;

    const bool manual = settings.m_ManualSampling[0] != 0;
    // The writer gives every channel as many samples as these counts name, and the reader takes no
    // more than a sample buffer holds: a larger count makes a file that cannot be read back.
    constexpr int64_t kMostSamples = kMaxSampleBufferBytes / 2;
    // Both limits are tested before the buffers are sized from these counts, and also when the
    // text has no sample line, as the counts may be kept from the settings passed in.
    if (manual && settings.m_ManualSampling[1] > kMostSamples)
        return fail(settingLines["m_ManualSampling"],
                    "m_ManualSampling: " + std::to_string(settings.m_ManualSampling[1]) +
                        " manual points are more than a data file holds (at most " + std::to_string(kMostSamples) +
                        ")");
    if (!manual && settings.m_DisplaySampleCount > kMostSamples)
        return fail(settingLines["m_DisplaySampleCount"],
                    "m_DisplaySampleCount: " + std::to_string(settings.m_DisplaySampleCount) +
                        " samples per channel are more than a data file holds (at most " +
                        std::to_string(kMostSamples) + ")");
    for (auto& [name, buffer] : SampleFields(samples)) {
        const auto it = values.find(name);
        if (it == values.end()) continue;
        const auto [value, line] = it->second;
        values.erase(it);
        SampleBuffer given;
        std::istringstream tokens(value);
        std::string token;
        while (tokens >> token) {
            int16_t v = 0;
            if (!ParseNumber(token, v)) return fail(line, name + ": \"" + token + "\" is not a 16-bit sample");
            given.push_back(v);
        }
        if (manual) {
            // A negative point count fails here even for an empty list, so the resize below starts
            // from a count of zero or more.
            if (static_cast<int64_t>(given.size()) > settings.m_ManualSampling[1])
                return fail(line, name + ": more samples than the manual point count");
            // Points missing at the end become zeros: three values with a point count of 5 give a
            // buffer of 5 whose last two are 0.
            given.resize(static_cast<size_t>(std::max(settings.m_ManualSampling[1], 0)), 0);
            *buffer = std::move(given);
        } else {
            // The list must match m_SampleCount exactly, which also rules out a negative count.
            // The second test keeps the copy's start offset from falling before the buffer.
            if (static_cast<int64_t>(given.size()) != settings.m_SampleCount ||
                settings.m_SampleCount > settings.m_DisplaySampleCount)
                return fail(line, name + ": expected m_SampleCount samples within m_DisplaySampleCount");
            // Rebuilds the full display length with zeros in front and the given samples at the
            // end, the place DocumentToText takes them from: 200 samples in a display of 1000 land
            // at 800 to 999.
            buffer->assign(static_cast<size_t>(settings.m_DisplaySampleCount), 0);
            std::copy(given.begin(), given.end(),
                      buffer->begin() + (settings.m_DisplaySampleCount - settings.m_SampleCount));
        }
    }
    // Used entries were erased, so what remains matches no setting or buffer. The map is sorted,
    // so the name reported is the first alphabetically, not the first in the text. Settings and
    // samples have already been changed by then.
    if (!values.empty()) {
        const auto& [name, entry] = *values.begin();
        return fail(entry.second, "unknown field \"" + name + "\"");
    }
    return true;
}
