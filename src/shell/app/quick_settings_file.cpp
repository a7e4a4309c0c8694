// The quick-settings file jw.ini: its token reader and the table of section headers.
#include "shell/app/quick_settings_file.h"

#include <cctype>
#include <climits>
#include <cstdio>

namespace {
constexpr size_t kMaxToken = 255;
constexpr size_t kMaxLineText = 20;
// The cast matters because isspace is undefined for negative values, which bytes above 127 become
// where char is signed.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
}  // namespace

void QuickSettingsTokens::SkipBlanks() {
    while (m_Position < m_Text.size() && IsBlank(m_Text[m_Position])) ++m_Position;
}

bool QuickSettingsTokens::AtEnd() {
    SkipBlanks();
    return m_Position >= m_Text.size();
}

// Stops on the blank after the token without consuming it, which LineText relies on. A run of 300
// characters comes out as 255, then 45.
bool QuickSettingsTokens::Next(std::string& token) {
    token.clear();
    SkipBlanks();
    while (m_Position < m_Text.size() && !IsBlank(m_Text[m_Position]) && token.size() < kMaxToken) {
        token += m_Text[m_Position++];
    }
    return !token.empty();
}

// Scans ahead with a local index, so a failed read leaves both the token and value untouched;
// ApplyKey needs this to fall back on the previous integer. "12abc" yields 12 and leaves "abc".
bool QuickSettingsTokens::Integer(int& value) {
    SkipBlanks();
    size_t end = m_Position;
    if (end < m_Text.size() && (m_Text[end] == '-' || m_Text[end] == '+')) ++end;
    const size_t digitsStart = end;
    long long parsed = 0;
    while (end < m_Text.size() && std::isdigit(static_cast<unsigned char>(m_Text[end]))) {
        // Once parsed exceeds INT_MAX, further digits are consumed but not added, so the long long
        // cannot overflow however long the number is.
        if (parsed <= INT_MAX) parsed = parsed * 10 + (m_Text[end] - '0');
        ++end;
    }
    // A sign with no digit after it is not an integer and stays unread.
    if (end == digitsStart) return false;
    if (m_Text[m_Position] == '-') parsed = -parsed;
    // A number beyond the integer range reads as the nearest one the range holds.
    value = parsed > INT_MAX ? INT_MAX : parsed < INT_MIN ? INT_MIN : static_cast<int>(parsed);
    m_Position = end;
    return true;
}

std::string QuickSettingsTokens::LineText() {
    std::string text;
    // The skipped character is the blank that Next left behind the separator. Blanks inside the
    // text are kept: "User_Def = Stereo Mix" gives "Stereo Mix".
    if (m_Position < m_Text.size()) ++m_Position;
    while (m_Position < m_Text.size() && text.size() < kMaxLineText) {
        const char c = m_Text[m_Position];
        // A carriage return ends the text only as part of a CR LF pair; a lone one is kept.
        if (c == '\n' || (c == '\r' && m_Position + 1 < m_Text.size() && m_Text[m_Position + 1] == '\n')) break;
        text += c;
        ++m_Position;
    }
    return text;
}

// The result is compared with whole tokens, so its spelling and case must match the file exactly.
std::string QuickSettingsSectionHeader(int number) {
    switch (number) {
        case 2: return "[ON_RUN]";
        case 4: return "[DEMO_1]";
        case 5: return "[DEMO_2]";
        case 30: return "[qLinker]";
        case 40: return "[Thermal]";
        case 80: return "[Sound_]";
        case 81: return "[INDEMF]";
        case 84: return "[STETHO]";
        case 90: return "[LINEIN]";
        case 91: return "[LOOPBK]";
        default: break;
    }
    char header[16];
    if (number == 0 || number == 1 || number == 3) {
        std::snprintf(header, sizeof header, "[D_%04d]", number);
        return header;
    }
    static constexpr int kSessions[] = {101, 102, 201, 202, 203, 300, 400,  500,  601,  602,  701,
                                        702, 703, 704, 800, 901, 902, 1000, 1100, 1200, 1300, 1400};
    for (int session : kSessions) {
        if (number == session) {
            std::snprintf(header, sizeof header, "[S_%04d]", number);
            return header;
        }
    }
    if (number >= 2001 && number <= 2005) {
        // The offset of 2000 is dropped: 2003 gives "[E_0003]".
        std::snprintf(header, sizeof header, "[E_%04d]", number - 2000);
        return header;
    }
    return {};
}
