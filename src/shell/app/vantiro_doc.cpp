// The document: the captured data and the settings that travel with them.
#include "shell/app/vantiro_doc.h"

#include "platform/wx_services.h"
#include "shell/view/form_test.h"

#include <wx/docview.h>

wxIMPLEMENT_DYNAMIC_CLASS(CVantiroDoc, wxDocument);

bool CVantiroDoc::OnNewDocument() {
    if (!wxDocument::OnNewDocument()) return false;
    m_GeneratorRunning = false;
    return ResetForNewDocument();
}

bool CVantiroDoc::OnOpenDocument(const wxString& file) {
    // Files (a dropped file, the framework's open) reach the document through the view's own opening code.
    auto* view = wxDynamicCast(GetFirstView(), CFormTest);
    if (!view) return false;
    return view->OpenDataFile(platform::PathFromWx(file));
}
