// The soundcard mixer as the program uses it: line levels, mutes and recording sources of the "Record"
// and "Playback" destinations on mixers 0 and 1, the two saved copies, and the [AdvCtl] switch.
#pragma once

#include <string>

#include "state/globals_mixer.h"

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

// Reads the sources' volumes, mutes or recording selections of both destinations on both mixers into
// the settings copy (copyFlag 1, entry j) or the start-up copy (0, entry mixer x 30 + j). 1 when a
// mixer was read.
int SaveMixerVolumes(int copyFlag);
int SaveMixerMutes(int copyFlag);
int SaveMixerSourceSelection(int copyFlag);
// Writes a copy back: the settings copy (1) to both mixers, the start-up copy (0) to each its own.
void RestoreMixerMutes(int copyFlag);
void RestoreMixerSourceSelection(int copyFlag);
// Without restore every source's volume goes to 0 (the quick settings' "MUTE_ALL").
void RestoreMixerVolumes(int copyFlag, bool restore);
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
void ApplyAdvancedMixerControls(int& keptSwitch, int mode);

// The first two names of an [AdvCtl] section in jw.ini's text, each a blank before every word; false
// when the section or its second name is missing.
bool ReadAdvancedMixerNames(const std::string& text, std::string& line, std::string& control);
