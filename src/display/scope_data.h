// The painters' view of the document: its channel buffers and how many of their samples hold data.
#pragma once

#include "display/scope_painter.h"

struct DocumentData;
struct LoggerHandover;

// The buffers of the document with the display sample count and data count of the current input.
ScopeData MakeScopeData(const DocumentData& document);
// The same of the document shown (none: no buffers), with what the painters read of the logger link's
// hand-over.
ScopeData MakeScopeData(const DocumentData* document, const LoggerHandover& handover);
