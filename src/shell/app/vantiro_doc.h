// The document: the captured data and the settings that travel with them.
#pragma once

#include <wx/docview.h>

#include "state/document_data.h"

class CVantiroDoc : public wxDocument, public DocumentData {
public:
    CVantiroDoc() = default;

    bool OnNewDocument() override;
    // Opening and saving go through the view's own file commands; the framework's path reads nothing.
    bool OnOpenDocument(const wxString& file) override;
    bool OnSaveModified() override { return true; }

    bool m_GeneratorRunning = false;

    wxDECLARE_DYNAMIC_CLASS(CVantiroDoc);
};
