// The function calculator's equation text: its syntax check and its rewriting into one-letter tokens.
#pragma once

#include <array>
#include <string>

// The quoted words of the calculator's buttons, in the order the rewriting replaces them, with their letters.
struct CalcWord {
    const char* word;  // with its quotation marks, e.g. "\"SIN\""
    char letter;
};
inline constexpr std::array<CalcWord, 3> kCalcChannelWords{{{"\"CH1\"", 'A'}, {"\"CH2\"", 'B'}, {"\"CH3\"", 'C'}}};
inline constexpr std::array<CalcWord, 16> kCalcFunctionWords{{
    {"\"DIFFRTTN\"", 'H'},
    {"\"INTGRATN\"", 'I'},
    {"\"ABSOLUTE\"", 'J'},
    {"\"EXPONENT\"", 'K'},
    {"\"INVERSE\"", 'L'},
    {"\"LN\"", 'M'},
    {"\"LOG10\"", 'N'},
    {"\"SQUARE\"", 'O'},
    {"\"SQUARRT\"", 'P'},
    {"\"X^Y\"", 'Q'},
    {"\"SIN\"", 'R'},
    {"\"COS\"", 'S'},
    {"\"TAN\"", 'T'},
    {"\"ARCSIN\"", 'U'},
    {"\"ARCCOS\"", 'V'},
    {"\"ARCTAN\"", 'W'},
}};

// True when the equation may be applied: quoted words, numbers, operators and parentheses in an
// allowed order, balanced, and not ending in an operator or a function word. A channel word is
// accepted only for a channel the caller offers (its button is enabled and its buffer is there).
bool CheckEquationSyntax(const std::string& equation, const std::array<bool, 3>& channelOffered);

// The working text of an equation: white space removed, channel words and then function words
// replaced by their letters.
std::string RewriteEquation(const std::string& equation);
