// The SCOPE and GENERO switches of the form: start and stop of acquisition and of the signal generator.
#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include "acquisition/logger_heartbeat.h"
#include "platform/message_box.h"
#include "shell/view/form_controls.h"
#include "shell/view/button_animation.h"
#include "shell/view/form_test.h"
#include "shell/app/scope_switch_rules.h"
#include "shell/app/vantiro_doc.h"
#include "shell/view/view_logger_wiring.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/control_panel_option.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/logger_control_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/tool_state.h"
#include "shell/app/program.h"

namespace {

// Channel 1 must carry this code for a logger stop to evaluate the photogate capture.
constexpr int kLogicSensorCode = 83;
constexpr int kScopeClip = CFormTest::kScopeAnimationClip;
constexpr int kGeneratorClip = CFormTest::kGeneratorAnimationClip;

bool UsbInput() { return Program().acquisition.usbInput != 0; }
bool ImportRunning() { return Program().acquisition.importRuns == 1; }
// The stored setting is cast and clamped so that it can index the per-rate tables kSweepBlocks and
// frameCountLimit directly.
int RateIndex() {
    return std::clamp(static_cast<int>(Program().acquisition.acqSettings[10]), 0, kLoggerRateIndexCount - 1);
}

}  // namespace

void CFormTest::OnScopeOnOffText() { OnScopeOnOff(); }
void CFormTest::OnGeneratorOnOffText() { OnGeneratorOnOff(); }

// Without a document nothing counts as running. Callers test this before OnScopeOnOff when they
// want a stop, because that call toggles.
bool CFormTest::CaptureRunning() const {
    const CVantiroDoc* doc = GetDocument();
    return doc && doc->m_CaptureRunning != 0;
}

// Records the new state first, then shows it either as a still button or as a clip. Any clip other
// than the scope's is taken as the generator's. AnimationOf may return null after
// StartButtonAnimation; the flag is then the sole trace of the change.
void CFormTest::SetButtonAnimation(int clip, bool playing) {
    (clip == kScopeClip ? m_ScopeAnimationPlaying : m_GeneratorAnimationPlaying) = playing;
    // Stopped animations show their first frame; still buttons are redrawn in their new state.
    if (!m_Buttons.animatedButtons) {
        DrawScopeButtonState();
        return;
    }
    StartButtonAnimation(clip);
    if (ButtonAnimation* animation = AnimationOf(clip)) {
        if (playing)
            animation->Play();
        else
            animation->Stop();
    }
}

// OnLoggerScopeOnOff locks the box on a start and frees it on a stop, so it cannot be changed
// while a logger capture runs.
void CFormTest::EnableOscBox(bool enable) {
    if (m_pControls) m_pControls->Check(IDC_OSC_CHECK)->Enable(enable);
}

// Runs on every start that goes as far as acquiring data, from the logger or the soundcard. The
// loop is bounded by m_FullScale, so m_SavedFullScale must be at least as long.
void CFormTest::ApplyDefaultFullScale(CVantiroDoc& doc) {
    // No document keeps fixed limits yet: the defaults of the document become current.
    for (size_t i = 0; i < doc.m_FullScale.size(); ++i) doc.m_FullScale[i] = doc.m_SavedFullScale[i];
}

// One entry serves both start and stop; which of them it is gets decided further down from
// m_CaptureRunning. This part holds what both inputs share: refusals, resets and restoring a
// replaced set-up. It then hands over to OnLoggerScopeOnOff or OnSoundScopeOnOff. A missing
// document or a destroyed form makes it do nothing.
void CFormTest::OnScopeOnOff() {
    CVantiroDoc* doc = GetDocument();
    if (!doc || m_bDestroyed) return;
    // The picket fence's next interval starts afresh with each switch.
    if (Program().bufferCycle.photogateTiming) m_Photogate.photogateMotion.samplesSinceEdge = 0;
    // Manual sampling has its own switch and returns here. The run state is toggled on the spot
    // because OnLoggerScopeOnOff, which does it for other logger runs, is not reached.
    if (Program().document.manualSampling && UsbInput()) {
        ToggleLoggerScopeManual();
        m_Link.m_RunState.ToggleRunning();
        return;
    }
    if (ImportRunning()) return;
    // If analysis cannot be left, the switch is abandoned before any of the resets below.
    if (Program().acquisition.analysisMode && !ExitDataAnalysis()) return;
    ResetFirstBlockFlags();
    ResetAlarmsForScopeSwitch();

    LoggerLinkState& link = m_Link.m_LinkState;
    // One of these flags means that the set-up in memory may no longer match the logger's, so it
    // is put right before the switch goes on.
    if (Program().document.kyrsetSaved || Program().document.importReplacedSetup || Program().files.dataTransformed) {
        if (UsbInput() && !Program().acquisition.loggerOscMode) {
            if (Program().loggerControl.scopeRestartPending || Program().document.importReplacedSetup) {
                // Logger variant 5 uses the vq6 file, the others vq3. The file is loaded for a
                // pending restart or an import that replaced the set-up; in the remaining cases
                // the status request alone is sent.
                LoadQuickSettingsFile(Program().acquisition.loggerVariant == 5 ? "kyrset.vq6" : "kyrset.vq3");
                Program().loggerControl.scopeRestartPending = 0;
                Program().document.importReplacedSetup = 0;
            }
            // Comes after the file is loaded. The flags are cleared afterwards so that the next
            // switch does not repeat the restore.
            SendStatusRequest();
            Program().document.kyrsetSaved = 0;
            Program().document.importReplacedSetup = 0;
            Program().files.dataTransformed = 0;
        } else if (Program().acquisition.loggerOscMode && Program().document.importReplacedSetup) {
            // In loggerOscMode the user goes through the logger set-up again. ApplyLoggerSetup
            // clears the flag itself, but a cancelled dialog returns before that, so it is cleared
            // here as well.
            if (UsbInput()) OnQlinkerKslMini();
            Program().document.importReplacedSetup = 0;
        }
    }
    // The logger's auto-stop uses timer 27 and is armed here. The soundcard's uses timer 19 and is
    // armed at the end of OnSoundScopeOnOff.
    if (UsbInput() && m_LoadedSettings.autoStop) {
        Program().loggerControl.timedRunActive = 1;
        SetTimer(27, LoggerAutoStopPeriodMs(Program().acquisition.monitorDuration));
    } else if (!UsbInput()) {
        Program().acquisition.unsavedData = 1;
    }
    Program().document.stoppedByLogger = 0;
    m_ScopeSwitch.loggerStopSeen = 0;

    if (UsbInput()) {
        OnLoggerScopeOnOff(*doc, link);
        // Runs after the switch has changed the run flags, so that the wiring picks up the new
        // state. There may be no wiring.
        if (ViewLoggerWiring* wiring = LoggerWiring()) wiring->SyncStreamSwitches();
        return;
    }
    OnSoundScopeOnOff(*doc);
}

// Works in two stages: the first flips the document's capture flag, the button and the run state;
// the second makes the logger's stream follow. A stop goes through the first stage even without a
// connection, while a start without one is refused.
void CFormTest::OnLoggerScopeOnOff(CVantiroDoc& doc, LoggerLinkState& link) {
    LoggerHandover& handover = m_Link.m_Handover;
    m_ScopeStatusText.clear();
    // Read once, so that both stages decide on the same answer even if the link changes in
    // between.
    const bool connected = link.m_LinkConnected.load(std::memory_order_acquire);
    if (doc.m_CaptureRunning) {
        m_Link.m_RunState.ToggleRunning();
        Program().acquisition.unsavedData = 1;
        doc.m_CaptureRunning = 0;
        SetButtonAnimation(kScopeClip, false);
        EnableOscBox(true);
        if (m_Photogate.photogateCheck == 1 && Program().acquisition.channelSensor[0] == kLogicSensorCode)
            EvaluatePhotogateCapture();
    } else {
        ResetDrawnHalf();
        // A refused start leaves the run state as it was, so the next start is counted once.
        if (!connected) {
            platform::MessageBox("Logger is not connected.", "Vantiro", platform::MB_OK);
            return;
        }
        // Four channels have a vanished flag to read; further entries stay false from the
        // initialiser.
        std::array<bool, kLoggerChannels> vanished{};
        for (int ch = 0; ch < 4; ++ch) vanished[ch] = m_ChannelVanished[ch].load(std::memory_order_acquire);
        if (NoLoggerSensorSelected(Program().acquisition.loggerVariant, m_ChannelSensorCode, vanished)) {
            platform::MessageBox("You have not selected any sensor.", "Vantiro", platform::MB_OK);
            return;
        }
        m_Link.m_RunState.ToggleRunning();
        ApplyDefaultFullScale(doc);
        m_Link.m_RunState.SetTiming(Program().acquisition.acqSettings[9], Program().acquisition.monitorDuration);
        // A channel is enabled when its sensor code is not 0: codes 660, 0, 574, 0 give 1, 0, 1,
        // 0.
        std::array<uint8_t, 4> enables{};
        for (int ch = 0; ch < 4; ++ch) enables[ch] = m_ChannelSensorCode[ch] != 0 ? 1 : 0;
        m_Link.m_RunState.SetChannelEnables(enables);
        SetButtonAnimation(kScopeClip, true);
        doc.m_CaptureRunning = 1;
        if (Program().bufferCycle.dropCounterMode) {
            Program().bufferCycle.dropCount = 0;
            Program().bufferCycle.dropInProgress = 0;
        }
        EnableOscBox(false);
        // The table is published to the link before the stream is started in the second stage
        // below.
        RebuildLoggerChannelTable(link, vanished);
    }

    if (connected) {
        // Outside loggerOscMode a single toggle serves start and stop. In that mode the handover's
        // oscStreamRunning flag decides: set means stop, clear means start.
        if (!Program().acquisition.loggerOscMode) {
            ToggleLoggerStream();
        } else if (handover.oscStreamRunning.load(std::memory_order_acquire)) {
            handover.oscStreamRunning.store(0, std::memory_order_release);
            Program().acquisition.loggingRuns = 0;
            link.m_StreamStopped.store(true, std::memory_order_release);
            // Sets the frame count to the limit for the current rate; together with the block
            // count below this leaves the counters at the end of a sweep.
            handover.frameCounter.store(Program().loggerControl.frameCountLimit[RateIndex()],
                                        std::memory_order_release);
            // The last sweep stays on screen: the painters take it as complete.
            handover.sweepBlockCount.store(kSweepBlocks[static_cast<size_t>(RateIndex())], std::memory_order_release);
        } else {
            // The argument is true for sample rates of 1 or lower.
            ResetStorePassCounter(Program().acquisition.acqSettings[9] <= 1);
            Program().loggerControl.setupBeforeStart = 1;
            link.m_StreamIdle.store(true, std::memory_order_release);
            // The stores are ordered: a thread that sees oscStreamRunning through an acquiring
            // load also sees the idle flag stored before it. The re-arm request follows once the
            // stream counts as running.
            handover.oscStreamRunning.store(1, std::memory_order_release);
            handover.reArmRequest.store(1, std::memory_order_release);
            m_LoadedSettings.autoStop = 0;
            // Holds the calling thread for 50 ms before the stopped flag is withdrawn. Until then
            // m_StreamStopped keeps the value it had.
            Sleep(50);
            SetTimer(29, OscReArmPeriodMs(RateIndex()));
            link.m_StreamStopped.store(false, std::memory_order_release);
        }
    }

    // A result of 1 opens the experiments and 2 reports wrong measurements. It is then reset to 0
    // so that the next switch does not present the same result again.
    if (m_Photogate.photogateCheck == 1) {
        if (m_Photogate.photogateResult == 1)
            OnVelocityAccelerationExperiments();
        else if (m_Photogate.photogateResult == 2)
            platform::MessageBox("Wrong measurements!", "Vantiro", platform::MB_OK);
        m_Photogate.photogateResult = 0;
    }
}

// Derives one channel table from the view's sensor codes, the vanished flags and the internal
// temperature flag. The outcome goes to the view's own fields and to the atomics of the link,
// which keeps the two in step.
void CFormTest::RebuildLoggerChannelTable(LoggerLinkState& link, const std::array<bool, kLoggerChannels>& vanished) {
    LoggerChannelTableInput input;
    input.sensorCodes = m_ChannelSensorCode;
    input.vanished = vanished;
    input.internalTemperatureOn = link.m_InternalTemperatureOn.load(std::memory_order_acquire);
    const LoggerChannelTable table =
        BuildLoggerChannelTable(input, [this](int code) { return SensorIdToGroupCode(code); });
    for (int ch = 0; ch < kLoggerChannels; ++ch) {
        // Group 1 with position 0 stands for no sensor. The code is cleared before the stores
        // below, so the link does not receive the sensor that was dropped.
        if (table.reset[ch]) {
            m_ChannelChoice.channelGroupChoice[ch] = 1;
            m_ChannelChoice.channelSlotChoice[ch] = 0;
            m_ChannelSensorCode[ch] = 0;
        }
        link.m_ChannelEnabled[ch].store(table.enabled[ch], std::memory_order_release);
        // The link keeps sensor codes for the first four channels only, and a disabled channel is
        // published as 0.
        if (ch < 4) link.m_ChannelSensorCode[ch].store(table.enabled[ch] ? m_ChannelSensorCode[ch] : 0);
        link.m_ChannelSetup.codes[ch].store(table.loggerCodes[ch], std::memory_order_release);
    }
    m_LastLoggerChannel = table.lastChannel;
    m_ActiveChannelCount = table.activeCount;
    link.m_ActiveChannelCount.store(table.activeCount, std::memory_order_release);
    // Stored last with release order: a thread that acquires this new mask also sees the codes
    // written above.
    link.m_ChannelSetup.channelMask.store(table.mask, std::memory_order_release);
}

// A running capture is stopped and the method returns. Otherwise the start clears old results and
// branches by input type: the two video inputs return early, the others go on to the soundcard.
void CFormTest::OnSoundScopeOnOff(CVantiroDoc& doc) {
    if (Program().display.displayMode == DisplayMode::Channel1VsChannel2 ||
        Program().display.displayMode == DisplayMode::Channel2VsChannel1)
        Repaint();
    if (Program().acquisition.analysisMode && !ExitDataAnalysis()) return;
    Program().document.processedDataFlags[0] = 0;
    if (m_pControls && m_pControls->Radio(IDC_AUTO_RADIO)->GetValue() && Program().document.manualSampling) {
        platform::MessageBox("You are in <Input My Own Data> Mode. Please select a sensor before turning on the Scope.",
                             "Turn On Scope", platform::MB_OK | platform::MB_ICONINFORMATION);
        return;
    }
    if (doc.m_CaptureRunning) {
        // The stop clears both alarm flag files, the auto-stop timer and the alarm sound, whether
        // or not an alarm was active.
        SetAlarmFlagFile("high.alm", 0);
        SetAlarmFlagFile("low.alm", 0);
        doc.m_CaptureRunning = 0;
        KillTimer(19);
        StopAlarmSound();
        SetButtonAnimation(kScopeClip, false);
        // Mirrors the start: the microscope input runs on timer 2, the video eye has nothing to
        // end, and the remaining types have a sound capture to stop.
        if (Program().acquisition.inputType == InputType::VideoMicroscope)
            KillTimer(2);
        else if (Program().acquisition.inputType != InputType::VideoEye)
            StopSoundCapture();
        return;
    }
    // Results from an earlier run do not belong to the data about to arrive, so the processed
    // flags, and the two equation texts if they were valid, are dropped before the start.
    Program().document.processedDataFlags.fill(0);
    if (doc.m_ProcessedValid) {
        doc.m_ProcessedValid = 0;
        doc.m_AnalysisTexts.equations[0].clear();
        doc.m_AnalysisTexts.equations[1].clear();
    }
    SetButtonAnimation(kScopeClip, true);
    if (Program().acquisition.inputType == InputType::VideoEye) {
        // No camera exists on this platform: the video input only runs its capture flag.
        doc.m_CaptureRunning = 1;
        return;
    }
    if (Program().acquisition.inputType == InputType::VideoMicroscope) {
        StartCameraTimer();
        doc.m_CaptureRunning = 1;
        return;
    }
    if (Program().acquisition.inputType == InputType::InducedEmfSensor ||
        Program().acquisition.inputType == InputType::UsbLogger) {
        for (auto& row : Program().document.channelStatistics) row.fill(0.0);
    }
    Program().bufferCycle.decimationCounter = 9999;
    if ((Program().display.displayMode == DisplayMode::Channel1VsChannel2 ||
         Program().display.displayMode == DisplayMode::Channel2VsChannel1) &&
        Program().painters.showGrid)
        Repaint();
    // Set before StartSoundCapture below, so the flag already holds when the first block can
    // arrive.
    doc.m_CaptureRunning = 1;
    if (m_LoadedSettings.autoStop) SetTimer(19, SoundAutoStopPeriodMs(Program().acquisition.monitorDuration));
    ApplyDefaultFullScale(doc);
    StartSoundCapture(m_WaveInFormat);
}

// Toggles the generator. It does nothing while a fade-out runs, and it refuses while playback is
// sounding. The harmonics panel is read beforehand unless waveformMode is on.
void CFormTest::OnGeneratorOnOff() {
    CVantiroDoc* doc = GetDocument();
    if (!doc || m_bDestroyed) return;
    if (Program().acquisition.analysisMode && !ExitDataAnalysis()) return;
    if (GeneratorFadeOutRunning()) return;
    if (!Program().acquisition.waveformMode) ReadHarmonicsPanel();
    if (PlaybackSounding()) {
        platform::MessageBox("System is playing sound.\nPlease wait till sound playback is completed !",
                             "Vantiro Warning - ERROR CODE 001", platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    // Remembers that the capture was opened here, so that the end of the method closes its own
    // capture and leaves one the user had started.
    bool openedCapture = false;
    // On a full-duplex card the capture is opened before the generator is switched. With USB input
    // just the duplexCaptureOpened mark is set, as there is no sound capture to open.
    if (FullDuplexSoundcard() && !doc->m_CaptureRunning) {
        openedCapture = true;
        m_ScopeSwitch.duplexCaptureOpened = 1;
        if (!UsbInput()) {
            doc->m_CaptureRunning = 1;
            StartSoundCapture(m_WaveInFormat);
            ResetSoundCapture();
        }
    }
    // A generator that is still fading counts as on, so the switch stops it instead of starting it
    // anew.
    if (doc->m_GeneratorRunning || GeneratorFading()) {
        doc->m_GeneratorRunning = false;
        SetButtonAnimation(kGeneratorClip, false);
        StopGenerator();
    } else {
        doc->m_GeneratorRunning = true;
        SetButtonAnimation(kGeneratorClip, true);
        StartGenerator(m_WaveOutFormat);
    }
    if (openedCapture) {
        m_ScopeSwitch.duplexCaptureOpened = 0;
        if (!UsbInput()) {
            doc->m_CaptureRunning = 0;
            StopSoundCapture();
        }
    }
}

// Ticks every 100 ms, ten times a second. OnSoundScopeOnOff kills the same timer id when the
// microscope input stops.
void CFormTest::StartCameraTimer() { SetTimer(2, 100); }
