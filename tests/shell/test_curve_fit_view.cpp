// The curve fits on the real view: over time they fill the processed channel and write the equation;
// in the X-Y views they fit an overlay once; failures change nothing; the overlay travels with the file.
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include <cstdio>

#include "analysis/curve_fit_commands.h"
#include "analysis_view_fixture.h"
#include "display/mem_dc.h"
#include "shell/dialogs/curve_fit_dialogs.h"
#include "state/data_file_format.h"
#include "state/document_data.h"
#include "state/scale_state.h"
#include "shell/app/program.h"

using namespace analysis_view;

namespace {

// Types a degree into "Curve Fitting" and presses OK (or Cancel).
class AnswerDegree : public wxExpectModalBase<CCurveFitting> {
public:
    // Only the pointer is kept, so the text has to outlive the expectation, as a string literal
    // does. The result is the answer given once the degree has been accepted.
    explicit AnswerDegree(const char* typed, int result = wxID_OK) : m_typed(typed), m_result(result) {}
    // Mutable because OnInvoked is const and still has to record whether the dialog took the
    // degree.
    mutable bool m_accepted = false;

protected:
    // Called in place of the modal loop, so it makes the transfer itself. A refused degree answers
    // Cancel whatever result was asked for. With wxID_CANCEL as the result, the degree has already
    // reached the dialog's members when Cancel is returned.
    int OnInvoked(CCurveFitting* dialog) const override {
        dialog->DegreeEdit()->ChangeValue(m_typed);
        m_accepted = dialog->TransferDataFromWindow();
        return m_accepted ? m_result : wxID_CANCEL;
    }

private:
    const char* m_typed;
    int m_result;
};

// Answers the question about C with yes and a value, so the fit takes C as given.
class AnswerKnownC : public wxExpectModalBase<CCurveFittingCoefC> {
public:
    explicit AnswerKnownC(const char* c) : m_c(c) {}

protected:
    int OnInvoked(CCurveFittingCoefC* dialog) const override {
        dialog->YesButton()->SetValue(true);
        dialog->CEdit()->ChangeValue(m_c);
        return dialog->TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
    }

private:
    const char* m_c;
};

// The numbers after "A = ", "B = " ... of a result line.
double Term(const std::string& line, char letter) {
    const std::string key = std::string(1, letter) + " = ";
    const size_t at = line.find(key);
    // NAN fails every EXPECT_NEAR, and isnan can test for a term that should be absent. Otherwise
    // strtod reads up to the first character that is no part of a number: "A = 2.5, B = 3" gives 3
    // for B.
    if (at == std::string::npos) return NAN;
    return std::strtod(line.c_str() + at + key.size(), nullptr);
}

// Builds records from formulas and looks for the drawn fit in the back buffer. Values are stored
// as sample codes, so each recording sets sensors and scales first and converts afterwards.
class CurveFitViewTest : public AnalysisViewTest {
protected:
    // The sensor box (its channels keep their sensors' ranges) on a range of -10 to 10 V holding f(t) over 1 s.
    void Recording(const std::function<double(double)>& f) {
        // The zeros only give the channels their size. The real samples follow once the sensor's
        // range and the scales are in place, because ValueToSampleCode converts with them.
        SensorBoxRecording(0, [](int) { return int16_t{0}; });
        DefineSensor(kSensor, "Test Sensor", "V", -10, 10);
        UpdateChannelScales(Program());
        SampleBuffer& one = Channel(1);
        const double dt = 1.0 / Program().document.samplingRateF;
        for (size_t i = 0; i < one.size(); ++i)
            one[i] = static_cast<int16_t>(ValueToSampleCode(Program().acquisition, f(i * dt), 1));
    }
    // Channel 2 = 3 x channel 1 + 1, seen in X-Y view 22.
    void XYRecording() {
        // A sawtooth of codes from -30000 to 29970 in steps of 30, repeated every 2000 samples,
        // which stays inside int16_t.
        SensorBoxRecording(0, [](int i) { return static_cast<int16_t>((i % 2000) * 30 - 30000); });
        DefineSensor(kSecondSensor, "Second Sensor", "mV", -5, 5);
        // channelSensor counts from 0 while Channel() counts from 1, so entry 1 belongs to channel
        // 2.
        Program().acquisition.channelSensor[1] = kSecondSensor;
        UpdateChannelScales(Program());
        SampleBuffer& one = Channel(1);
        SampleBuffer& two = Channel(2);
        // Channel 2 is worked out from the code stored in channel 1, not from an ideal value, so
        // only channel 2's own rounding takes the pairs off the line.
        for (size_t i = 0; i < one.size(); ++i)
            two[i] = static_cast<int16_t>(
                ValueToSampleCode(Program().acquisition, 3 * RawToPhysical(Program().acquisition, one[i], 1) + 1, 2));
        // The view decides what a fit command does: in an X-Y view it makes an overlay and leaves
        // the processed channel alone.
        Program().display.displayMode = DisplayMode::Channel2VsChannel1;
    }
    // View 22 with channel 2 = f(channel 1).
    void XYModelRecording(const std::function<double(double)>& f) {
        // Supplies the sensors, scales, view and channel 1; only channel 2 is then overwritten.
        XYRecording();
        SampleBuffer& one = Channel(1);
        SampleBuffer& two = Channel(2);
        for (size_t i = 0; i < one.size(); ++i)
            two[i] = static_cast<int16_t>(
                ValueToSampleCode(Program().acquisition, f(RawToPhysical(Program().acquisition, one[i], 1)), 2));
    }
    // The back buffer as it is now (a copy: the buffer's own bitmap stays selected for drawing).
    wxImage BackBufferImage() {
        CMemDC& buffer = *m_view->BackBuffer();
        const wxSize size = buffer.Bitmap().GetSize();
        wxBitmap copy(size);
        wxMemoryDC target(copy);
        // The buffer draws in client coordinates.
        target.Blit(0, 0, size.GetWidth(), size.GetHeight(), &buffer.Native(), buffer.Rect().left, buffer.Rect().top);
        // The copy has to be released from the DC before it is converted, since a bitmap still
        // selected for drawing may not be read.
        target.SelectObject(wxNullBitmap);
        return copy.ConvertToImage();
    }
    // Yellow with a little tolerance. The point has to lie inside the image, as nothing is checked
    // here.
    static bool FitColour(const wxImage& image, int x, int y) {
        return image.GetRed(x, y) > 240 && image.GetGreen(x, y) > 240 && image.GetBlue(x, y) < 16;
    }
    // Whether the back buffer shows the fit colour above the plot.
    bool FitColourAbovePlot() {
        const wxImage image = BackBufferImage();
        const gfx::Rect& r = m_view->BackBuffer()->Rect();
        const PlotRect& p = Program().display.plotRect;
        // Stops 3 pixels short of the plot, so the width of a line running along its top edge does
        // not count. Subtracting the buffer's origin turns client coordinates into image
        // coordinates.
        for (int y = 0; y < p.top - 3 - r.top; ++y)
            for (int x = p.left - r.left; x < p.left + p.width16 - r.left; ++x)
                if (FitColour(image, x, y)) return true;
        return false;
    }
    // Whether the back buffer shows the fit colour within 3 pixels of the point (x, y) of the X-Y plot.
    bool FitColourNear(double x, double y) {
        const PlotRect& p = Program().display.plotRect;
        auto pixel = [](int channel, double value, int size) {
            const double s = ChannelAmpStepValue(Program(), channel), centre = ChannelCentreValue(Program(), channel);
            // The plot spans 16 amplitude steps around the centre value. With a step of 0.125 and
            // centre 0, the value 0.5 on a plot 400 pixels wide lies 0.5 / 2 * 400 = 100 pixels
            // from the middle.
            return (value - centre) / (16 * s) * size;
        };
        const int px = p.left + p.width16 / 2 + static_cast<int>(pixel(1, x, p.width16));
        // Subtracted because pixel rows count downwards while values grow upwards.
        const int py = p.top + p.height / 2 - static_cast<int>(pixel(2, y, p.height));
        const wxImage image = BackBufferImage();
        const gfx::Rect& r = m_view->BackBuffer()->Rect();
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const int bx = px + dx - r.left, by = py + dy - r.top;
                // Points outside the image are skipped, so a value far off the plot gives false
                // and no read out of range.
                if (bx < 0 || by < 0 || bx >= image.GetWidth() || by >= image.GetHeight()) continue;
                if (FitColour(image, bx, by)) return true;
            }
        return false;
    }
};

TEST_F(CurveFitViewTest, PolynomialOverTimeFillsTheProcessedChannel) {
    Recording([](double t) { return 2 + 3 * t; });
    // The macro runs the command and fails the test if the expected dialog does not appear.
    wxTEST_DIALOG(Command(kCommandFitPolynomial), AnswerDegree("1"));
    // Over time the result is a processed record: the mode, the view and channel 2's sensor all
    // change together.
    EXPECT_EQ(Program().acquisition.analysisMode, 1);
    EXPECT_EQ(Program().display.displayMode, DisplayMode::OriginalAndProcessedOverlap);
    EXPECT_EQ(Program().acquisition.channelSensor[1], kProcessedSensor);
    EXPECT_EQ(Program().sensors.sensorName[kProcessedSensor], "Curve Fitting(Original Data)");
    EXPECT_EQ(Program().painters.fitResult.equationShown, 1);
    const std::string& line = Program().painters.fitResult.equationLine1;
    // rfind with position 0 tests for a prefix only.
    EXPECT_EQ(line.rfind("Equation of the Curve: A = ", 0), 0u) << line;
    // The terms are printed in rising powers: for 2 + 3t, A is the constant and B the slope.
    EXPECT_NEAR(Term(line, 'A'), 2, 5e-4) << line;
    EXPECT_NEAR(Term(line, 'B'), 3, 5e-4) << line;
    EXPECT_NE(line.find("r = 1.000"), std::string::npos) << line;
    // The processed channel holds the line: its values match the data within a code step.
    const SampleBuffer& two = Channel(2);
    for (int i : {0, 1000, 11025, Count() - 1}) {
        const double t = i / Program().document.samplingRateF;
        EXPECT_NEAR(RawToPhysical(Program().acquisition, two[static_cast<size_t>(i)], 2), 2 + 3 * t, 2e-3) << i;
    }
    EXPECT_TRUE(Boxes().empty());

    // A second fit works on the processed data and wraps the title.
    wxTEST_DIALOG(Command(kCommandFitPolynomial), AnswerDegree("2"));
    EXPECT_EQ(Program().sensors.sensorName[kProcessedSensor], "Curve Fitting( Curve Fitting(Original Data) )");
    // The data is already a straight line, so the square term of a second-degree fit has to
    // vanish.
    EXPECT_NEAR(Term(Program().painters.fitResult.equationLine1, 'C'), 0, 1e-4);
}

TEST_F(CurveFitViewTest, AnIllegalDegreeKeepsTheDialogOpen) {
    Recording([](double t) { return t; });
    // Out of range on both sides, not whole, not a number, and too large for a double. Each has to
    // be refused with exactly one box.
    for (const char* typed : {"11", "0", "2.5", "abc", "nan", "1e999"}) {
        SCOPED_TRACE(typed);
        CCurveFitting dialog(m_frame);
        dialog.DegreeEdit()->ChangeValue(typed);
        // The boxes add up over the rounds, so they are cleared to make the count of one hold for
        // this text alone.
        m_boxes->Clear();
        EXPECT_FALSE(dialog.TransferDataFromWindow());
        ASSERT_EQ(Boxes().size(), 1u);
        // Only the two whole numbers out of range have their wording checked; for the others a
        // single box is enough.
        if (std::string(typed) == "11" || std::string(typed) == "0") {
            EXPECT_EQ(Boxes()[0].text, "Illegal value!");
        }
    }
}

TEST_F(CurveFitViewTest, KnownCFitsTheDataMinusC) {
    Recording([](double t) { return 2 + 3 * std::exp(-t); });
    // With C given as 2, the fit sees 3 exp(-t), so A comes out as 3 and B as -1.
    wxTEST_DIALOG(Command(kCommandFitExponentialPlusC), AnswerKnownC("2"));
    EXPECT_EQ(Program().painters.fitResult.nonlinearModel, 1);
    EXPECT_EQ(Program().painters.fitResult.cKnown, 1);
    const std::string& line = Program().painters.fitResult.equationLine1;
    // A given C is no result of the fit and is not printed as a term.
    EXPECT_EQ(line.find("C ="), std::string::npos) << line;
    EXPECT_NEAR(Term(line, 'A'), 3, 1e-3) << line;
    EXPECT_NEAR(Term(line, 'B'), -1, 1e-3) << line;
    EXPECT_EQ(Program().display.displayMode, DisplayMode::OriginalAndProcessedOverlap);
    // The curve stored is the model plus C.
    EXPECT_NEAR(RawToPhysical(Program().acquisition, Channel(2)[0], 2), 5, 2e-3);

    // The next exponential command forgets C.
    Command(kCommandFitExponential);
    EXPECT_EQ(Program().painters.fitResult.cKnown, 0);
}

TEST_F(CurveFitViewTest, FailuresShowAMessageAndChangeNothing) {
    struct Case {
        const char* name;
        std::function<double(double)> f;
        int command;
        const char* message;
    };
    // A flat record has no oscillation to fit. 1 - 4t changes sign at t = 0.25, which A exp(Bt)
    // cannot do for any A and B.
    const Case cases[] = {
        {"sine on a flat record", [](double) { return 1.0; }, kCommandFitSine,
         "This curve cannot be fitted to your data.\nNothing has been changed."},
        {"exponential crossing 0", [](double t) { return 1 - 4 * t; }, kCommandFitExponential,
         "This curve cannot be fitted to your data.\nNothing has been changed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recording(c.f);
        // Set to 0 ahead of the command, so that the same check afterwards speaks for this command
        // only.
        Program().acquisition.analysisMode = 0;
        // A copy, so it still holds the old samples if the command alters the channel.
        const SampleBuffer before = Channel(1);
        m_boxes->Clear();
        Command(c.command);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].text, c.message);
        EXPECT_EQ(Program().acquisition.analysisMode, 0);
        EXPECT_EQ(Channel(1), before);
        EXPECT_EQ(Program().painters.fitResult.equationLine1.find("nan"), std::string::npos);
    }
}

TEST_F(CurveFitViewTest, APartialRecordRefusesTheNonlinearFits) {
    Recording([](double t) { return std::exp(-t); });
    // Half the samples stand for a capture stopped at 0.5 s of the 1 s record; the refusal has to
    // come before the analysis mode changes.
    Program().acquisition.sampleCount = Count() / 2;
    Command(kCommandFitSine);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text,
              "To perform this curve fitting function, please capture data for the full duration (1 s).");
    EXPECT_EQ(Program().acquisition.analysisMode, 0);
}

TEST_F(CurveFitViewTest, RegressionInTheXYViewFitsAnOverlayOnce) {
    XYRecording();
    Command(kCommandLinearRegression);
    // The overlays are flagged by position: entry 0 is the regression, 1 the non-linear fit, 2 the
    // least-squares fit. View and analysis mode stay as they were.
    EXPECT_EQ(Program().document.processedDataFlags[0], 1);
    EXPECT_EQ(Program().display.displayMode, DisplayMode::Channel2VsChannel1);
    EXPECT_EQ(Program().acquisition.analysisMode, 0);
    EXPECT_NEAR(Program().painters.fitResult.regressionSlope, 3, 1e-3);
    EXPECT_NEAR(Program().painters.fitResult.regressionIntercept, 1, 1e-3);
    // The printed slope is expected just under 3, because the fit works on rounded sample codes. A
    // change in rounding or number format shows up here first.
    EXPECT_EQ(Program().painters.fitResult.equationLine1.rfind("Equation of the Straight Line: y = (2.99", 0), 0u)
        << Program().painters.fitResult.equationLine1;
    EXPECT_NE(Program().painters.fitResult.equationLine1.find(", r = 1.000"), std::string::npos);

    // View 21 fits channel 1 against channel 2: slope 1/3.
    Program().display.displayMode = DisplayMode::Channel1VsChannel2;
    Command(kCommandLinearRegression);
    // Swapping the axes turns y = 3x + 1 into x = (y - 1) / 3. The regression overlay was already
    // on, so this also shows that the command fits again for the new view.
    EXPECT_NEAR(Program().painters.fitResult.regressionSlope, 1.0 / 3, 1e-3);
    m_view->Repaint();
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(CurveFitViewTest, CancelInTheXYDegreeDialogChangesNothing) {
    XYRecording();
    // The dialog accepts degree 2 before Cancel is answered, so the command has to go by the
    // answer and not by the degree.
    wxTEST_DIALOG(Command(kCommandFitPolynomial), AnswerDegree("2", wxID_CANCEL));
    EXPECT_EQ(Program().document.processedDataFlags[2], 0);
    EXPECT_EQ(Program().painters.fitResult.equationShown, 0);
    // With an overlay shown, Cancel under another type keeps the overlay's type and terms.
    wxTEST_DIALOG(Command(kCommandFitPolynomial), AnswerDegree("1"));
    // Copied, because the state it is compared with could be changed by the next command.
    const std::vector<double> terms = Program().painters.fitResult.coefficients;
    // A different fit type is the sharper test: the type must not be stored before the dialog has
    // been confirmed.
    wxTEST_DIALOG(Command(kCommandFitInversePolynomial), AnswerDegree("1", wxID_CANCEL));
    EXPECT_EQ(Program().painters.fitResult.linearType, 1);
    EXPECT_EQ(Program().painters.fitResult.coefficients, terms);
    EXPECT_EQ(Program().document.processedDataFlags[2], 1);
}

TEST_F(CurveFitViewTest, TheLeastSquaresOverlayTravelsWithTheFile) {
    XYRecording();
    wxTEST_DIALOG(Command(kCommandFitPolynomial), AnswerDegree("1"));
    ASSERT_EQ(Program().document.processedDataFlags[2], 1);
    // Degree 1 makes two terms, the constant 1 and the slope 3.
    ASSERT_EQ(Program().painters.fitResult.termCount, 2);
    const std::vector<double> terms = Program().painters.fitResult.coefficients;
    EXPECT_NEAR(terms[0], 1, 1e-3);
    EXPECT_NEAR(terms[1], 3, 1e-3);
    // Adds the second overlay before saving, so the file has to carry both flags.
    Command(kCommandLinearRegression);
    const std::string path = Program().acquisition.dataFolder + "/fit_overlay.vq6";
    ASSERT_TRUE(m_view->SaveDocumentToPath(path));

    // Flags and results are wiped, so whatever is found after loading has come from the file or
    // was fitted from its data.
    Program().document.processedDataFlags = {0, 0, 0};
    Program().painters.fitResult = FitResultState{};
    ASSERT_TRUE(m_view->LoadSettingsFromPath(path));
    EXPECT_EQ(Program().document.processedDataFlags[2], 1);
    EXPECT_EQ(Program().painters.fitResult.linearType, 1);
    ASSERT_EQ(Program().painters.fitResult.coefficients.size(), 2u);
    // The file keeps the terms in single precision. Rounding the saved terms the same way allows
    // an exact comparison.
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(Program().painters.fitResult.coefficients[i], static_cast<double>(static_cast<float>(terms[i])));
    // The regression overlay is fitted again after the load.
    EXPECT_EQ(Program().document.processedDataFlags[0], 1);
    EXPECT_NEAR(Program().painters.fitResult.regressionSlope, 3, 1e-3);
    EXPECT_TRUE(Boxes().empty());
}

// In an X-Y view each non-linear command fits and draws its own model over the pairs, started by the
// model's own rules.
TEST_F(CurveFitViewTest, TheXYOverlayFitsAndDrawsTheChosenModel) {
    struct Case {
        const char* name;
        int command;
        std::function<double(double)> f;
        // The position gives the letter and the length gives the number of terms the line may
        // show.
        std::vector<double> terms;  // A, B, ... of the result line
    };
    const Case cases[] = {
        // Beyond x = 0.9 the curve leaves the plot (1.2 at the top).
        {"A exp ( B X )", kCommandFitExponential, [](double x) { return 0.5 * std::exp(1.2 * x); }, {0.5, 1.2}},
        {"A ( 1 - exp ( B X ) ) + C",
         kCommandFitExponentialRise,
         [](double x) { return 0.5 * (1 - std::exp(-x)) + 0.2; },
         {0.5, -1, 0.2}},
        {"A sin( B ( x - C ) ) + D",
         kCommandFitSine,
         [](double x) { return 0.8 * std::sin(10 * (x - 0.1)) + 0.2; },
         {0.8, 10, 0.1, 0.2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XYModelRecording(c.f);
        // Clears the previous model's flag and terms, which could otherwise satisfy the checks
        // below.
        Program().document.processedDataFlags = {0, 0, 0};
        Program().painters.fitResult = FitResultState{};
        m_boxes->Clear();
        Command(c.command);
        ASSERT_TRUE(Boxes().empty()) << Boxes()[0].text;
        EXPECT_EQ(Program().document.processedDataFlags[1], 1);
        EXPECT_EQ(Program().display.displayMode, DisplayMode::Channel2VsChannel1);
        EXPECT_EQ(Program().acquisition.analysisMode, 0);
        const std::string& line = Program().painters.fitResult.equationLine1;
        EXPECT_EQ(line.rfind("Equation of the Curve: A = ", 0), 0u) << line;
        for (size_t i = 0; i < c.terms.size(); ++i) {
            // The sine's phase may come out whole periods away; its curve is checked below.
            if (c.command == kCommandFitSine && i == 2) continue;
            // The tolerance grows with the term: B = 10 may be off by 0.02, while terms up to 1
            // keep 0.002.
            EXPECT_NEAR(Term(line, static_cast<char>('A' + i)), c.terms[i], 2e-3 * std::max(1.0, std::abs(c.terms[i])))
                << line;
        }
        // Asks for the letter after the last one: a model with two terms must print no C.
        EXPECT_TRUE(std::isnan(Term(line, static_cast<char>('A' + c.terms.size())))) << "one term too many: " << line;
        // The curve drawn is the model's: on the data wherever the pairs lie.
        m_view->Repaint();
        // Compared with the formula the data came from, so a curve drawn with another model's
        // shape fails even if the printed terms are right.
        for (double x : {-0.6, 0.0, 0.45}) EXPECT_TRUE(FitColourNear(x, c.f(x))) << "no fit curve at x = " << x;
        // The curve stops at the plot's edge and leaves the title and the axes alone.
        EXPECT_FALSE(FitColourAbovePlot());
    }
}

// The file keeps only the non-linear overlay's flag. Opened through File > Open, the overlay is the
// resonance curve fitted to the file's pairs, on a fresh start and after a fit of another model alike; a
// record that curve does not fit keeps the flag and shows no curve.
TEST_F(CurveFitViewTest, AnOpenedNonlinearOverlayIsTheResonanceCurveOfItsPairs) {
    // The terms in printed order. The formula below uses the square of the third, 0.5 * 0.5 =
    // 0.25.
    const std::vector<double> truth{0.2, 0.1, 0.5};
    // Near x = 0.5 the first part under the root vanishes, leaving 0.2 / (0.1 * 0.5) = 4, which
    // fits the second sensor's range of -5 to 5.
    const auto resonance = [](double x) { return 0.2 / std::sqrt(std::pow(x * x - 0.25, 2) + std::pow(0.1 * x, 2)); };
    // Channel 1 sweeps 0.1 to 0.95 m, channel 2 holds f of it; view 22 with the non-linear overlay on.
    const auto save = [&](const std::string& name, const std::function<double(double)>& f) {
        // Sets up sensors, scales and view; both channels are then overwritten with the sweep.
        XYRecording();
        SampleBuffer& one = Channel(1);
        SampleBuffer& two = Channel(2);
        const size_t n = static_cast<size_t>(Count());
        for (size_t i = 0; i < n; ++i) {
            one[i] = static_cast<int16_t>(
                ValueToSampleCode(Program().acquisition, 0.1 + 0.85 * static_cast<double>(i) / (n - 1), 1));
            two[i] = static_cast<int16_t>(
                ValueToSampleCode(Program().acquisition, f(RawToPhysical(Program().acquisition, one[i], 1)), 2));
        }
        // Only the flag is set and no fit is run, so the file asks for an overlay that has to be
        // worked out on opening.
        Program().document.processedDataFlags = {0, 1, 0};
        const std::string path = Program().acquisition.dataFolder + "/" + name;
        EXPECT_TRUE(m_view->SaveDocumentToPath(path));
        return path;
    };
    const std::string peaked = save("resonance.vq6", resonance);
    // All zeros have no peak, so no resonance curve can be fitted to this record.
    const std::string flat = save("flat.vq6", [](double) { return 0.0; });
    const auto open = [&](const std::string& path) {
        // Cleared first because only the file dialog is answered here; a question about unsaved
        // data would have no answer.
        Program().acquisition.unsavedData = 0;
        wxTEST_DIALOG(m_view->OnFileOpen(), wxExpectModal<wxFileDialog>(path));
        m_view->Repaint();
    };
    // Searches the whole plot, since the flat record must show no curve anywhere and not just at
    // chosen points.
    const auto fitColourInPlot = [&] {
        const wxImage image = BackBufferImage();
        const gfx::Rect& r = m_view->BackBuffer()->Rect();
        const PlotRect& p = Program().display.plotRect;
        for (int y = p.top - r.top; y < p.top + p.height - r.top; ++y)
            for (int x = p.left - r.left; x < p.left + p.width16 - r.left; ++x)
                if (FitColour(image, x, y)) return true;
        return false;
    };

    for (const bool afterAnotherFit : {false, true}) {
        SCOPED_TRACE(afterAnotherFit ? "after an exponential overlay" : "on a fresh start");
        Program().document.processedDataFlags = {0, 0, 0};
        Program().painters.fitResult = FitResultState{};
        if (afterAnotherFit) {
            // Leaves the exponential model and its terms behind; opening the file has to replace
            // both.
            XYModelRecording([](double x) { return 0.5 * std::exp(1.2 * x); });
            Command(kCommandFitExponential);
            ASSERT_EQ(Program().document.processedDataFlags[1], 1);
            ASSERT_EQ(Program().painters.fitResult.nonlinearModel, 1);
        }
        m_boxes->Clear();
        open(peaked);
        EXPECT_TRUE(Boxes().empty());
        ASSERT_EQ(Program().display.displayMode, DisplayMode::Channel2VsChannel1);
        EXPECT_EQ(Program().document.processedDataFlags[1], 1);
        // This and line below refer to live program state, so they are read before the flat file
        // is opened.
        const std::vector<double>& a = Program().painters.fitResult.overlayParameters;
        ASSERT_EQ(a.size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(a[i], truth[i], 1e-3) << i;
        const std::string& line = Program().painters.fitResult.equationLine1;
        EXPECT_EQ(line.rfind("Equation of the Curve: A = ", 0), 0u) << line;
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(Term(line, static_cast<char>('A' + i)), truth[i], 1e-3) << line;
        // One point on each flank and one at the peak.
        for (double x : {0.3, 0.5, 0.8}) EXPECT_TRUE(FitColourNear(x, resonance(x))) << "no fit curve at x = " << x;
        // Saved again, the overlay stays on.
        const std::string again = Program().acquisition.dataFolder + "/again.vq6";
        ASSERT_TRUE(m_view->SaveDocumentToPath(again));
        DocumentData written;
        std::string message;
        // Reads the file into a separate DocumentData, so the flag checked is the one written and
        // not the one in the program.
        ASSERT_TRUE(LoadDocumentFile(Program().document.samplingRateF, written, again, &message)) << message;
        EXPECT_EQ(written.m_FitState.fitOverlay2, 1);

        // Follows a successful fit, so the old parameters have to be dropped and not drawn over
        // the new record.
        open(flat);
        EXPECT_TRUE(Boxes().empty());
        EXPECT_EQ(Program().document.processedDataFlags[1], 1);
        EXPECT_TRUE(Program().painters.fitResult.overlayParameters.empty());
        EXPECT_FALSE(fitColourInPlot());
    }
}

}  // namespace
