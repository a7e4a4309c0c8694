// The view's alarm-settings, generator, playback and serial-box commands, run as the user runs them.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "acquisition/alarm_dialogs.h"
#include "acquisition/generator_dialogs.h"
#include "acquisition/sound_assistant_dialogs.h"
#include "shell/menus/main_menu.h"
#include "shell/app/modeless_windows.h"
#include "state/acquisition_state.h"
#include "state/alarm_state.h"
#include "state/buffer_cycle_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/text_state.h"
#include "support/modal_run.h"
#include "support/view_fixture.h"
#include "shell/app/program.h"

namespace {

using testing_support::Click;

using Names = std::vector<std::string>;

// Acts on the first open modal dialog of type Dialog that `matches`, looking every 20 ms for up to
// ten seconds (a dialog may open only after another has closed); ends it if the actions leave it open.
template <typename Dialog>
class WhenOpen : public wxTimer {
public:
    // The timer starts here, so a watcher has to be built before the call that opens the dialog:
    // that call blocks in the modal loop, and only the ticks inside it can reach the dialog.
    WhenOpen(
        std::function<void(Dialog&)> actions, std::function<bool(Dialog&)> matches = [](Dialog&) { return true; })
        : m_Actions(std::move(actions)), m_Matches(std::move(matches)) {
        Start(20);
    }
    // Reports a dialog that was never met. The tests keep each watcher in a block around the
    // command, so the failure is raised as soon as that command has returned.
    ~WhenOpen() override {
        Stop();
        EXPECT_TRUE(m_Done) << "the dialog did not open";
    }
    // One look over the open top-level windows. A window of another type, one not shown modally or
    // one refused by the matcher is passed over, and the next tick tries again.
    void Notify() override {
        if (m_Done) return;
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<Dialog*>(window);
            if (!dialog || !dialog->IsModal() || !m_Matches(*dialog)) continue;
            // Both come before the actions, because a click may run events of its own and another
            // tick must not act on the dialog twice.
            m_Done = true;
            Stop();
            m_Actions(*dialog);
            // Without this an action that leaves the dialog open would keep the modal loop, and
            // with it the test, waiting.
            if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
            // Leaves the window list at once, since ending a dialog may change it while it is
            // being walked.
            return;
        }
        // 500 looks at 20 ms each are the ten seconds. After that the watcher stays idle and the
        // destructor reports the miss.
        if (++m_Looks > 500) Stop();
    }

private:
    std::function<void(Dialog&)> m_Actions;
    std::function<bool(Dialog&)> m_Matches;
    bool m_Done = false;
    // Counts only the looks that found no matching dialog.
    int m_Looks = 0;
};

class AlarmGeneratorCommandsTest : public testing_support::ViewFixture {
protected:
    void SetUp() override {
        SetUpView();
        m_frame->Show();
    }
    // Handles the command synchronously on the frame and returns whether a handler took it. The
    // menu bar is not consulted, so commands without a menu item can be sent too.
    bool Send(int command) {
        wxCommandEvent event(wxEVT_MENU, MenuItemId(command));
        return m_frame->ProcessWindowEvent(event);
    }
    bool MenuHasItem(int command) { return m_frame->GetMenuBar()->FindItem(MenuItemId(command)) != nullptr; }
};

TEST_F(AlarmGeneratorCommandsTest, ConfirmingTheSettingsReloadsTheListsOfEnabledAlarmsOnly) {
    // Channel 1 gets a sensor with a unit of its own while channel 2 is the active one, so the
    // label shows which of the two the dialog reads.
    Program().acquisition.channelSensor[0] = 40;
    Program().sensors.sensorUnit[40] = "Lux";
    Program().display.activeChannel = 2;
    Program().texts.alarmHighSounds = {"kept"};
    // These four start at 1, 1, 2 and 2. As none of them goes negative, their sum can reach 0
    // below only if confirming resets every one.
    Program().painters.alarmHighActive = Program().painters.alarmLowActive = 1;
    m_view->m_AlarmMonitor.highSoundIndex = m_view->m_AlarmMonitor.lowSoundIndex = 2;
    {
        WhenOpen<CSetalarm> confirm([](CSetalarm& d) {
            EXPECT_EQ(d.FindWindow(CSetalarm::IDC_HIGH_UNIT)->GetLabel(), "Lux") << "channel 1's unit";
            Click(d, wxID_OK);
        });
        m_view->OnAlarmSettings();
    }
    EXPECT_EQ(Program().texts.alarmHighSounds, Names{"kept"}) << "no list is read for a disabled alarm";
    EXPECT_EQ(Program().painters.alarmHighActive + Program().painters.alarmLowActive +
                  m_view->m_AlarmMonitor.highSoundIndex + m_view->m_AlarmMonitor.lowSoundIndex,
              0);

    {
        // The second run switches on the upper alarm only and fills in its threshold and text, so
        // the list for that alarm is now read and replaces "kept".
        WhenOpen<CSetalarm> enableUpper([](CSetalarm& d) {
            dynamic_cast<wxCheckBox*>(d.FindWindow(CSetalarm::IDC_HIGH_ENABLE))->SetValue(true);
            dynamic_cast<wxTextCtrl*>(d.FindWindow(CSetalarm::IDC_HIGH_THRESHOLD))->SetValue("750");
            dynamic_cast<wxTextCtrl*>(d.FindWindow(CSetalarm::IDC_HIGH_DISPLAY))->SetValue("TOO BRIGHT");
            Click(d, wxID_OK);
        });
        m_view->OnAlarmSettings();
    }
    EXPECT_EQ(Program().alarms.alarmHighEnabled, 1);
    EXPECT_EQ(Program().alarms.alarmHighThreshold, 750);
    EXPECT_EQ(Program().painters.alarmHighDisplayText, "TOO BRIGHT");
    // The shipped list of the upper alarm.
    EXPECT_EQ(Program().texts.alarmHighSounds, (Names{"siren", "beep"}));

    // Cancel changes nothing.
    {
        // A threshold of 1 is typed and then cancelled; the 750 of the run before must survive.
        WhenOpen<CSetalarm> cancel([](CSetalarm& d) {
            dynamic_cast<wxTextCtrl*>(d.FindWindow(CSetalarm::IDC_HIGH_THRESHOLD))->SetValue("1");
            Click(d, wxID_CANCEL);
        });
        m_view->OnAlarmSettings();
    }
    EXPECT_EQ(Program().alarms.alarmHighThreshold, 750);
}

TEST_F(AlarmGeneratorCommandsTest, GeneratorButtonSetsUpChannelOneThenTogglesTheGenerator) {
    {
        WhenOpen<CGeneratorSetup> setUp([](CGeneratorSetup& d) {
            // The chosen text carries two settings: waveform 1 for the pulse and the frequency of
            // 3000.
            d.SignalChoice()->SetStringSelection("3000 Hz Pulse");
            d.LoudnessEdit()->SetValue("60");
            Click(d, wxID_OK);
        });
        m_view->RunGeneratorSetup();
    }
    EXPECT_EQ(Program().acquisition.generatorWaveform[0], 1);
    EXPECT_EQ(Program().acquisition.generatorFrequency[0], 3000);
    // The typed loudness of 60 is stored as amplitude 12, a fifth of it.
    EXPECT_EQ(Program().acquisition.generatorAmplitude[0], 12);
    EXPECT_TRUE(m_view->GetDocument()->m_GeneratorRunning);
    EXPECT_EQ(m_view->m_strGeneratorTone, "3000 Hz Pulse");
    // With the generator on the button only switches it off: no dialog opens.
    m_view->RunGeneratorSetup();
    // No watcher exists for this second call, so a dialog opened by it would have nobody to close
    // it.
    EXPECT_FALSE(m_view->GetDocument()->m_GeneratorRunning);
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

TEST_F(AlarmGeneratorCommandsTest, GeneratorMenuCommandsSwitchModesAndOptions) {
    for (int command : {ID_HARMONICS_GENERATOR, ID_WAVEFORM_GENERATOR, ID_FADE_IN_OUT, ID_LOUDSPEAKER_MONO,
                        ID_LOUDSPEAKER_STEREO, ID_PLAYBACK})
        EXPECT_TRUE(MenuHasItem(command)) << command;
    // These have no menu item, yet the frame still handles them, as the sends of two of them in
    // this file show.
    for (int command :
         {ID_GENERATOR_THIRD_MODE, ID_RESET_GENERATOR, ID_REAPPLY_QLINKER_SETTINGS, ID_REAPPLY_QLINKER_VIEW})
        EXPECT_FALSE(MenuHasItem(command)) << command;

    // The first setting is 200, and the panel's field for harmonic 2 is expected to show twice
    // that, 400.
    Program().files.harmonicSettings = {200, 100, 0, 0, 0, 0, 0};
    ASSERT_TRUE(Send(ID_HARMONICS_GENERATOR));
    ASSERT_NE(m_view->m_Windows.harmonic, nullptr);
    EXPECT_TRUE(m_view->m_Windows.harmonic->IsShown());
    EXPECT_EQ(m_view->m_Windows.harmonic->HarmonicEdit(2)->GetValue(), "400");
    // The three mode flags are weighted 1, 2 and 4, so a single sum tells which are on. Here 2
    // means the harmonics generator alone; 3 would mean that the waveform mode had stayed on
    // beside it.
    EXPECT_EQ(Program().acquisition.waveformMode + m_view->m_LoadedSettings.harmonicsGenerator * 2 +
                  m_view->m_LoadedSettings.generatorThirdMode * 4,
              2);
    ASSERT_TRUE(Send(ID_GENERATOR_THIRD_MODE));
    // Changing to another mode also closes the harmonics panel and clears the view's pointer to
    // it.
    EXPECT_EQ(m_view->m_Windows.harmonic, nullptr);
    EXPECT_EQ(Program().acquisition.waveformMode + m_view->m_LoadedSettings.harmonicsGenerator * 2 +
                  m_view->m_LoadedSettings.generatorThirdMode * 4,
              4);
    ASSERT_TRUE(Send(ID_WAVEFORM_GENERATOR));
    EXPECT_EQ(Program().acquisition.waveformMode + m_view->m_LoadedSettings.harmonicsGenerator * 2 +
                  m_view->m_LoadedSettings.generatorThirdMode * 4,
              1);

    // The fade command toggles, so the expected value depends on the one found here. Mono and
    // stereo each set a fixed value instead.
    const int fade = Program().files.fadeOut;
    ASSERT_TRUE(Send(ID_FADE_IN_OUT));
    EXPECT_EQ(Program().files.fadeOut, fade ? 0 : 1);
    ASSERT_TRUE(Send(ID_LOUDSPEAKER_MONO));
    EXPECT_EQ(Program().files.monoFlag, 1);
    ASSERT_TRUE(Send(ID_LOUDSPEAKER_STEREO));
    EXPECT_EQ(Program().files.monoFlag, 0);

    // Every value differs from its reset value, so each check below can pass only through the
    // reset.
    Program().acquisition.generatorAmplitude = {3, 4};
    Program().acquisition.generatorFrequency = {70, 80};
    Program().acquisition.generatorWaveform[1] = 1;
    m_view->m_LoadedSettings.generatorChannel = 1;
    ASSERT_TRUE(Send(ID_RESET_GENERATOR));
    EXPECT_EQ(Program().acquisition.generatorAmplitude, (std::array<int, 2>{20, 20}));
    EXPECT_EQ(Program().acquisition.generatorFrequency, (std::array<int, 2>{500, 504}));
    EXPECT_EQ(Program().acquisition.generatorWaveform[1], 0);
    EXPECT_EQ(m_view->m_LoadedSettings.generatorChannel, 0);
    EXPECT_EQ(m_view->m_nGeneratorFrequency, 500);
    EXPECT_EQ(Program().display.displayMode, DisplayMode::Channel1) << "View Channel 1 Only";
}

TEST_F(AlarmGeneratorCommandsTest, PlaybackPlaysTheChosenChannelAndOffersStop) {
    // A captured channel 2 of half a second.
    CVantiroDoc* doc = m_view->GetDocument();
    for (auto& sample : doc->m_ChannelData[1]) sample = 1000;
    // The whole displayed length counts as captured.
    Program().acquisition.sampleCount = m_view->GetDisplaySampleCount();
    Program().document.channelCount = 2;
    // One dialog class serves as both the PLAY and the STOP form, and only the label of its OK
    // button tells them apart.
    auto form = [](const char* label) {
        return [label](Cplayback& d) { return d.FindWindow(wxID_OK)->GetLabel() == label; };
    };
    {
        // Both watchers live through the single command below, because it opens the two forms one
        // after the other. The label test keeps the second watcher from acting on the first form.
        WhenOpen<Cplayback> play(
            [](Cplayback& d) {
                // With two recorded channels the dialog offers channel 2 but not channel 3.
                EXPECT_TRUE(d.ChannelRadio(2)->IsEnabled());
                EXPECT_FALSE(d.ChannelRadio(3)->IsEnabled());
                d.ChannelRadio(2)->SetValue(true);
                d.VolumeRadio(1)->SetValue(true);
                Click(d, wxID_OK);
            },
            form("PLAY"));
        // The STOP form follows at once; closing it ends the command.
        WhenOpen<Cplayback> stop(
            [](Cplayback& d) {
                EXPECT_TRUE(d.ChannelRadio(2)->GetValue());
                Click(d, wxID_CANCEL);
            },
            form("STOP"));
        ASSERT_TRUE(Send(ID_PLAYBACK));
    }
    EXPECT_EQ(m_view->m_nPlaybackChannel, 2);
    EXPECT_EQ(m_view->m_nPlaybackVolumeMode, 1);
    EXPECT_EQ(Program().bufferCycle.soundPlaybackActive, 0) << "closing the dialog stops the playback";
    // The streamed text is evaluated only when the check fails, which is when a first box exists.
    EXPECT_TRUE(m_boxes->Boxes().empty()) << m_boxes->Boxes().front().text;
}

TEST_F(AlarmGeneratorCommandsTest, AHelpCommandReusesTheOpenAssistant) {
    ASSERT_TRUE(Send(ID_ASSIST_NO_SOUND));
    ASSERT_NE(m_view->m_Windows.assistant, nullptr);
    CJWAssist* first = m_view->m_Windows.assistant;
    // Moving on to page 2 makes the return to page 1 visible when the second Help command arrives.
    first->OnNext();
    EXPECT_EQ(first->Pages().Page(), 2);
    ASSERT_TRUE(Send(ID_ASSIST_CLIPPED_WAVEFORM));
    EXPECT_EQ(m_view->m_Windows.assistant, first) << "one assistant window";
    EXPECT_EQ(first->Pages().Problem(), 6);
    EXPECT_EQ(first->Pages().Page(), 1);
    EXPECT_EQ(first->FindWindow(CJWAssist::IDC_PROBLEM)->GetLabel(), "CLIPPED SOUND WAVEFORM DISPLAYED");
    // DONE closes it; the next Help command opens a new one.
    Click(*first, wxID_CANCEL);
    EXPECT_EQ(m_view->m_Windows.assistant, nullptr);
    // wxWidgets deletes closed top-level windows in idle time, so this lets a pending deletion
    // happen before the next assistant opens.
    wxTheApp->ProcessIdle();
    ASSERT_TRUE(Send(ID_ASSIST_NO_SERIAL_PORT));
    ASSERT_NE(m_view->m_Windows.assistant, nullptr);
    EXPECT_EQ(m_view->m_Windows.assistant->Pages().Problem(), 7);
    // Left open, it goes with the view, and so does the harmonics panel.
    ASSERT_TRUE(Send(ID_HARMONICS_GENERATOR));
    ASSERT_NE(m_view->m_Windows.harmonic, nullptr);
    m_view->OnDestroy();
    EXPECT_EQ(m_view->m_Windows.assistant, nullptr);
    EXPECT_EQ(m_view->m_Windows.harmonic, nullptr);
}

TEST_F(AlarmGeneratorCommandsTest, SerialBoxReleaseNeverClosesAPortTheProgramDidNotOpen) {
    // The quick-settings runner releases the box with its handle: 0 would be standard input.
    m_view->CloseSerialBoxPort(0);
    // F_GETFD returns -1 for a closed descriptor, so any other result proves that descriptor 0 is
    // still open.
    EXPECT_NE(::fcntl(0, F_GETFD), -1);
    m_view->m_SerialBoxPortHandle = -1;
    m_view->LoadQuickSettingsSection(80);
    EXPECT_NE(::fcntl(0, F_GETFD), -1);
    // Starts from another input type, so that the change to the USB logger can only come from the
    // command.
    Program().acquisition.inputType = InputType::SoundSensor;
    ASSERT_TRUE(Send(ID_REAPPLY_QLINKER_SETTINGS));
    EXPECT_EQ(Program().acquisition.inputType, InputType::UsbLogger);
}

}  // namespace
