// Overlays that later work builds: the measurement overlay and two-point readout, and the fit curves of
// the X-Y views; each draws nothing yet.
#include "display/scope_painter.h"

#include <algorithm>

#include "state/globals_acquisition.h"
#include "state/globals_sensors.h"

void ScopePainter::DrawMeasurementOverlay() {}
void ScopePainter::DrawTwoPointReadout(int, int, int, int, int, gfx::Colour) {}
void ScopePainter::DrawRegressionLine(int, int, int, int) {}
void ScopePainter::DrawNonlinearFit(int, int, int, int) {}
void ScopePainter::DrawLeastSquaresFit(int, int, int, int) {}
void ScopePainter::DrawTwoSegmentFit(int, int, int, int, double) {}
// Until the sensor catalogue names quantities, a channel is named by its sensor.
std::string ScopePainter::GetChannelQuantityName(int channel) const {
    if (channel < 1 || channel > 6) return "";
    const int code = std::clamp(g_ChannelSensor[static_cast<size_t>(channel - 1)], 0, kSensorCodeCount - 1);
    return g_SensorName[static_cast<size_t>(code)] + " ";
}
