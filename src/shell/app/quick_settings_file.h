// The quick-settings file jw.ini: its token reader and the table of section headers.
#pragma once

#include <string>
#include <string_view>

// Reads jw.ini as the runner does: blank-separated tokens of at most 255 characters, integers read
// the way a formatted read takes them, and the one free-text value of "User_Def".
class QuickSettingsTokens {
public:
    explicit QuickSettingsTokens(std::string text) : m_Text(std::move(text)) {}

    // The next token; false at the end of the text. A longer token is cut, its rest is the next one.
    bool Next(std::string& token);
    // A decimal integer after any blanks; when the next token is not one, nothing is consumed.
    bool Integer(int& value);
    // "User_Def"'s text: one character skipped, then up to 20 characters up to the line end.
    std::string LineText();
    bool AtEnd();

private:
    void SkipBlanks();
    std::string m_Text;
    size_t m_Position = 0;
};

// The section header of an experiment number ("[S_0101]"); empty when the number has none.
std::string QuickSettingsSectionHeader(int number);
