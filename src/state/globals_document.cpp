// Shared state of the document and the acquisition buffers: format of the last file, block sizes, manual sampling.
#include "state/globals_document.h"

#include "state/program_state.h"


void RestoreDocumentGlobals() { Program().document = DocumentState{}; }
