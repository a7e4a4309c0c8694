// A checked KSL recording applied to the document: the logger defaults, the channels' sensors, rate and duration, and the converted readings at the buffers' end.
#pragma once

#include <cstdint>
#include <string>

#include "state/ksl_file.h"

struct DocumentData;
struct ProgramState;

// What applying a recording needs of the view.
class KslImportHost {
public:
    virtual ~KslImportHost() = default;
    // CFormTest::AllocateAcquisitionBuffers with the input's longest duration index and the time-base index.
    virtual bool AllocateAcquisitionBuffers() = 0;
    // CFormTest::ConvertSensorValue: the sample code of a raw logger reading of a sensor on channel 1 to 4.
    virtual int ConvertSensorValue(int raw, int sensorCode, int channel) = 0;
};

// Resets the document's settings to the logger defaults (display mode 2, input 30, format 200922,
// USB input, the generator, display and channel defaults), as a recording replaces them.
void ResetDocumentToLoggerDefaults(DocumentData& document);

// Applies a recording that ReadKslFile accepted: the document and the acquisition state take the
// recording's channels, sensors, rate and duration (a duration between the table's becomes the next
// longer one); the channel buffers hold rate x that duration samples (however long the input's own
// durations are), the recording's readings converted at their end. False when the buffers could not be had (the allocation has said so).
bool ApplyKslRecording(ProgramState& state, DocumentData& document, const KslRecording& recording, KslImportHost& host);

// The message for a recording that ended within its readings, or empty when nothing is missing.
std::string KslMissingReadingsText(const KslRecording& recording);
