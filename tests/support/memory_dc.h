// A gfx::Dc that draws into pixels held in memory, for running the painters without a window: lines,
// rectangles, ellipses and text cells land on the surface, clipped to it, whatever their coordinates.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gfx_dc.h"

namespace testing_support {

// Keeps one colour per pixel, row by row, and turns the drawing calls into lines, filled boxes or
// single pixels that all end in Plot. The selected pen, font, text colour, background colour,
// alignment and current position stay in members until replaced, so they must be set before the
// call that uses them. Shapes are simplified: text becomes a solid box of its measured size, an
// ellipse its bounding rectangle, and a blit a box in the background colour. A test reads the
// result back with At.
class MemoryDc : public gfx::Dc {
public:
    // Neither size may be negative, since the cast to size_t would make it huge.
    MemoryDc(int width, int height)
        : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * static_cast<size_t>(height)) {}

    void SelectPen(const gfx::Pen& pen) override { m_pen = pen; }
    void SelectFont(const gfx::Font& font) override { m_font = font; }
    void SetTextColour(gfx::Colour colour) override { m_text = colour; }
    void SetBackgroundColour(gfx::Colour colour) override { m_background = colour; }
    void SetBackgroundMode(gfx::BackgroundMode) override {}
    void SetTextAlign(unsigned flags) override { m_align = flags; }
    void MoveTo(int x, int y) override { m_at = {x, y}; }
    void LineTo(int x, int y) override {
        // A null pen draws nothing, but the position still moves so that the next segment starts
        // in the right place.
        if (m_pen.style != gfx::PenStyle::Null) Line(m_at.x, m_at.y, x, y, m_pen.colour);
        m_at = {x, y};
    }
    void Polyline(const std::vector<gfx::Point>& points) override {
        for (size_t i = 1; i < points.size(); ++i)
            Line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, m_pen.colour);
    }
    void TextOut(int x, int y, std::string_view text) override {
        const gfx::Size size = GetTextExtent(text);
        // The centre flag is compared in full and before the right flag, so a bit shared by the
        // two cannot turn centred text into right-aligned text. For a 24-pixel text at x = 100,
        // centred starts at 88 and right-aligned at 76. The 64-bit sums keep extreme coordinates
        // from overflowing.
        const int64_t left = (m_align & gfx::TA_CENTER) == gfx::TA_CENTER ? int64_t{x} - size.cx / 2
                             : (m_align & gfx::TA_RIGHT)                  ? int64_t{x} - size.cx
                                                                          : int64_t{x};
        Fill(left, y, left + size.cx, int64_t{y} + size.cy, m_text);
    }
    gfx::Size GetTextExtent(std::string_view text) override {
        // Width counts bytes, not characters. The cap of 1048576 bytes keeps the product within
        // int for character widths below 2048.
        return {static_cast<int>(std::min<size_t>(text.size(), 1u << 20)) * CharWidth(), gfx::CellHeightOf(m_font)};
    }
    gfx::TextMetrics GetTextMetrics() override { return {gfx::CellHeightOf(m_font), CharWidth()}; }
    void DrawWrappedText(const gfx::Rect& rect, std::string_view) override {
        Fill(rect.left, rect.top, rect.right, rect.bottom, m_text);
    }
    void FillSolidRect(const gfx::Rect& rect, gfx::Colour colour) override {
        Fill(rect.left, rect.top, rect.right, rect.bottom, colour);
    }
    // The edges lie on the right and bottom coordinates themselves, while Fill stops one pixel
    // before them: for 0 to 4, a fill covers 0 to 3 and the frame reaches 4.
    void FrameRect(const gfx::Rect& r, gfx::Colour colour) override {
        Line(r.left, r.top, r.right, r.top, colour);
        Line(r.right, r.top, r.right, r.bottom, colour);
        Line(r.right, r.bottom, r.left, r.bottom, colour);
        Line(r.left, r.bottom, r.left, r.top, colour);
    }
    void Ellipse(const gfx::Rect& rect, gfx::Colour fill, bool hollow) override {
        if (!hollow) Fill(rect.left, rect.top, rect.right, rect.bottom, fill);
        FrameRect(rect, m_pen.colour);
    }
    void SetPixel(int x, int y, gfx::Colour colour) override { Plot(x, y, colour); }
    void BitBlt(int x, int y, int w, int h, gfx::Dc&, int, int) override {
        Fill(x, y, int64_t{x} + w, int64_t{y} + h, m_background);
    }

    // Unlike Plot, this does not check bounds, so the coordinates must lie on the surface.
    gfx::Colour At(int x, int y) const {
        return m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
    }

private:
    int CharWidth() const { return std::max(1, gfx::CellHeightOf(m_font) / 2); }
    void Plot(int64_t x, int64_t y, gfx::Colour colour) {
        if (x >= 0 && y >= 0 && x < m_width && y < m_height)
            m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] = colour;
    }
    void Fill(int64_t left, int64_t top, int64_t right, int64_t bottom, gfx::Colour colour) {
        // Clamping the loop limits first means a huge rectangle costs no more than the surface,
        // and an empty or inverted one draws nothing.
        for (int64_t y = std::max<int64_t>(top, 0); y < std::min<int64_t>(bottom, m_height); ++y)
            for (int64_t x = std::max<int64_t>(left, 0); x < std::min<int64_t>(right, m_width); ++x) Plot(x, y, colour);
    }
    // The part of the line inside the surface, stepped pixel by pixel (Liang-Barsky clipping).
    void Line(double x0, double y0, double x1, double y1, gfx::Colour colour) {
        double t0 = 0, t1 = 1;
        const double dx = x1 - x0, dy = y1 - y0;
        // Each p and q pair stands for one edge, in the order left, right, top, bottom. A negative
        // q means the start point is outside that edge.
        const double p[] = {-dx, dx, -dy, dy}, q[] = {x0, m_width - 1 - x0, y0, m_height - 1 - y0};
        for (int i = 0; i < 4; ++i) {
            // The line runs parallel to this edge, so it is either wholly outside or not limited
            // by it; skipping also avoids dividing by zero.
            if (p[i] == 0) {
                if (q[i] < 0) return;
                continue;
            }
            const double r = q[i] / p[i];
            // Negative p enters the surface and raises t0; positive p leaves it and lowers t1. On
            // a width of 100, a level line from x = -50 to 150 gets t0 = 0.25 and t1 = 0.745,
            // which is x = 0 to 99.
            if (p[i] < 0)
                t0 = std::max(t0, r);
            else
                t1 = std::min(t1, r);
        }
        if (t0 > t1) return;
        const double ax = x0 + t0 * dx, ay = y0 + t0 * dy, bx = x0 + t1 * dx, by = y0 + t1 * dy;
        // Counted after clipping, so far-off endpoints add no steps. The added 1 keeps the divisor
        // above zero for a single point.
        const int steps = static_cast<int>(std::max(std::fabs(bx - ax), std::fabs(by - ay))) + 1;
        for (int i = 0; i <= steps; ++i)
            Plot(std::lround(ax + (bx - ax) * i / steps), std::lround(ay + (by - ay) * i / steps), colour);
    }

    int m_width, m_height;
    std::vector<gfx::Colour> m_pixels;
    gfx::Pen m_pen;
    gfx::Font m_font;
    gfx::Colour m_text = 0, m_background = 0;
    unsigned m_align = gfx::TA_LEFT;
    gfx::Point m_at;
};

}  // namespace testing_support
