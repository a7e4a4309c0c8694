// Samples per sweep of the logger's oscilloscope mode, by sampling rate.
#include "state/samples_per_sweep.h"

int SamplesPerSweep(int rate) {
    switch (rate) {
        case 1: return 1;
        case 50: return 50;
        case 100: return 100;
        case 1000: return 1000;
        case 4000:
        case 8000:
        case 16000:
        case 200000: return 4000;
        case 10000:
        case 20000:
        case 50000:
        case 100000: return 5000;
        case 48000:
        case 96000: return 4800;
        case 160000: return 3200;
        default: return 6000;
    }
}
