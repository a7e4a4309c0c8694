// A gfx::Dc that records every call as a line of text, for golden call logs of the painters.
#include "support/recording_dc.h"

#include <cstdio>

namespace testing_support {
namespace {

// Formats a colour as # and two lowercase hex digits each for red, green and blue, so 255, 128, 0
// becomes "#ff8000". Golden logs compare this text exactly, zero padding included.
std::string Hex(gfx::Colour c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", gfx::RedOf(c), gfx::GreenOf(c), gfx::BlueOf(c));
    return buffer;
}

// Writes the four edges in the order left, top, right, bottom, not a width and height. BitBlt is
// the exception in the log: it writes its size as WxH.
std::string RectText(const gfx::Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

}  // namespace

// The style is logged as the enum's integer value, so reordering the pen styles changes existing
// golden logs.
void RecordingDc::SelectPen(const gfx::Pen& pen) {
    Record("pen " + std::to_string(static_cast<int>(pen.style)) + " " + std::to_string(pen.width) + " " +
           Hex(pen.colour));
}
void RecordingDc::SelectFont(const gfx::Font& font) {
    // GetTextExtent and GetTextMetrics answer from this height, so a painter has to select its
    // font before measuring. Until then the member's initial height applies.
    m_fontHeight = gfx::CellHeightOf(font);
    // Logs the height as requested, which may differ from the cell height kept above for
    // measuring.
    Record("font " + font.face + " " + std::to_string(font.height) + " " + std::to_string(font.weight) + " " +
           std::to_string(font.escapement) + (font.characterHeight ? " char" : ""));
}
void RecordingDc::SetTextColour(gfx::Colour colour) { Record("textcolour " + Hex(colour)); }
void RecordingDc::SetBackgroundColour(gfx::Colour colour) { Record("bkcolour " + Hex(colour)); }
void RecordingDc::SetBackgroundMode(gfx::BackgroundMode mode) {
    Record(mode == gfx::BackgroundMode::Opaque ? "bkmode opaque" : "bkmode transparent");
}
void RecordingDc::SetTextAlign(unsigned flags) { Record("align " + std::to_string(flags)); }
void RecordingDc::MoveTo(int x, int y) { Record("moveto " + std::to_string(x) + "," + std::to_string(y)); }
void RecordingDc::LineTo(int x, int y) { Record("lineto " + std::to_string(x) + "," + std::to_string(y)); }
// Logs the whole line as one call; an empty point list still leaves the bare word "polyline".
void RecordingDc::Polyline(const std::vector<gfx::Point>& points) {
    std::string line = "polyline";
    for (const auto& p : points) line += " " + std::to_string(p.x) + "," + std::to_string(p.y);
    Record(line);
}
// The text is quoted but not escaped, so a line break inside it also breaks the line in Log().
void RecordingDc::TextOut(int x, int y, std::string_view text) {
    Record("text " + std::to_string(x) + "," + std::to_string(y) + " \"" + std::string(text) + "\"");
}
// Measuring is not recorded, so extra measurements leave a golden log unchanged. The width counts
// bytes: "abc" is 18 wide at the default charWidth of 6, and a multi-byte UTF-8 character counts
// once for each of its bytes.
gfx::Size RecordingDc::GetTextExtent(std::string_view text) {
    return {static_cast<int>(text.size()) * charWidth, m_fontHeight};
}
gfx::TextMetrics RecordingDc::GetTextMetrics() { return {m_fontHeight, charWidth}; }
void RecordingDc::DrawWrappedText(const gfx::Rect& rect, std::string_view text) {
    Record("wrapped " + RectText(rect) + " \"" + std::string(text) + "\"");
}
void RecordingDc::FillSolidRect(const gfx::Rect& rect, gfx::Colour colour) {
    Record("fill " + RectText(rect) + " " + Hex(colour));
}
void RecordingDc::FrameRect(const gfx::Rect& rect, gfx::Colour colour) {
    Record("frame " + RectText(rect) + " " + Hex(colour));
}
// A hollow ellipse logs no colour, as its fill argument has no effect.
void RecordingDc::Ellipse(const gfx::Rect& rect, gfx::Colour fill, bool hollow) {
    Record("ellipse " + RectText(rect) + (hollow ? std::string(" hollow") : " " + Hex(fill)));
}
void RecordingDc::SetPixel(int x, int y, gfx::Colour colour) {
    Record("pixel " + std::to_string(x) + "," + std::to_string(y) + " " + Hex(colour));
}
// The source Dc is neither read nor logged; only the geometry is.
void RecordingDc::BitBlt(int x, int y, int w, int h, gfx::Dc&, int sx, int sy) {
    Record("bitblt " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h) +
           " from " + std::to_string(sx) + "," + std::to_string(sy));
}

std::string RecordingDc::Log() const {
    std::string log;
    for (const auto& c : m_calls) log += c + "\n";
    return log;
}

}  // namespace testing_support
