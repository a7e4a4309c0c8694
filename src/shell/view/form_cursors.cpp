// The plot's six mouse cursors, drawn here: magnifiers with a plus or a minus for the zoom tools, a thin
// cross, and thin crosses marked "CH1", "CH2" or "CH3"; 32 x 32 with the hot spot at (15, 15).
#include <map>
#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "display/graph_mouse.h"
#include "shell/view/form_test.h"

namespace {

const wxColour kTransparent(255, 0, 255);

wxImage DrawCursor(PlotCursor kind) {
    wxBitmap bitmap(32, 32, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(kTransparent));
        dc.Clear();
        dc.SetPen(wxPen(*wxBLACK, 1));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        const bool magnifier = kind == PlotCursor::ZoomIn || kind == PlotCursor::ZoomOut;
        if (magnifier) {
            dc.DrawCircle(15, 15, 8);
            dc.DrawCircle(15, 15, 9);
            dc.SetPen(wxPen(*wxBLACK, 3));
            dc.DrawLine(22, 22, 30, 30);
            dc.SetPen(wxPen(*wxBLACK, 1));
            dc.DrawLine(11, 15, 20, 15);
            if (kind == PlotCursor::ZoomIn) dc.DrawLine(15, 11, 15, 20);
        } else {
            dc.DrawLine(15, 3, 15, 28);
            dc.DrawLine(3, 15, 28, 15);
            const char* label = kind == PlotCursor::CrossCh1   ? "CH1"
                                : kind == PlotCursor::CrossCh2 ? "CH2"
                                : kind == PlotCursor::CrossCh3 ? "CH3"
                                                               : nullptr;
            if (label) {
                wxFont font(wxFontInfo(wxSize(0, 8)).Family(wxFONTFAMILY_SWISS));
                dc.SetFont(font);
                dc.SetTextForeground(*wxBLACK);
                dc.DrawText(label, 17, 20);
            }
        }
    }
    wxImage image = bitmap.ConvertToImage();
    image.SetMaskColour(kTransparent.Red(), kTransparent.Green(), kTransparent.Blue());
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, 15);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, 15);
    return image;
}

}  // namespace

wxImage PlotCursorImage(PlotCursor kind) { return DrawCursor(kind); }

const wxCursor& PlotCursorOf(PlotCursor kind) {
    // Made once and kept to the end of the run.
    static auto* cursors = new std::map<PlotCursor, wxCursor>;
    auto found = cursors->find(kind);
    if (found == cursors->end()) found = cursors->emplace(kind, wxCursor(DrawCursor(kind))).first;
    return found->second;
}
