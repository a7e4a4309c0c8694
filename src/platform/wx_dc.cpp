// gfx::Dc over a wxDC: the screen back buffer and the printer page.
#include "platform/wx_dc.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <wx/brush.h>
#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include "platform/text_encoding.h"

namespace gfx {

wxColour ToWxColour(Colour colour) { return wxColour(RedOf(colour), GreenOf(colour), BlueOf(colour)); }

namespace {

wxPenStyle ToWxStyle(PenStyle style) {
    switch (style) {
        case PenStyle::Dash: return wxPENSTYLE_SHORT_DASH;
        case PenStyle::Dot: return wxPENSTYLE_DOT;
        case PenStyle::DashDot: return wxPENSTYLE_DOT_DASH;
        case PenStyle::Null: return wxPENSTYLE_TRANSPARENT;
        case PenStyle::Solid: break;
    }
    return wxPENSTYLE_SOLID;
}

wxFontWeight ToWxWeight(int weight) {
    if (weight >= 800) return wxFONTWEIGHT_EXTRABOLD;
    if (weight >= 700) return wxFONTWEIGHT_BOLD;
    if (weight >= 600) return wxFONTWEIGHT_SEMIBOLD;
    return wxFONTWEIGHT_NORMAL;
}

bool IsSymbolFace(const std::string& face) {
    return face.size() == 6 && (face == "Symbol" || face == "symbol" || face == "SYMBOL");
}

}  // namespace

WxDc::WxDc(wxDC& dc) : m_dc(dc) {}

WxDc::~WxDc() { Flush(); }

void WxDc::Flush() {
    if (m_runPoints.empty()) return;
    m_runStarts.push_back(m_runPoints.size());
    if (wxGraphicsContext* gc = m_dc.GetGraphicsContext()) {
        // One path of many sub-paths: a dashed pattern starts again on each, as it did on each line.
        // Under a thin pen the horizontal and vertical segments go in a path of their own, stroked with square
        // ends: cairo fills such a path as whole-pixel boxes, without the costly antialiased polygon (a dotted
        // grid line is hundreds of dots). Square ends cover the end pixels wholly, where round ones covered 90 %.
        const wxPen& pen = m_dc.GetPen();
        const bool thinPen = pen.GetWidth() <= 1;
        wxGraphicsPath straight = gc->CreatePath();
        wxGraphicsPath sloped = gc->CreatePath();
        bool anyStraight = false, anySloped = false;
        for (size_t run = 0; run + 1 < m_runStarts.size(); ++run) {
            enum class Last { None, Straight, Sloped } last = Last::None;
            for (size_t i = m_runStarts[run] + 1; i < m_runStarts[run + 1]; ++i) {
                const wxPoint2DDouble& from = m_runPoints[i - 1];
                const wxPoint2DDouble& to = m_runPoints[i];
                // A segment of no length stays with the pen's own round dot.
                const bool isStraight = thinPen && from != to && (from.m_x == to.m_x || from.m_y == to.m_y);
                const Last kind = isStraight ? Last::Straight : Last::Sloped;
                wxGraphicsPath& path = isStraight ? straight : sloped;
                if (last != kind) path.MoveToPoint(from);
                path.AddLineToPoint(to);
                last = kind;
                (isStraight ? anyStraight : anySloped) = true;
            }
        }
        if (anyStraight) {
            wxPen squareEnds = pen;
            squareEnds.SetCap(wxCAP_PROJECTING);
            squareEnds.SetJoin(wxJOIN_MITER);
            gc->SetPen(squareEnds);
            gc->StrokePath(straight);
            gc->SetPen(pen);
        }
        if (anySloped) gc->StrokePath(sloped);
    } else {
        std::vector<wxPoint> points;
        for (size_t run = 0; run + 1 < m_runStarts.size(); ++run) {
            points.clear();
            for (size_t i = m_runStarts[run]; i < m_runStarts[run + 1]; ++i)
                points.emplace_back(static_cast<int>(m_runPoints[i].m_x), static_cast<int>(m_runPoints[i].m_y));
            m_dc.DrawLines(static_cast<int>(points.size()), points.data());
        }
    }
    m_runPoints.clear();
    m_runStarts.clear();
}

void WxDc::SelectPen(const Pen& pen) {
    Flush();
    m_dashedPen = pen.style != PenStyle::Solid && pen.style != PenStyle::Null;
    m_dc.SetPen(wxPen(ToWxColour(pen.colour), std::max(1, pen.width), ToWxStyle(pen.style)));
}

void WxDc::SelectFont(const Font& font) {
    m_font = font;
    m_symbolFont = IsSymbolFace(font.face);
    // A repaint selects the same few fonts again and again; making a toolkit font each time cost more
    // than writing the text.
    auto cached = std::find_if(m_fonts.begin(), m_fonts.end(), [&](const auto& f) { return f.first == font; });
    if (cached == m_fonts.end()) {
        m_fonts.emplace_back(font, wxFont(wxFontInfo(wxSize(0, std::max(1, CellHeightOf(font))))
                                              .FaceName(MapFaceName(font.face))
                                              .Weight(ToWxWeight(font.weight))));
        cached = std::prev(m_fonts.end());
    }
    m_dc.SetFont(cached->second);
}

void WxDc::SetTextColour(Colour colour) { m_dc.SetTextForeground(ToWxColour(colour)); }
void WxDc::SetBackgroundColour(Colour colour) { m_dc.SetTextBackground(ToWxColour(colour)); }

void WxDc::SetBackgroundMode(BackgroundMode mode) {
    m_backgroundMode = mode;
    m_dc.SetBackgroundMode(mode == BackgroundMode::Opaque ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT);
}

void WxDc::SetTextAlign(unsigned flags) { m_align = flags; }

void WxDc::MoveTo(int x, int y) { m_position = {x, y}; }

void WxDc::LineTo(int x, int y) {
    // A solid line goes on from where the last one ended; a dashed one starts its pattern again.
    const wxPoint2DDouble from(m_position.x, m_position.y);
    if (m_runPoints.empty() || m_dashedPen || m_runPoints.back() != from) {
        m_runStarts.push_back(m_runPoints.size());
        m_runPoints.push_back(from);
    }
    m_runPoints.emplace_back(x, y);
    m_position = {x, y};
    // A long zigzag trace in one path costs cairo more than its strokes one by one: its edges cross on every
    // row. Short batches keep most of the saving.
    constexpr size_t kBatchPoints = 16;
    if (m_runPoints.size() >= kBatchPoints) Flush();
}

void WxDc::Polyline(const std::vector<Point>& points) {
    Flush();
    if (points.size() < 2) return;
    std::vector<wxPoint> wx;
    wx.reserve(points.size());
    for (const auto& p : points) wx.emplace_back(p.x, p.y);
    m_dc.DrawLines(static_cast<int>(wx.size()), wx.data());
    m_position = points.back();
}

wxString WxDc::ToDisplayText(std::string_view text) const {
    std::string utf8 = m_symbolFont ? SymbolTextToUtf8(text) : platform::Windows1252ToUtf8(text);
    return wxString::FromUTF8(utf8.data(), utf8.size());
}

Size WxDc::GetTextExtent(std::string_view text) {
    wxCoord w = 0, h = 0;
    m_dc.GetTextExtent(ToDisplayText(text), &w, &h);
    return {w, h};
}

TextMetrics WxDc::GetTextMetrics() {
    const wxFontMetrics metrics = m_dc.GetFontMetrics();
    return {metrics.height, metrics.averageWidth};
}

void WxDc::DrawWrappedText(const Rect& rect, std::string_view text) {
    Flush();
    const auto lines = WrapTextLines(text, rect.Width(), [this](std::string_view t) { return GetTextExtent(t).cx; });
    const int lineHeight = std::max(1, GetTextMetrics().height);
    // No clipping region: the graphics-context surfaces keep one after it is destroyed. The lines fit the
    // width, and the last one stops at the bottom edge.
    int y = rect.top;
    for (const std::string& line : lines) {
        if (y >= rect.bottom) break;
        if (!line.empty()) m_dc.DrawText(ToDisplayText(line), rect.left, y);
        y += lineHeight;
    }
}

void WxDc::TextOut(int x, int y, std::string_view text) {
    Flush();
    const wxString shown = ToDisplayText(text);
    // Left and top alignment places the text where it is asked for, without measuring it.
    if ((m_align & (TA_CENTER | TA_BASELINE)) == 0 && m_font.escapement == 0) {
        m_dc.DrawText(shown, x, y);
        return;
    }
    wxCoord w = 0, h = 0, descent = 0;
    m_dc.GetTextExtent(shown, &w, &h, &descent);
    // Offsets along and across the text's own direction for the alignment flags.
    double along = 0, across = 0;
    if ((m_align & TA_CENTER) == TA_CENTER)
        along = -w / 2.0;
    else if (m_align & TA_RIGHT)
        along = -w;
    if ((m_align & TA_BASELINE) == TA_BASELINE)
        across = -(h - descent);
    else if (m_align & TA_BOTTOM)
        across = -h;
    if (m_font.escapement == 0) {
        m_dc.DrawText(shown, x + static_cast<int>(along), y + static_cast<int>(across));
        return;
    }
    const double angle = m_font.escapement / 10.0;
    const double rad = angle * M_PI / 180.0;
    const double dx = along * std::cos(rad) + across * std::sin(rad);
    const double dy = -along * std::sin(rad) + across * std::cos(rad);
    m_dc.DrawRotatedText(shown, x + static_cast<int>(std::lround(dx)), y + static_cast<int>(std::lround(dy)), angle);
}

void WxDc::FillSolidRect(const Rect& rect, Colour colour) {
    Flush();
    const wxColour c = ToWxColour(colour);
    const wxPen oldPen = m_dc.GetPen();
    const wxBrush oldBrush = m_dc.GetBrush();
    m_dc.SetPen(*wxTRANSPARENT_PEN);
    m_dc.SetBrush(wxBrush(c));
    m_dc.DrawRectangle(rect.left, rect.top, rect.Width(), rect.Height());
    m_dc.SetPen(oldPen);
    m_dc.SetBrush(oldBrush);
}

void WxDc::FrameRect(const Rect& rect, Colour colour) {
    Flush();
    const wxPen oldPen = m_dc.GetPen();
    const wxBrush oldBrush = m_dc.GetBrush();
    m_dc.SetPen(wxPen(ToWxColour(colour), 1));
    m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
    m_dc.DrawRectangle(rect.left, rect.top, rect.Width(), rect.Height());
    m_dc.SetPen(oldPen);
    m_dc.SetBrush(oldBrush);
}

void WxDc::Ellipse(const Rect& rect, Colour fill, bool hollow) {
    Flush();
    const wxBrush oldBrush = m_dc.GetBrush();
    m_dc.SetBrush(hollow ? *wxTRANSPARENT_BRUSH : wxBrush(ToWxColour(fill)));
    m_dc.DrawEllipse(rect.left, rect.top, rect.Width(), rect.Height());
    m_dc.SetBrush(oldBrush);
}

void WxDc::SetPixel(int x, int y, Colour colour) {
    Flush();
    const wxPen oldPen = m_dc.GetPen();
    m_dc.SetPen(wxPen(ToWxColour(colour), 1));
    m_dc.DrawPoint(x, y);
    m_dc.SetPen(oldPen);
}

void WxDc::BitBlt(int x, int y, int w, int h, Dc& source, int sx, int sy) {
    Flush();
    auto* wxSource = dynamic_cast<WxDc*>(&source);
    if (!wxSource) return;
    m_dc.Blit(x, y, w, h, &wxSource->Native(), sx, sy);
}

}  // namespace gfx
