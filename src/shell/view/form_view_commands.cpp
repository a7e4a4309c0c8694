// The Scope menu's view commands, the channel radios, the slider's release and the scope title.
#include <algorithm>
#include <wx/radiobut.h>
#include <wx/slider.h>

#include "display/best_y_scale.h"
#include "display/mem_dc.h"
#include "platform/message_box.h"
#include "state/document_data.h"
#include "state/document_state.h"
#include "display/view_commands.h"
#include "shell/app/file_type_registration.h"
#include "shell/app/vantiro_doc.h"
#include "shell/view/form_controls.h"
#include "shell/view/form_test.h"
#include "display/scope_dialogs.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "shell/app/program.h"

namespace {

// Passes each step that RunViewCommand asks for straight on to the form, so the command logic runs
// against ViewCommandHost and needs no knowledge of CFormTest. It holds a plain reference, so it
// must not outlive the view; OnViewCommand builds one on the stack for a single command.
class ViewCommandSteps final : public ViewCommandHost {
public:
    explicit ViewCommandSteps(CFormTest& view) : m_view(view) {}
    bool ExitDataAnalysis() override { return m_view.ExitDataAnalysis(); }
    void UpdateScaleControls() override { m_view.UpdateScaleControls(); }
    void SyncChannelRadios() override { m_view.SyncChannelRadios(); }
    void ClearPlotArea() override { m_view.ClearPlotArea(); }
    void Repaint() override { m_view.Repaint(); }

private:
    CFormTest& m_view;
};

}  // namespace

// Looks the command up in the table and runs its row. False means that no row has this number and
// nothing was changed; true says only that a row was found and run.
bool CFormTest::OnViewCommand(int command) {
    const ViewCommandRow* row = FindViewCommand(command);
    if (!row) return false;
    ViewCommandSteps steps(*this);
    RunViewCommand(Program(), *row, steps);
    return true;
}

// Both menu handlers go through the table lookup and drop its result, so what they do is decided
// by the rows with these numbers.
void CFormTest::OnViewChannel1Only() { OnViewCommand(32781); }
void CFormTest::OnViewChannel1And2Overlap() { OnViewCommand(32775); }

void CFormTest::ClearPlotArea() {
    if (!m_pBackBuffer) return;
    // plotRect holds a width and a height, while the fill takes right and bottom edges, so the
    // sizes are added to the corner: left 50 and width 600 give a right edge of 650. The fill goes
    // to the back buffer, not directly to the window.
    m_pBackBuffer->Dc().FillSolidRect(gfx::Rect{Program().display.plotRect.left, Program().display.plotRect.top,
                                                Program().display.plotRect.left + Program().display.plotRect.width,
                                                Program().display.plotRect.top + Program().display.plotRect.height},
                                      Program().display.scopeColors[kColorObservationScreen]);
}

// "View Channel 4 Only" loads the prepared chemistry set-up 18. Its name promises a view, not a new
// set-up, so an unsaved recording is offered for saving first.
void CFormTest::OnQuickSettingChem18() {
    // Cancel leaves before anything is touched, so the present set-up and recording stay as they
    // are.
    if (AskSaveBufferedDataOrCancel() == platform::IDCANCEL) return;
    // These are zeroed before the file is loaded, so whatever the load sets afterwards stands.
    Program().acquisition.importRuns = 0;
    Program().acquisition.usbInput = 0;
    Program().acquisition.loggerOscMode = 0;
    // The extension depends on the logger variant, so the same base name leads to a different file
    // where the extension differs.
    LoadQuickSettingsFile("chem18" + DataFileExtension(Program().acquisition.loggerVariant));
    ClearAllData();
    ShowSettingsFileBanner("Chemistry Session 18", false);
}

// The dialog works on a copy of the title, which is taken back only on OK. The repaint follows in
// both cases.
void CFormTest::OnEditScopeTitle() {
    CTitle dialog(GetFrame());
    dialog.m_strTitle = Program().painters.scopeTitle;
    if (dialog.ShowModal() == wxID_OK) Program().painters.scopeTitle = dialog.m_strTitle;
    Repaint();
}

// Channels count from 1 here and from 0 in the state: channel 3 is stored as 2. Numbers outside 1
// to 6 are ignored. The index is stored first because the refresh calls after it are not given the
// channel.
void CFormTest::OnSelectChannel(int channel) {
    if (channel < 1 || channel > 6) return;
    Program().display.activeChannel = channel - 1;
    UpdateScaleControls();
    SyncChannelRadios();
    ApplyTimeBase(0);
}

// Keeps the slider position under the active channel, so that each of the six channels has its
// own. Nothing is stored while the controls do not exist or the active index lies outside 0 to 5.
void CFormTest::OnSlider1ReleasedCapture() {
    wxSlider* slider = m_pControls ? m_pControls->Slider(IDC_POSITION_SLIDER) : nullptr;
    if (!slider || Program().display.activeChannel < 0 || Program().display.activeChannel > 5) return;
    Program().painters.channelSliderPos[static_cast<size_t>(Program().display.activeChannel)] = slider->GetValue();
}

void CFormTest::OnLogicScopeThreshold() {
    Cth dialog(GetFrame());
    for (size_t c = 0; c < 3; ++c) {
        dialog.m_Threshold[c] = Program().painters.logicThreshold[c];
        // The clamp keeps the index inside the unit table: a code of -1 reads entry 0, and one
        // past the end reads the last entry. The channel's stored sensor code is not changed.
        const size_t code =
            static_cast<size_t>(std::clamp(Program().acquisition.channelSensor[c], 0, kSensorCodeCount - 1));
        dialog.m_strUnit[c] = Program().sensors.sensorUnit[code];
    }
    // The dialog edited copies, so leaving here keeps all three old thresholds.
    if (dialog.ShowModal() != wxID_OK) return;
    for (size_t c = 0; c < 3; ++c) Program().painters.logicThreshold[c] = dialog.m_Threshold[c];
}

// Connects the radios and the slider to their handlers. m_pForm must already exist.
void CFormTest::BindViewControls() {
    static constexpr int kRadios[6] = {IDC_CHANNEL_RADIO1, IDC_CHANNEL_RADIO2, IDC_CHANNEL_RADIO3,
                                       IDC_CHANNEL_RADIO4, IDC_CHANNEL_RADIO5, IDC_CHANNEL_RADIO6};
    for (int i = 0; i < 6; ++i) {
        // The handler runs long after this loop has ended, so it captures i and id by value. For i
        // = 2 it calls OnSelectChannel(3), which stores index 2.
        const int id = kRadios[i];
        m_pForm->Bind(
            wxEVT_RADIOBUTTON,
            [this, i, id](wxCommandEvent&) {
                // Radio "3" checks itself first.
                if (id == IDC_CHANNEL_RADIO3)
                    if (wxRadioButton* radio = m_pControls->Radio(id)) radio->SetValue(true);
                OnSelectChannel(i + 1);
            },
            id);
    }
    m_pForm->Bind(
        wxEVT_SCROLL_THUMBRELEASE,
        [this](wxScrollEvent& event) {
            // Skip lets the event travel on to other handlers; without it, processing would end
            // here.
            event.Skip();
            OnSlider1ReleasedCapture();
        },
        IDC_POSITION_SLIDER);
}

// --- Best Y-Scale, grid and automatic statistics ---

namespace {

// Gathers what both Best Y-Scale commands work from. Without a document the buffers keep their
// initial values, but the counts are still filled in.
BestYScaleInputs BestYScaleInputsOf(CFormTest& view) {
    BestYScaleInputs in;
    if (const DocumentData* doc = view.GetDocument())
        for (size_t c = 0; c < 4; ++c) in.buffers[c] = doc->m_ChannelData[c];
    in.displayCount = view.GetDisplaySampleCount();
    in.acquired = Program().acquisition.sampleCount;
    in.channelCount = Program().document.channelCount;
    return in;
}

}  // namespace

// The scale is applied to the program state first; the controls, the radios and the picture are
// then brought into line with it.
void CFormTest::OnBestYScale() {
    ApplyBestYScale(Program(), BestYScaleInputsOf(*this));
    UpdateScaleControls();
    SyncChannelRadios();
    Repaint();
}

void CFormTest::OnBestYScaleForDataComparison() {
    // A comparison needs two channels, so with fewer the user gets a message and no scale is
    // changed.
    if (Program().document.channelCount < 2) {
        platform::MessageBox(kOnlyOneChannelMessage, kBestYScaleComparisonTitle,
                             platform::MB_OK | platform::MB_ICONINFORMATION);
        return;
    }
    ApplyBestYScaleForComparison(Program(), BestYScaleInputsOf(*this));
    UpdateScaleControls();
    SyncChannelRadios();
    Repaint();
}

void CFormTest::OnGrid() {
    if (Program().acquisition.loggerOscMode) return;
    // A value of 1 becomes 0 and anything else becomes 1, so a stored 2 would first turn the grid
    // on.
    Program().painters.showGrid = Program().painters.showGrid == 1 ? 0 : 1;
    PaintScope(true);
}

// Toggles in the same way as OnGrid, but also works while loggerOscMode is set.
void CFormTest::OnAutomaticStatistics() {
    Program().painters.autoStatistics = Program().painters.autoStatistics == 1 ? 0 : 1;
    PaintScope(true);
}
