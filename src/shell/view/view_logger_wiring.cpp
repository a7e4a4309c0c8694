// The view's logger link: link control, timer heartbeat, reader stream and buffer cycle wired to the view.
#include "shell/view/view_logger_wiring.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/window.h>

#include "acquisition/logger_block_processing.h"
#include "acquisition/logger_services.h"
#include "acquisition/port_select_dialog.h"
#include "acquisition/sensor_conversion.h"
#include "display/mem_dc.h"
#include "platform/message_box.h"
#include "platform/ui_thread.h"
#include "platform/user_folders.h"
#include "platform/wx_services.h"
#include "sensors/auto_id_files.h"
#include "sensors/sensor_calibration_edits.h"
#include "sensors/sensor_files.h"
#include "sensors/system_file.h"
#include "shell/view/form_controls.h"
#include "shell/view/form_test.h"
#include "shell/app/vantiro_doc.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/calibration_state.h"
#include "state/channel_calibration_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/logger_control_state.h"
#include "state/logger_service_state.h"
#include "state/logger_handover.h"
#include "state/sensor_catalogue.h"
#include "shell/app/program.h"

namespace {

// The setting is cut to a whole number first and then held inside 0 to kRateIndexCount - 1, so a
// stored -1 gives 0 and a stored kRateIndexCount gives the last index. The link set-up and the
// stream switches both take their rate index from here, which keeps the two in agreement.
int RateIndex() { return std::clamp(static_cast<int>(Program().acquisition.acqSettings[10]), 0, kRateIndexCount - 1); }
// The category (sensor type) of a sensor code; 0 outside the catalogue.
int SensorCategory(int sensorCode) {
    // The size is cast to int so that the comparison stays signed; the test for a negative code
    // has to come before the code is used as an index.
    if (sensorCode < 0 || sensorCode >= static_cast<int>(Program().channelCalibration.channelCalibration.size()))
        return 0;
    return Program().channelCalibration.channelCalibration[sensorCode].sensorType;
}

}  // namespace

// --- Link set-up and stream control ---
class ViewLoggerWiring::LinkControlHost : public LoggerLinkControlHost {
public:
    LinkControlHost(ViewLoggerWiring& wiring, CFormTest& view) : m_Wiring(wiring), m_View(view) {}

    void SetTimer(int id, int milliseconds) override { m_View.SetTimer(id, milliseconds); }
    void KillTimer(int id) override { m_View.KillTimer(id); }
    // Blocks whichever thread calls it. ReplyHost calls SendAcknowledge and StopLogger of
    // m_Control without a thread change, so a wait is not bound to the user-interface thread.
    void Sleep(int milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
    // The leading :: is needed because this method hides the free function of the same name.
    std::optional<std::string> AskLoggerPort() override { return ::AskLoggerPort(m_View.FormWindow()); }

    void RefreshForm() override { m_View.DoDataExchange(false); }
    void EnableControl(int id, bool enabled) override {
        // An id that the form does not have, or a form that does not exist yet, is passed over
        // silently.
        if (wxWindow* control = Control(id)) control->Enable(enabled);
    }
    void SetControlChecked(int id, bool checked) override {
        // A dynamic_cast of a null pointer gives null, so a missing control and a control of
        // another kind both fall through without any change.
        wxWindow* control = Control(id);
        if (auto* radio = dynamic_cast<wxRadioButton*>(control))
            radio->SetValue(checked);
        else if (auto* box = dynamic_cast<wxCheckBox*>(control))
            box->SetValue(checked);
    }
    bool IsControlChecked(int id) override {
        wxWindow* control = Control(id);
        if (auto* radio = dynamic_cast<wxRadioButton*>(control)) return radio->GetValue();
        if (auto* box = dynamic_cast<wxCheckBox*>(control)) return box->GetValue();
        // A missing control reads as unchecked; the caller cannot tell the two cases apart.
        return false;
    }
    void PlayScopeAnimation() override { m_View.SetButtonAnimation(CFormTest::kScopeAnimationClip, true); }
    void StopScopeAnimation() override { m_View.SetButtonAnimation(CFormTest::kScopeAnimationClip, false); }

    bool CaptureRunning() override { return m_View.CaptureRunning(); }
    void SetCaptureRunning(bool running) override {
        // The flag lives in the document, so without a document the request has no effect.
        if (CVantiroDoc* doc = m_View.GetDocument()) doc->m_CaptureRunning = running ? 1 : 0;
    }
    void UseDefaultLimits() override {
        if (CVantiroDoc* doc = m_View.GetDocument()) m_View.ApplyDefaultFullScale(*doc);
    }
    void SetDocumentDuration(int seconds) override {
        if (CVantiroDoc* doc = m_View.GetDocument()) doc->m_Duration = seconds;
    }

    void ClearAllData() override { m_View.ClearAllData(); }
    void LoadTimeBasePresets(int durationIndex) override { m_View.LoadTimeBasePresets(durationIndex); }
    void ApplyTimeBase(int stepFlag) override { m_View.ApplyTimeBase(stepFlag); }
    void OnSetTrigger() override { m_View.OnSetTrigger(); }
    void OnQlinkerKslMini() override { m_View.OnQlinkerKslMini(); }
    void OnSamplingAuto() override { m_View.OnSamplingAuto(); }
    // The switches are copied before the allocation so that the stream works with the present
    // settings and not with those of the previous run. Only a result of exactly 1 counts as
    // success.
    bool AllocateLoggerBuffers() override {
        m_Wiring.SyncStreamSwitches();
        return m_Wiring.m_Stream.AllocateLoggerBuffers() == 1;
    }
    void FreeLoggerBuffers() override { m_Wiring.m_Stream.FreeLoggerBuffers(); }
    // Prepares the shared state for a new run: current switches first, then the reset request and
    // the cleared sample counter, and last the sweep block count. That count is stored with
    // release order because it lies in the handover that the threads share.
    void ResetSampleStore() override {
        m_Wiring.SyncStreamSwitches();
        m_Wiring.m_Stream.RequestRunReset();
        m_Wiring.m_Stream.ClearSampleCounter();
        m_Wiring.Handover().sweepBlockCount.store(0, std::memory_order_release);
    }
    void ResetDecimation() override { Program().bufferCycle.decimationCounter = 9999; }
    // Collects the set-up from three places: the program's acquisition state, the view's link
    // state and StreamSettings. The request holds plain copies of the atomic values, so later
    // changes to the link state do not alter a request already built.
    LoggerSetupRequest SetupRequest() override {
        LoggerLinkState& state = m_View.Link().m_LinkState;
        LoggerSetupRequest request;
        request.loggerVariant = Program().acquisition.loggerVariant;
        for (size_t ch = 0; ch < request.sensorWords.size(); ++ch) {
            // The conversion keeps the low 16 bits: a code of -1 would go out as 65535.
            request.sensorWords[ch] = static_cast<uint16_t>(state.m_ChannelSetup.codes[ch].load());
        }
        request.stream = StreamSettings();
        request.oscilloscopeMode = Program().acquisition.loggerOscMode != 0;
        // The clamp to 0 comes before the unsigned cast; without it, -1 would turn into a request
        // for 4294967295 samples.
        request.requestedSampleCount = static_cast<uint32_t>(std::max(0, state.m_SamplesPerFrame.load()));
        request.internalSensors.temperature = state.m_InternalTemperatureOn.load();
        return request;
    }
    LoggerTriggerSettings TriggerSettings() override {
        LoggerTriggerSettings trigger;
        trigger.percent = m_View.m_TriggerLevel;
        trigger.slope = m_View.m_TriggerSlope;
        trigger.source = m_View.m_TriggerSource;
        return trigger;
    }
    // Success means a result above zero. The set number is passed as a local copy and the list is
    // local too, so both are dropped on return and the view's m_nSensorSet stays as it was.
    bool LoadAutoIdLoadList() override {
        int sensorSet = m_View.m_nSensorSet;
        AutoIdLoadList list;
        return ::LoadAutoIdLoadList(Program(), m_View.m_SensorFiles, sensorSet, list) > 0;
    }

    // Reads the program state directly, for the link set-up. ReplyHost::StreamSettings builds the
    // same structure from the atomic switches for the reader thread; a field added here has to be
    // added there and in SyncStreamSwitches as well.
    static LoggerStreamSettings StreamSettings() {
        LoggerStreamSettings settings;
        settings.rateIndex = RateIndex();
        // The cast drops a fraction, so a setting of 250.5 would be passed on as 250.
        settings.rateHz = static_cast<int>(Program().acquisition.acqSettings[9]);
        // SyncStreamSwitches stores the same 10 or 1 for the reader; the two expressions have to
        // change together.
        settings.slowRateOversampling = Program().acquisition.loggerVariant == 1 ? 10 : 1;
        settings.importRunning = Program().acquisition.importRuns == 1;
        for (int ch = 0; ch < 4; ++ch) {
            // One match among the first four channels is enough, and a later channel does not take
            // it back. The index counts from 0, so ch 0 to 3 are channels 1 to 4; the fifth
            // channel is not looked at.
            if (SensorCategory(Program().acquisition.channelSensor[ch]) == 16) settings.category16OnChannels1To4 = true;
        }
        return settings;
    }

private:
    // Gives null both when the view has no form window and when the form has no control with this
    // id, so each caller tests the result or casts it dynamically.
    wxWindow* Control(int id) {
        wxWindow* form = m_View.FormWindow();
        return form ? form->FindWindow(id) : nullptr;
    }

    // Both are references without ownership: the wiring owns this host through a unique_ptr, and
    // the view has to outlive the wiring.
    ViewLoggerWiring& m_Wiring;
    CFormTest& m_View;
};

// --- The timers' steps and drawing ---
class ViewLoggerWiring::HeartbeatHost : public LoggerHeartbeatHost {
public:
    HeartbeatHost(ViewLoggerWiring& wiring, CFormTest& view) : m_Wiring(wiring), m_View(view) {}

    void ShowCameraFrame() override {}  // no camera delivers frames on this platform
    void RunBoxCalibrationStep() override { m_View.RunBoxCalibrationStep(); }
    void RunCalibrationPointStep(int timerId) override { m_View.RunCalibrationPointStep(timerId); }
    void SaveSystemFileStep() override {
        ::SaveSystemFile(Program(), m_View.m_SensorFiles);
        m_View.m_CalibrationRun.systemFileTimerAllowed = 1;
    }
    void AfterSensorChangeStep() override { m_View.AfterSensorChangeStep(); }
    bool SaveDocumentToPath(const std::string& path) override { return m_View.SaveDocumentToPath(path); }
    ZeroingOutcome TakeZeroingOutcome() override {
        ZeroingOutcome outcome;
        outcome.chosenChannels = m_View.ZeroingChosenChannels();
        outcome.switchedManualToAuto = m_View.TakeZeroingSwitchedToAuto();
        return outcome;
    }

    bool CaptureRunning() override { return m_View.CaptureRunning(); }
    void OnScopeOnOff() override { m_View.OnScopeOnOff(); }

    // The view's answer, whether the set was switched, is not passed on here;
    // ReplyHost::OnSensorSetVersion returns it to its caller.
    void OnSensorSetVersion(int loggerType, int atConnection, int sensorSet) override {
        m_View.ReportSensorSetVersion(loggerType, atConnection, sensorSet);
    }
    bool OpenUploadFile(std::string& path) override {
        LoggerRecording& recording = m_View.Link().m_Recording;
        // A file left open by an earlier upload is closed before the next one is opened, also when
        // that opening then fails.
        recording.CloseUploadFile();
        // The user's own data folder; before the view has made it, the Documents folder.
        const std::filesystem::path folder = Program().acquisition.dataFolder.empty()
                                                 ? platform::DocumentsFolder()
                                                 : std::filesystem::path(Program().acquisition.dataFolder);
        const auto opened = recording.OpenUploadFile(folder);
        if (!opened) return false;
        // The caller's path is written only after a successful opening; on failure it keeps its
        // old content.
        path = opened->string();
        return true;
    }
    void StartRecordingThread() override { m_View.Link().m_Recording.Start(); }
    void RunDropCounterSetup(int channel) override { m_View.RunDropCounterSetup(channel); }
    void DropLinkState() override {}  // the delivered variant keeps its link state across a reconnection
    bool AllocateAcquisitionBuffers(int maxDurationIndex, int durationIndex) override {
        return m_View.AllocateAcquisitionBuffers(maxDurationIndex, durationIndex);
    }

    void Repaint() override { m_View.Repaint(); }
    // The text is kept in the wiring as well as drawn. The banner and the status line share one
    // drawing method, and its last argument tells them apart: true for the banner, false for the
    // status line.
    void DrawBanner(const std::string& text) override {
        m_Wiring.m_LastBanner = text;
        m_View.DrawLinkText(text, true);
    }
    void DrawStatusLine(const std::string& text) override {
        m_Wiring.m_LastStatusLine = text;
        m_View.DrawLinkText(text, false);
    }
    void ShowBackBuffer() override { m_View.ShowBackBuffer(); }
    void PaintScope() override { m_View.PaintScope(false); }
    int PlotWidth() override { return Program().display.plotRect.width; }
    // Erasing and drawing the cursor are the same call with the flag turned round, so the x given
    // here should be the one the cursor was last drawn at.
    void ErasePlaybackCursor(int x) override { m_View.DrawPlaybackCursor(x, false); }
    void DrawPlaybackCursor(int x) override { m_View.DrawPlaybackCursor(x, true); }

private:
    ViewLoggerWiring& m_Wiring;
    CFormTest& m_View;
};

// --- The reader's stream: conversion and the block handover ---
class ViewLoggerWiring::StreamHost : public LoggerStreamHost {
public:
    StreamHost(ViewLoggerWiring& wiring, CFormTest& view) : m_Wiring(wiring), m_View(view) {}

    int IsDigitalChannel(int channel) override { return m_View.Link().m_RunState.IsDigitalChannel(channel); }
    int FilterRate(int channel, int value) override { return m_View.Link().m_RunState.FilterRate(channel, value); }
    int LoggerRunCount() override {
        int count = 0;
        m_View.Link().m_RunState.GetRunCount(&count);
        return count;
    }
    // Returns at once, without waiting for the block to be handled. The task captures the wiring's
    // address and not this host, and PostToUiThread checks that the wiring still lives before the
    // address is used.
    void PostBlockReady() override {
        m_Wiring.PostToUiThread([wiring = &m_Wiring] { wiring->OnBlockReady(); });
    }
    // The waiting counterpart of PostBlockReady: off the user-interface thread, the caller goes on
    // only when OnBlockReady has finished or the wait was abandoned. A reader that has already
    // been told to stop sends nothing, so it does not start a new wait during shutdown.
    void SendBlockReady(const std::atomic<bool>& readerRunning) override {
        if (!readerRunning.load(std::memory_order_acquire)) return;
        m_Wiring.RunOnUiThread([this] { m_Wiring.OnBlockReady(); });
    }
    void ShowMessage(const std::string& text) override {
        // The text is captured by reference, which relies on RunOnUiThread not returning while the
        // task can still run. A posted task would need its own copy.
        m_Wiring.RunOnUiThread([&text] { platform::MessageBox(text, "Vantiro", platform::MB_OK); });
    }

private:
    ViewLoggerWiring& m_Wiring;
    CFormTest& m_View;
};

// --- The reply parser's requests, from the reader thread ---
class ViewLoggerWiring::ReplyHost : public LoggerReplyHost {
public:
    ReplyHost(ViewLoggerWiring& wiring, CFormTest& view) : m_Wiring(wiring), m_View(view) {}

    // Runs on the reader thread and therefore takes the published switches, not the program state
    // that the user-interface thread changes. A new setting arrives here once SyncStreamSwitches
    // has stored it; only the import switch is also stored on its own, by SyncImportSwitch.
    LoggerStreamSettings StreamSettings() override {
        LoggerStreamSettings settings;
        const LoggerStreamSwitches& s = m_Wiring.Handover().switches;
        settings.rateIndex = s.rateIndex.load(std::memory_order_acquire);
        settings.rateHz = static_cast<int>(s.samplingRate.load(std::memory_order_acquire));
        settings.slowRateOversampling = s.slowRateOversampling.load(std::memory_order_acquire);
        settings.importRunning = s.uploadRuns.load(std::memory_order_acquire);
        for (int ch = 0; ch < 4; ++ch) {
            if (s.channelCategory[ch].load(std::memory_order_acquire) == 16) settings.category16OnChannels1To4 = true;
        }
        return settings;
    }
    void DecodeChannelData(ReceiveRing& ring, LoggerLinkState& state) override {
        m_Wiring.m_Stream.DecodeChannelData(ring, state);
    }
    void StoreLoggerSample(ReceiveRing& ring, int channel) override {
        m_Wiring.m_Stream.StoreLoggerSample(ring, channel);
    }
    void SendOutputPacket() override {
        m_Wiring.RunOnUiThread([this] { m_View.SendOutputPacket(); });
    }
    // Acknowledge and stop go straight to m_Control on the calling thread, without a detour
    // through the user-interface thread.
    void SendAcknowledge() override { m_Wiring.m_Control.SendAcknowledge(); }
    void StopLogger() override { m_Wiring.m_Control.StopLogger(); }
    // The buffers belong to the user-interface thread; the oscilloscope's end frees them there.
    void FreeLoggerBuffers() override {
        // Posted, so the reader does not wait for the buffers to be freed and must not take them
        // as gone when this returns. If the wiring ends first, the task is skipped.
        m_Wiring.PostToUiThread([wiring = &m_Wiring] { wiring->m_Stream.FreeLoggerBuffers(); });
    }
    // The flag exists twice. The switch changes at once, so the reader sees the new state with its
    // next look; the program's own flag follows later, when the user-interface thread reaches the
    // posted task.
    void SetLoggingRunning(bool running) override {
        m_Wiring.Handover().switches.loggingRuns.store(running, std::memory_order_release);
        m_Wiring.PostToUiThread([running] { Program().acquisition.loggingRuns = running ? 1 : 0; });
    }
    void FinishUpload() override { m_Wiring.m_Replay.FinishUpload(); }
    void Sleep(int milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

    int CurrentSensorSet() override {
        // 50 is the answer when the task could not run because the wiring was abandoned.
        int set = 50;
        m_Wiring.RunOnUiThread([&] { set = m_View.m_nSensorSet; });
        return set;
    }
    // The number names a sensor-set folder: only an accepted set may become it.
    void SetSensorSetNumber(int sensorSet) override {
        if (!IsAcceptedSensorSet(sensorSet)) return;
        // Both copies of the set number change within one task, so other work on the
        // user-interface thread does not find them different.
        m_Wiring.RunOnUiThread([this, sensorSet] {
            m_View.m_nSensorSet = sensorSet;
            Program().sensorFiles.sensorSetNumber = sensorSet;
        });
    }
    // The reader waits for the view's answer. The result starts as false, so an abandoned call
    // reports that no switch took place.
    bool OnSensorSetVersion(int loggerType, int atConnection, int sensorSet) override {
        bool switched = false;
        m_Wiring.RunOnUiThread([&] { switched = m_View.ReportSensorSetVersion(loggerType, atConnection, sensorSet); });
        return switched;
    }
    // The reader stands still until the view has returned a choice, and 0 comes back when the task
    // did not run. The locals are captured by reference, which is possible because the call waits.
    int AskSensorRange(int channel, int group, int index) override {
        int chosen = 0;
        m_Wiring.RunOnUiThread([&] { chosen = m_View.AskSensorRange(channel, group, index); });
        return chosen;
    }
    bool AutoIdEntryKeepsRange(int group, int index, int chosenIndex) override {
        bool kept = false;
        m_Wiring.RunOnUiThread([&] { kept = SensorRangeKept(m_View.m_SensorFiles, group, index, chosenIndex); });
        return kept;
    }
    int SensorCodeBySlot(int slot) override {
        int code = 0;
        m_Wiring.RunOnUiThread([&] {
            // The bounds are tested inside the task, where the table is read, so the test and the
            // access see the same size. A slot outside the table gives 0, as does a task that did
            // not run.
            if (slot >= 0 && slot < static_cast<int>(Program().sensors.sensorCodeBySlot.size()))
                code = Program().sensors.sensorCodeBySlot[slot];
        });
        return code;
    }
    void AskSaveBufferedData() override {
        m_Wiring.RunOnUiThread([this] { m_View.AskSaveBufferedData(); });
    }
    void SetUsbInputFlag() override {
        m_Wiring.RunOnUiThread([] { Program().acquisition.usbInput = 1; });
    }
    void SetChannelChoice(int channel, int group, int index, int sensorCode) override {
        // Channels count from 1 here, so channel 1 reads m_ReportedChannels[0]. Without this test,
        // a 0 would index in front of the array.
        if (channel < 1 || channel > 4) return;
        // Read on the calling thread before the change of thread and passed on by value, so the
        // view works with the state that held when the request was made.
        const bool vanished = m_View.Link().m_LinkState.m_ReportedChannels[channel - 1].vanished;
        m_Wiring.RunOnUiThread(
            [=, this] { m_View.SetLoggerChannelChoice(channel, group, index, sensorCode, vanished); });
    }
    void SetRunStateSensor(int channel, int sensorCode) override {
        m_Wiring.RunOnUiThread([=, this] { m_View.Link().m_RunState.SetChannelCodes(channel, sensorCode, 0); });
    }
    // Window message 0x81D2, sent: the reader waits until the set-up has run.
    void OnQlinkerKslMini() override {
        m_Wiring.RunOnUiThread([wiring = &m_Wiring] { wiring->OnLoggerSetupRequested(); });
    }
    void SetLoggerType99(int value) override {
        // An atomic in the handover, so the store needs no change of thread.
        m_Wiring.Handover().loggerType99.store(value, std::memory_order_release);
    }
    void FillRecordedFileList(int count) override {
        m_Wiring.RunOnUiThread([=, this] { m_View.FillRecordedFileList(count); });
    }

private:
    ViewLoggerWiring& m_Wiring;
    CFormTest& m_View;
};

// --- The buffer cycle of the window procedure ---
class ViewLoggerWiring::CycleHost : public BufferCycleHost {
public:
    CycleHost(ViewLoggerWiring& wiring, CFormTest& view) : m_Wiring(wiring), m_View(view) {}

    std::string PrepareCaptureHeader(WaveBuffer& header) override { return m_View.PrepareCaptureBuffer(header); }
    std::string QueueCaptureHeader(WaveBuffer& header) override { return m_View.QueueCaptureBuffer(header); }
    void StopCaptureAfterError() override { m_View.StopSoundCapture(); }

    void UpdateChannelScales() override { m_View.UpdateChannelScales(); }
    void ProcessSoundcardBlock() override { m_View.ProcessSoundcardBlock(); }
    // The buffer cycle's way back into the wiring, which collects the block's input from the
    // handover and the view before the processing starts.
    void ProcessLoggerBlock() override { m_Wiring.ProcessLoggerBlock(); }
    void OnScopeOnOff() override { m_View.OnScopeOnOff(); }
    void RunEmfCalibration() override { m_View.RunEmfCalibrationStep(); }
    void RemoveHumAndZeroChannel1() override { m_View.RemoveHumAndZeroChannel1(); }
    std::string RunGainTuningSteps() override { return m_View.RunGainTuningSteps(); }
    int GetDisplaySampleCount() override { return m_View.GetDisplaySampleCount(); }

    void PaintScope() override { m_View.PaintScope(false); }
    void DrawStatusText(const std::string& text) override { m_View.DrawLinkText(text, false); }
    void BlitBackBuffer() override { m_View.ShowBackBuffer(); }

    bool GeneratorRunning() override {
        CVantiroDoc* doc = m_View.GetDocument();
        // Without a document the generator counts as stopped.
        return doc && doc->m_GeneratorRunning;
    }
    void ResetAndCloseOutput() override { m_View.CloseGeneratorOutput(); }
    void FreePlaybackMemory() override { m_View.FreePlaybackMemory(); }
    // The plain and the faded refill differ only in the last argument given to the view.
    void RefillGeneratorBuffer(int buffer) override { m_View.RefillGenerator(buffer, false); }
    void RefillGeneratorBufferFaded(int buffer) override { m_View.RefillGenerator(buffer, true); }

    void OnQlinkerKslMini() override { m_View.OnQlinkerKslMini(); }

private:
    ViewLoggerWiring& m_Wiring;
    CFormTest& m_View;
};

// --- One logger block in the view ---
class ViewLoggerWiring::BlockHost : public LoggerBlockHost {
public:
    explicit BlockHost(CFormTest& view) : m_View(view) {}

    bool CaptureRunning() override { return m_View.CaptureRunning(); }
    void OnScopeOnOff() override { m_View.OnScopeOnOff(); }
    // The span is writable, so the view can change the screen samples in place; CheckAlarms
    // receives a read-only span instead.
    void RemoveEcgNoise(int channel, std::span<int16_t> screen, int blockLength) override {
        m_View.RemoveEcgNoise(channel, screen, blockLength);
    }
    void SmoothSlowSensor(int channel, std::span<int16_t> screen, int blockLength) override {
        m_View.SmoothSlowSensor(channel, screen, blockLength);
    }
    void CheckAlarms(std::span<const int16_t> block) override { m_View.CheckLoggerAlarms(block); }
    void ComputePhotogateMotion() override { m_View.ComputePhotogateMotion(); }
    void SaveSystemFile() override { m_View.SaveSystemFileFromBlock(); }
    // The base gain: the line a calibration derives here is the one kpx.ini re-derives at the next start.
    double SensorUnitFactor(int sensorCode) override {
        // A code outside 0 to kSensorCodeCount - 1 gives 0, so a caller that divides by the factor
        // has to test for it.
        return sensorCode >= 0 && sensorCode < kSensorCodeCount
                   ? Program().channelCalibration.channelCalibration[static_cast<size_t>(sensorCode)].baseGain
                   : 0;
    }
    bool RunInputDataDialog(const InputDataRequest& request,
                            std::array<double, kLoggerBlockChannels>& values) override {
        return m_View.RunInputDataDialog(request.measured, request.units, values);
    }

private:
    CFormTest& m_View;
};

// --- The end of an upload and its replay: the view's steps run on the user-interface thread ---
class ViewLoggerWiring::ReplayHost : public UploadReplayHost {
public:
    ReplayHost(ViewLoggerWiring& wiring, CFormTest& view) : m_Wiring(wiring), m_View(view) {}

    void EnableImportControls() override {
        m_Wiring.RunOnUiThread([this] { m_View.EnableImportControls(); });
    }
    void AfterRecording() override {
        // The three steps form one task and keep their order: buffers freed, poll timer started at
        // 1000 ms, stream ended. The reader waits until they are done.
        m_Wiring.RunOnUiThread([this] {
            m_Wiring.m_Stream.FreeLoggerBuffers();
            m_View.SetTimer(kLoggerPollTimer, 1000);
            // A stream already marked as stopped is not ended a second time.
            if (!m_View.Link().m_LinkState.m_StreamStopped.load()) m_Wiring.m_Control.EndLoggerStream();
        });
    }
    void ShowMessage(const std::string& text) override {
        m_Wiring.RunOnUiThread(
            [&text] { platform::MessageBox(text, "Vantiro", platform::MB_OK | platform::MB_ICONWARNING); });
    }
    void EndImport() override {
        m_Wiring.RunOnUiThread([this] { m_View.EndImport(); });
    }
    // Every clear of the import flag ends the replay, also one that did not copy it into the switch (a
    // file opened, a quick setting run): the view's two steps look at the flag itself first.
    std::optional<int> PrepareReplayView(int recordedRate) override {
        std::optional<int> blockSamples;
        m_Wiring.RunOnUiThread([&] {
            // The result stays empty in two cases, when the import flag is already off and when
            // the task did not run, so the caller has to treat an empty value as no replay view.
            if (m_Wiring.SyncImportSwitch()) blockSamples = m_View.PrepareReplayView(recordedRate);
            // Published after the view's preparation, so the tables contain whatever that step
            // changed, and also published when the import is already over.
            m_Wiring.PublishConversionTables();
        });
        return blockSamples;
    }
    void FinishReplayView() override {
        m_Wiring.RunOnUiThread([this] { m_View.FinishReplayView(); });
    }
    // A block that arrives after the import ended is not drawn; the replay stops at its next word.
    bool HandOverBlock() override {
        // The result says whether the task ran, not whether the block was drawn: with the import
        // over, OnBlockReady is skipped and the answer is still true.
        return m_Wiring.RunOnUiThread([wiring = &m_Wiring] {
            if (wiring->SyncImportSwitch()) wiring->OnBlockReady();
        });
    }

private:
    ViewLoggerWiring& m_Wiring;
    CFormTest& m_View;
};

// The hosts are built before the parts that use them, because m_Control, m_Heartbeat, m_Stream,
// m_Parser and m_Replay take references to them. Members are initialised in the order of their
// declaration, so the header has to keep the hosts first. The hosts receive *this while it is
// still under construction and may therefore only store it. m_Replay works on the handover's own
// loggerHalf and uploadRuns, so their changes are visible on both sides.
ViewLoggerWiring::ViewLoggerWiring(CFormTest& view, int loggerVariant)
    : m_View(view), m_Alive(std::make_shared<std::atomic<bool>>(true)),
      m_LinkControlHost(std::make_unique<LinkControlHost>(*this, view)),
      m_HeartbeatHost(std::make_unique<HeartbeatHost>(*this, view)),
      m_StreamHost(std::make_unique<StreamHost>(*this, view)), m_ReplyHost(std::make_unique<ReplyHost>(*this, view)),
      m_CycleHost(std::make_unique<CycleHost>(*this, view)), m_BlockHost(std::make_unique<BlockHost>(view)),
      m_ReplayHost(std::make_unique<ReplayHost>(*this, view)),
      m_Control(Program(), view.Link().m_LinkState, view.Link().m_Handover, view.Link().m_HidLink,
                view.Link().m_HidPath, view.Link().m_pTransport, *m_LinkControlHost, loggerVariant),
      m_Heartbeat(m_Control, *m_HeartbeatHost), m_Stream(view.Link(), *m_StreamHost),
      m_Parser(view.Link().m_LinkState, view.Link().m_ReceiveRing, *m_ReplyHost, LoggerParserConfig{loggerVariant}),
      m_Replay(view.Link(), *m_ReplayHost, loggerVariant, view.Link().m_Handover.loggerHalf,
               view.Link().m_Handover.switches.uploadRuns) {}

ViewLoggerWiring::~ViewLoggerWiring() {
    Abandon();
    // Posted tasks hold a weak reference to this flag. One that is still queued finds it false, or
    // already gone, and skips its body instead of using the destroyed wiring.
    m_Alive->store(false, std::memory_order_release);
}

// Runs the task and returns true once it has run. On the user-interface thread, or when there is
// none, the task runs directly in the caller; sending it there would make the thread wait for
// itself. This direct path also works after an abandonment. From another thread the call waits,
// and false means the task was given up, so results must have a usable starting value.
bool ViewLoggerWiring::RunOnUiThread(const std::function<void()>& task) {
    platform::UiThread* ui = platform::CurrentUiThread();
    if (!ui || ui->IsUiThread()) {
        task();
        return true;
    }
    if (m_Abandon.load(std::memory_order_acquire)) return false;
    // Send receives the flag as well, because the abandonment can come after the test above, while
    // the caller is already waiting.
    return ui->Send(task, m_Abandon);
}

// Queues the task without waiting. Unlike RunOnUiThread, it does not run the task in the caller:
// without a user-interface thread, or after an abandonment, the task is dropped. Captures must be
// values or addresses that live as long as the wiring, because the caller's locals are gone by
// then.
void ViewLoggerWiring::PostToUiThread(std::function<void()> task) {
    platform::UiThread* ui = platform::CurrentUiThread();
    if (!ui || m_Abandon.load(std::memory_order_acquire)) return;
    std::weak_ptr<std::atomic<bool>> alive = m_Alive;
    ui->Post([alive, task = std::move(task)] {
        // Locking keeps the flag itself alive while it is read. The test protects the task only if
        // the wiring is destroyed on the user-interface thread, where the destructor cannot run
        // between the test and the task.
        const auto token = alive.lock();
        if (token && token->load(std::memory_order_acquire)) task();
    });
}

// Copies the import flag into the reader's switch and returns the very value it stored, so that a
// caller's decision and the switch agree. Only 1 counts as a running import; other values give
// false.
bool ViewLoggerWiring::SyncImportSwitch() {
    const bool runs = Program().acquisition.importRuns == 1;
    Handover().switches.uploadRuns.store(runs, std::memory_order_release);
    return runs;
}

// Copies the settings the reader needs from the program, the view and the link into atomics, so
// that the reader does not have to touch the originals. It runs before buffers are allocated and
// before the sample store is reset; a setting changed afterwards stays unknown to the reader until
// the next copy, apart from the import flag and the conversion tables, which have their own
// updates.
void ViewLoggerWiring::SyncStreamSwitches() {
    LoggerHandover& handover = Handover();
    LoggerStreamSwitches& s = handover.switches;
    s.loggerVariant.store(Program().acquisition.loggerVariant);
    s.loggingRuns.store(Program().acquisition.loggingRuns != 0);
    SyncImportSwitch();
    s.manualSampling.store(Program().document.manualSampling != 0);
    // This switch and oscRunning come from numbers in the handover itself, not from the program
    // state; a value other than 0 becomes true.
    s.startArmed.store(handover.startArmed.load(std::memory_order_acquire) != 0);
    s.oscMode.store(Program().acquisition.loggerOscMode != 0);
    s.oscRunning.store(handover.oscStreamRunning.load(std::memory_order_acquire) != 0);
    s.rateIndex.store(RateIndex());
    s.samplingRate.store(Program().acquisition.acqSettings[9]);
    s.slowRateOversampling.store(Program().acquisition.loggerVariant == 1 ? 10 : 1);
    const LoggerLinkState& link = m_View.Link().m_LinkState;
    // Counts the enabled channels, which is not the highest channel in use: with channels 1 and 3
    // enabled, the count is 2.
    int enabledCount = 0;
    for (int ch = 0; ch < 5; ++ch) {
        s.channelSensor[ch].store(Program().acquisition.channelSensor[ch]);
        s.channelCategory[ch].store(SensorCategory(Program().acquisition.channelSensor[ch]));
        const bool enabled = link.m_ChannelEnabled[ch].load();
        s.channelEnabled[ch].store(enabled);
        if (enabled) ++enabledCount;
    }
    s.channelCount.store(enabledCount);
    s.samplesPerBlock.store(Program().document.boxBlockSamples);
    // The data mode the channel set-up chose from its logic inputs (sensor 83), their channels in
    // order, and the one analog channel beside them.
    s.dataMode.store(m_View.m_LoadedSettings.loggerDataMode);
    int logic = 0;
    // The slots are cleared first so that entries of an earlier set-up do not remain; 0 marks an
    // unused slot, as channels count from 1. Photogates on channels 2 and 4 give 2, 4, 0, 0. The
    // index cannot pass the end, because four channels fill at most four slots.
    for (int ch = 0; ch < 4; ++ch) s.logicChannels[ch].store(0);
    for (int ch = 0; ch < 4; ++ch) {
        if (Program().acquisition.channelSensor[ch] == kPhotogateSensor) s.logicChannels[logic++].store(ch + 1);
    }
    s.mixedAnalogChannel.store(m_View.m_LoadedSettings.loggerDataOtherChannel);
    // The destroy handler ends a stream that is still logging.
    m_View.Link().m_StreamRunning.store(Program().acquisition.loggingRuns != 0);
    PublishConversionTables();
}

// Hands the sensor, calibration and acquisition data over in a single call. It is repeated for
// each block and before a replay, so a changed calibration does not have to wait for the next full
// copy of the switches.
void ViewLoggerWiring::PublishConversionTables() {
    Handover().conversion.Publish(Program().sensors, Program().channelCalibration, Program().acquisition);
}

// Stays in the receive loop until that loop ends. The parser passed in sends its requests back
// through ReplyHost, which moves the view's work to the user-interface thread.
void ViewLoggerWiring::RunReaderLoop() { m_Stream.RunLoggerReceiveLoop(m_Parser); }

DocumentData* ViewLoggerWiring::Document() { return m_View.GetDocument(); }

LoggerHandover& ViewLoggerWiring::Handover() { return m_View.Link().m_Handover; }

BufferCycle* ViewLoggerWiring::Cycle() {
    DocumentData* document = Document();
    // Callers have to expect null, since there is no cycle without a document. The returned
    // pointer belongs to m_Cycle and becomes invalid when a later call finds another document.
    if (!document) return nullptr;
    // The cycle keeps the output-buffer choice of its document; a new document starts afresh, the
    // counters run on.
    if (!m_Cycle || m_CycleDocument != document) {
        // The counters are a member of the wiring and are passed in, which is how they outlast the
        // replaced cycle.
        m_Cycle = std::make_unique<BufferCycle>(Program(), *document, *m_CycleHost, Handover(), m_CycleCounters);
        m_CycleDocument = document;
    }
    return m_Cycle.get();
}

// The one path for a finished block, whether posted or sent by the stream or handed over by the
// replay. After the view's destruction it does nothing, so tasks that arrive late are harmless to
// the document.
void ViewLoggerWiring::OnBlockReady() {
    if (m_View.Destroyed()) return;
    // A table changed by a command that did not copy the switches reaches the reader from the next block.
    PublishConversionTables();
    if (BufferCycle* cycle = Cycle()) cycle->HandleMessage(kMessageBlockReady, nullptr);
    // Counts the notifications worked off, also those that found no document; calls after the
    // view's destruction are not counted.
    m_BlocksHandled.fetch_add(1, std::memory_order_acq_rel);
}

// Passes on a message with its wave header. Unlike OnBlockReady, it neither publishes the tables
// nor counts a block.
void ViewLoggerWiring::HandleCycleMessage(unsigned message, const WaveBuffer* header) {
    if (m_View.Destroyed()) return;
    if (BufferCycle* cycle = Cycle()) cycle->HandleMessage(message, header);
}

// The set-up request goes through the buffer cycle as a message instead of calling the view
// directly, so without a document it is dropped.
void ViewLoggerWiring::OnLoggerSetupRequested() {
    if (m_View.Destroyed()) return;
    if (BufferCycle* cycle = Cycle()) cycle->HandleMessage(kMessageLoggerSetup, nullptr);
}

// Gathers the values that other threads may change into one input, so that the processing works
// with a single reading of each. The work itself is in the free function of the same name, which
// needs the leading :: because this member hides it. m_BoxState belongs to the wiring and so lasts
// from block to block.
void ViewLoggerWiring::ProcessLoggerBlock() {
    DocumentData* document = Document();
    if (!document) return;
    LoggerBlockInput input;
    // The half index is loaded once, and CompletedLoggerHalf derives from it the half to process.
    input.completedHalf = CompletedLoggerHalf(m_View.Link(), Handover().loggerHalf.load(std::memory_order_acquire));
    for (int ch = 1; ch <= kLoggerBlockChannels; ++ch)
        input.manualCodes[ch - 1] = Handover().manualCodes[ch - 1].load(std::memory_order_acquire);
    // A running system file timer is taken as the sign that a save is still due.
    input.systemFileSavePending = m_View.TimerRunning(kSystemFileTimer);
    // The copy runs to the end of the view's array, so input.keyedChannels must be at least as
    // long.
    std::copy(m_View.m_ManualKeyedChannel.begin(), m_View.m_ManualKeyedChannel.end(), input.keyedChannels.begin());
    ::ProcessLoggerBlock(Program(), *document, m_BoxState, m_View.m_ZeroOffsets, input, *m_BlockHost);
}
