// The view's "Open Special..." command: the graph dialog, then one channel of each chosen file placed
// as graphs 1-4 and aligned to the shortest.
#include <wx/frame.h>
#include <wx/radiobut.h>

#include "acquisition/logger_services.h"
#include "platform/message_box.h"
#include "shell/view/form_controls.h"
#include "shell/view/form_test.h"
#include "shell/app/open_special.h"
#include "shell/dialogs/open_special_dialog.h"
#include "shell/app/vantiro_doc.h"
#include "state/acquisition_state.h"
#include "state/document_state.h"
#include "shell/app/view_settings.h"
#include "state/sensor_catalogue.h"
#include "state/serial_box_state.h"
#include "shell/app/program.h"

namespace {

// Clears the view and reads one channel of each chosen file into its graph, after an offer to save
// and a dialog that can both still cancel. The reading code reaches the view and the document
// through the host class, which forwards its calls. The calls that set radios, refresh controls or
// repaint do nothing until the view's set-up is done. The host holds plain references, so it must
// not outlive the command that creates it on its stack.
class ViewOpenSpecialHost : public OpenSpecialHost {
public:
    ViewOpenSpecialHost(CFormTest& view, CVantiroDoc& document) : m_View(view), m_Document(document) {}
    int DisplaySampleCount() override { return m_View.GetDisplaySampleCount(); }
    void AllocateAcquisitionBuffers(int maxDurationIndex, int durationIndex) override {
        m_View.AllocateAcquisitionBuffers(maxDurationIndex, durationIndex);
    }
    void SelectSamplingRadio(bool autoSelected) override {
        if (!m_View.SetUpDone()) return;
        m_View.Controls().Radio(IDC_AUTO_RADIO)->SetValue(autoSelected);
        m_View.Controls().Radio(IDC_MANUAL_RADIO)->SetValue(!autoSelected);
    }
    void UpdateChannelScales() override { m_View.UpdateChannelScales(); }
    void SetChannelCountForInput() override { m_View.SetChannelCountForInput(); }
    // The leading :: picks the free function; without it the name would resolve to this method.
    // The counts are read at the moment of the call, so they follow whatever the reading has
    // changed.
    void PadChannelBufferStarts() override {
        ::PadChannelBufferStarts(Program().acquisition, m_Document, m_View.GetDisplaySampleCount(),
                                 Program().acquisition.sampleCount, Program().document.channelCount);
    }
    void RefreshGeneratorControls(int pointerOption) override {
        if (m_View.SetUpDone()) m_View.RefreshGeneratorControls(pointerOption);
    }
    void LoadTimeBasePresets(int durationIndex) override { m_View.LoadTimeBasePresets(durationIndex); }
    void UpdateScaleControls() override {
        if (m_View.SetUpDone()) m_View.UpdateScaleControls();
    }
    void SyncChannelRadios() override {
        if (m_View.SetUpDone()) m_View.SyncChannelRadios();
    }
    void DrawView() override {
        if (m_View.SetUpDone()) m_View.Repaint();
    }
    void LookUpChannelSensorSlots() override { ::LookUpChannelSensorSlots(Program()); }
    // Probes no hardware: the answer comes from the flag already kept in the program state.
    bool DetectSerialBox() override { return Program().serialBox.serialBoxFound != 0; }
    LoadedViewSettings& LoadedSettings() override { return m_View.m_LoadedSettings; }
    OpenSpecialState& OpenSpecialResult() override { return m_View.m_OpenSpecial; }

private:
    CFormTest& m_View;
    CVantiroDoc& m_Document;
};

}  // namespace

void CFormTest::OnOpenSpecial() {
    if (AskSaveBufferedDataOrCancel() == platform::IDCANCEL) return;
    CVantiroDoc* doc = GetDocument();
    if (!doc) return;
    Copensp dialog(GetFrame(), *doc);
    if (dialog.ShowModal() != wxID_OK) return;
    // Clearing waits until both questions are answered, so a cancel leaves the present recording
    // alone.
    OnClearAllData();
    for (size_t c = 0; c < 4; ++c) Program().acquisition.channelSensor[c] = 0;
    m_ManualKeyedChannel.fill(0);
    m_OpenSpecial.openSpecialSampleCount = {};
    ViewOpenSpecialHost host(*this, *doc);
    std::array<bool, kOpenSpecialGraphs> placed{};
    for (int k = 1; k <= kOpenSpecialGraphs; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        // Graph k uses index k - 1. A graph with channel 0 or no document is skipped and its
        // placed entry stays false: choosing graphs 1 and 3 gives true, false, true, false for the
        // finishing step.
        if (dialog.m_nChannel[i] == 0 || !dialog.m_Graphs[i].document) continue;
        ReadChannelFromDataFile(dialog.m_Graphs[i], k, dialog.m_nChannel[i], *doc, host);
        placed[i] = true;
    }
    FinishOpenSpecial(placed, *doc, host, Program().acquisition.loggerVariant);
}
