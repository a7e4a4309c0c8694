// The document's data: the stored settings, the sample buffers, the wave buffers and the work area.
#include "state/document_data.h"

#include <algorithm>
#include <array>
#include <climits>
#include <new>
#include <stdexcept>

#include "platform/message_box.h"
#include "platform/zero_pages.h"
#include "state/format_codes.h"
#include "state/samples_per_sweep.h"

bool AllocateSampleBuffer(SampleBuffer& buffer, int64_t bytes) {
    // The range is tested before the cast to size_t, where a negative count would turn into a huge
    // size. A refused request still releases the old contents.
    if (bytes < 0 || bytes > kMaxSampleBufferBytes) {
        buffer.Release();
        return false;
    }
    // A buffer whose memory has the room (and not much more) is zeroed where it stands, its whole pages
    // given back; any other takes fresh memory, whose zeros nobody writes.
    const size_t size = static_cast<size_t>(bytes / 2);
    // Memory is reused when its spare room is at most a quarter of the new size. For 88200 bytes,
    // size is 44100, so a capacity from 44100 to 55125 samples stays and a larger one is given up.
    if (buffer.capacity() >= size && buffer.capacity() - size <= size / 4) {
        // Clearing first makes resize treat every sample as new and zero it; resize alone would
        // keep the old samples.
        buffer.clear();
        buffer.resize(size);
        return true;
    }
    // The old block goes before the new one is requested, so both are never held together and a
    // failed resize leaves the buffer empty.
    buffer.Release();
    try {
        buffer.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

namespace {

int ClampToInt(int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

std::vector<std::vector<double>> MakeArrays(int count, int length) {
    return std::vector<std::vector<double>>(static_cast<size_t>(count),
                                            std::vector<double>(static_cast<size_t>(length), 0.0));
}

void Append(std::vector<std::vector<double>>& to, std::vector<std::vector<double>> more) {
    for (auto& a : more) to.push_back(std::move(a));
}

}  // namespace

// Manual sampling overrides whatever the branches choose and also changes m_SampleCount, so this
// is not a pure query. Byte sizes are halved because a sample takes two bytes.
int DocumentSettings::SamplesToWrite(int inputType, int duration, float samplingRate) {
    const float code = m_FormatCode;
    const int parameter = m_FormatParameter;
    int64_t result;
    if (IsLoggerFamilyCode(code)) {
        if (inputType != 30) {
            result = m_ChannelBufferBytes / 2;
        } else if (code == kFormatLoggerOsc) {
            result = SamplesPerSweep(parameter);
        } else if (code == kFormatReplay) {
            // With a parameter of 1000, a duration of 20 gives 10000 samples. At a duration of 5
            // this code takes the logger buffer's length, while the last branch gives 5000. The
            // int64_t factor keeps the product from overflowing before the final clamp.
            result = duration > 10 ? int64_t{parameter} * 10 : m_LoggerBufferBytes / 2;
        } else {
            result = duration > 10 ? int64_t{parameter} * 10 : int64_t{parameter} * duration;
        }
    } else if (inputType != 30) {
        result = m_ChannelBufferBytes / 2;
    } else if (duration > 10) {
        // The product is formed in double and its fraction dropped: 20 at a rate of 44100 gives
        // 882000.
        result = static_cast<int64_t>(static_cast<double>(duration) * samplingRate);
    } else {
        result = m_LoggerBufferBytes / 2;
    }
    if (m_ManualSampling[0]) {
        result = m_ManualSampling[1];
        m_SampleCount = m_ManualSampling[1];
    }
    return ClampToInt(result);
}

bool SignalWorkArea::Allocate(int soundRate) {
    // Below 630 the integer division for the first stage's factor would give 0.
    if (soundRate < 630) return false;
    try {
        const int firstLength = 126;
        const int firstFactor = soundRate / 630;
        WorkStage& first = stages[0];
        first.length = firstLength;
        first.factor = firstFactor;
        first.arrays.clear();
        // The order of the Append calls fixes each array's index. At 44100 the factor is 70, so
        // indexes 0 to 3 hold 8820 values, 4 holds 9450, 5 holds 8821, 6 holds 9021 and 7 to 10
        // hold 8820.
        Append(first.arrays, MakeArrays(4, l1));
        Append(first.arrays, MakeArrays(1, 5 * firstLength + l1));
        Append(first.arrays, MakeArrays(1, firstLength * firstFactor + 1));
        Append(first.arrays, MakeArrays(1, firstLength * firstFactor + 201));
        Append(first.arrays, MakeArrays(4, l1));
        // These stages depend on l2 and not on the sound rate: 4410 / 63 gives a factor of 70, and
        // arrays of 4411, 4611 and 4725 values come before the eight of l2.
        for (int s = 1; s < 4; ++s) {
            WorkStage& stage = stages[s];
            stage.length = 63;
            stage.factor = l2 / 63;
            stage.arrays.clear();
            Append(stage.arrays, MakeArrays(1, stage.length * stage.factor + 1));
            Append(stage.arrays, MakeArrays(1, stage.length * stage.factor + 201));
            Append(stage.arrays, MakeArrays(1, 5 * stage.length + l2));
            Append(stage.arrays, MakeArrays(8, l2));
            // Only the last stage gets these, at indexes 11 to 18.
            if (s == 3) Append(stage.arrays, MakeArrays(8, 2 * l2));
        }
        extraArrays = MakeArrays(8, 2 * l2);
        for (auto& row : small) row.fill(0.0);
        demodFullScale = 1.0;
        zeroValue = 0.0;
        limitValue = 99999.0;
    } catch (const std::exception&) {
        // A failure part-way drops the arrays of all stages, so no half-built set remains; length
        // and factor keep their values.
        for (WorkStage& stage : stages) stage.arrays.clear();
        extraArrays.clear();
        return false;
    }
    return true;
}

DocumentData::DocumentData() {
    m_SoundRate = 44100;
    for (SampleBuffer* buffer : FurtherBuffers()) AllocateSampleBuffer(*buffer, int64_t{2} * m_SoundRate);
}

namespace {

// A wave buffer holds half a second at most; 4 MiB is far beyond any sound card's rate.
constexpr int64_t kMaxWaveBufferBytes = int64_t{4} << 20;

// Allocates one wave buffer's data block; a failure shows the numbered box.
bool AllocateWaveBuffer(WaveBuffer& buffer, int64_t bytes, const char* errorCode) {
    buffer = WaveBuffer{};
    bool ok = bytes >= 0 && bytes <= kMaxWaveBufferBytes;
    if (ok) {
        try {
            buffer.data.assign(static_cast<size_t>(bytes), 0);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    if (!ok) {
        buffer = WaveBuffer{};
        platform::MessageBox("Memory allocation error", std::string("Vantiro Warning - ERROR CODE ") + errorCode,
                             platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
    buffer.flags = 1;  // done: free for the device
    return true;
}

}  // namespace

// The buffer sizes are derived from m_SoundRate first, since the allocations below read them. A
// failure returns at once, leaving the fields and buffers set so far as they are.
bool DocumentData::ResetForNewDocument() {
    m_Duration = 1;
    m_ChannelBufferBytes = ClampToInt(int64_t{2} * m_SoundRate);
    m_LoggerBufferBytes = 44100;
    m_CaptureRunning = 0;
    m_FullScaleCopyPending = 1;
    m_FullScale.fill(65535.0f);
    m_SavedFullScale.fill(65535.0f);
    m_OpenWithSettings = 1;
    m_SaveWithSettings = 1;
    m_WaveBufferCount = 2;
    // At 44100 this is 35280 bytes, and the playback size below is 88200.
    m_RecordBufferBytes = ClampToInt(static_cast<int64_t>(m_SoundRate * 4.0 * 0.2));
    m_PlaybackBufferBytes = ClampToInt(static_cast<int64_t>(m_SoundRate * 4.0 * 0.5));

    if (!m_WorkArea.Allocate(m_SoundRate)) {
        platform::MessageBox("Memory allocation error", "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
    m_DemodCentre = 6258.0;
    m_DemodSlope = -2438.0;

    for (WaveBuffer& buffer : m_WaveInBuffers) {
        if (!AllocateWaveBuffer(buffer, m_RecordBufferBytes, "017")) return false;
    }
    for (WaveBuffer& buffer : m_WaveOutBuffers) {
        if (!AllocateWaveBuffer(buffer, m_PlaybackBufferBytes, "023")) return false;
    }
    // Indexes 0, 3 and 4 are channels 1, 4 and 5; the buffers of channels 2 and 3 are left as they
    // were.
    for (int channel : {0, 3, 4}) {
        if (!AllocateSampleBuffer(m_ChannelData[channel], m_ChannelBufferBytes)) {
            platform::MessageBox("Memory allocation error", "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
            return false;
        }
    }
    return true;
}
