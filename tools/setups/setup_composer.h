// A shipped set-up from its source: a short named-field text that says only what differs from a new
// document, completed with the sensors' catalogue entries, the sample counts and any recording.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sensors/sensor_files.h"
#include "state/document_data.h"

// A source is "name = value" lines ('#' starts a comment):
//   input = logger | sound | emf | line      the input the set-up uses (logger: the USB logger, 30)
//   rate = N                                 the logger's sampling rate in Hz
//   sensors = c1 [c2 ...]                    sensor codes of channels 1 to 5 (0: none)
//   recording = model key=value ...          data to look at (see setup_recordings.h)
//   m_Field = value                          any field of the data-file tool's text, which wins over
//                                            what the keys above derive
// The document starts as a new one saves: the generator and harmonics at their start-up values, the
// grid shown and "Auto" sampling; every trace spans the whole recording.
bool ComposeSetup(std::string_view source, const std::vector<SensorRecord>& catalogue, DocumentSettings& settings,
                  DocumentSamples& samples, std::string* message);

// The same, as the whole named text that `vantiro-datafile write` takes; empty with a message on failure.
std::string ComposeSetupText(std::string_view source, const std::vector<SensorRecord>& catalogue, std::string* message);
