// The function calculator, the A and B channel choice, the keyed-in table and the data viewer, run
// from the view's commands on real windows.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "analysis/keyed_data_table.h"
#include "analysis/viewed_data_table.h"
#include "platform/atomic_file.h"
#include "platform/calculator_program.h"
#include "platform/registry.h"
#include "platform/wx_services.h"
#include "sensors/channel_codes.h"
#include "sensors/install_folder.h"
#include "shell/dialogs/calc_dialog.h"
#include "shell/dialogs/channel_pair_dialog.h"
#include "shell/view/data_viewer.h"
#include "shell/dialogs/help_index_dialogs.h"
#include "shell/dialogs/keyed_table_dialogs.h"
#include "shell/menus/main_menu.h"
#include "state/command_ids.h"
#include "shell/app/modeless_windows.h"
#include "shell/app/vantiro_doc.h"
#include "state/acquisition_setup.h"
#include "state/data_file_format.h"
#include "state/document_data.h"
#include "state/format_codes.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/scale_state.h"
#include "support/modal_dialog_answerer.h"
#include "support/modal_run.h"
#include "support/recorded_document.h"
#include "support/temp_folder.h"
#include "support/recording_program_starter.h"
#include "support/view_fixture.h"
#include "shell/app/program.h"

namespace {

using testing_support::RunModal;

namespace fs = std::filesystem;
using testing_support::ModalDialogAnswerer;

// Lets the first dialog of class D show, and runs `actions` inside its loop; other dialogs go to `others`.
template <typename D>
ModalDialogAnswerer::Answer ShowAndAct(
    std::function<void(D&)> actions, ModalDialogAnswerer::Answer others = [](wxDialog*) { return int(wxID_NONE); }) {
    // The returned function copies both callbacks, since it outlives this call. Returning
    // wxID_NONE lets the dialog run its own modal loop, while any other value ends the question
    // without one, which is how the tests answer dialogs they do not want to see.
    return [actions, others](wxDialog* dialog) {
        if (D* typed = dynamic_cast<D*>(dialog)) {
            // CallAfter queues the actions instead of running them here, because at this moment
            // the dialog is not yet modal. The queued call runs once the dialog's loop handles
            // events, so the actions can click and close it like a user.
            wxTheApp->CallAfter([typed, actions] {
                actions(*typed);
                // Closes a dialog that the actions left open, which would otherwise keep the test
                // waiting in its loop. A return code of 0 becomes wxID_CANCEL, so the caller does
                // not take it for an accepted dialog.
                if (typed->IsModal()) typed->EndModal(typed->GetReturnCode() ? typed->GetReturnCode() : wxID_CANCEL);
            });
            return int(wxID_NONE);
        }
        // Dialogs of another class come here, such as the row entry that opens from inside the
        // keyed table while that table's own actions are running.
        return others(dialog);
    };
}

// Sends the control's event straight to its handler, from where a command event climbs to the
// dialog. A missing control fails the test but returns from this function alone, so the caller's
// next lines still run.
void Click(wxWindow& dialog, int id) {
    wxWindow* control = dialog.FindWindow(id);
    ASSERT_NE(control, nullptr) << id;
    // A radio button reports its own event type, and everything else is treated as a push button.
    // The event is made by hand and does not move the radio's check mark, so a test sees what the
    // handler did with the click.
    wxCommandEvent click(dynamic_cast<wxRadioButton*>(control) ? wxEVT_RADIOBUTTON : wxEVT_BUTTON, id);
    click.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(click);
}

// Prepares the program state and document that the calculator, channel pair, keyed table and data
// viewer tests start from. Program() is shared state, so SetUp writes each value the tests count
// on instead of trusting what was there.
class CalculatorViewTest : public testing_support::ViewFixture {
protected:
    // The ramp rises by 100 a sample, so 200 samples end at 100 x 199 = 19900. A much longer ramp
    // would leave the range of a 16-bit sample: index 328 would already give 32800.
    static constexpr size_t kSamples = 200;

    // Channels 1 and 2 hold sensors with the range -10 to 10 and a ramp of samples.
    void SetUp() override {
        // The base fixture's setup comes first, because the lines below take the document from its
        // view.
        ViewFixture::SetUp();
        CVantiroDoc& doc = *m_view->GetDocument();
        // The sensor box over the serial link, one second: the display holds the logger buffer's samples.
        Program().acquisition.inputType = InputType::UsbLogger;
        Program().acquisition.usbInput = 0;
        doc.m_Duration = 1;
        // The buffer lengths are in bytes and a sample is an int16_t, so 200 samples take 400
        // bytes.
        doc.m_LoggerBufferBytes = 2 * kSamples;
        doc.m_ChannelBufferBytes = 2 * kSamples;
        // Every channel gets a full-length buffer of zeros before the ramp is written to the first
        // one. An equation that reads another channel therefore finds 200 samples, not an empty
        // buffer.
        for (auto& channel : doc.m_ChannelData) channel.assign(kSamples, 0);
        for (auto& processed : doc.m_ProcessedData) processed.assign(kSamples, 0);
        doc.m_CalcVariableX.assign(kSamples, 0);
        doc.m_CalcVariableY.assign(kSamples, 0);
        for (size_t j = 0; j < kSamples; ++j) doc.m_ChannelData[0][j] = static_cast<int16_t>(100 * j);
        Program().document.channelCount = 3;
        Program().acquisition.channelSensor = {};
        Program().acquisition.channelSensor[0] = 1;
        Program().acquisition.channelSensor[1] = 2;
        // The sensor codes index the sensor tables directly, and the ranges must be in place
        // before UpdateChannelScales derives the scales from them.
        for (int code : {1, 2}) {
            Program().sensors.sensorMin[static_cast<size_t>(code)] = -10;
            Program().sensors.sensorMax[static_cast<size_t>(code)] = 10;
        }
        UpdateChannelScales(Program());  // channels 1 and 2: code = value x 65534 / 20
        Program().document.samplingRateF = 100;
        // The tests index samples by position and expect exactly 200 of them on the display.
        // Stopping here points at the setup if the input type, duration and buffer sizes no longer
        // add up to that.
        ASSERT_EQ(m_view->GetDisplaySampleCount(), static_cast<int>(kSamples));
    }

    // Sends the command through the frame under its menu item id, so the routing from the menu to
    // the view is tested along with the handler.
    void RunMenuCommand(int command) {
        wxCommandEvent event(wxEVT_MENU, MenuItemId(command));
        m_frame->ProcessWindowEvent(event);
    }

    // The physical value of sample j under the scale set up above, 3276.7 codes per unit. The last
    // sample, code 19900, is about 6.07, so an equation that doubles the channel reaches about
    // 12.15 and leaves the sensor's range of -10 to 10.
    static double ChannelOneValue(size_t j) { return 100.0 * static_cast<double>(j) / (65534.0 / 20); }
};

TEST_F(CalculatorViewTest, TheButtonsBuildTheEquationAtTheCaret) {
    // The dialog is built directly, without the view's command, so the test fills in the channel
    // count and sensor codes itself. It needs no samples because OK is not pressed.
    CDlgCalcData dialog(m_view->GetDocument(), m_frame);
    dialog.m_channelCount = 3;
    // The list is indexed by channel number: channels 1 and 2 have sensors 1 and 2, and the 0 at
    // index 3 is what disables the third channel's button.
    dialog.m_calc.sensorCode = {0, 1, 2, 0};
    RunModal<CDlgCalcData>(dialog, [](CDlgCalcData& d) {
        Click(d, CDlgCalcData::IDC_DIFFERENTIATION + 10);  // "Sine"
        EXPECT_EQ(d.EquationEdit()->GetValue(), "\"SIN\"()");
        // The text has seven characters, so position 6 lies between the two parentheses. The next
        // button's text must land there, as the function's argument.
        EXPECT_EQ(d.EquationEdit()->GetInsertionPoint(), 6);
        Click(d, CDlgCalcData::IDC_CH1);
        EXPECT_EQ(d.EquationEdit()->GetValue(), "\"SIN\"(\"CH1\")");
        EXPECT_EQ(d.m_viewSource, 1);
        Click(d, CDlgCalcData::kDigitIds[7]);
        EXPECT_EQ(d.EquationEdit()->GetValue(), "\"SIN\"(\"CH1\"7)");
        // Backspace removes the character before the caret, the 7, and not the last character of
        // the text, which is the closing parenthesis.
        Click(d, CDlgCalcData::IDC_BACKSPACE);
        EXPECT_EQ(d.EquationEdit()->GetValue(), "\"SIN\"(\"CH1\")");
        Click(d, CDlgCalcData::IDC_CH2);  // a second channel button: no single source
        EXPECT_EQ(d.m_viewSource, 8);
        // A channel without a sensor has no button while three channels are in use.
        EXPECT_FALSE(d.ChannelButton(3)->IsEnabled());
        Click(d, CDlgCalcData::IDC_C);
        EXPECT_EQ(d.EquationEdit()->GetValue(), "");
    });
}

TEST_F(CalculatorViewTest, RefusedEquationsAreSaidAndLeaveTheDialogOpenWithNothingApplied) {
    struct Case {
        const char* equation;
        const char* message;
    };
    // The first three do not parse, and the fourth names a channel without a sensor. The fifth
    // parses but divides by 1e-7, which is refused although it is not exactly zero. The last is
    // well formed but combines four functions in one equation.
    const Case cases[] = {
        {"\"SIN\"()", "Invalid Operation !"},
        {"\"CH1\"+", "Invalid Operation !"},
        {"(\"CH1\"", "Invalid Operation !"},
        {"\"CH3\"*2", "Invalid Operation !"},  // its button is disabled
        {"\"CH1\"/(0.0000001*1)", "Operation Error !"},
        {"\"SIN\"(\"CH1\")*\"COS\"(\"CH2\")+\"TAN\"(\"CH1\")*\"LN\"(\"CH1\")", "Not enough buffer !"},
    };
    for (const Case& c : cases) {
        // Assigning a new recorder without this reset would construct it before the old one is
        // destroyed. The old one's destructor would then put back the earlier handler over the new
        // one, and the messages would go unrecorded.
        m_boxes.reset();  // one recorder at a time: each restores the handler it found
        m_boxes = std::make_unique<testing_support::MessageBoxRecorder>(platform::IDOK);
        CDlgCalcData dialog(m_view->GetDocument(), m_frame);
        dialog.m_channelCount = 3;
        dialog.m_calc.sensorCode = {0, 1, 2, 0};
        // Unlike the button test, this one presses OK, so the dialog also gets the sample count
        // and rate for the equations that get as far as being computed.
        dialog.m_calc.sampleCount = static_cast<int>(kSamples);
        dialog.m_calc.sampleRate = 100;
        const int result = RunModal<CDlgCalcData>(dialog, [&c](CDlgCalcData& d) {
            // ChangeValue replaces the text without sending a text event, so the dialog meets the
            // equation for the first time when OK is clicked.
            d.EquationEdit()->ChangeValue(c.equation);
            Click(d, wxID_OK);
            // A refusal must keep the dialog open with the text as typed, so that the user can
            // correct it. Cancel then ends it, and the result is wxID_CANCEL with nothing applied.
            EXPECT_TRUE(d.IsModal()) << c.equation;
            EXPECT_EQ(d.EquationEdit()->GetValue(), c.equation);
            Click(d, wxID_CANCEL);
        });
        EXPECT_EQ(result, wxID_CANCEL) << c.equation;
        EXPECT_EQ(dialog.m_applied, 0) << c.equation;
        // The recorder is new for each equation, so a count of one means that this refusal gave
        // one message and not several.
        ASSERT_EQ(m_boxes->Boxes().size(), 1u) << c.equation;
        EXPECT_EQ(m_boxes->Boxes()[0].text, c.message) << c.equation;
    }
}

TEST_F(CalculatorViewTest, AnAppliedEquationBecomesAChannelWithItsSensorArchiveAndView) {
    const fs::path archive = fs::path(InstallFolderPath(Program())) / "zt_calc.dat";
    // Removing the file first makes its presence at the end proof that this run wrote it.
    fs::remove(archive);
    ModalDialogAnswerer answerer(ShowAndAct<CDlgCalcData>([](CDlgCalcData& d) {
        Click(d, CDlgCalcData::IDC_CH1);  // channel 1 alone: the A and B view afterwards
        Click(d, CDlgCalcData::IDC_TIMES);
        Click(d, CDlgCalcData::kDigitIds[2]);
        // The target list starts at channel 5, while the equations and processed buffers start at
        // channel 4. Selection 0 therefore means channel 5 and fills index 1 of both.
        ASSERT_EQ(d.TargetCombo()->GetSelection(), 0);  // "CH5"
        Click(d, wxID_OK);
        // OK applies the equation but leaves the dialog open for another one. The Cancel button is
        // the normal way out after a successful apply and does not undo it.
        EXPECT_EQ(d.m_applied, 1);
        EXPECT_EQ(d.m_equationCH[1], "\"CH1\"*2");
        Click(d, wxID_CANCEL);  // "Exit and View Processed Data"
    }));
    m_view->OnFunctionCalculator();
    EXPECT_TRUE(m_boxes->Boxes().empty());
    EXPECT_EQ(m_view->m_Calculator.calculatorOn, 1);
    EXPECT_EQ(m_view->m_Calculator.calcEquations[1], "\"CH1\"*2");
    // The channel table is indexed from 0, so entry 4 is channel 5. Its sensor code leads to the
    // unit and range that describe the computed values.
    EXPECT_EQ(Program().acquisition.channelSensor[4], 662);
    EXPECT_EQ(Program().sensors.sensorUnit[662], "Unit");
    EXPECT_EQ(Program().display.channelAmpCode[4], g_AmpDivSteps[0]);
    EXPECT_LE(Program().sensors.sensorMin[662], 0);
    // The new sensor's range must take in the results, from 0 to about 12.15. Channel 1's own
    // upper limit of 10 would be too small for them.
    EXPECT_GE(Program().sensors.sensorMax[662], 2 * ChannelOneValue(kSamples - 1));
    EXPECT_TRUE(fs::is_regular_file(archive));
    EXPECT_EQ(Program().display.displayMode, DisplayMode::ChannelsAAndBOverlap);
    // The source and its result are shown together: channel 1 as A and channel 5 as B.
    EXPECT_EQ(Program().painters.channelA, 1);
    EXPECT_EQ(Program().painters.channelB, 5);
    // The channel's codes stand for twice channel 1, as the program reads channel 5.
    const auto& codes = m_view->GetDocument()->m_ProcessedData[1];
    // Checks every 37th sample, from 0 to 185, by turning the stored code back into a physical
    // value. The tolerance leaves room for rounding to a 16-bit code.
    for (size_t j = 0; j < kSamples; j += 37)
        EXPECT_NEAR(RawToPhysical(Program().acquisition, codes[j], 5), 2 * ChannelOneValue(j), 2e-3) << j;
}

// Results on CH5 and CH6 travel with the recording: Save As stores them in the file, and the file opened
// again shows them from the file itself (the session's archive and buffers are gone by then).
TEST_F(CalculatorViewTest, ProcessedChannelsAreSavedWithTheRecordingAndOpenAgain) {
    testing_support::TempFolder folder;
    const fs::path saved = folder.Path() / "processed.vq6";
    const fs::path archive = fs::path(InstallFolderPath(Program())) / "zt_calc.dat";
    // The setup fills the buffers but does not say how many samples were recorded. The count is
    // set here, and the saved file is later expected to carry it.
    Program().acquisition.sampleCount = static_cast<int>(kSamples);
    ModalDialogAnswerer answerer(ShowAndAct<CDlgCalcData>([](CDlgCalcData& d) {
        d.EquationEdit()->ChangeValue("\"CH1\"*2");
        Click(d, wxID_OK);  // into CH5
        // Moves the target to channel 6 within the same visit to the dialog, so two applied
        // equations must keep separate results. Setting the selection from code sends no event, so
        // OK has to read the list itself.
        d.TargetCombo()->SetSelection(1);
        d.EquationEdit()->ChangeValue("\"CH1\"-3");
        Click(d, wxID_OK);      // into CH6
        Click(d, wxID_CANCEL);  // "Exit and View Processed Data"
    }));
    RunMenuCommand(ID_FUNCTION_CALCULATOR);
    // The streamed text is evaluated only when the assertion fails, so indexing the first box is
    // harmless when the list is empty.
    ASSERT_TRUE(m_boxes->Boxes().empty()) << m_boxes->Boxes()[0].text;
    CVantiroDoc& doc = *m_view->GetDocument();
    // The results are copied because the document's buffers are cleared and refilled later. The
    // copies are what both the file and the reopened document are compared with.
    const std::vector<int16_t> ch5(doc.m_ProcessedData[1].begin(), doc.m_ProcessedData[1].begin() + kSamples);
    const std::vector<int16_t> ch6(doc.m_ProcessedData[2].begin(), doc.m_ProcessedData[2].begin() + kSamples);
    // Guards the comparisons below: if the calculator had written only zeros, a cleared buffer
    // would match them and the test would prove nothing.
    ASSERT_NE(ch5, std::vector<int16_t>(kSamples, 0));
    ASSERT_NE(ch6, std::vector<int16_t>(kSamples, 0));
    // These equations were typed in and not built with the channel buttons, and leaving the dialog
    // shows channel 5 alone. In the test above, clicking one channel button led to the A and B
    // view instead.
    EXPECT_EQ(Program().display.displayMode, DisplayMode::Channel5);

    // wxTEST_DIALOG runs the command and answers the file dialog it opens with this path, so no
    // file window waits for a user.
    wxTEST_DIALOG(RunMenuCommand(ID_FILE_SAVE_AS), wxExpectModal<wxFileDialog>(platform::PathToWx(saved.string())));
    ASSERT_TRUE(m_boxes->Boxes().empty()) << m_boxes->Boxes()[0].text;
    DocumentData file;
    std::string message;
    ASSERT_TRUE(testing_support::ReadSavedFile(saved, file, &message)) << message;
    EXPECT_EQ(file.m_ProcessedValid, 1);
    // The recorded samples end the file's display, as the channels' do.
    ASSERT_EQ(file.m_SampleCount, static_cast<int>(kSamples));
    // The recording sits at the end of the file's display, so its first sample is 200 places
    // before the end. In a display of 1000 samples that would be index 800. The size check that
    // follows keeps the iterators inside the buffer.
    const size_t fileStart = static_cast<size_t>(file.m_DisplaySampleCount) - kSamples;
    ASSERT_GE(file.m_ProcessedData[2].size(), fileStart + kSamples);
    EXPECT_TRUE(
        std::equal(ch5.begin(), ch5.end(), file.m_ProcessedData[1].begin() + static_cast<std::ptrdiff_t>(fileStart)));
    EXPECT_TRUE(
        std::equal(ch6.begin(), ch6.end(), file.m_ProcessedData[2].begin() + static_cast<std::ptrdiff_t>(fileStart)));

    // Another session: no archive and nothing in the processed buffers but what the file brings.
    fs::remove(archive);
    // The buffers keep their size and lose only their contents, so a result found after opening
    // can have come only from the file.
    for (auto& processed : doc.m_ProcessedData) std::fill(processed.begin(), processed.end(), int16_t{0});
    Program().acquisition.unsavedData = 0;
    wxTEST_DIALOG(RunMenuCommand(ID_FILE_OPEN), wxExpectModal<wxFileDialog>(platform::PathToWx(saved.string())));
    ASSERT_TRUE(m_boxes->Boxes().empty()) << m_boxes->Boxes()[0].text;
    ASSERT_EQ(Program().acquisition.sampleCount, static_cast<int>(kSamples));
    // The start is worked out again from the view, because the reopened document's display need
    // not have the length it had before saving.
    const size_t start = static_cast<size_t>(m_view->GetDisplaySampleCount()) - kSamples;
    for (int command : {ID_VIEW_CHANNEL5_PROCESSED, ID_VIEW_CHANNEL6_PROCESSED}) {
        RunMenuCommand(command);
        ASSERT_TRUE(m_boxes->Boxes().empty()) << m_boxes->Boxes()[0].text;
        const int channel = command == ID_VIEW_CHANNEL5_PROCESSED ? 5 : 6;
        EXPECT_EQ(Program().display.displayMode, SingleChannelMode(channel));
        // Processed buffers begin with channel 4, so channel 5 is at index 1 and channel 6 at
        // index 2.
        const SampleBuffer& shown = doc.m_ProcessedData[static_cast<size_t>(channel - 4)];
        ASSERT_GE(shown.size(), start + kSamples);
        const std::vector<int16_t>& applied = channel == 5 ? ch5 : ch6;
        EXPECT_TRUE(std::equal(applied.begin(), applied.end(), shown.begin() + static_cast<std::ptrdiff_t>(start)))
            << "channel " << channel;
    }
}

TEST_F(CalculatorViewTest, LeavingWithoutASuccessfulApplyChangesNoSettingAndNoArchive) {
    const fs::path archive = fs::path(InstallFolderPath(Program())) / "zt_calc.dat";
    fs::remove(archive);
    // Remembers the sensor that channel 5 had before, so the check does not depend on which value
    // the setup leaves there.
    const int sensor = Program().acquisition.channelSensor[4];
    ModalDialogAnswerer answerer(ShowAndAct<CDlgCalcData>([](CDlgCalcData& d) {
        // The equation is well formed, but the first sample of channel 1 is 0 and has no
        // logarithm. The refusal therefore comes from computing it, after parsing has succeeded.
        d.EquationEdit()->ChangeValue("\"LN\"(\"CH1\")");  // channel 1 starts at 0: refused
        Click(d, wxID_OK);
        Click(d, wxID_CANCEL);
    }));
    m_view->OnFunctionCalculator();
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text, "Operation Error !");
    EXPECT_EQ(m_view->m_Calculator.calculatorOn, 0);
    EXPECT_EQ(Program().acquisition.channelSensor[4], sensor);
    EXPECT_FALSE(fs::exists(archive));
}

TEST_F(CalculatorViewTest, TheChannelPairDialogShowsTheChoicesAndTakesClicks) {
    DlgTestData dialog(m_frame);
    dialog.m_bProcessedChannels = false;  // the calculator has stored no results
    dialog.m_strTitle = "View Channel A & B (Overlap)";
    // Asks for channel 5, a processed channel, while no results are stored. This is the case where
    // the checked choice is also a disabled one.
    dialog.m_nChannelA = 5;
    dialog.m_nChannelB = 0;
    const int result = RunModal<DlgTestData>(dialog, [](DlgTestData& d) {
        EXPECT_EQ(d.GetTitle(), "View Channel A & B (Overlap)");
        // A choice of 0 checks "Channel 6"; a processed choice without results stays checked, disabled.
        EXPECT_TRUE(d.Radio(DlgTestData::kChannelBRadios[5])->GetValue());
        EXPECT_TRUE(d.Radio(DlgTestData::kChannelARadios[4])->GetValue());
        EXPECT_FALSE(d.Radio(DlgTestData::kChannelARadios[4])->IsEnabled());
        EXPECT_TRUE(d.Radio(DlgTestData::kChannelARadios[1])->IsEnabled());
        // The radio lists are indexed from 0, so entry 1 is channel 2, and the click must bring
        // back m_nChannelA as 2.
        Click(d, DlgTestData::kChannelARadios[1]);
        Click(d, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.m_nChannelA, 2);
    EXPECT_EQ(dialog.m_nChannelB, 0);  // not clicked: what the caller gave
}

TEST_F(CalculatorViewTest, TheAAndBViewsTakeTheChosenChannelsAndTheVersusViewKeepsThemSwapped) {
    Program().painters.channelA = 1;
    Program().painters.channelB = 2;
    {
        // Plays the user without showing the dialog: it checks what the view put into the members,
        // changes one and returns OK. The braces end this answerer before the next one is created.
        ModalDialogAnswerer answerer([](wxDialog* dialog) {
            auto* pair = dynamic_cast<DlgTestData*>(dialog);
            if (!pair) return int(wxID_NONE);
            EXPECT_EQ(pair->m_nChannelA, 1);
            EXPECT_FALSE(pair->m_bProcessedChannels);
            pair->m_nChannelB = 3;
            return int(wxID_OK);
        });
        m_view->OnViewChannelsAAndBSeparate();
    }
    EXPECT_EQ(Program().display.displayMode, DisplayMode::ChannelsAAndBSeparate);
    EXPECT_EQ(Program().painters.channelB, 3);
    m_view->m_Calculator.calculatorOn = 1;  // the calculator has stored results: CH4 to CH6 are offered
    {
        // A vs B offers g_ChannelB as A and g_ChannelA as B, and stores them back the same way.
        ModalDialogAnswerer answerer([](wxDialog* dialog) {
            auto* pair = dynamic_cast<DlgTestData*>(dialog);
            if (!pair) return int(wxID_NONE);
            EXPECT_TRUE(pair->m_bProcessedChannels);
            // After the first part A is 1 and B is 3, so the swapped dialog shows 3 and 1.
            // Changing its first choice to 2 therefore changes channel B to 2 and leaves channel A
            // at 1.
            EXPECT_EQ(pair->m_nChannelA, 3);
            EXPECT_EQ(pair->m_nChannelB, 1);
            pair->m_nChannelA = 2;
            return int(wxID_OK);
        });
        m_view->OnViewChannelAVsB();
    }
    EXPECT_EQ(Program().display.displayMode, DisplayMode::ChannelAVsB);
    EXPECT_EQ(Program().painters.channelB, 2);
    EXPECT_EQ(Program().painters.channelA, 1);
    {
        ModalDialogAnswerer answerer(testing_support::AnswerDialog<DlgTestData>(wxID_CANCEL));
        m_view->OnViewChannelsAAndBOverlap();
    }
    EXPECT_EQ(Program().display.displayMode, DisplayMode::ChannelAVsB);  // Cancel changes nothing
}

// --- The keyed-in table ---

class KeyedTableViewTest : public CalculatorViewTest {
protected:
    // Worked out from the current data and install folders on each call, so the path follows the
    // settings in force when a test asks for it.
    fs::path TablePath() const {
        return TableFolder(Program().acquisition.dataFolder, InstallFolderPath(Program())) / kKeyedTableFileName;
    }
};

TEST_F(KeyedTableViewTest, RowsKeyedInArePlottedOnTheFirstThreeChannels) {
    fs::remove(TablePath());
    int entries = 0;
    // Answers each row entry in turn: two rows are accepted and the third is cancelled. One click
    // on the add button keeps asking until a Cancel, which gives three entries but two rows.
    const auto entry = [&entries](wxDialog* dialog) {
        auto* row = dynamic_cast<Cdataentry*>(dialog);
        if (!row) return int(wxID_NONE);
        ++entries;
        // The entry dialog gets the index of the row being added, counted from 0.
        EXPECT_EQ(row->m_nIndex, entries - 1);
        if (entries == 1) row->m_values = {1, 2, 3};
        if (entries == 2) row->m_values = {2, 4, 6};
        return int(entries <= 2 ? wxID_OK : wxID_CANCEL);
    };
    ModalDialogAnswerer answerer(ShowAndAct<Ctabledata>(
        [](Ctabledata& d) {
            EXPECT_EQ(d.List()->GetItemCount(), 0);
            Click(d, Ctabledata::IDC_ADD_NEW);
            ASSERT_EQ(d.List()->GetItemCount(), 2);
            // The first cell is the row's index, also counted from 0, and the values are written
            // with six decimals.
            EXPECT_EQ(d.RowTexts(1), (std::array<std::string, 4>{"1", "2.000000", "4.000000", "6.000000"}));
            Click(d, Ctabledata::IDC_PLOT);
        },
        entry));
    m_view->OnInputMyOwnData();
    EXPECT_EQ(entries, 3);
    EXPECT_TRUE(m_boxes->Boxes().empty());

    std::string file;
    ASSERT_TRUE(platform::ReadWholeFile(TablePath(), file));
    // The first line holds the row count and the three names, the second the units, both separated
    // by tabs. The rows follow with spaces between their values.
    EXPECT_EQ(file, "2\tCH1\tCH2\tCH3\nUnit\tUnit\tUnit\n1.000000 2.000000 3.000000\n2.000000 4.000000 6.000000\n");
    EXPECT_EQ(Program().acquisition.inputType, InputType::UsbLogger);
    EXPECT_EQ(Program().document.manualSampling, 1);
    EXPECT_EQ(Program().acquisition.channelSensor[0], 651);
    EXPECT_EQ(Program().acquisition.channelSensor[2], 653);
    EXPECT_EQ(Program().sensors.sensorName[652], "CH2");
    EXPECT_EQ(Program().sensors.sensorDecimals[651], 2);
    EXPECT_EQ(Program().document.channelCount, 3);
    EXPECT_EQ(Program().acquisition.sampleCount, 2);
    // The current readings come from the last row keyed in, 2, 4, 6. Index 1 is channel 2 and
    // index 2 is channel 3.
    EXPECT_DOUBLE_EQ(Program().bufferCycle.channelReading[1], 4);
    EXPECT_DOUBLE_EQ(Program().bufferCycle.channelReading[2], 6);
    // The samples stand for the table's values with the channels' scalings.
    const CVantiroDoc& doc = *m_view->GetDocument();
    // Undoes the scaling by subtracting the offset and dividing by the scale. The keyed-in values
    // are the products of channel and row number, so channel 3 in row 2 must give 3 x 2 = 6.
    for (size_t k = 0; k < 3; ++k)
        for (size_t n = 0; n < 2; ++n)
            EXPECT_NEAR((doc.m_ChannelData[k][n] - Program().acquisition.channelOffset[k]) /
                            Program().acquisition.channelScale[k],
                        (k + 1.0) * (n + 1.0), 1e-2);
}

TEST_F(KeyedTableViewTest, EditingDeletingAndIndexesOutsideTheRows) {
    KeyedDataTable table;
    table.rows = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}};
    // The file is written by the program's own formatter before the dialog runs, so the dialog
    // finds these three rows when it opens.
    ASSERT_TRUE(platform::WriteFileAtomically(TablePath(), FormatKeyedTableFile(table)));
    Ctabledata dialog(m_frame, TablePath().parent_path().string());
    int index = 1;
    // One click on the edit button opens two dialogs: the first asks for a row index, the second
    // edits that row. The index is captured by reference, so the test can choose another row later
    // without a new answerer.
    ModalDialogAnswerer answerer([&index](wxDialog* dialog) {
        if (auto* ask = dynamic_cast<Cindexedit*>(dialog)) {
            ask->m_nIndex = index;
            return int(wxID_OK);
        }
        if (auto* edit = dynamic_cast<cdataedit*>(dialog)) {
            edit->m_bDelete = 1;
            return int(wxID_OK);
        }
        return int(wxID_NONE);
    });
    m_boxes->SetAnswer(platform::IDNO);
    RunModal<Ctabledata>(dialog, [&](Ctabledata& d) {
        ASSERT_EQ(d.List()->GetItemCount(), 3);
        // Index 1 is the middle row. Even with the delete option set, answering No to the
        // confirmation must leave all three rows.
        Click(d, Ctabledata::IDC_EDIT_DELETE);  // "Are you sure …" answered No
        EXPECT_EQ(d.List()->GetItemCount(), 3);
        m_boxes->SetAnswer(platform::IDYES);
        Click(d, Ctabledata::IDC_EDIT_DELETE);
        ASSERT_EQ(d.List()->GetItemCount(), 2);
        // The row that followed the deleted one moves up and takes its index, so 7, 8, 9 is now
        // row 1.
        EXPECT_EQ(d.RowTexts(1), (std::array<std::string, 4>{"1", "7", "8", "9"}));
        // Two rows remain, with indexes 0 and 1, so 5 is outside them and must be refused without
        // touching the list.
        index = 5;
        Click(d, Ctabledata::IDC_EDIT_DELETE);
        EXPECT_EQ(d.List()->GetItemCount(), 2);
    });
    // The three boxes are the confirmation answered No, the one answered Yes and the message about
    // the index outside the rows.
    ASSERT_EQ(m_boxes->Boxes().size(), 3u);
    EXPECT_EQ(m_boxes->Boxes()[0].text, "Are you sure you want to delete row 1 ?");
    EXPECT_EQ(m_boxes->Boxes()[0].caption, "Confirm Delete");
    EXPECT_NE(m_boxes->Boxes()[2].text.find("5"), std::string::npos);  // the index outside the rows is named
}

// Each scope-data option shows its channel's whole name inside its box, also when the names are no wider
// than the box's caption (the dialog keeps its size then).
TEST_F(KeyedTableViewTest, TheScopeDataOptionsShowTheChannelNamesWhole) {
    fs::remove(TablePath());
    Ctabledata dialog(m_frame, TablePath().parent_path().string());
    dialog.m_channelNames = {"Line Input", "Line Input", "None Selected"};
    RunModal<Ctabledata>(dialog, [](Ctabledata& d) {
        // Lets waiting size and layout events run first, since the checks below read the controls'
        // final sizes.
        wxTheApp->Yield();
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            auto* option = dynamic_cast<wxCheckBox*>(d.FindWindow(Ctabledata::IDC_OPTION1 + k));
            ASSERT_NE(option, nullptr);
            const std::string label = option->GetLabel().ToStdString();
            EXPECT_EQ(label, d.m_channelNames[static_cast<size_t>(k)]);
            // The label's own width plus the tick box beside it.
            EXPECT_GT(option->GetSize().GetWidth(), option->GetTextExtent(label).GetWidth() + 10) << label;
            const wxWindow* box = option->GetParent();
            // A control's rectangle is relative to its parent, so its right edge can be compared
            // directly with the parent's client width.
            EXPECT_LE(option->GetRect().GetRight(), box->GetClientSize().GetWidth()) << label;
        }
    });
}

TEST_F(KeyedTableViewTest, ADamagedTableFileIsSaidAtPlotAndChangesNothing) {
    ASSERT_TRUE(platform::WriteFileAtomically(TablePath(), "2\tA\tB\tC\nV\tV\tV\n1 2 3\n4 x 6\n"));
    const InputType inputType = Program().acquisition.inputType;
    ModalDialogAnswerer answerer(ShowAndAct<Ctabledata>([](Ctabledata& d) { Click(d, Ctabledata::IDC_PLOT); }));
    m_view->OnInputMyOwnData();
    EXPECT_EQ(Program().acquisition.inputType, inputType);
    EXPECT_EQ(Program().acquisition.channelSensor[0], 1);
    // The last box is read and not a fixed position, because the test does not say how many
    // messages there are. back() needs at least one, hence the assertion.
    ASSERT_FALSE(m_boxes->Boxes().empty());
    EXPECT_NE(m_boxes->Boxes().back().text.find("line 4"), std::string::npos) << m_boxes->Boxes().back().text;
}

// --- The data viewer ---

class DataViewerTest : public CalculatorViewTest {
protected:
    fs::path ViewedPath() const {
        return TableFolder(Program().acquisition.dataFolder, InstallFolderPath(Program())) / kViewedTableFileName;
    }
};

TEST_F(DataViewerTest, ViewDataTableShowsTheViewerOverTheGeneratorBoxAndItRefreshes) {
    // The file carries the row setting as well as the table, so it is removed to start from the
    // default count.
    fs::remove(ViewedPath());
    Program().acquisition.sampleCount = static_cast<int>(kSamples);
    Program().acquisition.monitorDuration = 2;
    Program().sensors.sensorDecimals[1] = Program().sensors.sensorDecimals[2] = 3;
    // The frame is shown and its events handled before the viewer opens, because the viewer's
    // screen position is compared with that of a box in the view.
    m_frame->Show();
    wxTheApp->Yield();
    m_view->OnViewDataTable();
    ASSERT_NE(m_view->m_Windows.tableView, nullptr);
    Ctableview& viewer = *m_view->m_Windows.tableView;
    ASSERT_TRUE(viewer.WindowCreated());
    EXPECT_TRUE(viewer.IsShown());
    EXPECT_TRUE(viewer.TimerRunning());
    EXPECT_EQ(viewer.m_bRunning, 1);
    const wxRect box = m_view->GetGeneratorGroupRect();
    EXPECT_EQ(viewer.GetScreenPosition(), box.GetPosition());

    // The command's file: no setting yet, so 500, and the 200 samples oldest first.
    std::string file;
    ASSERT_TRUE(platform::ReadWholeFile(ViewedPath(), file));
    // The first number is the count of rows written. It is 200 and not 500 because no more samples
    // were recorded.
    EXPECT_EQ(file.substr(0, 4), "200\t");
    EXPECT_EQ(viewer.List()->GetItemCount(), 200);

    // A refresh writes the newest samples first, at most the setting's count.
    ASSERT_TRUE(platform::WriteFileAtomically(ViewedPath(), "20"));
    // The file now holds nothing but a count of 20, and the refresh takes its setting from there
    // before writing the table again.
    viewer.RefreshTable();
    EXPECT_EQ(viewer.List()->GetItemCount(), 20);
    EXPECT_EQ(viewer.CountCombo()->GetStringSelection(), "");  // the viewer's own list has no "20"
    const double newest = std::stod(viewer.List()->GetItemText(0, 2).ToStdString());
    const double older = std::stod(viewer.List()->GetItemText(1, 2).ToStdString());
    EXPECT_NEAR(newest, ChannelOneValue(kSamples - 1), 0.01);
    // Twenty rows are spread over the whole recording, so each step covers 200 / 20 = 10 samples.
    // The first two rows are samples 199 and 189, about 6.07 and 5.77.
    EXPECT_NEAR(older, ChannelOneValue(kSamples - 1 - kSamples / 20), 0.01);

    // The same command freezes and resumes, depending on whether the timer is running.
    viewer.OnRefreshFreeze();
    EXPECT_FALSE(viewer.TimerRunning());
    // The count, "Setting" and "Refresh/Freeze" show whole however narrow the box is.
    wxTheApp->Yield();  // frozen: no refresh rewrites the table meanwhile
    // Each control must be at least as wide as its content asks for and still end inside the
    // viewer, so neither clipping nor overflow passes.
    for (int id : {Ctableview::IDC_COUNT_COMBO, Ctableview::IDC_SETTING, Ctableview::IDC_REFRESH_FREEZE}) {
        const wxWindow* control = viewer.FindWindow(id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_GE(control->GetSize().GetWidth(), control->GetBestSize().GetWidth()) << id;
        EXPECT_LE(control->GetRect().GetRight(), viewer.GetClientSize().GetWidth()) << id;
    }
    // Setting then Cancel leaves the table frozen.
    {
        ModalDialogAnswerer answerer(testing_support::AnswerDialog<CDlgTableViewSetting>(wxID_CANCEL));
        viewer.OnSetting();
    }
    EXPECT_FALSE(viewer.TimerRunning());
    viewer.OnRefreshFreeze();
    EXPECT_TRUE(viewer.TimerRunning());
    viewer.Hide();
    EXPECT_TRUE(viewer.TimerRunning());  // hiding does not stop the refresh
}

// A line-input recording (no sensor on its channels) opened from its file: "View Data Table" lists the
// file's samples as the plain view converts them, and the viewer's own refresh 200 ms later keeps every
// row and every value.
TEST_F(DataViewerTest, ASoundcardRecordingShowsItsSamplesBeforeAndAfterTheRefresh) {
    fs::remove(ViewedPath());
    // The recording is far shorter than the display of 44100 samples, so a table that counted from
    // the start of the buffer would list zeros.
    constexpr int kStored = 300;
    DocumentData file;
    file.m_FormatCode = kFormatSoundcard;
    file.m_FormatParameter = 2009213;
    file.SetInputType(10);
    file.m_Duration = 1;
    file.m_DisplayMode = DisplayMode::DualOverlap;
    file.m_DisplaySampleCount = 44100;
    file.m_SampleCount = kStored;
    file.m_ChannelSensor = {};
    file.m_YScope1 = file.m_YScope2 = file.m_YScope3 = 1600;
    file.m_DisplayOptions[8] = 1;
    for (auto& channel : file.m_ChannelData) channel.assign(44100, 0);
    // Channel 1 rises from -15000 to 14900 and channel 2 falls from 20000 to 5050. With opposite
    // slopes and different values, swapped channels or a reversed order cannot pass unnoticed.
    auto code = [](int channel, int i) {
        return static_cast<int16_t>(channel == 1 ? 100 * i - 15000 : 20000 - 50 * i);
    };
    // The 300 samples go to the end of the buffer, from index 43800 to 44099.
    for (int i = 0; i < kStored; ++i)
        for (int channel : {1, 2})
            file.m_ChannelData[static_cast<size_t>(channel - 1)][static_cast<size_t>(44100 - kStored + i)] =
                code(channel, i);
    const fs::path path = m_home.Root() / "line.vq6";
    std::string message;
    ASSERT_TRUE(SaveDocumentFile(file, path, &message)) << message;
    ASSERT_TRUE(m_view->OpenDataFile(path.string()));
    ASSERT_EQ(Program().acquisition.sampleCount, kStored);
    // Confirms that the opened channel has no sensor, so the values are checked through the
    // conversion used without one.
    ASSERT_EQ(Program().acquisition.channelSensor[0], 0);

    m_frame->Show();
    wxTheApp->Yield();
    m_view->OnViewDataTable();
    ASSERT_NE(m_view->m_Windows.tableView, nullptr);
    Ctableview& viewer = *m_view->m_Windows.tableView;
    // Row `row` of the list holds sample `sample` of the record, with that sample's time (the first at 0).
    const double perSample = Program().acquisition.monitorDuration / m_view->GetDisplaySampleCount() * 1000.0 /
                             DurationUnitMs(Program().acquisition.timeBaseIndex);
    // Checks the first two rows, a middle one and the last against the stored samples. The time
    // step is converted from seconds to milliseconds and then to the time base's unit: one second
    // over 44100 samples would be about 0.0227 ms each.
    auto expectRows = [&](bool newestFirst) {
        ASSERT_EQ(viewer.List()->GetItemCount(), kStored);
        for (int row : {0, 1, 150, kStored - 1}) {
            // With the newest first, row 0 is sample 299 and row 299 is sample 0. Otherwise the
            // row and sample numbers are the same.
            const int sample = newestFirst ? kStored - 1 - row : row;
            const double time = std::stod(viewer.List()->GetItemText(row, 1).ToStdString());
            // Half a sample's time is the largest error allowed, so a list shifted by one row
            // fails.
            EXPECT_NEAR(time, sample * perSample, perSample / 2) << "row " << row;
            for (int channel : {1, 2}) {
                const double shown = std::stod(viewer.List()->GetItemText(row, 1 + channel).ToStdString());
                EXPECT_NEAR(shown, RawToPhysical(Program().acquisition, code(channel, sample), channel), 0.006)
                    << "row " << row << " channel " << channel;
            }
        }
    };
    expectRows(false);
    // The viewer's refresh runs on its own timer.
    const wxLongLong until = wxGetLocalTimeMillis() + 400;
    // Timer events arrive only while events are handled, so the loop keeps yielding for 400 ms.
    // The short sleep keeps it from using the processor all the time.
    while (wxGetLocalTimeMillis() < until) {
        wxTheApp->Yield();
        wxMilliSleep(5);
    }
    ASSERT_TRUE(viewer.TimerRunning());
    // The order has turned round, which shows that a refresh really took place, while the row
    // count and values must still match.
    expectRows(true);
    viewer.OnRefreshFreeze();
}

TEST_F(DataViewerTest, TheSettingDialogWantsAnItemAndWritesIt) {
    CDlgTableViewSetting dialog(m_frame, ViewedPath().string());
    const int result = RunModal<CDlgTableViewSetting>(dialog, [](CDlgTableViewSetting& d) {
        // Clears the selection so that the first OK has nothing to save. It must give the message
        // and stay open, and the second OK then saves and closes.
        d.CountCombo()->SetSelection(wxNOT_FOUND);
        d.OnOK();
        EXPECT_TRUE(d.IsModal());
        d.CountCombo()->SetStringSelection("50");
        d.OnOK();
    });
    EXPECT_EQ(result, wxID_OK);
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text, "Please select an item!");
    std::string file;
    ASSERT_TRUE(platform::ReadWholeFile(ViewedPath(), file));
    // The setting is stored as the bare count, the same form that the viewer test writes by hand
    // before a refresh.
    EXPECT_EQ(file, "50");
}

// --- The desktop's calculator ---

TEST_F(CalculatorViewTest, ScientificCalculatorStartsTheSettingsProgramAndNamesOneThatDoesNotStart) {
    ASSERT_TRUE(platform::Registry::User().SetValue(platform::RegistryRoot::CurrentUser, platform::kToolSettingsKey,
                                                    platform::kCalculatorProgramValue, "qalculate-gtk --new-window"));
    {
        // Records the start request in place of running a program. The command line must arrive
        // split at the space, with the program first and its argument second. The braces end this
        // starter before the failing one is made.
        testing_support::RecordingProgramStarter starter;
        m_view->OnScientificCalculator();
        ASSERT_EQ(starter.Started().size(), 1u);
        EXPECT_EQ(starter.Started()[0], (std::vector<std::string>{"qalculate-gtk", "--new-window"}));
        EXPECT_TRUE(m_boxes->Boxes().empty());
    }
    // This starter reports failure with the given reason. The message must carry that reason and
    // the program's name in quotes, without the argument inside them.
    testing_support::RecordingProgramStarter failing(false, "No such file or directory");
    m_view->OnScientificCalculator();
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_NE(m_boxes->Boxes()[0].text.find("\"qalculate-gtk\""), std::string::npos);
    EXPECT_NE(m_boxes->Boxes()[0].text.find("No such file or directory"), std::string::npos);
}

}  // namespace
