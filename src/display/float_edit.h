// The numeric edit control: one decimal number, shown with a fixed number of decimals and grouped
// thousands in the locale's separators; only number characters can be typed, and Delete keeps the
// grouping and the decimals.
#pragma once

#include <wx/textctrl.h>

#include "display/float_edit_text.h"

class CFloatEdit : public wxTextCtrl {
public:
    CFloatEdit(wxWindow* parent, wxWindowID id, NumberSeparators separators = ReadLocaleSeparators());

    // Stores and shows the value, caret at the start (wxTextCtrl keeps SetValue/GetValue for the text).
    void SetNumber(double value);
    // Reads the shown text back (its leading number), stores and returns it.
    double GetNumber();

    FloatEditText& Rules() { return m_rules; }

    // The edit's handlers, callable from tests as the keys and characters arrive.
    void OnChar(wxKeyEvent& event);
    void OnKeyDown(wxKeyEvent& event);

private:
    void SetTextAndCaret(const std::wstring& text, int caret);

    double m_value = 0;
    FloatEditText m_rules;
};
