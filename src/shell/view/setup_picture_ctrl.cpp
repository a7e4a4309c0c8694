// The dialogs' pictures as wx controls: a picture of the sensor dialogs drawn into a bitmap.
#include "shell/view/setup_picture_ctrl.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/statbmp.h>

#include "platform/wx_dc.h"
#include "sensors/setup_pictures.h"

wxBitmap SetupPictureBitmap(int pictureId) {
    const gfx::Size size = SetupPictureSize(pictureId);
    wxBitmap bitmap(size.cx, size.cy, 24);
    wxMemoryDC memory(bitmap);
    memory.SetBackground(*wxWHITE_BRUSH);
    memory.Clear();
    {
        gfx::WxDc dc(memory);
        DrawSetupPicture(dc, pictureId);
    }
    memory.SelectObject(wxNullBitmap);
    return bitmap;
}

wxStaticBitmap* CreateSetupPicture(wxWindow* parent, int controlId, int pictureId) {
    return new wxStaticBitmap(parent, controlId, SetupPictureBitmap(pictureId));
}
