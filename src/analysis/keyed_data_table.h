// The keyed-in data table: rows of three value texts with the columns' names and units, its table
// file zt_id_00.tmp, and the plain-text import and export.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

inline constexpr const char* kKeyedTableFileName = "zt_id_00.tmp";
inline constexpr size_t kKeyedNameLength = 49;
inline constexpr size_t kKeyedUnitLength = 9;
inline constexpr size_t kKeyedTokenLength = 255;

using KeyedRow = std::array<std::string, 3>;

struct KeyedDataTable {
    std::array<std::string, 3> names{"CH1", "CH2", "CH3"};
    std::array<std::string, 3> units{"Unit", "Unit", "Unit"};
    std::vector<KeyedRow> rows;  // in order of entry; a row's index is its position
};

enum class TableRead { Read, Missing, Damaged };

// Reads a table file's text: the count, three names and three units (TAB-separated fields of at most
// 60 characters), then the rows as whitespace-separated tokens, three a row, each cut to 255
// characters. The count is cut to the rows present. A token that is not a number, or a last row
// short of values, makes it Damaged with *message naming the line; the table is then untouched.
TableRead ParseKeyedTableFile(const std::string& text, KeyedDataTable& table, std::string* message);
// The same for the file at path; Missing when it cannot be opened.
TableRead ReadKeyedTableFile(const std::filesystem::path& path, KeyedDataTable& table, std::string* message);

// The table file's text as PLOT writes it, or as CLEAR ALL writes it (count 0, no rows, and no line
// end after the units).
std::string FormatKeyedTableFile(const KeyedDataTable& table);
std::string FormatClearedKeyedTableFile(const KeyedDataTable& table);

// An import file: any whitespace-separated tokens, three a row, line breaks meaning nothing. Refused
// (table untouched, *message naming the line) for a token that is not a number or a short last row.
TableRead ParseKeyedImport(const std::string& text, std::vector<KeyedRow>& rows, std::string* message);
// The export: one line "%s %s %s" per row, no header.
std::string FormatKeyedExport(const std::vector<KeyedRow>& rows);

// A name or unit as CHANGE NAME keeps it: every blank becomes '_', cut to 49 (names) or 9 (units).
std::string NormalizeColumnName(const std::string& name);
std::string NormalizeColumnUnit(const std::string& unit);

// A finite number written as the entry dialogs show it: "%f", with '.' whatever the locale.
std::string FormatKeyedValue(float value);
// The whole token as a finite number ('.' as the decimal point); false for anything else.
bool ParseTableNumber(const std::string& token, double& value);

// POINT and LINE: at least one stays ticked, so a click that would untick the last one ticks it again.
void KeepPointOrLine(bool clickedPoint, int& point, int& line);

// The folder of the table files: the user's data folder, or the program folder when there is none.
std::filesystem::path TableFolder(const std::string& userDataFolder, const std::string& programFolder);
