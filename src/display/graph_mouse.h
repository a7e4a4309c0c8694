// The mouse on the scope's plot: two-point measurement, selection band, zoom clicks, comment drags, the
// split line of the heat graphs, the X-Y cross-hair and the live coordinates; window-free behind a host.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "display/scope_painter.h"
#include "platform/gfx_dc.h"

// What the mouse tools need of the view.
class GraphMouseHost {
public:
    virtual ~GraphMouseHost() = default;
    // The back buffer with the view's fonts and the document's buffers; null before the view is set up.
    virtual gfx::Dc* BackBuffer() = 0;
    virtual const ScopeFonts& Fonts() = 0;
    virtual ScopeData Data() = 0;
    // Keeps what a painter computed (and shows a channel a measurement made active).
    virtual void KeepPaintResult(const ScopePaintResult& result) = 0;
    // Paints the scope into the back buffer, and with `blit` shows it.
    virtual void PaintScope(bool blit) = 0;
    virtual void BlitToScreen() = 0;
    virtual bool CaptureRunning() = 0;
    // The form shows g_ActiveChannel's scales and radio.
    virtual void ShowActiveChannel() = 0;
    // The time-per-division value of edit 1092.
    virtual double TimePerDivision() = 0;
    // The ms/div member becomes preset k's value, spin 1093 shows k and the controls take the members.
    virtual void ShowTimeBaseStep(int k) = 0;
    virtual void ShowPositionBar(int position) = 0;
    // Applies the ms/div value to every channel; `centre` centres each window on its bar position.
    virtual void ApplyTimeBase(bool centre) = 0;
    // The small black mark that removes a measurement cross, and a repaint.
    virtual void DrawMeasurementMark(int x, int y) = 0;
    // The enlargement's backup is loaded again.
    virtual void ReloadEnlargementBackup() = 0;
    // The first mouse move of a run checks the installation.
    virtual void RunFirstMoveCheck() = 0;
};

// The comment that a press found under the cursor, and where it was then.
struct CommentDragState {
    bool boxDrag = false;
    bool anchorDrag = false;
    int index = 0;
    gfx::Point anchorStart;
    std::array<int, 4> boxStart{};
};

// The cursor the plot shows under the mouse.
enum class PlotCursor { Default, ZoomIn, ZoomOut, CrossCh1, CrossCh2, CrossCh3, Cross };
PlotCursor ChooseCursor(const ProgramState& state, gfx::Point point);

// The readout lines of the mouse move (51 blanks when not rebuilt) and the time of line 1's channel.
struct CoordinateLines {
    std::array<std::string, 4> lines;
    int lineOneChannel = 0;  // 0 when no line was built
    double lineOneTime = 0;
};
CoordinateLines BuildCoordinateLines(const ProgramState& state, gfx::Point point, const ScopeData& data);

class GraphMouse {
public:
    // The mouse tools change the program's state they work on: the caller's.
    GraphMouse(GraphMouseHost& host, ProgramState& state) : m_host(host), m_state(state) {}

    // The handlers take the position the event carries, in back-buffer pixels.
    void OnLButtonDown(gfx::Point point);
    void OnLButtonUp(gfx::Point point);
    void OnLButtonDblClk();
    void OnMouseMove(gfx::Point point);
    // Keeps a right click strictly inside the plot for the comment commands.
    void OnRButtonDown(gfx::Point point);
    // "Clear Measurements": a zoom tool only goes off; else the marks go and clicks measure again.
    void OnClearMeasurements();

    const CommentDragState& Drag() const { return m_drag; }

private:
    void Zoom(gfx::Point point);
    void Measure(gfx::Point point);
    void DrawHint(const std::string& text);
    void DrawCross(gfx::Point point);
    void DrawSecondPointReadouts(int mode, gfx::Point second, gfx::Point first, bool upper);
    void DrawCoordinates(gfx::Point point);
    void DrawSampledValues(const CoordinateLines& readout, const ScopeData& data);
    void TrackXYLines(gfx::Point point);
    bool DragComment(gfx::Point point);
    void DrawBand(gfx::Point point);

    GraphMouseHost& m_host;
    ProgramState& m_state;
    bool m_firstMoveCheckPending = true;  // the first move of a run checks the installation (g_FirstMoveCheckPending)
    CommentDragState m_drag;
};
