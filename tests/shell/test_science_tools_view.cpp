// The science tools on the real view: the photogate capture loop, the kinematics and drop counter state
// around the scope switch, the heat calculator's readings, the drop counter's calibration loop, the
// titration endpoint, cooling alignment and the photogate dialogs' files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "display/float_edit.h"
#include "platform/atomic_file.h"
#include "sensors/channel_codes.h"
#include "sensors/install_folder.h"
#include "shell/dialogs/drop_counter_dialogs.h"
#include "shell/dialogs/heat_dialogs.h"
#include "shell/dialogs/photogate_dialogs.h"
#include "shell/dialogs/sensor_conversion_dialogs.h"
#include "shell/menus/main_menu.h"
#include "shell/app/vantiro_doc.h"
#include "state/interaction_state.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/channel_calibration_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/logger_control_state.h"
#include "state/painter_state.h"
#include "state/quick_settings_state.h"
#include "state/sensor_catalogue.h"
#include "state/tool_state.h"
#include "support/modal_dialog_answerer.h"
#include "support/modal_run.h"
#include "support/view_fixture.h"
#include "tools/heat_tools.h"
#include "shell/app/program.h"

namespace {

using testing_support::ModalDialogAnswerer;

class ScienceToolsTest : public testing_support::ViewFixture {
protected:
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& box : m_boxes->Boxes()) texts.push_back(box.text);
        return texts;
    }
    bool Shown(const std::string& text) const {
        const auto texts = Texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    SampleBuffer& Channel(int channel) {
        return m_view->GetDocument()->m_ChannelData[static_cast<size_t>(channel - 1)];
    }
    // A motion sensor (kind 16) on channel 1 recording the distances x(t) over 1000 samples of one
    // second. Channels 2 and 3 have no sensor, so nothing asks to save.
    void RecordMotion(const std::function<double(double)>& x) {
        CVantiroDoc& doc = *m_view->GetDocument();
        Program().acquisition.acqSettings[9] = 1000;
        Program().document.samplingRateF = 1000;
        Program().document.blockSamples = 200;  // a fifth of the rate: slopes over windows 20 samples apart
        const int n = m_view->GetDisplaySampleCount();
        ASSERT_EQ(n, 1000);
        for (auto& channel : doc.m_ChannelData)
            if (channel.size() < static_cast<size_t>(n)) channel.resize(static_cast<size_t>(n));
        for (auto& channel : doc.m_ProcessedData)
            if (channel.size() < static_cast<size_t>(n)) channel.resize(static_cast<size_t>(n));
        Program().acquisition.channelSensor = {};
        Program().acquisition.channelSensor[0] = 56;
        Program().channelCalibration.channelCalibration[56].sensorType = 16;
        Program().sensors.sensorMin[56] = 0;
        Program().sensors.sensorMax[56] = 6;
        Program().sensors.sensorUnit[56] = "m";
        Program().sensors.sensorName[56] = "Motion Sensor";
        Program().acquisition.sampleCount = n;
        Program().display.channelTimeSpan[0] =
            static_cast<float>(Program().display.timeBaseSteps[0]);  // the whole record on screen
        Program().painters.channelStartSample[0] = 0;
        UpdateChannelScales(Program());
        for (int i = 0; i < n; ++i)
            doc.m_ChannelData[0][static_cast<size_t>(i)] =
                static_cast<int16_t>(ValueToSampleCode(Program().acquisition, x(i / 1000.0), 1));
    }
    // Channel 1 free (5 V) with the given blocked intervals (0 V), over the display sample count.
    void FillGate(int channel, std::initializer_list<std::pair<int, int>> blocked) {
        UpdateChannelScales(Program());
        SampleBuffer& codes = Channel(channel);
        const int n = std::min(m_view->GetDisplaySampleCount(), static_cast<int>(codes.size()));
        const auto high = static_cast<int16_t>(ValueToSampleCode(Program().acquisition, 5.0, channel));
        const auto low = static_cast<int16_t>(ValueToSampleCode(Program().acquisition, 0.0, channel));
        std::fill(codes.begin(), codes.begin() + n, high);
        for (auto [start, end] : blocked) std::fill(codes.begin() + start, codes.begin() + end, low);
    }
};

TEST_F(ScienceToolsTest, ToolItemsStandInTheirMenusAndTheDropCounterCommandHasNone) {
    wxMenuBar* bar = m_frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const auto label = [&](int command) {
        wxMenuItem* item = bar->FindItem(command - 16384);
        return item ? item->GetItemLabelText().ToStdString() : std::string();
    };
    EXPECT_EQ(label(ID_VELOCITY_ACCELERATION_EXPERIMENTS), "Velocity & Acceleration Experiments (Photogate)");
    EXPECT_EQ(label(ID_ENDPOINT_DETERMINATION), "Endpoint Determination (Automated Titration)");
    EXPECT_EQ(label(ID_DROP_COUNTER_SETUP), "");
    const int analysis = bar->FindMenu("Data Analysis");
    ASSERT_NE(analysis, wxNOT_FOUND);
    EXPECT_NE(bar->GetMenu(static_cast<size_t>(analysis))->FindItem(ID_HEAT_OF_NEUTRALIZATION - 16384), nullptr);
}

TEST_F(ScienceToolsTest, TheCaptureLoopAddsARowForOneBlockingAndRefusesTwo) {
    m_view->Link().m_LinkState.m_LinkConnected = true;
    std::vector<size_t> rowsSeen;
    int answer = wxID_OK;
    ModalDialogAnswerer answerer([&](wxDialog* dialog) {
        auto* gate = dynamic_cast<CDlgPhotogate*>(dialog);
        if (!gate) return static_cast<int>(wxID_NONE);
        rowsSeen.push_back(gate->m_List.rows.size());
        return answer;
    });
    // The command sets one photogate up, and CAPTURE starts the scope.
    m_view->OnVelocityAccelerationExperiments();
    EXPECT_EQ(Program().acquisition.channelSensor[0], 83);
    EXPECT_EQ(Program().acquisition.acqSettings[10], 7);
    EXPECT_EQ(m_view->m_Photogate.photogateCheck, 1);
    ASSERT_TRUE(m_view->CaptureRunning());
    const size_t rowsBefore = rowsSeen.back();

    // The run: one blocking of channel 1. The stop reopens the dialog with its row; EXIT ends the loop.
    FillGate(1, {{1000, 3000}});
    answer = wxID_CANCEL;
    m_view->OnScopeOnOff();
    ASSERT_EQ(rowsSeen.size(), 2u);
    EXPECT_EQ(rowsSeen.back(), rowsBefore + 1);
    EXPECT_EQ(m_view->m_Photogate.photogateCheck, 0);
    EXPECT_EQ(m_view->m_Photogate.photogateEdges[1], 1000);
    EXPECT_EQ(m_view->m_Photogate.photogateEdges[2], 3000);

    // CAPTURE inside the stop's dialog keeps the run going.
    answer = wxID_OK;
    m_view->OnVelocityAccelerationExperiments();
    ASSERT_TRUE(m_view->CaptureRunning());
    FillGate(1, {{1000, 3000}});
    m_view->OnScopeOnOff();
    EXPECT_TRUE(m_view->CaptureRunning());
    EXPECT_EQ(m_view->m_Photogate.photogateCheck, 1);

    // Two blockings: no dialog, "Wrong measurements!".
    const size_t opened = rowsSeen.size();
    FillGate(1, {{1000, 2000}, {3000, 4000}});
    m_view->OnScopeOnOff();
    EXPECT_FALSE(m_view->CaptureRunning());
    EXPECT_EQ(rowsSeen.size(), opened);
    EXPECT_TRUE(Shown("Wrong measurements!"));
    EXPECT_EQ(m_view->m_Photogate.photogateResult, 0);
    m_view->Link().m_LinkState.m_LinkConnected = false;
}

TEST_F(ScienceToolsTest, TheScopeSwitchRestartsTheFenceIntervalAndAStartTheDropCount) {
    m_view->Link().m_LinkState.m_LinkConnected = true;
    m_view->m_ChannelSensorCode[0] = 100;
    Program().acquisition.usbInput = 1;
    Program().bufferCycle.photogateTiming = 1;
    m_view->m_Photogate.photogateMotion.samplesSinceEdge = 1234;
    Program().bufferCycle.dropCounterMode = 1;
    Program().bufferCycle.dropCount = 17;
    Program().bufferCycle.dropInProgress = 1;
    m_view->OnScopeOnOff();  // start
    EXPECT_TRUE(m_view->CaptureRunning());
    EXPECT_EQ(m_view->m_Photogate.photogateMotion.samplesSinceEdge, 0);
    EXPECT_EQ(Program().bufferCycle.dropCount, 0);
    EXPECT_EQ(Program().bufferCycle.dropInProgress, 0);
    m_view->m_Photogate.photogateMotion.samplesSinceEdge = 55;
    Program().bufferCycle.dropCount = 9;
    m_view->OnScopeOnOff();  // stop: the count stays for the volume shown
    EXPECT_EQ(m_view->m_Photogate.photogateMotion.samplesSinceEdge, 0);
    EXPECT_EQ(Program().bufferCycle.dropCount, 9);
    m_view->Link().m_LinkState.m_LinkConnected = false;
}

TEST_F(ScienceToolsTest, TheHeatCalculatorReadsTheClickedPointsAndChoosesItsForm) {
    // Channel 1 a voltage sensor, 2 a current sensor, 3 a thermometer (kinds 1, 2, 3).
    const std::array<int, 3> sensors{21, 22, 23};
    for (size_t k = 0; k < 3; ++k) {
        Program().acquisition.channelSensor[k] = sensors[k];
        Program().channelCalibration.channelCalibration[static_cast<size_t>(sensors[k])].sensorType =
            static_cast<int>(k) + 1;
        Program().sensors.sensorMin[static_cast<size_t>(sensors[k])] = -10;
        Program().sensors.sensorMax[static_cast<size_t>(sensors[k])] = 100;
    }
    UpdateChannelScales(Program());
    const std::array<double, 3> levels{6.04, 2.46, 25.0};
    for (int k = 1; k <= 3; ++k) {
        std::fill(Channel(k).begin(), Channel(k).end(),
                  static_cast<int16_t>(ValueToSampleCode(Program().acquisition, levels[k - 1], k)));
    }
    Program().painters.measurementPoints = {Program().display.plotRect.left + 100, 100,
                                            Program().display.plotRect.left + 400, 160};
    double shownV = -1, shownI = -1, shownDtheta = -1;
    bool reduced = true;
    ModalDialogAnswerer answerer([&](wxDialog* dialog) {
        auto* heat = dynamic_cast<Cshc*>(dialog);
        if (!heat) return static_cast<int>(wxID_NONE);
        reduced = heat->Reduced();
        shownV = heat->m_fVoltage;
        shownI = heat->m_fCurrent;
        shownDtheta = heat->m_fDtheta;
        return static_cast<int>(wxID_CANCEL);
    });
    m_view->OnSpecificHeatCapacityCalculator();
    EXPECT_FALSE(reduced);
    EXPECT_NEAR(shownV, 6.0, 0.051);  // one decimal
    EXPECT_NEAR(shownI, 2.46, 0.006);
    const double perDiv =
        Program().painters.channelAmpDivTable[2][static_cast<size_t>(Program().painters.channelAmpStep[2])];
    EXPECT_NEAR(shownDtheta, RoundToDecimals(60 * perDiv * 8 / (Program().display.plotRect.height * 0.5), 2), 1e-9);

    // Too little voltage for a heater: the reduced calculator.
    std::fill(Channel(1).begin(), Channel(1).end(),
              static_cast<int16_t>(ValueToSampleCode(Program().acquisition, 1.5, 1)));
    m_view->OnSpecificHeatCapacityCalculator();
    EXPECT_TRUE(reduced);
    // No thermometer on channels 1 to 3: no temperature difference.
    Program().channelCalibration.channelCalibration[23].sensorType = 7;
    m_view->OnSpecificHeatCapacityCalculator();
    EXPECT_EQ(shownDtheta, 0);
}

TEST_F(ScienceToolsTest, ACalibrationOfFortyDropsInTwoMillilitresGivesFiveHundredthsPerDrop) {
    Program().acquisition.channelSensor[1] = 100;
    Program().acquisition.dropCounterSettings = {50, 0.05};
    std::vector<int> states;
    ModalDialogAnswerer answerer([&](wxDialog* dialog) {
        if (auto* settings = dynamic_cast<CDipCountCalibrate*>(dialog)) {
            settings->TransferDataFromWindow();
            return static_cast<int>(wxID_OK);  // "Yes": calibrate
        }
        auto* calibration = dynamic_cast<CDipCountDoCal*>(dialog);
        if (!calibration) return static_cast<int>(wxID_NONE);
        states.push_back(calibration->m_nState);
        if (calibration->m_nState == 1) {
            // The drops fall while the scope runs; Update is refused until Stop.
            calibration->OnUpdate();
            Program().bufferCycle.dropCount = 40;
            calibration->OnTimer();
        }
        if (calibration->m_nState != 2) {
            calibration->m_nState = calibration->m_nState == 1 ? 2 : 1;
            return static_cast<int>(CDipCountDoCal::kStartStop);
        }
        calibration->TotalEdit()->ChangeValue("2");
        calibration->OnUpdate();
        EXPECT_TRUE(calibration->OkButton()->IsEnabled());
        return static_cast<int>(wxID_OK);
    });
    m_view->RunDropCounterSetup(2);
    EXPECT_EQ(states, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Program().bufferCycle.dropCounterMode, 1);
    EXPECT_DOUBLE_EQ(Program().acquisition.dropCounterSettings[1], 0.05);
    EXPECT_EQ(Program().acquisition.dropCounterSettings[0], 50);
    EXPECT_EQ(Program().display.displayMode, DisplayMode::Channel2);
    EXPECT_TRUE(Shown("Please press <Stop Calibration> button first!"));

    // Two drop counters: refused, nothing changes.
    Program().acquisition.channelSensor[0] = 313;
    const size_t boxes = m_boxes->Boxes().size();
    m_view->OnDropCounterSetup();
    ASSERT_EQ(m_boxes->Boxes().size(), boxes + 1);
    EXPECT_EQ(m_boxes->Boxes().back().text,
              " You have selected more than 1 Drop Counters.  \n Please reselect sensors.");
    // A channel without a drop counter ends the mode.
    m_view->RunDropCounterSetup(3);
    EXPECT_EQ(Program().bufferCycle.dropCounterMode, 0);
}

TEST_F(ScienceToolsTest, TheEndpointFillsChannelThreeInsideTheSelectionAndShowsModeSixtySeven) {
    Program().acquisition.acqSettings[9] = 1000;  // 1 s on screen: 1000 samples
    const int n = m_view->GetDisplaySampleCount();
    ASSERT_EQ(n, 1000);
    Program().acquisition.channelSensor[0] = 24;
    Program().sensors.sensorMin[24] = 0;
    Program().sensors.sensorMax[24] = 14;
    Program().sensors.sensorName[24] = "pH";
    Program().sensors.sensorUnit[24] = "pH";
    Program().acquisition.sampleCount = n;
    UpdateChannelScales(Program());
    const int endpoint = n / 2;
    for (int i = 0; i < n; ++i) {
        Channel(1)[static_cast<size_t>(i)] = static_cast<int16_t>(
            ValueToSampleCode(Program().acquisition, 3 + 8 / (1 + std::exp(-(i - endpoint) / 40.0)), 1));
    }
    Program().display.channelTimeSpan[0] =
        static_cast<float>(Program().display.timeBaseSteps[0]);  // the whole record on screen
    Program().painters.channelStartSample[0] = 0;
    Program().interaction.mouseState.selectionSet = 1;
    Program().interaction.mouseState.selectionLeft =
        Program().display.plotRect.left + Program().display.plotRect.width / 4;
    Program().interaction.mouseState.selectionRight =
        Program().display.plotRect.left + 3 * Program().display.plotRect.width / 4;
    m_view->DetermineEndpoint(20, 5, 0);
    EXPECT_EQ(Program().display.displayMode, DisplayMode::TitrationXY);
    EXPECT_EQ(Program().acquisition.channelSensor[2], 655);
    EXPECT_EQ(Program().sensors.sensorName[655], "Differentiation( pH )");
    EXPECT_EQ(Program().sensors.sensorUnit[655], "pH/s");
    const SampleBuffer& slope = Channel(3);
    EXPECT_EQ(slope[static_cast<size_t>(n / 8)], 0);  // outside the selection
    EXPECT_EQ(slope[static_cast<size_t>(7 * n / 8)], 0);
    int peak = n / 4;
    for (int i = n / 4; i < 3 * n / 4; ++i) {
        if (slope[static_cast<size_t>(i)] > slope[static_cast<size_t>(peak)]) peak = i;
    }
    EXPECT_EQ(peak, endpoint);
    // The least-squares slope (per second) of the 11 points 20 samples apart around the endpoint.
    double st = 0, sy = 0, stt = 0, sty = 0;
    for (int j = endpoint - 100; j <= endpoint + 100; j += 20) {
        const double t = j / 1000.0, y = RawToPhysical(Program().acquisition, Channel(1)[static_cast<size_t>(j)], 1);
        st += t;
        sy += y;
        stt += t * t;
        sty += t * y;
    }
    EXPECT_NEAR(RawToPhysical(Program().acquisition, slope[static_cast<size_t>(peak)], 3),
                (11 * sty - st * sy) / (11 * stt - st * st), 0.05);
}

// A cart on a slope, x = 0.5 + 0.5 t + t^2 (acceleration 2 m/s2): the graph gives the velocity
// 0.5 + 2 t on channel 2 and 2 m/s2 on channel 3.
TEST_F(ScienceToolsTest, TheMotionSensorGraphGivesVelocityAndAccelerationOfAConstantAcceleration) {
    RecordMotion([](double t) { return 0.5 + 0.5 * t + t * t; });
    m_view->OnKinematicsGraphMotionSensor();
    EXPECT_TRUE(m_boxes->Boxes().empty()) << Texts().front();
    EXPECT_EQ(Program().tools.kinematicsGraphMode, 2);
    EXPECT_EQ(Program().display.displayMode, DisplayMode::ThreeSeparate);
    EXPECT_EQ(Program().acquisition.channelSensor[1], 655);
    EXPECT_EQ(Program().acquisition.channelSensor[2], 648);
    EXPECT_EQ(Program().sensors.sensorUnit[655], "m/s");
    EXPECT_EQ(Program().sensors.sensorName[648], "Acceleration");
    // The slope of a parabola over three points at equal steps is its derivative at the middle one;
    // the first and last windows hold fewer points, so only the inside is compared. A code of
    // channel 1 is 6 / 65534 m; over the 0.04 s of a window that is 2.3 mm/s.
    for (int i = 40; i < 960; i += 40) {
        SCOPED_TRACE(i);
        const double t = i / 1000.0;
        EXPECT_NEAR(RawToPhysical(Program().acquisition, Channel(2)[static_cast<size_t>(i)], 2), 0.5 + 2 * t, 0.01);
    }
    for (int i = 100; i < 900; i += 50) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(RawToPhysical(Program().acquisition, Channel(3)[static_cast<size_t>(i)], 3), 2.0, 0.05);
    }
    // The command again leaves the graph.
    m_view->OnKinematicsGraphMotionSensor();
    EXPECT_EQ(Program().tools.kinematicsGraphMode, 0);
    EXPECT_EQ(Program().display.displayMode, DisplayMode::Channel1);
}

// A ball of 0.2 kg thrown up at 4.9 m/s from 0.5 m, back at 0.5 m after one second: h = 0.5 + 4.9 t - 4.9 t^2.
// Potential energy m g h, kinetic m v^2 / 2 with v = 4.9 - 9.8 t, and a total that stays
// m (g 0.5 + 4.9^2 / 2) = 3.381 J. The energies replace the recording, so every sample keeps its value
// whatever part of the record is on screen: also with only the first 50 ms shown, where the kinetic
// energy never comes near the 0 J it has at the top.
TEST_F(ScienceToolsTest, TheEnergyGraphsOfAThrownBallKeepItsTotalEnergy) {
    struct View {
        const char* what;
        size_t timeBaseStep;  // index into g_TimeBaseSteps: 0 is the whole record
    };
    for (const View view : {View{"whole record", 0}, View{"first 50 ms", 4}}) {
        SCOPED_TRACE(view.what);
        RecordMotion([](double t) { return 0.5 + 4.9 * t - 4.9 * t * t; });
        Program().display.channelTimeSpan[0] = static_cast<float>(Program().display.timeBaseSteps[view.timeBaseStep]);
        Program().painters.channelStartSample[0] = 0;
        m_boxes->SetAnswer(platform::IDNO);  // "Do you want to save the data first?"
        ModalDialogAnswerer answerer([](wxDialog* dialog) {
            auto* mass = dynamic_cast<CInputmass*>(dialog);
            if (!mass) return static_cast<int>(wxID_NONE);
            mass->m_fMass = 0.2;
            return static_cast<int>(wxID_OK);
        });
        m_view->OnKineticPotentialEnergyGraphs();
        ASSERT_EQ(Program().tools.energyGraphMode, 1);
        EXPECT_EQ(Program().tools.kinematicsGraphMode, 0);
        EXPECT_EQ(Program().display.displayMode, DisplayMode::ThreeOverlap);
        EXPECT_EQ(Program().sensors.sensorName[static_cast<size_t>(Program().acquisition.channelSensor[0])],
                  "Potential Energy");
        EXPECT_EQ(Program().sensors.sensorName[static_cast<size_t>(Program().acquisition.channelSensor[2])],
                  "Total Energy");
        EXPECT_EQ(Program().sensors.sensorUnit[static_cast<size_t>(Program().acquisition.channelSensor[1])], "Joules");
        const double m = 0.2, total = m * (9.8 * 0.5 + 4.9 * 4.9 / 2);
        for (int i = 40; i < 960; i += 40) {
            SCOPED_TRACE(i);
            const double t = i / 1000.0, h = 0.5 + 4.9 * t - 4.9 * t * t, v = 4.9 - 9.8 * t;
            EXPECT_NEAR(RawToPhysical(Program().acquisition, Channel(1)[static_cast<size_t>(i)], 1), m * 9.8 * h,
                        0.01 * total);
            EXPECT_NEAR(RawToPhysical(Program().acquisition, Channel(2)[static_cast<size_t>(i)], 2), m * v * v / 2,
                        0.01 * total);
            EXPECT_NEAR(RawToPhysical(Program().acquisition, Channel(3)[static_cast<size_t>(i)], 3), total,
                        0.01 * total);
        }
        // At the top the ball stands still: all its energy is potential.
        EXPECT_NEAR(RawToPhysical(Program().acquisition, Channel(2)[500], 2), 0, 0.01 * total);
        EXPECT_NEAR(RawToPhysical(Program().acquisition, Channel(1)[500], 1), m * 9.8 * 1.725, 0.01 * total);
        EXPECT_EQ(Program().painters.fitResult.equationShown, 0);  // captioned only in analysis mode
        Program().tools.energyGraphMode = 0;
    }
}

// The energies are made by the linear transformation (m v^2 / 2, then m g h) and the two-channel sum. In
// analysis mode the last transformation's equation is captioned, A as "%g" (9.8 * 0.2) and B as "0.0".
// The sum covers every sample: a selection of samples 100 to 200 (and a view of the first 50 ms) leaves
// no sample outside it with a stale total.
TEST_F(ScienceToolsTest, TheEnergyGraphsCaptionTheirEquationAndSumEverySampleOutsideASelection) {
    for (const size_t timeBaseStep : {size_t{0}, size_t{4}}) {
        SCOPED_TRACE(timeBaseStep);
        RecordMotion([](double t) { return 0.5 + 4.9 * t - 4.9 * t * t; });
        Program().display.channelTimeSpan[0] = static_cast<float>(Program().display.timeBaseSteps[timeBaseStep]);
        Program().acquisition.analysisMode = 1;
        Program().painters.fitResult.equationShown = 0;
        const PlotRect& p = Program().display.plotRect;
        ASSERT_GT(p.width, 0);
        Program().interaction.mouseState.selectionSet = 1;
        Program().interaction.mouseState.selectionLeft = p.left + p.width / 10;
        Program().interaction.mouseState.selectionRight = p.left + p.width / 5;
        m_boxes->SetAnswer(platform::IDNO);
        ModalDialogAnswerer answerer([](wxDialog* dialog) {
            auto* mass = dynamic_cast<CInputmass*>(dialog);
            if (!mass) return static_cast<int>(wxID_NONE);
            mass->m_fMass = 0.2;
            return static_cast<int>(wxID_OK);
        });
        m_view->OnKineticPotentialEnergyGraphs();
        ASSERT_EQ(Program().tools.energyGraphMode, 1);
        EXPECT_EQ(Program().painters.fitResult.equationShown, 1);
        EXPECT_EQ(Program().painters.fitResult.equationLine1, "Linear Transformation Equation: y = (1.96) x + (0.0)");
        EXPECT_EQ(Program().sensors.sensorName[660], "Total Energy");
        const double total = 0.2 * (9.8 * 0.5 + 4.9 * 4.9 / 2);
        for (const size_t i : {size_t{20}, size_t{60}, size_t{150}, size_t{400}, size_t{700}, size_t{960}}) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(RawToPhysical(Program().acquisition, Channel(3)[i], 3), total, 0.01 * total);
        }
        Program().acquisition.analysisMode = 0;
        Program().tools.energyGraphMode = 0;
        Program().interaction.mouseState.selectionSet = 0;
    }
}

TEST_F(ScienceToolsTest, CoolingAlignmentShiftsTheSecondCurveToItsCrossingAndTogglesBack) {
    const int n = m_view->GetDisplaySampleCount();
    Program().acquisition.channelSensor[0] = 25;
    Program().acquisition.channelSensor[1] = 25;
    Program().acquisition.channelSensor[2] = 0;
    Program().sensors.sensorUnit[25] = "C";
    Program().sensors.sensorMin[25] = 0;
    Program().sensors.sensorMax[25] = 100;
    UpdateChannelScales(Program());
    for (int i = 0; i < n; ++i) {
        Channel(1)[static_cast<size_t>(i)] =
            static_cast<int16_t>(ValueToSampleCode(Program().acquisition, 20 + 60 * std::exp(-4.0 * i / n), 1));
        Channel(2)[static_cast<size_t>(i)] =
            static_cast<int16_t>(ValueToSampleCode(Program().acquisition, 20 + 75 * std::exp(-4.0 * i / n), 2));
    }
    m_view->OnCoolingCurveAlignment();
    EXPECT_EQ(Program().tools.coolingAlignmentOn, 1);
    EXPECT_EQ(Program().painters.separateTimeBase, 1);
    EXPECT_EQ(m_view->m_HeatTool.alignmentChangedTimeBase, 1);
    EXPECT_NEAR(Program().painters.channelStartSample[1], std::log(75.0 / 60.0) * n / 4.0, 2.0);
    EXPECT_EQ(Program().painters.channelStartSample[0], 0);
    m_view->OnCoolingCurveAlignment();
    EXPECT_EQ(Program().tools.coolingAlignmentOn, 0);
    EXPECT_EQ(Program().painters.separateTimeBase, 0);
    EXPECT_EQ(Program().painters.channelStartSample[1], 0);
    EXPECT_EQ(Program().display.channelTimeSpan[0], static_cast<float>(Program().display.timeBaseSteps[0]));

    Program().sensors.sensorUnit[26] = "V";
    Program().acquisition.channelSensor[1] = 26;
    Program().acquisition.channelSensor[2] = 27;
    Program().sensors.sensorUnit[27] = "A";
    m_view->OnCoolingCurveAlignment();
    EXPECT_TRUE(Shown("No channels are similar for data alignment!"));
    EXPECT_EQ(Program().tools.coolingAlignmentOn, 0);
}

// "Plot && Exit" of the velocity table: Delta.X against t on three channels of manual points, in the
// X-Y view, also when a logger with five channels was set up before.
TEST_F(ScienceToolsTest, ThePhotogateVelocityTablePlotsDistanceAgainstTimeOnThreeChannels) {
    std::vector<VelocityRow> rows(3);
    const std::array<double, 3> distances{0.5, 1.0, 1.5}, times{0.7071, 1.0, 1.2247};
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].cells = {std::to_string(distances[i]), "1.0", "0.1", "1.0", "0.1", "1.0", std::to_string(times[i])};
    }
    ASSERT_TRUE(platform::WriteFileAtomically(ToolTablePath("zt_id_77.tmp"), FormatVelocityTable(rows)));
    Program().document.channelCount = 5;
    m_view->LoadPhotogateResults();
    EXPECT_EQ(Program().document.channelCount, 3);
    EXPECT_EQ(Program().display.displayMode, DisplayMode::Channel1VsChannel2);
    EXPECT_EQ(Program().document.manualSampling, 1);
    EXPECT_EQ(Program().acquisition.sampleCount, 3);
    EXPECT_EQ(Program().acquisition.channelSensor[0], 651);
    EXPECT_EQ(Program().sensors.sensorName[652], "V");
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(RawToPhysical(Program().acquisition, Channel(1)[i], 1), distances[i], 1e-3);
        EXPECT_NEAR(RawToPhysical(Program().acquisition, Channel(2)[i], 2), times[i], 1e-3);
    }
}

// The panel's edits as they show a value: four decimals, cut, in the locale's decimal separator.
wxString ShownAs(CFloatEdit* edit, const wchar_t* englishText) {
    std::wstring text = englishText;
    std::replace(text.begin(), text.end(), L'.', edit->Rules().Separators().decimal);
    return wxString(text);
}

// Real key presses into one of the panel's edits, replacing its text; waits until `settled` holds.
void TypeKeys(CFloatEdit* edit, const wxString& keys, const std::function<bool()>& settled) {
    edit->SetFocus();
    edit->SelectAll();
    wxUIActionSimulator user;
    user.MouseMove(edit->GetScreenRect().GetPosition() + wxPoint(4, 4));
    for (int i = 0; i < 20; ++i) {
        wxMilliSleep(10);
        wxYield();
    }
    user.Text(keys.utf8_str());
    for (int i = 0; i < 300 && !settled(); ++i) {
        wxMilliSleep(10);
        wxYield();
    }
    // A little longer for any key that would still arrive.
    for (int i = 0; i < 10; ++i) {
        wxMilliSleep(10);
        wxYield();
    }
}

// The photogate parameter panel opens with its start values in number edits, the two result rows
// read-only and showing ΔS1 and X2 - X1 from the start and as the user types; numbers typed into the
// edits (letters never get in) are the doubles Calculate works with.
TEST_F(ScienceToolsTest, ThePhotogatePanelCalculatesWithTheNumbersTypedIntoItsEdits) {
    auto* panel = new CPhotogateParam(m_frame, *m_view);
    struct Row {
        int id;
        bool editable;
        const wchar_t* shown;
    };
    const Row rows[] = {{CPhotogateParam::IDC_S1, true, L".1000"},
                        {CPhotogateParam::IDC_S2, false, L".1000"},
                        {CPhotogateParam::IDC_X1, true, L".5000"},
                        {CPhotogateParam::IDC_X2, true, L"1.0000"},
                        {CPhotogateParam::IDC_DX, false, L".5000"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        auto* edit = dynamic_cast<CFloatEdit*>(panel->FindWindow(row.id));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit, panel->Edit(row.id));
        EXPECT_EQ(edit->IsEditable(), row.editable);
        EXPECT_EQ(edit->GetValue(), ShownAs(edit, row.shown));
    }

    panel->Show();
    panel->Raise();
    CFloatEdit* s1 = panel->Edit(CPhotogateParam::IDC_S1);
    CFloatEdit* x2 = panel->Edit(CPhotogateParam::IDC_X2);
    const wxChar point = s1->Rules().Separators().decimal;
    TypeKeys(s1, wxString("0") + point + "25kg", [&] { return s1->GetValue().length() >= 4; });
    EXPECT_EQ(s1->GetValue(), wxString("0") + point + "25");
    TypeKeys(x2, wxString("1") + point + "75", [&] { return x2->GetValue().length() >= 4; });
    EXPECT_EQ(x2->GetValue(), wxString("1") + point + "75");
    EXPECT_EQ(panel->Edit(CPhotogateParam::IDC_S2)->GetValue(), ShownAs(s1, L".2500"));
    EXPECT_EQ(panel->Edit(CPhotogateParam::IDC_DX)->GetValue(), ShownAs(s1, L"1.2500"));

    // No photogate on channel 1, so no times: the table is refused after the results are shown.
    panel->OnCalculate();
    EXPECT_DOUBLE_EQ(panel->m_fS1, 0.25);
    EXPECT_DOUBLE_EQ(panel->m_fX1, 0.5);
    EXPECT_DOUBLE_EQ(panel->m_fX2, 1.75);
    EXPECT_DOUBLE_EQ(panel->m_fDX, 1.25);
    EXPECT_EQ(panel->Edit(CPhotogateParam::IDC_S2)->GetValue(), ShownAs(s1, L".2500"));
    EXPECT_EQ(panel->Edit(CPhotogateParam::IDC_DX)->GetValue(), ShownAs(s1, L"1.2500"));
    EXPECT_TRUE(Shown("Illegal data"));
    panel->Destroy();
}

// Delete reformats a number edit, but a result row's text stays as Calculate left it.
TEST_F(ScienceToolsTest, ThePhotogatePanelsResultRowsIgnoreTheDeleteKey) {
    auto* panel = new CPhotogateParam(m_frame, *m_view);
    const auto pressDelete = [](CFloatEdit* edit) {
        edit->SetSelection(0, 0);
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_DELETE;
        edit->OnKeyDown(key);
        return edit->GetValue();
    };
    CFloatEdit* x2 = panel->Edit(CPhotogateParam::IDC_X2);
    EXPECT_NE(pressDelete(x2), ShownAs(x2, L"1.0000"));
    for (int id : {CPhotogateParam::IDC_S2, CPhotogateParam::IDC_DX}) {
        CFloatEdit* result = panel->Edit(id);
        result->SetNumber(12.5);
        EXPECT_EQ(pressDelete(result), ShownAs(result, L"12.5000")) << id;
    }
    panel->Destroy();
}

// The panel's "View Data": the velocity table it opens plots on "Plot && Exit" and leaves the view alone
// on "Exit"; what the table was asked is its own, so a later "Exit" does not plot either.
TEST_F(ScienceToolsTest, ThePhotogatePanelPlotsTheTableOnlyWhenItsTableAsksForIt) {
    std::vector<VelocityRow> rows(2);
    rows[0].cells = {"0.5", "1.0", "0.1", "1.0", "0.1", "1.0", "0.7"};
    rows[1].cells = {"1.0", "1.0", "0.1", "1.0", "0.1", "1.0", "1.0"};
    auto* panel = new CPhotogateParam(m_frame, *m_view);
    struct Case {
        int button;
        bool plotted;
    };
    for (const Case& c : {Case{CDlgPhotogateVelocity::IDC_PLOT_EXIT, true}, Case{wxID_OK, false}}) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(platform::WriteFileAtomically(ToolTablePath("zt_id_77.tmp"), FormatVelocityTable(rows)));
        Program().display.displayMode = DisplayMode::Channel1;
        Program().document.channelCount = 5;
        int tables = 0;
        ModalDialogAnswerer answerer([&](wxDialog* shown) {
            auto* table = dynamic_cast<CDlgPhotogateVelocity*>(shown);
            if (!table) return static_cast<int>(wxID_NONE);
            ++tables;
            const int button = c.button;
            wxTheApp->CallAfter([table, button] { testing_support::Click(*table, button); });
            return static_cast<int>(wxID_NONE);
        });
        panel->OnViewData();
        EXPECT_EQ(tables, 1);
        EXPECT_EQ(Program().display.displayMode, c.plotted ? 21 : 2);
        EXPECT_EQ(Program().document.channelCount, c.plotted ? 3 : 5);
    }
    panel->Destroy();
}

// The percentage-error dialog's theoretical value follows the chosen liquid, opening on the fifth.
TEST_F(ScienceToolsTest, ThePercentageErrorTakesTheChosenLiquidsHeatCapacity) {
    Cpercenterror dialog(m_frame, 4000);
    EXPECT_EQ(dialog.m_fTheoretical, 4200);
    const std::array<double, 5> expected{2200, 2400, 140, 3900, 4200};
    for (int liquid = 0; liquid < 5; ++liquid) {
        dialog.Liquid()->SetSelection(liquid);
        wxCommandEvent choice(wxEVT_CHOICE, Cpercenterror::IDC_LIQUID);
        choice.SetInt(liquid);
        choice.SetEventObject(dialog.Liquid());
        dialog.Liquid()->GetEventHandler()->ProcessEvent(choice);
        EXPECT_EQ(dialog.m_fTheoretical, expected[static_cast<size_t>(liquid)]) << liquid;
    }
}

TEST_F(ScienceToolsTest, PhotogateListKeepsUnsavedRowsOnRenameAndExportsWhole) {
    CDlgPhotogate dialog(m_frame);
    dialog.m_ListPath = (m_home.Root() / "zt_id_66.tmp").string();
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.List()->GetColumnCount(), 7);
    wxListItem header;
    header.SetMask(wxLIST_MASK_TEXT);
    dialog.List()->GetColumn(5, header);
    EXPECT_EQ(header.GetText().ToStdString(), "a (m/s2)");

    dialog.m_nSampleCount = 50000;
    dialog.m_nDuration = 5;
    dialog.m_Edges = {0, 1000, 3000, 0, 0, 0, 0};
    dialog.AddCurrentRun();
    ASSERT_EQ(dialog.List()->GetItemCount(), 1);
    ModalDialogAnswerer rename([](wxDialog* d) {
        auto* names = dynamic_cast<CPtgtChgName*>(d);
        if (!names) return static_cast<int>(wxID_NONE);
        names->TransferDataToWindow();
        names->Edit(0)->ChangeValue("speed at gate");
        return names->TransferDataFromWindow() ? static_cast<int>(wxID_OK) : static_cast<int>(wxID_CANCEL);
    });
    dialog.OnChangeName();
    EXPECT_EQ(dialog.m_List.titles[0], "speedatgate");
    EXPECT_EQ(dialog.List()->GetItemCount(), 1);  // the unsaved row stays

    std::string opened;
    dialog.m_OpenExportedFile = [&](const std::string& path) { opened = path; };
    m_boxes->SetAnswer(platform::IDYES);
    const std::string csv = (m_home.Root() / "runs.csv").string();
    ASSERT_TRUE(dialog.SaveList(csv, true));
    EXPECT_EQ(opened, csv);
    std::ifstream in(csv);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "speedatgate,t1,v2,t2,a,t\n0.5000,0.2000\n");

    // A folder that is not there: nothing written, the file named, no "Successful!".
    opened.clear();
    const std::string nowhere = (m_home.Root() / "missing" / "runs.csv").string();
    EXPECT_FALSE(dialog.SaveList(nowhere, true));
    EXPECT_TRUE(opened.empty());
    EXPECT_NE(m_boxes->Boxes().back().text.find(nowhere), std::string::npos);
    EXPECT_NE(m_boxes->Boxes().back().caption, "Successful!");

    // A capture with a length of 0 is refused before it runs.
    dialog.LengthEdit()->ChangeValue("0");
    dialog.OnCapture();
    EXPECT_EQ(m_boxes->Boxes().back().text, "Invalid length!");
    EXPECT_FALSE(dialog.IsModal());
}

// A cancelled conversion creates no sensor and says nothing; either way the amplitude settings of
// channels 1 to 3 start afresh and the box's one-time reference check counts as done.
TEST_F(ScienceToolsTest, TheThermometerCreatorCancelledAtTheConversionSaysNothingAndEndsTheReferenceCheck) {
    Program().acquisition.channelSensor = {};
    Program().acquisition.channelSensor[0] = 61;
    Program().display.channelAmpCode[0] = 400;
    Program().painters.channelAmpStep[2] = 3;
    Program().painters.channelSliderPos[1] = 17;
    Program().quickSettings.referenceCheckDone = 0;
    int conversions = 0;
    ModalDialogAnswerer answerer([&conversions](wxDialog* dialog) {
        if (dynamic_cast<Cthermometer*>(dialog)) return static_cast<int>(wxID_OK);
        if (dynamic_cast<Csensortransformthermal*>(dialog)) {
            ++conversions;
            return static_cast<int>(wxID_CANCEL);
        }
        return static_cast<int>(wxID_NONE);
    });
    m_view->OnResistanceThermometerCreator();
    EXPECT_EQ(conversions, 1);
    EXPECT_TRUE(m_boxes->Boxes().empty()) << Texts().front();
    EXPECT_EQ(Program().quickSettings.referenceCheckDone, 1);
    for (size_t c = 0; c < 3; ++c) {
        EXPECT_EQ(Program().display.channelAmpCode[c], 1600) << c;
        EXPECT_EQ(Program().painters.channelAmpStep[c], 0) << c;
        EXPECT_EQ(Program().painters.channelSliderPos[c], 0) << c;
    }
}

TEST_F(ScienceToolsTest, TheThermometerCreatorRefusesEqualResistances) {
    Cthermometer points(m_frame, false);
    points.Edit(Cthermometer::IDC_R1)->ChangeValue("0.12");
    points.Edit(Cthermometer::IDC_R2)->ChangeValue("0.12");
    points.OnCreate();
    EXPECT_EQ(m_boxes->Boxes().back().text, "The two resistance values are the same!");
    CTempEmp calculator(m_frame);
    calculator.Edit(Cthermometer::IDC_R1)->ChangeValue("0.1");
    calculator.Edit(Cthermometer::IDC_R2)->ChangeValue("0.14");
    calculator.Edit(Cthermometer::IDC_T2)->ChangeValue("100");
    calculator.Edit(Cthermometer::IDC_R)->ChangeValue("0.12");
    calculator.OnCompute();
    EXPECT_NEAR(calculator.m_fT, 50, 1e-9);
}

}  // namespace
