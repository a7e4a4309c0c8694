// The logger reader loop, the channel-data decoder, the sample store with its block handover, and the logger buffers.
#include "acquisition/logger_stream.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <stdexcept>
#include <thread>

#include "state/acquisition_setup.h"
#include "state/logger_control_state.h"

namespace {

constexpr size_t kMicrochipReadBytes = 4096;
// Upper bound on one read of that path. The loop looks at m_ReaderRunning between reads, so a stop
// can take about this long to be noticed.
constexpr int kMicrochipReadTimeoutMs = 250;
constexpr size_t kHidReadBytes = 64;
constexpr size_t kSerialReadBytes = 256;
// Waits that keep the loop from spinning when there is no link to read at all, or an FTDI queue that
// answers at once whether or not it holds bytes.
constexpr int kNoLinkPauseMs = 10;
constexpr int kEmptyQueuePauseMs = 1;
// A stop during a handover is noticed after at most about one of these naps.
constexpr int kHandoverPollMs = 20;
// Replies of data modes 1 to 4 end after this many bytes (pairs in mode 3); variant 4 after this many samples.
constexpr int64_t kLogicReplyUnits = 512;
// Each byte gives eight samples, so such a reply is 50 bytes long.
constexpr int64_t kVariant4ReplySamples = 400;
// The side buffer holding this much means the reply lost its framing.
constexpr int kSideOverflow = 10;

// Indexed by the rate index, 0 to 16; OscilloscopeSamplesPerFrame answers 100 for an index outside
// the table.
constexpr std::array<int, 17> kOscilloscopeFrame = {1,    10,   50,   100,  1000, 4000, 4000, 5000, 4000,
                                                    5000, 6000, 4800, 5000, 4800, 5000, 3200, 4000};

// Channel 5 is not looked at, so a category-16 sensor there does not change the block length.
bool Category16OnChannels1To4(const LoggerStreamSwitches& s) {
    for (int c = 0; c < 4; ++c) {
        if (s.channelCategory[static_cast<size_t>(c)].load(std::memory_order_relaxed) == 16) return true;
    }
    return false;
}

// 20 for a category-16 sensor at rate index 2, 10 for the oversampled slow rates, else 1.
int BlockMultiplier(const LoggerStreamSwitches& s) {
    // This test comes first, so the factor 20 wins where both conditions hold. The factor
    // lengthens the block that is collected: 100 samples per block become 2000 codes per channel,
    // which PostProcessHalf then condenses.
    if (s.rateIndex.load(std::memory_order_relaxed) == 2 && Category16OnChannels1To4(s)) return 20;
    if (s.slowRateOversampling.load(std::memory_order_relaxed) == 10 && !s.uploadRuns.load(std::memory_order_relaxed) &&
        s.samplingRate.load(std::memory_order_relaxed) <= 100.0) {
        return 10;
    }
    return 1;
}

// The median of five sub-means of a segment (each over a fifth of it).
double SegmentMedian(std::span<const int16_t> segment) {
    // The division drops the remainder: a segment of 23 codes uses five parts of 4 and ignores the
    // last 3. Below 5 codes each mean is 0, and so is the result.
    const size_t part = segment.size() / 5;
    std::array<double, 5> means{};
    for (size_t j = 0; j < 5; ++j) {
        double sum = 0;
        for (size_t k = 0; k < part; ++k) sum += segment[j * part + k];
        means[j] = part > 0 ? sum / static_cast<double>(part) : 0.0;
    }
    // Taking the middle of the sorted means discards the two lowest and two highest, so a spike
    // confined to one fifth of the segment cannot pull the result far.
    std::sort(means.begin(), means.end());
    return means[2];
}

// Each output is the sum of ten inputs, each divided by ten with truncation.
void AverageOversampled(std::span<int16_t> codes, int outputs) {
    // Works in place: output i is written at or before the ten inputs it was made from, so no
    // unread input is overwritten. The second condition stops the loop when fewer than ten inputs
    // are left, whatever number of outputs is asked for.
    for (size_t i = 0; i < static_cast<size_t>(outputs) && i * 10 + 9 < codes.size(); ++i) {
        int sum = 0;
        // Dividing before adding keeps the sum within 16 bits, since ten terms of at most 3276
        // give 32760. It costs the last digit of each input: ten codes of 127 give 120.
        for (size_t k = 0; k < 10; ++k) sum += codes[i * 10 + k] / 10;
        codes[i] = static_cast<int16_t>(sum);
    }
}

// The ten segment medians of a channel replace its first ten codes.
void ReplaceWithSegmentMedians(std::span<int16_t> codes, size_t m) {
    // The span must hold at least ten segments of m codes. Codes from index 10 on keep their raw
    // values, so a reader of the half must take just the first ten.
    std::array<int16_t, 10> medians{};
    for (size_t s = 0; s < 10; ++s) medians[s] = static_cast<int16_t>(SegmentMedian(codes.subspan(s * m, m)));
    std::copy(medians.begin(), medians.end(), codes.begin());
}

// Each segment becomes a straight line from the previous median to its own.
void ReplaceWithMedianRamps(std::span<int16_t> codes, size_t m, double& previous) {
    // The caller keeps previous from block to block, so the first ramp of a block starts where the
    // last one ended and no step shows at the seam.
    for (size_t s = 0; s < 10; ++s) {
        std::span<int16_t> segment = codes.subspan(s * m, m);
        // Must be taken before the inner loop, which overwrites the codes it is computed from.
        const double median = SegmentMedian(segment);
        // Counting from 1 to m puts the median itself on the segment's last code. With previous
        // 100, median 200 and m 10 the codes become 110, 120 and so on up to 200.
        for (size_t k = 1; k <= m; ++k) {
            segment[k - 1] =
                static_cast<int16_t>(previous + (median - previous) * static_cast<double>(k) / static_cast<double>(m));
        }
        previous = median;
    }
}

}  // namespace

// Numbers 1 to 5 are the channels and 6 is the recording ring, as AllocateLoggerBuffers passes
// them. Other numbers give an empty text, which ReportBufferAllocationFailure takes as nothing to
// show.
std::string BufferAllocationFailureText(int which) {
    static const std::array<const char*, 6> names = {"Analog Channel 1",  "Analog Channel 2",  "Analog Channel 3",
                                                     "Digital Channel 1", "Digital Channel 2", "RX Buffer"};
    if (which < 1 || which > 6) return {};
    return std::string(" Failure to allocate memory \n   ") + names[static_cast<size_t>(which - 1)];
}

int OscilloscopeSamplesPerFrame(int rateIndex) {
    if (rateIndex < 0 || rateIndex >= static_cast<int>(kOscilloscopeFrame.size())) return 100;
    return kOscilloscopeFrame[static_cast<size_t>(rateIndex)];
}

int BlocksPerScreen(int rateIndex) {
    return rateIndex >= 0 && rateIndex < kRateIndexCount ? kSweepBlocks[static_cast<size_t>(rateIndex)] : 5;
}

// Moves the codes from step onward to the front and leaves the last step codes as they were. With
// 100 displayed codes and a step of 20, codes 20 to 99 land on 0 to 79, while 80 to 99 keep their
// old values until someone writes them.
void ShiftChannel4And5Left(std::span<int16_t> channel4, std::span<int16_t> channel5, int displaySampleCount, int step) {
    if (step <= 0 || displaySampleCount <= step) return;
    for (std::span<int16_t> channel : {channel4, channel5}) {
        const size_t n = std::min(channel.size(), static_cast<size_t>(displaySampleCount));
        const size_t s = static_cast<size_t>(step);
        if (n <= s) continue;
        // Source and destination overlap whenever the step is less than half the count, which
        // memmove allows and memcpy does not.
        std::memmove(channel.data(), channel.data() + s, (n - s) * sizeof(int16_t));
    }
}

void LoggerStreamHost::Sleep(int milliseconds) {
    if (milliseconds <= 0) {
        std::this_thread::yield();
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

int LoggerStreamHost::ConvertSensorValue(const SensorConversionTables& tables, const SensorConversionContext& context,
                                         double raw, int sensorCode, int channel) {
    // The leading :: is needed: without it the member's own name would hide the free function. The
    // context also moves to the last place in the argument list.
    return ::ConvertSensorValue(tables, raw, sensorCode, channel, context);
}

// On failure the array is left empty and false is returned, so no exception for lack of memory or
// an impossible count reaches the caller.
bool LoggerStreamHost::AllocateSamples(std::vector<uint16_t>& array, size_t count, int /*which*/) {
    try {
        array.assign(count, 0);
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {}
    // Swapping with an empty temporary gives the storage back; clear() would keep the capacity.
    std::vector<uint16_t>().swap(array);
    return false;
}

LoggerStream::LoggerStream(LoggerLink& link, LoggerStreamHost& host)
    : m_Link(link), m_Host(host), m_Conversion(link.m_Handover.conversion) {}

// --- Reader loop ---

void LoggerStream::RunLoggerReceiveLoop(LoggerReplyParser& parser) {
    // Goes up again after the loop's last use of the ring and the parser, so whoever clears
    // m_ReaderRunning can wait for this flag before taking those away.
    m_Link.m_ReaderFinished.store(false, std::memory_order_release);
    ReceiveRing& ring = m_Link.m_ReceiveRing;
    while (m_Link.m_ReaderRunning.load(std::memory_order_acquire)) {
        size_t got = 0;
        // The source is chosen anew on each pass, so a change of link or variant takes effect with
        // the next read.
        if (m_Link.m_HidPath.load(std::memory_order_acquire)) {
            const size_t size = m_Link.m_HidLink.GetMode() == CHidLink::kSerialPort ? kSerialReadBytes : kHidReadBytes;
            const int read = m_Link.m_HidLink.Read(ring.data.data(), size);
            if (read <= 0) {
                // A negative result naps for 10 ms, while zero merely yields. In both cases the
                // parser is not called, as there are no new bytes.
                m_Host.Sleep(read < 0 ? kNoLinkPauseMs : 0);
                continue;
            }
            got = static_cast<size_t>(read);
        } else if (CFTDIUSBIF* transport = m_Link.m_pTransport.get(); transport == nullptr) {
            m_Host.Sleep(kNoLinkPauseMs);
            continue;
        } else if (const int variant = Switches().loggerVariant.load(std::memory_order_relaxed);
                   variant == 4 || variant == 5) {
            // Without open pipes a read only waits out its time-out, which a stop could not cut short:
            // the reader naps briefly instead, so that the program's exit does not wait for it.
            if (!transport->PipesOpen()) {
                m_Host.Sleep(kNoLinkPauseMs);
                continue;
            }
            size_t length = kMicrochipReadBytes;
            // length goes in as the room available and comes back as the bytes read, so it has to
            // be set again before each call. A call that succeeds with no bytes is treated like a
            // failed one.
            if (transport->MpusbRead(ring.data.data(), length, kMicrochipReadTimeoutMs) == 0 || length == 0) {
                m_Host.Sleep(0);
                continue;
            }
            got = std::min(length, kMicrochipReadBytes);
        } else {
            // The queue is asked first so that the read requests no more than what is already
            // waiting, capped at the ring's size, and need not wait for further bytes.
            size_t waiting = 0;
            if (transport->FtGetQueueStatus(waiting) != kFtOk || waiting == 0) {
                m_Host.Sleep(kEmptyQueuePauseMs);
                continue;
            }
            size_t returned = 0;
            transport->FtRead(ring.data.data(), std::min(waiting, ring.data.size()), returned);
            if (returned == 0) {
                m_Host.Sleep(kEmptyQueuePauseMs);
                continue;
            }
            got = std::min(returned, ring.data.size());
        }
        // Each read starts again at the front of the ring, so bytes the parser leaves behind are
        // overwritten by the next read. What must survive between reads, such as half a byte pair,
        // lives in the side buffer and the link state.
        ring.readPosition = 0;
        ring.count = static_cast<int>(got);
        parser.ParseLoggerReplies();
        m_Host.Sleep(0);
    }
    m_Link.m_ReaderFinished.store(true, std::memory_order_release);
}

// --- Channel-data decoder ---

void LoggerStream::DecodeChannelData(ReceiveRing& ring, LoggerLinkState& state) {
    // Takes one byte per call, the one at readPosition, and does not move the position itself; a
    // position outside the ring is ignored.
    if (ring.readPosition < 0 || ring.readPosition >= static_cast<int>(ring.data.size())) return;
    const uint8_t byte = ring.data[static_cast<size_t>(ring.readPosition)];
    // When an upload and a logging run are both on, the bytes are decoded as samples; the raw
    // recording applies to an upload alone.
    if (Switches().uploadRuns.load(std::memory_order_acquire) &&
        !Switches().loggingRuns.load(std::memory_order_acquire)) {
        RecordUploadByte(ring, state, byte);
        return;
    }
    switch (Switches().loggerVariant.load(std::memory_order_relaxed)) {
        case 5: DecodeVariant5(ring, state, byte); return;
        case 4: DecodeVariant4(ring, state, byte); return;
        default: DecodeOtherVariants(ring, state, byte); return;
    }
}

void LoggerStream::DecodeVariant5(ReceiveRing& ring, LoggerLinkState& state, uint8_t byte) {
    const int mode = Switches().dataMode.load(std::memory_order_relaxed);
    // In these modes each byte holds complete one-bit samples, so there is nothing to pair.
    if (mode == 1 || mode == 2 || mode == 4) {
        DecodeLogicByte(ring, state, byte, mode);
        return;
    }
    // The other modes come in byte pairs, collected in the side buffer across reads.
    if (!ring.PushSide(byte) || ring.sideFill >= kSideOverflow) {
        DecodeError(ring, state, true);
        return;
    }
    // The first byte of a pair just waits here; payload and reply counts move when the second has
    // come.
    if (ring.sideFill < 2) return;
    switch (mode) {
        case 0: DecodeAnalogSample(ring, state); return;
        case 3: DecodeLogicPair(ring, state); return;
        case 5: DecodeMixedSample(ring, state); return;
        default:
            // Modes 6 and 7 have no layout to decode: their words are skipped and counted like analog
            // samples, so the reply still ends and the parser takes the next frame.
            SkipUndecodedPair(ring, state);
            return;
    }
}

// Analog samples of variant 5 are assigned to channels by their order, not by a number in the
// data. The search starts one past the last channel used: with 1 and 3 enabled and 3 used last, it
// tries 4, then returns 1. It gives 0 if none of the four qualifies.
int LoggerStream::NextRotationChannel(const LoggerLinkState& state) {
    const bool channel4Forced = state.m_InternalTemperatureOn.load(std::memory_order_relaxed);
    for (int tries = 0; tries < 4; ++tries) {
        // Maps 0 to 1 and 4 back to 1, so a rotation reset to 0 begins at channel 1.
        m_RotationChannel = m_RotationChannel % 4 + 1;
        const bool enabled =
            state.m_ChannelEnabled[static_cast<size_t>(m_RotationChannel - 1)].load(std::memory_order_relaxed);
        if (enabled || (m_RotationChannel == 4 && channel4Forced)) return m_RotationChannel;
    }
    return 0;
}

void LoggerStream::DecodeAnalogSample(ReceiveRing& ring, LoggerLinkState& state) {
    // A new run must start the rotation afresh. Carrying on from where the last run stopped would
    // store samples under the wrong channels from the first one on.
    const int run = m_Host.LoggerRunCount();
    if (run != m_RotationRun) {
        m_RotationRun = run;
        m_RotationChannel = 0;
    }
    const int channel = NextRotationChannel(state);
    // With no channel to take it, the pair is not stored or added to m_SampleCounter. It still
    // counts toward the payload below, so the reply can reach its end.
    if (channel != 0) {
        StoreLoggerSample(ring, channel);
        m_SampleCounter.fetch_add(1, std::memory_order_relaxed);
    }
    ring.sideFill = 0;
    ++state.m_PayloadCount;
    --state.m_ReplyLength;
    FinishIfComplete(state, ring.expectedCount);
}

// An upload is the box's recorded file: its bytes go to the recording ring as they come, two to a word
// (the first in the low byte, so the file written from the ring holds them unchanged), undecoded.
void LoggerStream::RecordUploadByte(ReceiveRing& ring, LoggerLinkState& state, uint8_t byte) {
    if (!ring.PushSide(byte) || ring.sideFill >= kSideOverflow) {
        DecodeError(ring, state, false);
        return;
    }
    if (ring.sideFill < 2) return;
    m_Link.m_ChannelBuffers.ring.Put(static_cast<uint16_t>(ring.side[0] | ring.side[1] << 8));
    m_SampleCounter.fetch_add(1, std::memory_order_relaxed);
    ring.sideFill = 0;
    // The count goes up once per word, so expectedCount is compared with words here, not with
    // bytes.
    ++state.m_PayloadCount;
    --state.m_ReplyLength;
    FinishIfComplete(state, ring.expectedCount);
}

// Packs a sample into the layout StoreLoggerSample unpacks: channel 2 with value 0x0ABC becomes
// 0x2A, 0xBC. This overwrites the side buffer, so callers that still need the received pair must
// copy it first.
void LoggerStream::StoreBuiltSample(ReceiveRing& ring, int channel, int value, int argument) {
    ring.side[0] = static_cast<uint8_t>(channel * 16 + (value >> 8 & 0x0F));
    ring.side[1] = static_cast<uint8_t>(value & 0xFF);
    StoreLoggerSample(ring, argument);
    m_SampleCounter.fetch_add(1, std::memory_order_relaxed);
}

void LoggerStream::StoreLogicSample(ReceiveRing& ring, int logicIndex, bool set) {
    const int channel = Switches().logicChannels[static_cast<size_t>(logicIndex)].load(std::memory_order_relaxed);
    if (channel < 1 || channel > 5) return;  // no such logic channel
    // A logic level is stored as the two ends of the 12-bit range, so it passes through the same
    // conversion path as an analog sample. Argument 0 lets the channel be read back from the
    // packed byte.
    StoreBuiltSample(ring, channel, set ? 0x0FFF : 0, 0);
}

void LoggerStream::DecodeLogicByte(ReceiveRing& ring, LoggerLinkState& state, uint8_t byte, int mode) {
    for (int bit = 7; bit >= 0; --bit) {
        const int position = 7 - bit;
        // Bits are dealt out from the highest down. Mode 1 gives all eight to the first logic
        // channel; mode 2 alternates between two, bits 7, 5, 3, 1 going to the first; otherwise
        // four share them, bits 7 and 3 going to the first.
        const int logicIndex = mode == 1 ? 0 : mode == 2 ? position % 2 : position % 4;
        StoreLogicSample(ring, logicIndex, (byte >> bit & 1) != 0);
    }
    ring.sideFill = 0;
    ++state.m_PayloadCount;
    // m_PayloadCount counts single bytes here, but the reply length is kept in pairs, so it drops
    // on every second byte.
    if (state.m_PayloadCount % 2 == 0) --state.m_ReplyLength;
    FinishIfComplete(state, kLogicReplyUnits);
}

void LoggerStream::DecodeLogicPair(ReceiveRing& ring, LoggerLinkState& state) {
    // Both bytes are copied out because the first StoreLogicSample call reuses the side buffer.
    const uint8_t first = ring.side[0];
    const uint8_t second = ring.side[1];
    // First byte, bits 7 to 0: logic channels 1, 2, 3, 1, 2, 3, 1, 2; second byte, bits 7 to 1: 3, 1, 2, 3, 1, 2, 3.
    for (int bit = 7; bit >= 0; --bit) StoreLogicSample(ring, (7 - bit) % 3, (first >> bit & 1) != 0);
    // The + 2 carries the rotation over from the first byte, whose last bit went to index 1: bit 7
    // gives index 2, bit 6 index 0. Bit 0 is left out, so a pair yields 15 samples, five per logic
    // channel.
    for (int bit = 7; bit >= 1; --bit) StoreLogicSample(ring, (7 - bit + 2) % 3, (second >> bit & 1) != 0);
    ring.sideFill = 0;
    ++state.m_PayloadCount;
    --state.m_ReplyLength;
    FinishIfComplete(state, kLogicReplyUnits);
}

void LoggerStream::DecodeMixedSample(ReceiveRing& ring, LoggerLinkState& state) {
    // Copied for the same reason as in DecodeLogicPair: the analog store below would destroy the
    // logic bits still to be read.
    const uint8_t first = ring.side[0];
    const uint8_t second = ring.side[1];
    const int analogChannel = Switches().mixedAnalogChannel.load(std::memory_order_relaxed);
    // The lower four bits of the first byte and the whole second byte form the 12-bit value. Its
    // channel comes from the settings, since the upper bits carry logic levels instead of a
    // number.
    StoreBuiltSample(ring, analogChannel, (first & 0x0F) << 8 | second, 0);
    // Bit 7: logic channel 3, bit 6: logic channel 2, bit 5: logic channel 1.
    for (int logicIndex = 2; logicIndex >= 0; --logicIndex) {
        StoreLogicSample(ring, logicIndex, (first >> (5 + logicIndex) & 1) != 0);
    }
    ring.sideFill = 0;
    ++state.m_PayloadCount;
    --state.m_ReplyLength;
    FinishIfComplete(state, ring.expectedCount);
}

void LoggerStream::SkipUndecodedPair(ReceiveRing& ring, LoggerLinkState& state) {
    ring.sideFill = 0;
    ++state.m_PayloadCount;
    --state.m_ReplyLength;
    FinishIfComplete(state, ring.expectedCount);
}

void LoggerStream::DecodeVariant4(ReceiveRing& ring, LoggerLinkState& state, uint8_t byte) {
    // Bits 7, 5, 3, 1 are channel 2; bits 6, 4, 2, 0 channel 1.
    for (int bit = 7; bit >= 0; --bit) {
        const int channel = bit % 2 == 1 ? 2 : 1;
        const bool set = (byte >> bit & 1) != 0;
        // A set bit of channel 2 becomes 0x2F, 0xFF and a clear one 0x20, 0x00, which
        // StoreLoggerSample reads as channel 2 with 0x0FFF or 0.
        ring.side[0] = static_cast<uint8_t>(channel * 16 + (set ? 15 : 0));
        ring.side[1] = set ? 0xFF : 0;
        StoreLoggerSample(ring, 0);
    }
    ring.sideFill = 0;
    m_SampleCounter.fetch_add(8, std::memory_order_relaxed);
    state.m_PayloadCount += 8;
    FinishIfComplete(state, kVariant4ReplySamples);
}

void LoggerStream::DecodeOtherVariants(ReceiveRing& ring, LoggerLinkState& state, uint8_t byte) {
    if (!ring.PushSide(byte) || ring.sideFill >= kSideOverflow) {
        DecodeError(ring, state, false);
        return;
    }
    if (ring.sideFill < 2) return;
    // After the stream has ended, pairs are no longer stored but are still counted, so that a
    // reply in progress runs on to its trailer.
    if (!state.m_StreamEnded.load(std::memory_order_acquire)) StoreLoggerSample(ring, 0);
    ring.sideFill = 0;
    m_SampleCounter.fetch_add(1, std::memory_order_relaxed);
    ++state.m_PayloadCount;
    FinishIfComplete(state, ring.expectedCount);
}

void LoggerStream::FinishIfComplete(LoggerLinkState& state, int64_t completeAt) {
    // Tests for at least, not equal, because variant 4 adds eight at a time and could step over a
    // mark that is no multiple of eight.
    if (state.m_PayloadCount >= completeAt) state.m_ParserState = kTrailer;
}

// Drops the rest of the frame: the half pair is discarded so the next frame starts on a fresh
// pair, and the parser goes back to looking for a start. The status text is set in any case;
// showBox adds the message box.
void LoggerStream::DecodeError(ReceiveRing& ring, LoggerLinkState& state, bool showBox) {
    state.m_ParserStatusText.Set(kStatusDecodeError);
    if (showBox) m_Host.ShowMessage(kStatusDecodeError);
    ring.sideFill = 0;
    state.m_ParserState = kWaitStart;
}

// --- Sample store ---

int LoggerStream::ChannelBlockLength() const {
    // Multiplied in 64 bits so that large settings cannot overflow before the clamp brings the
    // result into the block's size.
    const int64_t length =
        static_cast<int64_t>(Switches().samplesPerBlock.load(std::memory_order_relaxed)) * BlockMultiplier(Switches());
    return static_cast<int>(std::clamp<int64_t>(length, 0, static_cast<int64_t>(kLoggerBlockSamples)));
}

int LoggerStream::BlockLength() const {
    // Counts the samples of all channels together, as StoreCode does: 3 channels with 100 samples
    // and factor 10 make a block of 3000. ChannelBlockLength would give 1000 for the same
    // settings.
    const int64_t length = static_cast<int64_t>(Switches().channelCount.load(std::memory_order_relaxed)) *
                           Switches().samplesPerBlock.load(std::memory_order_relaxed) * BlockMultiplier(Switches());
    return static_cast<int>(std::clamp<int64_t>(length, 0, 5 * static_cast<int64_t>(kLoggerBlockSamples)));
}

void LoggerStream::ApplyRunReset() {
    m_ChannelFill.fill(0);
    m_BlockSampleCount = 0;
    m_BlockSampleCompanion = 0;
    m_ManualCounter = 0;
}

void LoggerStream::StoreLoggerSample(ReceiveRing& ring, int argument) {
    // The request is taken up here, between two samples, rather than where it is made, so the fill
    // counters do not change halfway through a store. The exchange makes each request act once.
    if (m_RunResetRequested.exchange(false, std::memory_order_acq_rel)) ApplyRunReset();
    const LoggerStreamSwitches& s = Switches();
    const uint8_t first = ring.side[0];
    const uint8_t second = ring.side[1];
    // Channels 4 and 5 carry bit 6 as well; a sample of channel 0 (or above 5) is counted but not stored.
    int channel = argument != 0 ? argument : first >> 4 & 7;
    // Channel 0 still goes through StoreCode and advances the block count there, so an unusable
    // sample does not delay the block's end.
    if (channel < 0 || channel > 5) channel = 0;
    const int value12 = (first & 0x0F) << 8 | second;
    const int value16 = first << 8 | second;

    const bool logging = s.loggingRuns.load(std::memory_order_acquire);
    int raw = 0;
    // All 16 bits are used when the host reports the argument as digital. Otherwise the upper four
    // bits are not part of the value, and the 12-bit rest goes through the rate filter.
    if (logging) raw = m_Host.IsDigitalChannel(argument) == 1 ? value16 : m_Host.FilterRate(channel, value12);

    const int blockLength = BlockLength();
    // Stands ahead of the logging test, so the oscilloscope learns of incoming data even when
    // nothing is being stored.
    if (s.oscMode.load(std::memory_order_relaxed) && s.oscRunning.load(std::memory_order_relaxed)) {
        m_Link.m_Handover.frameReceived.store(1, std::memory_order_release);
    }

    if (logging) {
        int16_t code = 0;
        if (channel != 0) {
            const SensorConversionContext context =
                LoggerConversionContext(m_Link, s.uploadRuns.load(std::memory_order_acquire));
            code = static_cast<int16_t>(m_Host.ConvertSensorValue(
                m_Conversion.Current(), context, raw,
                s.channelSensor[static_cast<size_t>(channel - 1)].load(std::memory_order_relaxed), channel));
        }
        // Manual readings bypass the block halves and their handover: the newest code of each
        // channel is published, then one message is sent per reading.
        if (s.manualSampling.load(std::memory_order_acquire)) {
            if (channel != 0)
                m_Link.m_Handover.manualCodes[static_cast<size_t>(channel - 1)].store(code, std::memory_order_release);
            // One message per reading, i.e. after one sample of every enabled channel.
            const int perReading = std::max(1, s.channelCount.load(std::memory_order_relaxed));
            // With three channels the first two samples go on to CountManualSample and the third
            // sends the message and returns. The code is stored before this point, so the receiver
            // finds the whole reading in place.
            if (++m_ManualCounter >= perReading) {
                m_ManualCounter = 0;
                m_Host.SendBlockReady(m_Link.m_ReaderRunning);
                return;
            }
            CountManualSample(channel);
        } else {
            StoreCode(channel, code, blockLength);
        }
    }
}

// Advances the same counters as StoreCode, without writing a code or completing a block.
void LoggerStream::CountManualSample(int channel) {
    ++m_BlockSampleCount;
    ++m_BlockSampleCompanion;
    if (channel != 0) ++m_ChannelFill[static_cast<size_t>(channel)];
}

void LoggerStream::StoreCode(int channel, int16_t code, int blockLength) {
    if (channel != 0) {
        const std::span<int16_t> half =
            m_Link.BlockHalf(m_Link.m_Handover.loggerHalf.load(std::memory_order_relaxed), channel);
        const int index = m_ChannelFill[static_cast<size_t>(channel)];
        // A code that does not fit the half is counted as dropped, yet the counters below still
        // advance, so the block keeps its length in time.
        if (index >= 0 && static_cast<size_t>(index) < half.size()) {
            half[static_cast<size_t>(index)] = code;
        } else {
            m_DroppedSamples.fetch_add(1, std::memory_order_relaxed);
        }
    }
    // With a length of 300, counts 0 to 298 return here and the 300th sample completes the block.
    // A length of 0 or less completes none.
    if (blockLength <= 0 || m_BlockSampleCount < blockLength - 1) {
        ++m_BlockSampleCount;
        ++m_BlockSampleCompanion;
        if (channel != 0) ++m_ChannelFill[static_cast<size_t>(channel)];
        return;
    }
    CompleteBlock();
}

// Runs in the filled half before it is handed over, so the view gets finished codes. A channel
// receives at most one treatment: averaging at factor 10, medians at factor 20, otherwise ramps
// for categories 16 and 6.
void LoggerStream::PostProcessHalf(int half) {
    const LoggerStreamSwitches& s = Switches();
    const int multiplier = BlockMultiplier(s);
    const size_t channelLength = static_cast<size_t>(ChannelBlockLength());
    const size_t m = channelLength / 10;
    for (int channel = 1; channel <= 5; ++channel) {
        const std::span<int16_t> all = m_Link.BlockHalf(half, channel);
        if (all.empty()) continue;
        const std::span<int16_t> codes = all.first(std::min(all.size(), channelLength));
        if (multiplier == 10) {
            AverageOversampled(codes, s.samplesPerBlock.load(std::memory_order_relaxed));
            continue;
        }
        // Segments shorter than ten codes, meaning fewer than 100 codes per channel, are left raw;
        // SegmentMedian would have less than two codes for each sub-mean.
        if (m < 10) continue;
        if (multiplier == 20) {
            ReplaceWithSegmentMedians(codes, m);
            continue;
        }
        const int category = s.channelCategory[static_cast<size_t>(channel - 1)].load(std::memory_order_relaxed);
        if (category == 16 || category == 6) {
            ReplaceWithMedianRamps(codes, m, m_SlowSensorPrevMedian[static_cast<size_t>(channel - 1)]);
        }
    }
}

// Holds up the reader itself, so nothing is read from the link meanwhile. The wanted value is
// tested first, so a half already drawn costs no nap; false means the run or the reader stopped
// while it was still outstanding.
bool LoggerStream::WaitForDrawnHalf(int wanted) {
    while (m_Link.m_Handover.drawnHalf.load(std::memory_order_acquire) != wanted) {
        // The view is going away or has stopped the run: it will not draw again.
        if (!m_Link.m_ReaderRunning.load(std::memory_order_acquire) ||
            !Switches().loggingRuns.load(std::memory_order_acquire)) {
            return false;
        }
        m_Host.Sleep(kHandoverPollMs);
    }
    return true;
}

void LoggerStream::CompleteBlock() {
    const int half = m_Link.m_Handover.loggerHalf.load(std::memory_order_relaxed);
    PostProcessHalf(half);
    // drawnHalf numbers the halves from 1, so after filling half 0 this waits for 2, the other
    // half, which is about to be overwritten. A run that begins in half 0 therefore needs
    // drawnHalf at 2 from the start, or its first block waits.
    const bool handedOver = WaitForDrawnHalf(half == 0 ? 2 : 1);
    m_ChannelFill.fill(0);
    m_BlockSampleCount = 0;
    m_BlockSampleCompanion = 0;
    if (!handedOver) return;  // the block is dropped; both halves stay as they are

    // Switching halves comes before the message, so the receiver finds the finished block in the
    // half loggerHalf no longer names. The release store makes the codes visible along with the
    // switch.
    m_Link.m_Handover.loggerHalf.store(1 - half, std::memory_order_release);
    const int sweep = m_Link.m_Handover.sweepBlockCount.fetch_add(1, std::memory_order_acq_rel) + 1;
    if (Switches().oscMode.load(std::memory_order_relaxed)) {
        m_Host.SendBlockReady(m_Link.m_ReaderRunning);
    } else {
        m_Host.PostBlockReady();
    }
    // With five blocks per screen the count goes 1, 2, 3, 4, 5 and then back to 0, after the
    // message for the fifth block has gone out.
    if (sweep >= BlocksPerScreen(Switches().rateIndex.load(std::memory_order_relaxed))) {
        m_Link.m_Handover.sweepBlockCount.store(0, std::memory_order_release);
    }
}

// --- Buffers ---

int LoggerStream::AllocateLoggerBuffers() {
    // Returns 1 when the run may go on and 0 when it may not, including when buffers are already
    // held. Without an upload it sets the frame size and returns 1 with nothing allocated, so
    // BuffersAllocated() stays false.
    if (BuffersAllocated()) return 0;
    const LoggerStreamSwitches& s = Switches();
    if (s.manualSampling.load(std::memory_order_acquire) && !s.startArmed.load(std::memory_order_acquire)) {
        m_Host.ShowMessage(kDoubleKeystrokeText);
        return 0;
    }
    LoggerLinkState& state = m_Link.m_LinkState;
    if (s.oscMode.load(std::memory_order_acquire)) {
        state.m_SamplesPerFrame = OscilloscopeSamplesPerFrame(s.rateIndex.load(std::memory_order_relaxed));
    } else if (s.loggingRuns.load(std::memory_order_acquire)) {
        // The fraction of the rate is cut off. When neither the oscilloscope nor a logging run is
        // on, the earlier frame size stays.
        state.m_SamplesPerFrame = static_cast<int>(s.samplingRate.load(std::memory_order_relaxed));
    }
    if (!s.uploadRuns.load(std::memory_order_acquire)) return 1;

    LoggerChannelBuffers& buffers = m_Link.m_ChannelBuffers;
    const size_t perChannel = static_cast<size_t>(std::max(0, state.m_SamplesPerFrame.load()));
    const int mask = state.m_ChannelSetup.channelMask.load(std::memory_order_acquire);
    bool ok = true;
    for (int channel = 1; channel <= 5; ++channel) {
        // Bit 0 stands for channel 1: a mask of 5 allocates channels 1 and 3.
        if ((mask >> (channel - 1) & 1) == 0) continue;
        ImportChannelArray& array = buffers.channels[static_cast<size_t>(channel - 1)];
        if (!m_Host.AllocateSamples(array.samples, perChannel, channel)) {
            ReportBufferAllocationFailure(channel);
            ok = false;
            // Goes on after a failure so that each channel that fails is reported; the ring is
            // then not tried.
            continue;
        }
        array.writePosition = 0;
        array.secondPosition = 0;
        array.allocated = true;
    }
    RecordingRing& ring = buffers.ring;
    if (ok && !m_Host.AllocateSamples(ring.words, buffers.m_RingCapacity, 6)) {
        ReportBufferAllocationFailure(6);
        ok = false;
    }
    if (!ok) {
        // Nothing stays half allocated: the guard stays free, so the next attempt may try again.
        for (ImportChannelArray& array : buffers.channels) {
            std::vector<uint16_t>().swap(array.samples);
            array.allocated = false;
        }
        std::vector<uint16_t>().swap(ring.words);
        return 0;
    }
    ring.ResetPositions();
    // Set after the words and positions are ready, so code that sees the flag with acquire order
    // also sees a usable ring. The guard for the whole set follows last.
    ring.allocated.store(true, std::memory_order_release);
    m_BuffersAllocated.store(true, std::memory_order_release);
    return 1;
}

void LoggerStream::FreeLoggerBuffers() {
    // The exchange lets one caller through, so a second call, or one without an allocation before
    // it, does nothing.
    if (!m_BuffersAllocated.exchange(false, std::memory_order_acq_rel)) return;
    LoggerChannelBuffers& buffers = m_Link.m_ChannelBuffers;
    for (ImportChannelArray& array : buffers.channels) {
        if (!array.allocated) continue;
        std::vector<uint16_t>().swap(array.samples);
        array.allocated = false;
    }
    if (buffers.ring.allocated.exchange(false, std::memory_order_acq_rel))
        std::vector<uint16_t>().swap(buffers.ring.words);
}

void LoggerStream::ReportBufferAllocationFailure(int which) {
    const std::string text = BufferAllocationFailureText(which);
    if (!text.empty()) m_Host.ShowMessage(text);
}
