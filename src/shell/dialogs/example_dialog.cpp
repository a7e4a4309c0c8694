// "Examples": pictures of a good sine wave and of two distorted ones, opened from the gain-tuning sliders.
#include "shell/dialogs/example_dialog.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "display/example_pictures.h"
#include "platform/wx_dc.h"

namespace {

// Draws the picture into an off-screen bitmap and wraps it in a control. The picture id doubles as
// the control's window id, and the parent window owns the control.
wxStaticBitmap* ExamplePicture(wxWindow* parent, int pictureId) {
    const gfx::Size size = ExamplePictureSize();
    wxBitmap bitmap(size.cx, size.cy, 24);
    wxMemoryDC memory(bitmap);
    {
        // The inner block ends the wrapper's life before the bitmap is taken out of the memory DC
        // it draws on.
        gfx::WxDc dc(memory);
        DrawExamplePicture(dc, pictureId);
    }
    // A bitmap should not be used elsewhere while it is selected into a DC, so it is released
    // before the control receives it.
    memory.SelectObject(wxNullBitmap);
    return new wxStaticBitmap(parent, pictureId, bitmap);
}

}  // namespace

Cexample::Cexample(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Examples") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "A Good Sine Wave:"), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    sizer->Add(ExamplePicture(this, kPictureGoodSine), 0, wxALL, 8);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Two Distorted Sine Waves:"), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    sizer->Add(ExamplePicture(this, kPictureClippedSine), 0, wxLEFT | wxRIGHT | wxTOP, 8);
    sizer->Add(ExamplePicture(this, kPictureDistortedSine), 0, wxALL, 8);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    sizer->Add(ok, 0, wxALIGN_CENTER | wxALL, 8);
    SetSizerAndFit(sizer);
    CentreOnParent();
}
