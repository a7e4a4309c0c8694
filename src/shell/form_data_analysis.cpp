// The view's data-analysis members: analysis mode and its backup, the transforms, differentiation,
// integration, statistics and the instantaneous frequency, over the wx-free commands of src/analysis.
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "analysis/analysis_commands.h"
#include "analysis/analysis_mode.h"
#include "analysis/statistics.h"
#include "display/mem_dc.h"
#include "display/scope_painter.h"
#include "sensors/install_folder.h"
#include "shell/analysis_dialogs.h"
#include "shell/form_controls.h"
#include "shell/form_test.h"
#include "shell/vantiro_doc.h"
#include "state/globals_acquisition.h"

namespace {

// What the analysis commands ask of the view.
class FormAnalysisHost : public AnalysisHost {
public:
    // The host keeps only a reference to the view, so it must not outlive it. Each function here
    // builds one on the stack for a single command and lets it go on return.
    explicit FormAnalysisHost(CFormTest& view) : m_view(view) {}

    int DisplaySampleCount() override { return m_view.GetDisplaySampleCount(); }
    void MakeInstallFolderCurrent() override { ChangeToInstallFolder(); }
    bool SaveDocumentToPath(const std::string& path) override { return m_view.SaveDocumentToPath(path); }
    bool LoadSettingsFromPath(const std::string& path) override { return m_view.LoadSettingsFromPath(path); }
    void ReloadAnalysisBackup() override { m_view.ReloadAnalysisBackup(); }
    // Any answer but OK gives 0, whatever channel the dialog held at that moment.
    int AskChannelToAnalyse() override {
        Csel_da_ch dialog(m_view.GetFrame());
        return dialog.ShowModal() == wxID_OK ? dialog.m_nChoice : 0;
    }
    void Repaint() override { m_view.Repaint(); }
    void UpdateScaleControls(int displayMode) override { m_view.UpdateScaleControls(displayMode); }
    void BestYScaleForDataComparison() override { m_view.OnBestYScaleForDataComparison(); }
    void SaveCalcSettings() override { m_view.SaveCalcSettings(); }
    int SelectionLeft() override { return m_view.SelectionEdges().first; }
    int SelectionRight() override { return m_view.SelectionEdges().second; }
    void DrawTimeSpanReadout(float span, int left, int right, int y) override {
        m_view.DrawTimeSpanReadout(span, left, right, y);
    }
    // The height depends on the font selected in the buffer, so the text font is selected first,
    // and it stays selected afterwards. "Ag" has a capital and a descender, which makes the extent
    // that of a full line. Without a back buffer the height is 0.
    int ReadoutTextHeight() override {
        CMemDC* buffer = m_view.BackBuffer();
        if (!buffer) return 0;
        buffer->Dc().SelectFont(m_view.Fonts()[kFontText]);
        return buffer->Dc().GetTextExtent("Ag").cy;
    }
    int GeneratorFrequencyField() override { return m_view.GeneratorFrequencyField(); }
    // The calling thread sleeps, so no window events are handled meanwhile. The value must not be
    // negative: the cast to unsigned would turn it into a very long wait.
    void Pause(int milliseconds) override { wxMilliSleep(static_cast<unsigned long>(milliseconds)); }

private:
    CFormTest& m_view;
};

}  // namespace

// The leading :: picks the free function of the same name, since plain lookup inside the class
// would stop at this member. Without a document the answer is 0 and no command runs.
int CFormTest::EnterDataAnalysis() {
    CVantiroDoc* doc = GetDocument();
    if (!doc) return 0;
    FormAnalysisHost host(*this);
    return ::EnterDataAnalysis(*doc, host);
}

bool CFormTest::ExitDataAnalysis() {
    FormAnalysisHost host(*this);
    return ::ExitDataAnalysis(host);
}

// A negative count is taken as 0, because the cast to size_t would make it a huge length. The
// pointer must be good for the given count of values. Both outputs are overwritten on each call,
// so a caller need not set them first; DetermineEndpoint passes the processed sensor's limits
// straight in.
void CFormTest::GetRecentRange(const double* values, int count, double& minimum, double& maximum) {
    const ValueRange range = RecentRange(std::span<const double>(values, static_cast<size_t>(std::max(count, 0))),
                                         g_SampleCount);
    minimum = range.minimum;
    maximum = range.maximum;
}

void CFormTest::OnExitDataAnalysisMode() {
    FormAnalysisHost host(*this);
    ::OnExitDataAnalysisMode(host);
}

namespace {

// These options need the host alone, so unlike the commands run through RunAnalysis they also go
// ahead without a document.
void ViewOption(CFormTest& view, int command) {
    FormAnalysisHost host(view);
    OnAnalysisViewOption(host, command);
}

// Runs one of the commands of src/analysis on the view's document.
template <typename Command, typename... Args>
void RunAnalysis(CFormTest& view, Command command, Args... args) {
    // With no document the command is dropped without a message.
    CVantiroDoc* doc = view.GetDocument();
    if (!doc) return;
    FormAnalysisHost host(view);
    // A command used here must take the document, then the host, then its own arguments in the
    // order given. OnSine, for example, ends as OnTransform(doc, host, TransformKind::Sine).
    command(*doc, host, args...);
}

}  // namespace

void CFormTest::OnViewOriginalDataOnly() { ViewOption(*this, kCommandOriginalDataOnly); }
void CFormTest::OnViewProcessedDataOnly() { ViewOption(*this, kCommandProcessedDataOnly); }
void CFormTest::OnViewOriginalAndProcessedOverlap() { ViewOption(*this, kCommandOriginalAndProcessedOverlap); }
void CFormTest::OnViewOriginalAndProcessedSeparate() { ViewOption(*this, kCommandOriginalAndProcessedSeparate); }

// The transforms share one command and differ only in the kind passed on, so a new one needs a
// TransformKind and a line like these.
void CFormTest::OnAbsolute() { RunAnalysis(*this, OnTransform, TransformKind::Absolute); }
void CFormTest::OnArccosine() { RunAnalysis(*this, OnTransform, TransformKind::Arccosine); }
void CFormTest::OnArcsine() { RunAnalysis(*this, OnTransform, TransformKind::Arcsine); }
void CFormTest::OnArctangent() { RunAnalysis(*this, OnTransform, TransformKind::Arctangent); }
void CFormTest::OnCosine() { RunAnalysis(*this, OnTransform, TransformKind::Cosine); }
void CFormTest::OnExponent() { RunAnalysis(*this, OnTransform, TransformKind::Exponent); }
void CFormTest::OnInverse() { RunAnalysis(*this, OnTransform, TransformKind::Inverse); }
void CFormTest::OnLogarithm() { RunAnalysis(*this, OnTransform, TransformKind::Logarithm); }
void CFormTest::OnLogarithmBase10() { RunAnalysis(*this, OnTransform, TransformKind::Logarithm10); }
void CFormTest::OnSine() { RunAnalysis(*this, OnTransform, TransformKind::Sine); }
void CFormTest::OnSquare() { RunAnalysis(*this, OnTransform, TransformKind::Square); }
void CFormTest::OnSquareRoot() { RunAnalysis(*this, OnTransform, TransformKind::SquareRoot); }
void CFormTest::OnTangent() { RunAnalysis(*this, OnTransform, TransformKind::Tangent); }

void CFormTest::SquareChannel(int flag, int sourceRow, int destinationRow) {
    RunAnalysis(*this, ::SquareChannel, flag, sourceRow, destinationRow);
}

void CFormTest::OnDifferentiation() { RunAnalysis(*this, ::OnDifferentiation); }
void CFormTest::OnDifferentiationSlowVaryingRate() { RunAnalysis(*this, ::OnDifferentiationSlowVaryingRate); }
void CFormTest::OnDifferentiationBouncingMotion() { RunAnalysis(*this, ::OnDifferentiationBouncingMotion); }
void CFormTest::OnIntegration() { RunAnalysis(*this, ::OnIntegration); }
void CFormTest::DifferentiateChannel(int step, int halfWidth, int analysisState) {
    RunAnalysis(*this, ::DifferentiateChannel, step, halfWidth, analysisState);
}
void CFormTest::FitSlopeWindow(int step, int halfWidth) { RunAnalysis(*this, ::FitSlopeWindow, step, halfWidth); }
void CFormTest::DifferentiateKinematicChannel() { RunAnalysis(*this, ::DifferentiateKinematicChannel); }
void CFormTest::OnStatistics() { RunAnalysis(*this, ::OnStatistics); }
void CFormTest::OnInstantaneousFrequency() { RunAnalysis(*this, ::OnInstantaneousFrequency); }
// This works without a document or a host. The generator frequency is read at the moment of the
// call, so an edit in the field counts at once.
void CFormTest::CenterProcessedRange() { ::CenterProcessedRange(GeneratorFrequencyField()); }
int CFormTest::FrequencyToSample(double frequency, int row) {
    return ::FrequencyToSample(frequency, row, GeneratorFrequencyField());
}

// There are two sources. Before the controls exist, the stored member answers; once they do, only
// the text of the edit field counts. "500" gives 500, while an empty field, "500 Hz" or a missing
// edit control gives 0 and not the stored member.
int CFormTest::GeneratorFrequencyField() {
    if (!m_pControls) return m_nGeneratorFrequency;
    long frequency = 0;
    if (wxTextCtrl* edit = m_pControls->Edit(IDC_FREQUENCY_EDIT)) {
        // A text that is not wholly a number must count as 0, whatever ToLong has left in the
        // variable.
        if (!edit->GetValue().ToLong(&frequency)) frequency = 0;
    }
    return static_cast<int>(frequency);
}
