// An animated button face: the frames of a GIF clip drawn on the button itself by a timer, so the
// button keeps taking clicks and keys while it animates.
#pragma once

#include <filesystem>
#include <vector>
#include <wx/bitmap.h>
#include <wx/timer.h>

class wxAnyButton;

class ButtonAnimation : public wxEvtHandler {
public:
    // Opens the clip; a missing or unreadable clip leaves the button as it is (Loaded() false).
    ButtonAnimation(wxAnyButton* button, const std::filesystem::path& clip, int frameMs = 100);
    ~ButtonAnimation() override;

    bool Loaded() const { return !m_frames.empty(); }
    // Loops frames 1 to the last, without end.
    void Play();
    // Stops and shows frame 0.
    void Stop();
    bool Playing() const { return m_timer.IsRunning(); }
    int Frame() const { return m_frame; }
    int FrameCount() const { return static_cast<int>(m_frames.size()); }
    // One timer tick (tests step it by hand).
    void Advance();

private:
    void Show(int frame);

    wxAnyButton* m_button;
    std::vector<wxBitmap> m_frames;
    wxTimer m_timer;
    int m_frame = 0;
    int m_frameMs;
};

// The frames of a GIF file as full pictures; empty when it cannot be read.
std::vector<wxBitmap> LoadClipFrames(const std::filesystem::path& clip);
