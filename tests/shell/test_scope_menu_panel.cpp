// The Scope menu and the check marks on the real menu bar, the colour dialog, the view's small dialogs,
// the animated SCOPE button and the control panel.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/colordlg.h>
#include <wx/menu.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <fstream>

#include "display/scope_dialogs.h"
#include "platform/sound_pcm.h"
#include "sensors/install_folder.h"
#include "shell/view/button_animation.h"
#include "shell/dialogs/color_settings_dialog.h"
#include "shell/view/ctrl_panel.h"
#include "shell/view/form_controls.h"
#include "shell/menus/main_menu.h"
#include "shell/view/view_sound_io.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/control_panel_option.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "support/view_fixture.h"
#include "shell/app/program.h"

namespace {

class ScopeMenuPanel : public testing_support::ViewFixture {
protected:
    bool Send(int command) {
        wxCommandEvent event(wxEVT_MENU, MenuItemId(command));
        return m_frame->ProcessWindowEvent(event);
    }
    wxMenu* ScopeMenu() {
        wxMenuBar* bar = m_frame->GetMenuBar();
        const int index = bar->FindMenu("&Scope");
        return index == wxNOT_FOUND ? nullptr : bar->GetMenu(static_cast<size_t>(index));
    }
    // The soundcard input on ALSA's null device, so the scope switch really starts and stops a capture.
    void UseNullSound() {
        m_view->SoundIo().m_Device = platform::SoundDevice{"vantiro_null", "pcm.vantiro_null { type null }"};
        Program().acquisition.usbInput = 0;
        Program().acquisition.inputType = InputType::SoundSensor;
        Program().files.fadeOut = 0;
    }
    bool Checked(int command) {
        m_frame->GetMenuBar()->UpdateMenus();
        wxMenuItem* item = m_frame->GetMenuBar()->FindItem(MenuItemId(command));
        return item && item->IsChecked();
    }
};

std::vector<std::string> Labels(wxMenu* menu) {
    std::vector<std::string> labels;
    for (wxMenuItem* item : menu->GetMenuItems()) labels.push_back(item->GetItemLabel().ToStdString());
    return labels;
}

TEST_F(ScopeMenuPanel, TheScopeMenusAndTheirCheckMarks) {
    wxMenu* scope = ScopeMenu();
    ASSERT_NE(scope, nullptr);
    const std::vector<std::string> main = {"View Channel 1 Only",
                                           "View Channel 2 Only",
                                           "View Channel 3 Only",
                                           "View Channel 4 Only",
                                           "View Channel 1 && 2 (Overlap)",
                                           "View Channel 1 && 2 (Separate)",
                                           "View Channel A && B (Overlap)",
                                           "View Channel 1 vs Channel 2",
                                           "View Channel 2 vs Channel 1",
                                           "View Channel A vs Channel B",
                                           "View first 3 Channels (Overlap)",
                                           "View first 3 Channels (Separate)",
                                           "View all 4 Channels (Overlap)",
                                           "View Digital Meters",
                                           "View Multi Scope",
                                           " ",
                                           "View Data Table",
                                           "Edit Scope Title..."};
    EXPECT_EQ(Labels(scope), main);
    // The processed-data items stand in a greyed nameless sub-menu.
    wxMenuItem* processed = scope->FindItemByPosition(15);
    ASSERT_NE(processed->GetSubMenu(), nullptr);
    EXPECT_FALSE(processed->IsEnabled());
    EXPECT_NE(processed->GetSubMenu()->FindItem(MenuItemId(33263)), nullptr);

    // The right-click menu's Scope popup comes from the same builder in its own texts.
    std::unique_ptr<wxMenu> shortcut(CreateGraphShortcutMenu());
    wxMenu* popup = nullptr;
    for (wxMenuItem* item : shortcut->GetMenuItems())
        if (item->GetItemLabel() == "&Scope") popup = item->GetSubMenu();
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup->FindItem(MenuItemId(32939)), nullptr);
    EXPECT_EQ(popup->FindItem(MenuItemId(32939))->GetItemLabel(), "View all 3 Channels (Overlap)");
    EXPECT_EQ(popup->FindItem(MenuItemId(33337)), nullptr);
    EXPECT_TRUE(popup->FindItem(MenuItemId(32781))->IsCheckable());

    // The commands switch the view and the bar's check marks follow.
    ASSERT_TRUE(Send(32782));
    EXPECT_EQ(Program().display.displayMode, DisplayMode::Channel2);
    EXPECT_EQ(Program().display.activeChannel, 1);
    EXPECT_TRUE(Checked(32782));
    EXPECT_FALSE(Checked(32781));
    ASSERT_TRUE(Send(33105));
    EXPECT_EQ(Program().display.displayMode, DisplayMode::LoggerDigitalMeters);
    EXPECT_TRUE(Checked(33105));
    EXPECT_FALSE(Checked(32782));
    const int grid = Program().painters.showGrid;
    ASSERT_TRUE(Send(ID_GRID));
    EXPECT_EQ(Program().painters.showGrid, grid ? 0 : 1);
    EXPECT_EQ(Checked(ID_GRID), Program().painters.showGrid != 0);
    // "&Grid" does nothing in the logger's oscilloscope mode.
    Program().acquisition.loggerOscMode = 1;
    ASSERT_TRUE(Send(ID_GRID));
    EXPECT_EQ(Program().painters.showGrid, grid ? 0 : 1);
    Program().acquisition.loggerOscMode = 0;
    ASSERT_TRUE(Send(ID_ZOOM_OUT));
    EXPECT_TRUE(Checked(ID_ZOOM_OUT));
    EXPECT_FALSE(Checked(ID_ZOOM_IN));
    Program().document.channelCount = 1;
    ASSERT_TRUE(Send(ID_BEST_Y_SCALE_FOR_COMPARISON));
    ASSERT_FALSE(m_boxes->Boxes().empty());
    EXPECT_EQ(m_boxes->Boxes().back().caption, "Best Y-Scale for Data Comparison");
}

// "View Channel 4 Only" loads the shipped chemistry set-up 18: the logger, channel 4 alone, checked.
TEST_F(ScopeMenuPanel, ViewChannelFourOnlyLoadsItsSetUp) {
    ASSERT_TRUE(Send(ID_VIEW_CHANNEL4_ONLY));
    for (const auto& box : m_boxes->Boxes()) ADD_FAILURE() << box.text;
    EXPECT_EQ(Program().acquisition.inputType, InputType::UsbLogger);
    EXPECT_EQ(Program().display.displayMode, DisplayMode::DigitalChannel1);
    EXPECT_EQ(Program().display.activeChannel, 3);
    EXPECT_EQ(Program().files.printTexts[0], "Chemistry Session 18");
    EXPECT_EQ(Program().acquisition.sampleCount, 0);  // a set-up without a recording draws no trace
    EXPECT_TRUE(Checked(ID_VIEW_CHANNEL4_ONLY));
}

TEST_F(ScopeMenuPanel, ScopeTitleAndThresholdDialogs) {
    CTitle title(m_frame);
    title.m_strTitle = "Pendulum";
    title.TransferDataToWindow();
    title.TitleEdit()->ChangeValue("Typed");
    title.DefaultBox()->SetValue(true);
    title.OnSetToDefault();
    EXPECT_EQ(title.TitleEdit()->GetValue(), "");
    EXPECT_FALSE(title.TitleEdit()->IsEnabled());
    title.DefaultBox()->SetValue(false);
    title.OnSetToDefault();
    EXPECT_EQ(title.TitleEdit()->GetValue(), "Pendulum");
    title.DefaultBox()->SetValue(true);
    title.OnSetToDefault();
    ASSERT_TRUE(title.TransferDataFromWindow());
    EXPECT_EQ(title.m_strTitle, "");

    Cth threshold(m_frame);
    threshold.m_Threshold = {2.5, 1, 0};
    threshold.m_strUnit = {"V", "<m", ""};
    threshold.TransferDataToWindow();
    EXPECT_EQ(threshold.UnitLabel(2)->GetLabel(), wxString::FromUTF8("\xCE\xBC"));  // Symbol "m" is mu
    threshold.ThresholdEdit(2)->ChangeValue("abc");
    const size_t boxes = m_boxes->Boxes().size();
    EXPECT_FALSE(threshold.TransferDataFromWindow());
    EXPECT_EQ(m_boxes->Boxes().size(), boxes + 1);
    EXPECT_DOUBLE_EQ(threshold.m_Threshold[1], 1);
    threshold.ThresholdEdit(2)->ChangeValue(" 1.75 ");
    EXPECT_TRUE(threshold.TransferDataFromWindow());
    EXPECT_DOUBLE_EQ(threshold.m_Threshold[1], 1.75);
}

TEST_F(ScopeMenuPanel, ColourBoxesActAsButtonsAndDefaultsAskFirst) {
    CColorSettings dialog(m_frame, m_view);
    // Declining the 3-D question: no chooser, the box stays ticked, nothing changes.
    Program().painters.threeDEffect = 1;
    const ColorRef inner = Program().display.scopeColors[kColorInnerRect];
    m_boxes->SetAnswer(platform::IDNO);
    dialog.Box(1263)->SetValue(true);
    dialog.OnBox(1263);
    EXPECT_TRUE(dialog.Box(1263)->GetValue());
    EXPECT_EQ(Program().painters.threeDEffect, 1);
    EXPECT_EQ(Program().display.scopeColors[kColorInnerRect], inner);
    // Yes: the chooser opens (cancelled here) and the box is a button again.
    m_boxes->SetAnswer(platform::IDYES);
    wxTEST_DIALOG(dialog.OnBox(1263), wxExpectDismissableModal<wxColourDialog>(wxID_CANCEL));
    EXPECT_FALSE(dialog.Box(1263)->GetValue());
    EXPECT_EQ(Program().painters.threeDEffect, 0);

    // "Default Settings" while a capture runs stops it before asking; No keeps the colours.
    UseNullSound();
    Program().display.scopeColors[kColorBackground] = MakeRgb(1, 2, 3);
    m_view->OnScopeOnOff();
    ASSERT_TRUE(m_view->CaptureRunning());
    m_boxes->SetAnswer(platform::IDNO);
    dialog.OnBox(1260);
    EXPECT_FALSE(m_view->CaptureRunning());
    EXPECT_EQ(m_boxes->Boxes().back().text, kRestoreDefaultColorsQuestion);
    EXPECT_EQ(Program().display.scopeColors[kColorBackground], MakeRgb(1, 2, 3));
    EXPECT_EQ(Program().painters.threeDEffect, 1);
    // Yes: the shipped defaults, written back to colorsettings.
    m_boxes->SetAnswer(platform::IDYES);
    dialog.OnBox(1260);
    EXPECT_EQ(Program().display.scopeColors[kColorBackground], MakeRgb(0, 80, 150));
    std::ifstream written(std::filesystem::path(InstallFolderPath(Program())) / "colorsettings");
    std::string first;
    std::getline(written, first);
    EXPECT_EQ(first, "0\t80\t150");
}

// A colour that cannot be saved (here the file's place is taken by a folder, which stops root too) is
// used all the same, and the user is told, by the chooser and by "Default Settings" alike.
TEST_F(ScopeMenuPanel, ColoursThatCannotBeSavedAreUsedAndSaidSo) {
    const std::filesystem::path file = std::filesystem::path(InstallFolderPath(Program())) / "colorsettings";
    std::filesystem::remove(file);
    std::filesystem::create_directories(file / "in the way");
    CColorSettings dialog(m_frame, m_view);
    m_boxes->Clear();
    wxTEST_DIALOG(dialog.OnBox(1257), wxExpectDismissableModal<wxColourDialog>(wxID_OK));
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].caption, "Color Settings");
    EXPECT_NE(m_boxes->Boxes()[0].text.find("The color settings could not be saved"), std::string::npos)
        << m_boxes->Boxes()[0].text;
    EXPECT_NE(m_boxes->Boxes()[0].text.find(file.string()), std::string::npos) << m_boxes->Boxes()[0].text;

    m_boxes->SetAnswer(platform::IDYES);
    dialog.OnBox(1260);
    EXPECT_EQ(Program().display.scopeColors[kColorBackground], MakeRgb(0, 80, 150));
    ASSERT_EQ(m_boxes->Boxes().size(), 3u);  // the question, then the note
    EXPECT_EQ(m_boxes->Boxes()[2].caption, "Color Settings");
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

TEST_F(ScopeMenuPanel, TheAnimatedScopeFaceStillTakesClicks) {
    ButtonAnimation* scope = m_view->AnimationOf(CFormTest::kScopeAnimationClip);
    ASSERT_NE(scope, nullptr);
    ASSERT_TRUE(scope->Loaded());
    EXPECT_EQ(scope->Frame(), 0);
    EXPECT_EQ(m_view->AnimationOf(99), nullptr);
    // A second start keeps the same face.
    m_view->StartButtonAnimation(CFormTest::kScopeAnimationClip);
    EXPECT_EQ(m_view->AnimationOf(CFormTest::kScopeAnimationClip), scope);

    UseNullSound();
    wxWindow* button = m_view->FormWindow()->FindWindow(IDC_SCOPE_BUTTON);
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, IDC_SCOPE_BUTTON);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(m_view->CaptureRunning());
    EXPECT_TRUE(scope->Playing());
    scope->Advance();
    scope->Advance();
    EXPECT_EQ(scope->Frame(), 2);
    button->GetEventHandler()->ProcessEvent(click);
    EXPECT_FALSE(m_view->CaptureRunning());
    EXPECT_FALSE(scope->Playing());
    EXPECT_EQ(scope->Frame(), 0);
}

TEST_F(ScopeMenuPanel, TheControlPanel) {
    // As delivered: created hidden at set-up, gone at the first move.
    ASSERT_TRUE(IsCtrlPanelShown());
    ASSERT_NE(GetCtrlPanel().Window(), nullptr);
    EXPECT_FALSE(GetCtrlPanel().Window()->IsShown());
    m_view->OnMove();
    EXPECT_FALSE(IsCtrlPanelShown());
    m_view->OnMove();
    EXPECT_FALSE(IsCtrlPanelShown());

    // Wanted: placed over the form's column, the full height of the view.
    m_view->m_Buttons.showCtrlPanel = 1;
    m_view->ShowCtrlPanel(true);
    CCtrlPanel& panel = GetCtrlPanel();
    ASSERT_TRUE(panel.Created());
    EXPECT_TRUE(panel.Window()->IsShown());
    const wxRect expected = CCtrlPanel::PanelRect(wxRect(10, 20, 800, 600), wxRect(10, 20, 190, 500));
    EXPECT_EQ(expected, wxRect(10, 20, 190, 600));

    // The buttons: IN, OUT, POS set the zoom tools themselves and click.
    auto press = [&](int id) {
        wxWindow* button = panel.Window()->FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    };
    const int clicks = panel.m_ClicksPlayed;
    press(CCtrlPanel::IDC_IN);
    EXPECT_EQ(Program().interaction.mouseState.zoomInTool, 1);
    press(CCtrlPanel::IDC_IN);
    EXPECT_EQ(Program().interaction.mouseState.zoomInTool, 1);
    press(CCtrlPanel::IDC_OUT);
    EXPECT_EQ(Program().interaction.mouseState.zoomInTool, 0);
    EXPECT_EQ(Program().interaction.mouseState.zoomOutTool, 1);
    press(CCtrlPanel::IDC_POS);
    EXPECT_EQ(Program().interaction.mouseState.zoomOutTool, 0);
    EXPECT_EQ(panel.m_ClicksPlayed, clicks + 4);
    // ON starts the capture and the animation; OFF stops both.
    UseNullSound();
    press(CCtrlPanel::IDC_ON);
    EXPECT_TRUE(m_view->CaptureRunning());
    EXPECT_TRUE(panel.AnimationRunning());
    press(CCtrlPanel::IDC_ON);
    EXPECT_TRUE(m_view->CaptureRunning());
    press(CCtrlPanel::IDC_OFF);
    EXPECT_FALSE(m_view->CaptureRunning());
    EXPECT_FALSE(panel.AnimationRunning());

    // The read-outs: each channel's sensor decimals, in the channel's colour.
    Program().acquisition.channelSensor[0] = 200;
    Program().acquisition.channelSensor[1] = 201;
    Program().sensors.sensorDecimals[200] = 0;
    Program().sensors.sensorDecimals[201] = 3;
    Program().bufferCycle.channelReading[0] = 12.6;
    Program().bufferCycle.channelReading[1] = -0.5;
    panel.UpdateReadouts();
    auto* readout1 = dynamic_cast<wxTextCtrl*>(panel.Window()->FindWindow(CCtrlPanel::IDC_READOUT1));
    auto* readout2 = dynamic_cast<wxTextCtrl*>(panel.Window()->FindWindow(CCtrlPanel::IDC_READOUT2));
    ASSERT_TRUE(readout1 && readout2);
    EXPECT_EQ(readout1->GetValue(), "13");
    EXPECT_EQ(readout2->GetValue(), "-0.500");
    const ColorRef red = Program().display.scopeColors[kColorChannel2];
    EXPECT_EQ(readout2->GetForegroundColour(), wxColour(red & 0xFF, (red >> 8) & 0xFF, (red >> 16) & 0xFF));

    // The setting off again: the next placement destroys it.
    m_view->m_Buttons.showCtrlPanel = 0;
    m_view->OnMove();
    EXPECT_FALSE(IsCtrlPanelShown());
}

}  // namespace
