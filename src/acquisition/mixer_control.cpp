// The soundcard mixer as the program uses it: line levels, mutes and recording sources of the "Record"
// and "Playback" destinations on mixers 0 and 1, the two saved copies, and the [AdvCtl] switch.
#include "acquisition/mixer_control.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "acquisition/mixer_lines.h"
#include "sensors/install_folder.h"
#include "state/program_state.h"

namespace {

using platform::MixerSide;

// Reads, sets, saves and restores the levels and switches of mixers 0 and 1. Each operation loads
// the line table and opens the mixers afresh, so no handle outlives a call. Calls for a named line
// act on the first mixer with its destination, while the save and restore calls visit both mixers.
// A saved copy is indexed by a source's position in the list from Sources, not by its name, so it
// fits only while that order stays the same. The jw.ini functions at the end look for one extra
// switch by name and keep, turn off or put back its state.
constexpr MixerDestination kDestinations[] = {MixerDestination::Record, MixerDestination::Playback};

// Runs the action on the first mixer that has the destination; false when none has it.
bool OnFirstMixerWith(MixerDestination destination, const std::function<void(MixerLines&)>& action) {
    const MixerLineTable table = LoadMixerLineTable();
    for (int m = 0; m < 2; ++m) {
        std::unique_ptr<MixerLines> mixer = OpenMixerLines(m, table);
        // A mixer that does not open is passed over like one without the destination.
        if (!mixer || !mixer->HasDestination(destination)) continue;
        action(*mixer);
        // The search ends here even when the action finds no matching line, so the second mixer is
        // not tried and the caller's preset result stands.
        return true;
    }
    return false;
}

// Runs the action on every mixer that opens.
int OnEveryMixer(const std::function<void(int, MixerLines&)>& action) {
    const MixerLineTable table = LoadMixerLineTable();
    int opened = 0;
    for (int m = 0; m < 2; ++m) {
        std::unique_ptr<MixerLines> mixer = OpenMixerLines(m, table);
        if (!mixer) continue;
        ++opened;
        // The action gets the mixer's own number, so mixer 1 keeps its columns in the start-up
        // copy even when mixer 0 does not open.
        action(m, *mixer);
    }
    // Reports only that a mixer opened, not that the action could read or write anything on it.
    return opened > 0 ? 1 : 0;
}

// Takes the first mixer that opens whatever destinations it has, unlike OnFirstMixerWith, so
// callers test for the destination themselves.
std::unique_ptr<MixerLines> OpenFirstMixer() {
    const MixerLineTable table = LoadMixerLineTable();
    for (int m = 0; m < 2; ++m) {
        if (std::unique_ptr<MixerLines> mixer = OpenMixerLines(m, table)) return mixer;
    }
    return nullptr;
}

// Picks between the two row numbers it is given; the same choice serves volumes and mutes.
int RecordRow(int recordRow, int playbackRow, MixerDestination destination) {
    return destination == MixerDestination::Record ? recordRow : playbackRow;
}

// The column of source j of mixer m: the settings copy has one for both mixers, the start-up copy one each.
size_t CopyColumn(const MixerSnapshot&, int, int j) { return static_cast<size_t>(j); }
// Puts mixer 1's sources behind those of mixer 0: its source 2 lands in column kMixerSourcesKept +
// 2.
size_t CopyColumn(const MixerStartupCopy&, int mixer, int j) {
    return static_cast<size_t>(mixer * kMixerSourcesKept + j);
}

// The auto& return follows the constness of the copy, so saving can write through it and restoring
// can only read.
template <class Copy>
auto& CopyEntry(Copy& copy, int row, int mixer, int j) {
    return copy[static_cast<size_t>(row)][CopyColumn(copy, mixer, j)];
}

// Only the recording destination has a source list: its sources' capture switches.
bool HasList(MixerDestination destination) { return destination == MixerDestination::Record; }

std::string Upper(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold for non-ASCII letters.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// jw.ini's names: capitals, a leading blank dropped, at most `keep` characters after it.
std::string SwitchName(const std::string& name, size_t keep) {
    // With keep 5, " Microphone" becomes " MICROPHONE", then "MICROPHONE", then "MICRO".
    std::string upper = Upper(name);
    if (!upper.empty() && upper[0] == ' ') upper.erase(0, 1);
    return upper.substr(0, keep);
}

bool SwitchNameMatches(const std::string& elementName, const std::string& control) {
    const std::string name = Upper(elementName);
    // strncmp over nine characters: a shorter control name must match whole.
    if (control.size() < 9) return name == control;
    // Only nine characters count: the control "MIC BOOST " matches an element named "Mic Boost
    // (+20dB)". A shorter control such as "BOOST" needs an element of exactly that name, apart
    // from case.
    return name.size() >= 9 && name.compare(0, 9, control, 0, 9) == 0;
}

// The side is kept with the element because one element can have both a playback and a capture
// switch.
struct SwitchFound {
    int element = -1;
    MixerSide side = MixerSide::Playback;
};

// The [AdvCtl] switch on the first mixer whose line is there; the action runs on it when it was found.
void OnAdvancedSwitch(const std::string& line, const std::string& control,
                      const std::function<void(platform::SoundMixer&, SwitchFound)>& action) {
    const std::string lineName = SwitchName(line, 5);
    const std::string controlName = SwitchName(control, 10);
    // Only the first three letters decide. A line starting with MIC requires a Microphone
    // recording line; any other name just requires the playback destination.
    const bool microphone = lineName.compare(0, 3, "MIC") == 0;
    const MixerLineTable table = LoadMixerLineTable();
    for (int m = 0; m < 2; ++m) {
        std::unique_ptr<MixerLines> mixer = OpenMixerLines(m, table);
        if (!mixer) continue;
        const bool lineThere = microphone ? mixer->FindLine(MixerDestination::Record, "Microphone",
                                                            LineMatch::WholeName, LineControl::Any) >= 0
                                          : mixer->HasDestination(MixerDestination::Playback);
        if (!lineThere) continue;
        platform::SoundMixer& sound = mixer->Mixer();
        // Searches all elements of the card, not only the line that was asked for. The first match
        // wins, with playback tried before capture on each element.
        for (int e = 0; e < sound.ElementCount(); ++e) {
            for (MixerSide side : {MixerSide::Playback, MixerSide::Capture}) {
                if (sound.HasSwitch(e, side) && SwitchNameMatches(sound.ElementName(e), controlName)) {
                    action(sound, SwitchFound{e, side});
                    return;
                }
            }
        }
        // The first mixer with the line settles the search. If it lacks the switch, the action
        // does not run and the other mixer is not tried.
        return;
    }
}

}  // namespace

// The answer stays 999 when the destination is unknown, no mixer has it, the line is not found or
// its volume cannot be read.
int GetMixerLineVolume(const std::string& destination, const std::string& line) {
    const auto target = ParseMixerDestination(destination);
    if (!target) return 999;
    int percent = 999;
    OnFirstMixerWith(*target, [&](MixerLines& mixer) {
        const int element = mixer.FindLine(*target, line, LineMatch::FirstThreeLetters, LineControl::Volume);
        long minimum = 0, maximum = 0, raw = 0;
        const MixerSide side = SideOf(*target);
        // The range is fetched together with the raw value because each element has its own
        // limits, and a percentage only makes sense against them.
        if (element >= 0 && mixer.Mixer().VolumeRange(element, side, minimum, maximum) &&
            mixer.Mixer().GetVolume(element, side, raw)) {
            percent = RawToPercent(raw, minimum, maximum);
        }
    });
    return percent;
}

bool SetMixerLineVolume(const std::string& destination, const std::string& line, int percent) {
    const auto target = ParseMixerDestination(destination);
    if (!target) return false;
    bool set = false;
    OnFirstMixerWith(*target, [&](MixerLines& mixer) {
        const int element = mixer.FindLine(*target, line, LineMatch::FirstThreeLetters, LineControl::Volume);
        long minimum = 0, maximum = 0;
        const MixerSide side = SideOf(*target);
        if (element >= 0 && mixer.Mixer().VolumeRange(element, side, minimum, maximum)) {
            // The percentage is converted to the element's own raw range first. A missing line or
            // range leaves the result false.
            set = mixer.Mixer().SetVolume(element, side, PercentToRaw(percent, minimum, maximum));
        }
    });
    return set;
}

bool SetMixerLineMute(const std::string& destination, const std::string& line, int value) {
    const auto target = ParseMixerDestination(destination);
    if (!target) return false;
    bool set = false;
    OnFirstMixerWith(*target, [&](MixerLines& mixer) {
        // The whole name must match here, while the volume functions compare only the first three
        // letters.
        const int element = mixer.FindLine(*target, line, LineMatch::WholeName, LineControl::Switch);
        // The switch is on when the line sounds, so the value is inverted: 0 switches it on and
        // any other value mutes it.
        if (element >= 0) set = mixer.Mixer().SetSwitch(element, SideOf(*target), value == 0);
    });
    return set;
}

// The value 1 selects the source exclusively, 0 deselects it alone, and any other value selects it
// without touching the others. The playback destination is refused before a mixer is opened.
bool SelectMixerSource(const std::string& destination, const std::string& line, int value) {
    const auto target = ParseMixerDestination(destination);
    if (!target || !HasList(*target)) return false;
    bool written = false;
    OnFirstMixerWith(*target, [&](MixerLines& mixer) {
        const int element = mixer.FindLine(*target, line, LineMatch::WholeName, LineControl::Switch);
        // The list holds the sources only, not the destination's own line.
        const std::vector<int> sources = mixer.Sources(*target);
        // Leaves the result false, so a line that is not among the sources counts as a failed
        // selection.
        if (element < 0 || std::find(sources.begin(), sources.end(), element) == sources.end()) return;
        platform::SoundMixer& sound = mixer.Mixer();
        written = sound.SetSwitch(element, MixerSide::Capture, value != 0);
        // One recording source at a time: the others are deselected after the named one is selected.
        if (!written || value != 1) return;
        for (int source : sources) {
            if (source != element && sound.HasSwitch(source, MixerSide::Capture)) {
                // SetSwitch stands left of && so that it still runs after an earlier failure; the
                // other way round, the remaining sources would stay selected.
                written = sound.SetSwitch(source, MixerSide::Capture, false) && written;
            }
        }
    });
    return written;
}

// Works on the first mixer that opens. The result is 0 when the recording side is absent or fails,
// 1 when there is no playback side, 2 when both sides were switched off and 3 when playback
// failed.
int MuteAllMixerSources() {
    std::unique_ptr<MixerLines> mixer = OpenFirstMixer();
    if (!mixer) return 0;
    const auto muteAll = [&](MixerDestination destination) {
        bool all = true;
        for (int source : mixer->Sources(destination)) {
            // A source without a switch is skipped and does not count as a failure.
            if (mixer->Mixer().HasSwitch(source, SideOf(destination))) {
                all = mixer->Mixer().SetSwitch(source, SideOf(destination), false) && all;
            }
        }
        return all;
    };
    if (!mixer->HasDestination(MixerDestination::Record) || !muteAll(MixerDestination::Record)) return 0;
    if (!mixer->HasDestination(MixerDestination::Playback)) return 1;
    return muteAll(MixerDestination::Playback) ? 2 : 3;
}

namespace {

template <class Copy>
int SaveVolumes(Copy& copy) {
    // A source whose range or volume cannot be read keeps its earlier entry in the copy. The
    // settings copy has shared columns, so values from mixer 1 replace those of mixer 0 at the
    // same position.
    return OnEveryMixer([&](int m, MixerLines& mixer) {
        for (MixerDestination destination : kDestinations) {
            const MixerSide side = SideOf(destination);
            const std::vector<int> sources = mixer.Sources(destination);
            for (size_t j = 0; j < sources.size(); ++j) {
                long minimum = 0, maximum = 0, raw = 0;
                if (mixer.Mixer().VolumeRange(sources[j], side, minimum, maximum) &&
                    mixer.Mixer().GetVolume(sources[j], side, raw)) {
                    CopyEntry(copy, RecordRow(kMixerRecordVolume, kMixerPlaybackVolume, destination), m,
                              static_cast<int>(j)) = RawToCopyVolume(raw, minimum, maximum);
                }
            }
        }
    });
}

template <class Copy>
int SaveMutes(Copy& copy) {
    return OnEveryMixer([&](int m, MixerLines& mixer) {
        for (MixerDestination destination : kDestinations) {
            const std::vector<int> sources = mixer.Sources(destination);
            for (size_t j = 0; j < sources.size(); ++j) {
                bool on = false;
                if (mixer.Mixer().GetSwitch(sources[j], SideOf(destination), on)) {
                    // Stored inverted, as a mute: a switch that is on gives 0, one that is off
                    // gives 1. RestoreMutes turns it back.
                    CopyEntry(copy, RecordRow(kMixerRecordMute, kMixerPlaybackMute, destination), m,
                              static_cast<int>(j)) = on ? 0 : 1;
                }
            }
        }
    });
}

template <class Copy>
int SaveSourceSelection(Copy& copy) {
    return OnEveryMixer([&](int m, MixerLines& mixer) {
        const std::vector<int> sources = mixer.Sources(MixerDestination::Record);
        for (size_t j = 0; j < sources.size(); ++j) {
            bool on = false;
            if (mixer.Mixer().GetSwitch(sources[j], MixerSide::Capture, on)) {
                // Stored directly, unlike the mute rows: 1 means that the source is selected for
                // recording.
                CopyEntry(copy, kMixerRecordList, m, static_cast<int>(j)) = on ? 1 : 0;
            }
        }
    });
}

template <class Copy>
void RestoreMutes(const Copy& copy) {
    OnEveryMixer([&](int m, MixerLines& mixer) {
        for (MixerDestination destination : kDestinations) {
            const std::vector<int> sources = mixer.Sources(destination);
            for (size_t j = 0; j < sources.size(); ++j) {
                // Looked up by position, so the copy must have been filled from the same source
                // order. An entry of 0 switches the source on, any other value switches it off.
                const int muted = CopyEntry(copy, RecordRow(kMixerRecordMute, kMixerPlaybackMute, destination), m,
                                            static_cast<int>(j));
                mixer.Mixer().SetSwitch(sources[j], SideOf(destination), muted == 0);
            }
        }
    });
}

template <class Copy>
void RestoreSourceSelection(const Copy& copy) {
    OnEveryMixer([&](int m, MixerLines& mixer) {
        const std::vector<int> sources = mixer.Sources(MixerDestination::Record);
        for (size_t j = 0; j < sources.size(); ++j) {
            // Each source is set by its own entry, and none is deselected on account of another;
            // several nonzero entries select several sources.
            mixer.Mixer().SetSwitch(sources[j], MixerSide::Capture,
                                    CopyEntry(copy, kMixerRecordList, m, static_cast<int>(j)) != 0);
        }
    });
}

// Without a copy every source's volume goes to 0.
template <class Copy>
void RestoreVolumes(const Copy* copy) {
    // Takes a pointer so that null can stand for silence, where the other restore templates need a
    // real copy.
    OnEveryMixer([&](int m, MixerLines& mixer) {
        for (MixerDestination destination : kDestinations) {
            const MixerSide side = SideOf(destination);
            const std::vector<int> sources = mixer.Sources(destination);
            for (size_t j = 0; j < sources.size(); ++j) {
                long minimum = 0, maximum = 0;
                // Without a range there is nothing to scale the kept value to, so the source is
                // left as it is.
                if (!mixer.Mixer().VolumeRange(sources[j], side, minimum, maximum)) continue;
                const int value =
                    copy ? CopyEntry(*copy, RecordRow(kMixerRecordVolume, kMixerPlaybackVolume, destination), m,
                                     static_cast<int>(j))
                         : 0;
                mixer.Mixer().SetVolume(sources[j], side, CopyVolumeToRaw(value, minimum, maximum));
            }
        }
    });
}

}  // namespace

// These overloads give both copy types one name; the type of the argument alone decides which
// column layout CopyColumn uses.
int SaveMixerVolumes(MixerSnapshot& copy) { return SaveVolumes(copy); }
int SaveMixerVolumes(MixerStartupCopy& copy) { return SaveVolumes(copy); }
int SaveMixerMutes(MixerSnapshot& copy) { return SaveMutes(copy); }
int SaveMixerMutes(MixerStartupCopy& copy) { return SaveMutes(copy); }
int SaveMixerSourceSelection(MixerSnapshot& copy) { return SaveSourceSelection(copy); }
int SaveMixerSourceSelection(MixerStartupCopy& copy) { return SaveSourceSelection(copy); }
void RestoreMixerMutes(const MixerSnapshot& copy) { RestoreMutes(copy); }
void RestoreMixerMutes(const MixerStartupCopy& copy) { RestoreMutes(copy); }
void RestoreMixerSourceSelection(const MixerSnapshot& copy) { RestoreSourceSelection(copy); }
void RestoreMixerSourceSelection(const MixerStartupCopy& copy) { RestoreSourceSelection(copy); }
void RestoreMixerVolumes(const MixerSnapshot& copy) { RestoreVolumes(&copy); }
void RestoreMixerVolumes(const MixerStartupCopy& copy) { RestoreVolumes(&copy); }
// A null pointer does not tell the compiler the copy type, so one is named here. Either would do,
// because no entry is read.
void SilenceMixerVolumes() { RestoreVolumes<MixerSnapshot>(nullptr); }

// Acts on the first mixer that opens. It returns 0 without a recording destination, without a
// single capture switch or when a switch could not be cleared; otherwise 3 when there is also a
// playback destination, else 1.
int ClearMixerSourceSelections() {
    std::unique_ptr<MixerLines> mixer = OpenFirstMixer();
    if (!mixer || !mixer->HasDestination(MixerDestination::Record)) return 0;
    bool listThere = false;
    bool cleared = true;
    for (int source : mixer->Sources(MixerDestination::Record)) {
        if (!mixer->Mixer().HasSwitch(source, MixerSide::Capture)) continue;
        listThere = true;
        // The write comes before && so that one failure does not stop the other sources from being
        // cleared.
        cleared = mixer->Mixer().SetSwitch(source, MixerSide::Capture, false) && cleared;
    }
    if (!listThere || !cleared) return 0;
    // The playback destination of an ALSA card has no source list.
    return mixer->HasDestination(MixerDestination::Playback) ? 3 : 1;
}

void GetMixerSwitch(int& keptSwitch, const std::string& line, const std::string& control) {
    OnAdvancedSwitch(line, control, [&keptSwitch](platform::SoundMixer& sound, SwitchFound found) {
        bool on = false;
        // When the switch is not found or cannot be read, keptSwitch holds its earlier value.
        if (sound.GetSwitch(found.element, found.side, on)) keptSwitch = on ? 1 : 0;
    });
}

void SetMixerSwitch(int keptSwitch, const std::string& line, const std::string& control, int value) {
    OnAdvancedSwitch(line, control, [keptSwitch, value](platform::SoundMixer& sound, SwitchFound found) {
        // A nonzero value forces the switch off; 0 puts back the state held in keptSwitch.
        sound.SetSwitch(found.element, found.side, value != 0 ? false : keptSwitch != 0);
    });
}

// The text "[AdvCtl] Mic % Mic Boost %" gives the line " Mic" and the control " Mic Boost". A word
// starting with % ends a name, and the second one ends the reading.
bool ReadAdvancedMixerNames(const std::string& text, std::string& line, std::string& control) {
    std::istringstream words(text);
    std::string word;
    bool inSection = false;
    while (words >> word) {
        if (word == "[AdvCtl]") {
            inSection = true;
            break;
        }
    }
    if (!inSection) return false;
    std::string names[2];
    int current = 0;
    while (current < 2 && words >> word) {
        // Another section begins before both names are complete, so the result is false.
        if (word[0] == '[') return false;
        if (word[0] == '%') {
            ++current;
            continue;
        }
        // Each word gets a blank in front, so a name starts with one, which SwitchName later
        // drops. Longer gaps in the file shrink to a single blank.
        names[current] += " " + word;
    }
    // The text ran out before the second %. The outputs are assigned only below, so a failure
    // leaves them unchanged.
    if (current < 2) return false;
    line = names[0];
    control = names[1];
    return true;
}

// Mode 2 records the switch in keptSwitch, mode 0 turns it off and mode 1 puts it back, so mode 2
// has to run before the others for the card's own state to return. Other modes change no switch.
void ApplyAdvancedMixerControls(ProgramState& state, int& keptSwitch, int mode) {
    // The file is opened by a relative name, so the folder must be changed first.
    ChangeToInstallFolder(state);
    std::ifstream file("jw.ini", std::ios::binary);
    // Without the file there is no switch to handle, and keptSwitch stays as it was.
    if (!file) return;
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string line, control;
    if (!ReadAdvancedMixerNames(text, line, control)) return;
    if (mode == 2) GetMixerSwitch(keptSwitch, line, control);
    if (mode == 0) SetMixerSwitch(keptSwitch, line, control, 1);
    if (mode == 1) SetMixerSwitch(keptSwitch, line, control, 0);
}
