// The rules of the Preference (Duration) button: which rate and duration pairs are allowed, and the rate limits by channel count.
#include "acquisition/preference_limits.h"

#include <algorithm>
#include <cmath>

namespace {

// Holds the limits on sampling rate and duration, and sizes the upload buffer from the two. The
// functions share no state: one pair converts between a rate's index and its list position, two
// tables feed LimitDurationRatePair, and LimitRateByChannels works on hertz and index together. In
// both tables -1 means that they set no limit.
constexpr int kVariantWithHalfKilohertz = 5;
constexpr int kHalfKilohertzIndex = 12;
constexpr int kHalfKilohertzPosition = 4;

}  // namespace

// For variant 5, index 12 sits at position 4 and indexes 4 to 11 move up by one, so index 10 is
// position 11. RateIndexOfPosition undoes this.
int RatePositionOfIndex(int loggerVariant, int rateIndex) {
    if (loggerVariant != kVariantWithHalfKilohertz) return rateIndex;
    if (rateIndex <= 3) return rateIndex;
    if (rateIndex == kHalfKilohertzIndex) return kHalfKilohertzPosition;
    return rateIndex + 1;
}

int RateIndexOfPosition(int loggerVariant, int position) {
    if (loggerVariant != kVariantWithHalfKilohertz) return position;
    if (position <= 3) return std::max(0, position);
    if (position == kHalfKilohertzPosition) return kHalfKilohertzIndex;
    // The cap matters: position 13 would otherwise give index 12, which belongs to position 4.
    return std::min(position - 1, 11);
}

int RatePositionLimit(int d) {
    switch (d) {
        case 4: return 12;
        case 5: return 10;
        case 6: return 8;
        case 7: return 5;
        case 8:
        case 9: return 4;
        case 10:
        case 11:
        case 12: return 3;
        case 13: return 2;
        case 14:
        case 15: return 1;
        case 16: return 0;
        default: return -1;
    }
}

int DurationIndexLimit(int r) {
    switch (r) {
        case 1: return 15;
        case 2: return 13;
        case 3: return 12;
        case 4: return 9;
        case 5: return 7;
        case 6:
        case 7:
        case 8: return 6;
        case 9:
        case 10: return 5;
        case 11:
        case 12: return 4;
        case 13:
        case 14:
        case 15:
        case 16: return 3;
        default: return -1;
    }
}

DurationRatePair LimitDurationRatePair(int durationIndex, int ratePosition) {
    DurationRatePair pair{durationIndex, ratePosition, false};
    const int rateLimit = RatePositionLimit(durationIndex);
    const int durationLimit = DurationIndexLimit(ratePosition);
    pair.tooLarge =
        (rateLimit >= 0 && ratePosition > rateLimit) || (durationLimit >= 0 && durationIndex > durationLimit);
    // Positions 4 to 16 have a duration limit, so -1 is never stored. Duration 10 at position 5
    // breaks both limits (3 and 7) and becomes 7; duration 14 at position 3 is only flagged.
    if (pair.tooLarge && ratePosition >= 4 && ratePosition <= 16) pair.durationIndex = durationLimit;
    return pair;
}

RateLimitResult LimitRateByChannels(const RateLimitInputs& in) {
    RateLimitResult out{in.rateHz, in.rateIndex, false};
    if (in.oscMode) return out;
    auto set = [&](int hz, int index) {
        out.rateHz = hz;
        out.rateIndex = index;
    };
    // The older interface box has its own 2- and 3-channel limits, in USB input and outside it.
    if (in.olderInterfaceBox) {
        if (in.activeChannels == 2 && out.rateHz > 24000) set(24000, 10);
        if (in.activeChannels == 3 && out.rateHz > 16000) set(16000, 8);
        return out;
    }
    if (!in.usbInput) return out;
    // This cut comes first so that its result still meets the channel limits: 200000 Hz with five
    // channels drops to 24000, then to 8000 with index 6.
    if (out.rateHz > 100000) {
        out.askForOscMode = true;
        set(24000, 10);
    }
    if (out.rateHz >= 4001 && out.rateHz <= 100000) {
        switch (in.activeChannels) {
            case 2:
                if (out.rateHz > 50000) set(24000, 10);
                break;
            case 3:
                if (out.rateHz > 8000) set(24000, 10);
                break;
            case 4: set(10000, 7); break;
            case 5: set(8000, 6); break;
            default: break;
        }
    }
    return out;
}

int64_t UploadRingCapacity(double rateHz, int durationSeconds) {
    // A rate that is not finite, or a negative factor, counts as zero and ends at the floor.
    const double words = std::isfinite(rateHz) ? std::max(0.0, rateHz) * std::max(0, durationSeconds) : 0.0;
    // Capping while still a double keeps the cast in range; a value too large for int64_t would be
    // undefined.
    const double capped = std::min(words, static_cast<double>(kUploadRingCeiling));
    return std::max(kUploadRingFloor, static_cast<int64_t>(capped));
}
