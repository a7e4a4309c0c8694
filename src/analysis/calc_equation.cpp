// The function calculator's equation text: its syntax check and its rewriting into one-letter tokens.
#include "analysis/calc_equation.h"

#include <cctype>
#include <string_view>

namespace {

// What the last token was: the check allows each character only after some of these.
enum class Token { Start, Channel, Function, Number, Operator, Open, Close };

// isspace is undefined for negative values other than EOF, so a signed char above 127 has to pass
// through unsigned char first.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The word is matched with its quotation marks, so "SIN" is not found inside "ARCSIN". The search
// resumes just after the inserted letter.
void ReplaceAll(std::string& text, std::string_view word, char letter) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        text.replace(at, word.size(), 1, letter);
}

}  // namespace

// One pass from left to right, judging each token by the one before it and the parenthesis depth.
// Here channelOffered counts from 0, with CH1 at 0, while the evaluator indexes its own from 1.
bool CheckEquationSyntax(const std::string& equation, const std::array<bool, 3>& channelOffered) {
    std::string text = equation;
    // The power word becomes an operator letter before the scan, so the quoted-word branch meets
    // channels and functions only.
    ReplaceAll(text, "\"X^Y\"", 'Q');
    Token last = Token::Start;
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsSpace(c)) continue;
        const bool afterOperand = last == Token::Channel || last == Token::Number || last == Token::Close;
        const bool beforeOperand = last == Token::Start || last == Token::Operator || last == Token::Open;
        if (c == '"') {
            if (!beforeOperand) return false;
            const size_t close = text.find('"', i + 1);
            if (close == std::string::npos) return false;
            const std::string_view word(text.data() + i, close - i + 1);
            bool known = false;
            for (size_t k = 0; k < kCalcChannelWords.size(); ++k) {
                if (word != kCalcChannelWords[k].word) continue;
                if (!channelOffered[k]) return false;
                known = true;
                last = Token::Channel;
            }
            for (const CalcWord& f : kCalcFunctionWords) {
                if (word != f.word || f.letter == 'Q') continue;
                known = true;
                last = Token::Function;
            }
            if (!known) return false;
            i = close;
        } else if (c == '(') {
            if (!beforeOperand && last != Token::Function) return false;
            ++depth;
            last = Token::Open;
        } else if (c == ')') {
            // "()" fails because an opening parenthesis is no operand, and "A)" fails as soon as
            // the depth drops below 0.
            if (!afterOperand || --depth < 0) return false;
            last = Token::Close;
        } else if (c == 'Q' || c == '+' || c == '*' || c == '/') {
            if (!afterOperand) return false;
            last = Token::Operator;
        } else if (c == '-') {
            // A minus without an operand before it passes only as the first character: "-3" is
            // accepted, "2*-3" and "(-3)" are not.
            if (!afterOperand && !(last == Token::Start && i == 0)) return false;
            last = Token::Operator;
        } else if (IsDigit(c)) {
            if (!beforeOperand) return false;
            int points = 0;
            // A number starts with a digit and holds at most one point: "5." passes, ".5" and
            // "1.2.3" do not.
            while (i + 1 < text.size() && (IsDigit(text[i + 1]) || text[i + 1] == '.')) {
                if (text[++i] == '.' && ++points > 1) return false;
            }
            last = Token::Number;
        } else {
            return false;
        }
    }
    if (depth != 0) return false;
    // Start is accepted, so a blank equation passes here and Apply answers it with Empty.
    return last == Token::Start || last == Token::Channel || last == Token::Number || last == Token::Close;
}

std::string RewriteEquation(const std::string& equation) {
    std::string text;
    text.reserve(equation.size());
    for (char c : equation)
        if (!IsSpace(c)) text += c;
    for (const CalcWord& w : kCalcChannelWords) ReplaceAll(text, w.word, w.letter);
    for (const CalcWord& w : kCalcFunctionWords) ReplaceAll(text, w.word, w.letter);
    return text;
}
