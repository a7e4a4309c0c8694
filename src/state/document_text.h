// The document as readable named text, one field a line, and back: the data-file tool's form.
#pragma once

#include <string>
#include <string_view>

#include "state/document_data.h"

// Every field a data file of the document's format carries, named as the document names it, and the
// samples the file carries for each channel (the last m_SampleCount of the display, or the N manual points).
std::string DocumentToText(DocumentSettings& settings, DocumentSamples& samples);

// Sets the fields a text names (the rest keep their values) and builds the sample buffers as the reader
// would leave them. False with a message naming the line when the text cannot be taken.
bool DocumentFromText(std::string_view text, DocumentSettings& settings, DocumentSamples& samples,
                      std::string* message);
