// The view's data table commands: "View Data Table", the viewer's refresh writer of zt_id_99.tmp,
// and the viewer's life beside the view.
#include <wx/frame.h>
#include <wx/statbox.h>

#include "analysis/keyed_data_table.h"
#include "analysis/viewed_data_table.h"
#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "sensors/install_folder.h"
#include "shell/data_viewer.h"
#include "shell/form_controls.h"
#include "shell/form_test.h"
#include "shell/modeless_windows.h"
#include "shell/vantiro_doc.h"
#include "state/globals_acquisition.h"
#include "state/globals_document.h"
#include "state/globals_file_state.h"
#include "state/globals_painters.h"
#include "state/globals_sensors.h"
#include "state/scale_state.h"

namespace {

std::filesystem::path ViewedTablePath() {
    return TableFolder(g_DataFolder, InstallFolderPath()) / kViewedTableFileName;
}

std::optional<long long> SettingInFile(const std::filesystem::path& path) {
    std::string bytes;
    if (!platform::ReadWholeFile(path, bytes)) return std::nullopt;
    return FirstNumberOf(bytes);
}

}  // namespace

// What both writers take from the program: the stored samples of channels 1 to 4.
static ViewedTableInputs CollectViewedTableInputs(CFormTest& view) {
    ViewedTableInputs in;
    in.storedSamples = g_SampleCount;
    in.displaySamples = view.GetDisplaySampleCount();
    in.duration = g_MonitorDuration;
    in.timeUnitMs = DurationUnitMs(g_TimeBaseIndex);
    in.timeUnitName = DurationUnitName(g_TimeBaseIndex);
    in.manualSampling = g_ManualSampling != 0;
    in.channelCount = g_ChannelCount;
    const CVantiroDoc* doc = view.GetDocument();
    for (size_t c = 0; c < 4; ++c) {
        const size_t code = static_cast<size_t>(std::clamp(g_ChannelSensor[c], 0, kSensorCodeCount - 1));
        in.names[c] = view.GetChannelName(static_cast<int>(c) + 1);
        in.units[c] = g_SensorUnit[code];
        in.decimals[c] = g_SensorDecimals[code];
        in.scale[c] = g_ChannelScale[c];
        in.offset[c] = g_ChannelOffset[c];
        if (doc) in.codes[c] = doc->m_ChannelData[c];
    }
    return in;
}

bool CFormTest::WriteDataTableFile() {
    g_LogicScopeOn = 0;
    const std::filesystem::path path = ViewedTablePath();
    const int setting = ViewedTableSetting(SettingInFile(path), ViewedTableOrder::NewestFirst);
    UpdateChannelScales();
    // The viewer rewrites this scratch file five times a second, also while it is hidden.
    return platform::WriteScratchFile(
        path, FormatViewedTable(CollectViewedTableInputs(*this), setting, ViewedTableOrder::NewestFirst));
}

void CFormTest::OnViewDataTable() {
    g_LogicScopeOn = 0;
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
    if (!g_pTableView->WindowCreated() && !g_pTableView->CreateWindow(GetFrame())) return;
    // Over the generator's box (a Wayland desktop may place it elsewhere).
    const wxRect box = GetGeneratorGroupRect();
    g_pTableView->PlaceOver(box, box.width);
    g_pTableView->Show();
    g_pTableView->Raise();
}

std::array<int, 5> CFormTest::GetChannelSensorIndexes() {
    std::array<int, 5> indexes{};
    for (size_t n = 1; n <= 4; ++n) indexes[n] = g_ChannelSlotChoice[n - 1];
    return indexes;
}

wxRect CFormTest::GetGeneratorGroupRect() {
    wxWindow* box = m_pControls ? m_pControls->FindWindow(IDC_GENERATOR_GROUP) : nullptr;
    if (!box) return {};
    return box->GetScreenRect();
}

void CFormTest::CreateDataViewer() {
    if (!g_pTableView) g_pTableView = new Ctableview(this);
}

void CFormTest::DestroyDataViewer() {
    Ctableview* viewer = g_pTableView;
    g_pTableView = nullptr;
    if (!viewer) return;
    // The window's deletion waits for the next idle time; its timer must not reach the view till then.
    viewer->DetachFromView();
    if (viewer->WindowCreated())
        viewer->Destroy();
    else
        delete viewer;
}
