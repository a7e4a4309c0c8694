// The pictures of the sensor and calibration dialogs: banners and connection diagrams, drawn on a gfx::Dc.
#pragma once

#include "platform/gfx_dc.h"

// The picture resources the dialogs show.
enum SetupPictureId {
    kPictureToneTuning = 207,   // microphone 2 cm from the loudspeaker
    kPictureVoiceTuning = 208,  // microphone 2 cm from the mouth
    kPictureEmfSetup = 209,     // induced E.M.F. sensor on the soundcard
    kPictureEmfHeader = 210,
    kPictureHelpBanner = 228,  // banner of the help dialog
    kPictureTuningHeader = 231,
    kPictureBoxHeader = 246,
    kPictureBoxChannel1 = 248,  // a sensor on channel 1, 2 or 3 of the box
    kPictureBoxChannel2 = 249,
    kPictureBoxChannel3 = 250,
    kPictureBoxOnly = 252,  // the box alone on the computer
    kPictureCalibrationBanner = 257,
};

// The size a picture is drawn at.
gfx::Size SetupPictureSize(int pictureId);
// Draws the picture into (0, 0) .. size; false (and nothing drawn) for an unknown id.
bool DrawSetupPicture(gfx::Dc& dc, int pictureId);
