// The keyed-in data table: rows of three value texts with the columns' names and units, its table
// file zt_id_00.tmp, and the plain-text import and export.
#include "analysis/keyed_data_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/atomic_file.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Walks a text as the table readers do, counting lines for the messages.
class TextCursor {
public:
    explicit TextCursor(const std::string& text) : m_text(text) {}

    bool AtEnd() const { return m_at >= m_text.size(); }
    int Line() const { return m_line; }

    void SkipSpace() {
        while (!AtEnd() && IsSpace(m_text[m_at])) Advance();
    }
    // One TAB- or newline-ended field of at most 60 characters; a CR before the newline belongs to the
    // line end, and an overlong field loses its 61st character, the rest being the next field.
    std::string Field() {
        std::string field;
        while (!AtEnd()) {
            const char c = m_text[m_at];
            Advance();
            if (c == '\t' || c == '\n') break;
            if (c == '\r' && !AtEnd() && m_text[m_at] == '\n') {
                Advance();
                break;
            }
            if (field.size() == 60) break;
            field += c;
        }
        return field;
    }
    // The next whitespace-separated token, cut to maxLength; its line goes to *line.
    bool Token(size_t maxLength, std::string& token, int* line) {
        SkipSpace();
        if (AtEnd()) return false;
        if (line) *line = m_line;
        token.clear();
        while (!AtEnd() && !IsSpace(m_text[m_at])) {
            if (token.size() < maxLength) token += m_text[m_at];
            Advance();
        }
        return true;
    }
    // A decimal count as "%d" reads it; false when none stands there.
    bool Count(long long& count) {
        SkipSpace();
        size_t end = m_at;
        if (end < m_text.size() && (m_text[end] == '-' || m_text[end] == '+')) ++end;
        const size_t digits = end;
        while (end < m_text.size() && m_text[end] >= '0' && m_text[end] <= '9') ++end;
        if (end == digits) return false;
        // A count too long for a long long is as huge as the rows present allow.
        const auto result =
            std::from_chars(m_text.data() + (m_text[m_at] == '+' ? m_at + 1 : m_at), m_text.data() + end, count);
        if (result.ec != std::errc()) count = m_text[m_at] == '-' ? -1 : std::numeric_limits<long long>::max();
        while (m_at < end) Advance();
        return true;
    }
    // The TAB that ends the count ("%d " would also swallow the TABs of empty names).
    void SkipCountSeparator() {
        if (!AtEnd() && m_text[m_at] == '\t') {
            Advance();
            return;
        }
        while (!AtEnd() && (m_text[m_at] == ' ' || m_text[m_at] == '\t')) Advance();
    }

private:
    void Advance() {
        if (m_text[m_at] == '\n') ++m_line;
        ++m_at;
    }

    const std::string& m_text;
    size_t m_at = 0;
    int m_line = 1;
};

std::string LineMessage(int line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

// Rows of three number tokens; the row count is cut to `wanted` (negative: every row present).
TableRead ReadRows(TextCursor& cursor, long long wanted, std::vector<KeyedRow>& rows, std::string* message) {
    rows.clear();
    for (;;) {
        if (wanted >= 0 && static_cast<long long>(rows.size()) >= wanted) return TableRead::Read;
        KeyedRow row;
        int line = cursor.Line();
        for (size_t k = 0; k < 3; ++k) {
            if (!cursor.Token(kKeyedTokenLength, row[k], &line)) {
                if (k == 0) return TableRead::Read;  // the rows present end here
                if (message)
                    *message = LineMessage(line, "the last row has " + std::to_string(k) + " of its 3 values.");
                return TableRead::Damaged;
            }
            double value = 0;
            if (!ParseTableNumber(row[k], value)) {
                if (message) *message = LineMessage(line, "\"" + row[k] + "\" is not a number.");
                return TableRead::Damaged;
            }
        }
        rows.push_back(std::move(row));
    }
}

}  // namespace

TableRead ParseKeyedTableFile(const std::string& text, KeyedDataTable& table, std::string* message) {
    TextCursor cursor(text);
    long long count = 0;
    if (!cursor.Count(count)) {
        if (message) *message = LineMessage(1, "the row count is missing.");
        return TableRead::Damaged;
    }
    cursor.SkipCountSeparator();
    KeyedDataTable read;
    for (std::string& name : read.names) name = cursor.Field();
    for (std::string& unit : read.units) unit = cursor.Field();
    const TableRead status = ReadRows(cursor, std::max<long long>(count, 0), read.rows, message);
    if (status != TableRead::Read) return status;
    table = std::move(read);
    return TableRead::Read;
}

TableRead ReadKeyedTableFile(const std::filesystem::path& path, KeyedDataTable& table, std::string* message) {
    std::string bytes;
    if (!platform::ReadWholeFile(path, bytes)) return TableRead::Missing;
    std::string why;
    const TableRead status = ParseKeyedTableFile(bytes, table, &why);
    if (status == TableRead::Damaged && message) *message = path.string() + ", " + why;
    return status;
}

std::string FormatKeyedTableFile(const KeyedDataTable& table) {
    std::string text = std::to_string(table.rows.size());
    for (const std::string& name : table.names) text += "\t" + name;
    text += "\n" + table.units[0] + "\t" + table.units[1] + "\t" + table.units[2] + "\n";
    text += FormatKeyedExport(table.rows);
    return text;
}

std::string FormatClearedKeyedTableFile(const KeyedDataTable& table) {
    return "0\t" + table.names[0] + "\t" + table.names[1] + "\t" + table.names[2] + "\n" + table.units[0] + "\t" +
           table.units[1] + "\t" + table.units[2];
}

TableRead ParseKeyedImport(const std::string& text, std::vector<KeyedRow>& rows, std::string* message) {
    TextCursor cursor(text);
    std::vector<KeyedRow> read;
    const TableRead status = ReadRows(cursor, -1, read, message);
    if (status == TableRead::Read) rows = std::move(read);
    return status;
}

std::string FormatKeyedExport(const std::vector<KeyedRow>& rows) {
    std::string text;
    for (const KeyedRow& row : rows) text += row[0] + " " + row[1] + " " + row[2] + "\n";
    return text;
}

std::string NormalizeColumnName(const std::string& name) {
    std::string out = name.substr(0, kKeyedNameLength);
    std::replace(out.begin(), out.end(), ' ', '_');
    return out;
}

std::string NormalizeColumnUnit(const std::string& unit) {
    std::string out = unit.substr(0, kKeyedUnitLength);
    std::replace(out.begin(), out.end(), ' ', '_');
    return out;
}

std::string FormatKeyedValue(float value) {
    char text[64];
    const auto result =
        std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::fixed, 6);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("0.000000");
}

bool ParseTableNumber(const std::string& token, double& value) {
    const char* first = token.data();
    const char* last = token.data() + token.size();
    if (first != last && *first == '+') ++first;
    const auto result = std::from_chars(first, last, value);
    return result.ec == std::errc() && result.ptr == last && std::isfinite(value);
}

void KeepPointOrLine(bool clickedPoint, int& point, int& line) {
    if (clickedPoint && !line) point = 1;
    if (!clickedPoint && !point) line = 1;
}

std::filesystem::path TableFolder(const std::string& userDataFolder, const std::string& programFolder) {
    return userDataFolder.empty() ? std::filesystem::path(programFolder) : std::filesystem::path(userDataFolder);
}
