// Feeds arbitrary logger replies, cut into arbitrary reads, to the reply parser.
#include <cstddef>
#include <cstdint>

#include "acquisition/logger_reply_parser.h"

namespace {

class QuietHost : public LoggerReplyHost {
public:
    int rangeAnswer = 0;
    LoggerStreamSettings settings;
    LoggerStreamSettings StreamSettings() override { return settings; }
    int AskSensorRange(int, int, int index) override { return rangeAnswer ? index : 0; }
    bool AutoIdEntryKeepsRange(int, int, int) override { return rangeAnswer > 1; }
    int SensorCodeBySlot(int slot) override { return slot; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    // The first four bytes choose the variant, the stream set-up and how the reads are cut.
    const uint8_t variant = data[0] & 1 ? 5 : 1;
    const uint8_t channels = data[1] % 6;
    const uint8_t cut = data[2];
    const uint8_t flags = data[3];
    data += 4;
    size -= 4;

    LoggerLinkState state;
    // One ring for every run: clearing 300000 bytes a run would slow the search tenfold.
    static ReceiveRing ring;
    ring.readPosition = 0;
    ring.count = 0;
    ring.sideFill = 0;
    ring.expectedCount = 0;
    QuietHost host;
    host.rangeAnswer = flags & 3;
    host.settings.rateIndex = flags & 4 ? 2 : 3;
    host.settings.category16OnChannels1To4 = flags & 8;
    host.settings.slowRateOversampling = flags & 16 ? 10 : 1;
    host.settings.rateHz = flags & 32 ? 10 : 1000;
    state.m_AcquisitionMode = flags & 64 ? 4 : 3;
    state.m_StreamIdle = !(flags & 128);
    state.m_ActiveChannelCount = channels;
    state.m_SamplesPerFrame = cut;
    state.m_InternalTemperatureOn = cut & 1;

    LoggerReplyParser parser(state, ring, host, {variant, flags & 1 ? kReplyFirmwareEnded : kReplyPlain});
    const size_t piece = cut == 0 ? size : cut;
    for (size_t at = 0; at < size; at += piece) {
        const size_t n = size - at < piece ? size - at : piece;
        parser.Feed({data + at, n});
    }
    return 0;
}
