// The graph comments' table: which comment a right click names, the box a comment's text needs, and
// the move of the view's stored pixels from one plot rectangle to another.
#include "display/graph_comments.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "state/display_state.h"
#include "state/text_state.h"
#include "state/program_state.h"

namespace {

// The stored count held to the table's size, so that a count out of range cannot lead an index
// past the array.
int Count(const ProgramState& state) {
    return std::clamp(state.texts.graphCommentCount, 0, static_cast<int>(state.texts.graphComments.size()));
}

// Infinities of either sign and NaN go to the positive limit. They are tested first because clamp
// would hand a NaN back unchanged.
double BoundedPixel(double v) {
    if (!std::isfinite(v)) return kCommentPixelLimit;
    return std::clamp(v, -static_cast<double>(kCommentPixelLimit), static_cast<double>(kCommentPixelLimit));
}
// Takes 64 bits so that an edge plus a movement is summed without overflow before it is bounded.
int32_t BoundedPixel(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, -kCommentPixelLimit, kCommentPixelLimit));
}

bool NearAnchor(const GraphComment& c, gfx::Point p) {
    return std::fabs(c.anchorX - p.x) <= 4 && std::fabs(c.anchorY - p.y) <= 4;
}

}  // namespace

// The lowest index wins when comments overlap. Hidden comments are found too, since `visible` is
// not looked at.
int FindCommentToEdit(const ProgramState& state, gfx::Point p) {
    for (int i = 0; i < Count(state); ++i) {
        const GraphComment& c = state.texts.graphComments[static_cast<size_t>(i)];
        const bool inBox = p.x >= c.box[0] && p.x < c.box[2] && p.y >= c.box[1] && p.y < c.box[3];
        if (NearAnchor(c, p) || inBox) return i;
    }
    return -1;
}

// Must find hidden comments as well, or a hidden one could not be named to be shown again.
int FindCommentToToggle(const ProgramState& state, gfx::Point p) {
    for (int i = 0; i < Count(state); ++i) {
        const GraphComment& c = state.texts.graphComments[static_cast<size_t>(i)];
        const bool inBox = p.x >= c.box[0] && p.x <= c.box[2] && p.y >= c.box[1] && p.y <= c.box[3];
        if (inBox || NearAnchor(c, p)) return i;
    }
    return -1;
}

std::array<int32_t, 4> CommentBox(int left, int bottom, const std::string& text, int lineHeight, int charWidth) {
    const int breaks = CommentLineBreaks(text);
    int width = static_cast<int>(text.size());
    if (breaks > 0) {
        // The distance between successive line feeds, the first from the start; the text after the last
        // line feed does not count.
        width = 0;
        long long previous = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\n') continue;
            // From the second line on the distance includes one line feed: "ab", a feed, "cdef"
            // and a feed give 2 and then 7 - 2 = 5.
            width = std::max(width, static_cast<int>(static_cast<long long>(i) - previous));
            previous = static_cast<long long>(i);
        }
    }
    // The box grows upward from its fixed bottom: with two breaks and a line height of 15 the top
    // lies 3 * 16 = 48 pixels above it.
    return {left, bottom - (breaks + 1) * (lineHeight + 1), left + width * charWidth, bottom};
}

int AddComment(ProgramState& state, gfx::Point p, const std::string& text, int lineHeight, int charWidth) {
    const int index = Count(state);
    if (index >= static_cast<int>(state.texts.graphComments.size())) return -1;
    GraphComment& c = state.texts.graphComments[static_cast<size_t>(index)];
    c = GraphComment{};
    c.anchorX = p.x;
    c.anchorY = p.y;
    // Only the left and bottom edges matter here; EditComment derives the other two from the text.
    // With y growing downwards, minus 25 is above the point.
    c.box = {p.x + 25, 0, 0, p.y - 25};
    c.visible = 1;
    c.displayMode = state.display.displayMode;
    // The count goes up before EditComment is called, which refuses an index at or past the count.
    state.texts.graphCommentCount = index + 1;
    EditComment(state, index, text, lineHeight, charWidth);
    return index;
}

void EditComment(ProgramState& state, int index, const std::string& text, int lineHeight, int charWidth) {
    if (index < 0 || index >= Count(state)) return;
    GraphComment& c = state.texts.graphComments[static_cast<size_t>(index)];
    c.text = text;
    // Rebuilds the box from its own left and bottom edges, so a longer text extends it to the
    // right and upward only.
    c.box = CommentBox(c.box[0], c.box[3], text, lineHeight, charWidth);
}

void DeleteComment(ProgramState& state, int index) {
    const int count = Count(state);
    if (index < 0 || index >= count) return;
    for (int i = index; i + 1 < count; ++i)
        state.texts.graphComments[static_cast<size_t>(i)] = state.texts.graphComments[static_cast<size_t>(i + 1)];
    // Clears the place freed at the end, which still holds a copy of the last comment.
    state.texts.graphComments[static_cast<size_t>(count - 1)] = GraphComment{};
    state.texts.graphCommentCount = count - 1;
}

void ToggleComment(ProgramState& state, int index) {
    if (index < 0 || index >= Count(state)) return;
    GraphComment& c = state.texts.graphComments[static_cast<size_t>(index)];
    c.visible = c.visible ? 0 : 1;
}

bool UsesRoundedWidth(int displayMode) {
    return displayMode == DisplayMode::Channel1VsChannel2 || displayMode == DisplayMode::Channel2VsChannel1 ||
           displayMode == DisplayMode::ChannelAVsB || displayMode == DisplayMode::TitrationXY;
}

double MapPlotX(double x, const PlotRect& from, const PlotRect& to, bool roundedWidth) {
    const int fromWidth = roundedWidth ? from.width16 : from.width, toWidth = roundedWidth ? to.width16 : to.width;
    if (fromWidth <= 0 || toWidth <= 0) return x;
    // A pixel 100 right of the old left edge, in a plot going from 400 to 800 wide, lands 200
    // right of the new one.
    return (x - from.left) * toWidth / fromWidth + to.left;
}

double MapPlotY(double y, const PlotRect& from, const PlotRect& to) {
    if (from.height <= 0 || to.height <= 0) return y;
    return (y - from.top) * to.height / from.height + to.top;
}

void MapGraphComments(ProgramState& state, const PlotRect& from, const PlotRect& to) {
    for (int i = 0; i < Count(state); ++i) {
        GraphComment& c = state.texts.graphComments[static_cast<size_t>(i)];
        // Bounded before the mapping, so that the anchors are finite and the differences below fit
        // llround.
        BoundCommentPixels(c);
        // A plot of another size may carry a pixel far out: the result is bounded again.
        const double x = BoundedPixel(MapPlotX(c.anchorX, from, to, UsesRoundedWidth(c.displayMode)));
        const double y = BoundedPixel(MapPlotY(c.anchorY, from, to));
        // Whole pixels of movement, so that a box drawn at whole pixels keeps its place beside the anchor.
        const int64_t dx = std::llround(x - c.anchorX), dy = std::llround(y - c.anchorY);
        c.anchorX = x;
        c.anchorY = y;
        c.box = {BoundedPixel(c.box[0] + dx), BoundedPixel(c.box[1] + dy), BoundedPixel(c.box[2] + dx),
                 BoundedPixel(c.box[3] + dy)};
    }
}

void BoundCommentPixels(GraphComment& c) {
    c.anchorX = BoundedPixel(c.anchorX);
    c.anchorY = BoundedPixel(c.anchorY);
    for (int32_t& edge : c.box) edge = BoundedPixel(int64_t{edge});
    // Comes after the bounding: ordered edges give the width and height in KeepCommentsOnPlot a
    // value of 0 or more.
    if (c.box[0] > c.box[2]) std::swap(c.box[0], c.box[2]);
    if (c.box[1] > c.box[3]) std::swap(c.box[1], c.box[3]);
}

// Leaves a comment alone only if its anchor and two opposite corners of its box are all in the
// wider area; one of them outside moves anchor and box together.
void KeepCommentsOnPlot(ProgramState& state, const PlotRect& plot) {
    if (plot.width <= 0 || plot.height <= 0) return;
    // Where a window may show a comment: the plot and half its size past each edge.
    const double left = plot.left - plot.width / 2.0, right = plot.left + 1.5 * plot.width;
    const double top = plot.top - plot.height / 2.0, bottom = plot.top + 1.5 * plot.height;
    auto within = [&](double x, double y) { return x >= left && x <= right && y >= top && y <= bottom; };
    for (int i = 0; i < Count(state); ++i) {
        GraphComment& c = state.texts.graphComments[static_cast<size_t>(i)];
        BoundCommentPixels(c);
        if (within(c.anchorX, c.anchorY) && within(c.box[0], c.box[1]) && within(c.box[2], c.box[3])) continue;
        c.anchorX = std::clamp(c.anchorX, static_cast<double>(plot.left), static_cast<double>(plot.left + plot.width));
        c.anchorY = std::clamp(c.anchorY, static_cast<double>(plot.top), static_cast<double>(plot.top + plot.height));
        const int width = std::min(c.box[2] - c.box[0], plot.width / 2),
                  height = std::min(c.box[3] - c.box[1], plot.height / 2);
        // The same 25 pixels right and up as in AddComment, with the box standing on y.
        const int x = static_cast<int>(c.anchorX) + 25, y = static_cast<int>(c.anchorY) - 25;
        c.box = {x, y - height, x + width, y};
    }
}
