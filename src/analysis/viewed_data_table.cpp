// The viewed-data table file zt_id_99.tmp: written by "View Data Table" and by the data viewer's
// refresh, read by the viewer.
#include "analysis/viewed_data_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "analysis/keyed_data_table.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string WithoutBlanks(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

void AppendFixed(std::string& out, double value, int decimals) {
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    out.append(text, result.ec == std::errc() ? result.ptr : text);
}

// Decimals as printf would use them, kept to what a double can show; a negative count shows none.
int UsableDecimals(int decimals) { return std::clamp(decimals, 0, 15); }

// Milliseconds per display unit, as a factor from seconds.
double UnitsPerSecond(const ViewedTableInputs& in) { return in.timeUnitMs > 0 ? 1000.0 / in.timeUnitMs : 1.0; }

}  // namespace

std::optional<long long> FirstNumberOf(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && IsSpace(text[at])) ++at;
    long long value = 0;
    const char* first = text.data() + at;
    if (at < text.size() && text[at] == '+') ++first;
    const auto result = std::from_chars(first, text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) return text[at] == '-' ? -1 : 1LL << 62;
    if (result.ec != std::errc()) return std::nullopt;
    return value;
}

int ViewedTableSetting(const std::optional<long long>& firstNumber, ViewedTableOrder order) {
    const long long n = firstNumber.value_or(0);
    const bool common = n == 5 || n == 10 || n == 20 || n == 50;
    if (order == ViewedTableOrder::NewestFirst) {
        if (common || n == 500) return static_cast<int>(n);
        // "View Data Table" writes the rows it wrote, fewer than its setting when fewer samples are stored:
        // the smallest choice that holds them keeps every one of them on the next refresh.
        if (n >= 1 && n < 500) {
            for (int choice : {5, 10, 20, 50, 500})
                if (choice >= n) return choice;
        }
        return 10;
    }
    return common ? static_cast<int>(n) : 500;
}

int ViewedTableTimeDecimals(const ViewedTableInputs& in, int setting) {
    const long long j = std::max(in.storedSamples, 0);
    const double x = static_cast<double>(j / std::max(setting, 1) + 1) * in.duration * UnitsPerSecond(in) /
                     static_cast<double>(in.displaySamples);
    if (!std::isfinite(x) || x <= 0) return 1;
    const double k = std::trunc(std::log10(x));
    const int t = static_cast<int>(std::min(std::fabs(1 - k), 15.0));
    return t == 0 ? 1 : t;
}

std::string FormatViewedTable(const ViewedTableInputs& in, int setting, ViewedTableOrder order) {
    const bool newestFirst = order == ViewedTableOrder::NewestFirst;
    const long long j = std::max(in.storedSamples, 0);
    const long long d = std::max(in.displaySamples, 0);
    const long long n = std::max(setting, 1);
    const long long stride = std::max(1LL, j / n);
    const double perSample = d > 0 ? in.duration / static_cast<double>(d) * UnitsPerSecond(in) : 0;

    std::string out = std::to_string(newestFirst ? n : std::min(j, n));
    for (size_t c = 0; c < 4; ++c) {
        std::string name = WithoutBlanks(in.names[c]);
        if (newestFirst && c > 0 && name.empty()) name = "0.00";
        out += "\t" + name;
    }
    out += "\r\n";
    for (size_t c = 0; c < 4; ++c) out += WithoutBlanks(in.units[c]) + "\t";
    out += "Time(" + in.timeUnitName + ")\r\n";

    // Which channels are converted: the refresh takes those within the buffer count, the command 1, 2 or 3
    // channels by count, else all four. A channel without a sensor (every soundcard channel) shows its
    // value as the plain view converts it.
    std::array<bool, 4> converted{};
    for (size_t c = 0; c < 4; ++c) {
        const int count = in.channelCount;
        converted[c] =
            newestFirst ? static_cast<int>(c) < count : (count >= 1 && count <= 3 ? static_cast<int>(c) < count : true);
    }
    const int timeDecimals = ViewedTableTimeDecimals(in, static_cast<int>(n));
    auto value = [&](size_t c, long long p) {
        if (!converted[c] || in.scale[c] == 0) return 0.0;
        if (p < 0 || p >= static_cast<long long>(in.codes[c].size())) return 0.0;
        return (in.codes[c][static_cast<size_t>(p)] - in.offset[c]) / in.scale[c];
    };
    auto row = [&](long long p, double time) {
        AppendFixed(out, time, timeDecimals);
        for (size_t c = 0; c < 4; ++c) {
            out += ' ';
            AppendFixed(out, value(c, p), UsableDecimals(in.decimals[c]));
        }
        out += "\r\n";
    };
    const long long first = std::max(0LL, d - j);
    // A row carries its own sample's time, the first stored sample at 0, in both orders. In manual
    // sampling every row carries one time: the refresh the run's length, the command 0.
    auto timeOf = [&](long long p) {
        if (in.manualSampling) return newestFirst ? static_cast<double>(j) * perSample : 0.0;
        return static_cast<double>(p - first) * perSample;
    };
    if (newestFirst) {
        for (long long p = d - 1; p >= first; p -= stride) row(p, timeOf(p));
    } else {
        for (long long p = first; p < d; p += stride) row(p, timeOf(p));
    }
    return out;
}

namespace {

class Tokens {
public:
    Tokens(const std::string& text, size_t maxToken, size_t from = 0, int line = 1)
        : m_text(text), m_max(maxToken), m_at(from), m_line(line) {}
    bool Next(std::string& token, int& line) {
        while (m_at < m_text.size() && IsSpace(m_text[m_at])) {
            if (m_text[m_at] == '\n') ++m_line;
            ++m_at;
        }
        if (m_at >= m_text.size()) return false;
        line = m_line;
        token.clear();
        while (m_at < m_text.size() && !IsSpace(m_text[m_at])) {
            if (token.size() < m_max) token += m_text[m_at];
            ++m_at;
        }
        return true;
    }

private:
    const std::string& m_text;
    size_t m_max;
    size_t m_at;
    int m_line;
};

// The TAB-separated fields of the header line starting at `at` (CR and LF end it); `at` moves past it.
// A field may be empty (a sensor without a unit), so the header is not read as blank-separated tokens.
std::vector<std::string> HeaderFields(const std::string& text, size_t& at, size_t maxToken) {
    std::vector<std::string> fields(1);
    for (; at < text.size() && text[at] != '\n'; ++at) {
        if (text[at] == '\t')
            fields.emplace_back();
        else if (text[at] != '\r' && fields.back().size() < maxToken)
            fields.back() += text[at];
    }
    if (at < text.size()) ++at;
    return fields;
}

}  // namespace

ViewedTableRead ParseViewedTable(const std::string& text, size_t maxToken, long long maxRows, ViewedTable& table,
                                 std::string* message) {
    ViewedTable read;
    int line = 1;
    auto fail = [&](const std::string& what) {
        if (message) *message = "line " + std::to_string(line) + ": " + what;
        return ViewedTableRead::Damaged;
    };
    size_t at = 0;
    const std::vector<std::string> first = HeaderFields(text, at, maxToken);
    const std::optional<long long> count = FirstNumberOf(first[0]);
    if (!count) return fail("the row count is missing.");
    if (first.size() < 5) return fail("the header is short.");
    for (size_t c = 0; c < 4; ++c) read.names[c] = first[c + 1];
    line = 2;
    const std::vector<std::string> second = HeaderFields(text, at, maxToken);
    if (second.size() < 5) return fail("the header is short.");
    for (size_t c = 0; c < 4; ++c) read.units[c] = second[c];
    read.timeHead = second[4];
    Tokens tokens(text, maxToken, at, 3);
    const long long wanted = std::max(0LL, std::min(*count, maxRows));
    while (static_cast<long long>(read.rows.size()) < wanted) {
        std::array<std::string, 5> row;
        for (size_t k = 0; k < 5; ++k) {
            if (!tokens.Next(row[k], line)) {
                if (k == 0) break;
                return fail("the last row has " + std::to_string(k) + " of its 5 values.");
            }
            double v = 0;
            if (!ParseTableNumber(row[k], v)) return fail("\"" + row[k] + "\" is not a number.");
        }
        if (row[0].empty()) break;
        read.rows.push_back(std::move(row));
    }
    read.count = static_cast<int>(std::clamp<long long>(*count, 0, INT32_MAX));
    table = std::move(read);
    return ViewedTableRead::Read;
}
