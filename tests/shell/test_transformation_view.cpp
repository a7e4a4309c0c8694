// The transformations and the X-Y enlargement on the real view: Linear Transformation into the
// processed channel, Data Transformation with its question and refusals, Re-orientate Graph, and the
// enlargement's backup, widened ranges and the values the channels keep.
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "analysis/channel_transformations.h"
#include "analysis_view_fixture.h"
#include "shell/dialogs/transformation_dialogs.h"
#include "state/interaction_state.h"
#include "shell/app/program.h"

using namespace analysis_view;
namespace fs = std::filesystem;

namespace {

// Answers a dialog in place of a user: wxTEST_DIALOG calls OnInvoked instead of showing it. It is
// a template because Clineart and CReOrient both offer AEdit and BEdit. When the dialog does not
// accept the typed text the answer becomes Cancel, so the command under test does not go on with
// half-read values.
template <typename Dialog>
class AnswerLinear : public wxExpectModalBase<Dialog> {
public:
    AnswerLinear(const char* a, const char* b) : m_a(a), m_b(b) {}

protected:
    int OnInvoked(Dialog* dialog) const override {
        // ChangeValue sets the text without sending a text event. The factors are given as text,
        // not numbers, because the equation repeats them as typed.
        dialog->AEdit()->ChangeValue(m_a);
        dialog->BEdit()->ChangeValue(m_b);
        return dialog->TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
    }

private:
    // Plain pointers, not copies: what is passed must outlive this object, as the string literals
    // in the tests do.
    const char* m_a;
    const char* m_b;
};

// Takes positions in the four lists, counted from 0. A result of 2 is channel 3, an a or b of 0 is
// channel 1, operator 1 is minus and 3 is division, so (2, 0, 1, 0) means channel 3 = channel 1 -
// channel 1.
class AnswerCombination : public wxExpectModalBase<Cdatatransformation> {
public:
    AnswerCombination(int result, int a, int op, int b) : m_result(result), m_a(a), m_op(op), m_b(b) {}

protected:
    int OnInvoked(Cdatatransformation* dialog) const override {
        dialog->Combo(Cdatatransformation::IDC_RESULT_COMBO)->SetSelection(m_result);
        dialog->Combo(Cdatatransformation::IDC_A_COMBO)->SetSelection(m_a);
        dialog->Combo(Cdatatransformation::IDC_OPERATOR_COMBO)->SetSelection(m_op);
        dialog->Combo(Cdatatransformation::IDC_B_COMBO)->SetSelection(m_b);
        // The return value is not looked at: the answer is OK for whatever positions were chosen,
        // so a refusal has to show as a message box.
        dialog->TransferDataFromWindow();
        return wxID_OK;
    }

private:
    int m_result, m_a, m_op, m_b;
};

class AnswerEnlargement : public wxExpectModalBase<Cenlargement> {
public:
    AnswerEnlargement(const char* factor, const char* x, const char* y) : m_factor(factor), m_x(x), m_y(y) {}

protected:
    int OnInvoked(Cenlargement* dialog) const override {
        // The factor must stand at 1 whenever the dialog opens, also in the tests that enlarge
        // several times in a row.
        EXPECT_EQ(dialog->m_dFactor, 1.0);
        dialog->Edit(Cenlargement::IDC_FACTOR_EDIT)->ChangeValue(m_factor);
        dialog->Edit(Cenlargement::IDC_CENTRE_X_EDIT)->ChangeValue(m_x);
        dialog->Edit(Cenlargement::IDC_CENTRE_Y_EDIT)->ChangeValue(m_y);
        return dialog->TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
    }

private:
    const char *m_factor, *m_x, *m_y;
};

// Gives the tests a two-channel recording with known shapes and a way to read it back. Each test
// calls Recording first, and the looping ones call it again in every round, because the commands
// change samples, sensors and ranges in the shared program state.
class TransformationViewTest : public AnalysisViewTest {
protected:
    // The sensor box: channel 1 a ramp of -0.5 .. 0.5 V, channel 2 a sine of amplitude 1 mV (range -2 .. 2).
    void Recording() {
        // The codes climb in steps of 32 from -16000 to 15968, then start again. They pass 0 at i
        // = 500, which the refused division further down depends on.
        SensorBoxRecording(0, [](int i) { return static_cast<int16_t>((i % 1000) * 32 - 16000); });
        DefineSensor(kSecondSensor, "Second Sensor", "mV", -2, 2);
        // channelSensor starts at 0, so entry 1 is channel 2. The scales are brought up to date
        // before Fill, which turns the sine into sample codes for that channel.
        Program().acquisition.channelSensor[1] = kSecondSensor;
        UpdateChannelScales(Program());
        Fill(2, [](int i) {
            return static_cast<int16_t>(ValueToSampleCode(Program().acquisition, std::sin(i * 0.01), 2));
        });
    }
    // Turns the stored codes back into physical values with the channel's present scale. After a
    // range has changed, equal values can have different codes, so some tests compare Values and
    // others the raw Channel buffers.
    std::vector<double> Values(int channel) {
        std::vector<double> v;
        for (int i = 0; i < Count(); ++i)
            v.push_back(RawToPhysical(Program().acquisition, Channel(channel)[static_cast<size_t>(i)], channel));
        return v;
    }
};

TEST_F(TransformationViewTest, LinearTransformationShowsTheEquationAsTyped) {
    Recording();
    const std::vector<double> before = Values(1);
    // "2.50" has a trailing zero so that the equation below can prove that the text was kept: a
    // number formatted afresh would read 2.5.
    wxTEST_DIALOG(Command(kCommandLinearTransformation), AnswerLinear<Clineart>("2.50", "0"));
    EXPECT_EQ(Program().acquisition.analysisMode, 1);
    EXPECT_EQ(Program().display.displayMode, DisplayMode::OriginalAndProcessedOverlap);
    EXPECT_EQ(Program().sensors.sensorName[kProcessedSensor], "Linear Transformation( Motion Sensor )");
    EXPECT_EQ(Program().painters.fitResult.equationLine1, "Linear Transformation Equation: y = (2.50) x + (0)");
    // The result lands in channel 2, replacing the sine, so channel 2 is compared with what
    // channel 1 held before the command.
    const std::vector<double> after = Values(2);
    // The first sample, one on the way up, the last before the ramp falls back, and the end of the
    // recording.
    for (int i : {0, 123, 999, Count() - 1})
        EXPECT_NEAR(after[static_cast<size_t>(i)], 2.5 * before[static_cast<size_t>(i)], 1e-3) << i;
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(TransformationViewTest, DataTransformationAsksAndCombinesTheWindow) {
    Recording();
    // Set before the command runs, because the question is asked and answered inside it.
    m_boxes->SetAnswer(platform::IDYES);
    // Channel 3 = channel 1 - channel 1.
    wxTEST_DIALOG(Command(kCommandDataTransformation), AnswerCombination(2, 0, 1, 0));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, "Data Transformation");
    EXPECT_EQ(Boxes()[0].text,
              "This action will permanently overwrite the original data in channel 3.\n\nDo you want to continue?");
    EXPECT_EQ(Program().acquisition.channelSensor[2], kProcessedSensor);
    EXPECT_EQ(Program().sensors.sensorName[kProcessedSensor], "Motion Sensor-Motion Sensor");
    // A channel minus itself is 0 everywhere; the tolerance leaves room for the step between two
    // sample codes. ASSERT stops at the first wrong sample rather than reporting every one.
    for (double v : Values(3)) ASSERT_NEAR(v, 0, 1e-3);
    EXPECT_EQ(Program().files.dataTransformed, 1);
}

TEST_F(TransformationViewTest, DataTransformationRefusals) {
    // The four positions go to AnswerCombination, and answer is the reply to the overwrite
    // question. A null message means that the refusal is the user's own No, with no further text
    // to check.
    struct Case {
        const char* name;
        int result, a, op, b;
        int answer;
        const char* message;
    };
    // Channel 1 crosses 0, so dividing by it is refused before anything is written.
    const Case cases[] = {
        {"beyond the channels", 3, 0, 0, 0, platform::IDYES, "Sorry! This action is not allowed."},
        {"No to the question", 2, 0, 0, 1, platform::IDNO, nullptr},
        {"division by zero", 2, 1, 3, 0, platform::IDYES,
         "Sorry! This action is not allowed.\n(Channel B is 0 at some samples.)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recording();
        // A copy, not a reference, so it still holds the old codes when the command is done.
        const SampleBuffer third = Channel(3);
        const int sensor = Program().acquisition.channelSensor[2];
        // The boxes of the previous case are dropped, so the last box checked below belongs to
        // this one.
        m_boxes->Clear();
        m_boxes->SetAnswer(c.answer);
        wxTEST_DIALOG(Command(kCommandDataTransformation), AnswerCombination(c.result, c.a, c.op, c.b));
        if (c.message) {
            // The last box is the one that counts, since the question may have come before the
            // refusal.
            EXPECT_EQ(Boxes().back().text, c.message);
        }
        // The raw codes and the sensor number are both compared, so a command that wrote one of
        // them before refusing would be caught.
        EXPECT_EQ(Channel(3), third);
        EXPECT_EQ(Program().acquisition.channelSensor[2], sensor);
    }
}

TEST_F(TransformationViewTest, ReorientationTurnsTheChannelOver) {
    Recording();
    // The view decides which channel is turned over; here it is channel 1 alone.
    Program().display.displayMode = DisplayMode::Channel1;
    const std::vector<double> before = Values(1);
    wxTEST_DIALOG(Command(kCommandReorientateGraph), AnswerLinear<CReOrient>("-1", "0"));
    const std::vector<double> after = Values(1);
    for (int i : {0, 10, 500, Count() - 1})
        EXPECT_NEAR(after[static_cast<size_t>(i)], -before[static_cast<size_t>(i)], 1e-3);
    EXPECT_EQ(Program().sensors.sensorMin[kSensor], -Program().sensors.sensorMax[kSensor]);

    // A factor whose results no range can hold is refused and nothing changes.
    const SampleBuffer codes = Channel(1);
    const double min = Program().sensors.sensorMin[kSensor];
    // With a factor and an offset of 1e300, the results are of that size too, far beyond what the
    // recording held before.
    wxTEST_DIALOG(Command(kCommandReorientateGraph), AnswerLinear<CReOrient>("1e300", "1e300"));
    ASSERT_FALSE(Boxes().empty());
    // Compared code for code, with no tolerance: a refusal must leave the samples themselves
    // alone, not merely values close to them.
    EXPECT_EQ(Channel(1), codes);
    EXPECT_EQ(Program().sensors.sensorMin[kSensor], min);
}

TEST_F(TransformationViewTest, EnlargementWidensTheRangesAndKeepsTheValues) {
    struct Case {
        const char* factor;
        double k;
    };
    // One factor that enlarges, one that turns the figure over and one that shrinks it. k is the
    // number the typed text must be read as.
    for (const Case& c : {Case{"2", 2}, Case{"-1", -1}, Case{"0.5", 0.5}}) {
        SCOPED_TRACE(c.factor);
        Recording();
        Program().display.displayMode = DisplayMode::Channel2VsChannel1;
        // The previous round left analysis mode at 1, so it is set back for the check after the
        // command to mean something.
        Program().acquisition.analysisMode = 0;
        // Removed so that a backup found afterwards must have been written by this round's
        // command.
        fs::remove(BackupPath());
        const std::vector<double> x = Values(1), y = Values(2);
        const double xMax = Program().sensors.sensorMax[kSensor], yMax = Program().sensors.sensorMax[kSecondSensor];
        wxTEST_DIALOG(Command(kCommandEnlargement), AnswerEnlargement(c.factor, "0", "0"));
        EXPECT_TRUE(fs::exists(BackupPath()));
        EXPECT_EQ(Program().acquisition.analysisMode, 1);
        EXPECT_EQ(Program().interaction.enlargement.enlarged, 1);
        EXPECT_EQ(Program().interaction.enlargement.factor, c.k);
        // Ranges hold the enlarged figure and are never narrowed.
        EXPECT_GE(Program().sensors.sensorMax[kSensor], std::max(xMax, 0.5 * std::abs(c.k) - 1e-3));
        // The sine peaks at 1 and its range ends at 2. Factor 2 needs 2, factor 0.5 would need
        // just 0.5, and in both cases the limit must stay at 2 or above.
        EXPECT_GE(Program().sensors.sensorMax[kSecondSensor], std::max(yMax, 1.0 * std::abs(c.k) - 1e-3));
        const std::vector<double> x2 = Values(1), y2 = Values(2);
        for (int i : {0, 77, 999, Count() - 1}) {
            // The channels keep their measured values, although a widened range means new codes. A
            // wider range also makes each code step coarser, so the tolerance grows with the
            // factor: 4e-4 for 2, but 2e-4 for -1 and 0.5.
            EXPECT_NEAR(x2[static_cast<size_t>(i)], x[static_cast<size_t>(i)], 2e-4 * std::max(1.0, std::abs(c.k)));
            EXPECT_NEAR(y2[static_cast<size_t>(i)], y[static_cast<size_t>(i)], 2e-4 * std::max(1.0, std::abs(c.k)));
        }
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(TransformationViewTest, ClearMeasurementsAndLeavingAnalysisModeUndoTheEnlargement) {
    for (int command : {33259, kCommandExitDataAnalysis}) {
        SCOPED_TRACE(command);
        Recording();
        Program().display.displayMode = DisplayMode::Channel2VsChannel1;
        Program().acquisition.analysisMode = 0;
        // Copies of the raw codes from before the enlargement, held for the exact comparison at
        // the end of the round.
        const SampleBuffer one = Channel(1), two = Channel(2);
        const double max = Program().sensors.sensorMax[kSecondSensor];
        // A factor of 3 about y = -1 takes the sine's peak from 1 to -1 + 3 * 2 = 5, past the old
        // limit of 2, so channel 2 has to be widened.
        wxTEST_DIALOG(Command(kCommandEnlargement), AnswerEnlargement("3", "0.5", "-1"));
        // ASSERT, because without a real change here the checks on undoing it would pass with
        // nothing to undo.
        ASSERT_GT(Program().sensors.sensorMax[kSecondSensor], max);
        ASSERT_NE(Channel(2), two);  // re-encoded on the widened range
        m_boxes->SetAnswer(platform::IDYES);
        Command(command);
        EXPECT_EQ(Program().acquisition.analysisMode, 0);
        EXPECT_EQ(Program().interaction.enlargement.enlarged, 0);
        // Exact equality: converting back from the widened range with small rounding differences
        // would not be enough.
        EXPECT_EQ(Channel(1), one);
        EXPECT_EQ(Channel(2), two);
    }
}

TEST_F(TransformationViewTest, EnlargementRefusesOtherInputsAndViews) {
    Recording();
    Program().display.displayMode = DisplayMode::Channel1;
    // Run without wxTEST_DIALOG, since the refusal has to come before any dialog opens.
    Command(kCommandEnlargement);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, "Enlargement...");
    // rfind from position 0 gives 0 only when the text starts with this phrase, so the rest of the
    // message is left open.
    EXPECT_EQ(Boxes()[0].text.rfind("Please switch to Scope <View Channel 1 vs Channel 2>", 0), 0u);
    // The view is still the wrong one, yet the second message is about the sensor: the input type
    // is checked before the view.
    Program().acquisition.inputType = InputType::SoundSensor;
    Command(kCommandEnlargement);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1].text,
              "This function is not meant for use with Sound Sensor, Induced EMF Sensor and Stethoscope!");
    EXPECT_EQ(Program().interaction.enlargement.enlarged, 0);
}
}  // namespace
