/*
 * Decodes a GIF clip into bitmaps once, then puts the next one on the button at each timer tick.
 * Play starts the timer, its ticks run Advance, and Stop ends it and goes back to frame 0. With no
 * frames loaded, the steps that would draw or start the timer return at once.
 */
#include "shell/view/button_animation.h"

#include <wx/anybutton.h>
#include <wx/gifdecod.h>
#include <wx/image.h>
#include <wx/wfstream.h>

#include "platform/wx_services.h"

std::vector<wxBitmap> LoadClipFrames(const std::filesystem::path& clip) {
    std::vector<wxBitmap> frames;
    std::error_code error;
    if (!std::filesystem::is_regular_file(clip, error)) return frames;
    wxFileInputStream stream(platform::PathToWx(clip.string()));
    if (!stream.IsOk()) return frames;
    wxGIFDecoder decoder;
    if (decoder.LoadGIF(stream) != wxGIF_OK) return frames;
    for (unsigned i = 0; i < decoder.GetFrameCount(); ++i) {
        wxImage image;
        // One bad frame drops the whole clip, so a partly decoded one is not played.
        if (!decoder.ConvertToImage(i, &image) || !image.IsOk()) return {};
        frames.emplace_back(image);
    }
    return frames;
}

ButtonAnimation::ButtonAnimation(wxAnyButton* button, const std::filesystem::path& clip, int frameMs)
    : m_button(button), m_frames(LoadClipFrames(clip)), m_timer(this), m_frameMs(frameMs) {
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Advance(); });
    if (Loaded() && m_button) {
        Show(0);
        // The clip carries the button's word.
        m_button->SetLabel(wxString());
    }
}

ButtonAnimation::~ButtonAnimation() { m_timer.Stop(); }

void ButtonAnimation::Show(int frame) {
    if (!Loaded() || !m_button) return;
    m_frame = frame;
    m_button->SetBitmap(m_frames[static_cast<size_t>(frame)]);
}

void ButtonAnimation::Play() {
    if (!Loaded()) return;
    if (!m_timer.IsRunning()) m_timer.Start(m_frameMs);
}

void ButtonAnimation::Stop() {
    m_timer.Stop();
    Show(0);
}

void ButtonAnimation::Advance() {
    if (!Loaded()) return;
    // The loop runs over frames 1 to the last; frame 0 is the face at rest.
    int next = m_frame + 1;
    // With 4 frames the order is 0, 1, 2, 3, 1, 2, 3; a clip of one frame stays on 0.
    if (next >= FrameCount()) next = FrameCount() > 1 ? 1 : 0;
    Show(next);
}
