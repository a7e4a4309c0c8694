// The view's off-screen back buffer: painters draw into it and it reaches the window in one copy.
#include "display/mem_dc.h"

#include <algorithm>
#include <wx/dc.h>

CMemDC::CMemDC(const gfx::Rect& rect, gfx::Colour background)
    : m_rect(rect), m_bitmap(std::max(1, rect.Width()), std::max(1, rect.Height()), 24) {
    m_dc.SelectObject(m_bitmap);
    m_dc.SetDeviceOrigin(-rect.left, -rect.top);
    m_gfx = std::make_unique<gfx::WxDc>(m_dc);
    Clear(background);
}

CMemDC::~CMemDC() {
    m_gfx.reset();
    m_dc.SelectObject(wxNullBitmap);
}

void CMemDC::Clear(gfx::Colour colour) { m_gfx->FillSolidRect(m_rect, colour); }

void CMemDC::CopyTo(wxDC& target) {
    m_gfx->Flush();
    target.Blit(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), &m_dc, m_rect.left, m_rect.top);
}
