// The program's mixer lines ("Record"/"Playback", "Microphone", "Wave", ...) on ALSA's simple-mixer
// elements: the name table, the two mixer devices, levels in percent, and the lines of one open mixer.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound_mixer.h"

// "Record" is the recording side, "Playback" the playback side; no other name is a destination.
enum class MixerDestination { Record, Playback };
std::optional<MixerDestination> ParseMixerDestination(const std::string& name);
platform::MixerSide SideOf(MixerDestination destination);

// One line of the table: the program's name for it and the element names tried for it, in order.
struct MixerLineEntry {
    std::string line;
    std::vector<std::string> elements;
};
struct MixerLineTable {
    std::vector<MixerLineEntry> record;
    std::vector<MixerLineEntry> playback;
    const std::vector<MixerLineEntry>& Of(MixerDestination destination) const {
        return destination == MixerDestination::Record ? record : playback;
    }
};

// Where the mixer settings live in the registry store (HKEY_CURRENT_USER).
inline constexpr const char* kMixerSettingsKey = "Software\\Vantiro\\Sound";
inline constexpr const char* kMixerDeviceValue = "MixerDevice";              // mixer 0; "default" when unset
inline constexpr const char* kSecondMixerDeviceValue = "SecondMixerDevice";  // mixer 1; none when unset
// One value a line, named "Record Microphone" or "Playback Wave", holding element names split by commas.
inline constexpr const char* kMixerLinesKey = "Software\\Vantiro\\Sound\\MixerLines";

MixerLineTable DefaultMixerLineTable();
// The defaults, with the registry's lines in place of (or beside) them.
MixerLineTable LoadMixerLineTable();
// The control devices of mixers 0 and 1; an empty name is no mixer.
std::array<std::string, 2> MixerDeviceNames();

// A level in percent (limited to 0 to 100) to a raw value of the range, and back (rounded); the range
// may start below 0.
long PercentToRaw(int percent, long minimum, long maximum);
int RawToPercent(long raw, long minimum, long maximum);
// Volumes kept in the mixer copies are on the 0 to 65535 scale, whatever the card's own range.
int RawToCopyVolume(long raw, long minimum, long maximum);
long CopyVolumeToRaw(int value, long minimum, long maximum);

// How a requested line name finds a line of the table: the volume calls compare the first three
// letters without regard to case, the mute and selection calls the whole name without regard to case.
enum class LineMatch { FirstThreeLetters, WholeName };
// "VOLUME" in any case names the destination's own line.
bool IsDestinationLineName(const std::string& name);
// The table line a requested name finds; null when none does. The destination's own line is found
// only by IsDestinationLineName.
const MixerLineEntry* FindMixerLine(const std::vector<MixerLineEntry>& lines, const std::string& requested,
                                    LineMatch match);

// What a line must have for an operation.
enum class LineControl { Any, Volume, Switch };

// One open mixer with the line table: finds the elements behind the program's lines.
class MixerLines {
public:
    MixerLines(std::unique_ptr<platform::SoundMixer> mixer, MixerLineTable table);

    platform::SoundMixer& Mixer() { return *m_Mixer; }
    // The side has at least one element with a control on it.
    bool HasDestination(MixerDestination destination) const;
    // The element of a requested line (the destination's own line for "VOLUME") with the control; -1 for none.
    int FindLine(MixerDestination destination, const std::string& requested, LineMatch match,
                 LineControl control) const;
    // The element of a table line with the control, -1 for none: for a volume the first of its elements
    // that has one, for a switch the first of its elements on the side, when that has one.
    int ResolveEntry(const MixerLineEntry& entry, MixerDestination destination, LineControl control) const;
    // The side's sources: its elements other than its own line, in the mixer's order, at most 30.
    std::vector<int> Sources(MixerDestination destination) const;

private:
    bool Has(int element, MixerDestination destination, LineControl control) const;
    int FindElement(const std::string& name) const;

    std::unique_ptr<platform::SoundMixer> m_Mixer;
    MixerLineTable m_Table;
};

// Opens mixer 0 or 1 with the table; null when the device is not set or does not open.
std::unique_ptr<MixerLines> OpenMixerLines(int mixer, const MixerLineTable& table);
