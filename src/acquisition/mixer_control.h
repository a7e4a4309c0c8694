// The soundcard mixer's start-up state: saved at set-up, restored at exit.
#pragma once

// mixer: 0 or 1, tried in turn by the mixer operations.
void SaveMixerSourceSelection(int mixer);
void SaveMixerMutes(int mixer);
void SaveMixerVolumes(int mixer);
void RestoreMixerSourceSelection(int mixer);
void RestoreMixerMutes(int mixer);
void RestoreMixerVolumes(int mixer, int restoreFlag);
// Reads the switch section of jw.ini: mode 2 keeps the switch's state, 0 sets it, 1 clears it.
void ApplyAdvancedMixerControls(int mode);
