// A recording as the program saves it, for the tests that write a data file of their own and open it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/atomic_file.h"
#include "platform/archive.h"
#include "state/data_file_format.h"
#include "state/reading_preset.h"

#include "state/document_data.h"
#include "state/document_state.h"
#include "shell/app/program.h"
#include "state/display_mode.h"
#include "state/input_type.h"

namespace testing_support {

// A recording of `samples` zero samples per channel in the given format and input, shown in the traces view.
inline DocumentData RecordedDocument(float formatCode, int formatParameter, InputType inputType, int duration,
                                     int samples) {
    DocumentData d;
    d.m_FormatCode = formatCode;
    d.m_FormatParameter = formatParameter;
    d.SetInputType(InputCode(inputType));
    d.m_Duration = duration;
    d.m_DisplayMode = DisplayMode::Channel1;
    d.m_DisplaySampleCount = samples;
    d.m_SampleCount = samples;
    for (auto& channel : d.m_ChannelData) channel.assign(static_cast<std::size_t>(samples), 0);
    return d;
}

// Every channel at 0.2 per division, the whole second on screen and the position bar centred.
inline void ShowCentred(DocumentData& d) {
    d.m_YScope1 = d.m_YScope2 = d.m_YScope3 = 1600;
    d.m_XScope1 = d.m_XScope2 = d.m_XScope3 = 1000;
    d.m_ScrollP1 = d.m_ScrollP2 = d.m_ScrollP3 = 5000;
    d.m_DisplayOptions[8] = 1;
}

// A saved file read back as File > Open reads it (with "Open with Settings" on): the header's preset,
// then the reader. False with the reader's reason when it refuses the file.
inline bool ReadSavedFile(const std::filesystem::path& path, DocumentData& file, std::string* message) {
    std::string bytes;
    if (!platform::ReadWholeFile(path, bytes)) {
        if (message) *message = "cannot open " + path.string();
        return false;
    }
    // The program's sampling rate is where the reading starts; the read-back leaves the program's own alone.
    DocumentState shared = Program().document;
    ApplyReadingPreset(shared, PresetForReading(shared, bytes, file), file);
    try {
        LoadDocumentBytes(shared.samplingRateF, file, bytes, path.filename().string());
    } catch (const platform::ArchiveException& e) {
        if (message) *message = e.what();
        return false;
    }
    return true;
}

}  // namespace testing_support
