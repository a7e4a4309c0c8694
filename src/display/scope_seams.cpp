// Painters of the display modes and overlays that later work builds: each draws nothing yet.
#include "display/scope_painter.h"

#include <algorithm>

#include "state/globals_acquisition.h"
#include "state/globals_sensors.h"

void ScopePainter::PaintMeterPanel3Ch(bool) {}
void ScopePainter::PaintMeterPanel4Ch(bool) {}
void ScopePainter::PaintLoggerMeterPanel(bool) {}
void ScopePainter::DrawMeterYAxis3Ch(int, int) {}
void ScopePainter::DrawMeterYAxis4Ch(int, int) {}
void ScopePainter::PaintFirst3Separate(int, int, int, int, float, float) {}
void ScopePainter::PaintLoggerOsc(int, int, int, int, float, float) {}
void ScopePainter::PaintChannel1Vs2(int, int) {}
void ScopePainter::PaintChannelAVsB() {}
void ScopePainter::PaintTitrationXY(bool) {}
void ScopePainter::PaintChannelsAAndBOverlap(int, int, int, int, float, float) {}
void ScopePainter::PaintChannelsAAndBSeparate(int, int, int, int, float, float) {}
void ScopePainter::DrawMeasurementOverlay() {}
void ScopePainter::DrawAmplitudeStats(int, int) {}
void ScopePainter::DrawMaxMinStats(int, int) {}
// Until the sensor catalogue names quantities, a channel is named by its sensor.
std::string ScopePainter::GetChannelQuantityName(int channel) const {
    if (channel < 1 || channel > 6) return "";
    const int code = std::clamp(g_ChannelSensor[static_cast<size_t>(channel - 1)], 0, kSensorCodeCount - 1);
    return g_SensorName[static_cast<size_t>(code)] + " ";
}
