// A printout's one page rendered into a PDF file through cairo, without a printer or a dialog.
#include "platform/pdf_page.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <cmath>
#include <wx/defs.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/print.h>

namespace platform {

bool RenderPrintoutToPdf(wxPrintout& printout, const std::string& path, const PaperSize& paper, int dpi,
                         std::string* reason) {
    constexpr double kMmPerInch = 25.4;
    // PDF surfaces are measured in points, 72 to the inch: the 210 mm of A4 are about 595.3
    // points.
    const double widthPt = paper.widthMm / kMmPerInch * 72, heightPt = paper.heightMm / kMmPerInch * 72;
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), widthPt, heightPt);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        if (reason) *reason = cairo_status_to_string(cairo_surface_status(surface));
        // Cairo returns an error object rather than null on failure, so it has to be destroyed
        // here too, after its status text has been taken.
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    // Lets the printout draw in pixels at dpi while the surface counts points. At 300 dpi, A4 is
    // 2480 pixels wide, and 2480 * 72 / 300 gives 595.2 points.
    cairo_scale(cr, 72.0 / dpi, 72.0 / dpi);
    const int width = static_cast<int>(std::lround(paper.widthMm / kMmPerInch * dpi));
    const int height = static_cast<int>(std::lround(paper.heightMm / kMmPerInch * dpi));
    bool printed = false;
    if (wxGraphicsRenderer* renderer = wxGraphicsRenderer::GetCairoRenderer()) {
        wxGCDC dc(renderer->CreateContextFromNativeContext(cr));
        printout.SetDC(&dc);
        printout.SetPPIScreen(96, 96);
        printout.SetPPIPrinter(dpi, dpi);
        // The sizes and resolutions are set before the first callback, because a printout may work
        // out its layout in OnPreparePrinting.
        printout.SetPageSizePixels(width, height);
        printout.SetPageSizeMM(static_cast<int>(paper.widthMm), static_cast<int>(paper.heightMm));
        printout.SetPaperRectPixels(wxRect(0, 0, width, height));
        printout.OnPreparePrinting();
        printout.OnBeginPrinting();
        if (printout.OnBeginDocument(1, 1)) {
            printed = printout.OnPrintPage(1);
            printout.OnEndDocument();
        }
        printout.OnEndPrinting();
        // The printout outlives dc, so its pointer is cleared before dc goes out of scope. The
        // block also ends dc before the cairo context is destroyed.
        printout.SetDC(nullptr);
    }
    cairo_show_page(cr);
    cairo_destroy(cr);
    // Finishing writes out the rest of the file, so an error such as a full disk may show only
    // now. The status is therefore read after this call and before the surface is destroyed.
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        if (reason) *reason = cairo_status_to_string(status);
        return false;
    }
    // The file has been finished by this point even when the printout refused the document or the
    // page; the false result tells the caller not to count on its content.
    if (!printed && reason) *reason = "the page could not be drawn";
    return printed;
}

}  // namespace platform
