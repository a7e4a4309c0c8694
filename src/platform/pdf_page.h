// A printout's one page rendered into a PDF file through cairo, without a printer or a dialog.
#pragma once

#include <string>

#include "platform/print_job.h"

class wxPrintout;

namespace platform {

// Runs the printout's page 1 on a cairo PDF surface of the paper's size at `dpi` dots per inch: the
// printout sees a page of paper-size pixels at that resolution. False, with the reason, when the file
// could not be made.
bool RenderPrintoutToPdf(wxPrintout& printout, const std::string& path, const PaperSize& paper, int dpi,
                         std::string* reason);

}  // namespace platform
