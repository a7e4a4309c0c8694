// A checked KSL recording applied to the document: the logger defaults, the channels' sensors, rate and duration, and the converted readings at the buffers' end.
#include "acquisition/ksl_import.h"

#include <algorithm>

#include "state/acquisition_setup.h"
#include "state/display_state.h"
#include "state/document_data.h"
#include "state/format_codes.h"
#include "state/acquisition_state.h"
#include "state/sensor_catalogue.h"
#include "state/program_state.h"

namespace {}  // namespace

void ResetDocumentToLoggerDefaults(DocumentData& d) {
    d.m_DisplayMode = DisplayMode::Channel1;
    d.SetInputType(InputCode(InputType::UsbLogger));
    d.m_FormatCode = kFormat200922;
    d.m_LoggerState.usbInput = 1;
    d.m_LoggerState.importRunning = 0;
    d.m_LoggerState.oscMode = 0;
    d.m_FullScale[0] = 65535.0f;
    d.m_FullScale[1] = 65535.0f;
    d.m_ActiveChannel = 0;
    d.m_ScrollP1 = d.m_ScrollP2 = d.m_ScrollP3 = 5000;
    d.m_YScope1 = d.m_YScope2 = d.m_YScope3 = 1600;
    d.m_ScaleState4[0].xScope = 1000;
    for (ScopeScaleState& scale : d.m_ScaleState4) {
        scale.yScope = 1600;
        scale.scrollPos = 5000;
    }
    // Channel, waveforms, amplitudes, frequencies, the generator mode and the reserved value.
    d.m_GeneratorSettings = {0, 0, 0, 4, 0, 500, 500, 1, 0};
    d.m_HarmonicSettings = {440, 0, 0, 0, 0, 0, 0};
    // Sinc interpolation, mono, thick pen, hum removal.
    for (int i = 0; i < 4; ++i) d.m_InputSettings[static_cast<size_t>(i)] = 0;
    d.m_AnalysisMode = 0;
    // Grid on, Hz/volt off, smoothing 1 to 5 off, fade-out off, auto sampling on, auto-stop off, both
    // X-Y options on.
    d.m_DisplayOptions = {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1};
    d.m_ManualSampling = {0, 0};
    d.m_RefreshHigh = 1;
    for (size_t c = 0; c < 5; ++c) {
        d.m_VerticalPos[c] = 0;
        SetFixedText(d.m_ChannelName[c], "");
        SetFixedText(d.m_ChannelUnit[c], "");
        d.m_ChannelMin[c] = -1.0;
        d.m_ChannelMax[c] = 1.0;
    }
    d.m_ChannelSensor.fill(0);
    for (auto& row : d.m_MeterValues) row.fill(0.0);
}

bool ApplyKslRecording(ProgramState& state, DocumentData& d, const KslRecording& r, KslImportHost& host) {
    ResetDocumentToLoggerDefaults(d);
    state.acquisition.inputType = InputType::UsbLogger;
    state.acquisition.usbInput = 1;
    state.acquisition.loggerOscMode = 0;
    for (size_t c = 0; c < 4; ++c) state.acquisition.channelSensor[c] = 0;

    d.m_DisplayMode = r.displayMode;
    for (const KslChannelRecord& record : r.records) {
        const size_t c = static_cast<size_t>(record.channelIndex);
        const size_t sensor = static_cast<size_t>(record.sensorCode);
        d.m_ChannelSensor[c] = record.sensorCode;
        state.acquisition.channelSensor[c] = record.sensorCode;
        SetFixedText(d.m_ChannelName[c], state.sensors.sensorName[sensor].substr(0, 30));
        SetFixedText(d.m_ChannelUnit[c], state.sensors.sensorUnit[sensor].substr(0, 10));
        d.m_ChannelMin[c] = state.sensors.sensorMin[sensor];
        d.m_ChannelMax[c] = state.sensors.sensorMax[sensor];
    }

    d.m_LoggerState.samplingRate = r.rate;
    d.m_FormatParameter = r.rate;
    state.acquisition.acqSettings[9] = r.rate;
    // A duration between the table's shows in the next longer one: the recording whole, once, at its end.
    const int durationIndex = KslDurationIndex(r.duration);
    if (durationIndex >= 0) state.acquisition.timeBaseIndex = durationIndex;

    if (!host.AllocateAcquisitionBuffers()) return false;
    // The allocation sizes the buffers for the input's own durations; the recording gets room for all of
    // the samples of its shown duration.
    const int64_t total = r.ShownSamples();
    d.m_Duration = r.ShownDuration();
    state.acquisition.monitorDuration = d.m_Duration;
    state.acquisition.acqSettings[9] = r.rate;
    for (auto& buffer : d.m_ChannelData) {
        if (static_cast<int64_t>(buffer.size()) >= total) continue;
        if (!AllocateSampleBuffer(buffer, 2 * total)) return false;
    }
    d.m_DisplaySampleCount = static_cast<int>(total);
    d.m_LoggerBufferBytes = static_cast<int>(2 * total);

    state.acquisition.importRuns = 0;
    UpdateChannelScales(state);
    d.m_SampleCount = r.storedSamples;

    const float timePerDivision = static_cast<float>(
        kKslTimePerDivision[static_cast<size_t>(std::clamp(state.acquisition.timeBaseIndex, 0, 18))]);
    float* timeBases[4] = {&d.m_XScope1, &d.m_XScope2, &d.m_XScope3, &d.m_ScaleState4[0].xScope};
    for (size_t c = 0; c < 4; ++c) {
        if (!r.present[c]) continue;
        *timeBases[c] = timePerDivision;
        SampleBuffer& buffer = d.m_ChannelData[c];
        const std::vector<int16_t>& readings = r.readings[c];
        const size_t start = static_cast<size_t>(total) - readings.size();
        // Readings the file ended without stay code 0.
        const size_t inFile =
            static_cast<size_t>(std::clamp<int64_t>(r.readingsInFile[c], 0, static_cast<int64_t>(readings.size())));
        for (size_t i = 0; i < inFile; ++i) {
            buffer[start + i] = static_cast<int16_t>(
                std::clamp(host.ConvertSensorValue(readings[i], r.sensor[c], static_cast<int>(c) + 1), -32768, 32767));
        }
    }
    return true;
}

std::string KslMissingReadingsText(const KslRecording& r) {
    if (r.missingReadings <= 0) return {};
    return "The file ends before all of its readings: " + std::to_string(r.missingReadings) +
           " are missing and show as 0.";
}
