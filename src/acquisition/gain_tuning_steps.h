// The automatic gain tuning: its start, and the one step it takes in each buffer cycle on the block just
// captured, moving the microphone or wave level until the signal is right, then storing the levels.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/view_services.h"
#include "state/view_hosts.h"

struct ProgramState;

// How a message of the tuning is written over the plot.
enum class TuningTextStyle {
    Failure,  // red, the message font
    Hint,     // red, the hint font
    Done,     // the text colour, the message font
};

// What the tuning needs of the view, the devices and the mixer.
class GainTuningHost : public ScopeSwitchHost, public MessageHost {
public:
    virtual ~GainTuningHost() = default;

    virtual int GetMixerLineVolume(const std::string& destination, const std::string& line) = 0;
    virtual bool SetMixerLineVolume(const std::string& destination, const std::string& line, int percent) = 0;
    virtual bool GeneratorRunning() = 0;
    virtual void OnGeneratorOnOff() = 0;
    // Keeps the capture as a data file of that name in the program folder.
    virtual void SaveCapture(const std::string& fileName) = 0;
    // Writes agt.ini.
    virtual void SaveAutoGainParameters() = 0;
    // Texts over the plot, centred, at a fraction of the drawing area's height.
    virtual void WriteTuningText(const std::string& text, double heightFraction, TuningTextStyle style) = 0;
    // Blanks the caption line (at 10 %) or the line at a fraction of the height.
    virtual void BlankCaptionLine() = 0;
    virtual void BlankLine(double heightFraction) = 0;
};

// Which automatic tuning: the voice, or tone 1 (500 Hz), 2 (1000 Hz), 3 (3000 Hz).
enum class AutomaticTuning { Voice = 0, LowTone = 1, MidTone = 2, HighTone = 3 };

// The levels and counters of the automatic tuning that runs, kept by the view that drives it.
// AutomaticTuningRun: replaces g_TuningStep, g_TuningPeak, g_TuningMicLevel, g_TuningWaveLevel, g_TuningTone.
struct AutomaticTuningRun {
    int step = 0;       // buffers since the run started
    int peak = 0;       // voice: the largest absolute sample of channel 1's newest block
    int micLevel = 0;   // "Record" "Microphone" level, 0 to 100
    int waveLevel = 0;  // "Playback" "Wave" level
    int tone = 0;       // 1 low, 2 mid, 3 high
};

// Starts an automatic tuning after its procedure's common set-up: the start levels on the mixer (voice:
// microphone 95; tone: microphone 0 and the stored wave level), the run flags, the capture and for a
// tone the generator. Refused with a box when the card has no microphone level to tune.
bool StartAutomaticGainTuning(ProgramState& state, AutomaticTuningRun& run, GainTuningHost& host,
                              AutomaticTuning tuning);

// One tuning step on channel 1's newest block; returns the status text of the cycle (empty when no
// tuning runs). The tone step reads the painters' peak-to-peak amplitude.
std::string RunGainTuningSteps(ProgramState& state, AutomaticTuningRun& run, GainTuningHost& host,
                               std::span<const int16_t> newestBlock);

// Samples of channel 1 the voice step looks at: the newest block.
inline constexpr int kVoiceTuningBlock = 8820;
