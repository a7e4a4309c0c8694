// The senders of the logger's command frames: which link carries each, and the status text of a failure.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "acquisition/hid_link.h"
#include "acquisition/logger_frames.h"
#include "acquisition/logger_reply_parser.h"
#include "acquisition/logger_transport.h"

// Failure texts of the senders (spacing as shown to the user).
inline constexpr const char* kErrorAcknowledge = "Error Write Acknowledge  !";
inline constexpr const char* kErrorSetup = "Error Send Setup Info  !";
inline constexpr const char* kErrorSetupFtdi = "Error Write Setup Info !";
inline constexpr const char* kErrorStartStop = "Error Send Start/Stop  !";
inline constexpr const char* kErrorStartStopFtdi = "Error Start/Stop Send !";
inline constexpr const char* kErrorTrigger = "Error Trigger Control Send !";
inline constexpr const char* kErrorSensorSetUpdate = "Error Write KPX Start Update !";
inline constexpr const char* kErrorStatusRequest = "Error Current Status Request  !";
inline constexpr const char* kErrorLoadList = "Cannot load kpx file to buffer";
inline constexpr const char* kErrorUploadSetup = "Error UpLoadSetup !";
inline constexpr const char* kErrorUploadData = "Error Send FileUpLoadDataCommand  !";
inline constexpr const char* kErrorUploadDataFtdi = "Error Write FileUpLoadDataCommand  !";

// The version and entry count of the auto-identification load list, when it could be read.
struct AutoIdLoadListInfo {
    int version = 0;
    int count = 0;
};

// The replay rate (samples per second) of a recording the logger reported with this rate code, and
// the length in bytes of the uploaded file; "Error Opening File" in a message box, and the length left
// as it was, when the file cannot be read.
int PrepareReplay(int loggerVariant, int recordedRateCode, const std::filesystem::path& uploadFile,
                  int64_t& uploadLength);

class LoggerCommandSender {
public:
    // The transport may be absent (not yet made); the HID link is used while hidLinkActive is set.
    LoggerCommandSender(LoggerLinkState& state, int loggerVariant, CHidLink& hidLink,
                        const std::atomic<bool>& hidLinkActive, std::function<CFTDIUSBIF*()> transport);

    void SendAcknowledge();
    void SendStatusRequest();
    void SendSetupInfo(const LoggerSetupRequest& request);
    // Sends 02 or 03 by the rule of ChooseStartStopCode; clears the start-pending flag when the start
    // of a running oscilloscope goes out. Returns the code sent, if any.
    std::optional<uint8_t> SendStartStop(StartStopInputs& inputs);
    // Marks the stream as ending, then sends the stop.
    void StopLogger(StartStopInputs& inputs);
    void SendTriggerControl(double percent, int slope, int source);
    // Trigger, set-up, a 100 ms pause (through sleep), then start or stop.
    void SendStartSequence(double percent, int slope, int source, const LoggerSetupRequest& setup,
                           StartStopInputs& inputs, const std::function<void(int milliseconds)>& sleep);
    void SendSensorSetUpdate(const SensorSetUpdateRecord& record);
    // Loads the list with the loader; a failure shows "Cannot load kpx file to buffer" and sends nothing.
    void SendAutoIdSelect(const std::function<std::optional<AutoIdLoadListInfo>()>& loadList);
    void SendUploadSetup(int fileNumber);
    void SendFileUploadCommand();
    // Sent once at shut-down on the pipe, whether or not the link is up; the result is not used.
    void SendLoggerCloseCommand();

private:
    // PipeOnly: the active HID link, else the bulk pipe whatever the variant.
    enum class Route { HidOrUsb, UsbOnly, PipeOnly };
    // Writes the frame over the chosen link; on failure the status text of that link.
    bool Send(const LoggerCommandFrame& frame, Route route, const char* failure, const char* ftdiFailure);

    LoggerLinkState& m_State;
    int m_Variant;
    CHidLink& m_HidLink;
    const std::atomic<bool>& m_HidLinkActive;
    std::function<CFTDIUSBIF*()> m_Transport;
};
