// The view's data table commands: "View Data Table", the viewer's refresh writer of zt_id_99.tmp,
// and the viewer's life beside the view.
#include <wx/frame.h>
#include <wx/statbox.h>

#include "analysis/keyed_data_table.h"
#include "analysis/viewed_data_table.h"
#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "sensors/install_folder.h"
#include "shell/view/data_viewer.h"
#include "shell/view/form_controls.h"
#include "shell/view/form_test.h"
#include "shell/app/modeless_windows.h"
#include "shell/app/vantiro_doc.h"
#include "state/acquisition_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/scale_state.h"
#include "shell/app/program.h"

namespace {

// The table's folder comes from TableFolder, which is given both the data folder and the install
// folder. Both writers read their setting from this path and then write to the same path, so the
// two steps must go on using one function.
std::filesystem::path ViewedTablePath() {
    return TableFolder(Program().acquisition.dataFolder, InstallFolderPath(Program())) / kViewedTableFileName;
}

// A file that can't be read gives nullopt, so "no file yet" stays distinct from a number found by
// FirstNumberOf. ViewedTableSetting takes the optional as it is and settles on a value.
std::optional<long long> SettingInFile(const std::filesystem::path& path) {
    std::string bytes;
    if (!platform::ReadWholeFile(path, bytes)) return std::nullopt;
    return FirstNumberOf(bytes);
}

}  // namespace

// What both writers take from the program: the stored samples of channels 1 to 4.
static ViewedTableInputs CollectViewedTableInputs(CFormTest& view) {
    ViewedTableInputs in;
    in.storedSamples = Program().acquisition.sampleCount;
    in.displaySamples = view.GetDisplaySampleCount();
    in.duration = Program().acquisition.monitorDuration;
    in.timeUnitMs = DurationUnitMs(Program().acquisition.timeBaseIndex);
    in.timeUnitName = DurationUnitName(Program().acquisition.timeBaseIndex);
    in.manualSampling = Program().document.manualSampling != 0;
    in.channelCount = Program().document.channelCount;
    const CVantiroDoc* doc = view.GetDocument();
    for (size_t c = 0; c < 4; ++c) {
        // The clamp keeps the code a valid index into sensorUnit and sensorDecimals: -1 reads
        // entry 0, and kSensorCodeCount reads the last entry.
        const size_t code =
            static_cast<size_t>(std::clamp(Program().acquisition.channelSensor[c], 0, kSensorCodeCount - 1));
        // GetChannelName counts channels from 1 while the arrays count from 0, so c = 0 asks for
        // channel 1.
        in.names[c] = view.GetChannelName(static_cast<int>(c) + 1);
        in.units[c] = Program().sensors.sensorUnit[code];
        in.decimals[c] = Program().sensors.sensorDecimals[code];
        in.scale[c] = Program().acquisition.channelScale[c];
        in.offset[c] = Program().acquisition.channelOffset[c];
        // Without a document the codes keep their initial value, while the names, units and
        // factors are still filled in.
        if (doc) in.codes[c] = doc->m_ChannelData[c];
    }
    return in;
}

bool CFormTest::WriteDataTableFile() {
    Program().painters.logicScopeOn = 0;
    const std::filesystem::path path = ViewedTablePath();
    // The setting is kept in the table file itself, so it has to be read before the write below
    // replaces that file.
    const int setting = ViewedTableSetting(SettingInFile(path), ViewedTableOrder::NewestFirst);
    // This must run before CollectViewedTableInputs, which copies channelScale and channelOffset
    // as they stand at that moment.
    UpdateChannelScales();
    // The viewer rewrites this scratch file five times a second, also while it is hidden.
    return platform::WriteScratchFile(
        path, FormatViewedTable(CollectViewedTableInputs(*this), setting, ViewedTableOrder::NewestFirst));
}

// The command writes the table oldest reading first, unlike WriteDataTableFile, which writes the
// newest first. The viewer is created and shown only after the file has been written.
void CFormTest::OnViewDataTable() {
    Program().painters.logicScopeOn = 0;
    const std::filesystem::path path = ViewedTablePath();
    const int setting = ViewedTableSetting(SettingInFile(path), ViewedTableOrder::OldestFirst);
    UpdateChannelScales();
    std::string error;
    if (!platform::WriteScratchFile(
            path, FormatViewedTable(CollectViewedTableInputs(*this), setting, ViewedTableOrder::OldestFirst), &error)) {
        platform::MessageBox("The table file " + path.string() + " could not be written.\n" + error, "View Data Table",
                             platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    CreateDataViewer();
    Ctableview* viewer = m_Windows.tableView;
    // The window is created on the first use; later commands find it and go straight on to placing
    // and raising it. If creation fails, the viewer object stays in m_Windows.tableView and the
    // next command tries again.
    if (!viewer->WindowCreated() && !viewer->CreateWindow(GetFrame())) return;
    // Over the generator's box (a Wayland desktop may place it elsewhere).
    const wxRect box = GetGeneratorGroupRect();
    viewer->PlaceOver(box, box.width);
    viewer->Show();
    viewer->Raise();
}

std::array<int, 5> CFormTest::GetChannelSensorIndexes() {
    std::array<int, 5> indexes{};
    // The result is indexed by channel number, so entry 0 is unused and stays 0:
    // channelSlotChoice[0] goes to indexes[1], channelSlotChoice[3] to indexes[4].
    for (size_t n = 1; n <= 4; ++n) indexes[n] = m_ChannelChoice.channelSlotChoice[n - 1];
    return indexes;
}

wxRect CFormTest::GetGeneratorGroupRect() {
    wxWindow* box = m_pControls ? m_pControls->FindWindow(IDC_GENERATOR_GROUP) : nullptr;
    // Before the controls exist, or when the group isn't found among them, the caller gets a
    // default rectangle, whose width is 0.
    if (!box) return {};
    return box->GetScreenRect();
}

void CFormTest::CreateDataViewer() {
    // A viewer that exists is kept, so repeated calls don't leak one. After this call the pointer
    // can be used without a check.
    if (!m_Windows.tableView) m_Windows.tableView = new Ctableview(this);
}

void CFormTest::DestroyDataViewer() {
    Ctableview* viewer = m_Windows.tableView;
    // The pointer is cleared before the teardown, so a second call returns early and
    // CreateDataViewer would build a new viewer instead of reusing the one going away.
    m_Windows.tableView = nullptr;
    if (!viewer) return;
    // The window's deletion waits for the next idle time; its timer must not reach the view till then.
    viewer->DetachFromView();
    // A created window is handed to wxWidgets through Destroy, which deletes it later, when no
    // events are pending for it. An object whose window was never created has nothing to wait for
    // and is deleted directly.
    if (viewer->WindowCreated())
        viewer->Destroy();
    else
        delete viewer;
}
