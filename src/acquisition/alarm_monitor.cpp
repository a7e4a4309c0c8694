// The alarm check of every processed block: thresholds, the sounds of the alarm's list, flag files and logs.
#include "acquisition/alarm_monitor.h"

#include <algorithm>
#include <ctime>

#include "acquisition/alarm_files.h"
#include "platform/wav_player.h"
#include "state/alarm_state.h"
#include "state/buffer_cycle_state.h"
#include "state/logger_service_state.h"
#include "state/painter_state.h"
#include "state/acquisition_state.h"
#include "state/text_state.h"
#include "state/program_state.h"

// Checks the upper and lower alarm against each processed block. Soundcard values go straight to
// CheckAlarms, while a logger block first passes through LoggerAlarmValues, which turns its
// extreme codes into readings. CheckAlarm then does the work for one side through an AlarmSide, a
// bundle of references, so its writes land in the shared program state and in the AlarmMonitor.
// Sounds, flag files and logs are reached only through AlarmHost. The stage left by one block
// decides how the next logger block is scanned, so values must be computed before CheckAlarms
// runs.
AlarmSide HighAlarm(AlarmMonitor& monitor) {
    return AlarmSide{true,
                     Program().alarms.alarmHighEnabled,
                     Program().alarms.alarmHighThreshold,
                     Program().painters.alarmHighRepeat,
                     Program().painters.alarmHighActive,
                     monitor.highStage,
                     monitor.highValue,
                     Program().texts.alarmHighSounds,
                     monitor.highSoundIndex,
                     "high.alm",
                     "alarm_high.log"};
}

// The initialisers follow the field order of AlarmSide. Several neighbours are all int references,
// so a swapped pair would still compile. The result refers into monitor, which must outlive it.
AlarmSide LowAlarm(AlarmMonitor& monitor) {
    return AlarmSide{false,
                     Program().alarms.alarmLowEnabled,
                     Program().alarms.alarmLowThreshold,
                     Program().painters.alarmLowRepeat,
                     Program().painters.alarmLowActive,
                     monitor.lowStage,
                     monitor.lowValue,
                     Program().texts.alarmLowSounds,
                     monitor.lowSoundIndex,
                     "low.alm",
                     "alarm_low.log"};
}

// The player is kept by reference and must outlive the host; the folder function may be empty.
FileAlarmHost::FileAlarmHost(platform::WavPlayer& player, std::function<void()> changeToInstallFolder)
    : m_Player(player), m_ChangeToInstallFolder(std::move(changeToInstallFolder)) {}

void FileAlarmHost::ChangeToInstallFolder() {
    // Calling an empty std::function would throw, so a host without one stays in the current
    // folder.
    if (m_ChangeToInstallFolder) m_ChangeToInstallFolder();
}

bool FileAlarmHost::PlayAlarmSound(const std::string& name) {
    // An empty list entry thus works as a pause: it silences the previous sound, yet the check
    // still marks and advances.
    if (name.empty()) {
        m_Player.Stop();
        return true;
    }
    return m_Player.Play(name);
}

// The leading :: is needed because the member hides the free function of the same name; without it
// the call would recurse endlessly.
void FileAlarmHost::SetAlarmFlagFile(bool on, const std::string& name) { ::SetAlarmFlagFile(on, name); }

void FileAlarmHost::WriteAlarmLog(const std::string& name, double value, double threshold) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own tm instead of the static one that localtime shares
    // between callers.
    localtime_r(&now, &local);
    ::WriteAlarmLog(name, AlarmLogLine(local, value, threshold), true);
}

// "siren" gives "siren.wav" and "a/b" gives an empty string, which PlayListEntry treats as a sound
// that did not start. An empty name would give ".wav", so callers sort that out first.
std::string AlarmSoundFileName(const std::string& name) {
    if (name.find('/') != std::string::npos) return {};
    return name + ".wav";
}

namespace {

// The sound at the alarm's position; an empty list or an empty name is a silent sound that starts.
bool PlayListEntry(const AlarmSide& alarm, AlarmHost& host) {
    const size_t count = alarm.sounds.size();
    // Leaves before the clamp, whose upper bound would be -1 here. The player is not touched, but
    // the alarm still counts as started and is marked.
    if (count == 0) return true;
    const size_t index = static_cast<size_t>(std::clamp(alarm.soundIndex, 0, static_cast<int>(count) - 1));
    const std::string& name = alarm.sounds[index];
    if (name.empty()) return host.PlayAlarmSound({});
    const std::string file = AlarmSoundFileName(name);
    // A false result makes CheckAlarm stop before marking or advancing, so the same entry is tried
    // again on the next block.
    return !file.empty() && host.PlayAlarmSound(file);
}

// Relies on CheckAlarm having stored the block value in alarm.value, since that is what the log
// line records.
void MarkActivation(const AlarmSide& alarm, AlarmHost& host) {
    host.SetAlarmFlagFile(true, alarm.flagFile);
    host.WriteAlarmLog(alarm.logFile, alarm.value, alarm.threshold);
}

}  // namespace

// The side is passed by value, but its reference members still write to the real state.
void CheckAlarm(AlarmSide alarm, double blockValue, AlarmHost& host) {
    alarm.value = blockValue;
    // Strict comparison: with an upper threshold of 800, a value of 800 stays quiet and 812 fires.
    const bool beyond = alarm.upper ? blockValue > alarm.threshold : blockValue < alarm.threshold;
    // An active alarm goes on through blocks back within the threshold, until ClearShownAlarms or
    // ResetAlarmRunState clears the flag.
    if (!beyond && !alarm.active) {
        alarm.stage = 0;
        host.SetAlarmFlagFile(false, alarm.flagFile);
        return;
    }
    // Must come before the sound and the marks, as FileAlarmHost opens its files by bare name in
    // the current folder.
    host.ChangeToInstallFolder();
    // Goes 0, 1, 2 and then holds, so stage 1 is seen by exactly one following block. It and the
    // active flag are set even if the sound then fails.
    if (alarm.stage < 2) ++alarm.stage;
    alarm.active = 1;
    const int count = static_cast<int>(alarm.sounds.size());
    // The list can be shorter than when the index was last used, so an index past its end starts
    // again at the first sound.
    if (alarm.soundIndex < 0 || (count > 0 && alarm.soundIndex >= count)) alarm.soundIndex = 0;
    if (!PlayListEntry(alarm, host)) return;
    if (!alarm.repeat) {
        MarkActivation(alarm, host);
        ++alarm.soundIndex;
        if (alarm.soundIndex >= count) alarm.soundIndex = 0;
        return;
    }
    // One mark per pass through the list, at its first sound; a one-sound list marks every block.
    if (alarm.soundIndex == 0) MarkActivation(alarm, host);
    // With three sounds the index runs 0, 1, 2, 0, so blocks 1, 4 and 7 of a lasting alarm are
    // marked.
    if (alarm.soundIndex < count - 1) {
        ++alarm.soundIndex;
    } else {
        alarm.soundIndex = 0;
    }
}

void CheckAlarms(AlarmMonitor& monitor, double highValue, double lowValue, AlarmHost& host) {
    monitor.highValue = highValue;
    monitor.lowValue = lowValue;
    // The upper alarm goes first. When both start a sound in one block, the lower one's replaces
    // it, because starting a sound ends the one playing. A disabled alarm is skipped entirely and
    // keeps its stage and flag file.
    if (Program().alarms.alarmHighEnabled) CheckAlarm(HighAlarm(monitor), highValue, host);
    if (Program().alarms.alarmLowEnabled) CheckAlarm(LowAlarm(monitor), lowValue, host);
}

namespace {

// The block's extreme code; in the first block after firing a tracking scan that restarts from the
// newest codes while the running value lies beyond the threshold code.
int ExtremeCode(std::span<const int16_t> block, bool highest, bool tracking, double thresholdCode) {
    // Needs at least one code; LoggerAlarmValues returns early for an empty block.
    int running = block[0];
    int counter = 0;
    for (size_t i = 1; i < block.size(); ++i) {
        const int code = block[i];
        if (tracking) {
            ++counter;
            const bool beyond = highest ? running > thresholdCode : running < thresholdCode;
            // Drops the tail of the excursion that already fired. For a highest scan with
            // threshold code 100, the codes 120, 110, 90, 95 give 95, not 120. Each restart zeroes
            // the counter; from the 50th code after the last one, restarts end and a new excursion
            // is kept.
            if (counter < 50 && beyond) {
                running = code;
                counter = 0;
            }
        }
        running = highest ? std::max(running, code) : std::min(running, code);
    }
    return running;
}

}  // namespace

AlarmBlockValues LoggerAlarmValues(std::span<const int16_t> block, double scale, double offset, double reading,
                                   const AlarmSide& high, const AlarmSide& low) {
    // Without codes, or with a scale that cannot be divided by, both sides get the channel's
    // current reading.
    if (block.empty() || scale == 0) return {reading, reading};
    const bool positive = scale > 0;
    // A negative scale turns the order round, so the highest code belongs to the lowest value.
    // With scale -10 and offset 0, codes from -250 to -30 mean values from 25 down to 3, and the
    // high code is compared with the low alarm's threshold.
    const double highThresholdCode = scale * (positive ? high.threshold : low.threshold) + offset;
    const double lowThresholdCode = scale * (positive ? low.threshold : high.threshold) + offset;
    const int highCode = ExtremeCode(block, true, high.stage == 1, highThresholdCode);
    const int lowCode = ExtremeCode(block, false, low.stage == 1, lowThresholdCode);
    const double fromHigh = (highCode - offset) / scale;
    const double fromLow = (lowCode - offset) / scale;
    return positive ? AlarmBlockValues{fromHigh, fromLow} : AlarmBlockValues{fromLow, fromHigh};
}

void CheckLoggerAlarms(AlarmMonitor& monitor, std::span<const int16_t> block, AlarmHost& host) {
    if (Program().alarms.alarmHighEnabled != 1 && Program().alarms.alarmLowEnabled != 1) return;
    const AlarmBlockValues values =
        LoggerAlarmValues(block, Program().acquisition.channelScale[0], Program().acquisition.channelOffset[0],
                          Program().bufferCycle.channelReading[0], HighAlarm(monitor), LowAlarm(monitor));
    CheckAlarms(monitor, values.high, values.low, host);
}

// The stage is left alone, so an alarm still beyond its threshold is raised again by the next
// check without counting as newly fired.
void ClearShownAlarms(PainterState& painters, bool high, bool low) {
    if (high && !painters.alarmHighRepeat) painters.alarmHighActive = 0;
    if (low && !painters.alarmLowRepeat) painters.alarmLowActive = 0;
}

// Touches no files: a flag file left from before is deleted by the next quiet check of its alarm.
void ResetAlarmRunState(AlarmMonitor& monitor, bool withStages) {
    Program().painters.alarmHighActive = 0;
    Program().painters.alarmLowActive = 0;
    monitor.highSoundIndex = 0;
    monitor.lowSoundIndex = 0;
    if (withStages) {
        monitor.highStage = 0;
        monitor.lowStage = 0;
    }
}
