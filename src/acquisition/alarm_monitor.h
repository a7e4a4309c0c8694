// The alarm check of every processed block: thresholds, the sounds of the alarm's list, flag files and logs.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

struct PainterState;
struct ProgramState;

// One alarm's settings and state (see HighAlarm and LowAlarm).
struct AlarmSide {
    bool upper;  // fires above its threshold; the lower one below
    int& enabled;
    double& threshold;
    int& repeat;
    int& active;                       // the scope painter shows the alarm while it is set
    int16_t& stage;                    // 0 quiet, 1 the first block after firing, 2 afterwards
    double& value;                     // the block value the log records
    std::vector<std::string>& sounds;  // base names of the wave files
    int& soundIndex;
    const char* flagFile;  // "high.alm" / "low.alm"
    const char* logFile;   // "alarm_high.log" / "alarm_low.log"
};

// The alarm check's state between blocks, kept by the view that runs the check.
// AlarmMonitor: replaces g_AlarmHighStage, g_AlarmLowStage, g_AlarmHighValue, g_AlarmLowValue,
// g_AlarmHighSoundIndex, g_AlarmLowSoundIndex.
struct AlarmMonitor {
    // 0 quiet, 1 the first block after firing, 2 afterwards.
    int16_t highStage = 0;
    int16_t lowStage = 0;
    // The block value the log records.
    double highValue = 0;
    double lowValue = 0;
    // The position in the sound list.
    int highSoundIndex = 0;
    int lowSoundIndex = 0;
};

// The program's upper and lower alarm: the settings of the shared state, the run state of `monitor`.
AlarmSide HighAlarm(AlarmMonitor& monitor);
AlarmSide LowAlarm(AlarmMonitor& monitor);

// What the check asks of the program: the folder, the sound player and the files.
class AlarmHost {
public:
    virtual ~AlarmHost() = default;
    virtual void ChangeToInstallFolder() = 0;
    // Starts the named sound of the program folder asynchronously, ending the one that plays; true
    // when it started.
    virtual bool PlayAlarmSound(const std::string& name) = 0;
    // Creates (on) or deletes (off) a flag file.
    virtual void SetAlarmFlagFile(bool on, const std::string& name) = 0;
    // Appends the alarm's activation line to its log.
    virtual void WriteAlarmLog(const std::string& name, double value, double threshold) = 0;
};

namespace platform {
class WavPlayer;
}

// The program's own host: sounds through a sound-file player (an empty name stops the sound and
// counts as started), flag files and logs by bare name in the current folder, stamped with the local time.
class FileAlarmHost : public AlarmHost {
public:
    FileAlarmHost(platform::WavPlayer& player, std::function<void()> changeToInstallFolder);
    void ChangeToInstallFolder() override;
    bool PlayAlarmSound(const std::string& name) override;
    void SetAlarmFlagFile(bool on, const std::string& name) override;
    void WriteAlarmLog(const std::string& name, double value, double threshold) override;

private:
    platform::WavPlayer& m_Player;
    std::function<void()> m_ChangeToInstallFolder;
};

// One alarm on the block's value: fires beyond the threshold (not at it), stays on while active, plays
// the next sound of its list, and marks the flag file and the log when a sound has started.
void CheckAlarm(AlarmSide alarm, double blockValue, AlarmHost& host);

// The soundcard's check: the block's high and low values in channel 1's unit.
void CheckAlarms(AlarmMonitor& monitor, double highValue, double lowValue, AlarmHost& host);

// The logger's check on channel 1's newest block of codes (only while an alarm is enabled).
void CheckLoggerAlarms(AlarmMonitor& monitor, std::span<const int16_t> block, AlarmHost& host);

// The high and low values of a logger block, from its codes, channel 1's scale and offset and the
// alarms' thresholds and stages.
struct AlarmBlockValues {
    double high = 0;
    double low = 0;
};
AlarmBlockValues LoggerAlarmValues(std::span<const int16_t> block, double scale, double offset, double reading,
                                   const AlarmSide& high, const AlarmSide& low);

// The scope showed these alarms' texts: an alarm without its repeat option is shown once, so its flag
// clears until a later check raises it again.
void ClearShownAlarms(PainterState& painters, bool high, bool low);

// Clears the state a scope switch or a confirmed setting starts the alarms from.
void ResetAlarmRunState(AlarmMonitor& monitor, bool withStages);

// A sound name as a file of the program folder: the name with ".wav"; empty when the name may not
// name a file there (it holds a '/').
std::string AlarmSoundFileName(const std::string& name);
