// The pictures of the "Examples" dialog: a good sine wave on a scope screen and two distorted ones.
#pragma once

#include <vector>

#include "platform/gfx_dc.h"

enum ExamplePictureId {
    kPictureGoodSine = 254,
    kPictureClippedSine = 255,    // the tops cut off: the input level is too high
    kPictureDistortedSine = 256,  // rounded and lopsided: the loudspeaker or the microphone overloads
};

// Every example picture is this size.
gfx::Size ExamplePictureSize();
// The trace of a picture: one point per pixel column, y growing downwards, inside the picture.
std::vector<gfx::Point> ExampleWavePoints(int pictureId);
// Draws the screen, its grid and the trace into (0, 0) .. size; false (nothing drawn) for an unknown id.
bool DrawExamplePicture(gfx::Dc& dc, int pictureId);
