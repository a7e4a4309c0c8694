// The painters' view of the document: its channel buffers and how many of their samples hold data.
#include "display/scope_data.h"

#include <algorithm>

#include "state/document_data.h"
#include "state/acquisition_state.h"
#include "state/document_state.h"
#include "state/logger_handover.h"
#include "state/scale_state.h"
#include "state/program_state.h"

namespace {

ScopeData DocumentScopeData(const ProgramState& state, const DocumentData& document) {
    ScopeData data;
    // The loops run over the painters' arrays, so the document's arrays must have at least as many
    // entries.
    for (size_t c = 0; c < data.channels.size(); ++c) data.channels[c] = document.m_ChannelData[c];
    for (size_t c = 0; c < data.processed.size(); ++c) data.processed[c] = document.m_ProcessedData[c];
    data.displaySampleCount = GetDisplaySampleCount(state, document);
    // Manual sampling: every point taken is on the screen.
    data.acquiredSampleCount =
        state.document.manualSampling ? state.document.manualPointCount : state.acquisition.sampleCount;
    // The document state's sampling rate comes first; the document's own m_SoundRate is used when
    // that one is not positive.
    data.storedSampleRate = state.document.samplingRateF > 0 ? state.document.samplingRateF : document.m_SoundRate;
    data.capturedChannelCount = std::max(state.document.channelCount, 1);
    data.captureRunning = document.m_CaptureRunning != 0;
    return data;
}

}  // namespace

ScopeData MakeScopeData(const ProgramState& state, const DocumentData* document, const LoggerHandover& handover) {
    // Without a document the data keeps its defaults, but the hand-over is still read below.
    ScopeData data = document ? DocumentScopeData(state, *document) : ScopeData{};
    // The acquire loads let this thread see what the writer stored before a matching release. Each
    // value is loaded on its own, so together they are not one snapshot: the writer may change one
    // between two loads.
    data.loggerType99 = handover.loggerType99.load(std::memory_order_acquire) != 0;
    data.sweepBlockCount = handover.sweepBlockCount.load(std::memory_order_acquire);
    for (size_t c = 0; c < data.loggerChannelEnabled.size(); ++c) {
        data.loggerChannelEnabled[c] = handover.switches.channelEnabled[c].load(std::memory_order_acquire);
    }
    return data;
}
