// The program's one view: the form with the control column and the plot area, and its life.
#pragma once

#include <array>
#include <map>
#include <atomic>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>
#include <wx/cmndata.h>
#include <wx/docview.h>
#include <wx/panel.h>

#include "acquisition/alarm_monitor.h"
#include "acquisition/emf_demodulator.h"
#include "acquisition/gain_tuning_file.h"
#include "acquisition/gain_tuning_steps.h"
#include "acquisition/logger_link.h"
#include "acquisition/logger_services.h"
#include "acquisition/mixer_control.h"
#include "acquisition/serial_box_probe.h"
#include "acquisition/zero_offsets.h"
#include "analysis/analysis_session.h"
#include "platform/gfx_dc.h"
#include "platform/wx_services.h"
#include "state/channel_calibration_state.h"
#include "sensors/sensor_set_files.h"
#include "state/sensor_file_state.h"
#include "shell/app/modeless_windows.h"
#include "shell/app/quick_settings_runner.h"
#include "shell/app/scope_switch_rules.h"
#include "shell/dialogs/calibration_dialogs.h"
#include "shell/view/form_own_state.h"
#include "shell/app/user_experiments.h"
#include "shell/app/view_settings.h"
#include "state/acquisition_setup.h"

class ButtonAnimation;
class CMemDC;
class GraphMouse;
class GraphMouseHost;
class wxCursor;
class wxImage;
class wxMenu;
class wxPoint;
enum class PlotCursor;
class ModemLineInterface;
class CVantiroDoc;
class ViewLoggerWiring;
class ViewSoundIo;
struct WaveBuffer;
class FormControls;
class wxFrame;

// A wave format as the capture and playback streams are opened with.
struct WaveFormat {
    int formatTag = 1;  // PCM
    int channels = 2;
    int samplesPerSecond = 44100;
    int averageBytesPerSecond = 4 * 44100;
    int blockAlign = 4;
    int bitsPerSample = 16;
    int extraBytes = 0;
};
WaveFormat StereoPcmFormat(int rate);

class CFormTest : public wxView, private LoggerLinkHost, private AcquisitionHost {
public:
    CFormTest();
    ~CFormTest() override;

    // --- Life of the view (construction, set-up, destruction) ---
    bool OnCreate(wxDocument* doc, long flags) override;
    bool OnClose(bool deleteWindow) override;
    void OnDraw(wxDC* dc) override;
    // The window title: the document's name and the program's title.
    void OnChangeFilename() override;
    // The long set-up of the program's working state; a repeated call (a new or opened document)
    // only re-reads what depends on the document (see SetUpAgain).
    void OnInitialUpdate();
    // The destroy handler: autosave and mixer restore outside USB input, the logger shut-down in it.
    // Runs once; the frame calls it before the window goes.
    void OnDestroy();
    // The mixer's start-up state and the [AdvCtl] switch written back.
    void RestoreMixerAtExit();
    // g_MixerSwitchState: the [AdvCtl] mixer switch as read at start-up (1 on, 0 off), written back at exit.
    int m_MixerSwitchState = 0;
    // g_MixerStartupCopy: the mixer's sources as set-up found them, written back at exit.
    MixerStartupCopy m_MixerStartupCopy{};
    void OnMove();
    bool OnMouseWheel() { return false; }  // the view does not scroll by the wheel
    CVantiroDoc* GetDocument() const;
    wxWindow* FormWindow() const { return m_pForm; }
    FormControls& Controls() { return *m_pControls; }
    bool SetUpDone() const { return m_bSetUpDone; }
    bool Destroyed() const { return m_bDestroyed; }

    // --- Form values exchanged with the controls ---
    // Copies the form's values to the controls (false) or back from them (true).
    void DoDataExchange(bool saveAndValidate);
    std::string m_strChannelCombo;      // 1021
    std::string m_strTimePreset;        // 1022
    int m_nFrequencyScroll = 0;         // 1018
    std::string m_strGeneratorChannel;  // 1016
    int m_nScopeChannelRadio = -1;      // 1081 group
    int m_nGeneratorFrequency = 0;      // 1091
    float m_fTimePerDiv = 0;            // 1092
    float m_fAmpPerDiv = 0;             // 1094
    int m_nGeneratorAmplitude = 0;      // 1101
    int m_nAmplitudeScroll = 0;         // 1013
    int m_nOscCheck = 0;                // 1261

    // --- The view's own state, by concern (form_own_state.h) ---
    CalibrationRun m_CalibrationRun;
    SensorSetupOptions m_SensorSetup;
    SensorRangeChoice m_SensorRange;
    ChannelSensorChoice m_ChannelChoice;
    PhotogateTool m_Photogate;
    HeatTool m_HeatTool;
    ScopeSwitchFlags m_ScopeSwitch;
    LoggerSmoothing m_Smoothing;
    FormLook m_Look;
    FormSetup m_Setup;

    // --- Start-up file and printing (application shell) ---
    std::string m_strStartupFile;
    // Opens the start-up file; false (after the loader's message) when it did not load.
    bool OpenStartupFile();
    // One page on the print system's default destination, no dialog; false (after a message naming the
    // file and the print system's reason) when nothing was printed.
    bool PrintToDefaultPrinter();
    // How long the direct print waits for the print system to take the job.
    int m_nPrintJobTimeoutMs = 30000;
    // The silent save to a named file; false (and a message) when the file could not be written.
    bool SaveDocumentToPath(const std::string& path);

    // --- File commands (application shell) ---
    // What the view keeps of loaded settings, of its file dialogs, of the prepared set-ups' runs and the
    // jw.ini sections running, of its animated buttons, of Open Special's result, of the user experiments'
    // titles, of the function calculator and of the thermometer conversion's own sensor code.
    LoadedViewSettings m_LoadedSettings;
    FileDialogMemory m_FileDialogs;
    QuickSettingsRunState m_QuickSettingsRun;
    QuickSettingsNesting m_QuickSettingsNesting;
    ButtonState m_Buttons;
    OpenSpecialState m_OpenSpecial;
    UserExperimentTitles m_UserExperimentTitles{};
    CalculatorState m_Calculator;
    ThermometerCodeMemory m_ThermometerCodes;
    void OnFileOpen();
    void OnFileSaveAs();
    void OnSaveForPrinting();
    void OnOpenWithSettings();
    void OnSaveWithSettings();
    void OnSaveWithAllSoundcardSettings();
    // The save questions: IDYES, IDNO or IDCANCEL (a save that did not complete counts as Cancel).
    int AskSaveBufferedData();
    int AskSaveBufferedDataOrCancel();
    // The settings loaders; false (and a message) when nothing was loaded.
    bool LoadQuickSettingsFile(const std::string& name);
    bool LoadSettingsFromPath(const std::string& path);
    void ReloadAnalysisBackup();
    void RestoreLoggerChannelSetup();
    void StoreViewInDocument();
    void ApplyDocumentToView();
    // Opens a data file without a dialog (the start-up file, a dropped file); false when nothing was loaded.
    bool OpenDataFile(const std::string& path);
    // "Open Special...": one channel of each of up to four files, shown together as graphs 1-4.
    void OnOpenSpecial();
    // The calculator archive zt_calc.dat of the install folder: written (a failure is reported) and read back
    // into the processed channels (a missing or damaged archive is reported and changes nothing).
    void SaveCalcSettings();
    void LoadCalcSettings();
    void OnAbout();
    // Opens the troubleshooting assistant on a topic (1 to 9).
    void OnAssistantTopic(int topic);
    // The modeless windows this view makes and releases.
    ModelessWindows m_Windows;

    // --- Shared acquisition state and reset (application shell) ---
    int MaxDurationIndex(InputType inputType);
    bool AllocateAcquisitionBuffers(int maxDurationIndex, int durationIndex);
    void LoadTimeBasePresets(int durationIndex);
    void ClearAllData();
    void OnClearAllData();
    void OnSamplingAuto();
    void UpdateChannelScales();
    int ValueToSampleCode(double value, int row);
    void MakeChannelRangeSymmetric(int row);
    std::string GetChannelName(int channel);
    int SensorIdToGroupCode(int sensorCode);
    int SamplesPerSweep(int rate);

    // --- Timers and the logger link (acquisition) ---
    void SetTimer(int id, int milliseconds) {
        m_TimerPeriods[id] = milliseconds;
        m_Timers.SetTimer(id, milliseconds);
    }
    void KillTimer(int id) { m_Timers.KillTimer(id); }
    // The period a running timer was last set with; 0 when it does not run.
    int TimerPeriod(int id) const {
        const auto found = m_TimerPeriods.find(id);
        return found != m_TimerPeriods.end() && m_Timers.IsRunning(id) ? found->second : 0;
    }
    void OnTimer(int id);
    bool TimerRunning(int id) const { return m_Timers.IsRunning(id); }
    void OnInitUsbInterface();
    // The logger objects wired to this view (none before the link set-up).
    ViewLoggerWiring* LoggerWiring() { return m_pLoggerWiring.get(); }
    // Radio 1133 "Manual" and check box 1261 "Osc".
    void OnManual();
    void OnOsc();
    // Window messages WM_USER+1 (a logger block is ready) and 0x81D2 (logger channel set-up).
    void OnBlockReadyMessage();
    void OnLoggerSetupMessage();
    // The Zero commands: one channel 1 to 3, or the four choices of the zeroing dialog.
    void ZeroChannel(int channel);
    void ZeroChannels(const std::array<int, 4>& choices);
    bool TakeZeroingSwitchedToAuto();
    // The channels the ending zeroing was chosen for: the one of the last Zero command, or those the
    // multi-channel Zero dialog armed; only armed channels with a sensor count.
    std::vector<int> ZeroingChosenChannels() const;
    // The link's requests that run on the user-interface thread.
    bool ReportSensorSetVersion(int loggerType, int atConnection, int sensorSet);
    // The sensor set the logger's version reports made the program's.
    LoggerSensorSet m_LoggerSensorSet;
    // The sensor-set report's own flags: the set was reloaded, its reload finished. Replace g_SensorSetReloaded
    // and g_SensorSetDone.
    uint8_t m_SensorSetReloaded = 0;
    int m_SensorSetDone = 0;
    void SetLoggerChannelChoice(int channel, int group, int index, int sensorCode, bool vanished);
    void FillRecordedFileList(int count);
    void SendAutoIdSelect();
    void SendOutputPacket();
    // The identification list being streamed to the logger in packets.
    OutputPacketState m_OutputPackets;
    // The auto-ID table of the sensor set loaded last.
    SensorFiles m_SensorFiles;
    int AskSensorRange(int channel, int group, int index);
    // Link texts on the back buffer: the banner in red over the plot, a status line in yellow under it.
    void DrawLinkText(const std::string& text, bool banner);
    void ShowBackBuffer();
    void DrawPlaybackCursor(int x, bool draw);
    // The "Trigger Control" dialog (command 1274): with DONE the trigger goes to the logger and the data are cleared.
    void OnSetTrigger();
    int m_TriggerLevel = 50;  // percent of full scale
    int m_TriggerSlope = 1;   // 1 positive, 0 negative
    int m_TriggerSource = 0;  // channel 1 to 3 as 0 to 2
    // The small acquisition options: 32795 the recording-input guide, 33338 the inversion dialog,
    // 33323 ECG noise removal, 33124 the sensor-list updater, 32778 zeroing channel 1.
    void OnInputSelectHelp();
    void OnInvertSensorReadings();
    void OnNoiseRemovalEcg();
    void OnUpdateSensorsList();
    void OnZeroChannel1();
    // Remote-log upload and replay: button 1223 "Import" and command 33235.
    void OnImport();
    void OnImportRemoteLoggingFile();
    // The "File No." combo (1176): the chosen file while the logger is connected and stopped.
    void OnRemoteFileNumber();
    // The replay's view steps on the user-interface thread: the set-up at the recorded rate (returns
    // the samples per channel of a block), its end, and the end of an import without a replay.
    int PrepareReplayView(int recordedRate);
    void FinishReplayView();
    void EndImport();
    // "Import" and the "File No." combo enabled again.
    void EnableImportControls();
    // The recorded-file controls of the form shown, the combo listing "None" and files 1 to 9.
    void ShowRecordedFileControls();
    int m_ReplayRememberedRate = 0;
    // "Open KSL File..." (33256) and "&Export as text file..." (33000).
    void OnOpenKslFile();
    bool ReadKslFile(const std::string& path);
    void OnExportAsTextFile();
    // " Preference \n (Duration) " (1061) and window message 0x468.
    void OnPreferenceDuration();
    void OnPushAutoIdList();
    // Steps of the timers: the calibrations (11 to 14), the box's first set-up (17) and the drop counter.
    void RunBoxCalibrationStep();
    void RunCalibrationPointStep(int timerId);
    void AfterSensorChangeStep();
    void RunDropCounterSetup(int channel);
    // The reader thread's loop: runs until m_ReaderRunning is cleared.
    void LoggerReceiveThreadProc();
    void EndLoggerStream() override;
    void FreeLoggerBuffers() override;
    void SendLoggerCloseCommand() override;
    LoggerLink& Link() { return m_Link; }
    const LoggerLink& Link() const { return m_Link; }
    int m_ActiveChannelCount = 0;
    int m_LoggerViewRate = 0;  // the logger's sampling rate while a recorded-data import runs
    std::array<int, 5> m_ChannelSensorCode{};
    std::array<int, 4> m_LoggerSetupValues{};

    // --- The soundcard in the buffer cycle (acquisition) ---
    void ProcessSoundcardBlock();
    void RemoveHumAndZeroChannel1();
    void RunEmfCalibrationStep();
    // The E.M.F. demodulator between capture blocks.
    EmfDemodulator m_EmfDemodulator;
    // What the zeroing of channels 1 to 5 took, shared by the soundcard, E.M.F. and logger block steps.
    ZeroOffsets m_ZeroOffsets;
    // Re-queue of a filled capture buffer of the document: the device's text, empty on success.
    std::string PrepareCaptureBuffer(WaveBuffer& buffer);
    std::string QueueCaptureBuffer(WaveBuffer& buffer);
    void RefillGenerator(int buffer, bool faded);
    // Resets and closes the generator's output; a running fade-out ends with it.
    void CloseGeneratorOutput();
    ViewSoundIo& SoundIo() { return *m_pSound; }

    // --- Scope and generator switches (acquisition) ---
    // Starts or stops the scope for every input; every part of the program that starts or stops it calls this.
    void OnScopeOnOff() override;
    void OnScopeOnOffText();
    void OnGeneratorOnOff();
    void OnGeneratorOnOffText();
    static constexpr int kScopeAnimationClip = 171;
    static constexpr int kGeneratorAnimationClip = 172;
    bool CaptureRunning() const;
    // The SCOPE or GENERO button: an endless animation, or stopped on its first frame.
    void SetButtonAnimation(int clip, bool playing);
    // Unless the document keeps fixed limits, its default full-scale limits become current.
    void ApplyDefaultFullScale(CVantiroDoc& doc);
    // The SCOPE (171) or GENERO (172) face once StartButtonAnimation made it; none for any other clip.
    ButtonAnimation* AnimationOf(int clip) const;
    bool ScopeAnimationPlaying() const { return m_ScopeAnimationPlaying; }
    bool GeneratorAnimationPlaying() const { return m_GeneratorAnimationPlaying; }
    int LastLoggerChannel() const { return m_LastLoggerChannel; }
    std::string m_ScopeStatusText;
    // What the switches start in the other parts of the view.
    void ToggleLoggerScopeManual();
    void ToggleLoggerStream();
    void SendStatusRequest();
    void ResetFirstBlockFlags();
    void ResetDrawnHalf();
    void ResetStorePassCounter(bool slowRate);
    void StartSoundCapture(const WaveFormat& format);
    void ResetSoundCapture();
    void StopSoundCapture();
    void StartGenerator(const WaveFormat& format);
    void StopGenerator();
    bool GeneratorFading();
    bool GeneratorFadeOutRunning();
    bool PlaybackSounding();
    bool FullDuplexSoundcard();
    // Takes the harmonics panel's fundamental and amplitudes (g_HarmonicSettings) into the generator.
    void ReadHarmonicsPanel();
    void StopAlarmSound();
    // Value 1 creates the flag file when missing, 0 deletes it.
    void SetAlarmFlagFile(const std::string& name, int value);
    void StartCameraTimer();

    // --- Soundcard, mixer and gain tuning (acquisition) ---
    // The duplex check: records and plays at once on the view's sound device.
    void CheckFullDuplex();
    // agt.ini of the install folder read into the settings, and written from them.
    void LoadGainTuningSettings();
    void SaveAutoGainParameters();
    // agt.ini's values that no setting holds, written back as they were read.
    GainFileCarried m_GainFileCarried;
    // "Gain Control" (32916): shows the panel, or closes it when shown.
    void OnGainControl();
    // 32905, 32913 to 32915: the voice tuning's set-up without its dialog.
    void OnAutoGainTuning();
    // "Hum Removal" "Off", "Weak", "Normal", "Strong"; "Smooth" "Channel 1" to "Channel 3".
    void OnHumRemoval(int level);
    void OnSmoothChannel(int channel);
    // "Gain &Tuning..." (33081): the chooser with the slider dialogs until "Done".
    void OnGainTuning();
    void RunAdvancedGainTuning();
    // The tuning procedures: mode 0 the common set-up only, 3 with the slider dialog.
    bool TuneLowToneGain(int mode);
    bool TuneMidToneGain(int mode);
    bool TuneHighToneGain(int mode);
    bool TuneVoiceGain(int mode);
    bool TuneBoxGain(int mode);
    bool RunGainSliderDialog(int dialogMode, int kind);
    // An automatic tuning (0 voice, 1 to 3 the tones) after its procedure's set-up; no menu starts it.
    bool StartAutomaticGainTuning(int tuning);
    // The buffer cycle's tuning step on channel 1's newest block: the status text, empty when none runs.
    std::string RunGainTuningSteps();
    // The automatic tuning that runs.
    AutomaticTuningRun m_TuningRun;
    // "Volume Control" (32857): the desktop's mixer program.
    void OnVolumeControl();
    // 32776: the auxiliary (else line-in) recording level; 32779, 32780: channel 1's or 2's full scale.
    void OnSetAuxInputVolume();
    void OnMeasureFullScale(int channel);
    std::array<int, 2> m_FullScaleMeasured{};
    int CountWaveInputDevices();
    WaveFormat m_WaveOutFormat;
    WaveFormat m_WaveInFormat;
    int m_nWaveInDevices = 0;
    int m_nWaveInDevice = -1;  // the wave mapper
    int m_nWaveOutDevice = -1;

    // --- Alarms (acquisition) ---
    // The alarm check of a soundcard block (its high and low value) and of channel 1's logger block.
    void CheckSoundcardAlarms(double highValue, double lowValue);
    void CheckLoggerAlarms(std::span<const int16_t> block);
    // which not 0: "alarm1.sqs" into g_AlarmHighSounds; 0: "alarm2.sqs" into g_AlarmLowSounds.
    void LoadAlarmSoundList(int which);
    // The control panel's ALARM button: the "Alarm Settings" dialog.
    void OnAlarmSettings();
    // A scope switch starts the alarms afresh: no alarm active, first sounds, no flag files.
    void ResetAlarmsForScopeSwitch();
    // The alarm check between blocks.
    AlarmMonitor m_AlarmMonitor;

    // --- Generator, playback and their dialogs (acquisition) ---
    void OnHarmonicsGenerator();  // 32813
    void OnWaveformGenerator();   // 32814
    void OnGeneratorThirdMode();  // 33275
    void OnResetGenerator();      // 32796
    void OnFadeInOut();           // 32866
    void OnLoudspeakerMono();     // 32819
    void OnLoudspeakerStereo();   // 32820
    void OnPlayback();            // 32833
    // The control panel's "Generator" button.
    void RunGeneratorSetup();
    void FreePlaybackMemory();
    // Plays channel 1 to 4 through the generator's output; false when nothing plays.
    bool PlayChannel(int channel, bool normalise);
    std::string m_strGeneratorTone = "1000 Hz Tone";  // the tone "Generator Settings" last chose
    int m_nPlaybackChannel = 1;                       // the channel and volume mode "Playback Options" last played
    int m_nPlaybackVolumeMode = 0;

    // --- Logger block filters and manual readings (acquisition) ---
    void RemoveEcgNoise(int channel, std::span<int16_t> screen, int blockLength);
    void SmoothSlowSensor(int channel, std::span<int16_t> screen, int blockLength);
    // The "Input data" dialog of manual sampling; true with the typed values.
    bool RunInputDataDialog(const std::array<double, 5>& measured, const std::array<std::string, 3>& units,
                            std::array<double, 5>& values);
    // Channels 1 to 3 whose manual readings are typed in, marked by the manual preference's own data; a
    // set-up (every input change runs one) and a file load end them. Replaces g_ManualKeyedChannel.
    std::array<int, 3> m_ManualKeyedChannel{};

    // --- Science tools (tools) ---
    // The photogate loop: the edge finder over the first display-sample-count codes (appending to
    // g_PhotogateEdges from pair `count`), the check of a requested capture, the command and its set-ups.
    void FindPhotogateEdges(std::span<const int16_t> codes, int& count, int channel);
    void EvaluatePhotogateCapture();
    void OnVelocityAccelerationExperiments();  // 33276
    void SetupPhotogateChannels(int sensorCode);
    void OnVelocityExperiment();  // 33277
    struct PhotogateTimes ComputePhotogateVelocities();
    void LoadPhotogateResults();
    void OnKinematicsGraphPhotogate();     // 33253
    void OnKinematicsGraphMotionSensor();  // 33188
    // Channel 2's distance and channel 3's velocity after each logger block in the kinematics mode.
    void ComputePhotogateMotion();
    void OnSpecificHeatCapacityCalculator();  // 33112
    double ChannelMeanBetweenCursors(int row, float xa, float xb);
    void OnResistanceThermometerCreator();       // 33119
    void OnResistanceToTemperatureCalculator();  // 33132
    void OnCoolingCurveAlignment();              // 33127
    void OnHeatOfNeutralizationGraphs();         // 33186
    void OnKineticPotentialEnergyGraphs();       // 33191
    void OnDropCounterSetup();                   // 33439
    void OnEndpointDetermination();              // 33371
    void DetermineEndpoint(int step, int halfWidth, int unused);
    // The velocity step of the kinematics and energy graphs (channel 1 into channel 2 in
    // g_KinematicsGraphMode 1, channel 2 into channel 3 in 2); false when nothing was differentiated.
    bool DifferentiateForKinematics();
    // The window the tools' dialogs and panels belong to.
    wxWindow* ToolParentWindow() const;
    class CTempEmp* m_pTempEmp = nullptr;

    // --- Data tables (analysis) ---
    // --- Function calculator, A and B views, keyed-in and viewed data tables (analysis) ---
    // "Function Calculator" (33270): results of CH1 to CH3 into CH5 or CH6, shown afterwards.
    void OnFunctionCalculator();
    // "Scientific Calculator" (33190): the desktop's calculator program.
    void OnScientificCalculator();
    // "View Channel 4 Only (Processed Data)" and its channel 5 and 6 twins (33263 to 33265).
    void OnViewChannel4Processed();
    void OnViewChannel5Processed();
    void OnViewChannel6Processed();
    // The A and B views (33266, 33267, 33268): the channel pair dialog, then display mode 64, 65 or 66.
    void OnViewChannelsAAndBOverlap();
    void OnViewChannelsAAndBSeparate();
    void OnViewChannelAVsB();
    // "Input My Own Data..." (33066): the keyed-in table, plotted on channels 1 to 3.
    void OnInputMyOwnData();
    // "View Data Table" (33147): writes zt_id_99.tmp and shows the data viewer over the generator's box.
    void OnViewDataTable();
    // The data viewer's refresh writer of zt_id_99.tmp (newest sample first); false when it cannot be written.
    bool WriteDataTableFile();
    // Per channel 1 to 4 (element n), the position in its group of the channel's sensor; 0 for none.
    std::array<int, 5> GetChannelSensorIndexes();
    // The screen rectangle of the form's generator group box (1011).
    wxRect GetGeneratorGroupRect();
    void CreateDataViewer();
    // Destroys the viewer's window (and its refresh timer) before the view goes.
    void DestroyDataViewer();

    // --- Data analysis: analysis mode and the processed channel (analysis) ---
    // 0 refused or cancelled, 1 analysis mode just entered, 2 it was on already.
    int EnterDataAnalysis();
    // What the analysis commands keep from one command to the next.
    AnalysisSession m_AnalysisSession;
    // Asks to leave analysis mode and reloads the backup (or only removes a fit overlay); false when declined.
    bool ExitDataAnalysis() override;
    void GetRecentRange(const double* values, int count, double& minimum, double& maximum);
    void OnExitDataAnalysisMode();
    void OnViewOriginalDataOnly();
    void OnViewProcessedDataOnly();
    void OnViewOriginalAndProcessedOverlap();
    void OnViewOriginalAndProcessedSeparate();
    // The per-sample transforms.
    void OnAbsolute();
    void OnArccosine();
    void OnArcsine();
    void OnArctangent();
    void OnCosine();
    void OnExponent();
    void OnInverse();
    void OnLogarithm();
    void OnLogarithmBase10();
    void OnSine();
    void OnSquare();
    void OnSquareRoot();
    void OnTangent();
    bool SquareChannel(int flag, int sourceRow, int destinationRow);
    // Differentiation and integration.
    void OnDifferentiation();
    void OnDifferentiationSlowVaryingRate();
    void OnDifferentiationBouncingMotion();
    void OnIntegration();
    void DifferentiateChannel(int step, int halfWidth, int analysisState);
    void FitSlopeWindow(int step, int halfWidth);
    void DifferentiateKinematicChannel();
    // Statistics and the instantaneous frequency.
    void OnStatistics();
    void OnInstantaneousFrequency();
    // The curve fits and "Linear Regression" (command ids of analysis/curve_fit_commands.h); after a load
    // in an X-Y view the regression and non-linear overlays are fitted again.
    void RunCurveFitCommand(int commandId);
    void RefitFitOverlays();
    // Linear Transformation, Data Transformation, Re-orientate Graph and the X-Y enlargement (command ids of
    // analysis/channel_transformations.h).
    void RunTransformCommand(int commandId);
    // y = A x + B and the two-channel combination on the view's document; false after a refusal's message.
    // The whole-record combination covers every sample, whatever is shown or selected.
    bool ApplyLinearTransformation(int sourceRow, int destinationRow, double a, double b, const std::string& aText,
                                   const std::string& bText);
    bool CombineChannels(int rowA, int rowB, int resultRow, int operation);
    bool CombineWholeChannels(int rowA, int rowB, int resultRow, int operation);
    void CenterProcessedRange();
    int FrequencyToSample(double frequency, int row);
    // The generator frequency field of the control pane (1091), in Hz.
    int GeneratorFrequencyField();
    // What the analysis needs of the graph's measurements and the scope menu.
    // The selected columns of the time axis: the whole plot width without a selection.
    std::pair<int, int> SelectionEdges();
    // The time span of a statistics selection and its reciprocal, as the last two statistics lines.
    void DrawTimeSpanReadout(float span, int left, int right, int y);
    void OnBestYScaleForDataComparison();

    // --- Sensors (acquisition) ---
    int m_nSensorSet = 0;
    void LoadAutoIdTable(int sensorSet);
    void ResetChannelCalibration(int sensorCode);
    // The serial sensor box: found (true) or not; released with its lines restored, or its port left plain.
    bool DetectSerialBox();
    // The serial-box probe switch of the gain-tuning file (field 31); off as shipped.
    bool SerialBoxProbeOn();
    void RestoreSerialBoxLines();
    // Where the serial sensor box was found and its lines' saved state.
    SerialBoxPort m_SerialBoxPort;
    void CloseSerialBoxPort(int portHandle);
    // Commands 32829 and 32854: the [qLinker] set-up again, the second also rebuilding the scale controls.
    void OnReapplyQlinkerSettings();
    void OnReapplyQlinkerView();
    int m_TemporarySensorFlag = 0;
    int m_TemporarySensorCode = 0;
    int m_SerialBoxPortHandle = -1;  // the found box's port, kept open
    std::unique_ptr<ModemLineInterface> m_pSerialBoxLines;

    // --- Sensor set-up, calibration, zeroing and identification (acquisition) ---
    // "qLinker ..." (33070): the sensor box on the soundcard.
    void OnQlinker();
    // "qLinker KSL/mini..." (33234), message 0x81D2 and, without its dialog, the calibration command.
    void OnQlinkerKslMini();
    // Keeps channels 1 to 5's sensors for after a calibration, and runs section 30.
    void SaveChannelSensors();
    void RestoreSensorSelection();
    void PromptCalibration();
    bool SensorNeedsCalibration(int sensorCode, int channel);
    // "Calibration - Sensors..." (33072).
    void OnCalibrationSensors();
    // Shows the instruction of a calibration point and starts its measuring timer.
    void ShowCalibrationStep(int channel, int point, int sensorCode);
    void OnCalibrateEmfSensor();
    void OnZero();
    void OnZeroChannel2();
    void OnZeroChannel3();
    void OnSensorsEqualization();
    void OnSensorFileLanguage();
    // The block processing's save of kpx.ini: held back while a calibration can still be cancelled.
    void SaveSystemFileFromBlock();
    bool CalibrationActive() const { return m_CalibrationActive; }
    // Draws a caption over the plot in the banner font; the last one drawn is kept for tests.
    void DrawCaptionText(int x, int y, const std::string& text);
    std::string m_LastCaption;

    // --- Quick settings (application shell) ---
    // Runs a section of jw.ini; false when jw.ini or the section could not be run.
    bool LoadQuickSettingsSection(int section);
    // The Quick Settings menu's prepared set-ups: a catalogue row, the DORVALEN range (33278-33287),
    // the user's own experiments (33077) and the e Module chooser (33082).
    void OnQuickSettingsCommand(int commandId);
    void OnMechanicsModuleSession(int commandId);
    void LoadModuleSession(std::string fileName, std::string title);
    void OnUserDefinedExperiments();
    void OnEModuleAssignments();
    // The input-source commands of the Sensor menu (sound sensor, E.M.F., stethoscope, line, generator
    // direct, back to USB input); false when the user cancelled at the save question.
    bool OnInputSourceCommand(int commandId);

    // --- Printing (display) ---
    // File > "Print Preview & Print...": the particulars dialog, then the preview of the one page.
    void OnFilePrintPreview();
    // Ctrl+P and the preview's Print button: the print dialog, then the one page.
    void OnFilePrint();
    // File > "Print Setup...": the paper and its orientation for the preview and Ctrl+P.
    void OnFilePrintSetup();
    // The paper and printer choices of this run, shared by Print Setup, the preview and Ctrl+P. Replaces the
    // static of ProgramPrintData().
    wxPrintData m_PrintData;
    // Before a preview, the particulars dialog; returns whether the job goes on.
    bool OnPreparePrinting(bool preview);
    // The printer fonts of one job, for a printer of logPixelsY dots per inch vertically.
    void OnBeginPrinting(int logPixelsY);
    // The one page on a printer surface of width x height pixels; wxView's own OnPrint stays callable.
    using wxView::OnPrint;
    void OnPrint(gfx::Dc& dc, int width, int height, int logPixelsY);
    void OnEndPrinting();
    // The preview closed: the control panel goes.
    void OnEndPrintPreview();
    bool PrintFontsLive() const { return m_pPrintFonts != nullptr; }
    int m_nPreviewsEnded = 0;  // previews closed so far

    // --- Scope display (display) ---
    // Draws the scope into the back buffer; with flush, copies it to the window in one transfer.
    void PaintScope(bool flush);
    // The whole picture into the back buffer: background, plot clearing and the scope.
    void DrawScopeIntoBackBuffer();
    void ShowSettingsFileBanner(const std::string& fileName, bool saved);
    std::string m_strSettingsBanner;  // the settings-file banner last written
    // Samples behind the whole screen for the current input (0 without document data).
    int GetDisplaySampleCount();
    // Lets the user pick one of g_ScopeColors; on OK repaints and writes the colour file.
    void ChooseColor(uint32_t* colour, char tag);
    // Captured channel count and the rate and block values of the current input.
    void SetChannelCountForInput();
    // Checks the channel radio of g_ActiveChannel and unchecks the others.
    void SyncChannelRadios();
    // Shows channel 1..6's place on the horizontal-position bar; disables the bar when the channel shows
    // the whole record (it never enables it).
    void SyncPositionBar(int channel);
    // Draws the small black cross of a measurement point and repaints.
    void DrawMeasurementMark(int x, int y);
    void LoadColorsAtStart();
    // Saves the colours and says so when they could not be saved.
    void SaveColorsOrSay();
    void OnViewChannel1Only();
    void OnViewChannel1And2Overlap();
    void ApplyTimeBase(int stepFlag);
    void ApplyAmplitudeScale();
    void RefreshGeneratorControls(int pointerOption);
    void DrawScopeButtonState();
    void StartButtonAnimation(int clip);
    void UpdateScaleControls() override;
    bool IsCtrlPanelShown() const;
    // Creates and places the control panel beside the form (wanted), or destroys it; callers pass
    // m_Buttons.showCtrlPanel.
    void ShowCtrlPanel(bool wanted);
    // The view set-up's panel: created hidden.
    void CreateCtrlPanel();
    // Repaints the plot through the back buffer.
    void Repaint() override;
    const std::array<gfx::Font, 13>& Fonts() const { return m_Fonts; }
    const std::vector<gfx::Pen>& Pens() const { return m_Pens; }
    CMemDC* BackBuffer() const { return m_pBackBuffer.get(); }
    gfx::Colour m_FaceColour = 0;
    std::array<double, 10> m_TimePerDivSteps{};
    std::array<std::array<double, 6>, 6> m_AmpPerDivSteps{};
    std::vector<std::vector<int32_t>> m_PointArrays;      // twelve of 4 x plot width + 4
    std::vector<std::vector<int32_t>> m_WidePointArrays;  // ten of 20 x plot width + 4
    int m_LoggerStepFactor = 1;

    // --- Scale, position and generator controls (display) ---
    void BindScaleControls();
    // Spin 1093 and 1095 steps; false when the step is refused (the spin goes back).
    bool OnTimeBaseSpin(int k);
    bool OnAmplitudeSpin(int i);
    // Bars 1013, 1018 and 1032 with their scroll codes; `thumb` is the thumb's position in program units.
    void OnHScroll(int barId, int code, int thumb);
    void OnSeparateTimeBase();             // 33121
    void OnSelEndOkGeneratorChannel();     // box 1016
    void OnSelEndOkWaveform();             // box 1028
    void OnGeneratorChannel(int channel);  // radios 1079 and 1080
    // Edit 1091: typing stores the frequency; Return or leaving the edit shows it as kept.
    void OnChangeGeneratorFrequency(bool showClamped);
    void OnSlider1CustomDraw();  // slider 1173
    void DrawGeneratorIndicators(bool channel1On, bool channel2On);
    void SyncRunningGenerator();

    // --- The mouse on the graph, comments, Move To and display options (display) ---
    void BindGraphMouse();
    GraphMouse& Mouse();
    // Shows the back buffer in the window at once.
    void BlitBackBuffer();
    void OnClearMeasurements() override;  // 33259
    void OnShowGraphCoordinates();        // 33365
    void OnZoomIn();                      // 33073
    void OnZoomOut();                     // 33080
    void OnCommentAddEdit();              // 33271
    void OnCommentShowHide();             // 33272
    void OnMoveToMarkPoint();             // 33273
    // channel 1 to 4, mode 0 by time or 1 by reading
    void MoveCursorToTimePoint(int channel, int mode, float value);
    // choice 0: a channel-1 reading; 1: a channel-2 reading
    void MoveCursorToXYPoint(int choice, float value);
    // A press and a release of the left button at the point, as the mouse gives them.
    void ClickAt(gfx::Point point);
    void OnContextMenu(const wxPoint& screen);
    void OnAutoDisplayMultiScope();     // 33108
    void OnAutoDisplayDigitalMeters();  // 33109
    void OnPlotPenStandard();           // 32861
    void OnPlotPenThick();              // 32862
    void OnRefreshRateHigh();           // 33140
    void OnRefreshRateLow();            // 33141
    void OnInterpolationLinear();       // 32822
    void OnInterpolationNonLinear();    // 32821

    // --- The Scope menu's views, the channel radios and the small view dialogs (display) ---
    // A view command of the Scope menu's table; false for any other id.
    bool OnViewCommand(int command);
    void OnQuickSettingChem18();        // 33236 "View Channel 4 Only"
    void OnEditScopeTitle();            // 33193
    void OnLogicScopeThreshold();       // "Threshold for Logic Scope..."
    void OnSelectChannel(int channel);  // radios 1081, 1082, 1083, 1272, 1273, 1301 (channel 1 to 6)
    void OnSlider1ReleasedCapture();    // slider 1173 let go
    void ClearPlotArea();
    void BindViewControls();
    void OnBestYScale();           // 33128
    void OnGrid();                 // 32777
    void OnAutomaticStatistics();  // 32783
    // "Color Settings" (33274), one colour of g_ScopeColors through the chooser, "Default Settings".
    void OnColorSettings();
    void PickColor(int index, char tag);
    void OnRestoreDefaultColors();
    void RestoreDefaultColors();

private:
    // What the shared reset asks of the view.
    void MakeInstallFolderCurrent() override;
    void ClearFitResults() override;
    void ClearPhotogateMotion() override;
    void ClearDropCounter() override;
    void ClearChannelReadouts() override;
    void RestartLoggerPollTimer(int periodMs) override;
    void ShowSamplingRadios(bool autoSelected) override;
    void WriteTimeBaseControls() override;
    int LoggerViewRate() override;
    void KeepFileGeneratorSettings(int generatorChannel, int sincInt) override;

    void KillPollTimer() override { KillTimer(24); }
    void Sleep(int milliseconds) override;
    // File commands' steps.
    int AskSaveQuestion(bool withCancel);
    void StopCaptureAndGenerator();
    std::string AskFileName(bool forSaving, const std::string& proposed);
    bool PrepareForOpening();
    void ParkLoggerSetup();
    bool ReadDataFile(const std::string& path, bool reportMissing);
    void WaitForLoggerReply();
    void RestoreTwoDecimals();
    bool LoadSettingsFile(const std::string& path, bool startedByView);

    // The processed-channel views and the A and B views.
    void ShowProcessedChannel(int channel);
    void ShowChannelPair(const char* title, int mode);
    // PLOT of the keyed-in table: its rows on channels 1 to 3 in manual sampling.
    void PlotKeyedTable();

    // The scope switch's branches and steps.
    void OnLoggerScopeOnOff(CVantiroDoc& doc, LoggerLinkState& link);
    void OnSoundScopeOnOff(CVantiroDoc& doc);
    void RebuildLoggerChannelTable(LoggerLinkState& link, const std::array<bool, kLoggerChannels>& vanished);
    void EnableOscBox(bool enable);

    void BindSwitches();
    void SetUpFirstTime();
    void SetUpAgain();
    void SetUpDocumentRate();
    void SetUpGeneratorControls();
    void CreateDrawingObjects(int screenWidth);
    void SetUpGeometry();
    void SetUpSensorDefaults();
    void SetUpChannelSensors();
    void SetUpDataFolder();
    void OnSize();

    wxWindow* m_pForm = nullptr;
    FormControls* m_pControls = nullptr;
    std::unique_ptr<CMemDC> m_pBackBuffer;
    platform::ViewTimers m_Timers;
    std::map<int, int> m_TimerPeriods;
    LoggerLink m_Link;
    std::unique_ptr<ViewLoggerWiring> m_pLoggerWiring;
    std::unique_ptr<ViewSoundIo> m_pSound;
    std::unique_ptr<GraphMouseHost> m_pGraphMouseHost;
    std::unique_ptr<GraphMouse> m_pGraphMouse;
    // A filled capture buffer or a played output buffer, as the devices hand them back.
    void OnCaptureBufferFilled(int buffer, uint32_t bytesRecorded);
    void OnOutputBufferPlayed(int buffer);
    bool m_ZeroingSwitchedToAuto = false;
    int m_ZeroingChannel = 0;  // channel of the last one-channel Zero command; 0 after the dialog
    std::array<gfx::Font, 13> m_Fonts{};
    std::vector<gfx::Pen> m_Pens;
    bool m_ScopeAnimationPlaying = false;
    std::unique_ptr<ButtonAnimation> m_pScopeAnimation;
    std::unique_ptr<ButtonAnimation> m_pGeneratorAnimation;
    bool m_GeneratorAnimationPlaying = false;
    // One or two photogates set up for the capture loop.
    void ApplyPhotogateLoggerSetup(int gates, int sensorCode);
    int m_LastLoggerChannel = 0;
    // Channels 1 to 4 the last information reply found gone; written by the reader thread.
    std::array<std::atomic<bool>, 4> m_ChannelVanished{};
    bool m_bSetUpDone = false;
    bool m_bDestroyed = false;

    // The sensor calibration in progress: what a Cancel puts back.
    void ResetChannelMeasurementState(int firstChannel, int lastChannel);
    void ApplyLoggerSetup(const std::array<int, 5>& groups, const std::array<int, 5>& positions,
                          const std::array<int, 4>& options, bool fromCalibration);
    void EndSensorCalibration(bool cancelled, int timerId);
    void StoreBoxCalibration();
    bool m_CalibrationActive = false;
    bool m_CalibrationSavePending = false;
    int m_CalibrationWaitTicks = 0;
    int m_CalibratedSensor = 0;
    ChannelCalibration m_CalibrationBackup{};
    CalibrationPoints m_PointsBackup{};
    std::array<int, 5> m_SavedGroupChoice{};
    std::array<int, 5> m_SavedSlotChoice{};

    std::unique_ptr<struct PrintFonts> m_pPrintFonts;  // g_PrintFonts: from OnBeginPrinting to OnEndPrinting

    wxDECLARE_DYNAMIC_CLASS(CFormTest);
};

// The right-click menu of the graph (menu 302).
wxMenu* CreateGraphShortcutMenu();
// The plot's cursors: the picture (32 x 32, hot spot at 15, 15) and the cursor made from it.
wxImage PlotCursorImage(PlotCursor kind);
const wxCursor& PlotCursorOf(PlotCursor kind);
