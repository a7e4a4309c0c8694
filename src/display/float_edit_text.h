// The text rules of the numeric edit: a number shown with a fixed number of decimals and grouped
// thousands in the locale's separators, read back as a double, and the Delete key that keeps the
// grouping and the decimals. Texts are wide strings, so a caret counts characters.
#pragma once

#include <string>
#include <utility>

struct NumberSeparators {
    wchar_t decimal = L'.';
    wchar_t thousands = L',';
};

// The separators of the user's LC_NUMERIC locale, read without changing the process locale; an empty
// thousands separator, or one equal to the decimal separator, gives ','.
NumberSeparators ReadLocaleSeparators();
// The same rule for separator texts as a locale gives them (UTF-8).
NumberSeparators SeparatorsOf(const std::string& decimalPoint, const std::string& thousandsSeparator);

class FloatEditText {
public:
    explicit FloatEditText(NumberSeparators separators = {}) : m_sep(separators) {}

    int grouping = 1;  // group the integer digits in threes
    int decimals = 4;  // digits kept after the decimal separator

    const NumberSeparators& Separators() const { return m_sep; }
    std::wstring RemoveThousands(std::wstring text) const;
    static std::wstring SafeMid(const std::wstring& text, int start, int count);
    // Integer part and fraction part (without the separator), the thousands separators removed.
    std::pair<std::wstring, std::wstring> SplitNumber(const std::wstring& text) const;
    std::wstring StripLeadingSeparator(std::wstring text) const;
    std::wstring GroupThousands(const std::wstring& text) const;
    // The value cut (not rounded) to `decimals` digits; nothing before the separator below 1.
    std::wstring FormatValue(double value) const;
    // The leading number of the text (0 when there is none).
    double ParseText(const std::wstring& text) const;
    // Whether a typed character may reach the edit: digits, '+', '-', backspace and the decimal separator.
    bool AcceptsChar(wchar_t ch) const;

    struct Edited {
        std::wstring text;
        int caret = 0;
    };
    // The Delete key with no selection.
    Edited DeleteAtCaret(const std::wstring& text, int caret) const;
    // The Delete key over a selection [from, to): the rest read back and shown formatted, caret at `from`.
    Edited DeleteSelection(const std::wstring& text, int from, int to) const;

private:
    NumberSeparators m_sep;
};
