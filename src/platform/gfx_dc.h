// A drawing surface with the semantics the painters rely on: selected pen and font, current position,
// text alignment and background, fonts by cell height; implemented over wxDC and by a recorder in tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

using Colour = uint32_t;  // 0x00BBGGRR
constexpr Colour Rgb(int r, int g, int b) {
    return static_cast<Colour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(Colour c) { return c & 0xFF; }
constexpr int GreenOf(Colour c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(Colour c) { return (c >> 16) & 0xFF; }

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};
struct Size {
    int cx = 0, cy = 0;
    bool operator==(const Size&) const = default;
};
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

enum class PenStyle { Solid, Dash, Dot, DashDot, Null };
struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;
    Colour colour = 0;
    bool operator==(const Pen&) const = default;
};

struct Font {
    int height = 10;   // cell height in pixels (character height with characterHeight)
    int weight = 400;  // 400 normal, 600 semibold, 700 bold, 800 extra bold
    std::string face = "Arial";
    int escapement = 0;  // tenths of a degree, counter-clockwise
    // The printer fonts are chosen by character height (the em, without the internal leading).
    bool characterHeight = false;
    bool operator==(const Font&) const = default;
};
// Cell height over character height of Arial (its ascent plus descent over its em).
inline constexpr double kCellPerCharacterHeight = 2355.0 / 2048.0;
// The cell height a font is drawn with.
inline int CellHeightOf(const Font& font) {
    return font.characterHeight ? static_cast<int>(font.height * kCellPerCharacterHeight + 0.5) : font.height;
}

// Metrics of the selected font: the cell height and the average character width.
struct TextMetrics {
    int height = 0;
    int averageWidth = 0;
};

// Text alignment flags as the painters use them.
inline constexpr unsigned TA_LEFT = 0;
inline constexpr unsigned TA_RIGHT = 2;
inline constexpr unsigned TA_CENTER = 6;
inline constexpr unsigned TA_TOP = 0;
inline constexpr unsigned TA_BOTTOM = 8;
inline constexpr unsigned TA_BASELINE = 24;

enum class BackgroundMode { Transparent = 1, Opaque = 2 };

class Dc {
public:
    virtual ~Dc() = default;

    virtual void SelectPen(const Pen& pen) = 0;
    virtual void SelectFont(const Font& font) = 0;
    virtual void SetTextColour(Colour colour) = 0;
    virtual void SetBackgroundColour(Colour colour) = 0;
    virtual void SetBackgroundMode(BackgroundMode mode) = 0;
    virtual void SetTextAlign(unsigned flags) = 0;

    // Lines draw from the current position up to, but not including, the end point.
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    virtual void Polyline(const std::vector<Point>& points) = 0;
    // Text is Windows-1252 bytes; Symbol-font text is drawn as the Greek letters it stands for.
    virtual void TextOut(int x, int y, std::string_view text) = 0;
    virtual Size GetTextExtent(std::string_view text) = 0;
    virtual TextMetrics GetTextMetrics() = 0;
    // Text word-wrapped into the rectangle from its top left, in the selected font and text colour;
    // CR LF (or LF) breaks a line, and lines below the rectangle's bottom are left out.
    virtual void DrawWrappedText(const Rect& rect, std::string_view text) = 0;
    virtual void FillSolidRect(const Rect& rect, Colour colour) = 0;
    virtual void FrameRect(const Rect& rect, Colour colour) = 0;
    // Outline in the selected pen, inside in the given fill colour (or hollow).
    virtual void Ellipse(const Rect& rect, Colour fill, bool hollow = false) = 0;
    virtual void SetPixel(int x, int y, Colour colour) = 0;
    // Copies a w x h block from `source` at (sx, sy) to (x, y) here.
    virtual void BitBlt(int x, int y, int w, int h, Dc& source, int sx, int sy) = 0;
};

// The lines of text word-wrapped to `width` as `measure` gives text widths: CR LF or LF breaks a line,
// a word wider than the width stands on a line of its own (cut into pieces that fit).
template <typename Measure>
std::vector<std::string> WrapTextLines(std::string_view text, int width, Measure measure);

// The face a program font name is drawn with here: Arial -> Liberation Sans, MS Sans Serif -> DejaVu Sans.
std::string MapFaceName(std::string_view face);
// Symbol-font text as UTF-8: Latin letters become the Greek letters the Symbol font shows for them.
std::string SymbolTextToUtf8(std::string_view text);

template <typename Measure>
std::vector<std::string> WrapTextLines(std::string_view text, int width, Measure measure) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        std::string line;
        size_t i = 0;
        if (paragraph.empty()) lines.emplace_back();
        while (i < paragraph.size()) {
            size_t wordEnd = paragraph.find(' ', i);
            if (wordEnd == std::string_view::npos) wordEnd = paragraph.size();
            const std::string_view word = paragraph.substr(i, wordEnd - i);
            std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
            if (line.empty() || measure(candidate) <= width) {
                line = std::move(candidate);
            } else {
                lines.push_back(line);
                line = std::string(word);
            }
            // A word too long for a line of its own is cut where it stops fitting.
            while (line.size() > 1 && measure(line) > width) {
                size_t fit = line.size() - 1;
                while (fit > 1 && measure(std::string_view(line).substr(0, fit)) > width) --fit;
                lines.push_back(line.substr(0, fit));
                line.erase(0, fit);
            }
            i = wordEnd + 1;
        }
        if (!line.empty()) lines.push_back(line);
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace gfx
