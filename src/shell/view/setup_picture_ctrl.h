// The dialogs' pictures as wx controls: a picture of the sensor dialogs drawn into a bitmap.
#pragma once

class wxStaticBitmap;
class wxWindow;
class wxBitmap;

// The picture drawn into a bitmap of its own size.
wxBitmap SetupPictureBitmap(int pictureId);
// A static bitmap control showing the picture.
wxStaticBitmap* CreateSetupPicture(wxWindow* parent, int controlId, int pictureId);
