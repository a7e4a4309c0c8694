// Overlays that later work builds: the measurement overlay and two-point readout, and the fit curves of
// the X-Y views; each draws nothing yet.
#include "display/scope_painter.h"

void ScopePainter::DrawMeasurementOverlay() {}
void ScopePainter::DrawTwoPointReadout(int, int, int, int, int, gfx::Colour) {}
void ScopePainter::DrawRegressionLine(int, int, int, int) {}
void ScopePainter::DrawNonlinearFit(int, int, int, int) {}
void ScopePainter::DrawLeastSquaresFit(int, int, int, int) {}
void ScopePainter::DrawTwoSegmentFit(int, int, int, int, double) {}
