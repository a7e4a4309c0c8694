// Message boxes with the flags and results the program has always used.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Buttons.
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
// Icons.
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
// Default button.
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;

// Results.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDRETRY = 4;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

struct MessageBoxRequest {
    std::string text;  // Windows-1252 bytes, as the program keeps its texts
    std::string caption;
    unsigned flags = MB_OK;
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Shows a message box and returns the button pressed. Without a display (the handler not set), the
// text goes to standard error and the answer is the box's first button.
int MessageBox(const std::string& text, const std::string& caption, unsigned flags = MB_OK);

// Installs the handler that shows boxes (the GUI's, or a test's recorder); returns the previous one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The answer of a box's first button (IDOK, IDYES or IDRETRY).
int FirstButtonResult(unsigned flags);

}  // namespace platform
