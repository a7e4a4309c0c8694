// The painters' view of the document: its channel buffers and how many of their samples hold data.
#pragma once

#include "display/scope_painter.h"

struct DocumentData;
struct LoggerHandover;

// The buffers of the document shown (none: no buffers) with the display sample count and data count of the
// current input, and what the painters read of the logger link's hand-over. There is no form without the
// hand-over: a picture built without it would never see a logger sweep complete.
ScopeData MakeScopeData(const ProgramState& state, const DocumentData* document, const LoggerHandover& handover);
