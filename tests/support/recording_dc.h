// A gfx::Dc that records every call as a line of text, for golden call logs of the painters.
#pragma once

#include <string>
#include <vector>

#include "platform/gfx_dc.h"

namespace testing_support {

class RecordingDc : public gfx::Dc {
public:
    void SelectPen(const gfx::Pen& pen) override;
    void SelectFont(const gfx::Font& font) override;
    void SetTextColour(gfx::Colour colour) override;
    void SetBackgroundColour(gfx::Colour colour) override;
    void SetBackgroundMode(gfx::BackgroundMode mode) override;
    void SetTextAlign(unsigned flags) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Polyline(const std::vector<gfx::Point>& points) override;
    void TextOut(int x, int y, std::string_view text) override;
    gfx::Size GetTextExtent(std::string_view text) override;
    // The font's height and charWidth.
    gfx::TextMetrics GetTextMetrics() override;
    void DrawWrappedText(const gfx::Rect& rect, std::string_view text) override;
    void FillSolidRect(const gfx::Rect& rect, gfx::Colour colour) override;
    void FrameRect(const gfx::Rect& rect, gfx::Colour colour) override;
    void Ellipse(const gfx::Rect& rect, gfx::Colour fill, bool hollow) override;
    void SetPixel(int x, int y, gfx::Colour colour) override;
    void BitBlt(int x, int y, int w, int h, gfx::Dc& source, int sx, int sy) override;

    const std::vector<std::string>& Calls() const { return m_calls; }
    // All calls, one a line.
    std::string Log() const;
    void Clear() { m_calls.clear(); }
    // Text extents are the character count times this width, by the font's height.
    int charWidth = 6;

private:
    void Record(std::string line) { m_calls.push_back(std::move(line)); }
    int m_fontHeight = 10;
    std::vector<std::string> m_calls;
};

}  // namespace testing_support
