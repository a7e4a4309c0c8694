// The view's alarms: the check of each block, the flag files and sound lists, and the alarm settings command.
#include <wx/window.h>

#include "acquisition/alarm_dialogs.h"
#include "acquisition/alarm_files.h"
#include "acquisition/alarm_monitor.h"
#include "platform/wav_player.h"
#include "sensors/install_folder.h"
#include "shell/view/form_test.h"
#include "shell/app/vantiro_doc.h"
#include "state/acquisition_state.h"
#include "state/alarm_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/text_state.h"
#include "shell/app/program.h"

namespace {

// Passes measured values to the alarm checks and moves the alarm settings between the program
// state and their dialog. Each check builds a short-lived host around the program's one sound
// player, with a callback that makes the install folder current. The monitor is a member of the
// view instead, so it outlasts a single check. Changing the settings or switching the scope resets
// the run state through the same function.
FileAlarmHost ProgramAlarmHost() {
    return FileAlarmHost(platform::ProgramSoundPlayer(), [] { ChangeToInstallFolder(Program()); });
}

}  // namespace

void CFormTest::CheckSoundcardAlarms(double highValue, double lowValue) {
    FileAlarmHost host = ProgramAlarmHost();
    CheckAlarms(Program(), m_AlarmMonitor, highValue, lowValue, host);
}

void CFormTest::CheckLoggerAlarms(std::span<const int16_t> block) {
    FileAlarmHost host = ProgramAlarmHost();
    ::CheckLoggerAlarms(Program(), m_AlarmMonitor, block, host);
}

// The free function takes the arguments in the other order, and any nonzero value counts as on.
void CFormTest::SetAlarmFlagFile(const std::string& name, int value) { ::SetAlarmFlagFile(value != 0, name); }

void CFormTest::StopAlarmSound() { platform::ProgramSoundPlayer().Stop(); }

// Nonzero loads the high alarm's list and 0 the low alarm's. The names carry no folder;
// OnAlarmSettings makes the install folder current before it gets here.
void CFormTest::LoadAlarmSoundList(int which) {
    if (which)
        Program().texts.alarmHighSounds = ::LoadAlarmSoundList("alarm1.sqs");
    else
        Program().texts.alarmLowSounds = ::LoadAlarmSoundList("alarm2.sqs");
}

void CFormTest::ResetAlarmsForScopeSwitch() {
    ResetAlarmRunState(Program().painters, m_AlarmMonitor, true);
    SetAlarmFlagFile("high.alm", 0);
    SetAlarmFlagFile("low.alm", 0);
}

void CFormTest::OnAlarmSettings() {
    ChangeToInstallFolder(Program());
    CSetalarm dialog(GetFrame(), Program());
    // The dialog edits copies of the settings, which go back to the program state only after OK.
    dialog.m_nHighEnabled = Program().alarms.alarmHighEnabled;
    dialog.m_nLowEnabled = Program().alarms.alarmLowEnabled;
    dialog.m_strHighDisplay = Program().painters.alarmHighDisplayText;
    dialog.m_strLowDisplay = Program().painters.alarmLowDisplayText;
    dialog.m_dHighThreshold = Program().alarms.alarmHighThreshold;
    dialog.m_dLowThreshold = Program().alarms.alarmLowThreshold;
    dialog.m_nHighRepeat = Program().painters.alarmHighRepeat;
    dialog.m_nLowRepeat = Program().painters.alarmLowRepeat;
    // Channel 1's unit, whichever channel is active.
    const int sensor = Program().acquisition.channelSensor[0];
    // A sensor index outside the unit table leaves the dialog's unit as it was constructed.
    if (sensor >= 0 && static_cast<size_t>(sensor) < Program().sensors.sensorUnit.size())
        dialog.m_strUnit = Program().sensors.sensorUnit[static_cast<size_t>(sensor)];
    if (dialog.ShowModal() != wxID_OK) return;
    Program().alarms.alarmHighEnabled = dialog.m_nHighEnabled;
    Program().alarms.alarmLowEnabled = dialog.m_nLowEnabled;
    Program().painters.alarmHighDisplayText = dialog.m_strHighDisplay;
    Program().painters.alarmLowDisplayText = dialog.m_strLowDisplay;
    // Tests the flags just stored, so they must be written first. A disabled alarm keeps the list
    // it already had.
    if (Program().alarms.alarmHighEnabled) LoadAlarmSoundList(1);
    if (Program().alarms.alarmLowEnabled) LoadAlarmSoundList(0);
    Program().alarms.alarmHighThreshold = dialog.m_dHighThreshold;
    Program().alarms.alarmLowThreshold = dialog.m_dLowThreshold;
    Program().painters.alarmHighRepeat = dialog.m_nHighRepeat;
    Program().painters.alarmLowRepeat = dialog.m_nLowRepeat;
    // Comes after the new thresholds and repeats are stored, so checking starts afresh with them.
    ResetAlarmRunState(Program().painters, m_AlarmMonitor, false);
    CVantiroDoc* doc = GetDocument();
    if (doc && doc->m_CaptureRunning) StopAlarmSound();
}
