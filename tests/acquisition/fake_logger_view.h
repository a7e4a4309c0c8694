// A stand-in for the view under the logger link control and the timer handler, with a simulated box behind the pipe driver.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/logger_heartbeat.h"
#include "acquisition/logger_link_control.h"
#include "acquisition/logger_port_choice.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/logger_control_state.h"
#include "state/logger_handover.h"
#include "state/painter_state.h"
#include "support/message_box_recorder.h"
#include "support/simulated_logger.h"
#include "support/temp_folder.h"
#include "state/program_state.h"

namespace testing_support {

// The program's state at its load-time values, in USB input at 100 Hz.
inline ProgramState LoggerTestState() {
    ProgramState state{.display = {.displayMode = DisplayMode::Channel1},
                       .acquisition = {.loggerVariant = 5, .timeBaseIndex = 2, .loggerOscMode = 0, .channelSensor = {}},
                       .painters = {.showGrid = 1}};
    state.acquisition.loggingRuns = 0;
    state.acquisition.importRuns = 0;
    state.acquisition.usbInput = 1;
    state.acquisition.acqSettings[9] = 100;
    state.acquisition.acqSettings[10] = 3;
    return state;
}

// Records what the link control and the timer handler ask of the view, in order, as short words.
class FakeLoggerView : public LoggerLinkControlHost, public LoggerHeartbeatHost {
public:
    // The registry lives in a folder under the temporary one, so folder has to be built first.
    // Member order decides this, not the order of initialisers, so folder must stay declared above
    // registry.
    FakeLoggerView() : registry(folder.Path() / "registry") {}

    // The program's state the link control and the timer handler work on.
    ProgramState program = LoggerTestState();

    // --- LoggerLinkControlHost ---
    void SetTimer(int id, int milliseconds) override {
        // The manual clock takes the timer as well as the log, so a call shows up in calls and
        // also takes effect on the timers the test controls.
        clock.SetTimer(id, milliseconds);
        Log("SetTimer " + std::to_string(id) + " " + std::to_string(milliseconds));
    }
    void KillTimer(int id) override {
        clock.KillTimer(id);
        Log("KillTimer " + std::to_string(id));
    }
    void Sleep(int milliseconds) override {
        slept += milliseconds;
        Log("Sleep " + std::to_string(milliseconds));
        // No real time passes in a wait. The hook runs after the wait is counted and logged, which
        // lets a test change the box or the state in the middle of it. An unset std::function
        // throws when called, hence the check.
        if (onSleep) onSleep();
    }
    platform::Registry SettingsRegistry() override { return registry; }
    std::optional<std::string> AskLoggerPort() override {
        Log("AskLoggerPort");
        // An empty optional, the start value, stands for a port question that got no answer.
        return portAnswer;
    }
    std::unique_ptr<CFTDIUSBIF> MakeTransport(const std::string& deviceName, int loggerVariant) override {
        Log("MakeTransport " + deviceName);
        madeDeviceName = deviceName;
        // The pipe driver is built over the simulated box in both cases. With ftdiBox set, the
        // FTDI side reaches the same box too; otherwise the FTDI driver is made from a library
        // name chosen not to exist, so the result does not depend on what the machine has
        // installed.
        auto pipes = std::make_unique<SimulatedUsbPipeDriver>(box);
        std::unique_ptr<FtdiDriver> ftdi = ftdiBox
                                               ? std::unique_ptr<FtdiDriver>(new SimulatedFtdiDriver(box, "KELVARY01"))
                                               : MakeLibFtdiDriver("libno-such-ftdi.so.9");
        return std::make_unique<CFTDIUSBIF>(deviceName, MainProgramUsbOptions(loggerVariant), std::move(pipes),
                                            std::move(ftdi));
    }
    // Refreshes are counted and kept out of calls, so checks on the order of calls are not
    // disturbed by them.
    void RefreshForm() override { ++refreshes; }
    void EnableControl(int id, bool enabled) override { enabledControls[id] = enabled; }
    void SetControlChecked(int id, bool checked) override { checkedControls[id] = checked; }
    // A control that was not set before reads as unchecked, because the map's operator[] adds a
    // missing id with the value false.
    bool IsControlChecked(int id) override { return checkedControls[id]; }
    void PlayScopeAnimation() override { Log("PlayScopeAnimation"); }
    void StopScopeAnimation() override { Log("StopScopeAnimation"); }
    bool CaptureRunning() override { return captureRunning; }
    void SetCaptureRunning(bool running) override { captureRunning = running; }
    void UseDefaultLimits() override { Log("UseDefaultLimits"); }
    void SetDocumentDuration(int seconds) override { documentDuration = seconds; }
    void ClearAllData() override { Log("ClearAllData"); }
    void LoadTimeBasePresets(int index) override { Log("LoadTimeBasePresets " + std::to_string(index)); }
    void ApplyTimeBase(int stepFlag) override { Log("ApplyTimeBase " + std::to_string(stepFlag)); }
    void OnSetTrigger() override { Log("OnSetTrigger"); }
    void OnQlinkerKslMini() override { Log("OnQlinkerKslMini"); }
    void OnSamplingAuto() override {
        Log("OnSamplingAuto");
        // Leaving manual sampling here also lifts the refusal in AllocateLoggerBuffers, which
        // applies to a manual start alone. The two radio buttons are changed together so that
        // exactly one of them stays checked.
        program.document.manualSampling = 0;
        checkedControls[kAutoRadioControl] = true;
        checkedControls[kManualRadioControl] = false;
    }
    // The allocator's own refusal of a manual start that is not armed, as the stream code shows it.
    bool AllocateLoggerBuffers() override {
        Log("AllocateLoggerBuffers");
        // The refusal comes before allocationSucceeds is looked at. With manualSampling 1 and
        // startArmed 0 the result is false and a box is shown, even when allocationSucceeds is
        // true; with startArmed 1 the flag decides.
        if (program.document.manualSampling && handover.startArmed.load() == 0) {
            platform::MessageBox("Double keystroke encountered!", "Vantiro");
            return false;
        }
        return allocationSucceeds;
    }
    void FreeLoggerBuffers() override { Log("FreeLoggerBuffers"); }
    void ResetSampleStore() override { Log("ResetSampleStore"); }
    void ResetDecimation() override { Log("ResetDecimation"); }
    // The set-up request and the trigger settings are value-initialised, so tests that use them
    // run on the types' defaults.
    LoggerSetupRequest SetupRequest() override { return {}; }
    LoggerTriggerSettings TriggerSettings() override { return {}; }
    bool LoadAutoIdLoadList() override {
        Log("LoadAutoIdLoadList");
        return autoIdListLoads;
    }

    // --- LoggerHeartbeatHost ---
    void ShowCameraFrame() override { Log("ShowCameraFrame"); }
    void RunBoxCalibrationStep() override { Log("RunBoxCalibrationStep"); }
    void RunCalibrationPointStep(int id) override { Log("RunCalibrationPointStep " + std::to_string(id)); }
    void SaveSystemFileStep() override { Log("SaveSystemFileStep"); }
    void AfterSensorChangeStep() override { Log("AfterSensorChangeStep"); }
    bool SaveDocumentToPath(const std::string& path) override {
        Log("SaveDocumentToPath " + path);
        // Saving reports success without writing, so a test checks the logged path and not a file.
        return true;
    }
    // The outcome stays in place after it is taken. Later calls return the same one until the test
    // changes zeroing.
    ZeroingOutcome TakeZeroingOutcome() override { return zeroing; }
    void OnScopeOnOff() override {
        Log("OnScopeOnOff");
        // The switch toggles, so two calls bring captureRunning back to where it was.
        captureRunning = !captureRunning;
    }
    void OnSensorSetVersion(int loggerType, int atConnection, int sensorSet) override {
        Log("OnSensorSetVersion " + std::to_string(loggerType) + " " + std::to_string(atConnection) + " " +
            std::to_string(sensorSet));
    }
    bool OpenUploadFile(std::string& path) override {
        Log("OpenUploadFile");
        // On failure the caller's path is left untouched. On success it gets a name inside the
        // temporary folder, but no file is created here.
        if (!uploadFileOpens) return false;
        path = (folder.Path() / "upload.raw").string();
        return true;
    }
    void StartRecordingThread() override { Log("StartRecordingThread"); }
    void RunDropCounterSetup(int channel) override {
        Log("RunDropCounterSetup " + std::to_string(channel));
        // The display mode changes within the call, so a caller that reads it afterwards sees the
        // overlap mode.
        program.display.displayMode = DisplayMode::OriginalAndProcessedOverlap;
    }
    void DropLinkState() override { Log("DropLinkState"); }
    bool AllocateAcquisitionBuffers(int maxIndex, int index) override {
        Log("AllocateAcquisitionBuffers " + std::to_string(maxIndex) + " " + std::to_string(index));
        // This allocation succeeds whatever allocationSucceeds says; that flag governs
        // AllocateLoggerBuffers.
        return true;
    }
    void Repaint() override { Log("Repaint"); }
    // Banners and status lines go to their own lists, so their place among the entries of calls is
    // not recorded.
    void DrawBanner(const std::string& text) override { banners.push_back(text); }
    void DrawStatusLine(const std::string& text) override { statusLines.push_back(text); }
    void ShowBackBuffer() override {}
    void PaintScope() override {}
    int PlotWidth() override { return plotWidth; }
    void ErasePlaybackCursor(int x) override { Log("Erase " + std::to_string(x)); }
    void DrawPlaybackCursor(int x) override { Log("Draw " + std::to_string(x)); }

    // --- What a test looks at ---
    void Log(const std::string& call) { calls.push_back(call); }
    // The whole entry must match, arguments included: "SetTimer 1 500" is found, "SetTimer" alone
    // is not.
    bool Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
    // Index of the first call, or -1.
    int IndexOf(const std::string& call) const {
        // Comparing two indexes shows which call came first. A missing call gives -1, which is
        // below every real index, so an order check needs a check that the first call was made at
        // all.
        const auto found = std::find(calls.begin(), calls.end(), call);
        return found == calls.end() ? -1 : static_cast<int>(found - calls.begin());
    }
    // Command codes of the frames the box received, in order.
    std::vector<int> Commands() const {
        std::vector<int> codes;
        // The command code is the third byte, index 2. A frame of two bytes or fewer has none and
        // is passed over, so the result can be shorter than the list of frames.
        for (const auto& frame : box.ReceivedFrames())
            if (frame.size() > 2) codes.push_back(frame[2]);
        return codes;
    }

    TempFolder folder;
    platform::Registry registry;
    SimulatedLogger box;
    ManualTimerClock clock;
    MessageBoxRecorder boxes;
    std::vector<std::string> calls;
    std::vector<std::string> banners;
    std::vector<std::string> statusLines;
    // The link's hand-over, which the view's stream code reads.
    LoggerHandover handover;
    std::map<int, bool> enabledControls;
    std::map<int, bool> checkedControls;
    std::optional<std::string> portAnswer;
    std::string madeDeviceName;
    ZeroingOutcome zeroing;
    bool ftdiBox = false;  // the box answers behind the FTDI driver rather than the pipes
    bool captureRunning = false;
    bool allocationSucceeds = true;
    bool autoIdListLoads = true;
    bool uploadFileOpens = true;
    int documentDuration = 0;
    int refreshes = 0;
    // The sum of the milliseconds asked for over all Sleep calls, not the length of the last one.
    int slept = 0;
    int plotWidth = 1000;
    std::function<void()> onSleep;
};

// The view's link objects around a fake view: the pipe transport reaches the simulated box, the HID
// driver finds no device unless told to.
struct LoggerLinkRig {
    explicit LoggerLinkRig(int variant = 5)
        : hidDriver(new SimulatedHidDriver(view.box)), hidLink(std::unique_ptr<HidDriver>(hidDriver)),
          control(view.program, state, view.handover, hidLink, hidLinkActive, transport, view, variant),
          heartbeat(control, view) {
        // The constructor hands the HID driver to hidLink, which owns it from then on. The raw
        // pointer is kept to switch the device on and off, and may be used as long as hidLink
        // holds the driver.
        hidDriver->present = false;
    }

    // The transport made and connected as the set-up makes it, without the set-up's other steps.
    void Connect() {
        // The control was given this same unique_ptr object, which cannot be copied, so filling it
        // here puts the new transport where the control looks for it.
        transport = view.MakeTransport(kLoggerUsbDescription, control.Variant());
        transport->LoadDriver(false);
        // Connect reports success as 0, so the comparison turns its result into the connected
        // flag.
        state.m_LinkConnected = transport->Connect(false) == 0;
    }
    // Connected with the oscilloscope on, its stream running or stopped.
    void ConnectOscilloscope(bool streamRunning) {
        Connect();
        program.acquisition.loggerOscMode = 1;
        handover.oscStreamRunning = streamRunning ? 1 : 0;
    }
    // The handler is called directly, whether or not a timer with this id was set on the manual
    // clock.
    void Tick(int id) { heartbeat.OnTimer(id); }

    // The view comes first because the references, the HID driver, the control and the heartbeat
    // below are all set up from it. It is also destroyed last, after the objects that use it.
    FakeLoggerView view;
    ProgramState& program = view.program;
    LoggerHandover& handover = view.handover;
    LoggerLinkState state;
    SimulatedHidDriver* hidDriver;
    CHidLink hidLink;
    std::atomic<bool> hidLinkActive{false};
    std::unique_ptr<CFTDIUSBIF> transport;
    // The control must follow state, hidLink, hidLinkActive and transport, which its constructor
    // receives, and must come before heartbeat, which is built on the control.
    LoggerLinkControl control;
    LoggerHeartbeat heartbeat;
};

}  // namespace testing_support
