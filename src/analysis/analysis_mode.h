// Analysis mode and the processed channel: entering it with its backup, leaving it, the view options,
// and the steps every analysis command shares (channel values, the processed sensor, the selection).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "analysis/analysis_session.h"
#include "analysis/work_memory.h"
#include "state/command_ids.h"
#include "state/sample_buffer.h"
#include "state/view_hosts.h"

struct AcquisitionState;
struct ChannelCalibrationState;
struct DisplayState;
struct DocumentData;
struct ProgramState;

// The pseudo-sensors the analysis writes: the processed channel and the kinematics acceleration.
inline constexpr int kProcessedSensor = 655;
inline constexpr int kAccelerationSensor = 648;

inline constexpr const char* kNotEnoughData = "Your data cannot be processed.\n (There is not enough data.)";

// What analysis mode asks of the view.
class AnalysisHost : public RepaintHost, public ScaleControlsHost {
public:
    virtual ~AnalysisHost() = default;
    // The session the commands run in.
    virtual AnalysisSession& Session() = 0;
    // Samples behind the whole screen for the current input.
    virtual int DisplaySampleCount() = 0;
    virtual void MakeInstallFolderCurrent() = 0;
    // The silent save and load of a data file; false, after their own message, when nothing was done.
    virtual bool SaveDocumentToPath(const std::string& path) = 0;
    virtual bool LoadSettingsFromPath(const std::string& path) = 0;
    // Reloads the backup after a refused first operation (nothing in USB input).
    virtual void ReloadAnalysisBackup() = 0;
    // "Data Analysis" (Csel_da_ch): the channel 1 to 5, or 0 after CANCEL.
    virtual int AskChannelToAnalyse() = 0;
    virtual void BestYScaleForDataComparison() = 0;
    // Writes the calculator archive (it holds the CH4 buffer).
    virtual void SaveCalcSettings() = 0;
    // The selected columns of the time axis (the whole plot width without a selection).
    virtual int SelectionLeft() = 0;
    virtual int SelectionRight() = 0;
    // The time span of a statistics selection and its reciprocal, as the last two statistics lines.
    virtual void DrawTimeSpanReadout(float span, int left, int right, int y) = 0;
    // Height of the readout font's text.
    virtual int ReadoutTextHeight() = 0;
    // The generator frequency field of the control pane, in Hz.
    virtual int GeneratorFrequencyField() = 0;
    // Blocks the window for a while.
    virtual void Pause(int milliseconds) = 0;
};

// The backup data file in the user's data folder; empty when that folder is unknown.
std::string AnalysisBackupPath(const AcquisitionState& acquisition);

// The channel a display mode analyses: 1 to 6, or 0 when the channel-buffer count decides (channel 1
// with one buffer, else the user's choice). Modes outside the table take the first row's rule.
int ChannelOfDisplayMode(int displayMode);

// The guard of every analysis command: 0 refused or cancelled, 1 analysis mode just entered (the
// command reads channel 1), 2 it was on already (the command reads channel 2).
int EnterDataAnalysis(ProgramState& state, DocumentData& document, AnalysisHost& host);
// Leaves analysis mode after asking (or only removes a fit overlay); false when the user declined.
bool ExitDataAnalysis(ProgramState& state, AnalysisHost& host);
// "Exit Data Analysis Mode".
void OnExitDataAnalysisMode(ProgramState& state, AnalysisHost& host);
// The "View Options" commands 33089 to 33092.
void OnAnalysisViewOption(ProgramState& state, AnalysisHost& host, int commandId);

// Empties the fit result lines, and the statistics lines (the file's tail marker among their texts stays).
void ClearFitResultLines(ProgramState& state);
void ClearStatisticsDisplay(ProgramState& state);

// The sensor code on channel row 1 to 6, limited to the sensor tables.
int SensorOfRow(const AcquisitionState& acquisition, int row);
// Kind and zero flag of a sensor (its calibration record's type and zeroable flag).
int SensorKind(const ChannelCalibrationState& calibration, int sensor);

// The values of codes [start, start + count) of a buffer with channel row's scale, as RawToPhysical
// reads them; positions past the buffer read as its last code.
WorkArray RowValues(const AcquisitionState& acquisition, std::span<const int16_t> codes, int row, size_t start,
                    size_t count);
// Writes the codes of values with channel row's scale into buffer [start, start + values.size()),
// within the buffer.
void WriteRowCodes(const ProgramState& state, SampleBuffer& buffer, int row, size_t start,
                   std::span<const double> values);

// The document's buffer of channel 1, 2 or 3 and the CH4 buffer.
SampleBuffer& ChannelBuffer(DocumentData& document, int channel);
SampleBuffer& Ch4Buffer(DocumentData& document);

// A span of sample indexes, start <= end.
struct SampleSpan {
    int start = 0;
    int end = 0;
    int Size() const { return end - start; }
};
// The sample of plot column x with channel 1's time base and start sample.
double SampleAtColumn(const ProgramState& state, int x);
// The analysis selection (differentiation's CH4 copy, integration): the selected columns, offset to the
// data at the end of the buffer; the whole data without a selection.
SampleSpan AnalysisSelection(const ProgramState& state, int left, int right, int count);
// The kinematics selection: the selected columns, no offset.
SampleSpan KinematicSelection(const ProgramState& state, int left, int right, int count);
// The statistics selection: the selected columns, offset to the data when narrower than the plot.
SampleSpan StatisticsSelection(const ProgramState& state, int left, int right, int count);
// True when the selection is narrower than the plot.
bool SelectionIsNarrow(const DisplayState& display, int left, int right);

// Shows a refusal box with the warning icon.
void ShowRefusal(const std::string& caption, const std::string& message);
