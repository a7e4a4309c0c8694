// The " Preference \n (Duration) " button: rate, duration and auto-stop, own data in manual sampling, the logger's limits; and message 0x468.
#include <algorithm>
#include <array>
#include <wx/defs.h>

#include "acquisition/logger_frames.h"
#include "acquisition/preference_limits.h"
#include "display/scope_options_dialog.h"
#include "platform/message_box.h"
#include "shell/view/form_test.h"
#include "shell/view/view_logger_wiring.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/channel_calibration_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/logger_control_state.h"
#include "state/logger_service_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "shell/app/program.h"

namespace {

// Applies the user's plotting or capture choices and then fits the logger rate to the number of
// active channels. Manual sampling gets a dialog for plot style and for channels with the user's
// own data; otherwise the dialog sets rate, duration and auto-stop, and the buffers are allocated
// afresh. Both paths meet in the rate limit at the end, which has the last word on the rate and
// its index. A separate handler sends the auto-ID request and resets the link's waiting flags.
constexpr int kOwnDataSensorBase = 650;  // channels 1 to 3 take pseudo-sensors 651 to 653
constexpr int kMotionSensorKind = 16;
constexpr int kSoundcardRate = 22050;

// Clamps the code so that a value outside the catalogue still gives a valid index: -3 becomes 0,
// and one too large becomes the last entry.
size_t SensorIndex(int code) { return static_cast<size_t>(std::clamp(code, 0, kSensorCodeCount - 1)); }

bool UsbInput() { return Program().acquisition.usbInput != 0; }

}  // namespace

void CFormTest::OnPreferenceDuration() {
    // Data analysis has to be left first. If that does not succeed, the command ends with no
    // setting changed.
    if (Program().acquisition.analysisMode != 0 && !ExitDataAnalysis()) return;
    // Read once, so the dialog branch and the limits at the end work from the same answer.
    const bool usb = UsbInput();
    if (Program().document.manualSampling) {
        Cscopeoptions_m dialog(GetFrame());
        dialog.m_PlotPoints = Program().display.plotWithPoints != 0;
        dialog.m_PlotLines = Program().display.plotWithLines != 0;
        const bool box = Program().acquisition.inputType == InputType::UsbLogger;
        std::array<bool, 3> changeable{};  // the dialog enables the own-data box of a channel without a sensor
        for (size_t c = 0; c < 3; ++c) {
            const size_t sensor = SensorIndex(Program().acquisition.channelSensor[c]);
            ManualChannelOptions& channel = dialog.m_Channels[c];
            channel.name = box ? Program().sensors.sensorName[sensor] : std::string();
            channel.unit = Program().sensors.sensorUnit[sensor];
            channel.rangeFrom = Program().sensors.sensorMin[sensor];
            channel.rangeTo = Program().sensors.sensorMax[sensor];
            channel.ownData = box && m_LoadedSettings.twoDecimals[c] != 0;
            // Noted before the dialog runs, because the user may type another name over the one
            // compared here.
            changeable[c] = channel.name == kNoSensorName;
        }
        if (dialog.ShowModal() == wxID_OK) {
            Program().display.plotWithPoints = dialog.m_PlotPoints ? 1 : 0;
            Program().display.plotWithLines = dialog.m_PlotLines ? 1 : 0;
            for (size_t c = 0; c < 3; ++c) {
                const ManualChannelOptions& channel = dialog.m_Channels[c];
                if (!channel.ownData) {
                    // Only a box the user could untick ends the channel's own data; a greyed one keeps it.
                    if (changeable[c]) m_LoadedSettings.twoDecimals[c] = m_ManualKeyedChannel[c] = 0;
                    continue;
                }
                // Save keeps the flag, and the box shows ticked again; each manual sample asks for the value.
                m_LoadedSettings.twoDecimals[c] = 1;
                m_ManualKeyedChannel[c] = 1;
                // Index 0 gives code 651 and index 2 gives 653. The channel is switched to that
                // code, so the user's name, unit and range leave the entry of its former sensor
                // untouched.
                const int code = kOwnDataSensorBase + static_cast<int>(c) + 1;
                const size_t s = static_cast<size_t>(code);
                Program().acquisition.channelSensor[c] = code;
                Program().sensors.sensorName[s] = channel.name;
                Program().sensors.sensorUnit[s] = channel.unit;
                Program().sensors.sensorMin[s] = channel.rangeFrom;
                Program().sensors.sensorMax[s] = channel.rangeTo;
                Program().sensors.sensorDecimals[s] = 2;
                Program().channelCalibration.channelCalibration[s].kind = 0;
                MakeChannelRangeSymmetric(static_cast<int>(c) + 1);
            }
            // Called once after the loop, when the new ranges of all three channels are in place.
            UpdateChannelScales();
        }
    } else {
        if (CaptureRunning()) OnScopeOnOff();
        const int lastIndex = MaxDurationIndex(Program().acquisition.inputType);
        // The input type decides the longest duration, so an index kept from another input may lie
        // past the end of the list the dialog is about to show.
        Program().acquisition.timeBaseIndex = std::min(Program().acquisition.timeBaseIndex, lastIndex);

        CScopeOptions dialog(GetFrame());
        dialog.m_DurationLocked = Program().acquisition.loggerOscMode != 0;
        dialog.m_LastDurationIndex = lastIndex;
        dialog.m_AutoStop = m_LoadedSettings.autoStop != 0;
        // The dialog works with a position in its rate list, the settings with a rate index. The
        // two are converted by logger variant here and back again after OK.
        dialog.m_RatePosition = RatePositionOfIndex(Program().acquisition.loggerVariant,
                                                    static_cast<int>(Program().acquisition.acqSettings[10]));
        dialog.m_DurationIndex = Program().acquisition.timeBaseIndex;
        dialog.m_LoggerList = usb && Program().acquisition.inputType == InputType::UsbLogger;
        dialog.m_LoggerVariant = Program().acquisition.loggerVariant;
        dialog.m_HighRateLogger = m_Link.m_Handover.loggerType99.load(std::memory_order_acquire) != 0;
        for (size_t c = 0; c < 4; ++c) {
            dialog.m_ChannelSensors[c] = Program().acquisition.channelSensor[c];
            // One motion sensor among the first four channels is enough; the flag is not reset by
            // later channels.
            if (Program()
                    .channelCalibration.channelCalibration[SensorIndex(Program().acquisition.channelSensor[c])]
                    .sensorType == kMotionSensorKind)
                dialog.m_MotionSensor = true;
        }
        // Cancel leaves the method, so the rate limit and refresh at the end are skipped too. In
        // manual sampling they run whichever way the dialog was closed.
        if (dialog.ShowModal() != wxID_OK) return;

        int duration = dialog.m_DurationIndex;
        int position = dialog.m_RatePosition;
        if (usb) {
            // For a logger, a duration and rate that are too large together are reported, and the
            // duration is replaced by the limited one. The chosen rate position is kept.
            const DurationRatePair pair = LimitDurationRatePair(duration, position);
            if (pair.tooLarge) platform::MessageBox(kTooLargePairText, "Vantiro");
            duration = pair.durationIndex;
        }
        // Asked again because messages are still handled while the dialog is open, so a capture
        // may have started. The buffers must not be reallocated under it.
        if (CaptureRunning()) OnScopeOnOff();
        if (usb) {
            Program().acquisition.acqSettings[10] = RateIndexOfPosition(Program().acquisition.loggerVariant, position);
            m_Setup.sensorListLoadEnabled = 0;
        }
        m_LoadedSettings.autoStop = dialog.m_AutoStop ? 1 : 0;
        // Auto-stop and oscilloscope mode exclude each other, and the mode wins: the user is told
        // and auto-stop is cleared before the timed run is decided below.
        if (Program().acquisition.loggerOscMode != 0 && m_LoadedSettings.autoStop != 0) {
            platform::MessageBox(kAutoStopInOscModeText, "Vantiro");
            m_LoadedSettings.autoStop = 0;
        }
        Program().acquisition.timeBaseIndex = std::clamp(duration, 0, kDurationCount - 1);
        // A logger's rate is looked up from the index in entry 10, so that entry has to be stored
        // first. The soundcard always gets 22050.
        Program().acquisition.acqSettings[9] =
            usb ? GetLoggerSampleRate(Program().acquisition.loggerVariant,
                                      static_cast<int>(Program().acquisition.acqSettings[10]))
                : kSoundcardRate;
        Program().acquisition.monitorDuration =
            kMonitorDurations[static_cast<size_t>(Program().acquisition.timeBaseIndex)];
        // The new buffers make the old sample count and start positions meaningless, which is why
        // they are zeroed right after.
        AllocateAcquisitionBuffers(lastIndex, Program().acquisition.timeBaseIndex);
        Program().acquisition.sampleCount = 0;
        for (size_t c = 0; c < 5; ++c) Program().painters.channelStartSample[c] = 0;
        for (size_t c = 0; c < Program().display.channelTimeSpan.size(); ++c) {
            Program().display.channelTimeSpan[c] = static_cast<float>(Program().display.timeBaseSteps[0]);
            Program().display.channelTimeSpanAlt[c] = static_cast<float>(Program().display.timeBaseSteps[0]);
        }
        // A logger run is ended through the timedRunActive flag, a soundcard run by a timer. A
        // duration of 10 s gives 10 * 1000 + 400 = 10400 ms, so the timer fires a little after the
        // full time.
        if (m_LoadedSettings.autoStop == 0) {
            Program().loggerControl.timedRunActive = 0;
        } else if (usb) {
            Program().loggerControl.timedRunActive = 1;
        } else {
            SetTimer(kSoundAutoStopTimer, static_cast<int>(Program().acquisition.monitorDuration * 1000 + 400));
        }
    }

    // Gathers the settings as they now stand, after either dialog, so a rate that was fine for
    // fewer channels is checked against the present number.
    RateLimitInputs limits;
    limits.rateHz = static_cast<int>(Program().acquisition.acqSettings[9]);
    limits.rateIndex = static_cast<int>(Program().acquisition.acqSettings[10]);
    limits.oscMode = Program().acquisition.loggerOscMode != 0;
    limits.usbInput = usb;
    limits.olderInterfaceBox = Program().loggerControl.interfaceKind != 0;
    limits.activeChannels = m_ActiveChannelCount;
    const RateLimitResult limited = LimitRateByChannels(limits);
    if (limited.askForOscMode)
        platform::MessageBox(kSelectOscModeText, kSelectOscModeTitle, platform::MB_OK | platform::MB_ICONWARNING);
    // The limited rate and its index are written back as a pair and replace what the dialog stored
    // above.
    Program().acquisition.acqSettings[9] = limited.rateHz;
    Program().acquisition.acqSettings[10] = limited.rateIndex;
    // The upload's recording ring follows the rate the run ends up with.
    if (usb)
        m_Link.m_ChannelBuffers.m_RingCapacity = static_cast<size_t>(
            UploadRingCapacity(limited.rateHz, static_cast<int>(Program().acquisition.monitorDuration)));
    // Comes after the rate and the ring capacity are final. The wiring may be absent, hence the
    // null check.
    if (m_pLoggerWiring) m_pLoggerWiring->SyncStreamSwitches();

    UpdateScaleControls();
    Repaint();
}

// Both flags are cleared once the request has gone out, so a sensor list load or a reply awaited
// until then no longer counts as pending.
void CFormTest::OnPushAutoIdList() {
    SendAutoIdSelect();
    m_Link.m_LinkState.m_SensorListLoadRunning = false;
    m_Link.m_LinkState.m_ReplyPending = false;
}
