// The back buffer: drawing in client coordinates, clipped to its rectangle, copied to the window in one go.
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "display/mem_dc.h"

TEST(MemDc, CopiesItsRectangleOnlyAndKeepsWhatWasDrawn) {
    const gfx::Rect rect{100, 20, 300, 220};
    CMemDC buffer(rect, gfx::Rgb(0, 0, 255));
    gfx::Dc& dc = buffer.Dc();
    dc.SelectPen({gfx::PenStyle::Solid, 1, gfx::Rgb(255, 0, 0)});
    dc.MoveTo(50, 100);  // starts left of the buffer, where the control column lies
    dc.LineTo(200, 100);
    dc.FillSolidRect({150, 50, 160, 60}, gfx::Rgb(0, 255, 0));

    wxBitmap window(400, 300, 24);
    wxMemoryDC target(window);
    target.SetBackground(*wxWHITE_BRUSH);
    target.Clear();
    buffer.CopyTo(target);
    target.SelectObject(wxNullBitmap);
    const wxImage image = window.ConvertToImage();
    // Outside the rectangle the window keeps its own pixels.
    EXPECT_EQ(image.GetRed(60, 100), 255);
    EXPECT_EQ(image.GetBlue(60, 100), 255);
    EXPECT_EQ(image.GetGreen(60, 100), 255);
    // Inside: the background, the line from the rectangle's edge on, and the filled block.
    EXPECT_EQ(image.GetBlue(110, 30), 255);
    EXPECT_EQ(image.GetRed(110, 30), 0);
    EXPECT_EQ(image.GetRed(100, 100), 255);
    EXPECT_EQ(image.GetRed(199, 100), 255);
    EXPECT_EQ(image.GetGreen(155, 55), 255);
    EXPECT_EQ(image.GetRed(155, 55), 0);

    // A second copy without drawing shows the same picture.
    wxBitmap again(400, 300, 24);
    wxMemoryDC second(again);
    buffer.CopyTo(second);
    second.SelectObject(wxNullBitmap);
    EXPECT_EQ(again.ConvertToImage().GetGreen(155, 55), 255);
}

// Lines are stroked in batches: the buffer still shows each one, in the order drawn, even when it is read
// straight after the last line.
TEST(MemDc, ShowsBatchedLinesInTheOrderDrawn) {
    CMemDC buffer({0, 0, 300, 200}, gfx::Rgb(0, 0, 0));
    gfx::Dc& dc = buffer.Dc();
    dc.SelectPen({gfx::PenStyle::Solid, 1, gfx::Rgb(255, 0, 0)});
    dc.MoveTo(0, 100);
    for (int x = 5; x <= 200; x += 5) dc.LineTo(x, 100);         // forty joined lines, more than one batch
    dc.FillSolidRect({180, 90, 195, 160}, gfx::Rgb(0, 0, 255));  // over the last batch, still pending
    dc.SelectPen({gfx::PenStyle::Solid, 1, gfx::Rgb(0, 255, 0)});
    dc.MoveTo(0, 150);
    dc.LineTo(200, 150);

    const wxImage image = buffer.Bitmap().ConvertToImage();
    EXPECT_EQ(image.GetRed(3, 100), 255);     // the first batch
    EXPECT_EQ(image.GetRed(170, 100), 255);   // the last
    EXPECT_EQ(image.GetBlue(187, 100), 255);  // the block covers the red line drawn before it
    EXPECT_EQ(image.GetRed(187, 100), 0);
    EXPECT_EQ(image.GetGreen(187, 150), 255);  // the green line drawn after it lies on top
    EXPECT_EQ(image.GetBlue(187, 150), 0);
    EXPECT_EQ(image.GetGreen(50, 150), 255);
}
