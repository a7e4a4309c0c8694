/*
 * Converts between a double and its grouped text with a fixed number of decimals, and works out
 * what Delete leaves. Reading goes through SplitNumber, which drops the grouping, to from_chars;
 * writing goes from to_chars through GroupThousands. Deleting at the caret edits characters and
 * regroups them, while deleting a selection reads the rest as a number and formats it anew. Both
 * conversions use a plain full stop inside, so the process locale has no effect on them.
 */
#include "display/float_edit_text.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <langinfo.h>
#include <locale.h>

namespace {

// The first character of a UTF-8 text; 0 for an empty or broken one.
wchar_t FirstCharacter(const std::string& text) {
    if (text.empty()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    if (p[0] < 0x80) return static_cast<wchar_t>(p[0]);
    // The lead byte tells the length; a continuation byte or another invalid lead gives 0 and is
    // refused below.
    int length = (p[0] & 0xE0) == 0xC0 ? 2 : (p[0] & 0xF0) == 0xE0 ? 3 : (p[0] & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || static_cast<size_t>(length) > n) return 0;
    // The mask keeps the payload bits of the lead byte: five, four or three. E2 80 AF gives 2,
    // then 0x80, then 0x202F.
    uint32_t code = p[0] & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        code = (code << 6) | (p[i] & 0x3F);
    }
    return static_cast<wchar_t>(code);
}

}  // namespace

NumberSeparators SeparatorsOf(const std::string& decimalPoint, const std::string& thousandsSeparator) {
    NumberSeparators separators;
    if (const wchar_t decimal = FirstCharacter(decimalPoint)) separators.decimal = decimal;
    const wchar_t thousands = FirstCharacter(thousandsSeparator);
    separators.thousands = thousands != 0 && thousands != separators.decimal ? thousands : L',';
    // Only a decimal comma can collide here, with the default comma of the step before; the full
    // stop then groups.
    if (separators.thousands == separators.decimal) separators.thousands = separators.decimal == L',' ? L'.' : L',';
    return separators;
}

NumberSeparators ReadLocaleSeparators() {
    locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) return {};
    // The langinfo texts belong to the locale object, so they are copied and decoded before it is
    // freed.
    const NumberSeparators separators = SeparatorsOf(nl_langinfo_l(RADIXCHAR, locale), nl_langinfo_l(THOUSEP, locale));
    freelocale(locale);
    return separators;
}

std::wstring FloatEditText::RemoveThousands(std::wstring text) const {
    text.erase(std::remove(text.begin(), text.end(), m_sep.thousands), text.end());
    return text;
}

std::wstring FloatEditText::SafeMid(const std::wstring& text, int start, int count) {
    // substr throws for a start past the end, hence the test; a count that runs past the end is
    // simply cut.
    if (start < 0 || static_cast<size_t>(start) >= text.size() || count <= 0) return {};
    return text.substr(static_cast<size_t>(start), static_cast<size_t>(count));
}

std::pair<std::wstring, std::wstring> FloatEditText::SplitNumber(const std::wstring& text) const {
    const std::wstring plain = RemoveThousands(text);
    // The first decimal separator splits; a second one stays in the fraction, where ParseText
    // stops reading.
    const size_t at = plain.find(m_sep.decimal);
    if (at == std::wstring::npos) return {plain, {}};
    return {plain.substr(0, at), plain.substr(at + 1)};
}

// GroupThousands puts a separator before each full group of three, so "123" arrives as ",123" and
// "-123" as "-,123"; both lose it here.
std::wstring FloatEditText::StripLeadingSeparator(std::wstring text) const {
    const bool negative = !text.empty() && text[0] == L'-';
    if (negative) text.erase(0, 1);
    if (!text.empty() && text[0] == m_sep.thousands) text.erase(0, 1);
    if (negative) text.insert(text.begin(), L'-');
    return text;
}

std::wstring FloatEditText::GroupThousands(const std::wstring& text) const {
    const std::wstring plain = RemoveThousands(text);
    if (grouping == 0) return plain;
    const auto [integer, fraction] = SplitNumber(plain);
    std::wstring result;
    int counted = 0;
    // A minus sign is counted like a digit. "-12" therefore becomes ",-12", and the strip at the
    // end still finds the separator in front.
    for (auto it = integer.rbegin(); it != integer.rend(); ++it) {
        result.insert(result.begin(), *it);
        if (++counted % 3 == 0) result.insert(result.begin(), m_sep.thousands);
    }
    if (decimals != 0) {
        result += m_sep.decimal;
        result += fraction;
    }
    return StripLeadingSeparator(result);
}

std::wstring FloatEditText::FormatValue(double value) const {
    if (!std::isfinite(value)) value = 0;
    const bool negative = std::signbit(value) && value != 0;
    // The shortest text that reads back as the value, in fixed notation: 2.3 stays 2.3.
    char buffer[512];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    const std::string digits = error == std::errc() ? std::string(buffer, end) : std::string("0");
    const size_t point = digits.find('.');
    std::string integer = digits.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
    if (integer == "0") integer.clear();
    // Cuts or pads the fraction without rounding: with four decimals 1.23456 keeps "2345" and 2.3
    // gets "3000". As a lone "0" before the point is dropped, 0.5 shows as ".5000".
    fraction.resize(static_cast<size_t>(std::max(decimals, 0)), '0');
    std::wstring text(integer.begin(), integer.end());
    if (decimals != 0) {
        text += m_sep.decimal;
        text.append(fraction.begin(), fraction.end());
    }
    // The minus is added after grouping, so the groups are counted over digits alone.
    text = GroupThousands(text);
    if (negative) text.insert(text.begin(), L'-');
    return text;
}

double FloatEditText::ParseText(const std::wstring& text) const {
    const auto [integer, fraction] = SplitNumber(text);
    std::wstring joined = integer + L"." + fraction;
    size_t i = 0;
    while (i < joined.size() && (joined[i] == L' ' || joined[i] == L'\t')) ++i;
    // from_chars takes a minus but no plus, so the plus is passed over first.
    if (i < joined.size() && joined[i] == L'+') ++i;
    std::string ascii;
    // A character outside ASCII ends the number, as the narrow copy could not hold it.
    for (; i < joined.size() && joined[i] < 0x80; ++i) ascii += static_cast<char>(joined[i]);
    double value = 0;
    const auto [end, error] =
        std::from_chars(ascii.data(), ascii.data() + ascii.size(), value, std::chars_format::fixed);
    if (error == std::errc::invalid_argument) {
        // A text without digits before its point ("-.5"): the number the point starts.
        const bool negative = !ascii.empty() && ascii[0] == '-';
        // An empty text arrives as "." and becomes "0.", which reads as 0.
        const std::string rest = "0" + ascii.substr(negative ? 1 : 0);
        double unsigned_value = 0;
        if (std::from_chars(rest.data(), rest.data() + rest.size(), unsigned_value, std::chars_format::fixed).ec !=
            std::errc())
            return 0;
        return negative ? -unsigned_value : unsigned_value;
    }
    // A number too large for a double gives 0 instead of infinity.
    if (error != std::errc() || !std::isfinite(value)) return 0;
    return value;
}

bool FloatEditText::AcceptsChar(wchar_t ch) const {
    if (ch >= L'0' && ch <= L'9') return true;
    if (ch == L'-' || ch == L'+' || ch == 8) return true;
    if (ch == m_sep.decimal) return true;
    // The full stop types the decimal point, unless the locale groups with it.
    return ch == L'.' && m_sep.thousands != L'.';
}

FloatEditText::Edited FloatEditText::DeleteAtCaret(const std::wstring& text, int caret) const {
    std::wstring t = text;
    const int length = static_cast<int>(t.size());
    int p = std::clamp(caret, 0, length);
    // On the decimal separator Delete takes the digit after it, so the separator stays: "12.3400"
    // with the caret at 2 becomes "12.4000".
    if (p < length && t[static_cast<size_t>(p)] == m_sep.decimal) ++p;
    const size_t decimal = t.find(m_sep.decimal);
    if (decimal == std::wstring::npos || static_cast<int>(decimal) >= p) {
        int removed = 0;
        if (p < length) {
            // A thousands separator alone would come back with the regrouping, so the digit behind
            // it goes too.
            removed = t[static_cast<size_t>(p)] == m_sep.thousands ? std::min(2, length - p) : 1;
            t.erase(static_cast<size_t>(p), static_cast<size_t>(removed));
        }
        t = GroupThousands(t);
        // Moves the caret by the separators that regrouping added or took away. "1,234,567.0000"
        // with the caret at 3 loses the 3 and becomes "124,567.0000": 3 + 12 - 14 + 1 = 2, still
        // behind the "12".
        p = p + static_cast<int>(t.size()) - length + removed;
    } else if (p < length) {
        // In the fraction: the decimals keep their number.
        t.erase(static_cast<size_t>(p), 1);
        t += L'0';
    }
    return {t, std::clamp(p, 0, static_cast<int>(t.size()))};
}

FloatEditText::Edited FloatEditText::DeleteSelection(const std::wstring& text, int from, int to) const {
    const int length = static_cast<int>(text.size());
    from = std::clamp(from, 0, length);
    // `from` is bounded first, because clamp needs its lower limit at or below the upper one; a
    // reversed range becomes empty.
    to = std::clamp(to, from, length);
    std::wstring rest = text;
    rest.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
    const std::wstring shown = FormatValue(ParseText(rest));
    // The new text can be shorter than `from`, since regrouping may drop separators.
    return {shown, std::min(from, static_cast<int>(shown.size()))};
}
