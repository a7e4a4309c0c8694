// Overlays that later work builds: the fit curves of the X-Y views; each draws nothing yet.
#include "display/scope_painter.h"

void ScopePainter::DrawRegressionLine(int, int, int, int) {}
void ScopePainter::DrawNonlinearFit(int, int, int, int) {}
void ScopePainter::DrawLeastSquaresFit(int, int, int, int) {}
void ScopePainter::DrawTwoSegmentFit(int, int, int, int, double) {}
