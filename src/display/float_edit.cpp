/*
 * Limits a text control to the characters of one number and keeps its format under the Delete key.
 * A key reaches OnKeyDown first, and only a skipped one goes on to the control and OnChar. Delete
 * is worked out by m_rules and written back through SetTextAndCaret, the same way SetNumber shows
 * a value.
 */
#include "display/float_edit.h"

#include <algorithm>
#include <wx/textctrl.h>

CFloatEdit::CFloatEdit(wxWindow* parent, wxWindowID id, NumberSeparators separators)
    : wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER), m_rules(separators) {
    Bind(wxEVT_CHAR, &CFloatEdit::OnChar, this);
    Bind(wxEVT_KEY_DOWN, &CFloatEdit::OnKeyDown, this);
    // The right button's menu (paste, delete) is not offered.
    Bind(wxEVT_RIGHT_DOWN, [](wxMouseEvent&) {});
}

void CFloatEdit::SetTextAndCaret(const std::wstring& text, int caret) {
    // ChangeValue sends no text event, unlike SetValue, so a rewrite does not look like typing to
    // a listener.
    ChangeValue(wxString(text));
    caret = std::clamp(caret, 0, static_cast<int>(text.size()));
    SetSelection(caret, caret);
    ShowPosition(caret);
    // The stored value follows the shown text: 1.23456 shown as 1.2345 is kept as 1.2345.
    m_value = m_rules.ParseText(text);
}

void CFloatEdit::SetNumber(double value) {
    m_value = value;
    SetTextAndCaret(m_rules.FormatValue(value), 0);
}

double CFloatEdit::GetNumber() {
    m_value = m_rules.ParseText(wxTextCtrl::GetValue().ToStdWstring());
    return m_value;
}

void CFloatEdit::OnChar(wxKeyEvent& event) {
    const wxChar ch = event.GetUnicodeKey();
    const int key = event.GetKeyCode();
    // Moving keys and shortcuts pass; of the characters only those of a number do.
    if (ch == WXK_NONE || key == WXK_DELETE || event.HasModifiers()) {
        event.Skip();
        return;
    }
    // A character that is not skipped ends here and does not reach the text.
    if (m_rules.AcceptsChar(static_cast<wchar_t>(ch))) event.Skip();
}

void CFloatEdit::OnKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key == WXK_INSERT) return;
    // A read-only edit shows a result: Delete must not rewrite it.
    if (key != WXK_DELETE || !IsEditable()) {
        event.Skip();
        return;
    }
    long from = 0, to = 0;
    GetSelection(&from, &to);
    const std::wstring text = wxTextCtrl::GetValue().ToStdWstring();
    const FloatEditText::Edited edited =
        from != to ? m_rules.DeleteSelection(text, static_cast<int>(from), static_cast<int>(to))
                   : m_rules.DeleteAtCaret(text, static_cast<int>(from));
    SetTextAndCaret(edited.text, edited.caret);
}
