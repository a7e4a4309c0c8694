// The view's alarms: the check of each block, the flag files and sound lists, and the alarm settings command.
#include <wx/window.h>

#include "acquisition/alarm_dialogs.h"
#include "acquisition/alarm_files.h"
#include "acquisition/alarm_monitor.h"
#include "platform/wav_player.h"
#include "sensors/install_folder.h"
#include "shell/form_test.h"
#include "shell/vantiro_doc.h"
#include "state/globals_acquisition.h"
#include "state/globals_alarms.h"
#include "state/globals_painters.h"
#include "state/globals_sensors.h"
#include "state/globals_texts.h"

namespace {

// Connects the view to the alarm functions and to the alarm settings kept in globals. Each block
// check builds its own FileAlarmHost around the program's one sound player, with a callback that
// changes to the install folder. The settings command copies the globals into a dialog and back
// after OK, then resets the run state so that checking starts afresh with the new values.
FileAlarmHost ProgramAlarmHost() {
    return FileAlarmHost(platform::ProgramSoundPlayer(), [] { ChangeToInstallFolder(); });
}

}  // namespace

void CFormTest::CheckSoundcardAlarms(double highValue, double lowValue) {
    FileAlarmHost host = ProgramAlarmHost();
    CheckAlarms(highValue, lowValue, host);
}

void CFormTest::CheckLoggerAlarms(std::span<const int16_t> block) {
    FileAlarmHost host = ProgramAlarmHost();
    ::CheckLoggerAlarms(block, host);
}

// The leading :: reaches the free function; without it the name would resolve to this member. Any
// nonzero value counts as set.
void CFormTest::SetAlarmFlagFile(const std::string& name, int value) { ::SetAlarmFlagFile(value != 0, name); }

void CFormTest::StopAlarmSound() { platform::ProgramSoundPlayer().Stop(); }

// Nonzero replaces the high alarm's list, 0 the low alarm's; the other list is left alone.
void CFormTest::LoadAlarmSoundList(int which) {
    if (which)
        g_AlarmHighSounds = ::LoadAlarmSoundList("alarm1.sqs");
    else
        g_AlarmLowSounds = ::LoadAlarmSoundList("alarm2.sqs");
}

void CFormTest::ResetAlarmsForScopeSwitch() {
    ResetAlarmRunState(true);
    SetAlarmFlagFile("high.alm", 0);
    SetAlarmFlagFile("low.alm", 0);
}

void CFormTest::OnAlarmSettings() {
    ChangeToInstallFolder();
    CSetalarm dialog(GetFrame());
    dialog.m_nHighEnabled = g_AlarmHighEnabled;
    dialog.m_nLowEnabled = g_AlarmLowEnabled;
    dialog.m_strHighDisplay = g_AlarmHighDisplayText;
    dialog.m_strLowDisplay = g_AlarmLowDisplayText;
    dialog.m_dHighThreshold = g_AlarmHighThreshold;
    dialog.m_dLowThreshold = g_AlarmLowThreshold;
    dialog.m_nHighRepeat = g_AlarmHighRepeat;
    dialog.m_nLowRepeat = g_AlarmLowRepeat;
    // Channel 1's unit, whichever channel is active.
    const int sensor = g_ChannelSensor[0];
    // A sensor code outside the unit table leaves the dialog's own default unit in place.
    if (sensor >= 0 && static_cast<size_t>(sensor) < g_SensorUnit.size())
        dialog.m_strUnit = g_SensorUnit[static_cast<size_t>(sensor)];
    // Cancel leaves every alarm global as it was, since nothing has been written yet.
    if (dialog.ShowModal() != wxID_OK) return;
    g_AlarmHighEnabled = dialog.m_nHighEnabled;
    g_AlarmLowEnabled = dialog.m_nLowEnabled;
    g_AlarmHighDisplayText = dialog.m_strHighDisplay;
    g_AlarmLowDisplayText = dialog.m_strLowDisplay;
    // A list is read again only for an enabled alarm; a disabled one keeps the list it had.
    if (g_AlarmHighEnabled) LoadAlarmSoundList(1);
    if (g_AlarmLowEnabled) LoadAlarmSoundList(0);
    g_AlarmHighThreshold = dialog.m_dHighThreshold;
    g_AlarmLowThreshold = dialog.m_dLowThreshold;
    g_AlarmHighRepeat = dialog.m_nHighRepeat;
    g_AlarmLowRepeat = dialog.m_nLowRepeat;
    // Comes after all the settings are stored, so the fresh run state goes with the new thresholds
    // and repeats.
    ResetAlarmRunState(false);
    CVantiroDoc* doc = GetDocument();
    if (doc && doc->m_CaptureRunning) StopAlarmSound();
}
