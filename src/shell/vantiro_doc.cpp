// The document: the captured data and the settings that travel with them.
#include "shell/vantiro_doc.h"

#include <wx/docview.h>

wxIMPLEMENT_DYNAMIC_CLASS(CVantiroDoc, wxDocument);

bool CVantiroDoc::OnNewDocument() {
    m_SoundRate = 44100;
    m_CaptureRunning = false;
    m_GeneratorRunning = false;
    return wxDocument::OnNewDocument();
}

bool CVantiroDoc::OnOpenDocument(const wxString& file) {
    SetFilename(file, true);
    Modify(false);
    return true;
}
