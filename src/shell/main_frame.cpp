// The main window: fills the screen, holds the form view, and ends the program when closed.
#include "shell/main_frame.h"

#include <wx/accel.h>
#include <wx/cshelp.h>
#include <wx/display.h>
#include <wx/event.h>

#include "acquisition/input_sources.h"
#include "platform/message_box.h"
#include "shell/analysis_menu.h"
#include "shell/form_test.h"
#include "shell/main_menu.h"
#include "shell/quick_settings_catalogue.h"
#include "shell/scope_menu.h"
#include "display/command_states.h"
#include "shell/tools_menu.h"
#include "shell/vantiro_doc.h"
#include "state/globals_acquisition.h"
#include "state/globals_buttons.h"
#include "state/globals_buffer_cycle.h"
#include "state/globals_file_state.h"
#include "state/globals_gain_tuning.h"
#include "state/globals_logger_services.h"

// Builds the main window and passes menu commands on to the form view. Menu and update events
// reach TryBefore first, which offers them to the view through RunViewCommand and
// UpdateViewCommand; what these decline goes on to the base class and then to the handlers bound
// in the constructor, such as exit and help. The methods share the view pointer, which may be
// null, and test it before use. Closing runs through OnClose, which may ask about unsaved data,
// and then DestroyWithView, which takes view, documents and frame down in that order.
CMainFrame::CMainFrame(wxDocManager* manager, const wxString& title)
    : wxDocParentFrame(manager, nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(1024, 768)) {
    SetMenuBar(CreateMainMenuBar());
    // Ctrl+N has no menu item: it reaches the application's new-document command by accelerator only.
    // Ctrl+P prints without a menu item of its own.
    wxAcceleratorEntry entries[2];
    // ID_FILE_NEW has no case in the switch of RunViewCommand, whereas ID_FILE_PRINT has one and
    // ends in the view's OnFilePrint.
    entries[0].Set(wxACCEL_CTRL, 'N', ID_FILE_NEW);
    entries[1].Set(wxACCEL_CTRL, 'P', ID_FILE_PRINT);
    SetAcceleratorTable(wxAcceleratorTable(2, entries));
    // Sizing comes before maximizing, so the frame's normal size is the whole display too.
    PlaceFullScreen();
    Maximize(true);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_MENU, &CMainFrame::OnExit, this, ID_APP_EXIT);
    Bind(wxEVT_MOVE, &CMainFrame::OnMoveFrame, this);
    for (int id : {ID_HELP_FINDER, ID_HELP, ID_CONTEXT_HELP, ID_DEFAULT_HELP})
        Bind(wxEVT_MENU, &CMainFrame::OnHelpCommand, this, id);
    // The empty handler does not call Skip, so the command counts as handled and the search for a
    // handler ends here.
    Bind(
        wxEVT_MENU, [](wxCommandEvent&) {}, ID_EMPTY_COMMAND);
}

// Takes the full geometry of display 0, not its client area, so the space of a task bar is
// included.
void CMainFrame::PlaceFullScreen() {
    const wxRect screen = wxDisplay(0u).GetGeometry();
    SetSize(0, 0, screen.width, screen.height);
}

// Tears down in a fixed order. The view's OnDestroy runs while its window and document still
// exist; the member is then cleared, so commands, updates and moves arriving during the rest of
// the shutdown find no view. The local copy is still needed to reach the form's window.
void CMainFrame::DestroyWithView() {
    CFormTest* view = m_pView;
    if (view) view->OnDestroy();
    m_pView = nullptr;
    // The form's window goes before the view, so no late paint or size event reaches a deleted view.
    if (view && view->FormWindow()) view->FormWindow()->Destroy();
    // Clearing the manager closes the documents, and their views with them; true carries this
    // through even if a document refuses to close. The view must not be used after this line.
    if (wxDocManager* manager = GetDocumentManager()) manager->Clear(true);
    Destroy();
}

// The question is put whenever there is a view, but Cancel only counts if the event can be vetoed.
// With a forced close, Cancel still leads to DestroyWithView.
void CMainFrame::OnClose(wxCloseEvent& event) {
    // Cancel, or a save that did not complete, keeps the window and the data.
    if (m_pView && m_pView->AskSaveBufferedDataOrCancel() == platform::IDCANCEL && event.CanVeto()) {
        event.Veto();
        return;
    }
    DestroyWithView();
}

// Close sends a close event, so leaving by the menu passes through OnClose and its question and
// can still be cancelled.
void CMainFrame::OnExit(wxCommandEvent&) { Close(); }

// Skip leaves the move to the default handling as well. If the control panel is showing, it is
// shown again with the current global flag, so a flag of 0 asks for it to be hidden.
void CMainFrame::OnMoveFrame(wxMoveEvent& event) {
    event.Skip();
    if (m_pView && m_pView->IsCtrlPanelShown()) m_pView->ShowCtrlPanel(g_ShowCtrlPanel != 0);
}

// Serves four commands and tells them apart by id: context help starts a click mode, while the
// other three send a help event to a window chosen here.
void CMainFrame::OnHelpCommand(wxCommandEvent& event) {
    if (event.GetId() == ID_CONTEXT_HELP) {
        // Waits for a click and asks the clicked window for its help.
        wxContextHelp contextHelp(this);
        return;
    }
    // Help asks the window with the focus; the finder and the default help ask the main window.
    wxWindow* window = this;
    // If no window of the program has the focus, FindFocus gives null and the main window stays
    // the target.
    if (event.GetId() == ID_HELP) {
        if (wxWindow* focus = wxWindow::FindFocus()) window = focus;
    }
    // There is no mouse point behind this request, hence the default position and the keyboard
    // origin.
    wxHelpEvent help(wxEVT_HELP, window->GetId(), wxDefaultPosition, wxHelpEvent::Origin_Keyboard);
    help.SetEventObject(window);
    // The event is handled before this call returns, so a local object is enough. A help event is
    // a command event: if the window does not handle it, it travels up to the parents.
    window->GetEventHandler()->ProcessEvent(help);
}

// Returns whether the command was taken, not whether it succeeded: a dialog the user cancels still
// gives true. The lookups run in order and the first match wins, so an id claimed by an earlier
// one never reaches the switch below.
bool CMainFrame::RunViewCommand(int id) {
    CFormTest* view = m_pView;
    if (!view) return false;
    // The menu item's id is turned into its command before any comparison; the lookups and cases
    // below work on that result.
    id = CommandOfMenuItem(id);
    // Topic 0 means the command is no assistant topic, and the search goes on.
    if (const int topic = AssistantTopicOf(id)) {
        view->OnAssistantTopic(topic);
        return true;
    }
    if (const QuickSettingsRow* row = FindQuickSettingsRow(id)) {
        // The row only selects which view method runs. Two of the four methods also receive the
        // id, since several rows can share them.
        switch (row->handler) {
            case QuickSettingsRow::Handler::Row: view->OnQuickSettingsCommand(id); return true;
            case QuickSettingsRow::Handler::MechanicsSession: view->OnMechanicsModuleSession(id); return true;
            case QuickSettingsRow::Handler::UserExperiments: view->OnUserDefinedExperiments(); return true;
            case QuickSettingsRow::Handler::EModule: view->OnEModuleAssignments(); return true;
        }
    }
    // These three helpers return true when they have served the command, so the switch sees only
    // what they leave over.
    if (RunAnalysisCommand(*view, id)) return true;
    if (RunToolCommand(*view, id)) return true;
    if (RunScopeCommand(*view, id)) return true;
    switch (id) {
        case ID_FILE_OPEN: view->OnFileOpen(); return true;
        case ID_OPEN_SPECIAL: view->OnOpenSpecial(); return true;
        case ID_FILE_SAVE_AS: view->OnFileSaveAs(); return true;
        case ID_SAVE_FOR_PRINTING: view->OnSaveForPrinting(); return true;
        case ID_FILE_PRINT_PREVIEW: view->OnFilePrintPreview(); return true;
        case ID_FILE_PRINT: view->OnFilePrint(); return true;
        case ID_FILE_PRINT_SETUP: view->OnFilePrintSetup(); return true;
        case ID_OPEN_WITH_SETTINGS: view->OnOpenWithSettings(); return true;
        case ID_SAVE_WITH_SETTINGS: view->OnSaveWithSettings(); return true;
        case ID_SAVE_WITH_ALL_SOUNDCARD_SETTINGS: view->OnSaveWithAllSoundcardSettings(); return true;
        case ID_APP_ABOUT: view->OnAbout(); return true;
        case ID_OPEN_KSL_FILE: view->OnOpenKslFile(); return true;
        case ID_EXPORT_AS_TEXT_FILE: view->OnExportAsTextFile(); return true;
        case ID_IMPORT_REMOTE_LOGGING_FILE: view->OnImportRemoteLoggingFile(); return true;
        case ID_INPUT_SELECT_HELP: view->OnInputSelectHelp(); return true;
        case ID_ZERO_CHANNEL1: view->OnZeroChannel1(); return true;
        case ID_NOISE_REMOVAL_ECG: view->OnNoiseRemovalEcg(); return true;
        case ID_INVERT_SENSOR_READINGS: view->OnInvertSensorReadings(); return true;
        case ID_UPDATE_SENSORS_LIST: view->OnUpdateSensorsList(); return true;
        case kCommandSoundSensor:
        case kCommandInducedEmfSensor:
        case kCommandStethoscope:
        case kCommandLineInput:
        // The five input sources share one method, which gets the id to tell them apart.
        case kCommandGeneratorDirect: view->OnInputSourceCommand(id); return true;
        case ID_QLINKER: view->OnQlinker(); return true;
        case ID_QLINKER_KSL_MINI: view->OnQlinkerKslMini(); return true;
        case ID_CALIBRATION_SENSORS: view->OnCalibrationSensors(); return true;
        case ID_CALIBRATE_EMF_SENSOR: view->OnCalibrateEmfSensor(); return true;
        case ID_ZERO: view->OnZero(); return true;
        case ID_ZERO_CHANNEL2: view->OnZeroChannel2(); return true;
        case ID_ZERO_CHANNEL3: view->OnZeroChannel3(); return true;
        case ID_SENSORS_EQUALIZATION: view->OnSensorsEqualization(); return true;
        case ID_SENSOR_FILE_LANGUAGE: view->OnSensorFileLanguage(); return true;
        case ID_HARMONICS_GENERATOR: view->OnHarmonicsGenerator(); return true;
        case ID_WAVEFORM_GENERATOR: view->OnWaveformGenerator(); return true;
        case ID_GENERATOR_THIRD_MODE: view->OnGeneratorThirdMode(); return true;
        case ID_RESET_GENERATOR: view->OnResetGenerator(); return true;
        case ID_FADE_IN_OUT: view->OnFadeInOut(); return true;
        case ID_LOUDSPEAKER_MONO: view->OnLoudspeakerMono(); return true;
        case ID_LOUDSPEAKER_STEREO: view->OnLoudspeakerStereo(); return true;
        case ID_PLAYBACK: view->OnPlayback(); return true;
        case ID_REAPPLY_QLINKER_SETTINGS: view->OnReapplyQlinkerSettings(); return true;
        case ID_REAPPLY_QLINKER_VIEW: view->OnReapplyQlinkerView(); return true;
        case ID_CLEAR_MEASUREMENTS: view->OnClearMeasurements(); return true;
        case ID_SHOW_GRAPH_COORDINATES: view->OnShowGraphCoordinates(); return true;
        case ID_MOVE_TO_MARK_POINT: view->OnMoveToMarkPoint(); return true;
        case ID_ZOOM_IN: view->OnZoomIn(); return true;
        case ID_ZOOM_OUT: view->OnZoomOut(); return true;
        case ID_COMMENT_ADD_EDIT: view->OnCommentAddEdit(); return true;
        case ID_COMMENT_SHOW_HIDE: view->OnCommentShowHide(); return true;
        case ID_SEPARATE_TIME_BASE: view->OnSeparateTimeBase(); return true;
        case ID_AUTO_DISPLAY_MULTISCOPE: view->OnAutoDisplayMultiScope(); return true;
        case ID_AUTO_DISPLAY_DIGITAL_METERS: view->OnAutoDisplayDigitalMeters(); return true;
        case ID_PLOT_PEN_STANDARD: view->OnPlotPenStandard(); return true;
        case ID_PLOT_PEN_THICK: view->OnPlotPenThick(); return true;
        case ID_REFRESH_RATE_HIGH: view->OnRefreshRateHigh(); return true;
        case ID_REFRESH_RATE_LOW: view->OnRefreshRateLow(); return true;
        case ID_INTERPOLATION_LINEAR: view->OnInterpolationLinear(); return true;
        case ID_INTERPOLATION_NON_LINEAR: view->OnInterpolationNonLinear(); return true;
        case ID_GAIN_CONTROL: view->OnGainControl(); return true;
        case ID_GAIN_TUNING: view->OnGainTuning(); return true;
        case ID_VOLUME_CONTROL: view->OnVolumeControl(); return true;
        case ID_HUM_REMOVAL_OFF: view->OnHumRemoval(0); return true;
        case ID_HUM_REMOVAL_WEAK: view->OnHumRemoval(1); return true;
        case ID_HUM_REMOVAL_NORMAL: view->OnHumRemoval(2); return true;
        case ID_HUM_REMOVAL_STRONG: view->OnHumRemoval(3); return true;
        case ID_SMOOTH_CHANNEL1: view->OnSmoothChannel(1); return true;
        case ID_SMOOTH_CHANNEL2: view->OnSmoothChannel(2); return true;
        case ID_SMOOTH_CHANNEL3: view->OnSmoothChannel(3); return true;
        // The four items make the same call without a number, so the view is not told which one
        // was chosen.
        case ID_AUTO_GAIN_TUNING:
        case ID_AUTO_GAIN_TUNING_2:
        case ID_AUTO_GAIN_TUNING_3:
        case ID_AUTO_GAIN_TUNING_4: view->OnAutoGainTuning(); return true;
        case ID_SET_AUX_INPUT_VOLUME: view->OnSetAuxInputVolume(); return true;
        case ID_MEASURE_FULL_SCALE_1: view->OnMeasureFullScale(1); return true;
        case ID_MEASURE_FULL_SCALE_2: view->OnMeasureFullScale(2); return true;
        case ID_FUNCTION_CALCULATOR: view->OnFunctionCalculator(); return true;
        case ID_SCIENTIFIC_CALCULATOR: view->OnScientificCalculator(); return true;
        case ID_INPUT_MY_OWN_DATA: view->OnInputMyOwnData(); return true;
        case ID_VIEW_DATA_TABLE: view->OnViewDataTable(); return true;
        case ID_VIEW_CHANNEL4_PROCESSED: view->OnViewChannel4Processed(); return true;
        case ID_VIEW_CHANNEL5_PROCESSED: view->OnViewChannel5Processed(); return true;
        case ID_VIEW_CHANNEL6_PROCESSED: view->OnViewChannel6Processed(); return true;
        case ID_VIEW_CHANNELS_A_AND_B_OVERLAP: view->OnViewChannelsAAndBOverlap(); return true;
        case ID_VIEW_CHANNELS_A_AND_B_SEPARATE: view->OnViewChannelsAAndBSeparate(); return true;
        case ID_VIEW_CHANNEL_A_VS_B: view->OnViewChannelAVsB(); return true;
        // False lets TryBefore pass the event on; ID_APP_EXIT, for instance, has no case here and
        // is meant for OnExit.
        default: return false;
    }
}

// Sets the state of a menu item, and returns false without a view or document so that the event
// goes on to other handlers.
bool CMainFrame::UpdateViewCommand(wxUpdateUIEvent& event) {
    CVantiroDoc* doc = m_pView ? m_pView->GetDocument() : nullptr;
    if (!doc) return false;
    // Uses the same translation as RunViewCommand, so an item's state and its action refer to the
    // same command.
    const int command = CommandOfMenuItem(event.GetId());
    // No handler serves the KITE module's Session 14 item.
    if (command == kKiteSession14Command) {
        // Returning true ends the handling, so nothing later enables the item again.
        event.Enable(false);
        return true;
    }
    // The two settings switches live in the document, not in the globals, and are therefore handed
    // over with the call.
    const DocumentCommandFlags flags{doc->m_OpenWithSettings != 0, doc->m_SaveWithSettings != 0};
    return UpdateCommandState(event, command, flags);
}

// wxWidgets calls this before the frame's own handlers, so a command the view takes never reaches
// those bound in the constructor. The event type is tested before the cast, which is valid only
// for update events. Other events, and those declined, go to the base class.
bool CMainFrame::TryBefore(wxEvent& event) {
    if (event.GetEventType() == wxEVT_MENU && RunViewCommand(event.GetId())) return true;
    if (event.GetEventType() == wxEVT_UPDATE_UI && UpdateViewCommand(static_cast<wxUpdateUIEvent&>(event))) return true;
    return wxDocParentFrame::TryBefore(event);
}
