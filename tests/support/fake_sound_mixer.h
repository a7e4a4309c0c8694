// A sound card's mixer in memory for tests: elements with volumes and switches that every opening of
// the named device shares, so a test sees what the mixer calls left behind.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound_mixer.h"

namespace testing_support {

// Test code registers cards by device name, and the opener that FakeMixerDevices installs looks a
// name up and wraps the card it finds in a new FakeSoundMixer. The wrapper keeps no levels of its
// own: it reads and writes the shared card by element index, so a value set through one opening
// shows in the next and in the card reference Add returned. Getters and setters first check that
// the index is valid and the side has that control, and otherwise return false with the output
// arguments untouched.
struct FakeMixerSide {
    bool hasVolume = false;
    long minimum = 0, maximum = 0, volume = 0;
    bool hasSwitch = false;
    bool on = false;
};

struct FakeMixerElement {
    std::string name;
    FakeMixerSide capture;
    FakeMixerSide playback;
    bool failWrites = false;  // every write to this element fails

    // Returns a reference, so SetVolume and SetSwitch change the element itself. Any side other
    // than Capture selects playback.
    FakeMixerSide& Side(platform::MixerSide side) { return side == platform::MixerSide::Capture ? capture : playback; }
};

// Builders for the usual kinds of element.
inline FakeMixerSide VolumeSide(long minimum, long maximum, long volume) {
    // The values are positional and must follow the field order of FakeMixerSide.
    return {true, minimum, maximum, volume, false, false};
}
inline FakeMixerSide SwitchSide(bool on) { return {false, 0, 0, 0, true, on}; }
inline FakeMixerSide VolumeSwitchSide(long minimum, long maximum, long volume, bool on) {
    return {true, minimum, maximum, volume, true, on};
}

struct FakeMixerCard {
    std::vector<FakeMixerElement> elements;

    // With duplicate names the first element wins. The reference points into the vector, so adding
    // or removing elements can invalidate it.
    FakeMixerElement& Element(const std::string& name) {
        for (FakeMixerElement& e : elements) {
            if (e.name == name) return e;
        }
        static FakeMixerElement none;
        // Every miss returns the same static element, blanked first, so nothing written to it
        // after one miss is seen after the next.
        none = {};
        return none;
    }
};

class FakeSoundMixer : public platform::SoundMixer {
public:
    explicit FakeSoundMixer(std::shared_ptr<FakeMixerCard> card) : m_Card(std::move(card)) {}

    int ElementCount() const override { return static_cast<int>(m_Card->elements.size()); }
    std::string ElementName(int e) const override { return Valid(e) ? At(e).name : std::string(); }
    bool HasVolume(int e, platform::MixerSide side) const override { return Valid(e) && At(e).Side(side).hasVolume; }
    bool HasSwitch(int e, platform::MixerSide side) const override { return Valid(e) && At(e).Side(side).hasSwitch; }
    bool VolumeRange(int e, platform::MixerSide side, long& minimum, long& maximum) const override {
        if (!HasVolume(e, side)) return false;
        minimum = At(e).Side(side).minimum;
        maximum = At(e).Side(side).maximum;
        return true;
    }
    bool GetVolume(int e, platform::MixerSide side, long& value) const override {
        if (!HasVolume(e, side)) return false;
        value = At(e).Side(side).volume;
        return true;
    }
    bool SetVolume(int e, platform::MixerSide side, long value) override {
        if (!HasVolume(e, side) || At(e).failWrites) return false;
        FakeMixerSide& s = At(e).Side(side);
        // An out-of-range value is refused, not clamped: with a range of 0 to 31, setting 32
        // returns false and the old volume stays.
        if (value < s.minimum || value > s.maximum) return false;
        s.volume = value;
        return true;
    }
    bool GetSwitch(int e, platform::MixerSide side, bool& on) const override {
        if (!HasSwitch(e, side)) return false;
        on = At(e).Side(side).on;
        return true;
    }
    bool SetSwitch(int e, platform::MixerSide side, bool on) override {
        if (!HasSwitch(e, side) || At(e).failWrites) return false;
        At(e).Side(side).on = on;
        return true;
    }

private:
    bool Valid(int e) const { return e >= 0 && e < ElementCount(); }
    // Does no bounds check, so callers go through Valid, HasVolume or HasSwitch first.
    FakeMixerElement& At(int e) const { return m_Card->elements[static_cast<size_t>(e)]; }

    std::shared_ptr<FakeMixerCard> m_Card;
};

// Puts fake cards in ALSA's place by device name for the test's life; other names do not open.
class FakeMixerDevices {
public:
    FakeMixerDevices() {
        // The lambda holds this object's address, which is why copying is deleted. An unknown name
        // returns null and is not counted in m_Opens.
        platform::SetSoundMixerOpener([this](const std::string& device) -> std::unique_ptr<platform::SoundMixer> {
            auto found = m_Cards.find(device);
            if (found == m_Cards.end()) return nullptr;
            ++m_Opens;
            return std::make_unique<FakeSoundMixer>(found->second);
        });
    }
    ~FakeMixerDevices() { platform::SetSoundMixerOpener({}); }
    FakeMixerDevices(const FakeMixerDevices&) = delete;
    FakeMixerDevices& operator=(const FakeMixerDevices&) = delete;

    // Adding a device name again replaces its card for later openings, while mixers already open
    // keep the old one alive through their shared pointer.
    FakeMixerCard& Add(const std::string& device, std::vector<FakeMixerElement> elements) {
        auto card = std::make_shared<FakeMixerCard>();
        card->elements = std::move(elements);
        m_Cards[device] = card;
        return *card;
    }
    int Opens() const { return m_Opens; }

private:
    std::map<std::string, std::shared_ptr<FakeMixerCard>> m_Cards;
    int m_Opens = 0;
};

// A typical card as ALSA's simple mixer shows it: Master, PCM, Line, Mic, Capture, Stereo Mix.
inline std::vector<FakeMixerElement> TypicalCard() {
    // Empty braces give a side neither volume nor switch. Capture's range is negative, -11520 to
    // 0, so its minimum is not zero as in the other volumes.
    return {
        {"Master", {}, VolumeSwitchSide(0, 65535, 32768, true)},
        {"PCM", {}, VolumeSide(0, 31, 20)},
        {"Line", SwitchSide(false), VolumeSwitchSide(0, 31, 0, false)},
        {"Mic", VolumeSwitchSide(0, 100, 30, true), VolumeSwitchSide(0, 31, 10, false)},
        {"Capture", VolumeSwitchSide(-11520, 0, -5760, true), {}},
        {"Stereo Mix", SwitchSide(false), {}},
    };
}

}  // namespace testing_support
