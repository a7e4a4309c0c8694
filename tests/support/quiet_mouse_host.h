// The graph mouse's view of a window that draws on a surface of the caller's and shows nothing else.
#pragma once

#include "display/graph_mouse.h"
#include "display/scope_data.h"
#include "display/scope_painter.h"

namespace testing_support {

class QuietMouseHost : public GraphMouseHost {
public:
    // paintBackground: a repaint clears the plot first, as the view's full repaint does.
    QuietMouseHost(const ProgramState& state, gfx::Dc& dc, const ScopeFonts& fonts, const ScopeData& data,
                   bool paintBackground = false)
        : m_state(state), m_dc(dc), m_fonts(fonts), m_data(data), m_paintBackground(paintBackground) {}
    gfx::Dc* BackBuffer() override { return &m_dc; }
    const ScopeFonts& Fonts() override { return m_fonts; }
    ScopeData Data() override { return m_data; }
    void KeepPaintResult(const ScopePaintResult&) override {}
    void PaintScope(bool) override {
        ScopePainter painter(m_state, m_dc, m_fonts, m_data);
        if (m_paintBackground) painter.PaintBackground();
        painter.PaintScope();
    }
    void BlitToScreen() override {}
    bool CaptureRunning() override { return false; }
    void ShowActiveChannel() override {}
    double TimePerDivision() override { return 50; }
    void ShowTimeBaseStep(int) override {}
    void ShowPositionBar(int) override {}
    void ApplyTimeBase(bool) override {}
    void DrawMeasurementMark(int, int) override {}
    void ReloadEnlargementBackup() override {}
    void RunFirstMoveCheck() override {}

private:
    const ProgramState& m_state;
    gfx::Dc& m_dc;
    const ScopeFonts& m_fonts;
    const ScopeData& m_data;
    bool m_paintBackground;
};

}  // namespace testing_support
