// Data in and out of the program: "Open KSL File..." reads a logger recording, "&Export as text file..." writes comma-separated text.
#include <algorithm>
#include <filesystem>
#include <wx/filedlg.h>

#include "acquisition/ksl_import.h"
#include "acquisition/sensor_conversion.h"
#include "analysis/export_choices.h"
#include "analysis/export_file_dialog.h"
#include "platform/desktop_open.h"
#include "platform/message_box.h"
#include "platform/text_encoding.h"
#include "platform/wx_services.h"
#include "sensors/channel_codes.h"
#include "sensors/install_folder.h"
#include "shell/view/form_test.h"
#include "shell/app/vantiro_doc.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/logger_service_state.h"
#include "state/sensor_catalogue.h"
#include "state/text_export.h"
#include "shell/app/program.h"

namespace fs = std::filesystem;

namespace {

// OnExportAsTextFile stores this in the program's sensorDecimals for the sensors of all four
// channels, so a change here also changes how many decimals are shown after an export.
constexpr int kExportDecimals = 3;

// The recording's needs of the view: its buffer allocation and the logger's conversion.
class ViewKslImportHost : public KslImportHost {
public:
    // The host keeps a reference to the view and must not outlive it. ReadKslFile makes it as a
    // local, for one import.
    explicit ViewKslImportHost(CFormTest& view) : m_View(view) {}
    // The buffers are requested for the longest duration index the current input type allows,
    // together with the current time base. Both are read from the program's state at the time of
    // the call, so the import must have set them by then.
    bool AllocateAcquisitionBuffers() override {
        return m_View.AllocateAcquisitionBuffers(m_View.MaxDurationIndex(Program().acquisition.inputType),
                                                 Program().acquisition.timeBaseIndex);
    }
    // Each reading gets a fresh context with the logger's current state, while the conversion
    // tables are built at the first reading and reused for the rest of the import.
    int ConvertSensorValue(int raw, int sensorCode, int channel) override {
        SensorConversionContext context;
        context.runState = &m_View.Link().m_RunState;
        context.loggerVariant = Program().acquisition.loggerVariant;
        context.viewLoggerType = m_View.Link().m_LinkState.m_LoggerType.load();
        context.loggerType99 = m_View.Link().m_Handover.loggerType99.load(std::memory_order_acquire) != 0;
        // The import sets the channels' scales up before its first reading and keeps them to its last.
        if (!m_Tables)
            m_Tables = MakeConversionTables(Program().sensors, Program().channelCalibration, Program().acquisition);
        // The leading :: is needed: inside this class the plain name finds this three-argument
        // member, which hides the free function.
        return ::ConvertSensorValue(*m_Tables, raw, sensorCode, channel, context);
    }

private:
    CFormTest& m_View;
    // Empty until the first conversion. As each import has its own host, a later import builds new
    // tables and picks up changed scales and calibration.
    std::shared_ptr<const SensorConversionTables> m_Tables;
};

}  // namespace

// The file is chosen first, then ReadKslFile loads it into the document, and the view is brought
// up to date last. A cancelled dialog or a failed read returns before ApplyDocumentToView.
void CFormTest::OnOpenKslFile() {
    if (!PrepareForOpening()) return;
    wxFileDialog dialog(GetFrame(), "Open", "", "",
                        "Vantiro KSL Files (*.ksl)|*.ksl|Vantiro Pocket PC Files (*.bvq)|*.bvq|All Files (*.*)|*.*",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return;
    std::string path = platform::PathFromWx(dialog.GetPath());
    // GTK's chooser may not have taken a name set before it was shown; its parts hold it.
    if (path.empty() && !dialog.GetFilename().empty())
        path = (fs::path(platform::PathFromWx(dialog.GetDirectory())) / platform::PathFromWx(dialog.GetFilename()))
                   .string();
    if (path.empty()) return;
    // The stem drops the folder and the last extension, so /data/run1.ksl is shown as run1.
    m_ScopeStatusText = platform::PathForMessage(fs::path(path).stem().string());
    if (!ReadKslFile(path)) return;
    ApplyDocumentToView();
    // The recording's time per division is its whole duration: every channel shows all of it.
    m_fTimePerDiv = Program().document.timeBasePerDivision[0];
    DoDataExchange(false);
    ApplyTimeBase(0);
    if (m_pForm) m_pForm->Refresh(true);
    RestoreTwoDecimals();
}

// The work has two stages: the free function of the same name parses the file into a result, then
// ApplyKslRecording puts the recording into the program's state and the document. False tells
// OnOpenKslFile to leave the view as it is.
bool CFormTest::ReadKslFile(const std::string& path) {
    CVantiroDoc* doc = GetDocument();
    if (!doc) return false;
    // The whole file is read and checked before the document changes.
    const KslReadResult result = ::ReadKslFile(path, KslLimits{kSensorCodeCount, kMaxSampleBufferBytes});
    // A result without a recording carries the reason in its error text, so this test must come
    // before the recording is dereferenced below.
    if (!result.recording) {
        platform::MessageBox(result.error, "Vantiro", platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    ViewKslImportHost host(*this);
    // The import calls back into the host for buffers and for converted readings, so the host has
    // to live until this call returns.
    if (!ApplyKslRecording(Program(), *doc, *result.recording, host)) return false;
    // Missing readings are a warning and not a failure: the method still returns true, and
    // OnOpenKslFile goes on to show what was read.
    const std::string missing = KslMissingReadingsText(*result.recording);
    if (!missing.empty()) platform::MessageBox(missing, "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
    return true;
}

// The dialog's choices are gathered into a TextExportRequest with one column per exported channel,
// and WriteTextExport then writes the file from that request alone. Without a document, or when
// the dialog is cancelled, nothing is written and the sensors' decimals stay unchanged.
void CFormTest::OnExportAsTextFile() {
    CVantiroDoc* doc = GetDocument();
    if (!doc) return;
    ChangeToInstallFolder(Program());
    // The count is taken once and given to both the dialog and the request, so the point range the
    // user chose refers to the same total as the one used for writing.
    const int total = GetDisplaySampleCount();
    Cexportfile dialog(GetFrame());
    dialog.m_DataMode = ExportDataMode(Program().acquisition.inputType, Program().acquisition.analysisMode != 0);
    dialog.m_TotalPoints = total;
    dialog.m_Folder = InstallFolderPath(Program());
    if (dialog.ShowModal() != wxID_OK) return;

    TextExportRequest request;
    request.durationIndex = Program().acquisition.timeBaseIndex;
    request.monitorDuration = Program().acquisition.monitorDuration;
    request.displaySamples = total;
    request.validSamples = Program().acquisition.sampleCount;
    request.manualSampling = Program().document.manualSampling != 0;
    request.points = dialog.m_MaximumPoints;
    request.firstPoint = dialog.m_FirstPoint;
    request.lastPoint = dialog.m_LastPoint;
    const bool box = Program().acquisition.inputType == InputType::UsbLogger;
    for (int channel = 1; channel <= 4; ++channel) {
        if (!dialog.m_Channels[static_cast<size_t>(channel - 1)]) continue;
        // Channel 4 needs both the USB logger as input and logger variant 5; otherwise its tick in
        // the dialog is passed over. With variant 4 on the USB logger, for example, channels 1 to
        // 3 at most are exported.
        if (channel == 4 && !(Program().acquisition.loggerVariant == 5 && box)) continue;
        const int sensor =
            std::clamp(Program().acquisition.channelSensor[static_cast<size_t>(channel - 1)], 0, kSensorCodeCount - 1);
        TextExportColumn column;
        column.name = GetChannelName(channel);
        column.unit = Program().sensors.sensorUnit[static_cast<size_t>(sensor)];
        column.codes = doc->m_ChannelData[static_cast<size_t>(channel - 1)];
        // The channel is captured by value because the function is called after the loop variable
        // is gone. Program().acquisition is read at each call, so the conversion uses the scales
        // in force during the writing and not those of this moment.
        column.toPhysical = [channel](int16_t code) { return RawToPhysical(Program().acquisition, code, channel); };
        // Set only for the USB logger with sensor code 0. The code is already clamped here, so a
        // negative one counts as 0 too.
        column.zeroText = box && sensor == 0;
        request.columns.push_back(std::move(column));
    }
    // This may follow the building of the columns because toPhysical looks the scales up when it
    // is called, but it has to come before WriteTextExport.
    UpdateChannelScales();
    // The values go out with three decimals, and the readouts show three from now on.
    for (size_t c = 0; c < 4; ++c)
        Program().sensors.sensorDecimals[static_cast<size_t>(
            std::clamp(Program().acquisition.channelSensor[c], 0, kSensorCodeCount - 1))] = kExportDecimals;

    // The chosen name is used unchanged for writing and opening; PathForMessage is applied just
    // for the text shown to the user.
    const std::string& name = dialog.m_FileName;
    std::string error;
    if (!WriteTextExport(name, request, &error)) {
        // The reason the system gave follows the usual text (a full disk is not a file in use).
        platform::MessageBox(platform::PathForMessage("ERROR! Please ensure that the file <" + name +
                                                      "> is not currently in used!\n" + error),
                             "ERROR", platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    const int answer = platform::MessageBox("Data is exported to <" + platform::PathForMessage(name) +
                                                ">.\n\nWould you like to open the exported file now?",
                                            "Successful!", platform::MB_YESNO | platform::MB_ICONQUESTION);
    // The export is complete at this point, so any answer but Yes simply ends the command.
    if (answer != platform::IDYES) return;
    if (!platform::OpenWithDefaultProgram(name, &error))
        platform::MessageBox("The exported file could not be opened: " + error, "Vantiro",
                             platform::MB_OK | platform::MB_ICONWARNING);
}
