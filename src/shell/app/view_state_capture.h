// Copying the global state, the view's controls and the mixer into the document before it is written.
#pragma once

#include "shell/app/file_state_host.h"
#include "state/document_data.h"

// The format code and parameter a file written now carries.
struct SavedFormat {
    float code = 0;
    int parameter = 0;
    bool rateFromView = false;  // the global sampling rate takes the view's logger rate
};
SavedFormat ChooseSavedFormat(bool usbInput, bool oscMode, bool importReplacedSetup, int samplingRate,
                              int viewLoggerRate);

// Fills the document's settings from the global state and the view. The settings block is captured
// only with "Save with Settings" on or in USB input; the texts, analysis and geometry always.
void StoreViewInDocument(DocumentSettings& document, FileStateHost& host);
