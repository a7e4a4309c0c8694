// The pictures of the "Examples" dialog: a good sine wave on a scope screen and two distorted ones.
#include "display/example_pictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr gfx::Size kSize{200, 100};
constexpr gfx::Colour kScreen = gfx::Rgb(0, 0, 0);
constexpr gfx::Colour kGrid = gfx::Rgb(108, 108, 108);
constexpr gfx::Colour kTrace = gfx::Rgb(0, 255, 0);
constexpr gfx::Colour kFrame = gfx::Rgb(192, 192, 192);
constexpr int kCycles = 2;
constexpr double kAmplitude = 0.8;  // of half the height

// The wave's value at phase t (radians), in -1 .. 1.
double WaveAt(int pictureId, double t) {
    const double sine = std::sin(t);
    if (pictureId == kPictureClippedSine) return std::clamp(1.6 * sine, -0.75, 0.75) / 0.8;
    // Overloaded speaker: the top flattens softly and the bottom stretches, with a second harmonic.
    return std::tanh(1.8 * sine) / std::tanh(1.8) * 0.85 + 0.25 * std::sin(2 * t + 0.6) - 0.05;
}

}  // namespace

gfx::Size ExamplePictureSize() { return kSize; }

std::vector<gfx::Point> ExampleWavePoints(int pictureId) {
    std::vector<gfx::Point> points;
    if (pictureId != kPictureGoodSine && pictureId != kPictureClippedSine && pictureId != kPictureDistortedSine) {
        return points;
    }
    const double middle = (kSize.cy - 1) / 2.0;
    for (int x = 0; x < kSize.cx; ++x) {
        const double t = 2 * std::numbers::pi * kCycles * x / (kSize.cx - 1);
        const double value = pictureId == kPictureGoodSine ? std::sin(t) : WaveAt(pictureId, t);
        const int y = static_cast<int>(std::lround(middle - value * kAmplitude * middle));
        points.push_back({x, std::clamp(y, 1, kSize.cy - 2)});
    }
    return points;
}

bool DrawExamplePicture(gfx::Dc& dc, int pictureId) {
    const std::vector<gfx::Point> points = ExampleWavePoints(pictureId);
    if (points.empty()) return false;
    dc.FillSolidRect({0, 0, kSize.cx, kSize.cy}, kScreen);
    dc.SelectPen({gfx::PenStyle::Dot, 1, kGrid});
    for (int x = kSize.cx / 8; x < kSize.cx; x += kSize.cx / 8) {
        dc.MoveTo(x, 0);
        dc.LineTo(x, kSize.cy);
    }
    for (int y = kSize.cy / 4; y < kSize.cy; y += kSize.cy / 4) {
        dc.MoveTo(0, y);
        dc.LineTo(kSize.cx, y);
    }
    dc.SelectPen({gfx::PenStyle::Solid, 2, kTrace});
    dc.Polyline(points);
    dc.FrameRect({0, 0, kSize.cx, kSize.cy}, kFrame);
    return true;
}
