// The " Preference \n (Duration) " button: rate, duration and auto-stop, own data in manual sampling, the logger's limits; and message 0x468.
#include <algorithm>
#include <wx/defs.h>

#include "acquisition/logger_flags.h"
#include "acquisition/logger_frames.h"
#include "acquisition/preference_limits.h"
#include "display/scope_options_dialog.h"
#include "platform/message_box.h"
#include "shell/form_test.h"
#include "shell/view_logger_wiring.h"
#include "state/acquisition_state.h"
#include "state/globals_acquisition.h"
#include "state/globals_channel_calibration.h"
#include "state/globals_display.h"
#include "state/globals_document.h"
#include "state/globals_file_state.h"
#include "state/globals_logger_control.h"
#include "state/globals_logger_services.h"
#include "state/globals_painters.h"
#include "state/globals_sensors.h"

namespace {

constexpr int kSensorBoxInput = 30;
constexpr int kOwnDataSensorBase = 650;  // channels 1 to 3 take pseudo-sensors 651 to 653
constexpr int kMotionSensorKind = 16;
// The sample rate stored in slot 9 of the settings when the USB input is off.
constexpr int kSoundcardRate = 22050;

// Brings any code into the sensor tables' range: a negative one becomes 0 and one past the end
// becomes the last entry.
size_t SensorIndex(int code) { return static_cast<size_t>(std::clamp(code, 0, kSensorCodeCount - 1)); }

bool UsbInput() { return g_LoggerFlags[kUsbInputFlag] != 0; }

}  // namespace

// Manual sampling gets the plot style and own-data dialog, other input the rate and duration
// dialog. Both paths end in the rate limit and the repaint. Cancel differs: in manual sampling the
// limit is still applied, otherwise the method returns at once. If data analysis refuses to close,
// nothing is changed.
void CFormTest::OnPreferenceDuration() {
    if (g_AnalysisMode != 0 && !ExitDataAnalysis()) return;
    const bool usb = UsbInput();
    if (g_ManualSampling) {
        Cscopeoptions_m dialog(GetFrame());
        dialog.m_PlotPoints = g_PlotWithPoints != 0;
        dialog.m_PlotLines = g_PlotWithLines != 0;
        const bool box = g_InputType == kSensorBoxInput;
        for (size_t c = 0; c < 3; ++c) {
            const size_t sensor = SensorIndex(g_ChannelSensor[c]);
            ManualChannelOptions& channel = dialog.m_Channels[c];
            channel.name = box ? g_SensorName[sensor] : std::string();
            channel.unit = g_SensorUnit[sensor];
            channel.rangeFrom = g_SensorMin[sensor];
            channel.rangeTo = g_SensorMax[sensor];
            // Own data is offered as already chosen just for the sensor box, where g_TwoDecimals
            // marks the channel.
            channel.ownData = box && g_TwoDecimals[c] != 0;
        }
        if (dialog.ShowModal() == wxID_OK) {
            g_PlotWithPoints = dialog.m_PlotPoints ? 1 : 0;
            g_PlotWithLines = dialog.m_PlotLines ? 1 : 0;
            for (size_t c = 0; c < 3; ++c) {
                const ManualChannelOptions& channel = dialog.m_Channels[c];
                // A channel without own data keeps its sensor, name, unit and range.
                if (!channel.ownData) continue;
                // The loop counts from 0, so channel 1 becomes 650 + 0 + 1 = 651.
                const int code = kOwnDataSensorBase + static_cast<int>(c) + 1;
                const size_t s = static_cast<size_t>(code);
                g_ChannelSensor[c] = code;
                g_SensorName[s] = channel.name;
                g_SensorUnit[s] = channel.unit;
                g_SensorMin[s] = channel.rangeFrom;
                g_SensorMax[s] = channel.rangeTo;
                g_SensorDecimals[s] = 2;
                g_ChannelCalibration[s].kind = 0;
                MakeChannelRangeSymmetric(static_cast<int>(c) + 1);
            }
            // Runs after the loop, when the ranges of all changed channels are in place.
            UpdateChannelScales();
        }
    } else {
        if (CaptureRunning()) OnScopeOnOff();
        const int lastIndex = MaxDurationIndex(g_InputType);
        // An index left over from an input with longer durations is cut to this input's last one:
        // 7 with a last index of 5 becomes 5. This stays even if the dialog is cancelled.
        g_TimeBaseIndex = std::min(g_TimeBaseIndex, lastIndex);

        CScopeOptions dialog(GetFrame());
        dialog.m_DurationLocked = g_LoggerOscMode != 0;
        dialog.m_LastDurationIndex = lastIndex;
        dialog.m_AutoStop = g_AutoStop != 0;
        // The dialog works with positions in its rate list, which depend on the logger variant.
        // RateIndexOfPosition turns the chosen position back into an index below.
        dialog.m_RatePosition = RatePositionOfIndex(g_LoggerVariant, static_cast<int>(g_AcqSettings[10]));
        dialog.m_DurationIndex = g_TimeBaseIndex;
        dialog.m_LoggerList = usb && g_InputType == kSensorBoxInput;
        dialog.m_LoggerVariant = g_LoggerVariant;
        dialog.m_HighRateLogger = g_LoggerType99.load() != 0;
        for (size_t c = 0; c < 4; ++c) {
            dialog.m_ChannelSensors[c] = g_ChannelSensor[c];
            // One motion sensor among the first four channels is enough to set the flag.
            if (g_ChannelCalibration[SensorIndex(g_ChannelSensor[c])].sensorType == kMotionSensorKind)
                dialog.m_MotionSensor = true;
        }
        if (dialog.ShowModal() != wxID_OK) return;

        int duration = dialog.m_DurationIndex;
        int position = dialog.m_RatePosition;
        if (usb) {
            // A pair that is too large is resolved through the duration; the rate position stays
            // as chosen. The user is told, and the returned duration is used in either case.
            const DurationRatePair pair = LimitDurationRatePair(duration, position);
            if (pair.tooLarge) platform::MessageBox(kTooLargePairText, "Vantiro");
            duration = pair.durationIndex;
        }
        // Checked again after the dialog, because the rate and buffers are about to change and a
        // capture must not be running then.
        if (CaptureRunning()) OnScopeOnOff();
        if (usb) {
            g_AcqSettings[10] = RateIndexOfPosition(g_LoggerVariant, position);
            g_SensorListLoadEnabled = 0;
        }
        g_AutoStop = dialog.m_AutoStop ? 1 : 0;
        // Auto-stop and the logger's oscilloscope mode exclude each other. Auto-stop gives way
        // here, before the code below decides whether to arm a timed run.
        if (g_LoggerOscMode != 0 && g_AutoStop != 0) {
            platform::MessageBox(kAutoStopInOscModeText, "Vantiro");
            g_AutoStop = 0;
        }
        g_TimeBaseIndex = std::clamp(duration, 0, kDurationCount - 1);
        // The USB rate is looked up from the index just stored in slot 10, so that store has to
        // come first.
        g_AcqSettings[9] =
            usb ? GetLoggerSampleRate(g_LoggerVariant, static_cast<int>(g_AcqSettings[10])) : kSoundcardRate;
        g_MonitorDuration = kMonitorDurations[static_cast<size_t>(g_TimeBaseIndex)];
        // The samples start afresh with the new buffers, so the count, start positions and time
        // spans are reset after it.
        AllocateAcquisitionBuffers(lastIndex, g_TimeBaseIndex);
        g_SampleCount = 0;
        for (size_t c = 0; c < 5; ++c) g_ChannelStartSample[c] = 0;
        for (size_t c = 0; c < g_ChannelTimeSpan.size(); ++c) {
            g_ChannelTimeSpan[c] = static_cast<float>(g_TimeBaseSteps[0]);
            g_ChannelTimeSpanAlt[c] = static_cast<float>(g_TimeBaseSteps[0]);
        }
        if (g_AutoStop == 0) {
            g_TimedRunActive = 0;
        } else if (usb) {
            g_TimedRunActive = 1;
        } else {
            // Without USB a timer ends the run. It is set in milliseconds, 400 past the duration:
            // 10 seconds give 10400.
            SetTimer(kSoundAutoStopTimer, static_cast<int>(g_MonitorDuration * 1000 + 400));
        }
    }

    RateLimitInputs limits;
    limits.rateHz = static_cast<int>(g_AcqSettings[9]);
    limits.rateIndex = static_cast<int>(g_AcqSettings[10]);
    limits.oscMode = g_LoggerOscMode != 0;
    limits.usbInput = usb;
    limits.olderInterfaceBox = g_InterfaceKind != 0;
    limits.activeChannels = m_ActiveChannelCount;
    // The limit depends on the number of active channels and may change both rate and index, so
    // the two are written back as a pair. A request for oscilloscope mode just shows a message;
    // the mode is not switched here.
    const RateLimitResult limited = LimitRateByChannels(limits);
    if (limited.askForOscMode)
        platform::MessageBox(kSelectOscModeText, kSelectOscModeTitle, platform::MB_OK | platform::MB_ICONWARNING);
    g_AcqSettings[9] = limited.rateHz;
    g_AcqSettings[10] = limited.rateIndex;
    // The upload's recording ring follows the rate the run ends up with.
    if (usb)
        m_Link.m_ChannelBuffers.m_RingCapacity =
            static_cast<size_t>(UploadRingCapacity(limited.rateHz, static_cast<int>(g_MonitorDuration)));
    if (m_pLoggerWiring) m_pLoggerWiring->SyncStreamSwitches();

    UpdateScaleControls(g_DisplayMode);
    Repaint();
}

// Once the select command is sent, the list load is marked as not running and no reply as pending.
void CFormTest::OnPushAutoIdList() {
    SendAutoIdSelect();
    m_Link.m_LinkState.m_SensorListLoadRunning = false;
    m_Link.m_LinkState.m_ReplyPending = false;
}
