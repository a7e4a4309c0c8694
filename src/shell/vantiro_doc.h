// The document: the captured data and the settings that travel with them.
#pragma once

#include <wx/docview.h>

class CVantiroDoc : public wxDocument {
public:
    CVantiroDoc() = default;

    bool OnNewDocument() override;
    // Opening and saving go through the view's own file commands; the framework's path reads nothing.
    bool OnOpenDocument(const wxString& file) override;
    bool OnSaveModified() override { return true; }

    int m_SoundRate = 44100;
    double m_Duration = 1.0;
    bool m_CaptureRunning = false;
    bool m_GeneratorRunning = false;

    wxDECLARE_DYNAMIC_CLASS(CVantiroDoc);
};
