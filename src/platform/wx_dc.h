// gfx::Dc over a wxDC: the screen back buffer and the printer page.
#pragma once

#include <utility>
#include <vector>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/geometry.h>

#include "platform/gfx_dc.h"

namespace gfx {

wxColour ToWxColour(Colour colour);

class WxDc : public Dc {
public:
    explicit WxDc(wxDC& dc);
    ~WxDc() override;
    WxDc(const WxDc&) = delete;
    WxDc& operator=(const WxDc&) = delete;

    void SelectPen(const Pen& pen) override;
    void SelectFont(const Font& font) override;
    void SetTextColour(Colour colour) override;
    void SetBackgroundColour(Colour colour) override;
    void SetBackgroundMode(BackgroundMode mode) override;
    void SetTextAlign(unsigned flags) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Polyline(const std::vector<Point>& points) override;
    void TextOut(int x, int y, std::string_view text) override;
    Size GetTextExtent(std::string_view text) override;
    TextMetrics GetTextMetrics() override;
    void DrawWrappedText(const Rect& rect, std::string_view text) override;
    void FillSolidRect(const Rect& rect, Colour colour) override;
    void FrameRect(const Rect& rect, Colour colour) override;
    void Ellipse(const Rect& rect, Colour fill, bool hollow) override;
    void SetPixel(int x, int y, Colour colour) override;
    void BitBlt(int x, int y, int w, int h, Dc& source, int sx, int sy) override;

    // Strokes the lines gathered so far; the native surface shows everything drawn after this.
    void Flush();
    wxDC& Native() {
        Flush();
        return m_dc;
    }

private:
    wxString ToDisplayText(std::string_view text) const;

    // Runs of LineTo with one pen are stroked together: cairo's set-up of each stroke costs far more than a
    // short segment. Each run is a list of points; m_runStarts holds where each begins in m_runPoints.
    std::vector<wxPoint2DDouble> m_runPoints;
    std::vector<size_t> m_runStarts;
    bool m_dashedPen = false;

    wxDC& m_dc;
    Font m_font;
    std::vector<std::pair<Font, wxFont>> m_fonts;  // every font selected so far
    bool m_symbolFont = false;
    unsigned m_align = TA_LEFT | TA_TOP;
    BackgroundMode m_backgroundMode = BackgroundMode::Opaque;
    Point m_position;
};

}  // namespace gfx
