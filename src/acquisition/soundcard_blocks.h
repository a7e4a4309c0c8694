// Soundcard input blocks: the capture block into channel buffers and readings, hum removal and zeroing.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "state/input_type.h"

struct DocumentData;
struct ProgramState;
struct HumFilterState;
struct WaveBuffer;
struct ZeroOffsets;

// What the block processing asks of the view.
class SoundcardBlockHost {
public:
    virtual ~SoundcardBlockHost() = default;
    // The alarm check of the sensor inputs with the block's high and low value in channel 1's unit.
    virtual void CheckAlarms(double highValue, double lowValue) = 0;
};


// The 16-bit samples of a capture buffer: its recorded bytes, or all of them when none are counted,
// in whole stereo frames.
std::vector<int16_t> CaptureBlockSamples(const WaveBuffer& buffer);

// The buffer cycle's block step for a soundcard input: the interleaved stereo block (left, right) goes
// into the document's channel buffers and the readings, in the streaming form or, with manual sampling,
// as one peak-to-peak reading at the manual point count. The sensor inputs (0, 1, 4) use the left channel
// only, the line and generator-direct inputs (10, 11) both. Other input types are left alone.
void ProcessSoundcardBlock(ProgramState& state, DocumentData& doc, InputType inputType,
                           std::span<const int16_t> stereoBlock, SoundcardBlockHost& host);

// The buffer cycle's step for the sound sensor and the stethoscope (inputs 0 and 4): hum removal at
// the hum filter level (USB input off) and then channel 1's zeroing with the zero record's entry 0, both on
// its newest `blockFrames` samples. Manual sampling keeps its readings as taken.
void ApplyHumRemovalAndZeroing(ProgramState& state, DocumentData& doc, HumFilterState& humState, ZeroOffsets& zero,
                               int blockFrames, int captureRate);
