// Checks on the real window: what the form painted, what the back buffer holds, and the texts a paint
// of the current state writes.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/region.h>
#include <wx/window.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "display/mem_dc.h"
#include "display/scope_data.h"
#include "display/scope_painter.h"
#include "shell/app/vantiro_doc.h"
#include "shell/view/form_test.h"
#include "shell/menus/main_menu.h"
#include "state/display_state.h"
#include "support/recording_dc.h"
#include "support/view_fixture.h"
#include "shell/app/program.h"

namespace testing_support {

// Sits in front of the form's own handlers and collects the areas the form painted.
class PaintSpy : public wxEvtHandler {
public:
    PaintSpy() {
        Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            if (auto* window = wxDynamicCast(event.GetEventObject(), wxWindow))
                m_painted.Union(window->GetUpdateRegion());
            event.Skip();
        });
    }
    void Forget() { m_painted.Clear(); }
    const wxRegion& Painted() const { return m_painted; }

private:
    wxRegion m_painted;
};

// The view's window shown on screen, with the form's paints watched.
class RealWindowFixture : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        m_frame->Show();
        m_view->FormWindow()->PushEventHandler(&m_spy);
        Settle();
        m_spy.Forget();
    }
    void TearDown() override {
        if (m_frame && m_view) m_view->FormWindow()->RemoveEventHandler(&m_spy);
        TearDownView();
    }
    // Lets the window system deliver what is pending: paints, sizes.
    static void Settle(int rounds = 5) {
        for (int i = 0; i < rounds; ++i) {
            wxTheApp->Yield(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    void RunMenuCommand(int command) {
        wxCommandEvent event(wxEVT_MENU, MenuItemId(command));
        m_frame->ProcessWindowEvent(event);
    }
    // True once the form's whole client area has been painted since the last Forget.
    bool WholeFormPainted() {
        const wxRect client(wxPoint(0, 0), m_view->FormWindow()->GetClientSize());
        for (int i = 0; i < 100; ++i) {
            Settle(1);
            if (m_spy.Painted().Contains(client) == wxInRegion) return true;
        }
        return false;
    }
    // A copy of what the back buffer holds now (its bitmap's own image may lag behind its drawing).
    wxImage BackBufferImage() const {
        CMemDC* buffer = m_view->BackBuffer();
        if (!buffer) return wxImage();
        const wxSize size = buffer->Bitmap().GetSize();
        wxBitmap copy(size);
        {
            wxMemoryDC target(copy);
            // The buffer draws in client coordinates: its first pixel is the rectangle's corner.
            target.Blit(0, 0, size.x, size.y, &buffer->Native(), buffer->Rect().left, buffer->Rect().top);
        }
        return copy.ConvertToImage();
    }
    // The back buffer shows the current state: a fresh repaint changes no pixel.
    ::testing::AssertionResult BackBufferIsCurrent() {
        const wxImage before = BackBufferImage();
        m_view->Repaint();
        const wxImage after = BackBufferImage();
        if (!before.IsOk() || !after.IsOk()) return ::testing::AssertionFailure() << "no back buffer";
        const size_t bytes = static_cast<size_t>(before.GetWidth()) * static_cast<size_t>(before.GetHeight()) * 3;
        if (before.GetSize() != after.GetSize() || std::memcmp(before.GetData(), after.GetData(), bytes) != 0)
            return ::testing::AssertionFailure() << "the back buffer was stale";
        return ::testing::AssertionSuccess();
    }
    // Rows of the plot at which channel 1's colour lies in back-buffer column x (client coordinates).
    std::vector<int> TraceRowsAt(const wxImage& image, int x) const {
        std::vector<int> rows;
        const gfx::Rect& r = m_view->BackBuffer()->Rect();
        const gfx::Colour trace = Program().display.scopeColors[kColorChannel1];
        const PlotRect& p = Program().display.plotRect;
        for (int y = p.top; y < p.top + p.height; ++y) {
            const int bx = x - r.left, by = y - r.top;
            if (bx < 0 || by < 0 || bx >= image.GetWidth() || by >= image.GetHeight()) continue;
            // Cairo may round a component by one.
            if (std::abs(image.GetRed(bx, by) - gfx::RedOf(trace)) <= 4 &&
                std::abs(image.GetGreen(bx, by) - gfx::GreenOf(trace)) <= 4 &&
                std::abs(image.GetBlue(bx, by) - gfx::BlueOf(trace)) <= 4)
                rows.push_back(y);
        }
        return rows;
    }
    // The texts a paint of the current state writes, in order. The data comes as the view's own paint
    // makes it, with the link's hand-over: without it a loaded sweep would not count as complete.
    std::vector<std::string> PaintedTexts() {
        RecordingDc dc;
        const ScopeFonts fonts = MakeScopeFonts(1280);
        const ScopeData data = MakeScopeData(Program(), m_view->GetDocument(), m_view->Link().m_Handover);
        ScopePainter painter(Program(), dc, fonts, data);
        painter.PaintBackground();
        painter.PaintScope();
        std::vector<std::string> texts;
        for (const std::string& call : dc.Calls()) {
            const size_t open = call.find(" \"");
            if (call.rfind("text ", 0) == 0 && open != std::string::npos)
                texts.push_back(call.substr(open + 2, call.size() - open - 3));
        }
        return texts;
    }
    bool Painted(const std::string& part) {
        for (const std::string& text : PaintedTexts())
            if (text.find(part) != std::string::npos) return true;
        return false;
    }
    std::string AllPaintedTexts() {
        std::string all;
        for (const std::string& text : PaintedTexts()) all += "\n  " + text;
        return all;
    }

    PaintSpy m_spy;
};

}  // namespace testing_support
