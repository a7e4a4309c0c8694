// The view's "Input My Own Data..." command: the keyed-in table, and PLOT onto channels 1 to 3.
#include <algorithm>
#include <wx/frame.h>

#include "analysis/keyed_data_table.h"
#include "platform/message_box.h"
#include "sensors/install_folder.h"
#include "shell/view/form_test.h"
#include "shell/dialogs/keyed_table_dialogs.h"
#include "shell/app/vantiro_doc.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/channel_calibration_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/logger_control_state.h"
#include "state/sensor_catalogue.h"
#include "shell/app/program.h"

namespace {

// Shows the keyed-table dialog until the user plots or leaves, then turns the three table columns
// into sensors on channels 1 to 3. PlotKeyedTable takes the rows from the file in the table
// folder, not from the dialog object. It checks the row count twice, first against planned buffers
// and later against the channels the set-up really left. Sensors come first, then ranges, then
// scales, and only then are the values converted to 16-bit codes.
constexpr int kFirstTableSensor = 651;  // the plotted table's columns are sensors 651 to 653

// The samples per channel that the sensor-box set-up will allocate with the current settings.
int64_t PlannedBufferSamples() {
    AcquisitionInputs in;
    // The logger is named outright instead of read from the current settings, because
    // PlotKeyedTable switches inputType only after this plan has been checked.
    in.inputType = InputType::UsbLogger;
    in.maxIndex = MaxDurationIndex(InputType::UsbLogger);
    in.index = Program().acquisition.timeBaseIndex;
    in.rate = Program().acquisition.acqSettings[9];
    in.rateIndex = static_cast<int>(Program().acquisition.acqSettings[10]);
    in.usbInput = Program().acquisition.usbInput != 0;
    in.oscMode = Program().acquisition.loggerOscMode != 0;
    in.loggerVariant = Program().acquisition.loggerVariant;
    // The plan counts bytes and a sample is a two-byte int16_t, so 48000 bytes hold 24000 points.
    return PlanAcquisitionBuffers(in).bufferBytes / 2;
}

std::string TooManyRows(size_t rows, int64_t room) {
    return "The table has " + std::to_string(rows) + " rows, but the channels hold only " + std::to_string(room) +
           " points with the current settings. Please delete rows, or choose a longer duration first.";
}

}  // namespace

void CFormTest::OnInputMyOwnData() {
    // If data analysis is active and ExitDataAnalysis returns false, the command ends before the
    // dialog opens.
    if (Program().acquisition.analysisMode != 0 && !ExitDataAnalysis()) return;
    CVantiroDoc* doc = GetDocument();
    if (!doc) return;
    // Declared outside the loop so that channel choices made before a scope request are still
    // there in the next dialog.
    std::array<int, 3> options{};
    for (;;) {
        Ctabledata dialog(GetFrame(),
                          TableFolder(Program().acquisition.dataFolder, InstallFolderPath(Program())).string());
        // Read again on each pass, since a scope request in the pass before may have changed the
        // capture state.
        dialog.m_captureRunning = doc->m_CaptureRunning != 0;
        if (dialog.m_captureRunning)
            for (size_t k = 0; k < 3; ++k)
                if (Program().acquisition.channelSensor[k] != 0) options[k] = 1;
        dialog.m_channelOptions = options;
        for (size_t k = 0; k < 3; ++k) {
            dialog.m_channelNames[k] = GetChannelName(static_cast<int>(k) + 1);
            // The clamp keeps the lookup inside the unit table: a code of -1 reads entry 0, and a
            // code of kSensorCodeCount or more reads the last entry.
            dialog.m_channelUnits[k] = Program().sensors.sensorUnit[static_cast<size_t>(
                std::clamp(Program().acquisition.channelSensor[k], 0, kSensorCodeCount - 1))];
        }
        dialog.m_line = Program().display.plotWithLines;
        dialog.m_point = Program().display.plotWithPoints;
        const int result = dialog.ShowModal();
        // Tested before the result, so a scope request brings the dialog back whatever ShowModal
        // returned. While a capture runs the scope is left alone and the dialog just reopens.
        if (dialog.m_scopeRequest) {
            options = dialog.m_channelOptions;
            if (!doc->m_CaptureRunning) OnScopeOnOff();
            continue;
        }
        if (result != wxID_OK) return;
        // The plot style is stored only after OK; leaving the dialog another way keeps the old
        // one.
        Program().display.plotWithPoints = dialog.m_point;
        Program().display.plotWithLines = dialog.m_line;
        PlotKeyedTable();
        return;
    }
}

void CFormTest::PlotKeyedTable() {
    ChangeToInstallFolder(Program());
    const std::filesystem::path path =
        TableFolder(Program().acquisition.dataFolder, InstallFolderPath(Program())) / kKeyedTableFileName;
    KeyedDataTable table;
    std::string message;
    // A missing file ends the plot silently and a damaged one shows the reader's message; in both
    // cases the channels are still untouched.
    switch (ReadKeyedTableFile(path, table, &message)) {
        case TableRead::Missing: return;
        case TableRead::Damaged:
            platform::MessageBox("The table cannot be plotted:\n" + message, "Input My Own Data",
                                 platform::MB_OK | platform::MB_ICONWARNING);
            return;
        case TableRead::Read: break;
    }
    // Every row must find room in the channels before anything changes.
    const int64_t planned = PlannedBufferSamples();
    // The cast keeps the comparison signed, so a plan of zero or less refuses a filled table
    // instead of turning into a huge unsigned room. A table of 500 rows passes a plan of 500 and
    // is refused by one of 499.
    if (static_cast<int64_t>(table.rows.size()) > planned) {
        platform::MessageBox(TooManyRows(table.rows.size(), planned), "Input My Own Data",
                             platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    // Has to run before the channel loop below: this set-up clears the twoDecimals flags, so
    // calling it later would undo them.
    LoadQuickSettingsSection(30);

    CVantiroDoc* doc = GetDocument();
    if (!doc) return;
    Program().acquisition.inputType = InputType::UsbLogger;
    Program().document.manualSampling = 1;
    for (size_t k = 0; k < 3; ++k) {
        // The code is both the channel's sensor and the index into the sensor tables: k = 2 gives
        // channel 3 the entry 653.
        const int code = kFirstTableSensor + static_cast<int>(k);
        const size_t s = static_cast<size_t>(code);
        Program().acquisition.channelSensor[k] = code;
        Program().sensors.sensorName[s] = table.names[k];
        Program().sensors.sensorUnit[s] = table.units[k];
        Program().sensors.sensorDecimals[s] = 2;
        // The set-up above cleared the flags; Save stores them, so a reopened table keeps its decimals.
        m_LoadedSettings.twoDecimals[k] = 1;
        Program().channelCalibration.channelCalibration[s].zeroable = 0;
    }
    Program().document.channelCount = 3;

    const size_t count = table.rows.size();
    // The shortest channel decides. With 500 rows and channels of 600, 450 and 600 points, room
    // falls to 450 and the values are refused.
    size_t room = count;
    for (size_t k = 0; k < 3; ++k) room = std::min(room, doc->m_ChannelData[k].size());
    if (room < count) {
        // The set-up's own settings left shorter channels than planned: nothing of the table is placed.
        platform::MessageBox(TooManyRows(count, static_cast<int64_t>(room)), "Input My Own Data",
                             platform::MB_OK | platform::MB_ICONWARNING);
    } else if (count != 0) {
        // Here count is at least 1, so back() and the minimum and maximum below have an element to
        // refer to.
        std::array<std::vector<double>, 3> columns;
        for (size_t k = 0; k < 3; ++k) {
            columns[k].resize(count);
            for (size_t n = 0; n < count; ++n) ParseTableNumber(table.rows[n][k], columns[k][n]);
        }
        for (size_t k = 0; k < 3; ++k) {
            // The last row becomes the current reading: a column of 1.5, 2.0 and 3.5 leaves 3.5.
            Program().bufferCycle.channelReading[k] = columns[k].back();
            Program().bufferCycle.channelSubReadings[k][5] = columns[k].back();
        }
        Program().document.manualPointCount = Program().acquisition.sampleCount = static_cast<int>(count);
        for (size_t k = 0; k < 3; ++k) {
            const auto [lo, hi] = std::minmax_element(columns[k].begin(), columns[k].end());
            const size_t s = static_cast<size_t>(kFirstTableSensor) + k;
            // The column's extremes are stored before MakeChannelRangeSymmetric works on the
            // channel; a column of 2, -1 and 5 stores -1 and 5.
            Program().sensors.sensorMin[s] = *lo;
            Program().sensors.sensorMax[s] = *hi;
            MakeChannelRangeSymmetric(static_cast<int>(k) + 1);
        }
        // Stands between the ranges and the conversion loop because ValueToSampleCode is given
        // just a value and a channel, so the scale it relies on must be in place by then.
        UpdateChannelScales();
        for (size_t k = 0; k < 3; ++k)
            for (size_t n = 0; n < count; ++n)
                doc->m_ChannelData[k][n] =
                    static_cast<int16_t>(ValueToSampleCode(columns[k][n], static_cast<int>(k) + 1));
    }
    // Also reached when the values were refused, because the channels have by then been switched
    // to the table's sensors.
    UpdateScaleControls();
    Repaint();
}
