// The document state that the header pre-read leaves before a data file is read: format and buffer sizes.
#pragma once

#include <string>
#include <string_view>

#include "state/document_data.h"
#include "state/input_type.h"

struct DocumentState;

struct ReadingPreset {
    bool settingsRead = false;  // the file's settings header decided what follows
    float formatCode = 0;
    int formatParameter = 0;
    InputType inputType = InputType::SoundSensor;
    int duration = 1;
    int durationIndex = 0;
    double rate = 22050;
    bool usbInput = false;
    bool oscMode = false;
    int channelBufferBytes = 0;
    int loggerBufferBytes = 0;
    float samplingRateF = 0;

    // One line per value, for the data-file tool's report.
    std::string Describe() const;
};

// The rate index of a logger sampling rate (0 for a rate not listed).
int LoggerRateIndex(int rate);

// What the pre-read would leave for reading these bytes into a document that now holds current: the
// format, input type and duration of the file's settings header (with "Open with Settings" on) or of the
// document (with it off), and the rate and buffer sizes the acquisition set-up gives them.
ReadingPreset PresetForReading(const DocumentState& shared, std::string_view bytes, const DocumentSettings& current);

// Puts the preset's format, sizes and rate into the document and g_SamplingRateF.
void ApplyReadingPreset(DocumentState& shared, const ReadingPreset& preset, DocumentSettings& document);
