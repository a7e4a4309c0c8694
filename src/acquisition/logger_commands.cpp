// The senders of the logger's command frames: which link carries each, and the status text of a failure.
#include "acquisition/logger_commands.h"

#include <fstream>

#include "platform/message_box.h"

// Sends the logger's command frames and records failed writes in the shared LoggerLinkState. A
// public sender builds its frame with the logger_frames functions and hands it to Send, which
// picks the HID link, the bulk pipe or the FTDI write. Apart from the auto-id select and close
// commands, the senders do nothing while m_LinkConnected is false. SendStartSequence chains
// trigger, set-up and start/stop in that order. PrepareReplay stands apart: it sends nothing and
// only finds the rate and byte length of an uploaded recording.
int PrepareReplay(int loggerVariant, int recordedRateCode, const std::filesystem::path& uploadFile,
                  int64_t& uploadLength) {
    const int rate = GetLoggerSampleRate(loggerVariant, recordedRateCode);
    std::ifstream file(uploadFile, std::ios::binary | std::ios::ate);
    if (!file) {
        platform::MessageBox("Error Opening File", "Vantiro");
        return rate;
    }
    // The stream was opened at its end, so the position is already the file size and no data has
    // to be read.
    uploadLength = static_cast<int64_t>(file.tellg());
    return rate;
}

// The state, the HID link and the active flag are held by reference and must outlive the sender.
LoggerCommandSender::LoggerCommandSender(LoggerLinkState& state, int loggerVariant, CHidLink& hidLink,
                                         const std::atomic<bool>& hidLinkActive, std::function<CFTDIUSBIF*()> transport)
    : m_State(state), m_Variant(loggerVariant), m_HidLink(hidLink), m_HidLinkActive(hidLinkActive),
      m_Transport(std::move(transport)) {}

bool LoggerCommandSender::Send(const LoggerCommandFrame& frame, Route route, const char* failure,
                               const char* ftdiFailure) {
    // The transport is fetched anew for each frame, so one made after construction is picked up.
    // Without one, both USB branches count as a failed write.
    CFTDIUSBIF* transport = m_Transport ? m_Transport() : nullptr;
    bool sent = false;
    const char* text = failure;
    // Frames that once went only down the pipe take the HID link when it is the link in use, or a box
    // on HID or serial would never get them.
    if (route != Route::UsbOnly && m_HidLinkActive) {
        // A failed HID write is final; the frame is not tried again over USB.
        sent = m_HidLink.Write(frame.data(), frame.size());
    } else if (m_Variant == 4 || m_Variant == 5 || route == Route::PipeOnly) {
        sent = transport && transport->MpusbWrite(frame.data(), frame.size(), CFTDIUSBIF::kSenderWriteMs) == 1;
    } else {
        size_t written = 0;
        sent = transport && transport->FtWrite(frame.data(), frame.size(), written) == kFtOk;
        text = ftdiFailure;
    }
    // A null text lets a caller fail silently. Success leaves an earlier failure text standing.
    if (!sent && text) m_State.m_LoggerStatusText.Set(text);
    return sent;
}

void LoggerCommandSender::SendAcknowledge() {
    if (!m_State.m_LinkConnected) return;
    Send(BuildAcknowledgeFrame(), Route::HidOrUsb, kErrorAcknowledge, kErrorAcknowledge);
}

void LoggerCommandSender::SendStatusRequest() {
    if (!m_State.m_LinkConnected) return;
    Send(BuildStatusRequestFrame(), Route::HidOrUsb, kErrorStatusRequest, kErrorStatusRequest);
}

// The sensor words are copied into the shared channel set-up before the write, so they are there
// whatever its outcome.
void LoggerCommandSender::SendSetupInfo(const LoggerSetupRequest& request) {
    if (!m_State.m_LinkConnected) return;
    for (size_t channel = 0; channel < request.sensorWords.size(); ++channel) {
        m_State.m_ChannelSetup.codes[channel] = request.sensorWords[channel];
    }
    Send(BuildSetupFrame(request), Route::HidOrUsb, kErrorSetup, kErrorSetupFtdi);
}

// The result is the code that was chosen; a failed write shows only in the status text.
std::optional<uint8_t> LoggerCommandSender::SendStartStop(StartStopInputs& inputs) {
    if (!m_State.m_LinkConnected) return std::nullopt;
    const std::optional<uint8_t> code = ChooseStartStopCode(inputs);
    if (!code) return std::nullopt;
    // With the oscilloscope running, a code exists only because startPending was set. Clearing it
    // keeps the next call from sending the start again.
    if (inputs.oscilloscopeMode && inputs.oscilloscopeRunning) inputs.startPending = false;
    Send(BuildStartStopFrame(*code), Route::HidOrUsb, kErrorStartStop, kErrorStartStopFtdi);
    return code;
}

// Outside oscilloscope mode streamIdle alone decides the code, so it must be set before the call.
// It stays set in the caller's inputs.
void LoggerCommandSender::StopLogger(StartStopInputs& inputs) {
    inputs.streamIdle = true;
    SendStartStop(inputs);
}

// Each step checks the link for itself, and a failed step does not hold back the next.
void LoggerCommandSender::SendStartSequence(double percent, int slope, int source, const LoggerSetupRequest& setup,
                                            StartStopInputs& inputs, const std::function<void(int)>& sleep) {
    SendTriggerControl(percent, slope, source);
    SendSetupInfo(setup);
    // An empty sleep function skips the pause.
    if (sleep) sleep(100);
    SendStartStop(inputs);
}

void LoggerCommandSender::SendTriggerControl(double percent, int slope, int source) {
    if (!m_State.m_LinkConnected) return;
    // The trigger and upload frames take the HID link too when it is the link in use: a box on HID or on
    // the serial port could otherwise never be triggered or give up its recordings.
    Send(BuildTriggerFrame(percent, slope, source), Route::HidOrUsb, kErrorTrigger, kErrorTrigger);
}

void LoggerCommandSender::SendSensorSetUpdate(const SensorSetUpdateRecord& record) {
    if (!m_State.m_LinkConnected) return;
    const auto frame = BuildSensorSetUpdateFrame(record);
    // No frame means the record has too many entries; the user sees the same text as for a failed
    // write.
    if (!frame) {
        m_State.m_LoggerStatusText.Set(kErrorSensorSetUpdate);
        return;
    }
    // UsbOnly bypasses the HID link even when it is active: variants 4 and 5 use the pipe, others
    // the FTDI write.
    Send(*frame, Route::UsbOnly, kErrorSensorSetUpdate, kErrorSensorSetUpdate);
}

void LoggerCommandSender::SendAutoIdSelect(const std::function<std::optional<AutoIdLoadListInfo>()>& loadList) {
    m_State.m_SensorListLoadRunning = true;
    // A missing loader is treated like a list that could not be loaded.
    const std::optional<AutoIdLoadListInfo> list = loadList ? loadList() : std::nullopt;
    if (!list) {
        platform::MessageBox(kErrorLoadList, "Vantiro");
        return;
    }
    // The null texts mean a failed write leaves the status text alone.
    Send(BuildAutoIdSelectFrame(list->version, list->count), Route::PipeOnly, nullptr, nullptr);
}

void LoggerCommandSender::SendUploadSetup(int fileNumber) {
    if (!m_State.m_LinkConnected) return;
    Send(BuildUploadSetupFrame(fileNumber), Route::HidOrUsb, kErrorUploadSetup, kErrorUploadSetup);
}

void LoggerCommandSender::SendFileUploadCommand() {
    if (!m_State.m_LinkConnected) return;
    Send(BuildUploadDataFrame(), Route::HidOrUsb, kErrorUploadData, kErrorUploadDataFtdi);
}

void LoggerCommandSender::SendLoggerCloseCommand() { Send(BuildCloseFrame(), Route::PipeOnly, nullptr, nullptr); }
