// "Open Special...": one channel from each of up to four data files, shown together as graphs 1-4.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "shell/app/loaded_settings_host.h"
#include "state/document_data.h"
#include "state/input_type.h"

inline constexpr int kOpenSpecialGraphs = 4;

// A data file chosen for a graph: read whole, with the program's checked reader, into a document
// of its own, and what the graph dialog shows of it.
struct GraphFile {
    std::string path;
    std::unique_ptr<DocumentData> document;
    InputType inputType = InputType::SoundSensor;
    int duration = 1;     // seconds; files of the old format hold 1 s
    bool manual = false;  // manually sampled; never for the old format
    std::array<std::string, 4> labels;
};

// The source name of a soundcard input type; empty for any other type.
std::string GetInputSourceName(InputType inputType);

// The labels of channels 1-4 of a read file, by its input type.
std::array<std::string, 4> GraphChannelLabels(const DocumentSettings& file);
// "None Selected" and "None" mark a channel without data.
bool IsEmptyChannelLabel(const std::string& label);
// The one channel (1-4) whose label is not empty, tried in order; 0 when none or several are.
int OnlyChannelWithData(const std::array<std::string, 4>& labels);

// Reads a file opened for reading only. `current` is the document whose "Open with Settings" flag
// (and, for a file without settings, whose format) the reading follows, as the program's own loads
// do. False with a message naming the file when it cannot be opened or read.
bool ReadGraphFile(const std::string& path, const DocumentSettings& current, GraphFile& file, std::string* message);

// A graph 2-4 file against graph 1's: empty when they can be shown together, else the message.
std::string CompareWithFirstGraph(const GraphFile& first, const GraphFile& other);

// Why a graph's file cannot join the first graph's: keyed-in or manual-scope data on one side only, or
// another recording duration or sensor type.
inline constexpr const char* kOpenSpecialTypeMessage =
    "You have either selected Manually Keyed in data or ManualScope Data for the previous channel.\n"
    "Please select a same type of data for this channel as well to be compatible.";
inline constexpr const char* kOpenSpecialMismatchMessage =
    "The data selected has either an incompatible recording duration or sensor type with that of the "
    "previously selected one.";

// What placing the graphs asks of the view.
class OpenSpecialHost : public LoadedSettingsHost {
public:
    virtual ~OpenSpecialHost() = default;
    virtual void AllocateAcquisitionBuffers(int maxDurationIndex, int durationIndex) = 0;
    virtual void LookUpChannelSensorSlots() = 0;
    virtual bool DetectSerialBox() = 0;
    // Where the view keeps which channels Open Special placed and the graphs' lengths.
    virtual OpenSpecialState& OpenSpecialResult() = 0;
};

// Places file channel fileChannel (1-5) of a read file into graph `graph` (1-4) of the document:
// the file's settings into the globals (the last file placed decides them), its samples into the
// graph's channel buffer at the end of the display, and its channel record into the graph.
void ReadChannelFromDataFile(const GraphFile& file, int graph, int fileChannel, DocumentData& document,
                             OpenSpecialHost& host);

// After the graphs are placed: the common length (the shortest placed graph's), the samples moved to
// the end of the display, the time base, channel count, scales, view and readouts.
void FinishOpenSpecial(const std::array<bool, kOpenSpecialGraphs>& placed, DocumentData& document,
                       OpenSpecialHost& host, int loggerVariant);
