// Samples per sweep of the logger's oscilloscope mode, by sampling rate.
#pragma once

// The number of samples per channel in one sweep at the given rate (Hz); 6000 for a rate not listed.
int SamplesPerSweep(int rate);
