// The graph comments' table: which comment a right click names, the box a comment's text needs, and
// the move of the view's stored pixels from one plot rectangle to another.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/gfx_dc.h"
#include "state/display_state.h"
#include "state/text_state.h"

struct ProgramState;

// The first comment whose anchor lies within 4 pixels of p or whose box holds p (right and bottom edges
// outside), whatever its display mode; -1 when none.
int FindCommentToEdit(const ProgramState& state, gfx::Point p);
// The same with every box edge inside, for Show/Hide.
int FindCommentToToggle(const ProgramState& state, gfx::Point p);
// The box of a text whose box keeps its left and bottom edges: as wide as its longest line counted
// between line feeds, one line height plus 1 per line high.
std::array<int32_t, 4> CommentBox(int left, int bottom, const std::string& text, int lineHeight, int charWidth);
// A new comment at p in the current display mode, its box's lower-left corner 25 pixels right of and
// above p; -1 when the ten places are taken.
int AddComment(ProgramState& state, gfx::Point p, const std::string& text, int lineHeight, int charWidth);
void EditComment(ProgramState& state, int index, const std::string& text, int lineHeight, int charWidth);
// Removes a comment; the later ones move down.
void DeleteComment(ProgramState& state, int index);
// Shows a hidden comment or hides a shown one.
void ToggleComment(ProgramState& state, int index);

// Whether a display mode's horizontal pixels run over the width rounded to 16 (the X-Y views).
bool UsesRoundedWidth(int displayMode);
// A pixel of the plot `from` at the same place of the plot `to`: x through the widths (those rounded to
// 16 in the X-Y views), y through the heights. A plot without width or height (an older file's) leaves
// the pixel as it is.
double MapPlotX(double x, const PlotRect& from, const PlotRect& to, bool roundedWidth);
double MapPlotY(double y, const PlotRect& from, const PlotRect& to);
// Moves every graph comment's anchor from the plot `from` to the plot `to`, each by the width of its own
// display mode; its box keeps its size and its distance from the anchor.
void MapGraphComments(ProgramState& state, const PlotRect& from, const PlotRect& to);

// Pixels beyond any window. A comment's anchor and box edges within it keep every sum that places,
// moves or draws the comment far inside an int.
inline constexpr int kCommentPixelLimit = 1 << 20;
// Bounds a comment read from a file: anchors that are no number go to the limit, so that the view
// brings them onto the plot; box edges are bounded and put in order.
void BoundCommentPixels(GraphComment& comment);
// Brings each comment that lies far off the plot (beyond half the plot's size past an edge, where no
// window shows it) onto the plot: its anchor to the nearest point of the plot, its box beside the
// anchor as a new comment's is, no larger than half the plot. A plot without size changes nothing.
void KeepCommentsOnPlot(ProgramState& state, const PlotRect& plot);
