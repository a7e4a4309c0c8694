// The soundcard mixer as the program uses it: line levels, mutes and recording sources of the "Record"
// and "Playback" destinations on mixers 0 and 1, the two saved copies, and the [AdvCtl] switch.
#pragma once

#include <array>
#include <string>

#include "state/mixer_copy.h"

struct ProgramState;

// Every operation tries mixer 0, then mixer 1; one that names a destination uses the first mixer that
// has that destination and stops there. Failures are results, never messages.

// The line's volume in percent (0 to 100); 999 when the destination, the line or its volume is missing.
// "VOLUME" (any case) is the destination's own line; other names compare their first three letters.
int GetMixerLineVolume(const std::string& destination, const std::string& line);
// Sets the line's volume (limited to 0 to 100) on every channel; true when set.
bool SetMixerLineVolume(const std::string& destination, const std::string& line, int percent);
// value 1 mutes the line, 0 lets it sound; names compare whole. True when set.
bool SetMixerLineMute(const std::string& destination, const std::string& line, int value);
// value 1 selects the line as the recording source (the only one), 0 deselects it alone. A name that
// finds no source leaves the list as it was. True when the source was found and written.
bool SelectMixerSource(const std::string& destination, const std::string& line, int value);
// Mutes every source of both destinations on the first mixer that opens: 2 both done, 1 or 3 only the
// recording destination (1: no playback destination, 3: a playback source failed), 0 not even that.
int MuteAllMixerSources();

// The start-up copy: entry mixer x 30 + j, so that each mixer gets its own state back. The view keeps it
// from its set-up to its exit.
// MixerStartupCopy: replaces g_MixerStartupCopy.
using MixerStartupCopy = std::array<std::array<int, 2 * kMixerSourcesKept>, kMixerCopyRows>;

// Reads the sources' volumes, mutes or recording selections of both destinations on both mixers into a
// copy: the settings copy (entry j, where the second mixer's value overwrites the first's) or the
// start-up copy (entry mixer x 30 + j). 1 when a mixer was read.
int SaveMixerVolumes(MixerSnapshot& copy);
int SaveMixerVolumes(MixerStartupCopy& copy);
int SaveMixerMutes(MixerSnapshot& copy);
int SaveMixerMutes(MixerStartupCopy& copy);
int SaveMixerSourceSelection(MixerSnapshot& copy);
int SaveMixerSourceSelection(MixerStartupCopy& copy);
// Writes a copy back: the settings copy to both mixers, the start-up copy to each its own.
void RestoreMixerMutes(const MixerSnapshot& copy);
void RestoreMixerMutes(const MixerStartupCopy& copy);
void RestoreMixerSourceSelection(const MixerSnapshot& copy);
void RestoreMixerSourceSelection(const MixerStartupCopy& copy);
void RestoreMixerVolumes(const MixerSnapshot& copy);
void RestoreMixerVolumes(const MixerStartupCopy& copy);
// Every source's volume of both destinations on both mixers goes to 0 (the quick settings' "MUTE_ALL").
void SilenceMixerVolumes();
// Clears the recording-source selection of the first mixer that opens: 2 both destinations cleared,
// 3 the recording one and the playback destination has no list, 1 the recording one and no playback
// destination, 0 the recording destination failed.
int ClearMixerSourceSelections();

// The [AdvCtl] switch. Names as jw.ini gives them (a leading blank is dropped); a line name beginning
// with MIC is the microphone's line, any other the playback destination; the switch is the first
// element with a switch whose name agrees with the control name in its first nine letters.
// keptSwitch is the switch as read at start-up, 1 on, 0 off (g_MixerSwitchState): its owner keeps it
// from the reading to the writing back. GetMixerSwitch leaves it unchanged when the switch is not found.
void GetMixerSwitch(int& keptSwitch, const std::string& line, const std::string& control);
// value not 0 switches it off, 0 writes the kept state back.
void SetMixerSwitch(int keptSwitch, const std::string& line, const std::string& control, int value);
// Reads jw.ini's [AdvCtl] section in the install folder: mode 2 keeps the switch, 0 switches it off,
// 1 writes the kept state back. No file or section: nothing.
void ApplyAdvancedMixerControls(ProgramState& state, int& keptSwitch, int mode);

// The first two names of an [AdvCtl] section in jw.ini's text, each a blank before every word; false
// when the section or its second name is missing.
bool ReadAdvancedMixerNames(const std::string& text, std::string& line, std::string& control);
