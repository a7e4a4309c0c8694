// The sound card's mixer over ALSA's simple mixer: its elements, their volumes and switches on each side.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

// The two sides of an element: what it does to recording and to playback.
enum class MixerSide { Capture, Playback };

// One opened mixer device. Elements are numbered 0 .. ElementCount() - 1 in the simple mixer's own
// order; every call on an element or side the device lacks answers false and changes nothing.
class SoundMixer {
public:
    virtual ~SoundMixer() = default;

    virtual int ElementCount() const = 0;
    // The element's name ("Master", "Mic"); a second element of one name carries ",index" ("Mic,1").
    virtual std::string ElementName(int element) const = 0;
    virtual bool HasVolume(int element, MixerSide side) const = 0;
    virtual bool HasSwitch(int element, MixerSide side) const = 0;
    // The raw bounds of the side's volume.
    virtual bool VolumeRange(int element, MixerSide side, long& minimum, long& maximum) const = 0;
    // The raw volume of the first channel.
    virtual bool GetVolume(int element, MixerSide side, long& value) const = 0;
    // Sets every channel's raw volume.
    virtual bool SetVolume(int element, MixerSide side, long value) = 0;
    // The switch of the first channel: on (sound passes, or the source records) or off.
    virtual bool GetSwitch(int element, MixerSide side, bool& on) const = 0;
    // Sets every channel's switch.
    virtual bool SetSwitch(int element, MixerSide side, bool on) = 0;
};

// Opens the mixer of an ALSA control device ("default", "hw:1", a name of the ALSA configuration);
// null when the library, the device or its card is missing. ALSA's own messages stay off standard error.
std::unique_ptr<SoundMixer> OpenSoundMixer(const std::string& device);

// Tests put a fake mixer in ALSA's place; an empty opener brings ALSA back.
using SoundMixerOpener = std::function<std::unique_ptr<SoundMixer>(const std::string& device)>;
void SetSoundMixerOpener(SoundMixerOpener opener);

}  // namespace platform
