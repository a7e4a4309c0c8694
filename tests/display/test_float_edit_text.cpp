// The numeric edit's text rules: formatting, reading back, the Delete key and the locale's separators.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/float_edit_text.h"

namespace {

const NumberSeparators kEnglish{L'.', L','};
const NumberSeparators kGerman{L',', L'.'};
const NumberSeparators kFrench{L',', L'\u202F'};  // a narrow no-break space groups the thousands

TEST(FloatEditText, FormatsAndReadsBack) {
    struct Case {
        const char* what;
        NumberSeparators separators;
        double value;
        std::wstring shown;
        double readBack;
    };
    const std::vector<Case> cases = {
        {"grouped", kEnglish, 1234.5, L"1,234.5000", 1234.5},
        {"no separator after the sign", kEnglish, -123, L"-123.0000", -123},
        {"nothing before the point below 1", kEnglish, 0.5, L".5000", 0.5},
        {"cut, not rounded", kEnglish, 1.23456, L"1.2345", 1.2345},
        {"the shortest text, not the binary expansion", kEnglish, 2.3, L"2.3000", 2.3},
        {"below 0.1 keeps its digits", kEnglish, 0.05, L".0500", 0.05},
        {"zero", kEnglish, 0, L".0000", 0},
        {"negative below 1", kEnglish, -0.25, L"-.2500", -0.25},
        {"millions", kEnglish, -1234567.125, L"-1,234,567.1250", -1234567.125},
        {"comma locale", kGerman, 1234.5, L"1.234,5000", 1234.5},
        {"non-ASCII separator stays", kFrench, 1234.5, L"1\u202F234,5000", 1234.5},
    };
    for (const Case& c : cases) {
        const FloatEditText rules(c.separators);
        EXPECT_EQ(rules.FormatValue(c.value), c.shown) << c.what;
        EXPECT_DOUBLE_EQ(rules.ParseText(c.shown), c.readBack) << c.what;
    }
    FloatEditText whole(kEnglish);
    whole.decimals = 0;
    EXPECT_EQ(whole.FormatValue(1234.9), L"1,234");
    whole.grouping = 0;
    EXPECT_EQ(whole.FormatValue(1234.9), L"1234");
}

TEST(FloatEditText, ReadsTheLeadingNumberOfAnyText) {
    const FloatEditText rules(kEnglish);
    struct Case {
        std::wstring text;
        double value;
    };
    const std::vector<Case> cases = {
        {L"12abc", 12},      {L"abc", 0},     {L"", 0},  {L".", 0},   {L"+7.5", 7.5},
        {L"1,2,3.5", 123.5}, {L"1.5.7", 1.5}, {L"-", 0}, {L"1e5", 1}, {L"  42", 42},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(rules.ParseText(c.text), c.value) << std::string(c.text.begin(), c.text.end());
    // In a comma locale the comma is the point; the full stop groups.
    EXPECT_DOUBLE_EQ(FloatEditText(kGerman).ParseText(L"1,5"), 1.5);
}

TEST(FloatEditText, TypedCharacters) {
    const FloatEditText english(kEnglish);
    for (wchar_t ch : std::wstring(L"0123456789+-.")) EXPECT_TRUE(english.AcceptsChar(ch)) << static_cast<int>(ch);
    EXPECT_TRUE(english.AcceptsChar(8));  // backspace
    for (wchar_t ch : std::wstring(L"a, e")) EXPECT_FALSE(english.AcceptsChar(ch)) << static_cast<int>(ch);
    // A comma locale types its decimal comma, and not the full stop that groups there.
    const FloatEditText german(kGerman);
    EXPECT_TRUE(german.AcceptsChar(L','));
    EXPECT_FALSE(german.AcceptsChar(L'.'));
}

TEST(FloatEditText, DeleteKeepsGroupingAndDecimals) {
    const FloatEditText rules(kEnglish);
    struct Case {
        std::wstring text;
        int caret;
        std::wstring after;
        int caretAfter;
    };
    const std::vector<Case> cases = {
        {L"1,234.5000", 1, L"134.5000", 1},    // before the separator: it and the 2 go
        {L"1.2500", 2, L"1.5000", 2},          // in the fraction: a 0 comes at the end
        {L"1.2500", 6, L"1.2500", 6},          // at the end: nothing
        {L"1,234.5000", 5, L"1,234.0000", 6},  // on the point: the digit after it
        {L"12,345.0000", 0, L"2,345.0000", 0},
        {L"-1,234.5000", 1, L"-234.5000", 0},
        {L"1234", 4, L"1,234.", 6},  // no point: the regrouping moves the caret
    };
    for (const Case& c : cases) {
        const FloatEditText::Edited edited = rules.DeleteAtCaret(c.text, c.caret);
        EXPECT_EQ(edited.text, c.after) << std::string(c.text.begin(), c.text.end()) << " at " << c.caret;
        EXPECT_EQ(edited.caret, c.caretAfter) << std::string(c.text.begin(), c.text.end()) << " at " << c.caret;
    }
    const FloatEditText::Edited selection = rules.DeleteSelection(L"1,234.5000", 2, 4);
    EXPECT_EQ(selection.text, L"14.5000");
    EXPECT_EQ(selection.caret, 2);
}

TEST(FloatEditText, SeparatorsOfALocale) {
    struct Case {
        std::string decimal, thousands;
        wchar_t expectedDecimal, expectedThousands;
    };
    const std::vector<Case> cases = {
        {".", ",", L'.', L','},
        {",", ".", L',', L'.'},
        {".", "", L'.', L','},                   // no grouping character: ','
        {",", "\xE2\x80\xAF", L',', L'\u202F'},  // UTF-8 narrow no-break space
        {",", "", L',', L'.'},                   // ',' would be the point too
        {"", "", L'.', L','},
    };
    for (const Case& c : cases) {
        const NumberSeparators s = SeparatorsOf(c.decimal, c.thousands);
        EXPECT_EQ(s.decimal, c.expectedDecimal) << c.decimal << "|" << c.thousands;
        EXPECT_EQ(s.thousands, c.expectedThousands) << c.decimal << "|" << c.thousands;
    }
}

}  // namespace
