// Handing a finished print file to the print system, and the paper the print system prints on.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// A sheet of paper, in millimetres.
struct PaperSize {
    std::string name;
    double widthMm = 210;
    double heightMm = 297;
};
// The paper of a name as libpaper names them ("a4", "letter", "legal", "a3", "a5", "executive"); A4 for
// any other name.
PaperSize PaperSizeByName(std::string_view name);
// The default paper as libpaper finds it: $PAPERSIZE, else the file $PAPERCONF or /etc/papersize, else A4.
PaperSize DefaultPaperSize();

// Sends the file to the print system's default destination with `lp -t title file` (an argument vector,
// no shell), waiting at most timeoutMs for lp to finish. False with the print system's reason when lp
// is missing, refuses the job (no default destination, no scheduler) or does not finish in time.
bool SubmitToDefaultPrinter(const std::string& file, const std::string& title, int timeoutMs, std::string* reason);

}  // namespace platform
