// The pictures of the sensor and calibration dialogs: banners and connection diagrams, drawn on a gfx::Dc.
#include "sensors/setup_pictures.h"

#include <string>

namespace {

using gfx::Colour;
using gfx::Rgb;

// Draws the dialogs' banners and connection diagrams from fixed coordinates. DrawSetupPicture maps
// an id to Banner or to one of three diagram functions, which paint the background first and then
// add parts from shared helpers. Computer and InterfaceBox return the points where cables attach,
// so the wiring follows those parts if they move. The helpers leave their pen, font and text
// settings selected in the Dc, so drawing code selects what it needs beforehand.
constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kBlack = Rgb(0, 0, 0);
constexpr Colour kBannerBlue = Rgb(0, 108, 206);
constexpr Colour kCaptionBlue = Rgb(0, 64, 128);
constexpr Colour kGrey = Rgb(192, 192, 192);
constexpr Colour kDarkGrey = Rgb(96, 96, 96);
constexpr Colour kScreenBlue = Rgb(40, 90, 160);
constexpr Colour kBoxOrange = Rgb(230, 140, 40);
constexpr Colour kCableGreen = Rgb(0, 128, 64);
constexpr Colour kSkin = Rgb(240, 200, 160);

constexpr gfx::Size kBannerSize{360, 48};
// Background fills this area and SetupPictureSize reports it, but the parts inside have fixed
// coordinates and do not scale with it.
constexpr gfx::Size kDiagramSize{320, 150};

// The pen stays selected afterwards, so an ellipse drawn next would get this width and colour
// unless another pen is chosen first.
void Line(gfx::Dc& dc, int x0, int y0, int x1, int y1, Colour colour, int width = 2) {
    dc.SelectPen({gfx::PenStyle::Solid, width, colour});
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

// By default x is the middle of the text and y its top. Alignment is set on every call because a
// banner's left or right alignment would otherwise carry over to the next text.
void Text(gfx::Dc& dc, int x, int y, const std::string& text, int height, Colour colour,
          unsigned align = gfx::TA_CENTER | gfx::TA_TOP, int weight = 600) {
    dc.SelectFont({height, weight, "Arial", 0});
    dc.SetTextColour(colour);
    dc.SetBackgroundMode(gfx::BackgroundMode::Transparent);
    dc.SetTextAlign(align);
    dc.TextOut(x, y, text);
}

void Banner(gfx::Dc& dc, const std::string& subtitle) {
    dc.FillSolidRect({0, 0, kBannerSize.cx, kBannerSize.cy}, kBannerBlue);
    // The darker strip covers the lowest 6 pixels, y 42 to 48, so it has to be painted after the
    // full fill.
    dc.FillSolidRect({0, kBannerSize.cy - 6, kBannerSize.cx, kBannerSize.cy}, kCaptionBlue);
    Text(dc, 12, 6, "Vantiro", 24, kWhite, gfx::TA_LEFT | gfx::TA_TOP, 800);
    Text(dc, kBannerSize.cx - 12, 16, subtitle, 14, kWhite, gfx::TA_RIGHT | gfx::TA_TOP);
}

void Background(gfx::Dc& dc) {
    dc.FillSolidRect({0, 0, kDiagramSize.cx, kDiagramSize.cy}, kWhite);
    dc.FrameRect({0, 0, kDiagramSize.cx, kDiagramSize.cy}, kGrey);
}

// A computer at the left; returns the point where its sound sockets are.
gfx::Point Computer(gfx::Dc& dc) {
    dc.FillSolidRect({14, 22, 100, 84}, kDarkGrey);
    // The screen is inset by 6 pixels on each side, which leaves the dark rectangle beneath
    // visible as a frame.
    dc.FillSolidRect({20, 28, 94, 78}, kScreenBlue);
    dc.FillSolidRect({50, 84, 64, 96}, kDarkGrey);
    dc.FillSolidRect({30, 96, 84, 102}, kDarkGrey);
    dc.FillSolidRect({10, 112, 104, 128}, kGrey);
    dc.FrameRect({10, 112, 104, 128}, kDarkGrey);
    dc.SelectPen({gfx::PenStyle::Solid, 1, kBlack});
    dc.Ellipse({94, 116, 102, 124}, kBlack);
    Text(dc, 57, 132, "Computer", 11, kBlack);
    // This is the centre of the socket circle drawn above, (94 + 102) / 2 and (116 + 124) / 2;
    // move both together.
    return {98, 120};
}

// The interface box; gives back its input and the sockets of channels 1 to 3.
void InterfaceBox(gfx::Dc& dc, gfx::Point& input, gfx::Point (&sockets)[3]) {
    const gfx::Rect box{150, 60, 230, 110};
    dc.FillSolidRect(box, kBoxOrange);
    dc.FrameRect(box, kBlack);
    Text(dc, 190, 64, "qLinker", 12, kBlack);
    for (int k = 0; k < 3; ++k) {
        // The sockets sit at x 162, 190 and 218, inside the box that spans 150 to 230.
        const int x = 162 + 28 * k;
        dc.SelectPen({gfx::PenStyle::Solid, 1, kBlack});
        dc.Ellipse({x - 5, 88, x + 5, 98}, kWhite);
        Text(dc, x, 98, std::to_string(k + 1), 9, kBlack);
        // The point is the top of the circle, not its centre, so a cable coming from above ends at
        // the rim.
        sockets[k] = {x, 88};
    }
    // The input lies on the left edge of the box, where the computer's cable arrives.
    input = {150, 100};
}

// A sensor probe above the box, its cable into the socket.
void SensorProbe(gfx::Dc& dc, gfx::Point socket) {
    const int x = 262;
    dc.FillSolidRect({x, 18, x + 40, 34}, kCableGreen);
    dc.FrameRect({x, 18, x + 40, 34}, kBlack);
    Line(dc, x + 40, 26, x + 56, 26, kDarkGrey, 4);
    Text(dc, x + 20, 36, "Sensor", 11, kBlack);
    // The cable runs left at y 26 until it is above the socket, then straight down. For channel 1
    // that is (262, 26) to (162, 26) to (162, 88).
    Line(dc, x, 26, socket.x, 26, kCableGreen);
    Line(dc, socket.x, 26, socket.x, socket.y, kCableGreen);
}

void BoxDiagram(gfx::Dc& dc, int channel) {
    Background(dc);
    const gfx::Point pc = Computer(dc);
    gfx::Point input;
    gfx::Point sockets[3];
    InterfaceBox(dc, input, sockets);
    // The cable takes three straight pieces: (98, 120) to (130, 120), up to (130, 100), then right
    // to the box input at (150, 100).
    Line(dc, pc.x, pc.y, 130, pc.y, kBlack);
    Line(dc, 130, pc.y, 130, input.y, kBlack);
    Line(dc, 130, input.y, input.x, input.y, kBlack);
    Text(dc, 125, 128, "Mic-In", 10, kBlack);
    // The check keeps the socket index within 0 to 2. Any other channel, such as the 0 passed for
    // kPictureBoxOnly, shows the box without a probe.
    if (channel >= 1 && channel <= 3) {
        SensorProbe(dc, sockets[channel - 1]);
        Text(dc, 240, 118, "Channel " + std::to_string(channel), 12, kCaptionBlue);
    } else {
        Text(dc, 250, 118, "No sensor", 12, kCaptionBlue);
    }
}

// x is the left edge of the head and y the middle height. The handle ends at x + 60, which is why
// TuningDiagram starts the cable at 260 for x = 200.
void Microphone(gfx::Dc& dc, int x, int y) {
    dc.SelectPen({gfx::PenStyle::Solid, 1, kBlack});
    dc.Ellipse({x, y - 9, x + 18, y + 9}, kDarkGrey);
    dc.FillSolidRect({x + 18, y - 4, x + 60, y + 4}, kDarkGrey);
}

void TuningDiagram(gfx::Dc& dc, bool voice) {
    Background(dc);
    const gfx::Point pc = Computer(dc);
    Microphone(dc, 200, 60);
    Line(dc, 260, 60, 290, 60, kBlack);
    Line(dc, 290, 60, 290, 140, kBlack);
    // The cable runs back along y 140, below the other parts, and then rises to the socket.
    Line(dc, 290, 140, pc.x, 140, kBlack);
    Line(dc, pc.x, 140, pc.x, pc.y, kBlack);
    Text(dc, 230, 74, "Microphone", 11, kBlack);
    if (voice) {
        dc.SelectPen({gfx::PenStyle::Solid, 1, kBlack});
        dc.Ellipse({130, 30, 180, 90}, kSkin);
        Line(dc, 168, 66, 178, 66, Rgb(180, 40, 40), 3);
    } else {
        dc.FillSolidRect({150, 38, 176, 82}, kDarkGrey);
        dc.SelectPen({gfx::PenStyle::Solid, 1, kBlack});
        dc.Ellipse({154, 48, 172, 72}, kGrey);
        Text(dc, 163, 86, "Speaker", 11, kBlack);
        Line(dc, pc.x - 4, pc.y, 150, 70, kBlack, 1);
    }
    // The bar lies in the gap between the sound source, which ends at x 176 or 180, and the
    // microphone head at 200. It fits both variants, so it is drawn outside the branch.
    Line(dc, 182, 100, 198, 100, kCaptionBlue, 1);
    Text(dc, 190, 102, "2 cm", 11, kCaptionBlue);
}

void EmfDiagram(gfx::Dc& dc) {
    Background(dc);
    const gfx::Point pc = Computer(dc);
    dc.SelectPen({gfx::PenStyle::Solid, 2, Rgb(184, 115, 51)});
    // The six turns are 12 wide but only 10 apart, so neighbours overlap by 2 and read as one
    // winding from x 190 to 252.
    for (int k = 0; k < 6; ++k) dc.Ellipse({190 + 10 * k, 40, 202 + 10 * k, 80}, kWhite, true);
    // The two halves of the magnet meet at x 240, above the coil.
    dc.FillSolidRect({200, 20, 240, 32}, Rgb(200, 30, 30));
    dc.FillSolidRect({240, 20, 280, 32}, Rgb(30, 30, 200));
    Text(dc, 240, 84, "Coil and magnet", 11, kBlack);
    Line(dc, 190, 60, 150, 60, kBlack);
    Line(dc, 150, 60, 150, pc.y, kBlack);
    Line(dc, 150, pc.y, pc.x, pc.y, kBlack);
    Text(dc, 150, 128, "Mic-In", 10, kBlack);
}

}  // namespace

gfx::Size SetupPictureSize(int pictureId) {
    switch (pictureId) {
        case kPictureEmfHeader:
        case kPictureHelpBanner:
        case kPictureTuningHeader:
        case kPictureBoxHeader:
        case kPictureCalibrationBanner: return kBannerSize;
        // Unknown ids also get the diagram size, so the size does not tell whether a picture
        // exists; the result of DrawSetupPicture does.
        default: return kDiagramSize;
    }
}

// A new banner id needs a case here and in SetupPictureSize, or it would be given the diagram
// size.
bool DrawSetupPicture(gfx::Dc& dc, int pictureId) {
    switch (pictureId) {
        case kPictureHelpBanner: Banner(dc, "Sensor Help"); return true;
        case kPictureCalibrationBanner: Banner(dc, "Calibration Information"); return true;
        case kPictureTuningHeader: Banner(dc, "Gain Tuning"); return true;
        case kPictureEmfHeader: Banner(dc, "Induced E.M.F. Sensor"); return true;
        case kPictureBoxHeader: Banner(dc, "qLinker Calibration"); return true;
        case kPictureToneTuning: TuningDiagram(dc, false); return true;
        case kPictureVoiceTuning: TuningDiagram(dc, true); return true;
        case kPictureEmfSetup: EmfDiagram(dc); return true;
        case kPictureBoxOnly: BoxDiagram(dc, 0); return true;
        case kPictureBoxChannel1: BoxDiagram(dc, 1); return true;
        case kPictureBoxChannel2: BoxDiagram(dc, 2); return true;
        case kPictureBoxChannel3: BoxDiagram(dc, 3); return true;
        default: return false;
    }
}
