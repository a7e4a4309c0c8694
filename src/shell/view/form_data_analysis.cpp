// The view's data-analysis members: analysis mode and its backup, the transforms, differentiation,
// integration, statistics and the instantaneous frequency, over the wx-free commands of src/analysis.
#include <algorithm>
#include <utility>

#include <wx/textctrl.h>
#include <wx/utils.h>

#include "analysis/analysis_commands.h"
#include "analysis/analysis_mode.h"
#include "analysis/channel_transformations.h"
#include "analysis/curve_fit_commands.h"
#include "display/enlarged_trace.h"
#include "analysis/statistics.h"
#include "display/mem_dc.h"
#include "display/scope_painter.h"
#include "sensors/install_folder.h"
#include "shell/dialogs/analysis_dialogs.h"
#include "shell/dialogs/curve_fit_dialogs.h"
#include "shell/dialogs/transformation_dialogs.h"
#include "shell/view/form_controls.h"
#include "shell/view/form_test.h"
#include "shell/app/vantiro_doc.h"
#include "state/acquisition_state.h"
#include "state/painter_state.h"
#include "shell/app/program.h"

namespace {

// What the analysis commands ask of the view.
class FormAnalysisHost : public AnalysisHost {
public:
    // Holds a plain reference to the view. Each host is made on the stack for one command and ends
    // with it, so it must not be kept by a command for later use.
    explicit FormAnalysisHost(CFormTest& view) : m_view(view) {}

    AnalysisSession& Session() override { return m_view.m_AnalysisSession; }

    int DisplaySampleCount() override { return m_view.GetDisplaySampleCount(); }
    void MakeInstallFolderCurrent() override { ChangeToInstallFolder(Program()); }
    bool SaveDocumentToPath(const std::string& path) override { return m_view.SaveDocumentToPath(path); }
    bool LoadSettingsFromPath(const std::string& path) override { return m_view.LoadSettingsFromPath(path); }
    void ReloadAnalysisBackup() override { m_view.ReloadAnalysisBackup(); }
    int AskChannelToAnalyse() override {
        // Gives 0 when the dialog is closed with anything but OK, so a caller has to take 0 as "no
        // channel chosen".
        Csel_da_ch dialog(m_view.GetFrame());
        return dialog.ShowModal() == wxID_OK ? dialog.m_nChoice : 0;
    }
    void Repaint() override { m_view.Repaint(); }
    void UpdateScaleControls() override { m_view.UpdateScaleControls(); }
    void BestYScaleForDataComparison() override { m_view.OnBestYScaleForDataComparison(); }
    void SaveCalcSettings() override { m_view.SaveCalcSettings(); }
    // The edges are asked of the view anew at each call, so a command that needs them to stay the
    // same while it works should read them once and keep them.
    int SelectionLeft() override { return m_view.SelectionEdges().first; }
    int SelectionRight() override { return m_view.SelectionEdges().second; }
    void DrawTimeSpanReadout(float span, int left, int right, int y) override {
        m_view.DrawTimeSpanReadout(span, left, right, y);
    }
    int ReadoutTextHeight() override {
        // The font is selected before measuring because the extent depends on the font the buffer
        // holds at that moment, and it stays selected afterwards. Without a back buffer the height
        // is 0.
        CMemDC* buffer = m_view.BackBuffer();
        if (!buffer) return 0;
        buffer->Dc().SelectFont(m_view.Fonts()[kFontText]);
        return buffer->Dc().GetTextExtent("Ag").cy;
    }
    int GeneratorFrequencyField() override { return m_view.GeneratorFrequencyField(); }
    // Blocks the calling thread, so no events are handled meanwhile. The cast would turn a
    // negative time into a very long one, so the time must be 0 or more.
    void Pause(int milliseconds) override { wxMilliSleep(static_cast<unsigned long>(milliseconds)); }

private:
    CFormTest& m_view;
};

// Runs one of the commands of src/analysis on the program's state and the view's document over the view as
// its host; without a document nothing runs and the command's result is its zero (0, false).
template <typename Command, typename... Args>
auto RunAnalysis(CFormTest& view, Command&& command, Args&&... args) {
    using Result = decltype(command(std::declval<ProgramState&>(), std::declval<CVantiroDoc&>(),
                                    std::declval<AnalysisHost&>(), args...));
    // The result type is taken from the command itself, so one template serves commands that
    // return a number, a bool or nothing; Result() is valid for void as well. A command has to
    // take the state, the document and the host in this order, followed by its own arguments. The
    // host lives until the command returns.
    CVantiroDoc* doc = view.GetDocument();
    if (!doc) return Result();
    FormAnalysisHost host(view);
    return command(Program(), *doc, host, std::forward<Args>(args)...);
}

}  // namespace

// The leading :: is needed here and below wherever a free function shares its name with a member:
// inside the class the bare name would mean the member. A 0 from here can also mean that there was
// no document.
int CFormTest::EnterDataAnalysis() { return RunAnalysis(*this, ::EnterDataAnalysis); }

bool CFormTest::ExitDataAnalysis() {
    // Does not go through RunAnalysis, since the command takes no document. Leaving the analysis
    // mode therefore works even when the view has none.
    FormAnalysisHost host(*this);
    return ::ExitDataAnalysis(Program(), host);
}

void CFormTest::GetRecentRange(const double* values, int count, double& minimum, double& maximum) {
    // A negative count is taken as 0 and gives an empty span; cast directly, it would become a
    // huge length and the span would run far past the values.
    const ValueRange range = RecentRange(std::span<const double>(values, static_cast<size_t>(std::max(count, 0))),
                                         Program().acquisition.sampleCount);
    minimum = range.minimum;
    maximum = range.maximum;
}

void CFormTest::OnExitDataAnalysisMode() {
    FormAnalysisHost host(*this);
    ::OnExitDataAnalysisMode(Program(), host);
}

namespace {

// Shared by the four view choices below, which differ only in the command they pass. Like the exit
// from the mode, it needs no document.
void ViewOption(CFormTest& view, int command) {
    FormAnalysisHost host(view);
    OnAnalysisViewOption(Program(), host, command);
}

}  // namespace

void CFormTest::OnViewOriginalDataOnly() { ViewOption(*this, kCommandOriginalDataOnly); }
void CFormTest::OnViewProcessedDataOnly() { ViewOption(*this, kCommandProcessedDataOnly); }
void CFormTest::OnViewOriginalAndProcessedOverlap() { ViewOption(*this, kCommandOriginalAndProcessedOverlap); }
void CFormTest::OnViewOriginalAndProcessedSeparate() { ViewOption(*this, kCommandOriginalAndProcessedSeparate); }

// These handlers differ only in the kind they pass. RunAnalysis puts it after the state, the
// document and the host, and without a document they do nothing.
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

bool CFormTest::SquareChannel(int flag, int sourceRow, int destinationRow) {
    // Also false when there is no document, in which case the command has not run at all.
    return RunAnalysis(*this, ::SquareChannel, flag, sourceRow, destinationRow);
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
// This and FrequencyToSample take the generator frequency as a plain number instead of asking a
// host for it. They need no document and read the field afresh at each call.
void CFormTest::CenterProcessedRange() { ::CenterProcessedRange(Program(), GeneratorFrequencyField()); }
int CFormTest::FrequencyToSample(double frequency, int row) {
    return ::FrequencyToSample(Program(), frequency, row, GeneratorFrequencyField());
}

int CFormTest::GeneratorFrequencyField() {
    // Before the controls exist the stored frequency stands in for the field.
    if (!m_pControls) return m_nGeneratorFrequency;
    long frequency = 0;
    if (wxTextCtrl* edit = m_pControls->Edit(IDC_FREQUENCY_EDIT)) {
        // The whole text has to be a number: "440" gives 440, while "440x" or an empty field gives
        // 0. The reset is needed because ToLong may store the part it could read even when it
        // returns false.
        if (!edit->GetValue().ToLong(&frequency)) frequency = 0;
    }
    return static_cast<int>(frequency);
}

namespace {

// The fits' questions as the view's modal dialogs.
class FormFitQuestions : public FitQuestions {
public:
    explicit FormFitQuestions(CFormTest& view) : m_view(view) {}
    // A cancelled dialog gives an empty optional, which a fit can tell apart from any degree, 0
    // included. AskKnownC does likewise: cancelling is not the same as a KnownC whose flag is
    // false.
    std::optional<int> AskDegree() override {
        CCurveFitting dialog(m_view.GetFrame());
        if (dialog.ShowModal() != wxID_OK) return std::nullopt;
        return dialog.m_nDegree;
    }
    std::optional<KnownC> AskKnownC() override {
        CCurveFittingCoefC dialog(m_view.GetFrame());
        if (dialog.ShowModal() != wxID_OK) return std::nullopt;
        return KnownC{dialog.m_bKnown, dialog.m_dC};
    }

private:
    CFormTest& m_view;
};

}  // namespace

void CFormTest::RunCurveFitCommand(int commandId) {
    // Lives on the stack and is captured by reference below. That holds because RunAnalysis calls
    // the command before it returns.
    FormFitQuestions questions(*this);
    RunAnalysis(*this, [&](ProgramState& state, DocumentData& doc, AnalysisHost& host) {
        // The first four cases share FitLeastSquares and differ in its last argument, 1 to 4,
        // which tells it the form of the fit. Any id without a case goes to OnFitNonlinearCommand
        // together with the id itself, so a new command of another sort needs its own case here.
        switch (commandId) {
            case kCommandFitPolynomial: ::FitLeastSquares(state, doc, host, questions, 1); break;
            case kCommandFitInversePolynomial: ::FitLeastSquares(state, doc, host, questions, 2); break;
            case kCommandFitInversePower: ::FitLeastSquares(state, doc, host, questions, 3); break;
            case kCommandFitPowerTerm: ::FitLeastSquares(state, doc, host, questions, 4); break;
            case kCommandLinearRegression: ::OnLinearRegression(state, doc, host); break;
            default: ::OnFitNonlinearCommand(state, doc, host, questions, commandId); break;
        }
    });
}

void CFormTest::RefitFitOverlays() { RunAnalysis(*this, ::RefitLoadedOverlays); }

namespace {

// Works for any dialog that is made from the frame and has the fields m_dA, m_dB, m_strA and
// m_strB. The texts travel with the numbers because ApplyLinearTransformation takes both.
template <typename Dialog>
std::optional<TransformQuestions::Linear> AskLinear(CFormTest& view) {
    Dialog dialog(view.GetFrame());
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return TransformQuestions::Linear{dialog.m_dA, dialog.m_dB, dialog.m_strA, dialog.m_strB};
}

// The transformations' questions as the view's modal dialogs; the enlarged trace on the back buffer.
class FormTransformQuestions : public TransformQuestions {
public:
    explicit FormTransformQuestions(CFormTest& view) : m_view(view) {}
    std::optional<Linear> AskLinearTransformation() override { return AskLinear<Clineart>(m_view); }
    std::optional<Linear> AskReorientation() override { return AskLinear<CReOrient>(m_view); }
    std::optional<Combination> AskCombination() override {
        Cdatatransformation dialog(m_view.GetFrame());
        if (dialog.ShowModal() != wxID_OK) return std::nullopt;
        return Combination{dialog.m_nA, dialog.m_nB, dialog.m_nResult, dialog.m_nOperator};
    }
    int AskReorientationChannel() override {
        CSelReoriCh dialog(m_view.GetFrame());
        return dialog.ShowModal() == wxID_OK ? dialog.m_nChoice : 0;
    }
    std::optional<Enlargement> AskEnlargement() override {
        Cenlargement dialog(m_view.GetFrame());
        // Set before the dialog is shown, so that the factor starts at 1, which leaves sizes as
        // they are, and not after it, where it would overwrite the answer.
        dialog.m_dFactor = 1;
        if (dialog.ShowModal() != wxID_OK) return std::nullopt;
        return Enlargement{dialog.m_dFactor, dialog.m_dCentreX, dialog.m_dCentreY};
    }
    void DrawEnlargedXYTrace(const EnlargedTrace& trace) override {
        // Without a back buffer nothing is drawn, and nothing is copied to the screen either.
        CMemDC* buffer = m_view.BackBuffer();
        if (!buffer) return;
        ::DrawEnlargedXYTrace(Program(), buffer->Dc(), trace,
                              {gfx::PenStyle::Solid, Program().painters.thickTraces ? 2 : 1, kHighlightYellow});
        // The trace has so far been drawn on the back buffer only; this copy brings it to the
        // window.
        m_view.BlitBackBuffer();
    }

private:
    CFormTest& m_view;
};

}  // namespace

void CFormTest::RunTransformCommand(int commandId) {
    FormTransformQuestions questions(*this);
    RunAnalysis(*this, [&](ProgramState& state, DocumentData& doc, AnalysisHost& host) {
        // An id without a case does nothing here, unlike in RunCurveFitCommand, where it goes on
        // to the nonlinear fits. Each command gets the questions object and asks through it for
        // what it needs.
        switch (commandId) {
            case kCommandLinearTransformation: ::OnLinearTransformation(state, doc, host, questions); break;
            case kCommandDataTransformation: ::OnDataTransformation(state, doc, host, questions); break;
            case kCommandReorientateGraph: ::OnReorientateGraph(state, doc, host, questions); break;
            case kCommandEnlargement: ::OnEnlargement(state, doc, host, questions); break;
            default: break;
        }
    });
}

bool CFormTest::ApplyLinearTransformation(int sourceRow, int destinationRow, double a, double b,
                                          const std::string& aText, const std::string& bText) {
    return RunAnalysis(*this, ::ApplyLinearTransformation, sourceRow, destinationRow, a, b, aText, bText);
}

bool CFormTest::CombineChannels(int rowA, int rowB, int resultRow, int operation) {
    // A lambda and not the function's name, because CombineChannels is called with a span in
    // CombineWholeChannels and without one here. A default argument or a choice between overloads
    // does not survive being passed on by name.
    return RunAnalysis(*this, [&](ProgramState& state, DocumentData& doc, AnalysisHost& host) {
        return ::CombineChannels(state, doc, host, rowA, rowB, resultRow, operation);
    });
}

bool CFormTest::CombineWholeChannels(int rowA, int rowB, int resultRow, int operation) {
    // Covers the samples from 0 up to the display count, where CombineChannels above leaves the
    // span to the command. A negative count becomes 0, which makes the span empty.
    const SampleSpan whole{0, std::max(GetDisplaySampleCount(), 0)};
    return RunAnalysis(*this, [&](ProgramState& state, DocumentData& doc, AnalysisHost& host) {
        return ::CombineChannels(state, doc, host, rowA, rowB, resultRow, operation, whole);
    });
}
