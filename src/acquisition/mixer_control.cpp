// The soundcard mixer's start-up state: saved at set-up, restored at exit.
#include "acquisition/mixer_control.h"

// The mixer is not driven yet: until it is, there is no state to save or restore.
void SaveMixerSourceSelection(int) {}
void SaveMixerMutes(int) {}
void SaveMixerVolumes(int) {}
void RestoreMixerSourceSelection(int) {}
void RestoreMixerMutes(int) {}
void RestoreMixerVolumes(int, int) {}
void ApplyAdvancedMixerControls(int) {}
