// The view's off-screen back buffer: painters draw into it and it reaches the window in one copy.
#pragma once

#include <memory>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "platform/gfx_dc.h"
#include "platform/wx_dc.h"

class CMemDC {
public:
    // A buffer over `rect` (client coordinates), filled with the background colour. Drawing uses
    // client coordinates too.
    CMemDC(const gfx::Rect& rect, gfx::Colour background);
    ~CMemDC();
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    gfx::Dc& Dc() { return *m_gfx; }
    // The native surface and the bitmap show every line drawn so far.
    wxMemoryDC& Native() {
        m_gfx->Flush();
        return m_dc;
    }
    const gfx::Rect& Rect() const { return m_rect; }
    const wxBitmap& Bitmap() const {
        m_gfx->Flush();
        return m_bitmap;
    }
    // Clears the whole buffer with the colour.
    void Clear(gfx::Colour colour);
    // Copies the buffer to the window at its rectangle.
    void CopyTo(wxDC& target);

private:
    gfx::Rect m_rect;
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
    std::unique_ptr<gfx::WxDc> m_gfx;
};
